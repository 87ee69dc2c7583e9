#include "options.h"

#include <sys/stat.h>

#include <charconv>
#include <cmath>
#include <functional>
#include <optional>
#include <string_view>

#include "ascii.h"

namespace printgl {
namespace {

std::string UpperText(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = Upper(c);
  return u;
}

// A number that is the whole text.
bool Number(std::string_view s, double& v) {
  if (s.empty()) return false;
  if (s.front() == '+') s.remove_prefix(1);
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

// Comma-separated numbers; false when any is not a number.
bool Numbers(std::string_view s, std::vector<double>& out) {
  out.clear();
  for (;;) {
    const auto comma = s.find(',');
    double v = 0;
    if (!Number(s.substr(0, comma), v)) return false;
    out.push_back(v);
    if (comma == std::string_view::npos) return true;
    s.remove_prefix(comma + 1);
  }
}

[[noreturn]] void Bad(std::string_view arg, const std::string& why) {
  throw UsageError("bad switch \"" + std::string(arg) + "\": " + why);
}

void ParseDpi(std::string_view arg, std::string_view value, Options& o) {
  if (value.empty()) return;  // 300 dpi
  std::vector<double> v;
  if (!Numbers(value, v) || v.size() > 2) Bad(arg, "the resolution is <horizontal>[,<vertical>] dots per inch");
  o.dpiX = v[0];
  o.dpiY = v.size() > 1 ? v[1] : v[0];
  if (o.dpiX < 10 || o.dpiX > 2400 || o.dpiY < 10 || o.dpiY > 2400)
    Bad(arg, "dots per inch run from 10 to 2400");
}

void ParseFormat(std::string_view arg, std::string_view value, Options& o) {
  const std::string u = UpperText(value);
  if (u == "S") {
    o.format = Format::Eps;
  } else if (u == "SVG") {
    o.format = Format::Svg;
  } else if (u == "PDF") {
    o.format = Format::Pdf;
  } else if (u == "T") {
    o.format = Format::Screen;
  } else if (u.rfind("PNG", 0) == 0) {
    o.format = Format::Png;
    ParseDpi(arg, value.substr(3), o);
  } else if (!u.empty() && u[0] == 'Z') {
    o.format = Format::Pcx;
    ParseDpi(arg, value.substr(1), o);
  } else {
    Bad(arg, "the format is S, Z<dpi>[,<dpi>], PNG[<dpi>[,<dpi>]], SVG, PDF or T");
  }
}

void ParseWindow(std::string_view arg, std::string_view value, Options& o) {
  try {
    o.window = WindowFromText(value);
  } catch (const UsageError& e) {
    Bad(arg, e.what());
  }
}

std::string Lower(std::string_view s) {
  std::string l(s);
  for (char& c : l)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return l;
}

bool PaperNamed(std::string_view name, Paper& paper) {
  const std::string l = Lower(name);
  if (l == "letter") paper = Paper::Letter;
  else if (l == "a4") paper = Paper::A4;
  else return false;
  return true;
}

// An argument that is a path rather than a classic switch: "/tmp/fig.pgl" as against "/PQORTAVEX.PGL"
// or "/D/tmp/fig.eps". A file that is there, or a slash path whose first letter is no switch.
bool IsSlashPath(std::string_view arg) {
  if (arg.size() < 2 || arg[0] != '/' || arg.find('/', 1) == std::string_view::npos) return false;
  struct stat st{};
  if (::stat(std::string(arg).c_str(), &st) == 0) return true;
  return std::string_view("FDMOCSWLPX").find(Upper(arg[1])) == std::string_view::npos;
}

// The long options (and -o, -f). `value` is what followed "=", or nothing; `next` takes the next
// argument for an option that needs a value.
void ParseLong(std::string_view name, std::optional<std::string_view> value,
               const std::function<std::optional<std::string_view>()>& next, Options& o) {
  const std::string n(name);
  auto noValue = [&] {
    if (value) throw UsageError(n + " takes no value");
  };
  auto needValue = [&]() -> std::string_view {
    if (!value) value = next();
    if (!value || value->empty()) throw UsageError(n + " needs a value (printgl --help)");
    return *value;
  };
  if (n == "--help") {
    noValue();
    o.help = true;
  } else if (n == "--version") {
    noValue();
    o.version = true;
  } else if (n == "--trim") {
    noValue();
    o.trim = true;
  } else if (n == "--colour" || n == "--color") {
    noValue();
    o.colours = ScreenPenColours();
  } else if (n == "-o" || n == "--output") {
    const std::string_view v = needValue();
    o.nowhere = UpperText(v) == "NUL";
    o.destination = std::string(v);
  } else if (n == "-f" || n == "--format") {
    const std::string f = Lower(needValue());
    o.postscript = f == "ps";
    if (f == "eps" || f == "ps") o.format = Format::Eps;
    else if (f == "pdf") o.format = Format::Pdf;
    else if (f == "svg") o.format = Format::Svg;
    else if (f == "png") o.format = Format::Png;
    else if (f == "pcx") o.format = Format::Pcx;
    else throw UsageError(n + " " + f + ": the format is eps, ps, pdf, svg, png or pcx");
  } else if (n == "--paper") {
    const std::string_view v = needValue();
    if (!PaperNamed(v, o.paper)) throw UsageError(n + " " + std::string(v) + ": the paper is letter or a4");
  } else if (n == "--title") {
    o.title = std::string(needValue());
  } else if (n == "--dpi") {
    const std::string_view v = needValue();
    double d = 0;
    if (!Number(v, d) || d < 10 || d > 2400) throw UsageError(n + " " + std::string(v) + ": dots per inch run from 10 to 2400");
    o.dpiX = o.dpiY = d;
  } else {
    throw UsageError("unknown option \"" + n + "\" (printgl --help lists the options)");
  }
}

}  // namespace

Window WindowFromText(std::string_view value) {
  Window w;
  w.given = true;
  if (!value.empty() && Upper(value.front()) == 'F') {
    w.drawingTerms = true;
    value.remove_prefix(1);
  }
  std::vector<double> v;
  if (!Numbers(value, v) || (v.size() != 2 && v.size() != 4))
    throw UsageError("the window is [F]<size>,<size>[,<margin>,<margin>] in inches");
  w.first = v[0];
  w.second = v[1];
  if (v.size() == 4) {
    w.firstMargin = v[2];
    w.secondMargin = v[3];
  }
  if (!(w.first > 0 && w.second > 0 && w.first <= 1000 && w.second <= 1000))
    throw UsageError("window sizes must be above 0 and at most 1000 inches");
  if (!(w.firstMargin >= 0 && w.secondMargin >= 0 && w.firstMargin <= 100 && w.secondMargin <= 100))
    throw UsageError("margins run from 0 to 100 inches");
  return w;
}

std::array<Rgb, 8> DefaultPenColours() {
  std::array<Rgb, 8> c;
  const char letters[] = "KRGBMCNA";
  for (std::size_t i = 0; i < 8; ++i) ColourOfLetter(letters[i], c[i]);
  return c;
}

std::array<Rgb, 8> ScreenPenColours() {
  // VELGRA's screen draws pens 1 to 8 in the PC colours 15, 11, 12, 13, 10, 14, 5 and 4 (its pen
  // colour table). printgl shares no code with the screen, so the colours are copied here. Pen 1
  // is white on the dark screen, as the ink is black on white paper: it stays black.
  return {{{0x00, 0x00, 0x00},
           {0x55, 0xFF, 0xFF},
           {0xFF, 0x55, 0x55},
           {0xFF, 0x55, 0xFF},
           {0x55, 0xFF, 0x55},
           {0xFF, 0xFF, 0x55},
           {0xAA, 0x00, 0xAA},
           {0xAA, 0x00, 0x00}}};
}

double PaperLong(Paper p) { return p == Paper::A4 ? 297 / 25.4 : 11.0; }
double PaperShort(Paper p) { return p == Paper::A4 ? 210 / 25.4 : 8.5; }

bool ColourOfLetter(char letter, Rgb& colour) {
  switch (Upper(letter)) {
    case 'K': colour = {0, 0, 0}; return true;
    case 'R': colour = {204, 0, 0}; return true;
    case 'G': colour = {0, 136, 0}; return true;
    case 'B': colour = {0, 0, 204}; return true;
    case 'C': colour = {0, 170, 170}; return true;
    case 'M': colour = {170, 0, 170}; return true;
    case 'Y': colour = {221, 187, 0}; return true;
    case 'N': colour = {136, 85, 0}; return true;
    case 'A': colour = {136, 136, 136}; return true;
    case 'O': colour = {255, 136, 0}; return true;
    case 'W': colour = {255, 255, 255}; return true;
    default: return false;
  }
}

Rgb PenColour(const Options& o, int pen) {
  const std::size_t i = static_cast<std::size_t>(pen - 1);
  const Rgb c = o.colours[i];
  const int shade = o.shades[i];
  auto lighten = [shade](std::uint8_t v) { return static_cast<std::uint8_t>(v + (255 - v) * shade / 10); };
  return {lighten(c.r), lighten(c.g), lighten(c.b)};
}

double PenWidthMm(const Options& o, int pen) {
  return 0.2 + 0.1 * (o.widthLetters[static_cast<std::size_t>(pen - 1)] - 'A');
}

const char* FormatName(Format f) {
  switch (f) {
    case Format::Eps: return "EPS";
    case Format::Pcx: return "PCX";
    case Format::Png: return "PNG";
    case Format::Svg: return "SVG";
    case Format::Pdf: return "PDF";
    case Format::Screen: return "screen preview";
  }
  return "";
}

std::string DefaultDestination(const Options& o) {
  static const char* const kExtension[] = {".eps", ".pcx", ".png", ".svg", ".pdf", ".png"};
  std::string base = o.plotFile;
  const char* extension = o.postscript ? ".ps" : kExtension[static_cast<int>(o.format)];
  const auto slash = base.find_last_of('/');
  const auto dot = base.find_last_of('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) base.erase(dot);
  return base + extension;
}

Options ParseOptions(const std::vector<std::string>& args, const char* paperSetting) {
  Options o;
  if (args.empty()) o.help = true;
  if (paperSetting != nullptr) PaperNamed(paperSetting, o.paper);
  // A pen-width line read from a file may bring its line end along.
  auto trimmed = [](std::string_view a) {
    while (!a.empty() && (a.back() == '\r' || a.back() == '\n' || a.back() == ' ')) a.remove_suffix(1);
    return a;
  };
  for (std::size_t at = 0; at < args.size(); ++at) {
    const std::string_view arg = trimmed(args[at]);
    if (arg == "/?" || arg == "-?" || arg == "-h") {
      o.help = true;
      continue;
    }
    const bool shortLong = arg.size() >= 2 && arg[0] == '-' && (arg[1] == 'o' || arg[1] == 'f') &&
                           (arg.size() == 2 || arg[2] == '=');
    if (arg.starts_with("--") || shortLong) {
      const auto eq = arg.find('=');
      std::optional<std::string_view> value;
      if (eq != std::string_view::npos) value = arg.substr(eq + 1);
      ParseLong(arg.substr(0, eq), value,
                [&]() -> std::optional<std::string_view> {
                  if (at + 1 >= args.size()) return std::nullopt;
                  return trimmed(args[++at]);
                },
                o);
      continue;
    }
    if (arg.size() < 2 || (arg[0] != '/' && arg[0] != '-') || IsSlashPath(arg)) {
      if (arg.empty()) continue;
      if (!o.plotFile.empty()) throw UsageError("two plot files: \"" + o.plotFile + "\" and \"" + std::string(arg) + "\"");
      o.plotFile = std::string(arg);
      continue;
    }
    const char letter = Upper(arg[1]);
    const std::string_view value = arg.substr(2);
    switch (letter) {
      case 'F': ParseFormat(arg, value, o); break;
      case 'D':
        if (value.empty()) Bad(arg, "the destination needs a file name, or nul");
        o.nowhere = UpperText(value) == "NUL";
        o.destination = std::string(value);
        break;
      case 'M': {
        std::string_view v = value;
        if (!v.empty() && Upper(v.front()) == 'F') v.remove_prefix(1);
        double m = 0;
        if (!Number(v, m) || !(m >= 0.01 && m <= 100)) Bad(arg, "the magnification is a factor from 0.01 to 100");
        o.magnification = m;
        break;
      }
      case 'O':
        if (value == "1") o.orientation = Orientation::Portrait;
        else if (value == "2") o.orientation = Orientation::Landscape;
        else if (value == "3") o.orientation = Orientation::AsPlotted;
        else Bad(arg, "the orientation is 1 (portrait), 2 (landscape) or 3 (as plotted)");
        break;
      case 'C':
        if (value.empty() || value.size() > 8) Bad(arg, "one to eight colour letters, for pens 1 to 8");
        for (std::size_t i = 0; i < value.size(); ++i) {
          if (!ColourOfLetter(value[i], o.colours[i])) Bad(arg, std::string("no colour is called ") + value[i]);
        }
        break;
      case 'S':
        if (value.empty() || value.size() > 8) Bad(arg, "one to eight shade digits, for pens 1 to 8");
        for (std::size_t i = 0; i < value.size(); ++i) {
          if (value[i] < '0' || value[i] > '9') Bad(arg, "shades are digits 0 to 9");
          o.shades[i] = value[i] - '0';
        }
        break;
      case 'W':
        if (value.empty() || value.size() > 8) Bad(arg, "one to eight width letters, for pens 1 to 8");
        for (std::size_t i = 0; i < value.size(); ++i) {
          const char w = Upper(value[i]);
          if (w < 'A' || w > 'H') Bad(arg, "pen widths are the letters A (0.2 mm) to H (0.9 mm)");
          o.widthLetters[i] = w;
        }
        break;
      case 'L': ParseWindow(arg, value, o); break;
      case 'P':
        if (value.empty()) Bad(arg, "the plot file needs a name");
        o.plotFile = std::string(value);
        break;
      case 'X': {
        const std::string u = UpperText(value);
        if (u == "S") o.ending = Ending::Stop;
        else if (u == "K") o.ending = Ending::Key;
        else Bad(arg, "the ending is S (stop when done) or K (wait for a key)");
        break;
      }
      default: throw UsageError("unknown switch \"" + std::string(arg) + "\" (printgl /? lists the switches)");
    }
  }
  if (o.trim && o.window.given) throw UsageError("--trim and /L both give the print window; give one of them");
  if (o.trim && o.postscript) throw UsageError("-f ps is the whole page; a trimmed drawing is -f eps --trim");
  if (!o.help && !o.version && o.plotFile.empty()) throw UsageError("no plot file (give it as an argument or with /P<file>)");
  return o;
}

std::string UsageText() {
  return R"(printgl -- turns an HP-GL plot into EPS, PCX, PNG, SVG or PDF, or shows it on the screen

Usage: printgl [option ...] <plot file>
       printgl /P<plot file> [switch ...]
For example: printgl --trim -f pdf -o fig.pdf fig.pgl

Options (a value follows as the next argument, or after "=": --dpi 300, --dpi=300):
  -o OUT        the file to write (as /D); -o nul writes nothing and only prints the report
  -f FORMAT     eps, ps, pdf, svg, png or pcx. eps and ps are both Encapsulated PostScript of
                the whole page (ps is named .ps); with --trim the drawing alone. Default eps.
  --trim        print a window around the drawing instead of the whole page: its extent plus
                0.025 inch on each side, with 0.05 inch margins around that, as VELGRA's
                trimmed EPS and PCX get it (a PCX on a landscape page without the margins)
  --paper NAME  letter (11 x 8.5 in) or a4 (297 x 210 mm). Default: the VELGRA_PAPER
                environment variable when it is letter or a4, else letter.
  --colour      pens 1 to 8 in the screen's pen colours, as a colour plotter would draw them
                (pen 1, white on the screen, in black); /C after it changes single pens
  --dpi N       dots per inch of a PCX or PNG, both directions (10 to 2400; default 300)
  --title TEXT  the %%Title of an EPS (default: the plot file as given)
  --version     the version
  --help        this text

Classic switches: each is one argument, "/" or "-", a letter (either case) and its value, as
in /FZ300,300.

  /F<format>  the output:
                S               Encapsulated PostScript (EPS), also printable PostScript
                Z<h>[,<v>]      PCX bitmap at <h> by <v> dots per inch (10 to 2400; 300 when
                                left out); black and white when every pen is black, else 16
                                colours
                PNG[<h>[,<v>]]  PNG picture at those dots per inch (300 when left out)
                SVG             SVG drawing
                PDF             PDF page
                T               preview on this terminal (braille cells, or the picture itself
                                in a kitty terminal) until a key is pressed
              Default: S.
  /D<file>    the file to write; /Dnul writes nothing and only prints the report (the measuring
              run). Default: the plot file's name with the format's extension.
  /M<factor>  magnification of the drawing about the page's lower left corner (0.01 to 100;
              /MF<factor> is the same). Pen widths stay as they are. Default 1.
  /O<n>       orientation of the page: 1 portrait, 2 landscape, 3 as plotted (portrait when the
              plot turned the plotter with RO 90 or RO 270, else landscape). A plot that does not
              match the page is turned on it, as on a plotter. Default 3.
  /C<letters> colours of pens 1 to 8, one letter each: K black, R red, G green, B blue, C cyan,
              M magenta, Y yellow, N brown, A grey, O orange, W white. Default KRGBMCNA.
  /S<digits>  shade of pens 1 to 8, one digit each: 0 full colour, 1 to 9 lighter by 10 % steps
              towards white. Default 00000000.
  /W<letters> pen widths of pens 1 to 8, one letter each: A 0.2 mm, B 0.3, C 0.4, D 0.5,
              E 0.6, F 0.7, G 0.8, H 0.9 mm. Default ABCDEFGH.
  /L<a>,<b>[,<ma>,<mb>]
              print a window of the page instead of the whole page: <a> inches along the
              paper's short edge by <b> inches along its long edge, centred on the drawing,
              with margins of <ma> and <mb> inches added on either side (default 0).
  /LF<w>,<h>[,<mx>,<my>]
              the same window given as <w> inches across by <h> inches up the output as it
              is seen, with margins <mx> and <my>.
  /P<file>    the HP-GL plot file (also accepted as a plain argument).
  /X<how>     how to end: S stop as soon as the output is written, K wait for a key first.
              Default: K for the terminal preview, S otherwise.
  /?          this text.

The page is a letter sheet, 11 by 8.5 inches, or A4 with --paper a4; one plotter unit is
0.025 mm, counted from the page's lower left corner. The report on standard output gives the
drawing's extent in inches from the page's lower left corner, with the pen widths; its eighth
line (the ninth after a "Print window" line) holds x min in columns 27-36, x max in 38-45, y min
in 55-64 and y max from column 66. Warnings go to standard error. Exit status: 0 done, 1 bad
switches or options, 2 plot file missing or damaged, 3 output not written.

The command lines VELGRA runs (plot file QORTAVEX.PGL, pen widths from VELGRAWD.PEN):
  printgl /FS /Dnul /M1 /O3 /CKKKKKKKK /S00000000 /WABCDEFGH /PQORTAVEX.PGL
      measures the drawing: all pens black, full shade, true size, page as plotted, nothing
      written; VELGRA reads the extent from the report.
  printgl /FS /D<file> /M1 /O3 /CKKKKKKKK /S00000000 /WABCDEFGH /PQORTAVEX.PGL /XS
      the whole page as EPS, true size and black.
  printgl /FS /D<file> /LF<w>,<h>,0.05,0.05 /M1 /O3 ... /XS
      the EPS trimmed to the drawing: <w> and <h> are the extent plus 0.05 inch, with a
      0.05 inch margin around.
  printgl /FZ300,300 /D<file> /MF1.0 /O3 /L<w>,<h>,0.05,0.05 ... /XS   (portrait plot)
  printgl /FZ300,300 /D<file> /MF1.0 /O2 /L<h>,<w> ... /XS             (landscape plot)
      a 300 dpi PCX trimmed to the drawing; on a landscape page the short edge is the
      drawing's height, so the window comes height first.
)";
}

}  // namespace printgl
