#pragma once
// Figures from the command line: `velgra FILE.GRF --output OUT` reads graph files and writes
// each one's plot with no screen, through the same plot writer and printgl runs as F9.
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "output/plot_menu.h"
#include "platform/os.h"

namespace velgra {

enum class FigureFormat { Hpgl, Eps, Ps, Pdf, Svg, Png, Pcx };

// "pgl", "hpgl", "eps", "ps", "pdf", "svg", "png", "pcx", in any case.
std::optional<FigureFormat> FigureFormatNamed(std::string_view name);
// From the extension of an output path.
std::optional<FigureFormat> FigureFormatOf(std::string_view path);
// The extension a figure of this format gets in an output directory, without the ".".
std::string_view FigureExtension(FigureFormat format);

struct FigureOptions {
  std::vector<std::string> graphFiles;
  std::string output;                  // a file, a directory ending in "/", or "-"
  std::optional<FigureFormat> format;  // --format
  bool portrait = false;
  bool page = false;  // the whole page instead of a window round the drawing
  bool colour = false;
  int dpi = 300;
  std::string paper;  // "letter" or "a4" when asked for
};

// Whether the command line asks for figures (it has --output).
bool WantsFigures(const std::vector<std::string>& args);

// The figure options from the command line (without the program name); a usage error's message
// otherwise.
struct FigureArgs {
  FigureOptions options;
  std::string usageError;  // empty when the line is good
};
FigureArgs ParseFigureArgs(const std::vector<std::string>& args);

// One figure to make.
struct FigureJob {
  std::string graphFile;
  std::string output;  // "-" for standard output
  FigureFormat format;
};
// The figures the options ask for, or a usage error. outputIsDir: OUT names an existing
// directory (a trailing "/" says so too).
struct FigurePlan {
  std::vector<FigureJob> jobs;
  std::string usageError;
};
FigurePlan PlanFigures(const FigureOptions& options, bool outputIsDir);

// Whether the format's figure is a window round the drawing (printgl's --trim).
bool FigureTrimmed(FigureFormat format, const FigureOptions& options);
// The printgl run that turns plotFile into target: F9's EPS run with the format's switch, and
// --trim for a window round the drawing (the window F9's measuring run gives its EPS and PCX,
// for PNG, PDF and SVG the EPS's, with margins).
std::vector<std::string> FigureCommand(FigureFormat format, const FigureOptions& options,
                                       const std::string& programDir, const std::string& target,
                                       std::string_view penWidthOption, const std::string& plotFile);

// Makes every figure; messages go to err, one line per failure, and a figure for "-" to out.
// Temporary files are named with tempTag (unique to this run) beside each output, or in
// tempDir for standard output. Returns the exit status: 0 all written, 1 any failed.
int MakeFigures(Os& os, const FigureOptions& options, const std::vector<FigureJob>& jobs,
                const std::string& tempTag, const std::string& tempDir, std::ostream& out,
                std::ostream& err);

// The --help text of the figure options.
extern const char* const FigureUsage;

}  // namespace velgra
