#include "forms/help.h"

#include <algorithm>
#include <cstdint>

namespace velgra {
namespace {

constexpr char kTopLeft = static_cast<char>(201);
constexpr char kHorizontal = static_cast<char>(205);
constexpr char kTopRight = static_cast<char>(187);
constexpr char kVertical = static_cast<char>(186);
constexpr char kBottomLeft = static_cast<char>(200);
constexpr char kBottomRight = static_cast<char>(188);

constexpr int kWhite = 15, kBlue = 1, kYellow = 14, kBlack = 0;

std::string Run(int count) {
  return std::string(static_cast<std::size_t>(std::max(0, count)), kHorizontal);
}

// A border row with text centred between runs of double lines; the text is cut to the width u.
void BorderRow(TextScreen& screen, int row, int left, int u, char first, char last,
               std::string_view text) {
  if (static_cast<int>(text.size()) > u)
    text = text.substr(0, static_cast<std::size_t>(std::max(0, u)));
  const int length = static_cast<int>(text.size());
  const int c = (u - length + 2) / 2;  // never negative: the text is at most u long
  const int c2 = u - length - c + 2;
  screen.SetColour(kWhite, kBlue);
  screen.PrintAt(row, left, std::string(1, first) + Run(c));
  screen.SetColour(kYellow, kBlue);
  screen.Print(text);
  screen.SetColour(kWhite, kBlue);
  screen.Print(Run(c2) + last);
}

}  // namespace

void ShowHelpBox(TextScreen& screen, Keyboard& keyboard, int left, int right, int top, int bottom,
                 const std::vector<std::string>& lines, int lineCount, std::string_view title) {
  std::vector<TextScreen::Cell> saved;
  for (int row = top; row <= bottom; ++row)
    for (int col = left; col <= right; ++col) saved.push_back(screen.At(row, col));

  const int u = right - left - 3;
  const int available = bottom - top - 3;
  const int shown = std::max(0, std::min({available, lineCount, static_cast<int>(lines.size())}));

  screen.SetColour(kWhite, kBlue);
  const std::string blankRow =
      kVertical + std::string(static_cast<std::size_t>(std::max(0, right - left - 1)), ' ') +
      kVertical;

  BorderRow(screen, top, left, u, kTopLeft, kTopRight, " " + std::string(title) + " ");
  screen.SetColour(kWhite, kBlue);
  screen.PrintAt(top + 1, left, blankRow);
  for (int k = 1; k <= shown; ++k) {
    std::string row = blankRow;
    const std::string& line = lines[static_cast<std::size_t>(k - 1)];
    const std::size_t width = std::min(line.size(), static_cast<std::size_t>(std::max(0, u)));
    row.replace(2, width, line, 0, width);
    screen.PrintAt(top + k + 1, left, row);
  }
  for (int row = top + shown + 2; row <= bottom - 1; ++row) screen.PrintAt(row, left, blankRow);
  BorderRow(screen, bottom, left, u, kBottomLeft, kBottomRight, " ESC to exit ");

  screen.SetCursorVisible(false);
  for (;;) {
    const Key key = keyboard.Wait();
    if (key == Key::Char(keychar::Esc) || key == Key::Ext(scan::F10)) break;
    screen.Beep();
  }

  screen.SetCursorVisible(true);
  auto cell = saved.begin();
  for (int row = top; row <= bottom; ++row)
    for (int col = left; col <= right; ++col) screen.Put(row, col, *cell++);
  screen.SetColour(kYellow, kBlack);
}

void ShowHelpTopic(TextScreen& screen, Keyboard& keyboard, const HelpTopic& topic) {
  ShowHelpBox(screen, keyboard, topic.left, topic.right, topic.top, topic.bottom, topic.lines,
              topic.lineCount, topic.title);
}

namespace {
void ShowIfAny(TextScreen& screen, Keyboard& keyboard, const HelpTopic* topic) {
  if (topic != nullptr) ShowHelpTopic(screen, keyboard, *topic);
}
}  // namespace

void HelpGraphTopic(TextScreen& screen, Keyboard& keyboard, int field) {
  ShowIfAny(screen, keyboard, FindGraphHelp(field));
}

void HelpCaptionTopic(TextScreen& screen, Keyboard& keyboard, int field) {
  ShowIfAny(screen, keyboard, FindCaptionHelp(field));
}

void HelpDataTopic(TextScreen& screen, Keyboard& keyboard, int field, bool keyboardForm) {
  ShowIfAny(screen, keyboard, FindDataHelp(field, keyboardForm));
}

void HelpFunctionTopic(TextScreen& screen, Keyboard& keyboard, int field) {
  ShowIfAny(screen, keyboard, FindFunctionHelp(field));
}

void HelpCaptionForm(TextScreen& screen, Keyboard& keyboard, int field) {
  if (field == 1)
    HelpDataTopic(screen, keyboard, 1, false);
  else if (field == 7)
    HelpGraphTopic(screen, keyboard, 26);
  else
    HelpCaptionTopic(screen, keyboard, field);
}

void HelpFunctionForm(TextScreen& screen, Keyboard& keyboard, int field) {
  if (field == 1)
    HelpDataTopic(screen, keyboard, 1, false);
  else
    HelpFunctionTopic(screen, keyboard, field);
}

}  // namespace velgra
