#include "shell/program.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "model/graph_file.h"
#include "support/graph_files.h"

#include "shell/options_menu.h"
#include "shell/shell_rig.h"

namespace velgra::shelltest {
namespace {

TEST(Quit, ASavedGraphSaysGoodbyeAtOnce) {
  Rig rig;
  rig.Keys({F(10)});
  EXPECT_EQ(rig.Run(), 0);
  EXPECT_EQ(rig.Row(10), std::string(29, ' ') + "Goodbye from VELGRA" + std::string(32, ' '));
  EXPECT_EQ(rig.Fg(10, 30), 14);
  for (int r : {1, 9, 11, 13, 24}) EXPECT_EQ(Trim(rig.Row(r)), "") << r;
  EXPECT_EQ(rig.text.BeepCount(), 0);
  // For the terminal, which drops the program's screen at exit.
  EXPECT_EQ(rig.front.farewell, "Goodbye from VELGRA");
}

struct Unsaved {
  Rig rig;
  Program p{rig.machine, {}};
  Unsaved() {
    EXPECT_FALSE(StartUp(p));
    p.GraphSaved = false;
  }
};

TEST(Quit, AnUnsavedGraphAsksFirstAndNoKeepsIt) {
  Unsaved u;
  u.p.graph.DataSetCount = 3;
  u.rig.Type("xn");
  EXPECT_EQ(Quit(u.p), std::nullopt);
  EXPECT_EQ(u.rig.At(10, 20, 41), "WARNING: present graph has not been saved");
  EXPECT_EQ(u.rig.Fg(10, 20), 12);
  EXPECT_EQ(u.rig.At(13, 20, 38), "Do you still want to quit? (y/n) ===> ");
  EXPECT_EQ(u.rig.At(13, 58, 1), "N");
  EXPECT_EQ(u.rig.Fg(13, 20), 14);
  EXPECT_EQ(u.rig.text.BeepCount(), 2);  // the warning and the "x"
  EXPECT_EQ(u.p.graph.DataSetCount, 3);
  EXPECT_EQ(u.rig.front.farewell, "");
}

TEST(Quit, AnUnsavedGraphEndsOnYes) {
  Unsaved u;
  u.rig.Keys({F(10)});
  u.rig.Type("Y");
  EXPECT_EQ(MainLoop(u.p), 0);
  EXPECT_EQ(u.rig.At(10, 30, 19), "Goodbye from VELGRA");
}

TEST(Quit, NoReturnsToTheMenu) {
  Unsaved u;
  u.rig.Keys({F(10)});
  u.rig.Type("n");
  EXPECT_TRUE(Rig::RanOut([&] { MainLoop(u.p); }));
  EXPECT_EQ(u.rig.At(3, 21, 3), "F1 ");
}

// A hang-up or a termination request at a keyboard wait: an unsaved graph is written beside its
// name, or in the current directory without one, never over a file that is there.
TEST(EndSignal, AnUnsavedGraphIsKeptUnderAFreeName) {
  const struct {
    std::string name;  // the graph's file, in the rig's directory; empty: none
    std::vector<std::string> taken;
    std::string kept;
  } cases[] = {
      {"RUN.GRF", {}, "RUN.save.GRF"},
      {"RUN.GRF", {"RUN.save.GRF", "RUN.save1.GRF"}, "RUN.save2.GRF"},
      {"", {}, "VELGRA.save.GRF"},
      {"", {"VELGRA.save.GRF"}, "VELGRA.save1.GRF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " -> " + c.kept);
    Unsaved u;
    const std::filesystem::path oldCwd = std::filesystem::current_path();
    std::filesystem::current_path(u.rig.os.dir);
    if (!c.name.empty()) u.p.graphFile = SplitGraphFileName(u.rig.os.dir + c.name);
    for (const std::string& t : c.taken) u.rig.WriteFile(t, "taken");
    u.p.graph = SmallGraph();
    u.p.graph.setup.topTitle = "kept on hang-up";
    u.rig.keyboard.beforeWait = [] { throw EndSignal{SIGHUP}; };
    testing::internal::CaptureStderr();
    const int status = MainLoop(u.p);
    const std::string said = testing::internal::GetCapturedStderr();
    std::filesystem::current_path(oldCwd);
    EXPECT_EQ(status, 128 + SIGHUP);
    EXPECT_NE(said.find("the unsaved graph is in " + std::string(c.name.empty() ? "" : u.rig.os.dir) + c.kept),
              std::string::npos) << said;
    for (const std::string& t : c.taken) EXPECT_EQ(Slurp(u.rig.os.dir + t), "taken");
    Graph back;
    EXPECT_NO_THROW(RetrieveGraphFile(u.rig.os, u.rig.os.dir + c.kept, back));
    EXPECT_EQ(back.setup.topTitle.substr(0, 15), "kept on hang-up");
    EXPECT_EQ(u.rig.front.suspends, 1);  // the word goes to the user's screen
  }
}

TEST(EndSignal, ASavedGraphIsNotCopied) {
  Rig rig;
  const std::filesystem::path oldCwd = std::filesystem::current_path();
  std::filesystem::current_path(rig.os.dir);
  rig.keyboard.beforeWait = [] { throw EndSignal{SIGTERM}; };
  const int status = rig.Run();
  std::filesystem::current_path(oldCwd);
  EXPECT_EQ(status, 128 + SIGTERM);
  EXPECT_FALSE(std::filesystem::exists(rig.os.dir + "VELGRA.save.GRF"));
}

TEST(TemporaryShell, RunsTheUsersShellBetweenSuspendAndResume) {
  Rig rig;
  rig.front.interactive = true;
  rig.Keys({F(8)});
  testing::internal::CaptureStdout();
  EXPECT_EQ(rig.Run(), 1003);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(rig.os.shells, 1);
  EXPECT_EQ(rig.front.suspends, 1);
  EXPECT_EQ(rig.front.resumes, 1);
  EXPECT_NE(out.find("Temporarily returning to DOS -- enter EXIT to return to VELGRA"),
            std::string::npos);
  EXPECT_EQ(rig.At(3, 21, 3), "F1 ");  // the menu again
}

TEST(TemporaryShell, AKeyScriptGetsTheMessageButNoShell) {
  Rig rig;
  Program p(rig.machine, {});
  TemporaryShell(p);
  EXPECT_EQ(rig.Row(1), "Temporarily returning to DOS -- enter EXIT to return to VELGRA" +
                            std::string(18, ' '));
  for (int r = 2; r <= 25; ++r) EXPECT_EQ(Trim(rig.Row(r)), "") << r;
  EXPECT_EQ(rig.os.shells, 0);
  EXPECT_EQ(rig.front.suspends, 0);
}

TEST(StartUp, PenWidthFileNextToTheProgram) {
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {std::nullopt, "/WABCDEFGH"},
      {"/W 1 2  3\r\nsecond line\r\n", "/W 1 2  3"},
      {"/WHHHH  ", "/WHHHH  "},  // no line end, blanks kept
      {"", "/WABCDEFGH"},        // an empty file keeps the default
  };
  for (const auto& [content, expected] : cases) {
    Rig rig;
    if (content) rig.WriteFile("VELGRAWD.PEN", *content);
    Program p(rig.machine, {});
    ASSERT_FALSE(StartUp(p));
    EXPECT_TRUE(Rig::RanOut([&] { MainLoop(p); }));
    EXPECT_EQ(p.ProgramDir, rig.os.dir);
    EXPECT_EQ(p.PenWidthOption, expected);
    EXPECT_EQ(rig.At(3, 21, 3), "F1 ");
  }
}

TEST(StartUp, TheTitleWaitsTwoAndAHalfSecondsFromWhenItWasShown) {
  Rig rig;
  Program p(rig.machine, {});
  ASSERT_FALSE(StartUp(p));
  EXPECT_EQ(p.titleShownAt, 12 * 3600.0);
  rig.clock.Advance(1.0);  // the rest of the start-up took a second
  EXPECT_TRUE(Rig::RanOut([&] { MainLoop(p); }));
  ASSERT_EQ(rig.keyboard.deadlines.size(), 1u);
  EXPECT_DOUBLE_EQ(rig.keyboard.deadlines[0], 12 * 3600.0 + 2.5);
}

TEST(StartUp, TheTitleWaitAcrossMidnight) {
  Rig rig;
  rig.clock.Set(86399.0);
  Program p(rig.machine, {});
  ASSERT_FALSE(StartUp(p));
  rig.clock.Set(0.5);
  EXPECT_TRUE(Rig::RanOut([&] { MainLoop(p); }));
  ASSERT_EQ(rig.keyboard.deadlines.size(), 1u);
  EXPECT_DOUBLE_EQ(rig.keyboard.deadlines[0], 1.5);
}

TEST(StartUp, NoTitleWaitWhenTheTimeHasPassed) {
  Rig rig;
  Program p(rig.machine, {});
  ASSERT_FALSE(StartUp(p));
  rig.clock.Advance(3);
  EXPECT_TRUE(Rig::RanOut([&] { MainLoop(p); }));
  EXPECT_TRUE(rig.keyboard.deadlines.empty());
}

TEST(StartUp, AKeyPressedDuringTheTitleIsTaken) {
  Rig rig;
  rig.keyboard.keyBeforeDeadline = true;
  rig.Keys({F(1)});
  EXPECT_EQ(rig.Run(), 1003);
  EXPECT_EQ(rig.At(3, 21, 3), "F1 ");  // the menu, not the refusal F1 would give
  EXPECT_EQ(rig.text.BeepCount(), 0);
}

TEST(StartUp, DefaultsAndDisplayState) {
  Rig rig;
  Program p(rig.machine, {"EGA"});
  p.graph.FreePoints = 7;
  ASSERT_FALSE(StartUp(p));
  EXPECT_EQ(p.graph.FreePoints, 5000);
  EXPECT_EQ(p.graph.FreeLimits, 500);
  EXPECT_EQ(p.graph.MaxDataSets, 40);
  EXPECT_EQ(p.graph.MaxCaptions, 30);
  EXPECT_EQ(p.graph.MaxPen, 8);
  EXPECT_FALSE(p.GraphDefined);
  EXPECT_TRUE(p.GraphSaved);
  EXPECT_FALSE(p.graph.setup.Portrait);
  EXPECT_EQ(p.display.adapterCode, 2);
  EXPECT_EQ(p.display.frameFillColour, 2);
  EXPECT_EQ(p.display.currentColour, 15);
  EXPECT_EQ(p.display.penColour[3], 12);
  EXPECT_EQ(p.imageA.size, 14351);
  EXPECT_EQ(p.imageB.size, 14001);
  EXPECT_EQ(p.colours.error, 12);
}

TEST(ToggleColour, SwitchesTheRolesAndTheDrawingColoursButNotThePens) {
  Rig rig;
  Program p(rig.machine, {"EGA"});
  ASSERT_FALSE(StartUp(p));
  ToggleColour(p);
  EXPECT_FALSE(p.display.colourCapable);
  EXPECT_EQ(p.colours.heading, 15);
  EXPECT_EQ(p.colours.prompt, 15);
  EXPECT_EQ(p.colours.field, 7);
  EXPECT_EQ(p.colours.key, 15);
  EXPECT_EQ(p.colours.error, 15);
  EXPECT_EQ(p.display.frameFillColour, 0);
  EXPECT_EQ(p.display.currentColour, 15);
  EXPECT_EQ(p.display.penColour[3], 12);
  ToggleColour(p);
  EXPECT_TRUE(p.display.colourCapable);
  EXPECT_EQ(p.colours.heading, 10);
  EXPECT_EQ(p.display.frameFillColour, 2);
}

TEST(GraphImages, SizesByAdapter) {
  EXPECT_EQ(GraphImageSizes(1, true), (ImageSizes{4001, 1}));
  EXPECT_EQ(GraphImageSizes(2, true), (ImageSizes{14351, 14001}));
  EXPECT_EQ(GraphImageSizes(3, true), (ImageSizes{7831, 1}));
  EXPECT_EQ(GraphImageSizes(4, true), (ImageSizes{1, 1}));
  for (int a = 1; a <= 4; ++a) EXPECT_EQ(GraphImageSizes(a, false), (ImageSizes{1, 2}));
}

// Leaving the graph screen and coming back shows the same picture, from the kept image or
// drawn again.
TEST(SwitchScreen, TheKeptImageComesBack) {
  for (const char* adapter : {"CGA", "EGA", "HERC"}) {
    SCOPED_TRACE(adapter);
    Rig rig;
    Program p(rig.machine, {adapter});
    ASSERT_FALSE(StartUp(p));
    DrawGraph(p, true);
    GraphicsScreen& g = rig.graphics;
    ASSERT_TRUE(g.Showing());
    g.Line(0, 100, g.Width() - 1, 100, 1);
    g.FillRectangle(300, 150, 340, 190, 1);
    const PixelBuffer before = g.Pixels();

    rig.Keys({Enter});
    SwitchScreen(p, true);
    EXPECT_FALSE(g.Showing());
    EXPECT_EQ(rig.text.Foreground(), 14);
    g.Clear();
    SwitchScreen(p, false);
    EXPECT_TRUE(g.Showing());
    EXPECT_EQ(g.Pixels(), before);  // "WAIT..." and "Press any key..." are gone as well
  }
}

TEST(SwitchScreen, WithoutAKeptImageTheGraphIsDrawnAfresh) {
  Rig rig;
  Program p(rig.machine, {});
  ASSERT_FALSE(StartUp(p));
  rig.graphics.SetMode(GraphicsMode::Cga);
  SwitchScreen(p, false);
  EXPECT_TRUE(rig.graphics.Showing());
  EXPECT_EQ(rig.graphics.Mode(), GraphicsMode::Vga);
  rig.Keys({Enter});
  SwitchScreen(p, true);
  EXPECT_FALSE(rig.graphics.Showing());
  EXPECT_EQ(rig.keyboard.Pending(), 0u);
}

TEST(SwitchScreen, PressAnyKeyShowsWhileTheUserLooks) {
  Rig rig;
  Program p(rig.machine, {"HERC"});
  ASSERT_FALSE(StartUp(p));
  DrawGraph(p, true);
  EXPECT_TRUE(Rig::RanOut([&] { SwitchScreen(p, true); }));
  EXPECT_TRUE(rig.graphics.Showing());
  // "Press any key..." covers the first 16 cells of the top text row.
  bool ink = false;
  for (int x = 0; x < 16 * 9; ++x)
    for (int y = 0; y < 14; ++y) ink = ink || rig.graphics.ReadPixel(x, y) != 0;
  EXPECT_TRUE(ink);
  // The kept image holds "WAIT..." but not the prompt.
  ASSERT_EQ(p.imageA.picture.width, 720);
  bool waitInk = false, promptInk = false;
  for (int y = 0; y < 14; ++y) {
    for (int x = 0; x < 7 * 9; ++x) waitInk = waitInk || p.imageA.picture.pixels[y * 720 + x] != 0;
    for (int x = 8 * 9; x < 16 * 9; ++x)
      promptInk = promptInk || p.imageA.picture.pixels[y * 720 + x] != 0;
  }
  EXPECT_TRUE(waitInk);
  EXPECT_FALSE(promptInk);
}

}  // namespace
}  // namespace velgra::shelltest
