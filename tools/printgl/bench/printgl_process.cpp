// printgl as a whole process, side by side with hp2xx on the same files: a VELGRA plot with a
// data set of 16000 points to EPS and to a trimmed 300 dpi PCX, and one of 1,000,000 points to
// EPS, and one of 1000 points (the F9 E plot) to EPS. A noisy data set of 100,000 points as one PD to 300 dpi PCX and PNG. Also the reading and
// the EPS writing of the large plot in this process, and the whole conversion of the small one.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "eps_writer.h"
#include "layout.h"
#include "options.h"
#include "plotter.h"
#include "sample_plot.h"

extern char** environ;

namespace {

struct Files {
  std::string dir, small, large, noisy, noisyHp2xx, pcxWindow, page;
  std::string smallText, largeText, pageText;
};

bool Run(const std::vector<std::string>& args) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  int status = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) ::waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  return status == 0;
}

const Files& TheFiles() {
  static const Files files = [] {
    Files f;
    char tmpl[] = "/tmp/printgl-bench-XXXXXX";
    f.dir = ::mkdtemp(tmpl);
    f.small = f.dir + "/small.pgl";
    f.large = f.dir + "/large.pgl";
    f.smallText = printgl::sample::WholePlot(16000);
    f.largeText = printgl::sample::WholePlot(1000000);
    f.page = f.dir + "/page.pgl";
    f.pageText = printgl::sample::WholePlot(1000);
    std::ofstream(f.page, std::ios::binary) << f.pageText;
    std::ofstream(f.small, std::ios::binary) << f.smallText;
    std::ofstream(f.large, std::ios::binary) << f.largeText;
    // One PU, then one PD through every point, in a clipping window; hp2xx gets it without the
    // window, which it does not take.
    std::mt19937 random(1);
    std::uniform_real_distribution<double> noise(-3000, 3000);
    constexpr int kNoisy = 100000;
    std::string points;
    char buf[64];
    for (int i = 0; i < kNoisy; ++i) {
      std::snprintf(buf, sizeof buf, "%s%.1f,%.1f", i == 1 ? ";PD " : i > 1 ? "," : "", 15000.0 * i / (kNoisy - 1),
                    7500 + noise(random));
      points += buf;
    }
    const std::string head = "IN;SP 3;IP 3136,1422,8736,7022;SC 0,15000,0,15000;";
    f.noisy = f.dir + "/noisy.pgl";
    f.noisyHp2xx = f.dir + "/noisy-hp2xx.pgl";
    std::ofstream(f.noisy, std::ios::binary) << head << "IW 3136,1422,8736,7022;PU " << points << ";PU;SP 0;\n";
    std::ofstream(f.noisyHp2xx, std::ios::binary) << head << "PU " << points << ";PU;SP 0;\n";
    // The window VELGRA would pass after its measuring run, for a landscape plot: h,w.
    printgl::Options o;
    const printgl::Drawing d = printgl::RunPlot(f.smallText);
    const printgl::Layout l = printgl::MakeLayout(d, o);
    f.pcxWindow = std::to_string(l.ink.Height() + 0.05) + "," + std::to_string(l.ink.Width() + 0.05);
    return f;
  }();
  return files;
}

std::vector<std::string> PrintglEps(const std::string& plot, const std::string& out) {
  return {PRINTGL_BINARY, "/FS", "/D" + out, "/M1", "/O3", "/CKKKKKKKK", "/S00000000", "/WABCDEFGH", "/P" + plot, "/XS"};
}

void Process(benchmark::State& state, const std::vector<std::string>& args) {
  if (!Run(args)) {
    state.SkipWithError(("cannot run " + args[0]).c_str());
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(Run(args));
}

// Start-up alone: what every run VELGRA makes pays first.
void BM_PrintglVersion(benchmark::State& state) { Process(state, {PRINTGL_BINARY, "--version"}); }
void BM_Printgl16kEps(benchmark::State& state) {
  const Files& f = TheFiles();
  Process(state, PrintglEps(f.small, f.dir + "/a.eps"));
}
void BM_Printgl1kEps(benchmark::State& state) {
  const Files& f = TheFiles();
  Process(state, PrintglEps(f.page, f.dir + "/p.eps"));
}
void BM_Hp2xx16kEps(benchmark::State& state) {
  const Files& f = TheFiles();
  Process(state, {"hp2xx", "-q", "-m", "eps", "-t", "-f", f.dir + "/b.eps", f.small});
}
void BM_Printgl16kMeasure(benchmark::State& state) {
  const Files& f = TheFiles();
  Process(state, PrintglEps(f.small, "nul"));
}
void BM_Printgl16kPcx300(benchmark::State& state) {
  const Files& f = TheFiles();
  Process(state, {PRINTGL_BINARY, "/FZ300,300", "/D" + f.dir + "/a.pcx", "/MF1.0", "/O2", "/L" + f.pcxWindow,
                  "/CKKKKKKKK", "/S00000000", "/WABCDEFGH", "/P" + f.small, "/XS"});
}
void BM_Hp2xx16kPcx300(benchmark::State& state) {
  const Files& f = TheFiles();
  Process(state, {"hp2xx", "-q", "-m", "pcx", "-t", "-d", "300", "-f", f.dir + "/b.pcx", f.small});
}
void BM_Printgl1mEps(benchmark::State& state) {
  const Files& f = TheFiles();
  Process(state, PrintglEps(f.large, f.dir + "/c.eps"));
}
void BM_Hp2xx1mEps(benchmark::State& state) {
  const Files& f = TheFiles();
  Process(state, {"hp2xx", "-q", "-m", "eps", "-t", "-f", f.dir + "/d.eps", f.large});
}

void BM_Printgl100kNoisyPcx300(benchmark::State& state) {
  const Files& f = TheFiles();
  Process(state, {PRINTGL_BINARY, "/FZ300,300", "/D" + f.dir + "/n.pcx", "/MF1.0", "/O2", "/CKKKKKKKK", "/S00000000",
                  "/WABCDEFGH", "/P" + f.noisy, "/XS"});
}
void BM_Printgl100kNoisyPng300(benchmark::State& state) {
  const Files& f = TheFiles();
  Process(state, {PRINTGL_BINARY, "/FPNG300,300", "/D" + f.dir + "/n.png", "/MF1.0", "/O2", "/CKKKKKKKK", "/S00000000",
                  "/WABCDEFGH", "/P" + f.noisy, "/XS"});
}
void BM_Hp2xx100kNoisyPcx300(benchmark::State& state) {
  const Files& f = TheFiles();
  Process(state, {"hp2xx", "-q", "-m", "pcx", "-t", "-d", "300", "-f", f.dir + "/h.pcx", f.noisyHp2xx});
}

void BM_RunPlot1m(benchmark::State& state) {
  const Files& f = TheFiles();
  for (auto _ : state) benchmark::DoNotOptimize(printgl::RunPlot(f.largeText).xy.size());
}
void BM_WriteEps1m(benchmark::State& state) {
  const Files& f = TheFiles();
  const printgl::Options o;
  const printgl::Drawing d = printgl::RunPlot(f.largeText);
  const printgl::Layout l = printgl::MakeLayout(d, o);
  for (auto _ : state) {
    std::FILE* sink = std::fopen((f.dir + "/e.eps").c_str(), "wb");
    benchmark::DoNotOptimize(printgl::WriteEps(sink, d, l, o, "bench"));
    std::fclose(sink);
  }
}

BENCHMARK(BM_PrintglVersion)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Printgl1kEps)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Printgl16kEps)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Hp2xx16kEps)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Printgl16kMeasure)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Printgl16kPcx300)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Hp2xx16kPcx300)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Printgl1mEps)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Hp2xx1mEps)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Printgl100kNoisyPcx300)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Printgl100kNoisyPng300)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Hp2xx100kNoisyPcx300)->Unit(benchmark::kMillisecond)->UseRealTime();
// The 1000-point plot from its text to its EPS in this process: reading, running, laying out and
// writing. The glyphs of its labels are made once in the process, so only the first round has them.
void BM_Eps1kConversion(benchmark::State& state) {
  const Files& f = TheFiles();
  const printgl::Options o;
  std::FILE* sink = std::fopen("/dev/null", "wb");
  for (auto _ : state) {
    const printgl::Drawing d = printgl::RunPlot(f.pageText);
    benchmark::DoNotOptimize(printgl::WriteEps(sink, d, printgl::MakeLayout(d, o), o, "bench"));
  }
  std::fclose(sink);
}

BENCHMARK(BM_RunPlot1m)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteEps1m)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Eps1kConversion)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const std::vector<std::string> rm = {"rm", "-rf", TheFiles().dir};
  Run(rm);
  return 0;
}
