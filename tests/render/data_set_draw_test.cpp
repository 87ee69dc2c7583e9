#include "render/data_set_draw.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/runtime_error.h"
#include "platform/font.h"

namespace velgra {
namespace {

using Point = std::array<float, 2>;
using Limits = std::array<float, 4>;  // lower x, upper x, lower y, upper y
using Pixel = std::pair<int, int>;

struct SetData {
  int lineCode = 7;
  std::vector<Point> points;
  int curveCode = 0;
  std::string structure = "1,2";
  std::vector<Limits> limits = {};
  int pen = 2;
  float sizeA = 1.25f, sizeB = 2.5f;
};

int AddSet(Graph& graph, const SetData& data) {
  DataSet& record = graph.NewDataSetRecord();
  record.pen = static_cast<std::int16_t>(data.pen);
  record.lineCode = static_cast<std::int16_t>(data.lineCode);
  record.curveCode = static_cast<std::int16_t>(data.curveCode);
  record.structureText = data.structure;
  record.sizeA = data.sizeA;
  record.sizeB = data.sizeB;
  const int s = graph.NextPointIndex();
  for (std::size_t i = 0; i < data.points.size(); ++i) {
    graph.points.X[s + i] = data.points[i][0];
    graph.points.Y[s + i] = data.points[i][1];
  }
  for (std::size_t i = 0; i < data.limits.size(); ++i) {
    const std::size_t j = static_cast<std::size_t>(graph.LimitCount) + 1 + i;
    graph.limits.lowerX[j] = data.limits[i][0];
    graph.limits.upperX[j] = data.limits[i][1];
    graph.limits.lowerY[j] = data.limits[i][2];
    graph.limits.upperY[j] = data.limits[i][3];
  }
  graph.CommitDataSet(static_cast<int>(data.points.size()));
  return graph.DataSetCount;
}

// ---- HP-GL ----

// Axes 0..10 on a 14 x 14 cm frame: 1500 user units per axis unit.
struct PlotFixture : ::testing::Test {
  Graph graph{GraphLimits{.MaxPoints = 100, .MaxLimits = 20}};
  PlotChannel channel;

  void SetUp() override {
    GraphSetup& s = graph.setup;
    s.xMax = s.yMax = 10;
    s.axisWindow = {0, 10, 0, 10};
    s.UnitScaleX = s.UnitScaleY = 1500;
    s.UserWindow = {0, 15000, 0, 15000};
  }
  std::vector<std::string> Plot(const SetData& data) {
    DrawDataSetPlot(channel, graph, AddSet(graph, data));
    return channel.Lines();
  }
};

// "LT", a zone, the line type, a zone, the pattern length.
std::string LtLine(const char* type, const char* length) {
  return "LT" + std::string(12, ' ') + " " + type + " " + std::string(11, ' ') + " " + length +
         " ;";
}
const std::string kLT2 = LtLine("2", "4");

TEST_F(PlotFixture, LineSkipsPointsBeyondThePlotterLimit) {
  // x = 40 is 60000 user units: left out, the line runs from (3, 4) on to (5, 6).
  const auto lines = Plot({.lineCode = 2, .points = {{1, 2}, {3, 4}, {40, 5}, {5, -30}, {5, 6}},
                           .pen = 3});
  EXPECT_EQ(lines, (std::vector<std::string>{"SP 3 ;PU", kLT2, "PA 1500  3000 PD;",
                                             "PA 4500  6000 PD;", "PA 7500  9000 PD;",
                                             "SM;PU;"}));
}

TEST_F(PlotFixture, LineTypesAndPatternLengths) {
  const std::vector<std::pair<int, std::string>> cases = {
      {7, "LT;"},
      {1, LtLine("1", "1")},
      {6, LtLine("6", "4")},
      {13, LtLine("3", "4")},  // histogram h3
      {17, "LT;"},
  };
  for (const auto& [code, lt] : cases) {
    PlotChannel channel;
    Graph g = graph;
    DrawDataSetPlot(channel, g, AddSet(g, {.lineCode = code, .points = {{1, 1}, {2, 2}}}));
    ASSERT_GE(channel.Lines().size(), 2u);
    EXPECT_EQ(channel.Lines()[1], lt) << code;
  }
}

TEST_F(PlotFixture, HistogramOutlineClampedToTheFrame) {
  // Edges at the midpoints; the first edge (-1) and the high bin (12) are clamped to the axis
  // window, and the virtual point after the last (4) closes the outline at the frame bottom.
  const auto lines = Plot({.lineCode = 17, .points = {{0, 2}, {2, 12}, {3, 3}}});
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "SP 2 ;PU", "LT;", "PA 0  0 PD;", "PA 0  3000 PD;",
                       "PA 0  3000  1500  3000  1500  15000 PD;",
                       "PA 1500  15000  3750  15000  3750  4500 PD;",
                       "PA 3750  4500  5250  4500  5250  0 PD;", "SM;PU;"}));
  const DataSet& set = graph.dataSet(1);
  EXPECT_EQ(graph.points.X[set.firstPoint + set.pointCount], 4.0f);
}

TEST_F(PlotFixture, KeyboardSymbolUsesThePlotterSymbolMode) {
  const auto lines = Plot({.lineCode = 1000 + '*', .points = {{1, 1}, {2, 2}}});
  EXPECT_EQ(lines, (std::vector<std::string>{"SP 2 ;PU", "LT0;SR 1.25  2.5 ;SM*",
                                             "PA 1500  1500 PD;", "PA 3000  3000 PD;",
                                             "SM;PU;"}));
}

TEST_F(PlotFixture, OpenSymbols) {
  // Size 2 on a 15000-unit window: half sizes 150, times 1.41 for all but the square.
  const std::vector<std::pair<int, std::vector<std::string>>> cases = {
      {1011,
       {"PA 7350  7350 ;",
        "PA 7350  7350 PD;PA 7650  7350  7650  7650  7350  7650  7350  7350 PU;"}},
      {1012,
       {"PA 7288.5  7500 PD;PA 7500  7711.5  7711.5  7500  7500  7288.5  7288.5  7500 PU;"}},
      {1013,
       {"PA 7288.5  7351.95 PD;PA 7500  7648.05  7711.5  7351.95  7288.5  7351.95 PU;"}},
      {1014,
       {"PA 7500  7351.95 PD;PA 7711.5  7648.05  7288.5  7648.05  7500  7351.95 PU;"}},
      {1015,
       {"PA 7500  7500 ;SC;", "PD;CI 56  10 ;PU;", "SC 0  15000  0  15000 ;"}},
  };
  for (const auto& [code, body] : cases) {
    PlotChannel channel;
    Graph g = graph;
    DrawDataSetPlot(channel, g, AddSet(g, {.lineCode = code, .points = {{5, 5}}, .sizeA = 2}));
    std::vector<std::string> expected = {"SP 2 ;PU", "PU;LT;"};
    expected.insert(expected.end(), body.begin(), body.end());
    expected.push_back("SM;PU;");
    EXPECT_EQ(channel.Lines(), expected) << code;
  }
}

TEST_F(PlotFixture, FilledSquareIsAZigZag) {
  // d = 150 x 0.08 = 12: rows from 7362 up to 7638 in steps of 24.
  const auto lines = Plot({.lineCode = 1001, .points = {{5, 5}}, .sizeA = 2});
  std::vector<std::string> expected = {"SP 2 ;PU", "PU;LT;", "PA 7350  7350 ;"};
  for (int p = 7362; p <= 7638; p += 24)
    expected.push_back("PD;PA 7650  " + std::to_string(p) + "  7650  " + std::to_string(p + 12) +
                       "  7350  " + std::to_string(p + 12) + " ;");
  expected.push_back("SM;PU;");
  EXPECT_EQ(expected.size(), 3u + 12u + 1u);
  EXPECT_EQ(lines, expected);
}

TEST_F(PlotFixture, FilledDiamondHatchNarrowsToTheTips) {
  const auto lines = Plot({.lineCode = 1002, .points = {{5, 5}}, .sizeA = 2});
  // hy = 211.5, d = 16.92: the rows hatch inwards of the tips, widest across the middle.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[1], "PU;LT;");
  EXPECT_EQ(lines.back(), "SM;PU;");
  // 23 steps of d lie between the first and the last row: the single-precision counter decides
  // whether the last row at exactly y2 - d is still drawn.
  const std::size_t rows = lines.size() - 3;
  EXPECT_TRUE(rows == 23u || rows == 24u) << rows;
  // First row at y1 + d = 7305.42: w = (211.5 - 194.58) x 1 = 16.92.
  EXPECT_EQ(lines[2], "PA 7483.08  7305.42 PD;PA 7516.92  7305.42 ;");
  // Every row is centred, rises by d, and is widest next to the middle.
  float lastY = 0, widest = 0, widestY = 0;
  for (std::size_t i = 2; i + 1 < lines.size(); ++i) {
    float left = 0, y = 0, right = 0, y2 = 0;
    ASSERT_EQ(std::sscanf(lines[i].c_str(), "PA %f %f PD;PA %f %f ;", &left, &y, &right, &y2), 4)
        << lines[i];
    EXPECT_EQ(y, y2);
    EXPECT_NEAR(left + right, 15000, 0.01);
    if (i > 2) {
      EXPECT_NEAR(y - lastY, 16.92, 0.01);
    }
    if (right - left > widest) widest = right - left, widestY = y;
    lastY = y;
  }
  EXPECT_NEAR(widestY, 7500, 16.92 / 2 + 0.01);
}

TEST_F(PlotFixture, ZeroSizeFilledSymbolsEndWithoutHatching) {
  // A hatch spacing of 0 would never reach the far side.
  for (int code : {1001, 1002, 1003, 1004}) {
    PlotChannel channel;
    Graph g = graph;
    DrawDataSetPlot(channel, g, AddSet(g, {.lineCode = code, .points = {{5, 5}}, .sizeA = 0}));
    const std::vector<std::string> lines = channel.Lines();
    EXPECT_LE(lines.size(), 4u) << code;
    EXPECT_EQ(lines.back(), "SM;PU;") << code;
  }
}

TEST_F(PlotFixture, FilledCircleRings) {
  const auto big = Plot({.lineCode = 1005, .points = {{5, 5}}, .sizeA = 2});
  EXPECT_EQ(big, (std::vector<std::string>{
                     "SP 2 ;PU", "PU;LT;", "PA 7500  7500 ;SC;", "PD;CI 10  60 ;",
                     "PD;CI 20  60 ;", "PD;CI 30  60 ;", "PD;CI 40  60 ;", "PD;CI 50  60 ;",
                     "CI 46  10 ;", "PD;CI 56  10 ;PU;", "SC 0  15000  0  15000 ;",
                     "SM;PU;"}));
  // Radius 0.3 x 14 x 2 = 8.4 -> 8: no rings, and the inner circle gets a negative radius.
  PlotChannel small;
  Graph g = graph;
  DrawDataSetPlot(small, g, AddSet(g, {.lineCode = 1005, .points = {{5, 5}}, .sizeA = 0.3f}));
  EXPECT_EQ(small.Lines(), (std::vector<std::string>{
                               "SP 2 ;PU", "PU;LT;", "PA 7500  7500 ;SC;", "CI-2  10 ;",
                               "PD;CI 8  10 ;PU;", "SC 0  15000  0  15000 ;", "SM;PU;"}));
}

TEST_F(PlotFixture, AHugeFilledCircleDrawsABoundedNumberOfRings) {
  // Any finite non-zero size passes the form; rings stop past any page (radius 32000 units).
  for (float size : {1E6f, 1E30f}) {
    PlotChannel out;
    Graph g = graph;
    DrawDataSetPlot(out, g, AddSet(g, {.lineCode = 1005, .points = {{5, 5}}, .sizeA = size}));
    const std::vector<std::string> lines = out.Lines();
    ASSERT_EQ(lines.size(), 3u + 3200u + 4u) << size;
    EXPECT_EQ(lines[lines.size() - 3], "PD;CI 32000  10 ;PU;") << size;
  }
}

TEST_F(PlotFixture, SymbolsBeyondThePlotterLimitAreLeftOut) {
  const auto lines = Plot({.lineCode = 1011, .points = {{5, 50}}, .sizeA = 2});
  EXPECT_EQ(lines, (std::vector<std::string>{"SP 2 ;PU", "SM;PU;"}));
}

TEST_F(PlotFixture, ErrorBarsWithTickLengthsPerAxis) {
  // 14 x 7 cm: x ticks 1.5, y ticks .75. The second point has an empty x pair: no x bar.
  graph.setup.frameHeight = 7;
  const auto lines = Plot({.lineCode = 7,
                           .points = {{2, 3}, {4, 6}, {60, 6}},
                           .structure = "+-xy",
                           .limits = {{1, 3, 2, 5}, {4, 4, 5, 7}, {59, 61, 5, 7}}});
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "SP 2 ;PU", "LT;", "PA 3000  4500 PD;", "PA 6000  9000 PD;",
                       "PU;LT;SM;", "TL .75  .75 ;",
                       "PU;PA 3000  3000 PD;YT;PA 3000  7500 YT;PU;", "TL 1.5  1.5 ;",
                       "PU;PA 1500  4500 PD;XT;PA 4500  4500 XT;PU;", "TL .75  .75 ;",
                       "PU;PA 6000  7500 PD;YT;PA 6000  10500 YT;PU;", "TL", "SM;PU;"}));
}

TEST_F(PlotFixture, ErrorBarTicksSwapOnATallFrame) {
  graph.setup.frameWidth = 7;  // 7 x 14: a = .375 and b = .75 change places
  const auto lines = Plot({.lineCode = 7, .points = {{2, 3}}, .structure = "+-X",
                           .limits = {{1, 3, 0, 0}}});
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "SP 2 ;PU", "LT;", "PA 3000  4500 PD;", "PU;LT;SM;", "TL .375  .375 ;",
                       "TL .75  .75 ;", "PU;PA 1500  4500 PD;XT;PA 4500  4500 XT;PU;", "TL",
                       "SM;PU;"}));
}

TEST_F(PlotFixture, ArrowShaftThenHead) {
  // Shaft (1, 1) - (5, 1), barb ends (4, 2) and (4, 0): the pen draws tip -> E1, lifts, returns
  // to the tip and draws to E2.
  const auto lines = Plot({.lineCode = 7, .points = {{1, 1}, {5, 1}, {4, 2}, {4, 0}},
                           .curveCode = 6});
  EXPECT_EQ(lines, (std::vector<std::string>{"SP 2 ;PU", "LT;", "PA 1500  1500 PD;",
                                             "PA 7500  1500 PD;", "PA 6000  3000 PU;",
                                             "PA 7500  1500 PD", "PA 6000  0 PD",
                                             "SM;PU;"}));
}

TEST_F(PlotFixture, CurvesGoToTheCurveRoutines) {
  // A B-spline through 5 points: 4 spans of 10 steps, each one "PA x y PD;" line.
  const auto lines = Plot({.lineCode = 7, .points = {{1, 1}, {2, 3}, {3, 2}, {4, 4}, {5, 1}},
                           .curveCode = 4});
  ASSERT_EQ(lines.size(), 2u + 40u + 1u);
  EXPECT_EQ(lines[1], "LT;");
  for (std::size_t i = 2; i < 42; ++i) EXPECT_TRUE(lines[i].starts_with("PA ")) << lines[i];
  // Too short for a curve: drawn as its points.
  PlotChannel shortSet;
  Graph g = graph;
  DrawDataSetPlot(shortSet, g, AddSet(g, {.lineCode = 7, .points = {{1, 1}, {2, 2}}, .curveCode = 3}));
  EXPECT_EQ(shortSet.Lines(), (std::vector<std::string>{"SP 2 ;PU", "LT;", "PA 1500  1500 PD;",
                                                        "PA 3000  3000 PD;", "SM;PU;"}));
}

TEST_F(PlotFixture, SplineWhoseXRepeatOnALogAxisIsDrawnAsItsData) {
  graph.setup.xAxisType = 2;
  graph.setup.axisWindow = {0, 2, 0, 10};
  // 0 and 1, and -10 and 10, share an axis unit; -5 does not meet 1 or 10.
  struct Case {
    std::vector<Point> points;
    std::size_t moves;  // "PA" lines
  };
  const Case cases[] = {{{{0, 1}, {1, 2}, {3, 3}}, 3},
                        {{{-10, 1}, {1, 2}, {10, 3}}, 3},
                        {{{1, 1}, {10, 2}, {100, 3}}, 150},
                        {{{-5, 1}, {1, 2}, {10, 3}}, 150}};
  for (const Case& c : cases) {
    PlotChannel plot;
    Graph g = graph;
    const int set = AddSet(g, {.lineCode = 1, .points = c.points, .curveCode = 3});
    ASSERT_NO_THROW(DrawDataSetPlot(plot, g, set)) << c.points[0][0];
    std::size_t moves = 0;
    for (const std::string& line : plot.Lines()) {
      moves += line.starts_with("PA ");
      EXPECT_EQ(line.find("NaN"), std::string::npos) << line;
    }
    EXPECT_EQ(moves, c.moves) << c.points[0][0];
    EXPECT_EQ(g.dataSet(set).curveCode, 3) << "the set keeps its spline for a linear axis";
  }
}

// ---- screen ----

// VGA with the frame at columns 60..625 and rows 34..448; axes 0..565 and 0..414 make one axis
// unit one pixel: column 60 + x, row 448 - y.
struct ScreenFixture : ::testing::Test {
  Graph graph{GraphLimits{.MaxPoints = 100, .MaxLimits = 20}};
  GraphicsScreen screen;
  SilentSound sound;
  Display display = StartupDisplay(adapter::Vga, true, false);
  ScreenCanvas canvas{screen, display, sound};

  void SetUp() override {
    ApplyScreenLayout(display, graph.setup);
    screen.SetMode(display.layout.mode);
    graph.setup.axisWindow = {0, 565, 0, 414};
  }
  int Draw(const SetData& data, bool erase = false) {
    const int k = AddSet(graph, data);
    DrawDataSetScreen(canvas, graph, k, erase);
    return k;
  }
  std::set<Pixel> Ink(int colour) const {
    std::set<Pixel> ink;
    for (int y = 0; y < screen.Height(); ++y)
      for (int x = 0; x < screen.Width(); ++x)
        if (screen.ReadPixel(x, y) == colour) ink.insert({x, y});
    return ink;
  }
  int InkCount() const {
    int n = 0;
    for (auto p : screen.Pixels()) n += p != 0;
    return n;
  }
};

void AddRow(std::set<Pixel>& ink, int y, int x1, int x2) {
  for (int x = x1; x <= x2; ++x) ink.insert({x, y});
}
void AddColumn(std::set<Pixel>& ink, int x, int y1, int y2) {
  for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) ink.insert({x, y});
}

TEST_F(ScreenFixture, LineInThePenColourThenColourAndClipReset) {
  Draw({.lineCode = 7, .points = {{10, 10}, {110, 10}, {110, 60}}, .pen = 3});
  std::set<Pixel> expected;
  AddRow(expected, 438, 70, 170);
  AddColumn(expected, 170, 388, 438);
  EXPECT_EQ(Ink(12), expected);  // pen 3 is colour 12
  EXPECT_EQ(InkCount(), static_cast<int>(expected.size()));
  EXPECT_EQ(display.currentColour, 15);
  screen.SetPixel(0, 0, 9);  // outside the frame: the clip window is whole again
  EXPECT_EQ(screen.ReadPixel(0, 0), 9);
  // The working entry before the set is a copy of its first point.
  EXPECT_EQ(graph.points.X[0], 10.0f);
  EXPECT_EQ(graph.points.Y[0], 10.0f);
}

// A set longer than the pieces its points go to the screen in is drawn as its segments one by
// one: no segment lost or doubled where pieces join, the style restarting at each.
TEST_F(ScreenFixture, ALongSetIsItsSegmentsAcrossThePieces) {
  graph = Graph{GraphLimits{.MaxPoints = 2700, .MaxLimits = 20}};
  ApplyScreenLayout(display, graph.setup);
  graph.setup.axisWindow = {0, 565, 0, 414};
  for (const int lineCode : {7, 1}) {
    SetData data{.lineCode = lineCode, .points = {}};
    for (int i = 0; i < 1300; ++i)
      data.points.push_back({static_cast<float>(i) * 0.43f, 200 + 150 * std::sin(static_cast<float>(i) * 0.37f)});
    GraphicsScreen expected;
    expected.SetMode(display.layout.mode);
    expected.SetClip(61, 35, 624, 447);
    const GraphSetup& s = graph.setup;
    for (std::size_t i = 1; i < data.points.size(); ++i)
      expected.Line(ScreenX(s, data.points[i - 1][0]), ScreenY(s, data.points[i - 1][1]),
                    ScreenX(s, data.points[i][0]), ScreenY(s, data.points[i][1]), 11, LineStyleMask(lineCode));
    screen.Clear();
    Draw(data);
    EXPECT_EQ(screen.Pixels(), expected.Pixels()) << lineCode;
  }
}

TEST_F(ScreenFixture, DottedLineStyle) {
  Draw({.lineCode = 1, .points = {{10, 10}, {41, 10}}});
  std::set<Pixel> expected;
  for (int k = 0; k < 32; ++k)
    if (k % 8 < 2) expected.insert({70 + k, 438});  // 0xC0C0
  EXPECT_EQ(Ink(11), expected);
}

TEST_F(ScreenFixture, ClippedToTheFrameInterior) {
  // Frame lines drawn first must survive; the line and a symbol on the edge stop inside them.
  screen.Rectangle(60, 34, 625, 448, 14);
  Draw({.lineCode = 7, .points = {{-100, 10}, {700, 10}}});
  Draw({.lineCode = 1001, .points = {{0, 200}}});
  for (int x = 0; x < 640; ++x) {
    const int expected = x == 60 || x == 625 ? 14 : (x > 60 && x < 625 ? 11 : 0);
    ASSERT_EQ(screen.ReadPixel(x, 438), expected) << x;
  }
  // The square spans columns 57..63 around column 60: only 61..63 are drawn.
  for (int x = 57; x <= 63; ++x)
    EXPECT_EQ(screen.ReadPixel(x, 248), x == 60 ? 14 : (x > 60 ? 11 : 0)) << x;
}

TEST_F(ScreenFixture, ShapeSymbols) {
  // v = 3 on VGA. At (100, 100): px 160, py 348.
  Draw({.lineCode = 1001, .points = {{100, 100}}});
  std::set<Pixel> square;
  for (int y = 345; y <= 351; ++y) AddRow(square, y, 157, 163);
  EXPECT_EQ(Ink(11), square);

  screen.Clear();
  Draw({.lineCode = 1002, .points = {{100, 100}}});
  std::set<Pixel> diamond;  // half widths round(2 (6 - |d|) / 3)
  const int w[7] = {4, 3, 3, 2, 1, 1, 0};
  for (int d = -6; d <= 6; ++d) AddRow(diamond, 348 + d, 160 - w[std::abs(d)], 160 + w[std::abs(d)]);
  EXPECT_EQ(Ink(11), diamond);

  screen.Clear();
  Draw({.lineCode = 1013, .points = {{100, 100}}});  // open triangle, apex up
  const std::set<Pixel> triangle = Ink(11);
  EXPECT_TRUE(triangle.count({160, 346}));
  EXPECT_TRUE(triangle.count({156, 350}) && triangle.count({164, 350}));
  EXPECT_FALSE(triangle.count({160, 348}));  // hollow
  for (int x = 156; x <= 164; ++x) EXPECT_TRUE(triangle.count({x, 350})) << x;
}

TEST(SymbolScreenTest, SquareHeightFollowsTheAdapterAndMonoUsesWhite) {
  // Rows 2v + 1 with v = 1 (CGA), 2 (EGA, Hercules), 3 (VGA); without colour the pen is 15.
  const std::vector<std::pair<int, int>> cases = {
      {adapter::Cga, 3}, {adapter::Ega, 5}, {adapter::Hercules, 5}, {adapter::Vga, 7}};
  for (const auto& [code, rows] : cases) {
    Graph graph{GraphLimits{.MaxPoints = 20, .MaxLimits = 5}};
    GraphicsScreen screen;
    SilentSound sound;
    Display display = StartupDisplay(code, true, false);
    ApplyScreenLayout(display, graph.setup);
    screen.SetMode(display.layout.mode);
    graph.setup.axisWindow = {0, 10, 0, 10};
    ScreenCanvas canvas{screen, display, sound};
    const int k = AddSet(graph, {.lineCode = 1001, .points = {{5, 5}}, .pen = 3});
    DrawDataSetScreen(canvas, graph, k, false);
    const int px = static_cast<int>(std::nearbyint(ScreenX(graph.setup, 5)));
    const int py = static_cast<int>(std::nearbyint(ScreenY(graph.setup, 5)));
    const int ink = ColourDisplay(display) ? 12 : 1;
    int count = 0;
    for (int y = 0; y < screen.Height(); ++y)
      for (int x = 0; x < screen.Width(); ++x)
        if (screen.ReadPixel(x, y) != 0) {
          ++count;
          EXPECT_EQ(screen.ReadPixel(x, y), ink) << code;
          EXPECT_LE(std::abs(x - px), 3) << code;
          EXPECT_LE(std::abs(y - py), rows / 2) << code;
        }
    EXPECT_EQ(count, 7 * rows) << code;
  }
}

TEST_F(ScreenFixture, KeyboardSymbolIsTheFontGlyph) {
  Draw({.lineCode = 1000 + 'A', .points = {{100, 100}}});
  // cx = 157, cy = 352: glyph rows on 345..352, bit 7 at column 157.
  std::set<Pixel> expected;
  const std::uint8_t* glyph = Font8x8().Glyph('A');
  for (int r = 0; r < 8; ++r)
    for (int b = 0; b < 8; ++b)
      if (glyph[r] & (0x80 >> b)) expected.insert({157 + b, 345 + r});
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(Ink(11), expected);
}

TEST_F(ScreenFixture, UnknownCodesBeepOncePerPoint) {
  Draw({.lineCode = 1032, .points = {{10, 10}, {20, 20}, {30, 30}}});  // a blank
  Draw({.lineCode = 1255, .points = {{10, 10}}});
  EXPECT_EQ(sound.beeps, 4);
  EXPECT_EQ(InkCount(), 0);
}

TEST_F(ScreenFixture, HistogramOutline) {
  // Bins of width 100 round centres 100 and 200 (the last as wide as the distance to its one
  // neighbour, edges at 50, 150 and 250); the outline closes at the frame bottom
  // (row 448 is the frame line, so it stops at 447).
  Draw({.lineCode = 17, .points = {{100, 50}, {200, 100}}});
  std::set<Pixel> expected;
  AddColumn(expected, 110, 398, 447);
  AddRow(expected, 398, 110, 210);
  AddColumn(expected, 210, 348, 398);
  AddRow(expected, 348, 210, 310);
  AddColumn(expected, 310, 348, 447);
  const std::set<Pixel> ink = Ink(11);
  for (const Pixel& p : ink)
    if (!expected.count(p)) ADD_FAILURE() << "extra " << p.first << "," << p.second;
  for (const Pixel& p : expected)
    if (!ink.count(p)) ADD_FAILURE() << "missing " << p.first << "," << p.second;
  EXPECT_EQ(graph.points.X[graph.dataSet(1).firstPoint + 2], 300.0f);
}

TEST_F(ScreenFixture, HistogramOnALogAxisClosesAtTheFrameBottom) {
  graph.setup.yAxisType = 2;
  graph.setup.axisWindow = {0, 565, -1, 3};  // 103.5 rows a decade
  Draw({.lineCode = 17, .points = {{100, 100}, {200, 10}}});
  // Heights 2 and 1 decades: rows 137.5 -> 138 and 241; both outer edges reach row 447.
  EXPECT_EQ(screen.ReadPixel(150, 138), 11);
  EXPECT_EQ(screen.ReadPixel(240, 241), 11);
  EXPECT_EQ(screen.ReadPixel(110, 447), 11);
  EXPECT_EQ(screen.ReadPixel(310, 447), 11);
  EXPECT_EQ(screen.ReadPixel(311, 447), 0);
}

TEST_F(ScreenFixture, ErrorBarsWithSerifs) {
  Draw({.lineCode = 7, .points = {{100, 100}}, .structure = "+-xy",
        .limits = {{80, 120, 90, 130}}});
  std::set<Pixel> expected;
  AddColumn(expected, 160, 318, 358);
  AddRow(expected, 358, 158, 162);
  AddRow(expected, 318, 158, 162);
  AddRow(expected, 348, 140, 180);
  AddColumn(expected, 140, 346, 350);
  AddColumn(expected, 180, 346, 350);
  EXPECT_EQ(Ink(11), expected);
}

TEST_F(ScreenFixture, ErrorBarsOnlyWhereAskedAndWhereLowerIsBelowUpper) {
  Draw({.lineCode = 7, .points = {{100, 100}, {300, 100}}, .structure = "+-x",
        .limits = {{80, 120, 90, 130}, {300, 300, 90, 130}}});
  std::set<Pixel> expected;
  AddRow(expected, 348, 140, 180);
  AddColumn(expected, 140, 346, 350);
  AddColumn(expected, 180, 346, 350);
  AddRow(expected, 348, 160, 360);  // the line between the two points
  EXPECT_EQ(Ink(11), expected);
}

TEST_F(ScreenFixture, EraseDrawsInTheFrameFillColour) {
  display.frameFillColour = 2;
  screen.FillRectangle(61, 35, 624, 447, 2);
  const SetData data{.lineCode = 1011, .points = {{100, 100}, {200, 150}}, .structure = "+-xy",
                     .limits = {{80, 120, 90, 130}, {190, 210, 140, 160}}, .pen = 5};
  const int k = Draw(data);
  EXPECT_GT(Ink(10).size(), 0u);  // pen 5
  display.currentColour = 7;      // erasing ignores it
  DrawDataSetScreen(canvas, graph, k, true);
  EXPECT_EQ(Ink(2).size(), static_cast<std::size_t>(564 * 413));
  EXPECT_EQ(display.currentColour, 15);
}

TEST_F(ScreenFixture, ShortSetLosesItsCurve) {
  const int k = Draw({.lineCode = 7, .points = {{10, 10}, {110, 10}}, .curveCode = 3});
  EXPECT_EQ(graph.dataSet(k).curveCode, 0);
  std::set<Pixel> expected;
  AddRow(expected, 438, 70, 170);
  EXPECT_EQ(Ink(11), expected);
}

TEST_F(ScreenFixture, ArrowShaftAndBarbs) {
  Draw({.lineCode = 7, .points = {{10, 10}, {110, 10}, {100, 20}, {100, 0}}, .curveCode = 6});
  std::set<Pixel> ink = Ink(11);
  // The shaft ends at the tip, not at the barb ends; both barbs run into the tip.
  for (int x = 70; x <= 170; ++x) EXPECT_TRUE(ink.count({x, 438})) << x;
  EXPECT_TRUE(ink.count({160, 428}));
  EXPECT_FALSE(ink.count({160, 448}));  // the second barb end lies on the clipped frame row
  EXPECT_TRUE(ink.count({165, 433}) && ink.count({165, 443}));
  EXPECT_FALSE(ink.count({171, 438}));
}

TEST_F(ScreenFixture, CurvesAreDrawnThroughTheCurveRoutines) {
  Draw({.lineCode = 7, .points = {{10, 10}, {200, 300}, {400, 50}}, .curveCode = 3});
  const std::set<Pixel> ink = Ink(11);
  // A cubic spline starts at the first point and passes the others within a pixel.
  auto near = [&](int x, int y) {
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (ink.count({x + dx, y + dy})) return true;
    return false;
  };
  EXPECT_TRUE(ink.count({70, 438}));
  EXPECT_TRUE(near(260, 148));
  EXPECT_TRUE(near(459, 398));
  EXPECT_GT(ink.size(), 400u);
}

TEST_F(ScreenFixture, SplineWhoseXRepeatOnALogAxisIsDrawnAsItsData) {
  graph.setup.xAxisType = 2;
  graph.setup.axisWindow = {-1, 1, 0, 414};
  ASSERT_NO_THROW(Draw({.lineCode = 7, .points = {{0, 10}, {1, 300}, {10, 50}}, .curveCode = 3}));
  // The line from (0, 10) to (1, 300) stays on axis unit 0, halfway across: a vertical line.
  int rows = 0;
  for (const auto& [x, y] : Ink(11)) rows += (x == 342 || x == 343) && y > 148 && y < 438;
  EXPECT_GE(rows, 280);
}

// Ten points within a ten-thousandth of x = 300: the P9 coefficients in powers of x are beyond
// a single.
std::vector<Point> NarrowPoints() {
  std::vector<Point> points;
  for (int i = 0; i < 10; ++i) points.push_back({300 + i * 1e-4f, i % 3 ? 100.0f : 300.0f});
  return points;
}

TEST_F(ScreenFixture, AFitThatOverflowsIsReportedOnceThenDrawnWithoutItsCurve) {
  const int set = AddSet(graph, {.lineCode = 7, .points = NarrowPoints(), .curveCode = -9});
  try {
    DrawDataSetScreen(canvas, graph, set, false);
    ADD_FAILURE() << "no overflow";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.code(), errc::Overflow);
  }
  EXPECT_EQ(display.currentColour, StartCurrentColour);
  EXPECT_EQ(graph.dataSet(set).curveCode, curve_code::None);
  // From then on the set is its data: a line from y = 100 to 300 at column 360.
  screen.Clear();
  ASSERT_NO_THROW(DrawDataSetScreen(canvas, graph, set, false));
  int rows = 0;
  for (const auto& [x, y] : Ink(11)) rows += x == 360 && y > 148 && y < 348;
  EXPECT_GE(rows, 190);
  ASSERT_NO_THROW(DrawDataSetScreen(canvas, graph, set, true));
  EXPECT_TRUE(Ink(11).empty()) << "erased";
  PlotChannel plot;
  ASSERT_NO_THROW(DrawDataSetPlot(plot, graph, set));
}

// ---- arrow head ----

struct ArrowCase {
  const char* name;
  int xType, yType;
  AxisWindow window;
  float width, height;
  Point from, tip;
};

TEST(ArrowHeadTest, BarbsAreTenDegreesOffTheShaftOnThePaper) {
  const std::vector<ArrowCase> cases = {
      {"horizontal", 1, 1, {0, 10, 0, 10}, 10, 10, {1, 5}, {6, 5}},
      {"leftwards", 1, 1, {0, 10, 0, 10}, 10, 10, {8, 5}, {2, 5}},
      {"vertical", 1, 1, {0, 10, 0, 10}, 10, 10, {5, 1}, {5, 6}},
      {"diagonal down", 1, 1, {0, 10, 0, 10}, 10, 10, {1, 6}, {6, 1}},
      {"wide frame, stretched axes", 1, 1, {-100, 100, 0, 2}, 20, 8, {-50, 0.5f}, {30, 1.5f}},
      {"log x", 2, 1, {0, 3, 0, 10}, 14, 14, {10, 2}, {300, 7}},
      {"log-log vertical", 2, 2, {-1, 2, -2, 1}, 14, 10, {5, 0.02f}, {5, 3}},
  };
  for (const ArrowCase& c : cases) {
    Graph graph{GraphLimits{.MaxPoints = 20, .MaxLimits = 5}};
    GraphSetup& s = graph.setup;
    s.xAxisType = static_cast<std::int16_t>(c.xType);
    s.yAxisType = static_cast<std::int16_t>(c.yType);
    s.axisWindow = c.window;
    s.frameWidth = c.width;
    s.frameHeight = c.height;
    const int k = AddSet(graph, {.lineCode = 7, .points = {c.from, c.tip, {0, 0}, {0, 0}},
                                 .curveCode = 6});
    ArrowHead(graph, k, 10);
    auto cm = [&](float x, float y) {
      const AxisWindow& w = s.axisWindow;
      const double u = c.xType == 1 ? x : std::log10(std::fabs(x));
      const double v = c.yType == 1 ? y : std::log10(std::fabs(y));
      return std::array<double, 2>{(u - w.xLo) / (w.xHi - w.xLo) * c.width,
                                   (v - w.yLo) / (w.yHi - w.yLo) * c.height};
    };
    const auto tip = cm(c.tip[0], c.tip[1]);
    const auto back = cm(c.from[0], c.from[1]);
    const double shaft = std::atan2(back[1] - tip[1], back[0] - tip[0]);
    const double length = 10 * c.width * 0.01;
    std::vector<double> sides;
    for (int b = 0; b < 2; ++b) {
      const auto e = cm(graph.points.X[3 + b], graph.points.Y[3 + b]);
      const double dx = e[0] - tip[0], dy = e[1] - tip[1];
      EXPECT_NEAR(std::hypot(dx, dy), length, 1e-3 * length) << c.name;
      double off = std::atan2(dy, dx) - shaft;
      off = std::remainder(off, 2 * M_PI);
      EXPECT_NEAR(std::fabs(off), 10 * M_PI / 180, 1e-3) << c.name;
      sides.push_back(off);
    }
    EXPECT_LT(sides[0] * sides[1], 0) << c.name << ": one barb on each side";
    // The shaft is untouched.
    EXPECT_EQ(graph.points.X[2], c.tip[0]);
    EXPECT_EQ(graph.points.Y[1], c.from[1]);
  }
}

TEST(ArrowHeadTest, HorizontalShaftGivesTheTextbookBarbs) {
  Graph graph{GraphLimits{.MaxPoints = 20, .MaxLimits = 5}};
  graph.setup.axisWindow = {0, 10, 0, 10};
  graph.setup.frameWidth = graph.setup.frameHeight = 10;
  const int k = AddSet(graph, {.lineCode = 7, .points = {{1, 5}, {6, 5}, {0, 0}, {0, 0}},
                               .curveCode = 6});
  ArrowHead(graph, k, 10);  // L = 1 cm = 1 unit
  EXPECT_NEAR(graph.points.X[3], 6 - std::cos(10 * M_PI / 180), 1e-5);
  EXPECT_NEAR(graph.points.Y[3], 5 + std::sin(10 * M_PI / 180), 1e-5);
  EXPECT_NEAR(graph.points.X[4], 6 - std::cos(10 * M_PI / 180), 1e-5);
  EXPECT_NEAR(graph.points.Y[4], 5 - std::sin(10 * M_PI / 180), 1e-5);
}

TEST(ArrowHeadTest, SetWithoutAShaftSegmentIsLeftAlone) {
  Graph graph{GraphLimits{.MaxPoints = 20, .MaxLimits = 5}};
  graph.setup.axisWindow = {0, 10, 0, 10};
  const int k = AddSet(graph, {.lineCode = 7, .points = {{1, 5}, {2, 2}, {3, 3}}, .curveCode = 6});
  const StoreVector before = graph.points.X;
  ArrowHead(graph, k, 10);
  EXPECT_EQ(graph.points.X, before);
}

// Only sets whose screen drawing is plain pixels may be drawn once instead of twice: anything
// with a curve (it computes, reports or fails) or a code that beeps is not.
TEST(DrawsOnlyPixels, LinesHistogramsAndSymbolsWithoutACurve) {
  struct Case {
    int lineCode, curveCode;
    bool plain;
  };
  const std::vector<Case> cases = {
      {1, curve_code::None, true},         {7, curve_code::None, true},
      {11, curve_code::None, true},        {17, curve_code::None, true},
      {1001, curve_code::None, true},      {1015, curve_code::None, true},
      {1033, curve_code::None, true},      {1254, curve_code::None, true},
      {1032, curve_code::None, false},     {1255, curve_code::None, false},
      {8, curve_code::None, false},        {1, curve_code::CubicSpline, false},
      {1, curve_code::BSpline, false},     {1, curve_code::Arrow, false},
      {1, -3, false},
  };
  for (const Case& c : cases) {
    Graph g;
    const int set = AddSet(g, {.lineCode = c.lineCode, .points = {{1, 1}, {2, 2}, {3, 1}},
                               .curveCode = c.curveCode});
    EXPECT_EQ(DrawsOnlyPixels(g, set), c.plain) << c.lineCode << " " << c.curveCode;
  }
}

}  // namespace
}  // namespace velgra
