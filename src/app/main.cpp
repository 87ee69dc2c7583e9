// The velgra executable: reads its own options, picks a front end and runs the program.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "platform/headless/headless.h"
#include "platform/terminal/terminal.h"
#ifdef VELGRA_HAVE_WINDOW
#include "platform/window/window.h"
#endif
#include "shell/figure.h"
#include "shell/program.h"

namespace {

constexpr const char* kUsage =
    "usage: velgra [GRAPHFILE] [SWITCHES...] [options]\n"
    "  GRAPHFILE        a graph definition file to load at start-up (e.g. examples/x.grf)\n"
    "  SWITCHES         display switches: CGA EGA HERC VGA CO NOCO NOMEM (site code QWD)\n"
    "options:\n"
    "  --keys SCRIPT    run without a terminal, keys from SCRIPT (see README, key scripts)\n"
    "  --snap DIR       where a key script writes its snapshots (default: current directory)\n"
    "  --graph MODE     graph screen in the terminal: auto, braille, quadrant, sixel, kitty\n"
    "  --key-test       show each key as VELGRA decodes it\n"
    "  --window         run in a window of its own (Ctrl+Alt releases the keyboard grab)\n"
    "  --quiet          no sound in the window\n"
    "  --output OUT     write the graph file's plot to OUT and exit (see figures, below)\n"
    "  --help           this text\n"
    "  --version        the version\n";

struct Options {
  std::vector<std::string> words;
  std::string keys, snap = ".", graph = "auto";
  bool keyTest = false;
  bool window = false, quiet = false;
};

int Usage(const std::string& message) {
  std::cerr << "velgra: " << message << "\n" << kUsage;
  return 2;
}

void Help() { std::cout << kUsage << "\n" << velgra::FigureUsage; }

// velgra FILE.GRF ... --output OUT [options]: figures without a terminal.
int Figures(const std::vector<std::string>& args) {
  for (const std::string& a : args)
    if (a == "--help" || a == "-h") {
      Help();
      return 0;
    }
  auto usage = [](const std::string& message) {
    std::cerr << "velgra: " << message << " (velgra --help)\n";
    return 2;
  };
  const velgra::FigureArgs parsed = velgra::ParseFigureArgs(args);
  if (!parsed.usageError.empty()) return usage(parsed.usageError);
  const velgra::FigureOptions& o = parsed.options;
  std::error_code ec;
  const bool isDir = o.output != "-" && std::filesystem::is_directory(o.output, ec);
  const velgra::FigurePlan plan = velgra::PlanFigures(o, isDir);
  if (!plan.usageError.empty()) return usage(plan.usageError);
  std::string tempDir = "/tmp/";
  if (const char* t = std::getenv("TMPDIR"); t && *t) {
    tempDir = t;
    if (tempDir.back() != '/') tempDir += '/';
  }
  velgra::PosixOs os;
  try {
    return velgra::MakeFigures(os, o, plan.jobs, std::to_string(getpid()), tempDir, std::cout,
                               std::cerr);
  } catch (const velgra::RuntimeError& e) {
    std::cerr << "velgra: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (velgra::WantsFigures(args)) return Figures(args);
  Options opt;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    if (a == "--keys") {
      if (!value(opt.keys)) return Usage("--keys needs a script file");
    } else if (a == "--snap") {
      if (!value(opt.snap)) return Usage("--snap needs a directory");
    } else if (a == "--graph") {
      if (!value(opt.graph)) return Usage("--graph needs a mode");
    } else if (a == "--key-test") {
      opt.keyTest = true;
    } else if (a == "--window") {
      opt.window = true;
    } else if (a == "--quiet") {
      opt.quiet = true;
    } else if (a == "--help" || a == "-h") {
      Help();
      return 0;
    } else if (a == "--version") {
      std::cout << "VELGRA 6.01\n";
      return 0;
    } else if (a == "--format" || a == "--portrait" || a == "--page" || a == "--dpi" ||
               a == "--colour" || a == "--paper") {
      return Usage(a + " makes a figure: it needs --output OUT");
    } else if (a.rfind("--", 0) == 0) {
      return Usage("unknown option " + a);
    } else {
      opt.words.push_back(a);
    }
  }

  auto program = [&](velgra::Machine& machine) { return velgra::RunVelgra(machine, opt.words); };

  try {
    if (!opt.keys.empty()) {
      std::ifstream in(opt.keys, std::ios::binary);
      if (!in) {
        std::cerr << "velgra: cannot read key script " << opt.keys << "\n";
        return 2;
      }
      std::stringstream text;
      text << in.rdbuf();
      std::vector<velgra::headless::ScriptToken> tokens;
      try {
        tokens = velgra::headless::ParseScript(text.str());
      } catch (const velgra::headless::ScriptError& e) {
        std::cerr << "velgra: " << opt.keys << ": " << e.what() << "\n";
        return 2;
      }
      return velgra::headless::RunScript(std::move(tokens), opt.snap, program);
    }

    if (opt.window) {
#ifdef VELGRA_HAVE_WINDOW
      if (std::string why = velgra::window::NoDisplayReason(); !why.empty()) {
        std::cerr << "velgra: " << why << "\n";
        return 1;
      }
      if (opt.keyTest) return velgra::window::RunKeyTestInWindow();
      velgra::window::Options windowOptions;
      windowOptions.quiet = opt.quiet;
      return velgra::window::RunInWindow(windowOptions, program);
#else
      std::cerr << "velgra: --window is not built in (it needs SDL2 when VELGRA is built)\n";
      return 1;
#endif
    }
    auto view = velgra::terminal::ParseGraphView(opt.graph);
    if (!view) return Usage("unknown graph mode " + opt.graph);
    velgra::terminal::Options termOptions;
    termOptions.view = *view;
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
      std::cerr << "Cannot run VELGRA with this video monitor\n"
                   "You must have a  CGA, EGA, VGA or Hercules\n"
                   "(velgra needs a terminal; use --keys SCRIPT to run without one)\n";
      return 1;
    }
    if (opt.keyTest) return velgra::terminal::RunKeyTest(termOptions);
    return velgra::terminal::RunOnTerminal(termOptions, program);
  } catch (const velgra::RuntimeError& e) {
    std::cerr << "velgra: " << e.what() << "\n";
    return 1;
  } catch (const velgra::ProgramExit& e) {
    return e.status;
  }
}
