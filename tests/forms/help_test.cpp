#include "forms/help.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "support/recording_keyboard.h"

namespace velgra {
namespace {

constexpr unsigned char kTopLeft = 201, kLine = 205, kTopRight = 187, kSide = 186,
                        kBottomLeft = 200, kBottomRight = 188;
constexpr int kBoxColours = 1 * 16 + 15;    // white on blue
constexpr int kTitleColours = 1 * 16 + 14;  // yellow on blue

// A form-like screen where every cell differs from its neighbours in character and colour.
void FillPattern(TextScreen& screen) {
  for (int row = 1; row <= TextScreen::Rows; ++row)
    for (int col = 1; col <= TextScreen::Cols; ++col)
      screen.Put(row, col,
                 TextScreen::Cell{static_cast<std::uint8_t>((row * 7 + col * 13) % 256),
                                  static_cast<std::uint8_t>((row * 31 + col * 3) % 256)});
}

void ExpectSameCells(const TextScreen& a, const TextScreen& b) {
  for (int row = 1; row <= TextScreen::Rows; ++row)
    for (int col = 1; col <= TextScreen::Cols; ++col) {
      ASSERT_EQ(a.At(row, col).ch, b.At(row, col).ch) << "row " << row << " col " << col;
      ASSERT_EQ(a.At(row, col).attr, b.At(row, col).attr) << "row " << row << " col " << col;
    }
}

std::string Repeat(unsigned char ch, int n) { return std::string(n, static_cast<char>(ch)); }

TEST(ShowHelpBox, PutsBackEveryCellAndSelectsYellowOnBlack) {
  TestMachine m;
  FillPattern(m.text);
  m.text.SetColour(3, 4);
  const TextScreen before = m.text;
  m.keyboard.Push(Key::Char(keychar::Esc));
  // The largest box of all, over nearly the whole screen.
  HelpDataTopic(m.text, m.keyboard, 6, false);
  ExpectSameCells(m.text, before);
  EXPECT_EQ(m.text.Foreground(), 14);
  EXPECT_EQ(m.text.Background(), 0);
  EXPECT_TRUE(m.text.CursorVisible());
}

TEST(ShowHelpBox, OnlyEscOrF10Closes) {
  struct Case {
    std::vector<Key> keys;
    int beeps;
  };
  const std::vector<Case> cases = {
      {{Key::Char(keychar::Esc)}, 0},
      {{Key::Ext(scan::F10)}, 0},
      // Enter, a letter, F1, Alt-H, the F10 code as a character, the ESC code as a scan code
      {{Key::Char(keychar::Enter), Key::Char('x'), Key::Ext(scan::F1), Key::Ext(scan::AltH),
        Key::Char(scan::F10), Key::Ext(keychar::Esc), Key::Char(keychar::Esc)},
       6},
  };
  for (const Case& c : cases) {
    TestMachine m;
    FillPattern(m.text);
    const TextScreen before = m.text;
    RecordingKeyboard keyboard(m.text);
    for (const Key& key : c.keys) keyboard.Push(key);
    HelpGraphTopic(m.text, keyboard, 1);
    EXPECT_EQ(m.text.BeepCount(), c.beeps);
    EXPECT_EQ(keyboard.Pending(), 0u);
    ASSERT_EQ(keyboard.screens.size(), c.keys.size());
    for (std::size_t i = 0; i < keyboard.screens.size(); ++i) {
      EXPECT_EQ(keyboard.screens[i].At(14, 8).ch, kTopLeft) << "box gone before key " << i;
      EXPECT_FALSE(keyboard.screens[i].CursorVisible());
    }
    ExpectSameCells(m.text, before);
  }
}

// "RANGE OF AXES": columns 13-78, rows 12-23, so u = 62 and the title (15 with its blanks)
// leaves 47 columns: 24 double lines before it and 25 after; the exit text leaves 25 and 26.
TEST(ShowHelpBox, BoxLayoutOfOneTopic) {
  TestMachine m;
  RecordingKeyboard keyboard(m.text);
  keyboard.Push(Key::Char(keychar::Esc));
  HelpGraphTopic(m.text, keyboard, 7);
  ASSERT_EQ(keyboard.screens.size(), 1u);
  const TextScreen& s = keyboard.screens[0];

  const std::string top = std::string(1, static_cast<char>(kTopLeft)) + Repeat(kLine, 24) +
                          " RANGE OF AXES " + Repeat(kLine, 25) + static_cast<char>(kTopRight);
  EXPECT_EQ(s.ReadText(12, 13, 66), top);
  const std::string bottom = std::string(1, static_cast<char>(kBottomLeft)) + Repeat(kLine, 25) +
                             " ESC to exit " + Repeat(kLine, 26) + static_cast<char>(kBottomRight);
  EXPECT_EQ(s.ReadText(23, 13, 66), bottom);
  for (int col = 13; col <= 78; ++col) {
    const bool title = col >= 38 && col <= 52;
    const bool exitText = col >= 39 && col <= 51;
    EXPECT_EQ(s.At(12, col).attr, title ? kTitleColours : kBoxColours) << col;
    EXPECT_EQ(s.At(23, col).attr, exitText ? kTitleColours : kBoxColours) << col;
  }
  // Nothing outside the box is touched.
  EXPECT_EQ(s.At(12, 12).attr, 0x07);
  EXPECT_EQ(s.At(11, 13).attr, 0x07);
  EXPECT_EQ(s.At(24, 78).attr, 0x07);
  EXPECT_EQ(s.At(12, 79).attr, 0x07);

  const std::string side(1, static_cast<char>(kSide));
  EXPECT_EQ(s.ReadText(13, 13, 66), side + std::string(64, ' ') + side);
  EXPECT_EQ(s.ReadText(14, 13, 66),
            side + " Ranges: The min and max values for each axis must be entered.  " + side);
  EXPECT_EQ(s.ReadText(21, 13, 66),
            side + "         Also scale data to avoid linear ranges like 0 to 1E-7. " + side);
  EXPECT_EQ(s.ReadText(22, 13, 66), side + std::string(64, ' ') + side);
  for (int row = 13; row <= 22; ++row)
    for (int col = 13; col <= 78; ++col) EXPECT_EQ(s.At(row, col).attr, kBoxColours);
}

TEST(ShowHelpBox, CutsTitleAndExitTextToTheTextWidth) {
  // Columns 10-25 give u = 12; rows 3-7 room for one line.
  TestMachine m;
  RecordingKeyboard keyboard(m.text);
  keyboard.Push(Key::Ext(scan::F10));
  ShowHelpBox(m.text, keyboard, 10, 25, 3, 7, {"123456789012345", "second"}, 2, "ABCDEFGHIJKLMNOP");
  ASSERT_EQ(keyboard.screens.size(), 1u);
  const TextScreen& s = keyboard.screens[0];
  const std::string side(1, static_cast<char>(kSide));
  EXPECT_EQ(s.ReadText(3, 10, 16), std::string(1, static_cast<char>(kTopLeft)) + Repeat(kLine, 1) +
                                       " ABCDEFGHIJK" + Repeat(kLine, 1) +
                                       static_cast<char>(kTopRight));
  EXPECT_EQ(s.ReadText(4, 10, 16), side + std::string(14, ' ') + side);
  EXPECT_EQ(s.ReadText(5, 10, 16), side + " 123456789012 " + side);
  EXPECT_EQ(s.ReadText(6, 10, 16), side + std::string(14, ' ') + side);
  EXPECT_EQ(s.ReadText(7, 10, 16), std::string(1, static_cast<char>(kBottomLeft)) +
                                       Repeat(kLine, 1) + " ESC to exit" + Repeat(kLine, 1) +
                                       static_cast<char>(kBottomRight));
  for (int col = 12; col <= 23; ++col) {
    EXPECT_EQ(s.At(3, col).attr, kTitleColours);
    EXPECT_EQ(s.At(7, col).attr, kTitleColours);
  }
}

TEST(ShowHelpBox, FewerLinesThanRowsLeavesBlankRows) {
  TestMachine m;
  RecordingKeyboard keyboard(m.text);
  keyboard.Push(Key::Char(keychar::Esc));
  // Room for four lines; two given, of which only one is offered.
  ShowHelpBox(m.text, keyboard, 1, 20, 1, 7, {"one", "two"}, 1, "T");
  const TextScreen& s = keyboard.screens.at(0);
  EXPECT_EQ(s.ReadText(3, 3, 5), "one  ");
  for (int row = 4; row <= 6; ++row) EXPECT_EQ(s.ReadText(row, 2, 18), std::string(18, ' '));
  EXPECT_EQ(s.At(7, 1).ch, kBottomLeft);
}

using ShowTopic = std::function<void(TextScreen&, Keyboard&)>;

struct RangeCase {
  const char* what;
  ShowTopic show;
  const char* title;  // nullptr: no box
  int left, right, top, bottom;
};

TEST(HelpSelectors, FieldsChooseTheirTopic) {
  auto graph = [](int f) { return [f](TextScreen& s, Keyboard& k) { HelpGraphTopic(s, k, f); }; };
  auto caption = [](int f) {
    return [f](TextScreen& s, Keyboard& k) { HelpCaptionTopic(s, k, f); };
  };
  auto data = [](int f, bool kb) {
    return [f, kb](TextScreen& s, Keyboard& k) { HelpDataTopic(s, k, f, kb); };
  };
  auto function = [](int f) {
    return [f](TextScreen& s, Keyboard& k) { HelpFunctionTopic(s, k, f); };
  };
  auto captionForm = [](int f) {
    return [f](TextScreen& s, Keyboard& k) { HelpCaptionForm(s, k, f); };
  };
  auto functionForm = [](int f) {
    return [f](TextScreen& s, Keyboard& k) { HelpFunctionForm(s, k, f); };
  };
  const char* size = "GRAPH SIZE/GRID/AXES-TYPES";
  const char* ranges = "RANGE OF AXES";
  const char* labels = "AXIS/PLOT LABELS: SIZE AND STYLE";
  const char* captions = "CAPTIONS/TITLES/LABELS";
  const char* structure = "DATA FILE STRUCTURE";
  const char* pen = "PEN WIDTH";
  const std::vector<RangeCase> cases = {
      {"graph 1", graph(1), size, 8, 78, 14, 23},
      {"graph 6", graph(6), size, 8, 78, 14, 23},
      {"graph 30", graph(30), size, 8, 78, 14, 23},
      {"graph 7", graph(7), ranges, 13, 78, 12, 23},
      {"graph 12", graph(12), ranges, 13, 78, 12, 23},
      {"graph 13", graph(13), "INCLUDE AXIS ANNOTATIONS/AXIS LABELS/TITLES", 17, 78, 17, 23},
      {"graph 14", graph(14), labels, 19, 78, 8, 23},
      {"graph 25", graph(25), labels, 19, 78, 8, 23},
      {"graph 26", graph(26), captions, 11, 78, 5, 23},
      {"graph 29", graph(29), captions, 11, 78, 5, 23},
      {"graph 31", graph(31), captions, 11, 78, 5, 23},
      {"graph 0", graph(0), captions, 11, 78, 5, 23},
      {"graph -1", graph(-1), captions, 11, 78, 5, 23},
      {"caption 0", caption(0), nullptr, 0, 0, 0, 0},
      {"caption 1", caption(1), nullptr, 0, 0, 0, 0},
      {"caption 2", caption(2), "CHARACTER SIZE", 16, 78, 14, 22},
      {"caption 3", caption(3), "CHARACTER SIZE", 16, 78, 14, 22},
      {"caption 4", caption(4), "CAPTION POSITION", 10, 78, 11, 23},
      {"caption 6", caption(6), "CAPTION POSITION", 10, 78, 11, 23},
      {"caption 7", caption(7), nullptr, 0, 0, 0, 0},
      {"data 1", data(1, false), pen, 14, 70, 5, 9},
      {"data 2", data(2, true), "LINES/SYMBOLS", 8, 78, 10, 23},
      {"data 3", data(3, false), "LINES/SYMBOLS", 8, 78, 10, 23},
      {"data 4 file", data(4, false), "TYPE OF CURVE/FIT", 8, 78, 14, 22},
      {"data 4 keyboard", data(4, true), "TYPE OF CURVE/FIT", 8, 78, 14, 23},
      {"data 5", data(5, false), "DATA MENU -- FIT TYPE/DATA FILE", 8, 78, 3, 8},
      {"data 6", data(6, false), structure, 5, 78, 1, 23},
      {"data 7", data(7, true), structure, 5, 78, 1, 23},
      {"data 0", data(0, false), structure, 5, 78, 1, 23},
      {"function 1", function(1), nullptr, 0, 0, 0, 0},
      {"function 2", function(2), "NUMBER OF PLOT POINTS", 3, 78, 13, 23},
      {"function 3", function(3), "LINE TYPE", 23, 78, 9, 13},
      {"function 4", function(4), "DEFINING THE FUNCTION", 4, 79, 5, 23},
      {"function 5", function(5), nullptr, 0, 0, 0, 0},
      {"caption form 1", captionForm(1), pen, 14, 70, 5, 9},
      {"caption form 3", captionForm(3), "CHARACTER SIZE", 16, 78, 14, 22},
      {"caption form 7", captionForm(7), captions, 11, 78, 5, 23},
      {"caption form 8", captionForm(8), nullptr, 0, 0, 0, 0},
      {"function form 1", functionForm(1), pen, 14, 70, 5, 9},
      {"function form 4", functionForm(4), "DEFINING THE FUNCTION", 4, 79, 5, 23},
      {"function form 0", functionForm(0), nullptr, 0, 0, 0, 0},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestMachine m;
    FillPattern(m.text);
    const TextScreen before = m.text;
    RecordingKeyboard keyboard(m.text);
    keyboard.Push(Key::Char(keychar::Esc));
    c.show(m.text, keyboard);
    ExpectSameCells(m.text, before);
    if (c.title == nullptr) {
      EXPECT_TRUE(keyboard.screens.empty());
      EXPECT_EQ(keyboard.Pending(), 1u);
      continue;
    }
    ASSERT_EQ(keyboard.screens.size(), 1u);
    const TextScreen& s = keyboard.screens[0];
    EXPECT_EQ(s.At(c.top, c.left).ch, kTopLeft);
    EXPECT_EQ(s.At(c.top, c.right).ch, kTopRight);
    EXPECT_EQ(s.At(c.bottom, c.left).ch, kBottomLeft);
    EXPECT_EQ(s.At(c.bottom, c.right).ch, kBottomRight);
    // The cells just outside the box keep the form's pattern.
    EXPECT_EQ(s.At(c.top, c.right + 1).attr, before.At(c.top, c.right + 1).attr);
    EXPECT_EQ(s.At(c.bottom + 1, c.left).attr, before.At(c.bottom + 1, c.left).attr);
    const std::string border = s.ReadText(c.top, c.left, c.right - c.left + 1);
    EXPECT_NE(border.find(std::string(" ") + c.title + " "), std::string::npos) << border;
  }
}

struct TopicCase {
  const HelpTopic* topic;
  const char* title;
  int texts;  // lines of the topic's text
  int count;  // lines given to the box
};

// Each box shows min(rows available, lines given), each line cut to the text width, and blank
// rows down to the bottom border (the data-file topic fills rows 3 to 8 exactly).
TEST(HelpTopics, EveryTopicShowsItsLines) {
  const std::vector<TopicCase> cases = {
      {FindGraphHelp(1), "GRAPH SIZE/GRID/AXES-TYPES", 6, 6},
      {FindGraphHelp(7), "RANGE OF AXES", 8, 8},
      {FindGraphHelp(13), "INCLUDE AXIS ANNOTATIONS/AXIS LABELS/TITLES", 3, 3},
      {FindGraphHelp(14), "AXIS/PLOT LABELS: SIZE AND STYLE", 12, 12},
      {FindGraphHelp(26), "CAPTIONS/TITLES/LABELS", 15, 15},
      {FindCaptionHelp(2), "CHARACTER SIZE", 5, 5},
      {FindCaptionHelp(4), "CAPTION POSITION", 9, 9},
      {FindDataHelp(1, false), "PEN WIDTH", 1, 1},
      {FindDataHelp(2, false), "LINES/SYMBOLS", 10, 10},
      {FindDataHelp(4, false), "TYPE OF CURVE/FIT", 6, 5},
      {FindDataHelp(4, true), "TYPE OF CURVE/FIT", 6, 6},
      {FindDataHelp(5, false), "DATA MENU -- FIT TYPE/DATA FILE", 2, 2},
      {FindDataHelp(6, false), "DATA FILE STRUCTURE", 19, 19},
      {FindFunctionHelp(2), "NUMBER OF PLOT POINTS", 7, 7},
      {FindFunctionHelp(3), "LINE TYPE", 1, 1},
      {FindFunctionHelp(4), "DEFINING THE FUNCTION", 15, 15},
  };
  for (const TopicCase& c : cases) {
    SCOPED_TRACE(c.title);
    ASSERT_NE(c.topic, nullptr);
    const HelpTopic& t = *c.topic;
    EXPECT_EQ(t.title, c.title);
    EXPECT_EQ(static_cast<int>(t.lines.size()), c.texts);
    EXPECT_EQ(t.lineCount, c.count);
    const int u = t.right - t.left - 3;
    const int available = t.bottom - t.top - 3;
    const int shown = std::min(available, c.count);

    TestMachine m;
    RecordingKeyboard keyboard(m.text);
    keyboard.Push(Key::Char(keychar::Esc));
    ShowHelpTopic(m.text, keyboard, t);
    const TextScreen& s = keyboard.screens.at(0);
    for (int k = 1; k <= shown; ++k) {
      std::string expected = t.lines[k - 1].substr(0, u);
      expected.resize(u + 1, ' ');
      EXPECT_EQ(s.ReadText(t.top + k + 1, t.left + 2, u + 1), expected) << "line " << k;
    }
    for (int row = t.top + 1 + shown + 1; row <= t.bottom - 1; ++row)
      EXPECT_EQ(s.ReadText(row, t.left + 1, u + 2), std::string(u + 2, ' ')) << "row " << row;
    EXPECT_EQ(s.ReadText(t.top + 1, t.left + 1, u + 2), std::string(u + 2, ' '));
    for (int row = t.top + 1; row <= t.bottom - 1; ++row) {
      EXPECT_EQ(s.At(row, t.left).ch, kSide);
      EXPECT_EQ(s.At(row, t.right).ch, kSide);
    }
  }
}

TEST(HelpTopics, ArrowLineOnlyOnTheKeyboardForm) {
  for (const bool keyboardForm : {false, true}) {
    TestMachine m;
    RecordingKeyboard keyboard(m.text);
    keyboard.Push(Key::Char(keychar::Esc));
    HelpDataTopic(m.text, keyboard, 4, keyboardForm);
    const std::string row21 = keyboard.screens.at(0).ReadText(21, 10, 67);
    EXPECT_EQ(row21, keyboardForm ? std::string("            =A for a keyboard entered arrow ") +
                                        std::string(23, ' ')
                                  : std::string(67, ' '));
  }
}

TEST(HelpTopics, LineWiderThanTheBoxIsCut) {
  // The anchor-picking line of "CAPTION POSITION" is one character wider than its box.
  TestMachine m;
  RecordingKeyboard keyboard(m.text);
  keyboard.Push(Key::Char(keychar::Esc));
  HelpCaptionTopic(m.text, keyboard, 5);
  const TextScreen& s = keyboard.screens.at(0);
  EXPECT_EQ(s.ReadText(16, 12, 65),
            "    to pick the anchor location by moving cross hairs on the plot");
  EXPECT_EQ(s.At(16, 77).ch, ' ');
  EXPECT_EQ(s.At(16, 78).ch, kSide);
}

}  // namespace
}  // namespace velgra
