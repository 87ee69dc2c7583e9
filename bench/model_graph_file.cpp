// Saving and retrieving a graph of 16000 points through a real file. Target: at most 20 ms each.
// "Typed" points are decimals of a data file (seven digits carry them); "computed" points are
// function values that need eight or nine digits.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "model/graph_file.h"

namespace {

using namespace velgra;

constexpr int kPoints = 16000;
constexpr int kSets = 8;  // 2000 points each, the last two with error bars

Graph BigGraph(bool computed) {
  Graph g{GraphLimits{.MaxPoints = kPoints + 2 * kSets, .MaxLimits = 4000}};
  g.setup.axisWindow = g.setup.pickWindow = AxisWindow{0, 160, -4, 4};
  // The ranges as the settings form would leave them, so the file passes the reader's checks.
  g.setup.xMin = 0, g.setup.xMax = 160, g.setup.yMin = -4, g.setup.yMax = 4;
  const int n = kPoints / kSets;
  int point = 0;
  for (int k = 1; k <= kSets; ++k) {
    DataSet& d = g.NewDataSetRecord();
    d.structureText = k > kSets - 2 ? "+-xy" : "1,2";
    d.fileName = "set" + std::to_string(k) + ".dat";
    const int s = g.NextPointIndex();
    for (int i = 0; i < n; ++i, ++point) {
      const double x = point * 0.01;
      const double y = 3 * std::sin(x) * std::exp(-x / 60);
      const float fx = computed ? static_cast<float>(x) : std::stof(std::to_string(std::round(x * 100) / 100));
      const float fy = computed ? static_cast<float>(y) : std::stof(std::to_string(std::round(y * 1e5) / 1e5));
      g.points.X[static_cast<std::size_t>(s + i)] = fx;
      g.points.Y[static_cast<std::size_t>(s + i)] = fy;
      if (k > kSets - 2) {
        const std::size_t j = static_cast<std::size_t>(g.LimitCount + i + 1);
        g.limits.lowerX[j] = fx - .01f, g.limits.upperX[j] = fx + .01f;
        g.limits.lowerY[j] = fy * .95f, g.limits.upperY[j] = fy * 1.05f;
      }
    }
    g.CommitDataSet(n);
  }
  for (int c = 1; c <= 30; ++c) {
    Caption& cap = g.NewCaptionRecord();
    cap.text = "Caption " + std::to_string(c) + " with \\a and x^2_";
    cap.justification = "LB";
    g.CommitCaption();
  }
  return g;
}

std::string ScratchFile() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "velgra-bench-grf-XXXXXX").string();
  return std::string(mkdtemp(tmpl.data())) + "/BIG.GRF";
}

void Save(benchmark::State& state, bool computed) {
  PosixOs os;
  const Graph g = BigGraph(computed);
  const std::string path = ScratchFile();
  for (auto _ : state) SaveGraphFile(os, path, g);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

void Retrieve(benchmark::State& state, bool computed) {
  PosixOs os;
  const std::string path = ScratchFile();
  SaveGraphFile(os, path, BigGraph(computed));
  Graph g = BigGraph(false);
  for (auto _ : state) {
    RetrieveGraphFile(os, path, g);
    benchmark::DoNotOptimize(g.points.Y[kPoints / 2]);
  }
  std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

BENCHMARK_CAPTURE(Save, typed, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Save, computed, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Retrieve, typed, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Retrieve, computed, true)->Unit(benchmark::kMillisecond);

}  // namespace
