#pragma once
// The F9 command: the plot menu (orientation, kind of output, paper check, the devices' dialogs),
// the whole plot, and the device step: a plotter port, an HPGL file, or the temporary plot file
// handed to printgl for a printer, a screen preview, an EPS file or a PCX bitmap.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/colour_roles.h"
#include "model/graph.h"
#include "model/graph_file_name.h"
#include "platform/machine.h"
#include "platform/sound.h"
#include "render/caption_text.h"
#include "render/plot_channel.h"

namespace velgra {

// What the plot menu chose.
enum class PlotKind {
  Abort,
  PlotterOrFile,  // a plotter port or an HPGL file
  Printer,
  Preview,
  EpsPage,
  EpsTrimmed,
  Pcx,
};

// The music macro played before the plotter is switched on (the shell parses it: pass
// ParseMusic(PlotterTune) as PlotSession::plotterTune).
inline constexpr std::string_view PlotterTune = "L16O3EC";
// Temporary files, in the current directory.
inline constexpr std::string_view TempPlotFile = "QORTAVEX.PGL";
inline constexpr std::string_view TempReportFile = "QORTAVEX.OUT";
inline constexpr std::string_view PrinterBatch = "VELGRAPR.BAT";
inline constexpr std::string_view PreviewBatch = "VELGRASC.BAT";

// What the plot output keeps for the rest of the run (the shell holds one).
struct PlotState {
  std::string BatchDir;                // where the batch files are looked for; ends in "/"
  std::optional<GreekFont> greekFont;  // read on the first Greek letter of a plot, then kept
};

// Everything one F9 command works with. Portrait and the pen speed live in graph.setup.
struct PlotSession {
  Machine& machine;
  const ColourRoles& colours;
  Graph& graph;
  bool& graphDefined;  // the settings check after a completed plot sets it
  const std::string& programDir;
  const std::string& penWidthOption;
  GraphFileName& graphFile;  // the current graph file name: a plot file's name replaces it
  PlotState& state;
  std::vector<Note> plotterTune;
  int portTimeoutMs = -1;  // -1: the wait of the port's settings (65535 ms)
};

struct PlotMenuResult {
  PlotKind kind = PlotKind::Abort;
  // Printer and preview: the batch file to run; EPS and PCX: the file to create.
  std::string target;
  std::unique_ptr<PlotChannel> channel;  // open for writing unless kind is Abort
};

// Why the frame of this setup does not fit the paper in its orientation (the plot menu's
// message); empty when it fits.
std::string_view PaperProblem(const GraphSetup& setup);

// The dialog. F10 at any prompt, or a frame that does not fit the paper, gives kind Abort with
// nothing opened. A port that cannot be opened throws PortError.
PlotMenuResult PlotMenu(PlotSession& s);

// The F9 command: PlotMenu, the whole plot, the device step, then the settings check. Returns true
// when the plot was completed (not aborted, no port failure). A port that cannot be opened or
// does not answer in time is reported on the screen and the command ends; file errors are left
// to the error trap.
bool PlotOutput(PlotSession& s);

// ---- the printgl command lines, one switch per argument ----

// The pen-width option split into its switches ("/WABCDEFGH" stays one).
std::vector<std::string> PenWidthSwitches(std::string_view penWidthOption);
// The run that measures the drawing of plotFile (its report goes to QORTAVEX.OUT).
std::vector<std::string> MeasureCommand(const std::string& programDir, std::string_view penWidthOption,
                                        const std::string& plotFile = std::string(TempPlotFile));
// The conversion for kinds EpsPage, EpsTrimmed and Pcx; window and orientation are the /L value
// and the orientation switch from the measuring run (not used for EpsPage).
std::vector<std::string> ConvertCommand(PlotKind kind, const std::string& programDir,
                                        const std::string& target, std::string_view penWidthOption,
                                        const std::string& window = {},
                                        const std::string& orientation = {},
                                        const std::string& plotFile = std::string(TempPlotFile));

// ---- the measuring run's report ----

// The extent of the drawing, four numbers at fixed columns of one report line.
struct DrawingExtent {
  float a = 0, b = 0, c = 0, d = 0;
};
// From the eighth line, or the ninth when the eighth holds "Print window"; nothing when the
// report is shorter.
std::optional<DrawingExtent> ReadDrawingExtent(TextReader& report);
DrawingExtent ExtentFromLine(std::string_view line);

// The /L value and, for PCX, the orientation switch.
struct DrawingWindow {
  std::string window;
  std::string orientation;  // "O3" or "O2"; PCX only
  friend bool operator==(const DrawingWindow&, const DrawingWindow&) = default;
};
DrawingWindow WindowFromExtent(const DrawingExtent& e, PlotKind kind, bool portrait);

}  // namespace velgra
