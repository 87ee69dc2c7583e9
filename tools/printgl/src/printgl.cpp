#include "printgl.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "cairo_steps.h"
#include "eps_writer.h"
#include "hpgl_reader.h"
#include "layout.h"
#include "options.h"
#include "plotter.h"
#include "report.h"

namespace printgl {
namespace {

constexpr off_t kMaxPlotFile = off_t{1} << 30;

// A plot file cut short while it is mapped faults (SIGBUS) where its pages were. The handler may
// only do what is safe in a signal: it says so in a line made ready beforehand, takes away the
// temporary output under way and ends the run with the plot file's status.
struct CutShortState {
  char message[1024];
  std::size_t length = 0;
  int errFd = 2;
  const char* base = nullptr;  // the mapping
  std::size_t size = 0;
  char temp[4096];  // the temporary output, while one is being written; empty otherwise
};
CutShortState cutShort;

extern "C" void OnPlotFault(int signal, siginfo_t* info, void*) {
  const char* at = static_cast<const char*>(info->si_addr);
  if (cutShort.base == nullptr || at < cutShort.base || at >= cutShort.base + cutShort.size) {
    // Not the plot file's: fault again with the default action.
    ::signal(signal, SIG_DFL);
    return;
  }
  [[maybe_unused]] const ssize_t w = ::write(cutShort.errFd, cutShort.message, cutShort.length);
  if (cutShort.temp[0] != '\0') ::unlink(cutShort.temp);
  ::_exit(ExitPlotFile);
}

// The temporary output the fault handler takes away: set once it exists, cleared once it is gone
// or renamed. A fault comes only from reading the plot, never between the steps here.
void MarkTemporary(const std::string& path) {
  const std::size_t n = path.size() < sizeof cutShort.temp ? path.size() : 0;
  std::memcpy(cutShort.temp, path.data(), n);
  cutShort.temp[n] = '\0';
}

// Writes through a temporary file beside the destination, renamed into place when complete, so a
// failed run leaves no half-written file. Devices and pipes are written directly.
bool WriteOutput(const std::string& path, const std::function<bool(std::FILE*)>& write, std::string& why) {
  struct stat st{};
  const bool direct = ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
  if (direct) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
      why = std::strerror(errno);
      return false;
    }
    bool ok = write(f);
    if (std::fclose(f) != 0) ok = false;
    if (!ok) why = "writing failed";
    return ok;
  }
  std::string temp = path + ".printgl-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  MarkTemporary(temp);
  std::FILE* f = ::fdopen(fd, "wb");
  if (f == nullptr) {
    why = std::strerror(errno);
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  // mkstemp makes the file private; give it the mode a new file would have.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  errno = 0;
  bool ok = write(f);
  const int savedErrno = errno;
  if (std::fclose(f) != 0) ok = false;
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    why = std::strerror(errno);
    ::unlink(temp.c_str());
    MarkTemporary("");
    return false;
  }
  if (!ok) {
    why = savedErrno != 0 ? std::strerror(savedErrno) : "writing failed";
    ::unlink(temp.c_str());
  }
  MarkTemporary("");
  return ok;
}

// The plot file mapped into memory. Pages read through can be let go as the plot runs (they are
// read again from the file should they be looked at), so a large plot is not held whole.
class PlotText {
 public:
  PlotText() = default;
  PlotText(const PlotText&) = delete;
  PlotText& operator=(const PlotText&) = delete;
  ~PlotText() {
    if (base_ != nullptr) {
      ::sigaction(SIGBUS, &previous_, nullptr);
      cutShort.base = nullptr;
      ::munmap(base_, size_);
    }
    if (fd_ >= 0) ::close(fd_);
  }

  // `errFd` is where the fault handler's line goes.
  bool Open(const std::string& path, int errFd, std::string& why) {
    // Non-blocking, so that a FIFO at the name cannot hold the open; the type is checked next.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      why = std::strerror(errno);
      return false;
    }
    struct stat st{};
    bool ok = false;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      why = "not a regular file";
    } else if (st.st_size > kMaxPlotFile) {
      why = "larger than 1 GiB";
    } else if (st.st_size == 0) {
      ok = true;
    } else {
      size_ = static_cast<std::size_t>(st.st_size);
      void* p = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
      if (p == MAP_FAILED) {
        why = std::strerror(errno);
        size_ = 0;
      } else {
        base_ = static_cast<char*>(p);
        ::madvise(base_, size_, MADV_SEQUENTIAL);
        Guard(path, errFd);
        ok = true;
      }
    }
    if (ok) {
      fd_ = fd;
    } else {
      ::close(fd);
    }
    return ok;
  }
  // The file has become shorter than it was when mapped: what was read past its new end was not
  // the plot (the part of a page beyond the end reads as zeros).
  bool CutShort() const {
    struct stat st{};
    return fd_ >= 0 && ::fstat(fd_, &st) == 0 && static_cast<std::size_t>(st.st_size) < size_;
  }
  std::string_view text() const { return {base_ != nullptr ? base_ : "", size_}; }
  // The whole pages before `offset` are not needed for now.
  void Pass(std::size_t offset) {
    static const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t whole = std::min(offset, size_) / page * page;
    if (base_ != nullptr && whole > 0) ::madvise(base_, whole, MADV_DONTNEED);
  }

 private:
  void Guard(const std::string& path, int errFd) {
    const int n = std::snprintf(cutShort.message, sizeof cutShort.message,
                                "printgl: cannot read the plot file %s: it was cut short while being read\n",
                                path.c_str());
    cutShort.length = n < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(n), sizeof cutShort.message - 1);
    cutShort.errFd = errFd >= 0 ? errFd : 2;
    cutShort.base = base_;
    cutShort.size = size_;
    struct sigaction action{};
    action.sa_sigaction = OnPlotFault;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &previous_);
  }

  char* base_ = nullptr;
  std::size_t size_ = 0;
  int fd_ = -1;
  struct sigaction previous_{};
};

// Ink that goes nowhere: the first of the two runs of a plot drawn as a bitmap wants only the
// drawing's extent.
struct NoInk : InkSink {
  void BeginStroke(const Stroke&, float, float) override {}
  void AddPoint(float, float) override {}
};

}  // namespace

std::vector<Rgb> PenColours(const Options& o, const Drawing& d) {
  std::vector<Rgb> colours;
  for (int p = 1; p <= 8; ++p)
    if (d.pensUsed[static_cast<std::size_t>(p)]) colours.push_back(PenColour(o, p));
  return colours;
}

void WaitForKey() {
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY);
  const bool own = fd >= 0;
  if (!own) {
    if (!::isatty(STDIN_FILENO)) return;
    fd = STDIN_FILENO;
  }
  termios saved{};
  if (::tcgetattr(fd, &saved) != 0) {
    if (own) ::close(fd);
    return;
  }
  termios raw = saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(fd, TCSANOW, &raw);
  char c;
  if (::read(fd, &c, 1) == 1) {
    // The rest of a function key's sequence.
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 1;
    ::tcsetattr(fd, TCSANOW, &raw);
    char rest[32];
    while (::read(fd, rest, sizeof rest) > 0) {
    }
  }
  ::tcsetattr(fd, TCSANOW, &saved);
  if (own) ::close(fd);
}

bool NeedsCairo(const Options& o) {
  if (o.help || o.version) return false;
  if (o.format == Format::Screen) return true;
  return !o.nowhere && o.format != Format::Eps;
}

int RunPrintglWith(const std::vector<std::string>& args, std::FILE* out, std::FILE* err, const CairoSteps* cairo) {
  Options o;
  try {
    o = ParseOptions(args, std::getenv("VELGRA_PAPER"));
  } catch (const UsageError& e) {
    std::fprintf(err, "printgl: %s\n", e.what());
    return ExitUsage;
  }
  if (o.help) {
    std::fputs(UsageText().c_str(), out);
    return ExitDone;
  }
  if (o.version) {
    std::fprintf(out, "%s\n", VersionLine);
    return ExitDone;
  }
  if (cairo == nullptr && NeedsCairo(o)) return HandOff;

  std::string why;
  PlotText plot;
  if (!plot.Open(o.plotFile, ::fileno(err), why)) {
    std::fprintf(err, "printgl: cannot read the plot file %s: %s\n", o.plotFile.c_str(), why.c_str());
    return ExitPlotFile;
  }
  const std::string_view text = plot.text();
  const auto cutShortError = [&] {
    std::fputs(cutShort.message, err);
    return int{ExitPlotFile};
  };
  const auto pass = [&plot](std::size_t offset) { plot.Pass(offset); };
  // A bitmap is drawn from a second run of the plot, as the ink comes, and from the first wants
  // only the extent: neither the points nor the whole image are held.
  const bool bitmap = (o.format == Format::Pcx || o.format == Format::Png);
  Drawing drawing;
  try {
    if (bitmap) {
      NoInk none;
      drawing = RunPlot(text, none, pass);
    } else {
      drawing = RunPlot(text);
    }
  } catch (const HpglError& e) {
    if (plot.CutShort()) return cutShortError();
    const auto [line, column] = HpglReader(text).Position(e.offset());
    std::fprintf(err, "printgl: %s, line %d, column %d: %s -- the plot file is damaged or is not HP-GL\n",
                 o.plotFile.c_str(), line, column, e.what());
    return ExitPlotFile;
  }
  plot.Pass(text.size());
  if (plot.CutShort()) return cutShortError();
  if (drawing.commands == 0) {
    std::fprintf(err, "printgl: %s holds no HP-GL commands\n", o.plotFile.c_str());
    return ExitPlotFile;
  }
  const std::size_t shown = std::min<std::size_t>(drawing.warnings.size(), 20);
  for (std::size_t i = 0; i < shown; ++i)
    std::fprintf(err, "printgl: warning: %s, %s\n", o.plotFile.c_str(), drawing.warnings[i].c_str());
  if (drawing.warnings.size() > shown)
    std::fprintf(err, "printgl: warning: %zu more warnings\n", drawing.warnings.size() - shown);

  Layout layout;
  try {
    layout = MakeLayout(drawing, o);
  } catch (const UsageError& e) {
    std::fprintf(err, "printgl: --trim: %s\n", e.what());
    return ExitUsage;
  }
  if (layout.offPage && !o.nowhere)
    std::fprintf(err, "printgl: warning: the drawing runs off the page; the page is grown to hold it\n");

  const std::string destination = o.destination.empty() ? DefaultDestination(o) : o.destination;
  if (o.format == Format::Screen) {
    const std::string png = o.destination.empty() || o.nowhere ? "" : destination;
    if (!cairo->showPreview(drawing, layout, o, o.ending != Ending::Stop, png)) {
      std::fprintf(err, "printgl: cannot write %s\n", png.c_str());
      return ExitOutput;
    }
    return ExitDone;
  }

  if (!o.nowhere) {
    std::function<bool(std::FILE*)> write;
    // The second run of a bitmap reads the plot again: it stops short should the file have
    // changed under it.
    bool plotChanged = false;
    const std::function<bool(InkSink&)> runAgain = [&](InkSink& ink) {
      try {
        RunPlot(text, ink, pass);
      } catch (const HpglError&) {
        plotChanged = true;
      }
      if (plot.CutShort()) plotChanged = true;
      return !plotChanged;
    };
    int width = 0, height = 0;
    if (bitmap && !cairo->bitmapSize(layout, o, width, height, why)) {
      std::fprintf(err, "printgl: %s\n", why.c_str());
      return ExitOutput;
    }
    switch (o.format) {
      case Format::Eps:
        write = [&](std::FILE* f) { return WriteEps(f, drawing, layout, o, o.title.empty() ? o.plotFile : o.title); };
        break;
      case Format::Pcx:
      case Format::Png:
        write = [&](std::FILE* f) { return cairo->writeBitmap(f, drawing, layout, o, width, height, runAgain); };
        break;
      case Format::Svg:
      case Format::Pdf:
        write = [&](std::FILE* f) { return cairo->writeVectorPage(f, drawing, layout, o, o.format == Format::Pdf); };
        break;
      case Format::Screen: break;
    }
    if (!WriteOutput(destination, write, why)) {
      if (plotChanged) {
        if (plot.CutShort()) return cutShortError();
        std::fprintf(err, "printgl: cannot read the plot file %s: it changed while being read\n", o.plotFile.c_str());
        return ExitPlotFile;
      }
      std::fprintf(err, "printgl: cannot write %s: %s\n", destination.c_str(), why.c_str());
      return ExitOutput;
    }
  }
  std::fputs(Report(drawing, layout, o, destination).c_str(), out);
  std::fflush(out);
  if (o.ending == Ending::Key) {
    std::fputs("printgl: press any key\n", err);
    WaitForKey();
  }
  return ExitDone;
}

}  // namespace printgl
