#include "platform/terminal/key_test_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace velgra::terminal {
namespace {

std::string Trimmed(const TextScreen& s, int row) {
  std::string r = s.ReadText(row, 1, 80);
  r.erase(r.find_last_not_of(' ') + 1);
  return r;
}

InputEvent KeyEvent(Key key, std::string bytes) {
  InputEvent e;
  e.key = key;
  e.bytes = std::move(bytes);
  return e;
}

TEST(KeyTestScreen, LogsEachEventAndLeavesOnTheThirdEscInARow) {
  EXPECT_EQ(ReadableBytes("\x1b[1;5P a\x01\x7f"), "ESC [ 1 ; 5 P <20> a <01> <7F>");
  KeyTestScreen screen("TERM=xterm");
  TextScreen s;
  const InputEvent esc = KeyEvent(Key::Char(keychar::Esc), "\x1b");
  InputEvent unknown;
  unknown.kind = InputEvent::Kind::Unknown;
  unknown.bytes = "\x1b[99~";

  EXPECT_FALSE(screen.Take(esc));
  EXPECT_FALSE(screen.Take(esc));
  EXPECT_FALSE(screen.Take(unknown));  // not a key: the count goes on
  screen.Draw(s);
  EXPECT_EQ(Trimmed(s, 3), "Press Esc three times in a row to leave.  (Esc twice: once more)");
  EXPECT_EQ(Trimmed(s, 4), "TERM=xterm");
  EXPECT_EQ(Trimmed(s, 20), "  Esc           char  27  ESC");
  // cut at the screen's edge
  EXPECT_EQ(Trimmed(s, 22), "  unknown                 ESC [ 9 9 ~           VELGRA does not know this sequen");

  EXPECT_FALSE(screen.Take(KeyEvent(Key::Char('a'), "a")));  // another key starts the count again
  EXPECT_FALSE(screen.Take(esc));
  EXPECT_FALSE(screen.Take(esc));
  EXPECT_TRUE(screen.Take(esc));
}

// The log keeps the lines between the two rules, newest at the bottom.
TEST(KeyTestScreen, LogScrollsBetweenTheRules) {
  KeyTestScreen screen("");
  for (int i = 0; i < 30; ++i) screen.Take(KeyEvent(Key::Char('a' + i % 26), std::string(1, 'a' + i % 26)));
  TextScreen s;
  screen.Draw(s);
  EXPECT_EQ(s.ReadText(5, 1, 1), "\xC4");
  EXPECT_EQ(s.ReadText(23, 1, 1), "\xC4");
  EXPECT_NE(Trimmed(s, 22).find(" d"), std::string::npos);  // the 30th key
  EXPECT_NE(Trimmed(s, 6).find(" n"), std::string::npos);   // the 14th, oldest kept
}

}  // namespace
}  // namespace velgra::terminal
