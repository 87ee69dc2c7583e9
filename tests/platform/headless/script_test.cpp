/*
 * Checks scripted runs in two stages. The parser tests turn script text into tokens and compare
 * keys, snapshot names and error lines. The run tests then feed such tokens through RunScript to
 * EchoKeys, a small program that draws on the machine's text screen, and read back the snapshot
 * files left in a temporary directory. What a snapshot holds depends on which wait of EchoKeys
 * takes it, so the order of its drawing and waiting calls matters to the expected texts.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/headless/headless.h"

namespace velgra::headless {
namespace {

TEST(ScriptParser, KeyNamesMapToPcKeys) {
  // The PC's own codes, written out: this table is what the named codes are checked against.
  const std::pair<const char*, Key> cases[] = {
      {"F1", Key::Ext(59)},       {"F10", Key::Ext(68)},     {"S-F1", Key::Ext(84)},
      {"S-F10", Key::Ext(93)},    {"C-F1", Key::Ext(94)},    {"C-F6", Key::Ext(99)},
      {"C-F7", Key::Ext(100)},    {"M-F1", Key::Ext(104)},   {"M-F2", Key::Ext(105)},
      {"M-m", Key::Ext(50)},      {"M-h", Key::Ext(35)},     {"M-a", Key::Ext(30)},
      {"M-z", Key::Ext(44)},      {"Enter", Key::Char(13)},  {"Esc", Key::Char(27)},
      {"BSpace", Key::Char(8)},   {"Tab", Key::Char(9)},     {"Up", Key::Ext(72)},
      {"Down", Key::Ext(80)},     {"Left", Key::Ext(75)},    {"Right", Key::Ext(77)},
      {"S-Up", Key::Char('8')},   {"S-Down", Key::Char('2')}, {"S-Left", Key::Char('4')},
      {"S-Right", Key::Char('6')}, {"Home", Key::Ext(71)},   {"End", Key::Ext(79)},
      {"PgUp", Key::Ext(73)},     {"PgDn", Key::Ext(81)},    {"Ins", Key::Ext(82)},
      {"Del", Key::Ext(83)},
  };
  for (const auto& [name, key] : cases) {
    // One name must give exactly one token; the ASSERT ends the test before tokens[0] could be
    // read from an empty list.
    auto tokens = ParseScript(name);
    ASSERT_EQ(tokens.size(), 1u) << name;
    EXPECT_EQ(tokens[0].key, key) << name;
  }
}

TEST(ScriptParser, StringsCommentsAndSnaps) {
  auto t = ParseScript("# a comment F1\n\"a\\\"b\\\\\" snap first # more\n  F10\n");
  ASSERT_EQ(t.size(), 6u);
  EXPECT_EQ(t[0].key, Key::Char('a'));
  EXPECT_EQ(t[1].key, Key::Char('"'));
  EXPECT_EQ(t[2].key, Key::Char('b'));
  EXPECT_EQ(t[3].key, Key::Char('\\'));
  EXPECT_EQ(t[4].kind, ScriptToken::Snap);
  EXPECT_EQ(t[4].name, "first");
  EXPECT_EQ(t[5].key, Key::Ext(scan::F10));
  EXPECT_EQ(t[5].line, 3);
  // Inside quotes the # is an ordinary character, so all 15 characters become keys.
  EXPECT_EQ(ParseScript("\"# not a comment\"").size(), 15u);
}

TEST(ScriptParser, BadTokensAreReportedWithTheirLine) {
  // The number is the 1-based line of the bad token; a string left open counts for the line where
  // it starts.
  const std::pair<const char*, int> cases[] = {
      {"F1\nF11", 2},         {"\n\nx", 3},           {"F1 snap", 1},
      {"snap ../escape", 1},  {"\"open\nstring", 1},  {"C-F0", 1},
      {"M-1", 1},             {"S-Home", 1},          {"f1", 1},
      // Numbers far past F10 (the sanitizer build catches an overflow on the way).
      {"F1\nF99999999999", 2}, {"C-F99999999999999999999", 1}, {"F010", 1},
  };
  for (const auto& [text, line] : cases) {
    try {
      ParseScript(text);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const ScriptError& e) {
      // Only ScriptError is caught, so a different exception, say from a number conversion, would
      // fail the test.
      EXPECT_EQ(e.line, line) << text;
    }
  }
  try {
    ParseScript("F99999999999");
  } catch (const ScriptError& e) {
    EXPECT_STREQ(e.what(), "line 1: unknown token \"F99999999999\"");
  }
}

class RunScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/velgra-snap-XXXXXX";
    // mkdtemp overwrites the X's in place, which is why the template is a writable array and not a
    // literal.
    dir_ = mkdtemp(tmpl);
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  // A file that does not exist reads as an empty string; the tests use this to show that a
  // snapshot was not written.
  std::string Slurp(const std::string& name) {
    std::ifstream in(dir_ + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string dir_;
};

// A tiny program: shows each key it gets, in colour, until F10.
int EchoKeys(Machine& m) {
  // Yellow on blue: 14 and 1 form the attribute byte 1e that the .attr check expects.
  m.text.SetColour(14, 1);
  m.text.PrintAt(1, 1, "ready \xDB");
  // The title-like timed wait passes at once and takes no key.
  double before = m.clock.Now();
  // The statuses 9 and 8 differ from the 0 and 3 the tests expect, so a wrong timed wait shows up
  // in RunScript's result.
  if (m.keyboard.WaitUntil(before + 2.5)) return 9;
  if (m.clock.Now() < before + 2.5) return 8;
  m.text.PrintAt(1, 30, "after");
  for (int row = 2;; ++row) {
    Key k = m.keyboard.Wait();
    // F10 leaves before its name is printed.
    if (k == Key::Ext(scan::F10)) return 0;
    m.text.PrintAt(row, 1, KeyName(k));
    if (k == Key::Ext(scan::F9)) {
      m.graphics.SetMode(GraphicsMode::Cga);
      m.graphics.SetShowing(true);
    }
  }
}

TEST_F(RunScriptTest, SnapshotsDescribeTheScreensAndEndGivesStatus3) {
  auto tokens = ParseScript("snap start F1 \"x\" snap two F9 snap graph");
  EXPECT_EQ(RunScript(tokens, dir_, EchoKeys), 3);

  std::string start = Slurp("start.txt");
  // Seven visible columns plus 73 blanks fill the 80-column row; byte DB arrives as a UTF-8 block.
  EXPECT_EQ(start.substr(0, start.find('\n')), "ready █" + std::string(73, ' '));
  EXPECT_EQ(std::count(start.begin(), start.end(), '\n'), 25);
  std::string attr = Slurp("start.attr");
  EXPECT_EQ(attr.substr(0, 4), "1e1e");
  // 80 cells of two hex digits plus a newline make 161 bytes a row.
  EXPECT_EQ(attr.size(), 25u * 161u);
  std::string two = Slurp("two.txt");
  EXPECT_NE(two.find("\nF1 "), std::string::npos);
  EXPECT_NE(two.find("\nx "), std::string::npos);
  EXPECT_TRUE(Slurp("two.png").empty());
  // Byte 0 of a PNG file is a non-letter signature byte, so the letters start at 1.
  EXPECT_EQ(Slurp("graph.png").substr(1, 3), "PNG");
  // Nothing is drawn between the last snap and the script's end, so both texts agree.
  EXPECT_EQ(Slurp("end.txt"), Slurp("graph.txt"));
}

TEST_F(RunScriptTest, ATimedWaitTakesOneSnapshotAndTheNextWaitTheRest) {
  auto tokens = ParseScript("snap timed snap next snap also F10");
  EXPECT_EQ(RunScript(tokens, dir_, EchoKeys), 0);
  EXPECT_EQ(Slurp("timed.txt").find("after"), std::string::npos);
  EXPECT_NE(Slurp("next.txt").find("after"), std::string::npos);
  EXPECT_EQ(Slurp("also.txt"), Slurp("next.txt"));
}

TEST_F(RunScriptTest, ProgramsThatEndKeepTheirStatusAndRunsRepeatExactly) {
  auto tokens = ParseScript("F1 snap a F10");
  EXPECT_EQ(RunScript(tokens, dir_, EchoKeys), 0);
  std::string first = Slurp("a.txt") + Slurp("a.attr");
  EXPECT_EQ(RunScript(tokens, dir_, EchoKeys), 0);
  EXPECT_EQ(Slurp("a.txt") + Slurp("a.attr"), first);
  // The program returned by itself on F10, so no end snapshot is made.
  EXPECT_TRUE(Slurp("end.txt").empty());
}

}  // namespace
}  // namespace velgra::headless
