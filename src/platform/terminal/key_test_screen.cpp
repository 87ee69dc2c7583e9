/*
 * Turns decoded input events into lines of text and paints them on an 80x25 text screen.
 * DescribeEvent sets an event out in padded columns, with ReadableBytes spelling out its bytes.
 * KeyTestScreen::Take appends that line to a bounded log and counts Esc keys, and Draw repaints
 * the whole screen from the log and the count. Draw changes nothing in the object, so a caller
 * runs Take and then Draw for each event.
 */
#include "platform/terminal/key_test_screen.h"

#include <cstdio>

namespace velgra::terminal {
namespace {

// Both rows belong to the log, so it holds 22 - 6 + 1 = 17 lines, between the rules on rows 5 and
// 23.
constexpr int kLogTop = 6, kLogBottom = 22;

void PrintCut(TextScreen& s, int row, int col, const std::string& text) {
  // Columns count from 1: col 1 leaves room for 80 characters, col 80 for one.
  s.PrintAt(row, col, text.substr(0, static_cast<std::size_t>(TextScreen::Cols - col + 1)));
}

std::string Pad(std::string s, std::size_t width) {
  // Text longer than width is kept whole and pushes the later columns right.
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

}  // namespace

std::string ReadableBytes(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    char buf[8];
    if (c == 0x1B) {
      out += "ESC";
    } else if (c > 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      // A space lands here too and shows as <20>, since a bare one would be lost among the
      // separators.
      std::snprintf(buf, sizeof buf, "<%02X>", c);
      out += buf;
    }
  }
  return out;
}

std::string DescribeEvent(const InputEvent& e) {
  auto line = [](const std::string& name, const std::string& code, const std::string& bytes,
                 const std::string& note = {}) {
    return "  " + Pad(name, 14) + Pad(code, 10) + (note.empty() ? bytes : Pad(bytes, 22) + note);
  };
  switch (e.kind) {
    case InputEvent::Kind::Key: {
      std::string name = KeyName(e.key);
      if (!e.key.extended && e.key.code >= 128) name += std::string(" ") + static_cast<char>(e.key.code);
      char code[32];
      std::snprintf(code, sizeof code, "%s %3d", e.key.extended ? "scan" : "char", e.key.code);
      return line(name, code, ReadableBytes(e.bytes));
    }
    case InputEvent::Kind::Prefix:
      return line(e.key.code == scan::F11 ? "F11" : "F12", "prefix", ReadableBytes(e.bytes),
                  e.text.empty()       ? "prefix off"
                  : e.text == "Ctrl" ? "next F-key or digit: Ctrl-F"
                                     : "next F-key or digit: Alt-F, letter: Alt");
    case InputEvent::Kind::Unknown:
      return line("unknown", "", ReadableBytes(e.bytes), "VELGRA does not know this sequence");
    case InputEvent::Kind::DeviceAttributes:
      return line("terminal", "answer", ReadableBytes(e.bytes), "device attributes");
    case InputEvent::Kind::Reply:
      return line("terminal", "report", ReadableBytes(e.bytes));
  }
  return {};
}

bool KeyTestScreen::Take(const InputEvent& e) {
  log_.push_back(DescribeEvent(e));
  while (log_.size() > static_cast<std::size_t>(kLogBottom - kLogTop + 1)) log_.pop_front();
  if (e.kind == InputEvent::Kind::Key) {
    // Any other key starts the count again; events that are not keys leave it as it is.
    escapes_ = e.key == Key::Char(keychar::Esc) ? escapes_ + 1 : 0;
    if (escapes_ == 3) return true;
  }
  return false;
}

void KeyTestScreen::Draw(TextScreen& s) const {
  s.SetPlainColours();
  s.Clear();
  s.SetColour(15, 1);
  s.PrintAt(1, 1, std::string(80, ' '));
  s.PrintAt(1, 3, "VELGRA key test");
  s.SetPlainColours();
  PrintCut(s, 2, 1, "Each key shows as VELGRA reads it: name, code and the bytes the terminal sent.");
  s.SetColour(14, 0);
  std::string leave = "Press Esc three times in a row to leave.";
  if (escapes_ == 1) leave += "  (Esc once: two more)";
  if (escapes_ == 2) leave += "  (Esc twice: once more)";
  PrintCut(s, 3, 1, leave);
  s.SetColour(3, 0);
  PrintCut(s, 4, 1, describe_);
  s.SetColour(8, 0);
  s.PrintAt(5, 1, std::string(80, '\xC4'));
  s.PrintAt(23, 1, std::string(80, '\xC4'));
  s.SetPlainColours();
  // The log sits on the bottom row and grows upwards: 3 lines start at row 20, a full log of 17 at
  // row 6.
  int row = kLogBottom - static_cast<int>(log_.size()) + 1;
  for (const std::string& line : log_) PrintCut(s, row++, 1, line);
  s.SetColour(10, 0);
  PrintCut(s, 24, 1, "Desktop takes Ctrl/Alt F-keys? F11 then F1..F10 or 1..0 = Ctrl-F1..F10, F12 then");
  PrintCut(s, 25, 1, "F1..F10 or 1..0 = Alt-F1..F10, F12 a = Alt-a, Alt-1..Alt-0 = Alt-F1..F10.");
  s.Locate(25, 80);
  s.SetCursorVisible(false);
}

}  // namespace velgra::terminal
