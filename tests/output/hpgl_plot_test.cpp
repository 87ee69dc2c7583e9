#include "output/hpgl_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "output/test_keyboard.h"
#include "render/caption_text.h"
#include "render/data_set_draw.h"
#include "render/screen_graph.h"
#include "plotter.h"  // printgl's

namespace velgra {
namespace {


const std::string E(1, '\x03');
std::string B(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// PlotText's closing size line for characters of 1.5 % by 2.5 %.
const std::string kFullSize = "SR" + B(12) + " 1.5 " + B(9) + " 2.5 " + B(9) + ";";

// A 14 x 14 cm frame, tics on both sides, no labels; x -5 to 10 by 5, y 0 to 10 by 5.
Graph TicGraph() {
  Graph g;
  GraphSetup& s = g.setup;
  s.frameWidth = s.frameHeight = 14;
  s.gridChoice = "N";
  s.labelChoice = "N";
  s.xMin = -5, s.xMax = 10, s.xInc = 5;
  s.yMin = 0, s.yMax = 10, s.yInc = 5;
  s.axisWindow = {-5, 10, 0, 10};
  return g;
}

struct Plot {
  std::vector<std::string> lines;
  bool aborted = false;
};

Plot Write(Graph& g, RecordingKeyboard& keys) {
  PlotChannel channel;
  GreekFont font{GreekFontTables{}};
  Plot p;
  p.aborted = WritePlot(channel, g, font, keys);
  p.lines = channel.Lines();
  return p;
}

Plot Write(Graph& g) {
  RecordingKeyboard keys;
  return Write(g, keys);
}

std::vector<std::string> Matching(const std::vector<std::string>& lines, std::string_view part) {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (l.find(part) != std::string::npos) out.push_back(l);
  return out;
}

TEST(PaperFrame, FourteenByFourteen) {
  EXPECT_EQ(PaperFrameFor(14, 14), (PaperFrame{3136, 1422, 8736, 7022}));
  EXPECT_EQ(PaperFrameFor(14, 10), (PaperFrame{3136, 2322, 8736, 6322}));
}

TEST(SetPlotScaling, LinearAndLog) {
  GraphSetup s;
  s.xMin = -5, s.xMax = 10;
  s.yAxisType = 2, s.yMin = .01f, s.yMax = 1000;
  SetPlotScaling(s);
  EXPECT_FLOAT_EQ(s.UnitScaleX, 1500);
  EXPECT_FLOAT_EQ(s.UnitScaleY, 1);
  EXPECT_EQ(s.UserWindow, (UserWindowRect{-7500, 15000, -2, 3}));
}

TEST(WritePlot, TicMarksWholePlot) {
  Graph g = TicGraph();
  const Plot p = Write(g);
  const std::vector<std::string> expected = {
      "IN;CS 10;SP 2 VS 50 IP 3136  1422  8736  7022 " + E,
      "SC-7500  15000  0  15000 PA-7500  0 PD",
      "PA-7500  15000  15000  15000  15000  0 -7500  0 PU;",
      "SP 2 ",
      // y tics only at 5: 0 and 10 are the frame's corners; left side, then right.
      "TL 1.5 0;PA-7500  7500 PD;YT;PU;",
      "TL-1.5 0;PA 15000  7500 PD;YT;PU;",
      // x tics at 0 and 5, bottom then top.
      "TL 1.5 0;PA 0  0 PD;XT;PU;",
      "TL 1.5 0;PA 7500  0 PD;XT;PU;",
      "TL-1.5 0;PA 0  15000 PD;XT;PU;",
      "TL-1.5 0;PA 7500  15000 PD;XT;PU;",
      "IW 3136  1422  8736  7022 ",
      "SM;PU;SP 0;IN;PA 0, 0;",
  };
  EXPECT_FALSE(p.aborted);
  EXPECT_EQ(p.lines, expected);
  EXPECT_FLOAT_EQ(g.setup.UnitScaleX, 1500);
  EXPECT_EQ(g.setup.UserWindow, (UserWindowRect{-7500, 15000, 0, 15000}));
}

TEST(WritePlot, PortraitRotatesAfterTheReset) {
  Graph g = TicGraph();
  g.setup.Portrait = true;
  g.setup.penSpeed = 38;
  g.setup.pens[pen_role::Frame] = 3;
  // The turned plotter's x runs along the short edge: the frame sits at nine sixteenths of the
  // free space of an 8 x 11 inch area.
  EXPECT_EQ(Write(g).lines.front(), "IN;CS 10;RO 90 SP 3 VS 38 IP 1422  3136  7022  8736 " + E);
}

// Grid lines, labels with step 2 on x, an empty top title and a bottom title.
TEST(WritePlot, GridLabelsAndTitlesWholePlot) {
  Graph g;
  GraphSetup& s = g.setup;
  s.frameWidth = 14, s.frameHeight = 10;
  s.gridChoice = "Y";
  s.labelChoice = "Y";
  s.pens = {0, 1, 2, 3, 4, 5, 6};
  s.xMin = 0, s.xMax = 10, s.xInc = 1, s.xTicFigures = 0, s.xLabelStep = 2;
  s.yMin = 0, s.yMax = 4, s.yInc = 1, s.yTicFigures = 0, s.yLabelStep = 1;
  s.axisWindow = {0, 10, 0, 4};
  s.xLabel = "X", s.yLabel = "Y", s.topTitle = "", s.bottomTitle = "B";

  std::vector<std::string> expected = {
      "IN;CS 10;SP 1 VS 50 IP 3136  2322  8736  6322 " + E,
      "SC 0  15000  0  15000 PA 0  0 PD",
      "PA 0  15000  15000  15000  15000  0  0  0 PU;",
      "SP 2 ",
      "PA 0  3750 PD;PA 15000  3750 PU;",
      "PA 0  7500 PD;PA 15000  7500 PU;",
      "PA 0  11250 PD;PA 15000  11250 PU;",
  };
  for (int x = 1; x <= 9; ++x) {
    const std::string u = std::to_string(1500 * x);
    expected.push_back("PA " + u + "  0 PD;PA " + u + "  15000 PU;");
  }
  const std::vector<std::string> rest = {
      "SP 3 SR 1.5  2.5 ;",
      "PU",
      "PA 0  0 CP-1.5 ,-.25;LB0" + E,
      "PA 0  3750 CP-1.5 ,-.25;LB1" + E,
      "PA 0  7500 CP-1.5 ,-.25;LB2" + E,
      "PA 0  11250 CP-1.5 ,-.25;LB3" + E,
      "PA 0  15000 CP-1.5 ,-.25;LB4" + E,
      // every second tic position, the last one on the maximum
      "PA 0  0 CP-.5 -1 LB0" + E,
      "PA 3000  0 CP-.5 -1 LB2" + E,
      "PA 6000  0 CP-.5 -1 LB4" + E,
      "PA 9000  0 CP-.5 -1 LB6" + E,
      "PA 12000  0 CP-.5 -1 LB8" + E,
      "PA 15000  0 CP-1 -1 LB10" + E,
      "SP 4 ",
      "SR 1.5  2.5 ;",
      // g = (1 x .75 + .375) / (10 x 2.5) x 1.5 x 14 = .945
      "PA 0  7500 ",
      "DI 0,1;CP-.45835  1.945 ;",
      "DI 0,1;LBY" + E + B(3) + "PU;",
      kFullSize,
      "PA 7500  0 ",
      "DI 1,0;CP-.45835 -2.4 ;",
      "DI 1,0;LBX" + E + B(3) + "PU;",
      kFullSize,
      // no top title: neither its pen nor its lines
      "SP 6 ",
      "PA 7500  0 SR 1.5  2.5 ;",
      "CP-.45835 -4 ;",
      "DI 1,0;LBB" + E + B(3) + "PU;",
      kFullSize,
      "IW 3136  2322  8736  6322 ",
      "SM;PU;SP 0;IN;PA 0, 0;",
  };
  expected.insert(expected.end(), rest.begin(), rest.end());
  const Plot p = Write(g);
  EXPECT_EQ(p.lines, expected);
  EXPECT_TRUE(Matching(p.lines, "TL").empty());
  EXPECT_TRUE(Matching(p.lines, "SP 5").empty());
}

// x log 1 to 1000; y linear 0 to 1 with increment 0, which draws no tic at all.
Graph LogGraph(int figures) {
  Graph g = TicGraph();
  GraphSetup& s = g.setup;
  s.xAxisType = 2, s.xMin = 1, s.xMax = 1000, s.xTicFigures = static_cast<std::int16_t>(figures);
  s.yMin = 0, s.yMax = 1, s.yInc = 0;
  s.axisWindow = {0, 3, 0, 1};
  return g;
}

TEST(WritePlot, LogTicsDecadesOnlyWithFiguresZero) {
  Graph g = LogGraph(0);
  const Plot p = Write(g);
  const std::vector<std::string> expected = {
      "TL 1.8 0;PA 1  0 PD;XT;PU;",
      "TL 1.8 0;PA 2  0 PD;XT;PU;",
      "TL-1.8 0;PA 1  15000 PD;XT;PU;",
      "TL-1.8 0;PA 2  15000 PD;XT;PU;",
  };
  EXPECT_EQ(Matching(p.lines, "TL"), expected);
  EXPECT_EQ(p.lines[1], "SC 0  3  0  15000 PA 0  0 PD");
}

TEST(WritePlot, LogTicsEvenSubDecadesWithFiguresTwo) {
  Graph g = LogGraph(2);
  const std::vector<std::string> bottom = Matching(Matching(Write(g).lines, "PD;XT"), "TL ");
  const std::vector<std::string> expected = {
      "TL 1.05 0;PA .301  0 PD;XT;PU;",      "TL 1.05 0;PA .6021  0 PD;XT;PU;",
      "TL 1.05 0;PA .7782  0 PD;XT;PU;",     "TL 1.05 0;PA .9031  0 PD;XT;PU;",
      "TL 1.8 0;PA 1  0 PD;XT;PU;",          "TL 1.05 0;PA 1.30103  0 PD;XT;PU;",
      "TL 1.05 0;PA 1.60206  0 PD;XT;PU;",   "TL 1.05 0;PA 1.778151  0 PD;XT;PU;",
      "TL 1.05 0;PA 1.90309  0 PD;XT;PU;",   "TL 1.8 0;PA 2  0 PD;XT;PU;",
      "TL 1.05 0;PA 2.30103  0 PD;XT;PU;",   "TL 1.05 0;PA 2.60206  0 PD;XT;PU;",
      "TL 1.05 0;PA 2.778151  0 PD;XT;PU;",  "TL 1.05 0;PA 2.90309  0 PD;XT;PU;",
  };
  EXPECT_EQ(bottom, expected);
}

TEST(WritePlot, TicNearTheMaximumMovesOntoItAndCarriesTheLastLabel) {
  Graph g = TicGraph();
  GraphSetup& s = g.setup;
  s.labelChoice = "Y";
  s.xMin = 0, s.xMax = 10, s.xInc = 3.3333f, s.xTicFigures = 3;
  s.yLabelStep = 0;  // no y scale
  s.axisWindow = {0, 10, 0, 10};
  const Plot p = Write(g);
  const std::vector<std::string> bottomTics = {"TL 1.5 0;PA 4999.95  0 PD;XT;PU;",
                                               "TL 1.5 0;PA 9999.9  0 PD;XT;PU;"};
  EXPECT_EQ(Matching(Matching(p.lines, "XT"), "TL "), bottomTics);
  const std::vector<std::string> labels = Matching(p.lines, " -1 LB");
  ASSERT_EQ(labels.size(), 4u);
  EXPECT_TRUE(labels[0].starts_with("PA 0  0 CP"));
  EXPECT_TRUE(labels[1].starts_with("PA 4999.95  0 CP"));
  EXPECT_TRUE(labels[2].starts_with("PA 9999.9  0 CP"));
  EXPECT_TRUE(labels[3].starts_with("PA 15000  0 CP"));
  EXPECT_TRUE(Matching(p.lines, ",-.25;LB").empty());
}

TEST(WritePlot, LogScalesGoThroughPlotText) {
  Graph g = LogGraph(0);
  g.setup.labelChoice = "Y";
  g.setup.xLabelStep = 2;
  g.setup.yLabelStep = 0;
  const Plot p = Write(g);
  // Labels at decades 0 and 2, half their width left, 1.2 lines low; each a raised exponent.
  const std::vector<std::string> expected = {"PA 0  0 CP" + B(4) + "-1.15 -1.2 ",
                                             "PA 2  0 CP" + B(4) + "-1.15 -1.2 "};
  std::vector<std::string> placed;
  for (const auto& l : Matching(p.lines, "CP"))
    if (l.starts_with("PA")) placed.push_back(l);
  EXPECT_EQ(placed, expected);
  EXPECT_EQ(Matching(p.lines, "CP 0" + B(10) + " .35 ").size(), 2u);  // one raised exponent each
}

// A plot writer that gives up past a line limit, so a plot that would never end fails instead.
class LimitedWriter : public TextWriter {
 public:
  explicit LimitedWriter(int& lines) : lines_(lines) {}
  void Write(const std::string&) override {
    if (++lines_ > 100000) throw std::length_error("the plot does not end");
  }
  void Close() override {}

 private:
  int& lines_;
};

// Lit pixels in runs along a row (or a column) strictly inside the frame: one run per tic.
struct Runs {
  int runs = 0, lit = 0;
};
Runs RunsAlong(const GraphicsScreen& screen, int fill, bool row, int at, int from, int to) {
  Runs r;
  bool before = false;
  for (int k = from; k <= to; ++k) {
    const bool on = (row ? screen.ReadPixel(k, at) : screen.ReadPixel(at, k)) != fill;
    r.lit += on;
    r.runs += on && !before;
    before = on;
  }
  return r;
}

// Settings that once drew or plotted without end: narrow ranges far from zero, where
// max + inc rounds to the end of the tic loop in single precision; a hundredth step; and a range
// over its increment beyond 2^53. Also axis types out of range, as a damaged file gives them.
// Each on x or y, with tics or grid lines, on the screen and as HP-GL with a scale at every tic.
TEST(WritePlot, EveryAxisSettingDrawsAndPlotsInBoundedSteps) {
  struct Case {
    int type;
    float min, max, inc;
    int inner;  // tic positions inside the frame, or -1: more than the side has plotter units
  };
  const Case cases[] = {
      {1, 4990, 5000, 1, 9},       {1, 1000, 1001, .1f, 9},      {1, 6560, 6570, 1, 9},
      {1, 9990, 10000, 2, 4},      {1, 10000, 10010, 2, 4},      {1, 1e6f, 1e6f + 10, 1, 9},
      {1, 5000, 5000.5f, .1f, 4},  {1, 0, 100, .01f, -1},        {1, 0, 1e10f, 1e-6f, -1},
      {0, 0, 10, 1, -1},           {3, -5, 10, 1, -1},
  };
  const int side = 5600;  // 14 cm in plotter units
  for (const Case& c : cases) {
    for (const bool onY : {false, true}) {
      for (const bool grid : {false, true}) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max) + " by " +
                     std::to_string(c.inc) + " type " + std::to_string(c.type) +
                     (onY ? " y" : " x") + (grid ? " grid" : " tics"));
        Graph g = TicGraph();
        GraphSetup& s = g.setup;
        s.labelChoice = "Y";
        s.gridChoice = grid ? "Y" : "N";
        s.xLabel = "X", s.yLabel = "Y";
        s.xMin = s.yMin = 0, s.xMax = s.yMax = 10, s.xInc = s.yInc = 0;
        (onY ? s.yAxisType : s.xAxisType) = static_cast<std::int16_t>(c.type);
        (onY ? s.yMin : s.xMin) = c.min;
        (onY ? s.yMax : s.xMax) = c.max;
        (onY ? s.yInc : s.xInc) = c.inc;
        // The settings check takes a type other than 2 as linear.
        s.axisWindow = {s.xMin, s.xMax, s.yMin, s.yMax};

        Display display = StartupDisplay(adapter::Vga, true, false);
        GraphicsScreen screen;
        ScreenGraph(screen, display, s);
        const FrameCorners& f = display.layout.frame;
        const Runs r = onY ? RunsAlong(screen, display.frameFillColour, false,
                                       grid ? (f.frameLeft + f.frameRight) / 2 : f.frameLeft + 2,
                                       f.frameTop + 1, f.frameBottom - 1)
                           : RunsAlong(screen, display.frameFillColour, true,
                                       grid ? (f.frameTop + f.frameBottom) / 2 : f.frameBottom - 2,
                                       f.frameLeft + 1, f.frameRight - 1);
        if (c.inner > 0) {
          EXPECT_EQ(r.runs, c.inner);
        } else if (c.type == 1) {
          EXPECT_GT(r.lit, onY ? 300 : 500) << "a solid band";
        }

        int written = 0;
        PlotChannel channel(std::make_unique<LimitedWriter>(written));
        GreekFont font{GreekFontTables{}};
        RecordingKeyboard keys;
        PlotChannel memory;
        ASSERT_NO_THROW(EXPECT_FALSE(WritePlot(channel, g, font, keys)));
        EXPECT_FALSE(WritePlot(memory, g, font, keys));
        const std::vector<std::string> lines = memory.Lines();
        ASSERT_EQ(static_cast<int>(lines.size()), written);
        EXPECT_EQ(lines.back(), PlotClosingLine);

        const int passes = grid ? 1 : 2;
        const int tics =
            static_cast<int>(Matching(lines, grid ? "PD;PA" : (onY ? "YT;" : "XT;")).size());
        // y scale numbers end in ",-.25;", x ones are the other "PA ... CP" lines.
        int scales = 0;
        for (const auto& l : Matching(lines, "CP"))
          if (l.find(",-.25;") != std::string::npos)
            scales += onY;
          else
            scales += !onY && l.starts_with("PA");
        if (c.inner > 0) {
          EXPECT_EQ(tics, passes * c.inner);
          EXPECT_EQ(scales, c.inner + 2);
        } else {
          EXPECT_GT(tics, 0);
          EXPECT_LE(tics, passes * (side + 1));
          EXPECT_LE(scales, side + 1);
        }
      }
    }
  }
}

// The ink's extent on the sheet (plotter units, the sheet lying landscape, as printgl keeps it).
struct Extent {
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
};
Extent InkOnSheet(const std::string& hpgl) {
  const printgl::Drawing d = printgl::RunPlot(hpgl);
  Extent e;
  for (std::size_t i = 0; i + 1 < d.xy.size(); i += 2) {
    e.x0 = std::min<double>(e.x0, d.xy[i]), e.x1 = std::max<double>(e.x1, d.xy[i]);
    e.y0 = std::min<double>(e.y0, d.xy[i + 1]), e.y1 = std::max<double>(e.y1, d.xy[i + 1]);
  }
  return e;
}

// Frames that pass the menu's size check, with scales, axis labels and both titles: the whole
// drawing lies on the page letter and A4 paper share, in the orientation it is printed in. A
// drawing that cannot (too long for the page with its texts) is reported as not fitting, and it
// would indeed run off.
TEST(PlacePlot, EveryDrawingThatFitsLiesOnThePage) {
  struct Case {
    float w, h;
    bool portrait, longScales, bottomTitle, fits;
  };
  const Case cases[] = {
      {14, 14, true, true, true, true},      {12, 18, true, true, true, true},
      {16, 22, true, false, false, true},    {16, 22, true, false, true, false},
      {16, 12, true, false, true, true},     {16, 12, true, true, true, false},
      {5, 5, true, true, true, true},        {14, 14, false, true, true, true},
      {22, 16, false, false, true, true},    {22, 16, false, true, true, false},
      {18, 12, false, true, true, true},     {10, 16, false, true, true, true},
      {5, 5, false, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) +
                 (c.portrait ? " portrait" : " landscape") + (c.longScales ? " long scales" : "") +
                 (c.bottomTitle ? " bottom title" : ""));
    Graph g;
    GraphSetup& s = g.setup;
    s.frameWidth = c.w, s.frameHeight = c.h, s.Portrait = c.portrait;
    const float end = c.longScales ? 12345.6f : 10;
    s.xMin = s.yMin = -end, s.xMax = s.yMax = end, s.xInc = s.yInc = end / 2;
    s.xTicFigures = s.yTicFigures = c.longScales ? 5 : 0;
    s.axisWindow = {s.xMin, s.xMax, s.yMin, s.yMax};
    s.xLabel = "Xgy label", s.yLabel = "Ygy label", s.topTitle = "Top title";
    s.bottomTitle = c.bottomTitle ? "Bottom title gy" : "";
    const PaperPlacement placed = PlacePlot(s);
    EXPECT_EQ(placed.fits, c.fits);

    PlotChannel channel;
    GreekFont font{GreekFontTables{}};
    RecordingKeyboard keys;
    WritePlot(channel, g, font, keys);
    const PaperFrame& f = placed.frame;
    const std::string first = channel.Lines().front();
    EXPECT_EQ(first.substr(first.find("IP") + 2),
              PlotLine().Int(f.p1x).Int(f.p1y).Int(f.p2x).Int(f.p2y).Item(E).Text());
    // printgl keeps the ink on the landscape sheet: its x along the 11 inch edge, y along the
    // short one, whichever way the plot was turned.
    const Extent e = InkOnSheet(channel.Text());
    const bool onPage = e.x0 >= 0 && e.x1 <= PageLong && e.y0 >= 0 && e.y1 <= PageShort;
    EXPECT_EQ(onPage, c.fits) << e.x0 << ".." << e.x1 << " by " << e.y0 << ".." << e.y1;
  }
}

TEST(WritePlot, DataSetsAndCaptionsFollowTheInputWindow) {
  Graph g = TicGraph();
  DataSet& d = g.NewDataSetRecord();
  d.pen = 3, d.lineCode = 7, d.curveCode = 0, d.structureText = "1,2";
  const int first = g.NextPointIndex();
  g.points.X[first] = 0, g.points.Y[first] = 5;
  g.points.X[first + 1] = 10, g.points.Y[first + 1] = 10;
  g.CommitDataSet(2);
  Caption& c = g.NewCaptionRecord();
  c.pen = 4, c.charWidth = 1.5f, c.charHeight = 2.5f, c.anchorX = 0, c.anchorY = 0;
  c.justification = "LB", c.text = "Hi";
  g.CommitCaption();

  const Plot p = Write(g);
  const auto iw = std::find(p.lines.begin(), p.lines.end(), "IW 3136  1422  8736  7022 ");
  ASSERT_NE(iw, p.lines.end());
  std::vector<std::string> after(iw + 1, p.lines.end());
  PlotChannel expected;
  GreekFont font{GreekFontTables{}};
  DrawDataSetPlot(expected, g, 1);
  DrawCaptionPlot(expected, font, g.setup, g.caption(1));
  std::vector<std::string> tail = expected.Lines();
  tail.push_back("SM;PU;SP 0;IN;PA 0, 0;");
  EXPECT_EQ(after, tail);
}

// Checkpoints: 1 after the frame, 2 after the y tics, 3 after the x tics, 4 before the input
// window, then one after each data set and caption.
TEST(WritePlot, FunctionKeyAbandonsTheTicsLetterKeyDoesNot) {
  Graph g = TicGraph();
  const Plot whole = Write(g);

  RecordingKeyboard f10;
  f10.waiting[2] = Key::Ext(scan::F10);
  const Plot cut = Write(g, f10);
  EXPECT_TRUE(cut.aborted);
  EXPECT_EQ(cut.lines.back(), "TL-1.5 0;PA 15000  7500 PD;YT;PU;");
  EXPECT_TRUE(Matching(cut.lines, "XT").empty());
  EXPECT_EQ(f10.polls, 2);

  RecordingKeyboard letter;
  letter.waiting[2] = Key::Char('a');
  const Plot full = Write(g, letter);
  EXPECT_FALSE(full.aborted);
  EXPECT_EQ(full.lines, whole.lines);

  // Any extended key counts, an arrow as much as a function key.
  RecordingKeyboard arrow;
  arrow.waiting[3] = Key::Ext(scan::Up);
  EXPECT_TRUE(Write(g, arrow).aborted);
}

TEST(WritePlot, EveryCheckpointCanAbandonThePlot) {
  Graph g = TicGraph();
  g.setup.labelChoice = "Y";
  g.setup.topTitle = "T";
  DataSet& d = g.NewDataSetRecord();
  d.pen = 1, d.lineCode = 7, d.curveCode = 0, d.structureText = "1,2";
  const int first = g.NextPointIndex();
  g.points.X[first] = 1, g.points.Y[first] = 1;
  g.CommitDataSet(1);
  RecordingKeyboard none;
  const Plot whole = Write(g, none);
  const int checkpoints = none.polls;
  // frame, y tics, x tics, y scale, x scale, top title, bottom title, after the titles, before
  // the input window, one data set
  EXPECT_EQ(checkpoints, 10);
  std::size_t previous = 0;
  for (int k = 1; k <= checkpoints; ++k) {
    RecordingKeyboard keys;
    keys.waiting[k] = Key::Ext(scan::F10);
    const Plot p = Write(g, keys);
    EXPECT_TRUE(p.aborted) << k;
    EXPECT_EQ(keys.polls, k);
    EXPECT_GE(p.lines.size(), previous) << k;
    EXPECT_LT(p.lines.size(), whole.lines.size()) << k;
    EXPECT_TRUE(std::equal(p.lines.begin(), p.lines.end(), whole.lines.begin())) << k;
    previous = p.lines.size();
  }
}

}  // namespace
}  // namespace velgra
