#include "shell/commands.h"

#include <gtest/gtest.h>

#include "model/graph_file.h"
#include "render/data_set_draw.h"
#include "shell/shell_rig.h"

namespace velgra::shelltest {
namespace {

struct CommandRig : Rig {
  Program p{machine, {}};
  CommandRig() {
    GraphSetup& s = p.graph.setup;
    s.xMin = 0, s.xMax = 10, s.yMin = 0, s.yMax = 10;
    s.axisWindow = s.pickWindow = AxisWindow{0, 10, 0, 10};
    p.GraphDefined = true;
    // A data file name holds 25 characters: work where the files are.
    old = std::filesystem::current_path();
    std::filesystem::current_path(os.dir);
  }
  ~CommandRig() { std::filesystem::current_path(old); }
  std::filesystem::path old;
  // The keys of the data file form that name a file and accept it.
  void FileForm(const std::string& name) {
    Keys({Key::Ext(scan::Down), Key::Ext(scan::Down), Key::Ext(scan::Down),
          Key::Char(keychar::Esc)});
    Type(name);
    Keys({F(1)});
  }
  // A set of the given points drawn with a solid line and the given curve.
  void AddSet(const std::vector<std::pair<float, float>>& points, int curve = curve_code::None) {
    Graph& g = p.graph;
    DataSet& d = g.NewDataSetRecord();
    d.curveCode = static_cast<std::int16_t>(curve);
    d.fileName = "a.dat";
    const int s = g.NextPointIndex();
    for (std::size_t i = 0; i < points.size(); ++i) {
      g.points.X[s + i] = points[i].first;
      g.points.Y[s + i] = points[i].second;
    }
    g.CommitDataSet(static_cast<int>(points.size()));
  }
};

TEST(DataFileCommand, The41stDataSetIsRefused) {
  CommandRig r;
  r.p.graph.DataSetCount = r.p.graph.MaxDataSets;
  r.Keys({Enter});
  DataFileCommand(r.p);
  EXPECT_EQ(Trim(r.At(10, 16, 64)), "Cannot add another data set -- Start a new plot");
  EXPECT_EQ(Trim(r.At(12, 18, 62)), "Press any key to return to Options Menu . . .");
  EXPECT_EQ(r.p.graph.DataSetCount, r.p.graph.MaxDataSets);
  EXPECT_EQ(r.keyboard.Pending(), 0u);
}

TEST(DataFileCommand, ANewSetIsAddedDrawnAndMarksTheGraphUnsaved) {
  CommandRig r;
  r.WriteFile("line.dat", "1 1\n5 5\n9 2\n");
  r.FileForm("line.dat");
  r.Keys({Enter});  // leaves the graph screen
  DataFileCommand(r.p);
  ASSERT_EQ(r.p.graph.DataSetCount, 1);
  EXPECT_EQ(r.p.graph.dataSet(1).pointCount, 3);
  EXPECT_FALSE(r.p.GraphSaved);
  EXPECT_FALSE(r.p.ShowFit);
  EXPECT_FALSE(r.graphics.Showing());
}

// The new set is drawn once, after everything else, where drawing it twice would change nothing:
// the picture must be the one that drawing everything and then the set again gives, with a
// caption and an earlier set under it, for each kind of drawing.
TEST(DataFileCommand, ANewSetOverACaptionShowsAsWhenDrawnTwice) {
  const std::vector<std::pair<int, int>> kinds = {
      {1, curve_code::None}, {3, curve_code::None}, {12, curve_code::None},
      {1, curve_code::CubicSpline}, {1, -2},
  };
  for (const auto& [lineCode, curve] : kinds) {
    SCOPED_TRACE(testing::Message() << "line code " << lineCode << ", curve " << curve);
    CommandRig r;
    r.AddSet({{0, 9}, {4, 1}, {10, 6}}, curve);
    r.p.graph.dataSet(1).lineCode = static_cast<std::int16_t>(lineCode);  // the new set's too
    r.p.graph.dataSet(1).pen = 3;
    Caption& c = r.p.graph.NewCaptionRecord();
    c.text = "WWWWWWWWWWWWWWWWWWWW";
    c.justification = "LM";
    c.anchorX = 1;
    c.anchorY = 5;
    c.pen = 4;
    r.p.graph.CommitCaption();
    r.WriteFile("line.dat", "0 2\n2 5.5\n3 4\n5 5\n7 4.5\n9 6\n");
    r.FileForm("line.dat");
    if (curve < 0) r.Keys({F(1)});  // the fit's report
    r.Keys({Enter});                 // leaves the graph screen
    DataFileCommand(r.p);
    ASSERT_EQ(r.p.graph.DataSetCount, 2);
    ASSERT_EQ(r.keyboard.Pending(), 0u);
    const PixelBuffer shown = r.graphics.Pixels();
    const std::vector<TextRun> runs = r.graphics.TextRuns();

    r.graphics.Clear();
    SwitchScreen(r.p, false);
    r.p.ShowFit = true;
    ScreenCanvas canvas{r.graphics, r.p.display, r.sound};
    if (curve < 0) r.Keys({F(1)});
    DrawDataSetScreen(canvas, r.p.graph, 2, false, &r.keyboard);
    r.p.ShowFit = false;
    r.Keys({Enter});
    SwitchScreen(r.p, true);
    EXPECT_EQ(r.keyboard.Pending(), 0u);
    EXPECT_TRUE(r.graphics.Pixels() == shown);
    EXPECT_TRUE(r.graphics.TextRuns() == runs);
  }
}

TEST(DataFileCommand, AFileCutToTheFreeSpaceIsReportedAndStillShown) {
  CommandRig r;
  r.p.graph = Graph(GraphLimits{.MaxPoints = 4});
  r.p.graph.setup.axisWindow = AxisWindow{0, 10, 0, 10};
  r.WriteFile("many.dat", "1 1\n2 2\n3 3\n4 4\n5 5\n6 6\n");
  r.FileForm("many.dat");
  r.Keys({Enter, Enter});  // the report, then the graph screen
  DataFileCommand(r.p);
  ASSERT_EQ(r.p.graph.DataSetCount, 1);
  EXPECT_EQ(r.p.graph.dataSet(1).pointCount, 2);  // and its two working entries
  EXPECT_EQ(r.p.graph.FreePoints, 0);
  EXPECT_EQ(Trim(r.Row(12)), std::string(11, ' ') + "Line 3: no room for all its points -- the first 2 were kept");
  EXPECT_FALSE(r.p.GraphSaved);
  EXPECT_EQ(r.keyboard.Pending(), 0u);
}

// The error screen names the line and what was wrong with it, centred below the message.
TEST(DataFileCommand, ABadFileShowsTheLineAndTheCause) {
  const std::pair<std::string, std::string> cases[] = {
      {"1 1\n2 2,5\n3 three\n", "Line 3: \"three\" is not a number"},
      {"# x y\n1 1\n2 " + std::string(33000, '2') + "\n", "Line 3: the line is longer than 32767 characters"},
  };
  for (const auto& [content, cause] : cases) {
    SCOPED_TRACE(cause);
    CommandRig r;
    r.WriteFile("bad.dat", content);
    r.FileForm("bad.dat");
    r.Keys({Enter});
    DataFileCommand(r.p);
    EXPECT_EQ(Trim(r.At(10, 9, 70)), "Error in Data File -- Press any key to return to Options Menu");
    const int column = 41 - static_cast<int>(cause.size()) / 2;
    EXPECT_EQ(r.At(12, column, static_cast<int>(cause.size())), cause);
    EXPECT_EQ(Trim(r.Row(12)).size(), column - 1 + cause.size());
    EXPECT_EQ(r.p.graph.DataSetCount, 0);
    EXPECT_EQ(r.keyboard.Pending(), 0u);
  }
  // An odd count is the whole file's fault: no line to name.
  CommandRig r;
  r.WriteFile("odd.dat", "1 2 3\n");
  r.Keys({Key::Ext(scan::Down), Key::Ext(scan::Down), Key::Ext(scan::Down), Key::Char(keychar::Esc)});
  r.Type("odd.dat");
  r.Keys({Key::Ext(scan::Down), Key::Char(keychar::Esc)});
  r.Type("0,0");
  r.Keys({F(1), Enter});
  DataFileCommand(r.p);
  EXPECT_EQ(Trim(r.Row(12)), std::string(11, ' ') + "an odd count of numbers (3) -- x and y values must pair up");
}

TEST(DataFileCommand, EqualXValuesDropTheSpline) {
  CommandRig r;
  r.WriteFile("same.dat", "1 1\n1 2\n3 3\n");
  // Curve field: a cubic spline.
  r.Keys({Key::Ext(scan::Down), Key::Ext(scan::Down), Key::Char(keychar::Esc)});
  r.Type("S");
  r.Keys({Key::Ext(scan::Down), Key::Char(keychar::Esc)});
  r.Type("same.dat");
  r.Keys({F(1), Enter, Enter});
  DataFileCommand(r.p);
  ASSERT_EQ(r.p.graph.DataSetCount, 1);
  EXPECT_EQ(r.p.graph.dataSet(1).curveCode, 0);
  EXPECT_EQ(Trim(r.At(10, 16, 64)), "At least two x-values equal -- cannot spline fit");
}

// On a log x axis the spline compares axis units: 0 and 1, or -10 and 10, fall together.
TEST(DataFileCommand, XValuesMeetingOnALogAxisDropTheSpline) {
  const std::pair<const char*, bool> cases[] = {
      {"0 1\n1 2\n3 3\n", true}, {"-10 1\n1 2\n10 3\n", true}, {"1 1\n10 2\n100 3\n", false}};
  for (const auto& [file, dropped] : cases) {
    SCOPED_TRACE(file);
    CommandRig r;
    r.p.graph.setup.xAxisType = 2;
    r.p.graph.setup.axisWindow = AxisWindow{-1, 2, 0, 10};
    r.WriteFile("log.dat", file);
    r.Keys({Key::Ext(scan::Down), Key::Ext(scan::Down), Key::Char(keychar::Esc)});
    r.Type("S");
    r.Keys({Key::Ext(scan::Down), Key::Char(keychar::Esc)});
    r.Type("log.dat");
    r.Keys({F(1), Enter});
    if (dropped) r.Keys({Enter});
    DataFileCommand(r.p);
    ASSERT_EQ(r.p.graph.DataSetCount, 1);
    EXPECT_EQ(r.p.graph.dataSet(1).curveCode, dropped ? 0 : curve_code::CubicSpline);
    EXPECT_EQ(Trim(r.At(10, 16, 64)) == "At least two x-values equal -- cannot spline fit", dropped);
    EXPECT_EQ(r.keyboard.Pending(), 0u);
  }
}

// Commands 3 and 4 refuse the 41st set like command 1; the function curve's last line keeps its
// "and".
TEST(DataSetCommands, The41stSetIsRefusedByEveryAddCommand) {
  const std::pair<void (*)(Program&), const char*> cases[] = {
      {KeyboardDataCommand, "Press any key to return to Options Menu . . ."},
      {FunctionCommand, "Press and key to return to Options Menu . . ."},
  };
  for (const auto& [command, lastLine] : cases) {
    SCOPED_TRACE(lastLine);
    CommandRig r;
    r.p.graph.DataSetCount = r.p.graph.MaxDataSets;
    r.Keys({Enter});
    command(r.p);
    EXPECT_EQ(Trim(r.Row(10)), std::string(15, ' ') +
                                   "Cannot add another data set -- Start a new plot");
    EXPECT_EQ(r.Fg(10, 16), 15);
    EXPECT_EQ(Trim(r.Row(11)), "");
    EXPECT_EQ(Trim(r.Row(12)), std::string(17, ' ') + lastLine);
    EXPECT_EQ(r.Fg(12, 18), 15);
    EXPECT_EQ(r.text.BeepCount(), 1);
    EXPECT_EQ(r.p.graph.DataSetCount, r.p.graph.MaxDataSets);
    EXPECT_EQ(r.keyboard.Pending(), 0u);
  }
}

TEST(CaptionCommand, The31stCaptionIsRefused) {
  CommandRig r;
  r.p.graph.CaptionCount = r.p.graph.MaxCaptions;
  r.p.GraphSaved = true;
  r.Keys({Enter});
  CaptionCommand(r.p);
  EXPECT_EQ(Trim(r.Row(10)), std::string(7, ' ') +
                                 "Cannot add another caption -- Erase old caption or start a new plot");
  EXPECT_EQ(r.Fg(10, 8), r.p.colours.error);
  EXPECT_EQ(r.Bg(10, 8), 0);
  EXPECT_EQ(Trim(r.Row(11)), "");
  EXPECT_EQ(Trim(r.Row(12)), std::string(17, ' ') + "Press and key to return to Options Menu . . .");
  EXPECT_EQ(r.Fg(12, 18), r.p.colours.prompt);
  EXPECT_EQ(r.text.BeepCount(), 1);
  EXPECT_EQ(r.p.graph.CaptionCount, r.p.graph.MaxCaptions);
  EXPECT_TRUE(r.p.GraphSaved);
  EXPECT_EQ(r.keyboard.Pending(), 0u);
}

TEST(CaptionCommand, AnAcceptedCaptionIsCountedDrawnAndMarksTheGraphUnsaved) {
  CommandRig r;
  r.Keys({Key::Ext(scan::Up)});  // the text field
  r.Type("hello");
  r.Keys({F(1), Enter});  // accept, then leave the graph screen
  CaptionCommand(r.p);
  ASSERT_EQ(r.p.graph.CaptionCount, 1);
  EXPECT_EQ(r.p.graph.caption(1).text.Trimmed(), "hello");
  EXPECT_FALSE(r.p.GraphSaved);
  EXPECT_FALSE(r.graphics.Showing());
  EXPECT_EQ(r.keyboard.Pending(), 0u);
}

TEST(CaptionCommand, AnAbortedCaptionAddsNothing) {
  CommandRig r;
  r.Keys({Key::Ext(scan::Up)});
  r.Type("hello");
  r.Keys({F(10)});
  CaptionCommand(r.p);
  EXPECT_EQ(r.p.graph.CaptionCount, 0);
  EXPECT_TRUE(r.p.GraphSaved);
  EXPECT_EQ(r.keyboard.Pending(), 0u);
}

TEST(CaptionListCommand, EraseRemovesTheCaptionAndMarksTheGraphUnsaved) {
  CommandRig r;
  for (const char* text : {"one", "two"}) {
    r.p.graph.NewCaptionRecord().text = text;
    r.p.graph.CommitCaption();
  }
  r.Type("1");
  r.Keys({Enter, F(1), Enter});  // caption 1, delete, then leave the graph screen
  CaptionListCommand(r.p);
  ASSERT_EQ(r.p.graph.CaptionCount, 1);
  EXPECT_EQ(r.p.graph.caption(1).text.Trimmed(), "two");
  EXPECT_FALSE(r.p.GraphSaved);
  EXPECT_FALSE(r.graphics.Showing());
  EXPECT_EQ(r.keyboard.Pending(), 0u);
}

TEST(DataSetListCommand, EraseRemovesTheSetAndMarksTheGraphUnsaved) {
  CommandRig r;
  r.AddSet({{1, 1}, {2, 2}, {3, 3}});
  r.AddSet({{4, 4}, {5, 5}});
  r.p.GraphSaved = true;
  r.Type("1");
  r.Keys({Enter, F(1), Enter});  // set 1, delete, then leave the graph screen
  DataSetListCommand(r.p);
  ASSERT_EQ(r.p.graph.DataSetCount, 1);
  EXPECT_EQ(r.p.graph.dataSet(1).pointCount, 2);
  EXPECT_EQ(r.p.graph.dataSet(1).firstPoint, 1);
  EXPECT_EQ(r.p.graph.points.X[1], 4);
  EXPECT_FALSE(r.p.GraphSaved);
  EXPECT_FALSE(r.graphics.Showing());
  EXPECT_EQ(r.keyboard.Pending(), 0u);
}

TEST(DataSetListCommand, ModifyAbortedWithF10ChangesNothing) {
  CommandRig r;
  r.AddSet({{1, 1}, {2, 2}, {3, 3}});
  r.p.GraphSaved = true;
  const DataSet before = r.p.graph.dataSet(1);
  const std::uint64_t picture = r.graphics.Version();
  r.Type("1");
  r.Keys({Enter, F(2), Key::Char('5'), F(10)});  // a new pen typed, then abandoned
  DataSetListCommand(r.p);
  EXPECT_EQ(r.p.graph.dataSet(1), before);
  EXPECT_EQ(r.p.graph.DataSetCount, 1);
  EXPECT_TRUE(r.p.GraphSaved);
  EXPECT_EQ(r.graphics.Version(), picture);  // no redraw
  EXPECT_EQ(r.text.BeepCount(), 0);
  EXPECT_EQ(r.keyboard.Pending(), 0u);
}

// The redraw after a change shows the changed polynomial fit's report, which waits for F1.
TEST(DataSetListCommand, ModifyShowsTheFitReport) {
  CommandRig r;
  r.AddSet({{0, 1}, {1, 3}, {2, 5}}, -1);
  r.Type("1");
  // Set 1, modify, accept; at the fit window Enter beeps and F1 goes on; Enter leaves the graph.
  r.Keys({Enter, F(2), F(1), Enter, F(1), Enter});
  DataSetListCommand(r.p);
  EXPECT_EQ(r.keyboard.Pending(), 0u);
  EXPECT_EQ(r.sound.beeps, 1);
  EXPECT_FALSE(r.p.ShowFit);
  EXPECT_FALSE(r.p.GraphSaved);
  EXPECT_FALSE(r.graphics.Showing());
}

// An overflow in the fit goes to the error trap; the drawings after it show no fit reports.
TEST(DataSetListCommand, AnOverflowInTheFitDoesNotLeaveTheFitReportsOn) {
  CommandRig r;
  r.AddSet({{1, 3e38f}, {2, -3e38f}, {3, 3e38f}}, -2);
  r.Type("1");
  r.Keys({Enter, F(2), F(1)});
  try {
    DataSetListCommand(r.p);
    ADD_FAILURE() << "no overflow";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.code(), errc::Overflow);
  }
  EXPECT_FALSE(r.p.ShowFit);
}

// A fit that overflows is reported once; then the graph draws and the set can be erased.
TEST(DataSetListCommand, ASetWhoseFitOverflowedCanBeViewedAndErased) {
  CommandRig r;
  std::vector<std::pair<float, float>> narrow;
  for (int i = 0; i < 10; ++i) narrow.push_back({5 + i * 1e-5f, i % 3 ? 2.0f : 8.0f});
  r.AddSet(narrow, -9);
  int overflows = 0;
  for (int view = 0; view < 3; ++view) {
    try {
      DrawGraph(r.p, true);
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.code(), errc::Overflow);
      ++overflows;
    }
  }
  EXPECT_EQ(overflows, 1);
  r.Type("1");
  r.Keys({Enter, F(1), Enter});  // set 1, delete, then leave the graph screen
  DataSetListCommand(r.p);
  EXPECT_EQ(r.p.graph.DataSetCount, 0);
  EXPECT_EQ(r.keyboard.Pending(), 0u);
}

TEST(SaveCommand, ASavedGraphNeedsNoConfirmationToQuit) {
  CommandRig r;
  r.AddSet({{1, 1}, {2, 2}});
  r.p.GraphSaved = false;
  r.Type("g.grf");
  r.Keys({Enter});
  SaveCommand(r.p);
  EXPECT_TRUE(r.p.GraphSaved);
  EXPECT_TRUE(std::filesystem::exists(r.os.dir + "g.grf"));
  EXPECT_EQ(r.p.graphFile.spec, "g.grf");
}

TEST(SaveCommand, AnAbortedSaveLeavesTheGraphUnsaved) {
  CommandRig r;
  r.p.GraphSaved = false;
  r.Keys({F(10)});
  SaveCommand(r.p);
  EXPECT_FALSE(r.p.GraphSaved);
}

TEST(RetrieveCommand, ARetrievedGraphIsDefinedSavedAndShown) {
  CommandRig r;
  r.AddSet({{1, 1}, {2, 2}, {3, 4}});
  SaveGraphFile(r.os, "g.grf", r.p.graph);
  r.p.graph.ResetGraph();
  r.p.GraphDefined = false;
  r.p.GraphSaved = false;
  r.p.ShowFit = true;  // left over from an interrupted drawing
  r.Type("g.grf");
  r.Keys({Enter, Enter});  // the name, then leave the graph screen
  RetrieveCommand(r.p);
  EXPECT_TRUE(r.p.GraphDefined);
  EXPECT_TRUE(r.p.GraphSaved);
  EXPECT_FALSE(r.p.ShowFit);
  ASSERT_EQ(r.p.graph.DataSetCount, 1);
  EXPECT_EQ(r.p.graph.dataSet(1).pointCount, 3);
  EXPECT_FALSE(r.graphics.Showing());
  EXPECT_EQ(r.keyboard.Pending(), 0u);
}

TEST(RetrieveCommand, AnAbortedRetrieveKeepsTheFlags) {
  CommandRig r;
  r.p.GraphDefined = false;
  r.p.GraphSaved = false;
  r.Keys({F(10)});
  RetrieveCommand(r.p);
  EXPECT_FALSE(r.p.GraphDefined);
  EXPECT_FALSE(r.p.GraphSaved);
}

}  // namespace
}  // namespace velgra::shelltest
