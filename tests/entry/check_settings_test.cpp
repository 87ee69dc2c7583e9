/*
 * Checks the parsing of a frame-size pair and the validation of graph settings. The fixture holds
 * one graph with a valid linear setup, a text screen, a key queue and the defined flag; a test
 * changes some fields, runs Check() and looks at the error count, the screen and the setup, which
 * the check rewrites in place. A failing check waits for a key, so a test that expects errors
 * queues one first. Loops over cases reuse the graph, so each case sets again what the last check
 * may have changed.
 */
#include "entry/check_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "render/data_set_draw.h"

namespace velgra {
namespace {

// Results are percentages of the frame. A number without a percent sign is in centimetres and is
// divided by its own side: 0.5 on a 10 by 20 frame gives 5 and 2.5. Good values lie above 0 and go
// up to 20 inclusive, so 20% passes while 0 and 20.01% are bad.
TEST(ParseSizePairTest, PercentagesCentimetresAndBadPairs) {
  struct Case {
    std::string text;
    float frameWidth, frameHeight;
    bool bad;
    float width, height;  // checked only for good pairs
  };
  const std::vector<Case> cases = {
      {"2%,3%", 14, 14, false, 2, 3},
      {"0.5,0.5", 10, 20, false, 5, 2.5f},
      {"1.50%, 2.5%", 14, 14, false, 1.5f, 2.5f},  // the default text, blank after the comma
      {"2,3", 10, 20, false, 20, 15},
      {"20%,20%", 14, 14, false, 20, 20},
      {" 1.5 % , 2 %", 14, 14, false, 1.5f, 2},
      {"2%x,3cm", 10, 20, false, 2, 15},          // the number before "%", cm without one
      {"1%,2%,3%", 14, 14, false, 1, 2},          // the height is what follows the first ","
      {"21%,2%", 14, 14, true, 0, 0},
      {"0,2%", 14, 14, true, 0, 0},
      {"2%", 14, 14, true, 0, 0},                 // no comma
      {"", 14, 14, true, 0, 0},
      {",2%", 14, 14, true, 0, 0},
      {"2%,", 14, 14, true, 0, 0},
      {"-1%,2%", 14, 14, true, 0, 0},
      {"20.01%,1%", 14, 14, true, 0, 0},
      {"2.5,1", 10, 20, true, 0, 0},              // 25 percent of the width
      {"abc,2%", 14, 14, true, 0, 0},
      {"1E400%,2%", 14, 14, true, 0, 0},
      {"1,1", 0, 14, true, 0, 0},                 // no frame to take centimetres from
  };
  for (const Case& c : cases) {
    const SizePair p = ParseSizePair(c.text, c.frameWidth, c.frameHeight);
    EXPECT_EQ(p.bad, c.bad) << '"' << c.text << '"';
    if (!c.bad) {
      EXPECT_FLOAT_EQ(p.width, c.width) << c.text;
      EXPECT_FLOAT_EQ(p.height, c.height) << c.text;
    }
  }
}

class CheckSettingsTest : public ::testing::Test {
 protected:
  // Both ranges are 10 wide and both increments smaller than that, so this setup passes unchanged.
  CheckSettingsTest() : graph(GraphLimits{20, 5, 3, 3, 4}) {
    GraphSetup& s = graph.setup;
    s.xMin = 0;
    s.xMax = 10;
    s.xInc = 2;
    s.yMin = -5;
    s.yMax = 5;
    s.yInc = 1;
  }
  int Check() { return CheckSettings(screen, keys, colours, graph, defined); }
  // The error lines from row 10 down to the first empty row.
  std::vector<std::string> ErrorLines() const {
    std::vector<std::string> lines;
    for (int row = 10; row <= TextScreen::Rows; ++row) {
      // The blanks on the left stay, so an expected string also fixes the column: 29 blanks mean
      // that the message starts in column 30.
      std::string line(TrimRight(screen.ReadText(row, 1, 80)));
      if (line.empty()) break;
      lines.push_back(line);
    }
    return lines;
  }

  Graph graph;
  TextScreen screen;
  QueueKeyboard keys;
  ColourRoles colours;
  bool defined = false;
};

TEST_F(CheckSettingsTest, ValidLinearSetupPassesWithoutWaiting) {
  EXPECT_EQ(Check(), 0);  // no key is queued: waiting would throw
  EXPECT_TRUE(defined);
  EXPECT_EQ(screen.BeepCount(), 0);
  EXPECT_TRUE(ErrorLines().empty());
  const AxisWindow expected{0, 10, -5, 5};
  EXPECT_EQ(graph.setup.axisWindow, expected);
  EXPECT_EQ(graph.setup.pickWindow, expected);
  EXPECT_EQ(graph.setup.xInc, 2);
}

TEST_F(CheckSettingsTest, EveryLinearErrorIsListedTogetherInOrder) {
  GraphSetup& s = graph.setup;
  s.xMin = 3;
  s.xMax = 3;
  s.xInc = -1;
  s.yMin = 2;
  s.yMax = 1;
  s.yInc = -0.5f;
  // The y label is scaled by width over height, here one half, so it takes about twice as many
  // letters as the x label to be too long. The limit lies between 67.5, which passes in the next
  // test, and 68.25, which fails.
  s.frameWidth = 10;
  s.frameHeight = 20;
  s.labelChoice = "N";  // hidden labels are measured all the same
  s.xLabel = std::string(46, '0');  // 46 x 1 x 1.5 = 69
  s.yLabel = std::string(91, '0');  // 91 x 1.5 x 10 / 20 = 68.25
  s.topTitle = std::string(46, '0');
  s.bottomTitle = std::string(46, '0');
  keys.PushText("k");
  EXPECT_EQ(Check(), 8);
  EXPECT_FALSE(defined);
  EXPECT_EQ(screen.BeepCount(), 8);
  EXPECT_EQ(keys.Pending(), 0u);
  const std::vector<std::string> expected = {
      std::string(29, ' ') + "ERROR:  xmin =< xmax",
      std::string(29, ' ') + "ERROR:  ymin =< ymax",
      std::string(24, ' ') + "ERROR: xinc must be positive",
      std::string(24, ' ') + "ERROR: yinc must be positive",
      std::string(12, ' ') + "ERROR:  X-axis label exceeds plot width",
      std::string(12, ' ') + "ERROR:  Y-axis label exceeds plot height",
      std::string(12, ' ') + "ERROR:  Top title exceeds plot width",
      std::string(12, ' ') + "ERROR:  Bottom title exceeds plot width",
  };
  EXPECT_EQ(ErrorLines(), expected);
  EXPECT_EQ(screen.At(10, 30).attr, colours.error);
  EXPECT_EQ(screen.At(17, 13).attr, colours.error);
  // Two empty lines, then the prompt.
  EXPECT_EQ(TrimRight(screen.ReadText(18, 1, 80)), "");
  EXPECT_EQ(TrimRight(screen.ReadText(19, 1, 80)), "");
  EXPECT_EQ(screen.ReadText(20, 8, 63),
            "Press any key to return to Graph Settings menu and correct data");
  EXPECT_EQ(screen.At(20, 8).attr, colours.prompt);
  // A failed check leaves the ranges as typed.
  EXPECT_EQ(s.xMin, 3);
  EXPECT_EQ(s.yMax, 1);
}

TEST_F(CheckSettingsTest, LabelsJustInsideTheFramePass) {
  GraphSetup& s = graph.setup;
  s.frameWidth = 10;
  s.frameHeight = 20;
  s.xLabel = std::string(45, '0');  // 67.5
  s.yLabel = std::string(90, '0');  // 67.5
  s.topTitle = std::string(65, 'i');          // measured by letter widths, not counted
  // The caret takes no width itself: 56 x 1.5 x 0.8 = 67.2, where unraised letters would give 84
  // and fail.
  s.bottomTitle = "^" + std::string(56, '0');  // raised letters are 0.8 wide: 67.2
  EXPECT_EQ(Check(), 0);
  EXPECT_TRUE(defined);
}

TEST_F(CheckSettingsTest, LogarithmicErrors) {
  GraphSetup& s = graph.setup;
  s.xAxisType = 2;
  s.yAxisType = 2;
  s.xMin = -1;
  s.xMax = 10;
  s.xInc = -3;  // not looked at on a log axis
  // Zero is not a valid log limit. The y axis reports twice, once for 0 above -1 and once for
  // limits that are not positive, and x once, which makes three.
  s.yMin = 0;
  s.yMax = -1;
  keys.PushText("k");
  EXPECT_EQ(Check(), 3);
  const std::vector<std::string> expected = {
      std::string(29, ' ') + "ERROR:  ymin =< ymax",
      std::string(12, ' ') + "ERROR:  Must have positive x-limits for log scale",
      std::string(12, ' ') + "ERROR:  Must have positive y-limits for log scale",
  };
  EXPECT_EQ(ErrorLines(), expected);
  EXPECT_EQ(s.xInc, -3);
}

TEST_F(CheckSettingsTest, LogarithmicRangesWidenToWholeDecades) {
  struct Case {
    float min, max;
    float newMin, newMax, lo, hi;
  };
  // The low limit goes down and the high limit up to a power of ten, and the windows hold the
  // exponents. For 0.5 to 200 the logarithms are about -0.3 and 2.3, so the decades are -1 and 3.
  // Limits already on a power of ten stay put.
  const std::vector<Case> cases = {
      {0.5f, 200, 0.1f, 1000, -1, 3},
      {1, 100, 1, 100, 0, 2},
      {1e-3f, 1e6f, 1e-3f, 1e6f, -3, 6},
      {0.02f, 0.03f, 0.01f, 0.1f, -2, -1},
      {100, 100.00001f, 100, 1000, 2, 3},  // logarithms too close to tell apart: still one decade
      {3, 7, 1, 10, 0, 1},
  };
  for (const Case& c : cases) {
    GraphSetup& s = graph.setup;
    s.xAxisType = 2;
    s.yAxisType = 2;
    s.xMin = s.yMin = c.min;
    s.xMax = s.yMax = c.max;
    EXPECT_EQ(Check(), 0) << c.min << ".." << c.max;
    EXPECT_FLOAT_EQ(s.xMin, c.newMin);
    EXPECT_FLOAT_EQ(s.xMax, c.newMax);
    EXPECT_FLOAT_EQ(s.yMin, c.newMin);
    EXPECT_FLOAT_EQ(s.yMax, c.newMax);
    const AxisWindow window{c.lo, c.hi, c.lo, c.hi};
    EXPECT_EQ(s.axisWindow, window) << c.min << ".." << c.max;
    EXPECT_EQ(s.pickWindow, window);
  }
}

TEST_F(CheckSettingsTest, MixedAxesWindow) {
  GraphSetup& s = graph.setup;
  s.yAxisType = 2;
  s.yMin = 5;
  s.yMax = 50;
  EXPECT_EQ(Check(), 0);
  // Only y is in decades: 5 to 50 widens to 1 to 100, exponents 0 and 2, while x keeps its data
  // units.
  EXPECT_EQ(s.axisWindow, (AxisWindow{0, 10, 0, 2}));
  EXPECT_EQ(s.xMin, 0);
  EXPECT_EQ(s.xMax, 10);
}

TEST_F(CheckSettingsTest, IncrementNotSmallerThanTheRangeBecomesZero) {
  struct Case {
    float min, max, inc;
    float after;
  };
  // An increment as large as the range or larger becomes 0: -20 to -5 spans 15, so 15 is cleared
  // and 14 kept. Zero itself passes the check; a negative increment is an error.
  const std::vector<Case> cases = {
      {0, 10, 0, 0},      {0, 10, 10, 0},     {0, 10, 25, 0}, {0, 10, 9.5f, 9.5f},
      {-20, -5, 15, 0},   {-20, -5, 14, 14},
  };
  for (const Case& c : cases) {
    GraphSetup& s = graph.setup;
    s.xMin = s.yMin = c.min;
    s.xMax = s.yMax = c.max;
    s.xInc = s.yInc = c.inc;
    EXPECT_EQ(Check(), 0);
    EXPECT_EQ(s.xInc, c.after) << c.min << ".." << c.max << " by " << c.inc;
    EXPECT_EQ(s.yInc, c.after);
  }
}

// The increments are rewritten even when the check returns errors, so a failed check still has
// side effects.
TEST_F(CheckSettingsTest, IncrementRuleAlsoRunsWhenTheCheckFails) {
  GraphSetup& s = graph.setup;
  s.xInc = 10;       // range 0 to 10
  s.yMin = s.yMax;   // fails
  s.yInc = 3;        // range 0: not smaller either
  keys.PushText("k");
  EXPECT_EQ(Check(), 1);
  EXPECT_EQ(s.xInc, 0);
  EXPECT_EQ(s.yInc, 0);
}

TEST_F(CheckSettingsTest, IncrementOnALogAxisIsLeftAlone) {
  GraphSetup& s = graph.setup;
  s.xAxisType = 2;
  s.xMin = 1;
  s.xMax = 10;
  s.xInc = 50;
  EXPECT_EQ(Check(), 0);
  EXPECT_EQ(s.xInc, 50);
}

// A comparison with NaN is false, so a test written as the error condition would let NaN through;
// a value has to prove itself good. The letter width enters both label measurements, so both
// labels are counted.
TEST_F(CheckSettingsTest, NotANumberFromAFileNeverPasses) {
  GraphSetup& s = graph.setup;
  s.xMax = std::numeric_limits<float>::quiet_NaN();
  s.yInc = std::numeric_limits<float>::quiet_NaN();
  s.axisCharWidth = std::numeric_limits<float>::quiet_NaN();
  s.xLabel = "x";
  keys.PushText("k");
  EXPECT_EQ(Check(), 4);  // xmin =< xmax, yinc, both axis labels
  EXPECT_FALSE(defined);
}

TEST_F(CheckSettingsTest, PassAfterFailureSetsDefinedAgain) {
  graph.setup.xMax = -1;
  keys.PushText("k");
  EXPECT_EQ(Check(), 1);
  EXPECT_FALSE(defined);
  graph.setup.xMax = 1;
  EXPECT_EQ(Check(), 0);
  EXPECT_TRUE(defined);
}

}  // namespace
}  // namespace velgra

namespace velgra {
namespace {

TEST_F(CheckSettingsTest, ArrowHeadsFollowNewAxes) {
  // An arrow: a shaft of two points and its two barb ends.
  DataSet& a = graph.NewDataSetRecord();
  a.curveCode = curve_code::Arrow;
  a.sizeA = 3;
  const float shaft[2][2] = {{1, -4}, {6, 2}};
  const int s = graph.NextPointIndex();
  // The two barb ends start as copies of the tip (6, 2), so a later difference shows that the
  // check moved them.
  for (int i = 0; i < 4; ++i) {
    graph.points.X[s + i] = shaft[i < 2 ? i : 1][0];
    graph.points.Y[s + i] = shaft[i < 2 ? i : 1][1];
  }
  graph.CommitDataSet(4);
  ASSERT_EQ(Check(), 0);
  // Copied after the check, because the barbs depend on the axes it has settled. Running ArrowHead
  // again on the copy has to give the same barbs, not shift them further.
  Graph expected = graph;
  ArrowHead(expected, 1, 3);
  for (int i = 2; i < 4; ++i) {
    EXPECT_FLOAT_EQ(graph.points.X[s + i], expected.points.X[s + i]);
    EXPECT_FLOAT_EQ(graph.points.Y[s + i], expected.points.Y[s + i]);
  }
  // The barbs now sit off the tip, not on it.
  EXPECT_NE(graph.points.X[s + 2], 6.0f);

  // Stretching the y axis moves the barbs in data units.
  const float before = graph.points.Y[s + 2];
  // The y range grows from 10 to 55 units while the arrow size stays 3, so the barbs need other
  // data coordinates.
  graph.setup.yMax = 50;
  ASSERT_EQ(Check(), 0);
  EXPECT_NE(graph.points.Y[s + 2], before);
  EXPECT_FLOAT_EQ(graph.dataSet(1).sizeA, 3);
}

}  // namespace
}  // namespace velgra
