// Reading a 16000-line data file into the graph, in each layout. Target: at most 2 ms a read of
// the x,y file (columns 1,2).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "entry/data_reader.h"

namespace {

using namespace velgra;

constexpr int kLines = 16000;

// The data files live in a scratch directory; records hold only their short names.
class BenchOs : public PosixOs {
 public:
  BenchOs() {
    char tmpl[] = "/tmp/velgra-bench-XXXXXX";
    dir_ = mkdtemp(tmpl);
    dir_ += "/";
    Write("xy.dat", [](int i, char* buf, std::size_t n) {
      const double x = i * 0.01;
      return std::snprintf(buf, n, "%.2f,%.5f\r\n", x, 3 * std::sin(x) * std::exp(-x / 60));
    });
    Write("bars.dat", [](int i, char* buf, std::size_t n) {
      const double x = i * 0.01;
      return std::snprintf(buf, n, "%.2f(0.01,0.01) %.5f(5%%,5%%)\r\n", x, 3 * std::sin(x) + 4);
    });
  }
  ~BenchOs() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

  std::unique_ptr<TextReader> OpenRead(const std::string& path) override {
    return PosixOs::OpenRead(dir_ + path);
  }

 private:
  template <typename Line>
  void Write(const std::string& name, Line line) {
    std::ofstream out(dir_ + name, std::ios::binary);
    out << "Time  Signal\r\n";
    char buf[96];
    for (int i = 0; i < kLines; ++i) out.write(buf, line(i, buf, sizeof buf));
  }
  std::string dir_;
};

void Read(benchmark::State& state, const char* file, int xColumn, int yColumn, const char* structure) {
  BenchOs os;
  // Every set takes two entries beside its points.
  Graph graph{GraphLimits{.MaxPoints = kLines + 2, .MaxLimits = kLines}};
  TextScreen screen;
  ColourRoles colours;
  for (auto _ : state) {
    graph.ResetGraph();
    DataSet& rec = graph.NewDataSetRecord();
    rec.fileName = file;
    rec.xColumn = static_cast<std::int16_t>(xColumn);
    rec.yColumn = static_cast<std::int16_t>(yColumn);
    rec.structureText = structure;
    const int status = ReadDataFile(graph, os, screen, colours);
    if (status != 0 || graph.dataSet(1).pointCount != kLines) {
      state.SkipWithError("the file was not read completely");
      break;
    }
    benchmark::DoNotOptimize(graph.points.Y.data());
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_ReadColumns(benchmark::State& s) { Read(s, "xy.dat", 1, 2, "1,2"); }
void BM_ReadAlternating(benchmark::State& s) { Read(s, "xy.dat", 1, 1, "1,1"); }
void BM_ReadXThenY(benchmark::State& s) { Read(s, "xy.dat", 0, 0, "0,0"); }
void BM_ReadErrorBars(benchmark::State& s) { Read(s, "bars.dat", 1, 2, "+-xy"); }

BENCHMARK(BM_ReadColumns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAlternating)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadXThenY)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadErrorBars)->Unit(benchmark::kMillisecond);

}  // namespace
