// The HP-GL of a whole plot with 16000 points (40 data sets of 400): frame, tics, scales, labels,
// titles, the data sets, a few captions and the closing line. Target: at most 5 ms a plot.
#include <benchmark/benchmark.h>

#include <cmath>
#include <unistd.h>

#include <cstdio>
#include <random>

#include "output/hpgl_plot.h"
#include "platform/keyboard.h"
#include "platform/os.h"

namespace {

using namespace velgra;

constexpr int kSets = 40;
constexpr int kPointsPerSet = 400;  // 16000 in all

class NoKeys : public Keyboard {
 public:
  std::optional<Key> Poll() override { return std::nullopt; }
  Key Wait() override { return Key::Char(keychar::Enter); }
  std::optional<Key> WaitUntil(double) override { return std::nullopt; }
  void Discard() override {}
};

enum class Mix { Lines, Symbols };

Graph MakeGraph(Mix mix) {
  Graph g{GraphLimits{.MaxPoints = kSets * (kPointsPerSet + 2) + 10, .MaxLimits = 10}};
  GraphSetup& s = g.setup;
  s.frameWidth = 20, s.frameHeight = 14;
  s.gridChoice = "N";
  s.labelChoice = "Y";
  s.xMin = 0, s.xMax = 1000, s.xInc = 100;
  s.yMin = -100, s.yMax = 100, s.yInc = 20;
  s.axisWindow = {0, 1000, -100, 100};
  s.xLabel = "Time (s)", s.yLabel = "Signal^2", s.topTitle = "Benchmark", s.bottomTitle = "16000 points";
  std::mt19937 rng(7);
  std::normal_distribution<float> noise(0, 3);
  for (int k = 0; k < kSets; ++k) {
    DataSet& r = g.NewDataSetRecord();
    r.pen = static_cast<std::int16_t>(1 + k % 8);
    r.curveCode = 0;
    r.structureText = "1,2";
    r.lineCode = static_cast<std::int16_t>(mix == Mix::Lines || k % 4 != 3 ? 1 + k % 7 : 1000 + '+');
    r.sizeA = 1, r.sizeB = 1.5f;
    const int first = g.NextPointIndex();
    for (int i = 0; i < kPointsPerSet; ++i) {
      const auto at = static_cast<std::size_t>(first + i);
      g.points.X[at] = 2.5f * static_cast<float>(i) + 1;
      g.points.Y[at] = 80 * std::sin(0.01f * static_cast<float>(i) + 0.4f * static_cast<float>(k)) + noise(rng);
    }
    g.CommitDataSet(kPointsPerSet);
  }
  for (int k = 0; k < 5; ++k) {
    Caption& c = g.NewCaptionRecord();
    c.pen = 1, c.charWidth = 1.5f, c.charHeight = 2.5f;
    c.anchorX = 100.0f * static_cast<float>(k + 1), c.anchorY = 50;
    c.justification = "LB", c.text = "Caption x^2";
    g.CommitCaption();
  }
  return g;
}

void BM_PlotToMemory(benchmark::State& state) {
  Graph g = MakeGraph(state.range(0) == 0 ? Mix::Lines : Mix::Symbols);
  GreekFont font{GreekFontTables{}};
  NoKeys keys;
  std::size_t bytes = 0;
  for (auto _ : state) {
    PlotChannel channel;
    WritePlot(channel, g, font, keys);
    bytes = channel.Text().size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PlotToMemory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Through the file writer, as for an HPGL file or the temporary plot file.
void BM_PlotToFile(benchmark::State& state) {
  Graph g = MakeGraph(Mix::Lines);
  GreekFont font{GreekFontTables{}};
  NoKeys keys;
  PosixOs os;
  char name[] = "/tmp/velgra-bench-XXXXXX";
  const int fd = mkstemp(name);
  if (fd >= 0) ::close(fd);
  for (auto _ : state) {
    PlotChannel channel(os.OpenWrite(name));
    WritePlot(channel, g, font, keys);
    channel.Close();
  }
  std::remove(name);
}
BENCHMARK(BM_PlotToFile)->Unit(benchmark::kMillisecond);

}  // namespace
