/*
 * Draws cubic splines, B-splines and polynomial fits from small data sets and checks the result as
 * plotter text or as screen pixels. A Rig holds the graph, an emulated screen and a plotter
 * channel; AddSet stores points in the graph, and Screen or Hp picks where a curve goes. Moves
 * turns the plotter lines back into numbers, which are compared with values worked out here from
 * the curve's own formula. A second group of tests counts how often a curve or fit is computed, to
 * show that a redraw reuses it and a changed input does not. The last group feeds keys to the
 * coefficient window and compares screen copies taken before, during and after it.
 */
#include "render/curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/number_format.h"
#include "base/runtime_error.h"
#include "numerics/svd.h"
#include "platform/keys.h"
#include "platform/sound.h"
#include "support/recording_keyboard.h"

namespace velgra {
namespace {

using Points = std::vector<std::pair<float, float>>;

struct Xy {
  double x, y;
};

// The coordinates of "PA x y PD;" lines; fails on any other line.
std::vector<Xy> Moves(const PlotChannel& plot) {
  std::vector<Xy> out;
  for (const std::string& line : plot.Lines()) {
    float x = 0, y = 0;
    char tail[8] = {};
    // A blank in the format matches a run of blanks, so the two spaces in "PA 0  0 PD;" are
    // accepted. The width 7 leaves room for the terminator in tail. A line that does not parse
    // fails the test but is still added, so the size of the result stays equal to the number of
    // lines.
    const bool ok = std::sscanf(line.c_str(), "PA %f %f %7s", &x, &y, tail) == 3 && std::string(tail) == "PD;";
    EXPECT_TRUE(ok) << line;
    out.push_back({x, y});
  }
  return out;
}

// Members are initialised in the order they are declared, so screen, display and sound have to
// stay above canvas, which is built from them.
struct Rig {
  explicit Rig(int adapterCode = adapter::Vga) : display(StartupDisplay(adapterCode, true, false)) {
    graph.setup.axisWindow = {0, 10, 0, 10};
    // With both scales at 1 a plotter unit is an axis unit, so the tests can compare moves with
    // data coordinates directly.
    graph.setup.UnitScaleX = graph.setup.UnitScaleY = 1;
    ApplyScreenLayout(display, graph.setup);
    // The mode is read from the display's layout, so the layout call has to come first.
    screen.SetMode(display.layout.mode);
    // A fill colour that differs from the drawing colour lets a test tell erasing from drawing.
    display.frameFillColour = 2;
  }

  // Returns the number of the new set. Sets are numbered from 1, so the count after the commit is
  // the number of the set just added.
  int AddSet(const Points& points, int curveCode, int lineCode = line_code::Solid) {
    DataSet& set = graph.NewDataSetRecord();
    set.pen = 1;
    set.lineCode = static_cast<std::int16_t>(lineCode);
    set.curveCode = static_cast<std::int16_t>(curveCode);
    // The points are written at the next free index before the commit, which is told only how many
    // there are. Asking for the index after the commit would give the place behind them.
    const int s = graph.NextPointIndex();
    for (std::size_t i = 0; i < points.size(); ++i) {
      graph.points.X[s + i] = points[i].first;
      graph.points.Y[s + i] = points[i].second;
    }
    graph.CommitDataSet(static_cast<int>(points.size()));
    return graph.DataSetCount;
  }

  // The device only points into this rig, so it must not be used after the rig is gone. The
  // plotter device below carries no canvas, and this one no plotter.
  DrawDevice Screen() { return {DeviceScreen, &canvas, nullptr}; }
  DrawDevice Hp() { return {DeviceHP, nullptr, &plot}; }

  Graph graph{GraphLimits{400, 10, 5, 5, 10}};
  Display display;
  GraphicsScreen screen;
  SilentSound sound;
  ScreenCanvas canvas{screen, display, sound};
  PlotChannel plot;
};

// Each point is computed from the start and not from the one before, so rounding does not add up.
// Line(3, 0, 1, 0, 1) gives (0, 0), (1, 1), (2, 2).
Points Line(int n, float x0, float dx, float y0, float dy) {
  Points p;
  for (int i = 0; i < n; ++i) p.push_back({x0 + i * dx, y0 + i * dy});
  return p;
}

// ---- cubic spline ----

TEST(DrawCubicSpline, OnePlotterMovePerCurvePoint) {
  struct Case {
    int n, lines;
  };
  // The expected counts fit the larger of 150 and twice the number of points: 10 points still give
  // 150 moves, 100 points give 200.
  for (const Case c : {Case{3, 150}, Case{10, 150}, Case{100, 200}}) {
    Rig rig;
    rig.graph.setup.UnitScaleX = rig.graph.setup.UnitScaleY = 1000;
    // The step 2 / (n - 1) ends the line at (2, 2) for each n: 3 points are 1 apart, 100 points
    // about 0.0202.
    const int set = rig.AddSet(Line(c.n, 0, 2.0f / (c.n - 1), 0, 2.0f / (c.n - 1)), curve_code::CubicSpline);
    DrawCubicSpline(rig.Hp(), rig.graph, set, false);
    const std::vector<Xy> moves = Moves(rig.plot);
    ASSERT_EQ(static_cast<int>(moves.size()), c.lines) << c.n;
    EXPECT_EQ(rig.plot.Lines().front(), "PA 0  0 PD;");
    for (std::size_t j = 1; j < moves.size(); ++j) {
      EXPECT_GT(moves[j].x, moves[j - 1].x);
      EXPECT_NEAR(moves[j].y, moves[j].x, 2e-3) << j;  // collinear data: a straight curve
    }
    // The last move stops a hair before the last datum, at 1999.98 instead of 2000.
    EXPECT_NEAR(moves.back().x, 2000 * 0.99999, 1e-3);
  }
}

TEST(DrawCubicSpline, PointsFromThePlotterLimitOnAreLeftOut) {
  Rig rig;
  // x would run to 2 x 20000 = 40000 units, past the limit of 32000. The y scale stays 1, so y is
  // at most about 3 and x alone decides which points are dropped. Step 119 lies at about 31946
  // units and step 120 at about 32214, which leaves steps 0 to 119.
  rig.graph.setup.UnitScaleX = 20000;
  const int set = rig.AddSet({{0, 1}, {1, 2}, {2, 3}}, curve_code::CubicSpline);
  DrawCubicSpline(rig.Hp(), rig.graph, set, false);
  // u(j) = (j - 1) 2/149 x 0.99999 stays below 1.6 (32000 units) for j - 1 <= 119.
  const std::vector<Xy> moves = Moves(rig.plot);
  EXPECT_EQ(moves.size(), 120u);
  for (const Xy& m : moves) EXPECT_LT(std::fabs(m.x), 32000);
}

TEST(DrawCubicSpline, LogAxisSplinesTheLogarithms) {
  Rig rig;
  rig.graph.setup.yAxisType = 2;
  // Decades on a log y axis are collinear in axis units.
  const int set = rig.AddSet({{1, 10}, {2, 100}, {4, 10000}}, curve_code::CubicSpline);
  DrawCubicSpline(rig.Hp(), rig.graph, set, false);
  // The logarithms of the y values are 1, 2 and 4, the same as x, so a spline through them is the
  // line y = x. A spline through the raw values with the logarithm taken afterwards would leave
  // that line between the points.
  for (const Xy& m : Moves(rig.plot)) EXPECT_NEAR(m.y, m.x, 1e-5);
}

// Whether a pixel within one of (x, y) has the colour.
bool Near(const GraphicsScreen& s, double x, double y, int colour) {
  // The block of 3 x 3 pixels absorbs the rounding of the curve's steps, which need not land
  // exactly on a datum.
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (s.ReadPixel(std::round(x) + dx, std::round(y) + dy) == colour) return true;
  return false;
}

TEST(DrawCubicSpline, ScreenCurveMeetsEveryDatumAndErasesInTheFillColour) {
  const Points data{{1, 2}, {3, 7}, {4.5f, 6}, {6, 3}, {9, 8}};
  for (bool erase : {false, true}) {
    // A new rig for each pass starts from an empty screen, so the erasing pass cannot find pixels
    // left by the drawing pass.
    Rig rig;
    const int set = rig.AddSet(data, curve_code::CubicSpline);
    DrawCubicSpline(rig.Screen(), rig.graph, set, erase);
    const int colour = erase ? rig.display.frameFillColour : rig.display.currentColour;
    for (const auto& [x, y] : data)
      EXPECT_TRUE(Near(rig.screen, ScreenX(rig.graph.setup, x), ScreenY(rig.graph.setup, y), colour))
          << x << " erase " << erase;
    const int other = erase ? rig.display.currentColour : rig.display.frameFillColour;
    // The whole screen is searched, so a single pixel in the wrong colour fails, even far from the
    // data.
    for (std::uint8_t p : rig.screen.Pixels()) ASSERT_NE(p, other);
  }
}

// ---- B-spline ----

TEST(DrawBSpline, CurvePointsAndDoubledEnds) {
  struct Case {
    int n, lines;
  };
  // The count is spans times steps per span: 2 x 10, 99 x 10 and 100 x 10, but 149 x 7 for 150
  // points, where the steps get coarser.
  for (const Case c : {Case{3, 20}, Case{100, 990}, Case{101, 1000}, Case{150, 149 * 7}}) {
    Rig rig;
    Points data;
    for (int i = 0; i < c.n; ++i) data.push_back({1 + i * 0.05f, float((i * 3) % 7)});
    const int set = rig.AddSet(data, curve_code::BSpline);
    DrawBSpline(rig.Hp(), rig.graph, set, false);
    const std::vector<Xy> moves = Moves(rig.plot);
    ASSERT_EQ(static_cast<int>(moves.size()), c.lines) << c.n;
    // A span starts at (A + 4B + C) / 6. With the first point doubled, A and B are both data[0],
    // which gives (5 data[0] + data[1]) / 6; for x that is (5 + 1.05) / 6 = 1.008333.
    EXPECT_NEAR(moves.front().x, (5 * data[0].first + data[1].first) / 6, 1e-5);
    EXPECT_NEAR(moves.front().y, (5 * data[0].second + data[1].second) / 6, 1e-5);
    // The last point, at t = (p - 1) / p of the last span, weighs the doubled last point twice.
    const int p = c.lines / (c.n - 1);
    const double t = double(p - 1) / p;
    // The four B-spline weights add up to 1, so what b0 and b1 leave belongs to the last point and
    // its double together. At t = 0.9 they are 0.000167, 0.221167 and 0.778667.
    const double b0 = std::pow(1 - t, 3) / 6, b1 = (3 * t * t * t - 6 * t * t + 4) / 6;
    const double b23 = 1 - b0 - b1;
    // The last span needs three different points, which the smallest case, 3, just provides.
    const auto& [xa, ya] = data[c.n - 3];
    const auto& [xb, yb] = data[c.n - 2];
    const auto& [xc, yc] = data[c.n - 1];
    EXPECT_NEAR(moves.back().x, b0 * xa + b1 * xb + b23 * xc, 1e-4) << c.n;
    EXPECT_NEAR(moves.back().y, b0 * ya + b1 * yb + b23 * yc, 1e-4) << c.n;
  }
}

TEST(DrawBSpline, WorkingEntriesAroundTheSetAreKept) {
  Rig rig;
  const int set = rig.AddSet({{1, 1}, {2, 4}, {3, 2}, {4, 5}}, curve_code::BSpline);
  const int s = rig.graph.dataSet(set).firstPoint, after = s + 4;
  PointStore& p = rig.graph.points;
  // Markers go into the entries just before and just after the four points, where the doubled end
  // points would be put while drawing.
  p.X[s - 1] = 111;
  p.Y[s - 1] = 222;
  p.X[after] = 333;
  p.Y[after] = 444;
  const PointStore before = p;
  DrawBSpline(rig.Hp(), rig.graph, set, false);
  // The whole arrays are compared, so a stray write anywhere else in the store would show as well.
  EXPECT_EQ(p.X, before.X);
  EXPECT_EQ(p.Y, before.Y);
  // The curve still starts from the doubled first point, not from what was stored before it.
  ASSERT_FALSE(rig.plot.Lines().empty());
  // x is (5 x 1 + 2) / 6 = 1.166667 and y is (5 x 1 + 4) / 6 = 1.5. Had the stored 111 been taken
  // as the point before, x would be (111 + 4 + 2) / 6 = 19.5.
  EXPECT_EQ(rig.plot.Lines().front(), "PA 1.166667  1.5 PD;");
}

// Lets a given number of writes through and then throws, to break off a drawing halfway.
class FailingWriter : public TextWriter {
 public:
  explicit FailingWriter(int linesBeforeFailure) : left_(linesBeforeFailure) {}
  void Write(const std::string&) override {
    // The count is tested before it is lowered: starting from 5, five writes pass and the sixth
    // throws. Later writes throw too, as the count stays below zero.
    if (left_-- <= 0) throw RuntimeError(errc::DiskFull);
  }
  void Close() override {}

 private:
  int left_;
};

TEST(DrawBSpline, WorkingEntriesComeBackWhenThePlotFails) {
  Rig rig;
  const int set = rig.AddSet({{1, 1}, {2, 4}, {3, 2}}, curve_code::BSpline);
  const int s = rig.graph.dataSet(set).firstPoint;
  rig.graph.points.X[s - 1] = 7;
  rig.graph.points.Y[s + 3] = 9;
  const PointStore before = rig.graph.points;
  // Three points make 20 moves, so a failure after five writes falls inside the drawing, when the
  // entries around the set may be in use. They must be put back as the exception passes through.
  PlotChannel failing(std::make_unique<FailingWriter>(5));
  EXPECT_THROW(DrawBSpline(DrawDevice{DeviceHP, nullptr, &failing}, rig.graph, set, false), RuntimeError);
  EXPECT_EQ(rig.graph.points.X, before.X);
  EXPECT_EQ(rig.graph.points.Y, before.Y);
}

// ---- the kept spline curves ----

using SplineDraw = void (*)(const DrawDevice&, Graph&, int, bool);

// A redraw reuses the curve; anything that changes what it is made from makes it again, with
// the same output as a fresh graph, also after going back. The window and scales only place it.
TEST(SplineCurves, KeptUntilTheSetOrAxesChange) {
  // The same steps run for both splines; each pair joins the code stored in the set with the
  // routine that is also called directly.
  const std::pair<int, SplineDraw> kinds[] = {{curve_code::CubicSpline, DrawCubicSpline},
                                              {curve_code::BSpline, DrawBSpline}};
  for (const auto& [code, drawSpline] : kinds) {
    SCOPED_TRACE(code);
    Rig rig;
    const int set = rig.AddSet({{1, 2}, {2, 3}, {3, 7}, {4, 5}, {6, 9}}, code);
    const int other = rig.AddSet({{1, 1}, {2, 4}, {3, 9}, {5, 20}}, code);
    DataSet& record = rig.graph.dataSet(set);
    const int firstPoint = record.firstPoint;
    // Through the data-set drawing, which picks the curve by the set's code.
    auto draw = [&](Graph& g) {
      // Each drawing gets its own channel, so the text returned holds that drawing alone and can
      // be compared as a whole.
      PlotChannel plot;
      DrawDataSetPlot(plot, g, set);
      return plot.Text();
    };
    auto fresh = [&] {
      Graph g = rig.graph;
      // The copy brings the kept curves along. Dropping them there forces a new computation while
      // the curves and the count of rig.graph stay as they are.
      g.curveMemo.reset();
      return draw(g);
    };
    const std::string first = draw(rig.graph);
    EXPECT_EQ(SplineCurvesMade(rig.graph), 1);
    // The screen, the direct call and the plotter redraw all use the one curve made above, so the
    // count stays at 1.
    DrawDataSetScreen(rig.canvas, rig.graph, set, false);
    drawSpline(rig.Hp(), rig.graph, set, false);
    EXPECT_EQ(draw(rig.graph), first);
    EXPECT_EQ(SplineCurvesMade(rig.graph), 1);
    drawSpline(rig.Hp(), rig.graph, other, false);  // another set has its own
    // Drawing the second set must not push out the curve of the first, or this redraw would raise
    // the count to 3.
    EXPECT_EQ(draw(rig.graph), first);
    EXPECT_EQ(SplineCurvesMade(rig.graph), 2);

    struct Change {
      const char* name;
      std::function<void()> make, undo;
    };
    const int otherCode = code == curve_code::CubicSpline ? curve_code::BSpline : curve_code::CubicSpline;
    // Each undo writes back the exact value from AddSet, because the drawing afterwards must equal
    // the first one character for character. The lambdas refer to the live record and index, so no
    // set may be added while they are in use.
    const Change changes[] = {
        {"a point's y", [&] { rig.graph.points.Y[firstPoint + 2] = 6; },
         [&] { rig.graph.points.Y[firstPoint + 2] = 7; }},
        {"a point's x", [&] { rig.graph.points.X[firstPoint + 4] = 5.5f; },
         [&] { rig.graph.points.X[firstPoint + 4] = 6; }},
        {"the point count", [&] { record.pointCount = 4; }, [&] { record.pointCount = 5; }},
        {"the curve code", [&] { record.curveCode = static_cast<std::int16_t>(otherCode); },
         [&] { record.curveCode = static_cast<std::int16_t>(code); }},
        {"the x axis type", [&] { rig.graph.setup.xAxisType = 2; }, [&] { rig.graph.setup.xAxisType = 1; }},
        {"the y axis type", [&] { rig.graph.setup.yAxisType = 2; }, [&] { rig.graph.setup.yAxisType = 1; }},
    };
    // Starts at 2, one curve for each set. Each change costs two more, one when made and one when
    // undone, since a curve replaced by a change is not kept for later: 2 + 6 x 2 = 14 at the end.
    long made = SplineCurvesMade(rig.graph);
    for (const Change& c : changes) {
      c.make();
      const std::string changed = draw(rig.graph);
      EXPECT_EQ(SplineCurvesMade(rig.graph), ++made) << c.name;
      // Shows that the change reaches the output; without it, comparing with the fresh graph could
      // pass on a change that has no effect.
      EXPECT_NE(changed, first) << c.name;
      EXPECT_EQ(changed, fresh()) << c.name;
      c.undo();
      EXPECT_EQ(draw(rig.graph), first) << c.name;
      EXPECT_EQ(SplineCurvesMade(rig.graph), ++made) << c.name;
    }
    // The window, scales and frame place the kept points afresh.
    rig.graph.setup.axisWindow = {-5, 20, -5, 20};
    rig.graph.setup.UnitScaleX = 3;
    const std::string placed = draw(rig.graph);
    EXPECT_NE(placed, first);
    EXPECT_EQ(placed, fresh());
    // The output moved, yet no curve was made for it.
    EXPECT_EQ(SplineCurvesMade(rig.graph), made);
  }
}

// Whether x repeats follows the points and axes after a curve was kept: a set whose x values
// meet once the axis turns logarithmic is not drawn, and is again when it turns back.
TEST(SplineCurves, RepeatedXFollowsTheAxisAfterADrawing) {
  Rig rig;
  // On the logarithmic axis -10 and 10 both become 1, as the logarithm is taken of the absolute
  // value, while 1 becomes 0. The two that meet are not neighbours in the set.
  const int set = rig.AddSet({{-10, 1}, {1, 2}, {10, 3}}, curve_code::CubicSpline);
  struct Step {
    int xAxisType;
    bool repeats;
  };
  // Switching back and forth catches an answer kept from the step before, in both directions.
  for (const Step step : {Step{1, false}, Step{2, true}, Step{1, false}, Step{2, true}}) {
    rig.graph.setup.xAxisType = static_cast<std::int16_t>(step.xAxisType);
    for (int k = 0; k < 2; ++k) {  // before and after the set was drawn
      EXPECT_EQ(SplineXRepeats(rig.graph, set), step.repeats) << step.xAxisType << " " << k;
      PlotChannel plot;
      DrawCubicSpline(DrawDevice{DeviceHP, nullptr, &plot}, rig.graph, set, false);
      EXPECT_EQ(plot.Lines().size(), step.repeats ? 0u : 150u) << step.xAxisType;
    }
  }
}

// ---- polynomial fit: the curve ----

// The fit curve on the plotter: 100 moves from the smallest to the largest x.
std::vector<Xy> FitCurve(Rig& rig, const Points& data, int curveCode) {
  // Each call adds another set to the rig and reads all lines plotted so far, so a rig serves for
  // one call.
  const int set = rig.AddSet(data, curveCode);
  DrawPolynomialFit(rig.Hp(), rig.graph, set, false);
  return Moves(rig.plot);
}

TEST(DrawPolynomialFit, ExamplesOnThePlotter) {
  struct Case {
    const char* name;
    Points data;
    int curveCode, xAxis, yAxis;
    std::function<double(double)> curve;  // expected, in axis units
    double uLo, uHi;
  };
  // Lagrange through five points, for the degree that P9 falls back to.
  const Points five{{0, 1}, {0.5f, -1}, {1.2f, 2}, {1.6f, 0.5f}, {2, 3}};
  // Each term is the point's y at its own x and 0 at the other four, so the sum passes through all
  // five points. Five points fix a polynomial of degree 4, the highest they can determine.
  auto lagrange = [five](double u) {
    double sum = 0;
    for (std::size_t i = 0; i < five.size(); ++i) {
      double term = five[i].second;
      for (std::size_t j = 0; j < five.size(); ++j)
        if (j != i) term *= (u - five[j].first) / (five[i].first - five[j].first);
      sum += term;
    }
    return sum;
  };
  // A negative curve code gives the degree of the fit. The expected curve and its ends are in axis
  // units: on log-log axes the points become (0, 0), (1, 2) and (2, 4), hence 2u from 0 to 2.
  const Case cases[] = {
      {"P1 exact line", {{0, 1}, {1, 3}, {2, 5}}, -1, 1, 1, [](double u) { return 1 + 2 * u; }, 0, 2},
      {"P1 log-log", {{1, 1}, {10, 100}, {100, 10000}}, -1, 2, 2, [](double u) { return 2 * u; }, 0, 2},
      {"P2 collinear", {{1, -1}, {2, 1}, {4, 5}}, -2, 1, 1, [](double u) { return 2 * u - 3; }, 1, 4},
      {"P9 on five points", five, -9, 1, 1, lagrange, 0, 2},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.graph.setup.xAxisType = static_cast<std::int16_t>(c.xAxis);
    rig.graph.setup.yAxisType = static_cast<std::int16_t>(c.yAxis);
    const std::vector<Xy> moves = FitCurve(rig, c.data, c.curveCode);
    ASSERT_EQ(moves.size(), 100u) << c.name;
    EXPECT_EQ(moves.front().x, c.uLo) << c.name;
    EXPECT_NEAR(moves.back().x, c.uHi, 1e-6) << c.name;
    for (std::size_t j = 0; j < moves.size(); ++j) {
      // 100 moves have 99 gaps between them, so j = 99 lands on uHi.
      const double u = c.uLo + j * (c.uHi - c.uLo) / 99;
      EXPECT_NEAR(moves[j].x, u, 1e-4) << c.name;
      EXPECT_NEAR(moves[j].y, c.curve(u), 2e-4) << c.name << " at " << u;
    }
  }
}

TEST(DrawPolynomialFit, TheFitIsMadeInAxisUnits) {
  const Points data{{1, 1}, {10, 100}, {100, 10000}};
  Rig linear, logX;
  logX.graph.setup.xAxisType = 2;
  const std::vector<Xy> a = FitCurve(linear, data, -1), b = FitCurve(logX, data, -1);
  EXPECT_EQ(a.front().x, 1);
  EXPECT_EQ(b.front().x, 0);
  // Each rise is divided by its own run in axis units, 99 or 2. Unweighted straight lines through
  // these points have slopes of about 104.65 and 4999.5, so the margin of 1 is ample; fitting the
  // raw x in both cases would not give this pair.
  EXPECT_GT(std::fabs((a.back().y - a.front().y) / 99 - (b.back().y - b.front().y) / 2), 1);
}

TEST(DrawPolynomialFit, OverflowIsRuntimeError6) {
  Rig rig;
  Points data;
  // Each value fits in a float, whose largest is about 3.4e38, but the distance between
  // neighbours, 6e38, does not.
  for (int i = 1; i <= 4; ++i) data.push_back({float(i), i % 2 ? 3e38f : -3e38f});
  const int set = rig.AddSet(data, -1);
  try {
    DrawPolynomialFit(rig.Hp(), rig.graph, set, false);
    FAIL() << "no overflow";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.code(), errc::Overflow);
  }
  // The failure comes before the first move, so no part of a curve is left on the paper.
  EXPECT_TRUE(rig.plot.Lines().empty());
}

// A redraw reuses the fit; anything that changes its inputs fits again, with the same curve as a
// fresh graph would draw, also after going back to what was fitted before.
TEST(DrawPolynomialFit, FitKeptUntilTheSetOrAxesChange) {
  Rig rig;
  const int set = rig.AddSet({{1, 2}, {2, 3}, {3, 7}, {4, 5}, {6, 9}}, -2);
  const int other = rig.AddSet({{1, 1}, {2, 4}, {3, 9}, {5, 20}}, -1);
  DataSet& record = rig.graph.dataSet(set);
  const int firstPoint = record.firstPoint;
  // The curve as a graph that never fitted before draws it.
  auto fresh = [&] {
    Rig r;
    r.graph = rig.graph;
    // The assignment also brings the kept fit, so it has to be dropped after copying, not before.
    r.graph.curveMemo.reset();
    DrawPolynomialFit(r.Hp(), r.graph, set, false);
    return r.plot.Text();
  };
  auto draw = [&] {
    PlotChannel plot;
    DrawPolynomialFit(DrawDevice{DeviceHP, nullptr, &plot}, rig.graph, set, false);
    return plot.Text();
  };
  const std::string first = draw();
  EXPECT_EQ(PolynomialFitsMade(rig.graph), 1);
  // The fit does not depend on the device, so the screen drawing uses the one made for the
  // plotter.
  DrawPolynomialFit(rig.Screen(), rig.graph, set, false);
  EXPECT_EQ(draw(), first);
  EXPECT_EQ(PolynomialFitsMade(rig.graph), 1);
  DrawPolynomialFit(rig.Hp(), rig.graph, other, false);  // another set has its own
  EXPECT_EQ(draw(), first);
  EXPECT_EQ(PolynomialFitsMade(rig.graph), 2);

  struct Change {
    const char* name;
    std::function<void()> make, undo;
  };
  const Change changes[] = {
      {"a point's y", [&] { rig.graph.points.Y[firstPoint + 2] = 6; },
       [&] { rig.graph.points.Y[firstPoint + 2] = 7; }},
      {"a point's x", [&] { rig.graph.points.X[firstPoint] = 0.5f; },
       [&] { rig.graph.points.X[firstPoint] = 1; }},
      {"the point count", [&] { record.pointCount = 4; }, [&] { record.pointCount = 5; }},
      {"the curve code", [&] { record.curveCode = -3; }, [&] { record.curveCode = -2; }},
      {"the x axis type", [&] { rig.graph.setup.xAxisType = 2; }, [&] { rig.graph.setup.xAxisType = 1; }},
      {"the y axis type", [&] { rig.graph.setup.yAxisType = 2; }, [&] { rig.graph.setup.yAxisType = 1; }},
  };
  // Starts at 2, one fit for each set, and grows by two for each change, because going back fits
  // again.
  long fits = PolynomialFitsMade(rig.graph);
  for (const Change& c : changes) {
    c.make();
    const std::string changed = draw();
    EXPECT_EQ(PolynomialFitsMade(rig.graph), ++fits) << c.name;
    EXPECT_NE(changed, first) << c.name;
    EXPECT_EQ(changed, fresh()) << c.name;
    c.undo();
    EXPECT_EQ(draw(), first) << c.name;
    EXPECT_EQ(PolynomialFitsMade(rig.graph), ++fits) << c.name;
  }
  // The axis window is no input of the fit: the curve spans the data whatever it shows.
  rig.graph.setup.axisWindow = {-5, 20, -5, 20};
  // The unit scales are left alone here, so the text has to equal the first drawing and not just
  // that of a fresh graph.
  EXPECT_EQ(draw(), first);
  EXPECT_EQ(PolynomialFitsMade(rig.graph), fits);
}

// A fit that overflows is made again on the next drawing and overflows again.
TEST(DrawPolynomialFit, OverflowingFitIsNotKept) {
  Rig rig;
  Points data;
  for (int i = 1; i <= 4; ++i) data.push_back({float(i), i % 2 ? 3e38f : -3e38f});
  const int set = rig.AddSet(data, -1);
  // The second round is the point of the loop: a failed fit that had been kept would let it pass
  // without an exception.
  for (int k = 0; k < 2; ++k) EXPECT_THROW(DrawPolynomialFit(rig.Hp(), rig.graph, set, false), RuntimeError);
  EXPECT_TRUE(rig.plot.Lines().empty());
}

// ---- the fit window ----

// Whether the text cells at (row, col) of s show text in colour as PrintText draws it.
bool ShowsText(const GraphicsScreen& s, int row, int col, const std::string& text, int colour) {
  // The text is drawn on a second screen in the same mode and the cells are compared pixel by
  // pixel. The background counts too, so leftovers between the letters fail.
  GraphicsScreen ref;
  ref.SetMode(s.Mode());
  ref.PrintText(row, col, text, colour);
  const int cw = s.Info().cellWidth, ch = s.Info().cellHeight;
  // Rows and columns count from 1: with cells 8 pixels wide, column 7 covers x 48 to 55.
  for (int y = (row - 1) * ch; y < row * ch; ++y)
    for (int x = (col - 1) * cw; x < (col - 1 + static_cast<int>(text.size())) * cw; ++x)
      if (s.ReadPixel(x, y) != ref.ReadPixel(x, y)) return false;
  return true;
}

std::string CoefficientText(const std::vector<float>& a, std::size_t first) {
  std::string line;
  // At most three coefficients go on a line. Of four, the line from 0 holds three and the line
  // from 3 holds one.
  for (std::size_t k = first; k < std::min(a.size(), first + 3); ++k) line += FormatUsing(" #.###^^^^ ", a[k]);
  return line;
}

TEST(FitWindow, ShowsCoefficientsAndChiSquaredAndWaitsForF1) {
  Rig rig(adapter::Ega);
  rig.screen.FillRectangle(0, 0, 639, 349, 5);  // something under the window
  // All x lie between 6 and 9 on an axis of 0 to 10, which keeps the curve to the right of the
  // window, so the box area can be compared with the earlier screen.
  const Points data{{6, 1}, {7, 2.5f}, {7.5f, 2}, {8, 3}, {9, 1.5f}};
  const int set = rig.AddSet(data, -3);
  // Taken after the fill and before the drawing, so it holds what the window has to give back.
  const GraphicsScreen before = rig.screen;
  RecordingKeyboard keys;
  std::optional<GraphicsScreen> snapshot;  // as the screen was at the first wait
  keys.beforeWait = [&] {
    // The hook runs again at later waits; only the first picture is kept.
    if (!snapshot) snapshot.emplace(rig.screen);
  };
  // Two keys that are not F1 come first. Each is answered with a beep, and F1 then ends the wait,
  // so two beeps and an empty queue are expected.
  keys.Push(Key::Char('x'));
  keys.Push(Key::Ext(scan::F2));
  keys.Push(Key::Ext(scan::F1));
  DrawPolynomialFit(rig.Screen(), rig.graph, set, false, &keys);

  EXPECT_EQ(rig.sound.beeps, 2);
  EXPECT_EQ(keys.Pending(), 0u);
  ASSERT_TRUE(snapshot);
  const GraphicsScreen& shown = *snapshot;
  // The EGA box with its inner outline.
  EXPECT_EQ(shown.ReadPixel(40, 48), 12);
  EXPECT_EQ(shown.ReadPixel(320, 143), 12);
  // The inner outline lies 3 pixels in from the sides and 2 from the top and bottom; the pixel
  // between the outlines keeps the background colour 0.
  EXPECT_EQ(shown.ReadPixel(43, 50), 12);
  EXPECT_EQ(shown.ReadPixel(317, 141), 12);
  EXPECT_EQ(shown.ReadPixel(41, 49), 0);

  std::vector<float> xa, ya;
  for (const auto& [x, y] : data) {
    xa.push_back(x);
    ya.push_back(y);
  }
  // A cubic has four coefficients. Both axes are linear, so the raw data are already the axis
  // units the drawing fits in.
  const PolynomialFit fit = SvdFit(xa, ya, 4);
  EXPECT_TRUE(ShowsText(shown, 5, 8, "Fit Coefficients: a(i) i=1... 4 ", 14));
  EXPECT_TRUE(ShowsText(shown, 6, 7, CoefficientText(fit.a, 0), 15));
  EXPECT_TRUE(ShowsText(shown, 7, 7, CoefficientText(fit.a, 3), 15));
  EXPECT_TRUE(ShowsText(shown, 8, 12, "Chi-squared =  ", 14));
  EXPECT_TRUE(ShowsText(shown, 8, 27, FormatUsing("#.##^^^^", fit.chisq), 15));
  EXPECT_TRUE(ShowsText(shown, 10, 9, "F1 to add fit curve to graph", 12));

  // The window is gone again; the curve lies right of it, so the box area is as before.
  for (int y = 48; y <= 143; ++y)
    for (int x = 40; x <= 320; ++x) ASSERT_EQ(rig.screen.ReadPixel(x, y), before.ReadPixel(x, y)) << x << "," << y;
  // And the curve is clipped to the frame interior once more.
  rig.screen.SetPixel(0, 0, 9);
  EXPECT_EQ(rig.screen.ReadPixel(0, 0), 5);
}

TEST(FitWindow, TenCoefficientsPutChiSquaredAndTheF1LineOnRowsOfTheirOwn) {
  for (int adapterCode : {adapter::Cga, adapter::Ega, adapter::Hercules, adapter::Vga}) {
    Rig rig(adapterCode);
    Points data;
    // Twelve points are enough for the ten coefficients of degree 9, and x from 6 to 8.75 again
    // keeps the curve clear of the window.
    for (int i = 0; i < 12; ++i) data.push_back({6 + i * 0.25f, 2 + std::sin(float(i))});
    const int set = rig.AddSet(data, -9);
    RecordingKeyboard keys;
    std::optional<GraphicsScreen> snapshot;
    keys.beforeWait = [&] {
      if (!snapshot) snapshot.emplace(rig.screen);
    };
    keys.Push(Key::Ext(scan::F1));
    DrawPolynomialFit(rig.Screen(), rig.graph, set, false, &keys);
    ASSERT_TRUE(snapshot);
    const GraphicsScreen& shown = *snapshot;
    const bool colour = rig.display.colourDisplay;
    const int ch = shown.Info().cellHeight;
    // Ten coefficients fill rows 6 to 9 as 3 + 3 + 3 + 1, which moves chi-squared to row 10 and
    // the key line to row 11. With four coefficients these were on rows 8 and 10.
    EXPECT_TRUE(ShowsText(shown, 10, 12, "Chi-squared =  ", colour ? 14 : 15)) << adapterCode;
    EXPECT_TRUE(ShowsText(shown, 11, 9, "F1 to add fit curve to graph", colour ? 12 : 15)) << adapterCode;
    // Both outlines still run below the last text row.
    const int lastTextPixel = 11 * ch - 1;
    int outlines = 0;
    // Counts the lit pixels in the four rows below the text at one column. Any colour but 0
    // counts, as the outline colour depends on the adapter; exactly two means both lines are there
    // and neither is covered.
    for (int y = lastTextPixel + 1; y <= lastTextPixel + 4; ++y) outlines += shown.ReadPixel(200, y) != 0;
    EXPECT_EQ(outlines, 2) << adapterCode;
    // Everything under the window comes back.
    for (int y = 0; y < 12 * ch + 4; ++y)
      for (int x = 0; x < 330; ++x) ASSERT_EQ(rig.screen.ReadPixel(x, y), 0) << adapterCode << " " << x << "," << y;
  }
}

TEST(FitWindow, ScreenComesBackWhenTheFitOverflows) {
  Rig rig;
  // A screen filled with colour 3 makes a window that is left behind, or cleared to 0, show up in
  // the comparison.
  rig.screen.FillRectangle(0, 0, 639, 479, 3);
  const GraphicsScreen before = rig.screen;
  Points data;
  for (int i = 1; i <= 4; ++i) data.push_back({float(i), i % 2 ? 3e38f : -3e38f});
  const int set = rig.AddSet(data, -1);
  QueueKeyboard keys;
  EXPECT_THROW(DrawPolynomialFit(rig.Screen(), rig.graph, set, false, &keys), RuntimeError);
  EXPECT_EQ(rig.screen.Pixels(), before.Pixels());
}

}  // namespace
}  // namespace velgra
