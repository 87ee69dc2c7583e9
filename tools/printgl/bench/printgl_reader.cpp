// The reading of a plot as VELGRA writes its data sets, one "PA x y PD;" line a point with
// decimals in both coordinates (the 32,000 lines of a spline of 16,000 points), in this process:
// the reader alone, the plotter over it, and the EPS written from the drawing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "eps_writer.h"
#include "hpgl_reader.h"
#include "layout.h"
#include "options.h"
#include "plotter.h"

namespace {

const std::string& SplinePlot() {
  static const std::string text = [] {
    std::string s = "IN;CS 10;SP 2 VS 50 IP 3136  1422  8736  7022 \x03\r\nSC 0  15000 -15000  15000 PA 0 -15000 PD\r\n";
    char line[64];
    for (int i = 0; i < 32000; ++i) {
      const double x = i * 0.46876, t = i / 3200.0;
      const double y = 900 * (t - 5) * (t - 2) * (t - 8) / 10 + 3000 * std::sin(7 * t) - 200;
      std::snprintf(line, sizeof line, "PA %.7g %.7g PD;\r\n", x, y);
      s += line;
    }
    return s + "PU;SP 0;\r\n";
  }();
  return text;
}

void BM_ReadSpline32k(benchmark::State& state) {
  for (auto _ : state) {
    printgl::HpglReader reader(SplinePlot());
    printgl::Command c;
    double sum = 0;
    while (reader.Next(c))
      for (double v : c.params) sum += v;
    benchmark::DoNotOptimize(sum);
  }
}
void BM_RunPlotSpline32k(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(printgl::RunPlot(SplinePlot()).xy.size());
}
void BM_WriteEpsSpline32k(benchmark::State& state) {
  const printgl::Options o;
  const printgl::Drawing d = printgl::RunPlot(SplinePlot());
  const printgl::Layout l = printgl::MakeLayout(d, o);
  std::FILE* sink = std::fopen("/dev/null", "wb");
  for (auto _ : state) benchmark::DoNotOptimize(printgl::WriteEps(sink, d, l, o, "bench"));
  std::fclose(sink);
}

BENCHMARK(BM_ReadSpline32k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunPlotSpline32k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteEpsSpline32k)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
