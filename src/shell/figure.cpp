#include "shell/figure.h"
#include "shell/program.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <ostream>

#include "base/runtime_error.h"
#include "entry/check_settings.h"
#include "forms/colour_roles.h"
#include "model/graph_file.h"
#include "output/hpgl_plot.h"
#include "platform/text_screen.h"
#include "render/caption_text.h"
#include "render/plot_channel.h"

namespace velgra {
namespace {

std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

// The last path component.
std::string_view BaseName(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Everything up to and including the last "/", or "" for the current directory.
std::string DirName(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string Stem(std::string_view path) {
  std::string_view base = BaseName(path);
  const auto dot = base.rfind('.');
  if (dot != std::string_view::npos && dot > 0) base = base.substr(0, dot);
  return std::string(base);
}

// A batch plot is never abandoned and the settings check's error screen is never waited on.
class NoKeys : public Keyboard {
 public:
  std::optional<Key> Poll() override { return std::nullopt; }
  Key Wait() override { return Key::Char('\r'); }
  std::optional<Key> WaitUntil(double) override { return std::nullopt; }
  void Discard() override {}
};

// A file failure in plain words.
std::string Reason(const RuntimeError& e) {
  switch (e.code()) {
    case errc::FileNotFound: return "file not found";
    case errc::DiskFull: return "disk full";
    case errc::BadFileName: return "bad file name";
    case errc::TooManyFiles: return "too many open files";
    case errc::PermissionDenied: return "permission denied";
    case errc::DiskNotReady: return "device not ready";
    case errc::MediaError: return "input/output error";
    case errc::PathFileAccess: return "path/file access error";
    default: return e.what();
  }
}

// The first line of the settings check's list, without its "ERROR:".
std::optional<std::string> SettingsError(const Graph& graph) {
  Graph copy = graph;
  TextScreen screen;
  NoKeys keys;
  bool defined = false;
  if (CheckSettings(screen, keys, ColourRoles::Mono(), copy, defined) == 0) return std::nullopt;
  std::string line = screen.ReadText(10, 1, TextScreen::Cols);
  line.erase(line.find_last_not_of(' ') + 1);
  line.erase(0, line.find_first_not_of(' '));
  if (line.starts_with("ERROR:")) line.erase(0, line.find_first_not_of(' ', 6));
  return line;
}

struct Failure {
  std::string message;  // the whole line, file name first
};

class FigureMaker {
 public:
  FigureMaker(Os& os, const FigureOptions& options, std::string tempTag, std::string tempDir,
              std::ostream& out)
      : os_(os), options_(options), programDir_(os.ProgramDir()),
        penWidth_(PenWidthOptionIn(os, programDir_)), font_(os, programDir_),
        tempTag_(std::move(tempTag)), tempDir_(std::move(tempDir)), out_(out) {}

  // Throws Failure.
  void Make(const FigureJob& job) {
    Graph graph = ReadGraph(job.graphFile);
    const bool toStdout = job.output == "-";
    const std::string base = (toStdout ? tempDir_ : DirName(job.output)) + "." +
                             std::string(toStdout ? "velgra" : BaseName(job.output)) + "." +
                             tempTag_ + "." + std::to_string(count_++);
    Temp plot{os_, base + ".pgl"}, figure{os_, base + "." + std::string(FigureExtension(job.format))};

    std::unique_ptr<TextWriter> writer;
    try {
      writer = os_.OpenWrite(plot.path);
    } catch (const RuntimeError& e) {
      // Nothing is found when a file is created but its directory.
      throw Failure{job.output + ": " + (e.code() == errc::FileNotFound ? "no such directory" : Reason(e))};
    }
    try {
      PlotChannel channel(std::move(writer));
      NoKeys keys;
      WritePlot(channel, graph, font_, keys);
      channel.Close();
    } catch (const RuntimeError& e) {
      // The plot's own files (the Greek font) and numeric faults, as well as a full disk.
      throw Failure{job.output + ": " + Reason(e) + (e.detail().empty() ? "" : " (" + e.detail() + ")")};
    }

    const std::string* done = &plot.path;
    if (job.format != FigureFormat::Hpgl) {
      Printgl(job, FigureCommand(job.format, options_, programDir_, figure.path, penWidth_, plot.path));
      if (!os_.FileExists(figure.path)) throw Failure{job.output + ": printgl wrote nothing"};
      done = &figure.path;
    }
    try {
      if (toStdout) {
        std::ifstream in(*done, std::ios::binary);
        out_ << in.rdbuf();
        out_.flush();
        if (!out_) throw Failure{"-: cannot write the figure to standard output"};
      } else {
        os_.RenameFile(*done, job.output);
      }
    } catch (const RuntimeError& e) {
      throw Failure{job.output + ": " + Reason(e)};
    }
  }

 private:
  // A temporary file, gone when the figure is made or has failed.
  struct Temp {
    Os& os;
    std::string path;
    ~Temp() {
      try {
        if (os.FileExists(path)) os.DeleteFile(path);
      } catch (const RuntimeError&) {
      }
    }
  };

  Graph ReadGraph(const std::string& file) {
    // The graph a new session starts with, in the chosen orientation.
    Graph graph;
    graph.FreePoints = graph.MaxPoints;
    graph.FreeLimits = graph.MaxLimits;
    graph.MaxPen = MaxPenNumber;
    graph.setup.Portrait = options_.portrait;
    try {
      if (!os_.FileExists(file)) throw RuntimeError(errc::FileNotFound);
      RetrieveGraphFile(os_, file, graph);
    } catch (const GraphFileError& e) {
      // The retrieve screen's reason, which names the line itself.
      std::string reason = e.what();
      const std::string own = "Line " + std::to_string(e.line) + ": ";
      if (reason.starts_with(own)) reason.erase(0, own.size());
      throw Failure{file + ": line " + std::to_string(e.line) + ": " + reason};
    } catch (const RuntimeError& e) {
      throw Failure{file + ": " + Reason(e)};
    }
    if (const auto error = SettingsError(graph)) throw Failure{file + ": " + *error};
    if (const std::string_view problem = PaperProblem(graph.setup); !problem.empty())
      throw Failure{file + ": " + std::string(problem)};
    return graph;
  }

  void Printgl(const FigureJob& job, const std::vector<std::string>& argv) {
    // Its report is not the figure: standard output may be carrying the figure itself.
    const int status = os_.Run(argv, std::string("/dev/null"));
    if (status == 127) throw Failure{job.output + ": cannot run " + argv.front()};
    if (status != 0)
      throw Failure{job.output + ": printgl could not write it (exit status " + std::to_string(status) + ")"};
  }

  Os& os_;
  const FigureOptions& options_;
  std::string programDir_;
  std::string penWidth_;
  GreekFont font_;
  std::string tempTag_, tempDir_;
  std::ostream& out_;
  int count_ = 0;
};

}  // namespace

std::optional<FigureFormat> FigureFormatNamed(std::string_view name) {
  const std::string n = Lower(name);
  if (n == "pgl" || n == "hpgl") return FigureFormat::Hpgl;
  if (n == "eps") return FigureFormat::Eps;
  if (n == "ps") return FigureFormat::Ps;
  if (n == "pdf") return FigureFormat::Pdf;
  if (n == "svg") return FigureFormat::Svg;
  if (n == "png") return FigureFormat::Png;
  if (n == "pcx") return FigureFormat::Pcx;
  return std::nullopt;
}

std::optional<FigureFormat> FigureFormatOf(std::string_view path) {
  const std::string_view base = BaseName(path);
  const auto dot = base.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  return FigureFormatNamed(base.substr(dot + 1));
}

std::string_view FigureExtension(FigureFormat format) {
  switch (format) {
    case FigureFormat::Hpgl: return "pgl";
    case FigureFormat::Eps: return "eps";
    case FigureFormat::Ps: return "ps";
    case FigureFormat::Pdf: return "pdf";
    case FigureFormat::Svg: return "svg";
    case FigureFormat::Png: return "png";
    case FigureFormat::Pcx: return "pcx";
  }
  return "";
}

bool WantsFigures(const std::vector<std::string>& args) {
  return std::any_of(args.begin(), args.end(), [](const std::string& a) {
    return a == "--output" || a.starts_with("--output=");
  });
}

FigureArgs ParseFigureArgs(const std::vector<std::string>& args) {
  FigureArgs r;
  FigureOptions& o = r.options;
  bool haveOutput = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i];
    std::optional<std::string> glued;
    if (a.starts_with("--")) {
      if (const auto eq = a.find('='); eq != std::string::npos) {
        glued = a.substr(eq + 1);
        a.resize(eq);
      }
    }
    auto value = [&](std::string& out) {
      if (glued) {
        out = *glued;
        return true;
      }
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    auto fail = [&](std::string message) {
      r.usageError = std::move(message);
      return r;
    };
    auto flag = [&](bool& b) {
      if (glued) return false;
      b = true;
      return true;
    };
    std::string v;
    if (a == "--output") {
      if (!value(v) || v.empty()) return fail("--output needs a file, a directory/ or -");
      o.output = v;
      haveOutput = true;
    } else if (a == "--format") {
      if (!value(v)) return fail("--format needs a name: pgl, eps, ps, pdf, svg, png or pcx");
      o.format = FigureFormatNamed(v);
      if (!o.format) return fail("unknown format " + v + " (pgl, eps, ps, pdf, svg, png or pcx)");
    } else if (a == "--dpi") {
      if (!value(v)) return fail("--dpi needs a number");
      std::size_t used = 0;
      int dpi = 0;
      try {
        dpi = std::stoi(v, &used);
      } catch (const std::exception&) {
        used = 0;
      }
      if (used != v.size() || dpi < 10 || dpi > 2400) return fail("--dpi takes 10 to 2400, not " + v);
      o.dpi = dpi;
    } else if (a == "--paper") {
      if (!value(v)) return fail("--paper needs letter or a4");
      v = Lower(v);
      if (v != "letter" && v != "a4") return fail("--paper takes letter or a4, not " + v);
      o.paper = v;
    } else if (a == "--portrait") {
      if (!flag(o.portrait)) return fail("--portrait takes no value");
    } else if (a == "--page") {
      if (!flag(o.page)) return fail("--page takes no value");
    } else if (a == "--colour" || a == "--color") {
      if (!flag(o.colour)) return fail("--colour takes no value");
    } else if (a.starts_with("-") && a != "-") {
      return fail("unknown option " + args[i] + " with --output");
    } else {
      o.graphFiles.push_back(a);
    }
  }
  if (!haveOutput) r.usageError = "--output is missing";
  else if (o.graphFiles.empty()) r.usageError = "no graph file to draw";
  return r;
}

FigurePlan PlanFigures(const FigureOptions& o, bool outputIsDir) {
  FigurePlan plan;
  const bool toStdout = o.output == "-";
  if (!outputIsDir && o.output.back() == '/') outputIsDir = true;
  if (o.graphFiles.size() > 1 && !outputIsDir) {
    plan.usageError = "several graph files need --output DIR/";
    return plan;
  }
  std::optional<FigureFormat> format = o.format;
  if (!format && !toStdout && !outputIsDir) {
    format = FigureFormatOf(o.output);
    if (!format) {
      plan.usageError = "cannot tell the format of " + o.output +
                        " (use .pgl .eps .ps .pdf .svg .png .pcx or --format)";
      return plan;
    }
  }
  if (!format) {
    plan.usageError = std::string(toStdout ? "--output -" : "--output DIR/") + " needs --format";
    return plan;
  }
  for (const std::string& file : o.graphFiles) {
    FigureJob job{file, o.output, *format};
    if (outputIsDir) {
      std::string dir = o.output;
      if (dir.back() != '/') dir += '/';
      job.output = dir + Stem(file) + "." + std::string(FigureExtension(*format));
    }
    plan.jobs.push_back(job);
  }
  return plan;
}

bool FigureTrimmed(FigureFormat format, const FigureOptions& options) {
  switch (format) {
    case FigureFormat::Hpgl:
    case FigureFormat::Ps: return false;
    case FigureFormat::Eps:
    case FigureFormat::Pdf:
    case FigureFormat::Svg:
    case FigureFormat::Png:
    case FigureFormat::Pcx: return !options.page;
  }
  return false;
}

std::vector<std::string> FigureCommand(FigureFormat format, const FigureOptions& options,
                                       const std::string& programDir, const std::string& target,
                                       std::string_view penWidthOption, const std::string& plotFile) {
  // F9's whole-page EPS run with the format switch changed, and --trim for a window round the
  // drawing: printgl measures it itself, giving the window F9's two runs give.
  std::vector<std::string> argv =
      ConvertCommand(PlotKind::EpsPage, programDir, target, penWidthOption, {}, {}, plotFile);
  const std::string dpi = std::to_string(options.dpi) + "," + std::to_string(options.dpi);
  switch (format) {
    case FigureFormat::Hpgl:
    case FigureFormat::Eps:
    case FigureFormat::Ps: argv[1] = "/FS"; break;
    case FigureFormat::Pdf: argv[1] = "/FPDF"; break;
    case FigureFormat::Svg: argv[1] = "/FSVG"; break;
    case FigureFormat::Png: argv[1] = "/FPNG" + dpi; break;
    case FigureFormat::Pcx: argv[1] = "/FZ" + dpi; break;
  }
  auto before = [&](std::initializer_list<std::string> more) { argv.insert(argv.end() - 1, more); };
  // The EPS names the plot file F9 hands to printgl, whatever this one is called.
  if (format == FigureFormat::Eps || format == FigureFormat::Ps) before({"--title", std::string(TempPlotFile)});
  if (FigureTrimmed(format, options)) before({"--trim"});
  if (options.colour) {
    std::erase(argv, std::string("/CKKKKKKKK"));
    before({"--colour"});
  }
  if (!options.paper.empty()) before({"--paper", options.paper});
  return argv;
}

int MakeFigures(Os& os, const FigureOptions& options, const std::vector<FigureJob>& jobs,
                const std::string& tempTag, const std::string& tempDir, std::ostream& out,
                std::ostream& err) {
  FigureMaker maker(os, options, tempTag, tempDir, out);
  int status = 0;
  for (const FigureJob& job : jobs) {
    try {
      maker.Make(job);
    } catch (const Failure& f) {
      err << f.message << "\n";
      status = 1;
    }
  }
  return status;
}

const char* const FigureUsage =
    "figures (no terminal, no screen):\n"
    "  velgra FILE.GRF --output OUT [options]     the plot of FILE.GRF to OUT\n"
    "  velgra A.GRF B.GRF ... --output DIR/ --format NAME   one figure per file, named after it\n"
    "  --output OUT     OUT's extension gives the format: .pgl/.hpgl (HP-GL, as F9 G writes it),\n"
    "                   .eps (trimmed to the drawing), .ps (the whole page), .pdf .svg .png .pcx\n"
    "                   (trimmed); - writes to standard output (needs --format)\n"
    "  --format NAME    pgl, eps, ps, pdf, svg, png or pcx, whatever OUT's extension\n"
    "  --portrait       portrait orientation (landscape by default, as F9)\n"
    "  --page           the whole page instead of a window round the drawing\n"
    "  --dpi N          dots per inch of PNG and PCX (default 300)\n"
    "  --colour         the pens in the screen's pen colours (black by default)\n"
    "  --paper letter|a4   the paper of a whole page (default: printgl's, letter)\n"
    "  exit status: 0 written, 1 a graph file unreadable or a figure not written (one line on\n"
    "  stderr each: FILE: line N: reason), 2 a usage error\n";

}  // namespace velgra
