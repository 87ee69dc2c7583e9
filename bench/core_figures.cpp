// 100 graph files to figures in one call of the velgra binary, as a whole process: the example
// graphs copied 25 times each, `velgra *.grf --output DIR/ --format F`. items_per_second is
// files per second. HP-GL is velgra alone; EPS and PS add one printgl run per figure (a trimmed
// EPS is printgl --trim, which measures the drawing itself where F9 runs printgl twice).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "velgra_process.h"

namespace {

void BM_HundredGraphFiles(benchmark::State& state, const char* format) {
  namespace fs = std::filesystem;
  std::string tmpl = (fs::temp_directory_path() / "velgra-bench-XXXXXX").string();
  const std::string dir = mkdtemp(tmpl.data());
  fs::create_directory(dir + "/out");

  std::vector<std::string> args = {VELGRA_BINARY};
  const char* examples[] = {"decay", "polyfit", "power", "spline"};
  for (int i = 0; i < 100; ++i) {
    const std::string name = dir + "/" + examples[i % 4] + std::to_string(i) + ".grf";
    fs::copy_file(std::string(VELGRA_SOURCE_DIR) + "/examples/" + examples[i % 4] + ".grf", name);
    args.push_back(name);
  }
  for (const char* a : {"--output", "", "--format", ""}) args.push_back(a);
  args[args.size() - 3] = dir + "/out/";
  args.back() = format;
  velgra::bench::VelgraProcess velgra(args);
  velgra.RunEach(state, 0, "velgra did not write every figure");
  state.SetItemsProcessed(state.iterations() * 100);
  std::size_t figures = 0;
  for (const auto& entry : fs::directory_iterator(dir + "/out")) figures += entry.is_regular_file();
  if (figures != 100) state.SkipWithError("not 100 figures");
  fs::remove_all(dir);
}
BENCHMARK_CAPTURE(BM_HundredGraphFiles, hpgl, "pgl")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_HundredGraphFiles, eps, "eps")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_HundredGraphFiles, ps, "ps")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
