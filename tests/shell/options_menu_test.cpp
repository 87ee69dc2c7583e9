#include "shell/options_menu.h"

#include <gtest/gtest.h>

#include "shell/program.h"
#include "shell/shell_rig.h"

namespace velgra::shelltest {
namespace {

struct Entry {
  int row;  // without a graph; two rows lower with one
  int keyColumn;
  std::string key, text;
};

const std::vector<Entry> kEntries = {
    {3, 21, "F1 ", " Plot data in a disk file"},
    {4, 21, "F2 ", " Add a caption to the graph"},
    {5, 21, "F3 ", " Plot keyboard entered data or arrow"},
    {6, 21, "F4 ", " Plot a function on the graph"},
    {7, 16, "Ctrl-F1 ", " Erase/modify a set of graph data"},
    {8, 16, "Ctrl-F2 ", " Erase/modify a caption"},
    {10, 21, "F5 ", " Define/modify a graph setup"},
    {11, 21, "F6 ", " Save graph on disk for later recall"},
    {12, 16, "Ctrl-F6 ", " Retrieve a graph from a disk file"},
    {14, 21, "F7 ", " View the current screen graph"},
    {15, 16, "Ctrl-F7 ", " Redraw the screen graph"},
    {16, 21, "F8 ", " Exit temporarily to DOS Shell"},
    {18, 21, "F9 ", " Send to plotter/printer or preview"},
    {19, 20, "F10 ", " QUIT the program and return to DOS"},
};

std::string Rule(int n) { return std::string(static_cast<std::size_t>(n), static_cast<char>(205)); }

void ExpectEntry(const Rig& rig, int row, int keyColumn, const std::string& key,
                 const std::string& text, int keyColour, int promptColour) {
  SCOPED_TRACE("row " + std::to_string(row) + " " + key);
  EXPECT_EQ(rig.At(row, keyColumn, static_cast<int>(key.size())), key);
  const int textColumn = keyColumn + static_cast<int>(key.size());
  if (keyColumn < 24) {
    EXPECT_EQ(textColumn, 24);  // the key names are right-aligned before column 24
    EXPECT_EQ(Trim(rig.At(row, 1, keyColumn - 1)), "");
  }
  EXPECT_EQ(rig.At(row, textColumn, static_cast<int>(text.size())), text);
  EXPECT_EQ(rig.Fg(row, keyColumn), keyColour);
  EXPECT_EQ(rig.Fg(row, textColumn + 1), promptColour);
  EXPECT_EQ(rig.Bg(row, keyColumn), 0);
  EXPECT_EQ(rig.Bg(row, textColumn + 1), 0);
}

void ExpectFrame(const Rig& rig, int headingRow, int headingColour, int keyColour) {
  EXPECT_EQ(rig.Row(headingRow), std::string(10, ' ') + Rule(21) + " OPTIONS MENU " + Rule(21) +
                                     std::string(14, ' '));
  EXPECT_EQ(rig.Fg(headingRow, 11), headingColour);
  EXPECT_EQ(rig.Row(23), std::string(10, ' ') + Rule(56) + std::string(14, ' '));
  EXPECT_EQ(rig.Fg(23, 11), headingColour);
  EXPECT_EQ(rig.At(24, 20, 39), " Press function key for desired option ");
  EXPECT_EQ(rig.Fg(24, 21), keyColour);
}

TEST(OptionsMenu, WithoutAGraphStartsOnRowOneAndListsTheAltCommands) {
  Rig rig;
  EXPECT_EQ(rig.Run(), 1003);  // stopped at the menu
  ExpectFrame(rig, 1, 10, 11);
  for (const Entry& e : kEntries) ExpectEntry(rig, e.row, e.keyColumn, e.key, e.text, 11, 14);
  ExpectEntry(rig, 20, 17, "Alt-F1 ", " Toggle color off", 11, 14);
  ExpectEntry(rig, 20, 43, "Alt-m ", " Memory limits", 11, 14);
  EXPECT_EQ(rig.At(20, 49, 14), " Memory limits");
  ExpectEntry(rig, 21, 17, "Alt-F2 ", " Change video display (now VGA) ", 11, 14);
  for (int row : {2, 9, 13, 17, 22, 25}) EXPECT_EQ(Trim(rig.Row(row)), "") << row;
}

TEST(OptionsMenu, WithAGraphStartsOnRowThreeWithoutTheAltCommands) {
  Rig rig;
  Program p(rig.machine, {});
  p.GraphDefined = true;
  EXPECT_TRUE(Rig::RanOut([&] { OptionsMenu(p); }));
  ExpectFrame(rig, 3, 10, 11);
  for (const Entry& e : kEntries) ExpectEntry(rig, e.row + 2, e.keyColumn, e.key, e.text, 11, 14);
  for (int row : {1, 2, 4, 11, 15, 19, 22, 25}) EXPECT_EQ(Trim(rig.Row(row)), "") << row;
}

TEST(OptionsMenu, KeyDecoding) {
  struct Case {
    int scan;
    bool graph;
    MenuDecision expected;
  };
  using enum Command;
  const MenuDecision none{std::nullopt, false}, refused{std::nullopt, true};
  const Case cases[] = {
      {scan::F1, false, {DataFile, false}},
      {scan::F10, false, {Quit, false}},
      {scan::F5, true, {GraphSetup, false}},
      {scan::CtrlFn(1), false, {DataSetList, false}},
      {scan::CtrlFn(2), true, {CaptionList, false}},
      {scan::CtrlFn(6), false, {Retrieve, false}},
      {scan::CtrlFn(7), true, {Redraw, false}},
      {scan::AltFn(1), false, {ToggleColour, false}},
      {scan::AltFn(2), false, {ChangeAdapter, false}},
      {scan::AltFn(1), true, refused},
      {scan::AltFn(2), true, refused},
      {scan::AltM, false, {MemoryLimits, false}},
      {scan::AltM, true, {MemoryLimits, false}},
      {0, false, none},
      {scan::Up, false, refused},
      {scan::Down, true, refused},
      {scan::AltH, false, refused},
      {scan::F1 - 1, false, refused},
      {scan::F10 + 1, false, refused},
      {scan::CtrlFn(3), false, refused},
      {scan::CtrlFn(5), false, refused},
      {scan::CtrlFn(8), false, refused},
      {scan::CtrlFn(10), false, refused},
      {scan::AltFn(3), false, refused},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DecodeMenuKey(c.scan, c.graph), c.expected) << c.scan << " graph " << c.graph;
}

TEST(OptionsMenu, UnlistedKeysBeepAndLeaveTheMenuOnTheScreen) {
  Rig rig;
  Program p(rig.machine, {});
  rig.Type("x");
  rig.Keys({Key::Ext(scan::Up), Enter, Key::Ext(scan::Left), Key::Ext(scan::Home), F(5)});
  EXPECT_EQ(OptionsMenu(p), Command::GraphSetup);
  EXPECT_EQ(rig.text.BeepCount(), 4);  // all but Enter
  EXPECT_EQ(rig.At(10, 21, 3), "F5 ");
}

TEST(OptionsMenu, WithAGraphAltF1AndAltF2OnlyBeepWhileAltMStillWorks) {
  Rig rig;
  Program p(rig.machine, {});
  p.GraphDefined = true;
  rig.Keys({AltF(1), AltF(2), AltM});
  EXPECT_EQ(OptionsMenu(p), Command::MemoryLimits);
  EXPECT_EQ(rig.text.BeepCount(), 2);
}

TEST(OptionsMenu, CommandKeysGiveTheirCommands) {
  using enum Command;
  const std::pair<Key, Command> keys[] = {
      {F(1), DataFile},        {F(9), Plot},            {F(10), Quit},
      {CtrlF(1), DataSetList}, {CtrlF(2), CaptionList}, {CtrlF(6), Retrieve},
      {CtrlF(7), Redraw},      {AltF(1), ToggleColour}, {AltF(2), ChangeAdapter},
      {AltM, MemoryLimits}};
  for (const auto& [key, code] : keys) {
    Rig rig;
    Program p(rig.machine, {});
    rig.Keys({key});
    EXPECT_EQ(OptionsMenu(p), code) << KeyName(key);
    EXPECT_EQ(rig.text.BeepCount(), 0);
  }
}

TEST(OptionsMenu, AltF1TogglesTheColourTextAndTheColours) {
  Rig rig;
  rig.Keys({AltF(1)});
  EXPECT_EQ(rig.Run(), 1003);
  EXPECT_EQ(rig.At(20, 24, 17), " Toggle color on ");
  ExpectFrame(rig, 1, 15, 15);
  ExpectEntry(rig, 3, 21, "F1 ", " Plot data in a disk file", 15, 15);

  Rig back;
  back.Keys({AltF(1), AltF(1)});
  EXPECT_EQ(back.Run(), 1003);
  EXPECT_EQ(back.At(20, 24, 17), " Toggle color off");
  ExpectEntry(back, 3, 21, "F1 ", " Plot data in a disk file", 11, 14);
}

TEST(OptionsMenu, AltF2StepsThroughTheAdaptersAndSizesTheImageBuffers) {
  Rig rig;
  Program p(rig.machine, {"CGA"});
  ASSERT_FALSE(StartUp(p));
  struct Step {
    std::string text;
    int sizeA, sizeB;
  };
  const Step steps[] = {
      {" Change video display (now CGA) ", 4001, 1},
      {" Change video display (now EGA) ", 14351, 14001},
      {" Change video display (now HERC)", 7831, 1},
      {" Change video display (now VGA) ", 1, 1},
      {" Change video display (now CGA) ", 4001, 1},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    if (i > 0) {
      rig.Keys({AltF(2)});
      ASSERT_EQ(OptionsMenu(p), Command::ChangeAdapter);
      RunCommand(p, Command::ChangeAdapter);
    }
    EXPECT_TRUE(Rig::RanOut([&] { OptionsMenu(p); }));
    EXPECT_EQ(rig.At(21, 24, 32), steps[i].text);
    EXPECT_EQ(p.imageA.size, steps[i].sizeA);
    EXPECT_EQ(p.imageB.size, steps[i].sizeB);
    EXPECT_TRUE(p.display.keepGraphImage);
  }
}

TEST(OptionsMenu, AltF2WithoutAKeptImageLeavesTheBuffersAlone) {
  Rig rig;
  Program p(rig.machine, {});
  ASSERT_FALSE(StartUp(p));
  ASSERT_FALSE(p.display.keepGraphImage);
  ChangeAdapter(p);
  EXPECT_EQ(p.display.adapterCode, 1);
  EXPECT_EQ(p.imageA.size, 1);
  EXPECT_EQ(p.imageB.size, 2);
}

TEST(OptionsMenu, CommandsThatNeedAGraphAreRefusedUntilOneIsDefined) {
  for (Key key : {F(1), F(2), F(3), F(4), F(6), F(7), F(9), CtrlF(1), CtrlF(2), CtrlF(7)}) {
    SCOPED_TRACE(KeyName(key));
    Rig rig;
    rig.Keys({key});
    EXPECT_EQ(rig.Run(), 1003);  // stopped at the refusal's key wait
    EXPECT_EQ(rig.At(10, 10, 60), "Must first define a valid graph setup (option F5 or Ctrl-F6)");
    EXPECT_EQ(rig.Fg(10, 10), 12);
    EXPECT_EQ(rig.At(12, 20, 39), "Press any key to return to Options Menu");
    EXPECT_EQ(rig.Fg(12, 20), 11);
    EXPECT_EQ(Trim(rig.Row(1)), "");
    EXPECT_EQ(rig.text.BeepCount(), 1);
  }
  // A key returns to the menu.
  Rig rig;
  rig.Keys({F(1), Key::Char('q')});
  EXPECT_EQ(rig.Run(), 1003);
  EXPECT_EQ(rig.At(3, 21, 3), "F1 ");
}

TEST(OptionsMenu, F5NeedsNoGraphAndF10ThereReturnsToTheMenu) {
  Rig rig;
  rig.Keys({F(5)});
  EXPECT_EQ(rig.Run(), 1003);
  EXPECT_NE(rig.Row(1).find(" DEFINE/MODIFY GRAPH SETTINGS "), std::string::npos);
  Rig back;
  back.Keys({F(5), F(10)});
  EXPECT_EQ(back.Run(), 1003);
  EXPECT_EQ(back.At(10, 21, 3), "F5 ");
  EXPECT_EQ(back.text.BeepCount(), 0);
}

}  // namespace
}  // namespace velgra::shelltest
