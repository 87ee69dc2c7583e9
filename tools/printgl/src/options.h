#pragma once
// printgl's switches. Each classic switch is one argument, "/" or "-", a letter (either case) and
// its value glued on: "/FZ300,300", "-Dplot.eps", "/P/home/me/QORTAVEX.PGL". Beside them the long
// options for people and scripts: "-o OUT", "-f eps", "--trim", "--paper a4", "--colour",
// "--dpi 300", "--title TEXT" (a value as the next argument or glued with "="), "--version",
// "--help". An argument that is no switch names the plot file.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace printgl {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Format { Eps, Pcx, Png, Svg, Pdf, Screen };
enum class Orientation { Portrait = 1, Landscape = 2, AsPlotted = 3 };
enum class Ending { Stop, Key, Default };
enum class Paper { Letter, A4 };

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Window {
  bool given = false;
  bool drawingTerms = false;  // /LF: width and height as the output shows them
  double first = 0, second = 0;          // /L: along the short and the long paper edge
  double firstMargin = 0, secondMargin = 0;
};

// The classic /C default, KRGBMCNA.
std::array<Rgb, 8> DefaultPenColours();
// The screen's pen colours for pens 1 to 8 (--colour).
std::array<Rgb, 8> ScreenPenColours();

struct Options {
  bool help = false;
  bool version = false;
  Format format = Format::Eps;
  bool postscript = false;        // -f ps: the whole page, named .ps
  double dpiX = 300, dpiY = 300;  // PCX and PNG
  std::string destination;        // empty: derived from the plot file
  bool nowhere = false;           // /Dnul
  double magnification = 1;
  Orientation orientation = Orientation::AsPlotted;
  std::array<Rgb, 8> colours = DefaultPenColours();  // of pens 1 to 8, before the shade
  std::array<int, 8> shades{};         // 0 full colour to 9 (90 % towards white)
  std::array<char, 8> widthLetters{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};
  Window window;
  bool trim = false;  // --trim: the window from the drawing's own extent
  Paper paper = Paper::Letter;
  std::string plotFile;
  std::string title;  // --title: the EPS title; empty: the plot file as given
  Ending ending = Ending::Default;
};

// `paperSetting` is the VELGRA_PAPER environment variable ("letter" or "a4"; anything else, or
// nothing, is letter); --paper overrides it. Throws UsageError.
Options ParseOptions(const std::vector<std::string>& args, const char* paperSetting = nullptr);
std::string UsageText();
// The first line of the report, also what --version prints.
inline constexpr const char* VersionLine = "printgl 1.0 -- HP-GL converter (VELGRA)";

// The paper's long and short edges in inches: 11 x 8.5 for letter, 297 x 210 mm for A4.
double PaperLong(Paper p);
double PaperShort(Paper p);

// Pen n (1 to 8): its colour after the shade, and its width in millimetres.
Rgb PenColour(const Options& o, int pen);
double PenWidthMm(const Options& o, int pen);
// The window of an /L value (after the L): "[F]<size>,<size>[,<margin>,<margin>]". Throws
// UsageError with the reason.
Window WindowFromText(std::string_view value);
// The colour of a /C letter; false when the letter names none.
bool ColourOfLetter(char letter, Rgb& colour);

// The file name an output takes when /D is not given.
std::string DefaultDestination(const Options& o);
const char* FormatName(Format f);

}  // namespace printgl
