// Start-up to the options menu as a whole process: the velgra binary with a key script of one key
// for the title, ending at the menu when the keys run out (exit status 3). Target: under 10 ms
// a run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "velgra_process.h"

namespace {

void BM_StartUpToOptionsMenu(benchmark::State& state) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "velgra-bench-XXXXXX").string();
  const std::string dir = mkdtemp(tmpl.data());
  const std::string script = dir + "/title.keys";
  std::ofstream(script) << "Enter\n";

  std::vector<std::string> args = {VELGRA_BINARY, "--keys", script, "--snap", dir};
  velgra::bench::VelgraProcess velgra(args);
  velgra.RunEach(state, 3, "velgra did not stop at the options menu");

  // The run ends with the menu on the screen.
  std::ifstream end(dir + "/end.txt");
  std::string line;
  for (int row = 0; row < 3 && std::getline(end, line); ++row) {
  }
  if (line.find("F1  Plot data in a disk file") == std::string::npos)
    state.SkipWithError("the last screen is not the options menu");
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartUpToOptionsMenu)->Unit(benchmark::kMillisecond);

}  // namespace
