// Curves through one data set of 16000 points: the cubic spline, the B-spline and the P9 fit,
// on the VGA screen and as HP-GL text. Target: at most 10 ms each.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "numerics/spline.h"
#include "numerics/svd.h"
#include "platform/graphics_screen.h"
#include "platform/sound.h"
#include "render/curves.h"
#include "render/device.h"
#include "render/plot_channel.h"

namespace {

using namespace velgra;

constexpr int kPoints = 16000;

struct Rig {
  explicit Rig(int curveCode) : display(StartupDisplay(adapter::Vga, true, false)) {
    GraphSetup& s = graph.setup;
    s.axisWindow = {0, 16, -4, 4};
    s.UnitScaleX = 15000.0f / 16;
    s.UnitScaleY = 15000.0f / 4;
    ApplyScreenLayout(display, s);
    screen.SetMode(display.layout.mode);
    DataSet& set = graph.NewDataSetRecord();
    set.pen = 1;
    set.lineCode = line_code::Solid;
    set.curveCode = static_cast<std::int16_t>(curveCode);
    const int first = graph.NextPointIndex();
    for (int i = 0; i < kPoints; ++i) {
      const float x = i * 0.001f;
      graph.points.X[first + i] = x;
      graph.points.Y[first + i] = 3 * std::sin(x) * std::exp(-x / 6);
    }
    graph.CommitDataSet(kPoints);
  }

  Graph graph{GraphLimits{kPoints, 10, 5, 5, 10}};
  Display display;
  GraphicsScreen screen;
  SilentSound sound;
  ScreenCanvas canvas{screen, display, sound};
};

using DrawFn = void (*)(const DrawDevice&, Graph&, int, bool);

void DrawFit(const DrawDevice& device, Graph& graph, int set, bool erase) {
  DrawPolynomialFit(device, graph, set, erase);
}

// Each drawing fits or splines afresh unless redraw: the graph's kept curves are dropped before it.
void OnScreen(benchmark::State& state, int curveCode, DrawFn draw, bool redraw = false) {
  Rig rig(curveCode);
  const DrawDevice device{DeviceScreen, &rig.canvas, nullptr};
  draw(device, rig.graph, 1, false);
  for (auto _ : state) {
    if (!redraw) rig.graph.curveMemo.reset();
    draw(device, rig.graph, 1, false);
    benchmark::DoNotOptimize(rig.screen.Pixels().data());
  }
}

void OnPlot(benchmark::State& state, int curveCode, DrawFn draw, bool redraw = false) {
  Rig rig(curveCode);
  std::size_t bytes = 0;
  if (redraw) {
    PlotChannel plot;
    draw(DrawDevice{DeviceHP, nullptr, &plot}, rig.graph, 1, false);
  }
  for (auto _ : state) {
    if (!redraw) rig.graph.curveMemo.reset();
    PlotChannel plot;
    draw(DrawDevice{DeviceHP, nullptr, &plot}, rig.graph, 1, false);
    bytes = plot.Text().size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_CubicSplineScreen(benchmark::State& s) { OnScreen(s, curve_code::CubicSpline, DrawCubicSpline); }
void BM_CubicSplinePlot(benchmark::State& s) { OnPlot(s, curve_code::CubicSpline, DrawCubicSpline); }
void BM_BSplineScreen(benchmark::State& s) { OnScreen(s, curve_code::BSpline, DrawBSpline); }
void BM_BSplinePlot(benchmark::State& s) { OnPlot(s, curve_code::BSpline, DrawBSpline); }
void BM_P9FitScreen(benchmark::State& s) { OnScreen(s, -9, DrawFit); }
void BM_P9FitPlot(benchmark::State& s) { OnPlot(s, -9, DrawFit); }
// The screen drawn again with the set and axes unchanged, as every later showing of the graph,
// and the plot after the screen.
void BM_P9FitScreenRedraw(benchmark::State& s) { OnScreen(s, -9, DrawFit, true); }
void BM_CubicSplineScreenRedraw(benchmark::State& s) {
  OnScreen(s, curve_code::CubicSpline, DrawCubicSpline, true);
}
void BM_CubicSplinePlotRedraw(benchmark::State& s) {
  OnPlot(s, curve_code::CubicSpline, DrawCubicSpline, true);
}
void BM_BSplineScreenRedraw(benchmark::State& s) { OnScreen(s, curve_code::BSpline, DrawBSpline, true); }

// The decomposition and solve alone.
void BM_SvdFitP9(benchmark::State& state) {
  std::vector<float> x(kPoints), y(kPoints);
  for (int i = 0; i < kPoints; ++i) {
    x[i] = i * 0.001f;
    y[i] = 3 * std::sin(x[i]) * std::exp(-x[i] / 6);
  }
  for (auto _ : state) {
    PolynomialFit fit = SvdFit(x, y, 10);
    benchmark::DoNotOptimize(fit.a.data());
  }
}

// The spline computation and sampling alone, into a kept vector.
void BM_CubicSplineCurve(benchmark::State& state) {
  std::vector<float> x(kPoints), y(kPoints);
  for (int i = 0; i < kPoints; ++i) {
    x[i] = i * 0.001f;
    y[i] = 3 * std::sin(x[i]) * std::exp(-x[i] / 6);
  }
  std::vector<CurvePoint> curve;
  for (auto _ : state) {
    curve.clear();
    CubicSplineCurve(x, y, curve);
    benchmark::DoNotOptimize(curve.data());
  }
}

BENCHMARK(BM_CubicSplineScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CubicSplinePlot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BSplineScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BSplinePlot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_P9FitScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_P9FitPlot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_P9FitScreenRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CubicSplineScreenRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CubicSplinePlotRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BSplineScreenRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CubicSplineCurve)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SvdFitP9)->Unit(benchmark::kMillisecond);

}  // namespace
