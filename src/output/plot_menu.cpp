/*
 * Lets the user choose an output for the current graph, writes the plot as HP-GL and, where the
 * choice needs it, runs an outside program over the result. Control starts in PlotOutput: the menu
 * returns a kind, an open channel and a target, WritePlot fills the channel, and closing it comes
 * before any program reads the work file. Plotter and .PGL output end there, while printer and
 * preview start a batch file and bitmap and PostScript start printgl, preceded by a measuring run
 * when the drawing is to be trimmed or made a bitmap. The session carries the orientation, pen
 * speed, batch directory, file name and Greek font from one plot to the next.
 */
#include "output/plot_menu.h"

#include <cmath>

#include "base/fixed_text.h"
#include "base/number_format.h"
#include "forms/field_editor.h"
#include "entry/check_settings.h"
#include "numerics/leading_value.h"
#include "output/hpgl_plot.h"
#include "output/ports.h"

namespace velgra {
namespace {

constexpr std::string_view kAbortHint = "Press F-10 to abort and return to Options Menu";

// Declared ahead of its definition because the menu already reports refused work files through it.
void Report(PlotSession& s, std::string_view first, std::string_view second);

// The work files sit in the current directory, which others may share: a link planted at their
// names must not send the plot over another file.
void ReportPlantedWorkFile(PlotSession& s, std::string_view name) {
  Report(s, std::string(name) + " is a link or no plain file -- VELGRA does not write through it",
         "Remove it -- Plot abandoned, returning to Main Menu");
}

// The batch file in a directory; an empty one is the current directory, named so that the
// program started is the file found here and not one on PATH.
std::string BatchPath(const std::string& dir, std::string_view batch) {
  // The two parts are joined as they are, so dir has to end in its separator: "bat/" and "X" give
  // "bat/X", but "bat" and "X" would give "batX". Batch adds a missing slash to a typed path for
  // this reason.
  return (dir.empty() ? std::string("./") : dir) + std::string(batch);
}

// One pass through the menu, working on references into the session, so changes to the setup or
// the batch directory outlast it. The methods that return a PlotMenuResult give up by returning a
// default one, which has no channel; PlotOutput must look at kind before it touches the channel.
struct Menu {
  PlotSession& s;
  TextScreen& t;
  Keyboard& k;
  Os& os;
  const ColourRoles& c;

  explicit Menu(PlotSession& session)
      : s(session), t(session.machine.text), k(session.machine.keyboard), os(session.machine.os),
        c(session.colours) {}

  // The colours stay set after the call, so whatever is written next without a colour of its own
  // inherits them.
  void Print(int row, int col, std::string_view text, int fg, int bg = 0) {
    t.SetColour(fg, bg);
    t.PrintAt(row, col, text);
  }
  void Clear() {
    t.SetColour(c.prompt, 0);
    t.Clear();
  }
  // Null means the work file was refused and the user has already been told; callers just give up
  // without a second message.
  std::unique_ptr<PlotChannel> WorkChannel() {
    std::unique_ptr<TextWriter> out = os.OpenWorkFile(std::string(TempPlotFile));
    if (!out) {
      ReportPlantedWorkFile(s, TempPlotFile);
      return nullptr;
    }
    return std::make_unique<PlotChannel>(std::move(out));
  }
  // Paints in the current colours. After an inverse prompt the plain ones have to be set first, or
  // the blanks would leave a coloured bar.
  void Blank(int row, int col, int width) {
    t.PrintAt(row, col, std::string(static_cast<std::size_t>(width), ' '));
  }

  // The orientation line is read from the setup at each call, which is why Run draws the whole
  // menu again after F-2.
  void DrawMenu() {
    Clear();
    Print(1, 28, "MENU FOR PLOTTING GRAPH", c.heading);
    Print(3, 10,
          s.graph.setup.Portrait ? "Present orientation is 'portrait' (x-axis along short edge)"
                                 : "Present orientation is 'landscape' (x-axis along long edge)",
          c.input);
    Print(4, 21, "Press F-2 to change graph orientation", c.key);
    Print(6, 27, "Select plot output option:", c.prompt);
    static constexpr std::string_view kChoices[] = {
        "Press <S> to preview the graph on the screen",
        "      <P> to send graph directly to a printer",
        "      <H> to send graph to an attached HP plotter",
        "      <G> to create an HPGL plot (.PGL) file",
        "      <X> to create a bitmap (.PCX) file",
        "      <E> to create a Encapsulated PostScript (.PS) file",
    };
    // Rows 7 to 12; the bound has to follow the number of entries in kChoices.
    for (int i = 0; i < 6; ++i) Print(7 + i, 13, kChoices[i], c.heading);
    Print(14, 30, "Enter choice ==> ", c.prompt);
    Print(14, 47, " ", 0, c.field);
    Print(23, 18, kAbortHint, c.key);
  }

  // The paper is 22 cm one way and 16 cm the other; the frame's texts must find room on it too.
  bool FitsPaper() {
    // The wording of PaperProblem is matched by its beginning below, so a message changed there
    // must be changed here as well.
    const std::string_view message = PaperProblem(s.graph.setup);
    if (message.empty()) return true;
    // Each message has always had its own blanks after the prompt below it.
    const std::string_view again =
        message.starts_with("Plot too wide")   ? "Press any key to return to Main Options Menu    "
        : message.starts_with("Plot too tall") ? "Press any key to return to Main Options Menu   "
                                               : "Press any key to return to Main Options Menu";
    t.Beep();
    Print(22, 5, message, c.error);
    Print(23, 18, again, c.prompt);
    k.Wait();
    return false;
  }

  PlotMenuResult Run() {
    // Filled in only while empty, so a path typed during an earlier plot is kept.
    if (s.state.BatchDir.empty()) s.state.BatchDir = s.programDir;
    DrawMenu();
    for (;;) {
      const FieldEdit f = EditField(t, k, c, 14, 47, 1, UpperMode);
      if (f.endKey == scan::F10) return {};
      // The flip is made in the graph's own setup and therefore remains when the menu is then left
      // with F-10.
      if (f.endKey == scan::F2) {
        s.graph.setup.Portrait = !s.graph.setup.Portrait;
        DrawMenu();
        continue;
      }
      // Comes after the F-2 branch, so a plot too large for one orientation can be turned before
      // it is checked, and before the choice is looked at, so no kind of output starts with a plot
      // that does not fit.
      if (!FitsPaper()) return {};
      // An empty or blank field counts as the preview, the first entry of the menu.
      const char choice = f.text.empty() || f.text == " " ? 'S' : f.text[0];
      switch (choice) {
        case 'H': return Plotter();
        case 'G': return File(".PGL", PlotKind::PlotterOrFile);
        case 'X': return File(".PCX", PlotKind::Pcx);
        case 'E': return File(".PS", PlotKind::EpsPage);
        case 'P': return Batch(PrinterBatch, PlotKind::Printer);
        case 'S': return Batch(PreviewBatch, PlotKind::Preview);
        default:
          t.Beep();
          Print(14, 47, " ", 0, c.field);
          break;
      }
    }
  }

  // Asks for speed and port, then opens the port. F-10 leaves from either field; a port that
  // cannot be opened leaves by PortError, which PlotOutput catches.
  PlotMenuResult Plotter() {
    Print(18, 18, "Enter pen speed (1 [slow] - 38 [fast])  ===> ", c.prompt);
    // The proposed value is printed into the cells of the field itself, since EditField is given a
    // position and a width but no text.
    Print(18, 63, "38", c.input);
    for (;;) {
      const FieldEdit f = EditField(t, k, c, 18, 63, 2, NumericMode);
      if (f.endKey == scan::F10) return {};
      // A special key other than F-10 does not accept the entry; editing simply resumes.
      if (f.endKey != 0) continue;
      // Rounded before the range test: 0.6 becomes 1 and passes, while 0.5 goes to the even
      // neighbour 0 and is refused (in the default rounding mode).
      const float speed = std::nearbyint(static_cast<float>(LeadingValue(f.text)));
      if (speed >= 1 && speed <= 38) {
        // The range test has already kept out anything a 16-bit integer could not hold, and a NaN
        // fails both comparisons.
        s.graph.setup.penSpeed = static_cast<std::int16_t>(speed);
        break;
      }
      t.Beep();
    }

    Print(19, 18, "Enter plotter port (LPT1,LPT2,COM1,COM2)===> ", c.prompt);
    Print(19, 63, "COM1", c.input);
    std::string port;
    for (;;) {
      const FieldEdit f = EditField(t, k, c, 19, 63, 4, UpperMode);
      if (f.endKey == scan::F10) return {};
      if (f.endKey != 0) continue;
      if (IsPlotterPortName(f.text)) {
        port = f.text;
        break;
      }
      t.Beep();
    }

    s.machine.sound.Play(s.plotterTune);
    // Takes the abort hint away, because the wait below goes on with whatever key is pressed, F-10
    // included.
    Blank(23, 15, 60);
    Print(21, 17, "Turn on plotter and make sure paper is loaded", c.key);
    Print(22, 27, " Press any key when ready ", 0, c.prompt);
    k.Wait();
    // The inverse prompt left its colours set; without this the blanking would draw a bar.
    t.SetColour(c.prompt, 0);
    Blank(22, 27, 40);
    Print(22, 27, "Connecting to plotter . . .", c.prompt);

    // "LPT1" becomes "LPT1:", and a COM name gets the line settings after its colon.
    std::string device = port + ":";
    if (port.starts_with("COM")) device += SerialLineSettings;
    PlotMenuResult r;
    r.kind = PlotKind::PlotterOrFile;
    std::string warning;
    // The callback outlives this Menu, a temporary in PlotMenu. Its capture is bound to the
    // keyboard object itself and not to the menu, so it stays valid while the plot is being
    // written.
    r.channel = std::make_unique<PlotChannel>(OpenPlotterPort(
        s.machine.ports, device, PlotterPortPath(os, port), s.portTimeoutMs, &warning,
        [&keys = k] { return PlotAbortRequested(keys); }));

    Clear();
    Print(10, 34, "Plotting . . .", c.prompt);
    // A port that keeps its own character format: centred lines, broken after a comma if need be.
    for (int row = 15; !warning.empty() && row <= 21; ++row) {
      std::size_t cut = warning.size();
      // The break goes after the last comma that still fits the width, else at the last blank,
      // else at the full width. A cut of 0 is replaced too, since it would print an empty line.
      if (cut > TextScreen::Cols) {
        const std::size_t comma = warning.rfind(", ", TextScreen::Cols - 1);
        cut = comma != std::string::npos ? comma + 1 : warning.rfind(' ', TextScreen::Cols);
        if (cut == std::string::npos || cut == 0) cut = TextScreen::Cols;
      }
      const std::string line = warning.substr(0, cut);
      Print(row, std::max(1, (TextScreen::Cols - static_cast<int>(line.size())) / 2 + 1), line, c.error);
      // Drops the printed part and the blanks after it. When nothing but blanks is left the search
      // gives npos, which erases the rest and ends the loop; text beyond row 21 is not shown.
      warning.erase(0, warning.find_first_not_of(' ', cut));
    }
    Print(23, 18, kAbortHint, c.key);
    return r;
  }

  // Settles the file name, then opens what the plot is written to. A .PGL plot goes straight into
  // the named file; the other kinds go into the work file, with the name kept as the target of the
  // later conversion.
  PlotMenuResult File(std::string_view extension, PlotKind kind) {
    Print(16, 11, "Enter complete file specification (e.g., B:\\PLOT\\TEST" + std::string(extension) + ")",
          c.prompt);
    if (!s.graphFile.spec.empty()) Print(17, 3, s.graphFile.name + std::string(extension), c.input);
    std::string spec;
    for (;;) {
      // Set again on every round, as the messages further down leave the error colour behind.
      t.SetColour(c.input, 0);
      const FieldEdit f = EditField(t, k, c, 17, 3, 77, TextMode);
      if (f.endKey == scan::F10) return {};
      spec = std::string(TrimLeft(f.text));
      if (f.endKey != 0 || spec.empty()) {
        t.Beep();
        continue;
      }
      if (!os.FileExists(spec)) break;
      t.Beep();
      Print(18, 11, "File already exists -- may it be overwritten? (y/n) ===> ", c.error);
      t.SetColour(c.input, 0);
      t.Locate(18, 68);
      if (AskYesNo(t, k) == 'Y') {
        // The old file goes before the new one is opened, so aborting the plot later does not
        // bring it back.
        os.DeleteFile(spec);
        break;
      }
      // The blanks at both ends cover the longer question on this row and the answer typed at
      // column 68.
      Print(18, 10, "         Correct file specification or enter new one              ", c.error);
    }

    if (kind == PlotKind::EpsPage) {
      Print(18, 11, " Remove surrounding blank space from PS file? (y/n) ===> ", c.prompt);
      t.Beep();
      t.SetColour(c.input, 0);
      t.Locate(18, 68);
      // Trimming makes it a different kind, for which PlotOutput adds a measuring run before the
      // conversion.
      if (AskYesNo(t, k) == 'Y') kind = PlotKind::EpsTrimmed;
    }

    // A later save proposes the plot's name.
    s.graphFile = GraphNameFromPlotFile(spec);

    PlotMenuResult r;
    r.kind = kind;
    if (kind == PlotKind::PlotterOrFile) {
      r.channel = std::make_unique<PlotChannel>(os.OpenWrite(spec));
    } else {
      r.channel = WorkChannel();
      if (!r.channel) return {};
      r.target = spec;
    }
    Clear();
    Print(10, 28, "Writing Plot File . . .", c.prompt);
    Print(23, 18, kAbortHint, c.key);
    return r;
  }

  // Makes sure the batch file exists, asking for its directory until it is found or F-10 is
  // pressed, and only then opens the work file. PlotOutput runs the batch file with the plot file
  // as its argument.
  PlotMenuResult Batch(std::string_view batch, PlotKind kind) {
    const bool printer = kind == PlotKind::Printer;
    Clear();
    if (printer)
      Print(7, 10, "To plot on a printer, the program PRINTGL must be available", c.input);
    else
      Print(7, 7, "To preview plot on the screen, the program PRINTGL must be available", c.input);

    std::string target = BatchPath(s.state.BatchDir, batch);
    while (!os.FileExists(target)) {
      t.Beep();
      Print(12, 13, "Cannot find " + std::string(batch) + ".  Enter path (e.g. C:\\BAT\\)", c.error);
      Print(20, 18, kAbortHint, c.key);
      Print(13, 10, s.state.BatchDir, c.input);
      for (;;) {
        const FieldEdit f = EditField(t, k, c, 13, 10, 60, TextMode);
        if (f.endKey == scan::F10) return {};
        if (f.endKey != 0) continue;
        s.state.BatchDir = f.text;
        // BatchPath adds no separator. An empty entry stays empty and stands for the current
        // directory.
        if (!s.state.BatchDir.empty() && s.state.BatchDir.back() != '/') s.state.BatchDir += '/';
        break;
      }
      target = BatchPath(s.state.BatchDir, batch);
      // Clears the rows of the question, so that another failed search writes on blank ones and a
      // successful one leaves no old text.
      t.SetColour(c.prompt, 0);
      Blank(20, 18, 60);
      Blank(12, 7, 71);
      Blank(13, 10, 68);
    }

    if (printer) {
      Print(20, 32, "Turn on Printer", c.key);
      Print(21, 27, " Press any key when ready ", 0, c.prompt);
      k.Wait();
    } else {
      Print(10, 25, "Sending plot to screen . . .", c.prompt);
    }

    PlotMenuResult r;
    r.channel = WorkChannel();
    if (!r.channel) return {};
    r.kind = kind;
    // Here the target is the program to run, unlike in File, where it is the file to be made.
    r.target = target;
    Clear();
    Print(10, 23, "Writing temporary plot file . . .", c.prompt);
    return r;
  }
};

// A message screen for a failure the command survives.
void Report(PlotSession& s, std::string_view first, std::string_view second) {
  TextScreen& t = s.machine.text;
  const ColourRoles& c = s.colours;
  t.SetColour(c.prompt, 0);
  t.Clear();
  t.Beep();
  t.SetColour(c.error, 0);
  // The difference is unsigned and wraps for a text over 80 characters; the cast turns it negative
  // again and max puts such a text at column 1. A text of 20 starts at 60 / 2 + 1 = 31.
  auto centred = [](std::string_view text) {
    return std::max(1, static_cast<int>(80 - text.size()) / 2 + 1);
  };
  t.PrintAt(10, centred(first), first);
  t.PrintAt(12, centred(second), second);
  t.SetColour(0, c.prompt);
  t.PrintAt(15, 27, " Press any key when ready ");
  t.SetColour(c.prompt, 0);
  s.machine.keyboard.Wait();
}

// Tells a port that opened but gave no answer in time from one that could not be opened, as the
// user has different things to check.
void ReportPortError(PlotSession& s, const PortError& e) {
  const std::string where = e.port() + " (" + e.path() + ")";
  if (e.timedOut())
    Report(s, "Plotter on " + where + " does not answer",
           "Check power, cable and paper -- Plot abandoned, returning to Main Menu");
  else
    Report(s, "Cannot open plotter port " + where,
           e.reason() + " -- Plot abandoned, returning to Main Menu");
}

// Runs a program. Without an output file it gets the terminal, so that a preview can use it;
// with one the screen stays as it is, its message shown while the program runs. false when the
// program could not be started (it has then been reported).
bool RunOutside(PlotSession& s, const std::vector<std::string>& argv,
                const std::optional<std::string>& output = std::nullopt) {
  int status;
  if (output) {
    // The run blocks until the program ends, so the message has to reach the screen first.
    s.machine.front.Present();
    status = s.machine.os.Run(argv, output);
  } else {
    // Suspend and Resume bracket the run: the program owns the terminal in between.
    s.machine.front.Suspend();
    status = s.machine.os.Run(argv, output);
    s.machine.front.Resume();
  }
  // 127 is the shell's status for a command not found. Any other status counts as a run, even one
  // the program itself calls a failure.
  if (status != 127) return true;
  Report(s, "Cannot run " + argv.front(),
         "The plot stays in " + std::string(TempPlotFile) + " -- Returning to Main Menu");
  return false;
}

void DeleteIfThere(Os& os, std::string_view file) {
  const std::string path(file);
  if (os.FileExists(path)) os.DeleteFile(path);
}

// The report file made empty, refused (and reported) when it is a planted link.
bool PrepareReport(PlotSession& s) {
  if (std::unique_ptr<TextWriter> probe = s.machine.os.OpenWorkFile(std::string(TempReportFile))) {
    // Closed at once because the program run next writes the file, not this process.
    probe->Close();
    return true;
  }
  ReportPlantedWorkFile(s, TempReportFile);
  return false;
}

// Both rows are used, which gives 22 - 3 + 1 = 20 lines of room.
constexpr int kFirstReportRow = 3, kLastReportRow = 22;

// What printgl or the printer's batch file printed, from row 3 down under the message (its last
// lines when there are more than fit); the row below it, or `row` when it printed nothing.
int ShowReport(PlotSession& s, int row) {
  Os& os = s.machine.os;
  const std::string report(TempReportFile);
  if (!os.FileExists(report)) return row;
  std::vector<std::string> lines;
  {
    // The inner block ends the reader's life, and with it the open file, before the file is
    // deleted.
    std::unique_ptr<TextReader> in = os.OpenRead(report);
    std::string line;
    while (in->NextLine(line)) lines.push_back(line);
  }
  os.DeleteFile(report);
  while (!lines.empty() && TrimRight(lines.back()).empty()) lines.pop_back();
  const std::size_t room = kLastReportRow - kFirstReportRow + 1;
  // With 25 lines and room for 20 the first shown is index 5. The comparison comes first because
  // the unsigned difference would wrap for a short report.
  const std::size_t first = lines.size() > room ? lines.size() - room : 0;
  TextScreen& t = s.machine.text;
  t.SetColour(s.colours.prompt, 0);
  int r = kFirstReportRow;
  for (std::size_t i = first; i < lines.size(); ++i, ++r) {
    std::string text = lines[i].substr(0, TextScreen::Cols);
    // Control characters such as tabs become single blanks, so each keeps one column. The cast
    // matters where char is signed: bytes from 0x80 up would be negative and be blanked too.
    for (char& ch : text)
      if (static_cast<unsigned char>(ch) < 0x20) ch = ' ';
    t.PrintAt(r, 1, text);
  }
  s.machine.front.Present();
  // r is one past the last line, and one more row is left empty: three lines fill rows 3 to 5, r
  // ends at 6 and the result is 7.
  return r == kFirstReportRow ? row : std::max(row, r + 1);
}

// A run whose report is shown on the screen; the row below the report, or nothing when the
// program could not be started (reported).
std::optional<int> RunReported(PlotSession& s, const std::vector<std::string>& argv, int row) {
  if (!PrepareReport(s)) return std::nullopt;
  if (!RunOutside(s, argv, std::string(TempReportFile))) {
    // The program never ran, so the file is the empty one PrepareReport made.
    DeleteIfThere(s.machine.os, TempReportFile);
    return std::nullopt;
  }
  return ShowReport(s, row);
}

// The measuring run; the /L value and orientation for the conversion, or nothing when printgl
// gave no usable report (reported; the plot file is kept).
std::optional<DrawingWindow> MeasureDrawing(PlotSession& s, PlotKind kind) {
  Os& os = s.machine.os;
  const std::string report(TempReportFile);
  if (!PrepareReport(s)) return std::nullopt;
  if (!RunOutside(s, MeasureCommand(s.programDir, s.penWidthOption), report)) return std::nullopt;
  std::optional<DrawingExtent> extent;
  // The reader is a temporary that is gone at the end of this statement, before the file is
  // deleted below.
  if (os.FileExists(report)) extent = ReadDrawingExtent(*os.OpenRead(report));
  // Both files are left in place here, since the message sends the user to them.
  if (!extent) {
    Report(s, "PRINTGL did not report the size of the drawing (see " + report + ")",
           "The plot stays in " + std::string(TempPlotFile) + " -- Returning to Main Menu");
    return std::nullopt;
  }
  os.DeleteFile(report);
  return WindowFromExtent(*extent, kind, s.graph.setup.Portrait);
}

}  // namespace

// An empty result means the plot fits. The side along the short edge, the width in portrait and
// the height in landscape, is limited to 16 cm first, so that the message can name it.
std::string_view PaperProblem(const GraphSetup& g) {
  if (g.Portrait && g.frameWidth > 16)
    return "Plot too wide for portrait orientation.  Change height or orientation";
  if (!g.Portrait && g.frameHeight > 16)
    return "Plot too tall for landscape orientation.  Change width or orientation";
  // Catches the long side and the texts around the frame: a landscape width of 30 cm is 12000
  // plotter units, more than the 11176 of the page.
  if (!PlacePlot(g).fits) return "Plot and its labels do not fit the page.  Change sizes or orientation";
  return {};
}

PlotMenuResult PlotMenu(PlotSession& s) { return Menu(s).Run(); }

// True once the plot and any program run have gone through; false when the user gave up or a
// failure was reported.
bool PlotOutput(PlotSession& s) {
  TextScreen& t = s.machine.text;
  Os& os = s.machine.os;
  try {
    PlotMenuResult menu = PlotMenu(s);
    if (menu.kind == PlotKind::Abort) return false;
    // Loaded at the first plot and kept in the session for the later ones.
    if (!s.state.greekFont) s.state.greekFont.emplace(os, s.programDir);
    const bool aborted = WritePlot(*menu.channel, s.graph, *s.state.greekFont, s.machine.keyboard);
    // Closed on an abort as well, and before the work file is handed to a program.
    menu.channel->Close();
    if (aborted) return false;

    const PlotKind kind = menu.kind;
    // Two empty lines below the last progress message, "Plotting . . ." at row 10 or row 1.
    int doneRow = 13;
    // Becomes true for a plotter, a .PGL file and a printer; the preview and the conversions end
    // without the closing message.
    bool done = false;
    switch (kind) {
      case PlotKind::Abort:
        return false;
      case PlotKind::PlotterOrFile:
        done = true;
        break;
      case PlotKind::Printer:
      case PlotKind::Preview:
        t.SetColour(s.colours.prompt, 0);
        t.Clear();
        t.PrintAt(1, 33, "Plotting . . .");
        doneRow = 4;
        if (kind == PlotKind::Preview) {
          // The preview draws on the terminal itself.
          if (!RunOutside(s, {menu.target, std::string(TempPlotFile)})) return false;
        } else {
          const std::optional<int> below =
              RunReported(s, {menu.target, std::string(TempPlotFile)}, doneRow);
          if (!below) return false;
          doneRow = *below;
        }
        // Not reached when the program could not be started, so the plot file is still there as
        // the message of RunOutside says.
        DeleteIfThere(os, TempPlotFile);
        done = kind == PlotKind::Printer;
        break;
      case PlotKind::EpsPage:
      case PlotKind::EpsTrimmed:
      case PlotKind::Pcx: {
        t.SetColour(s.colours.prompt, 0);
        t.Clear();
        t.PrintAt(1, 30, "Creating PS file ...");
        // Stays as constructed for EpsPage, whose command line uses neither window nor
        // orientation.
        DrawingWindow window;
        if (kind != PlotKind::EpsPage) {
          const auto measured = MeasureDrawing(s, kind);
          if (!measured) return false;
          window = *measured;
        }
        if (!RunReported(s, ConvertCommand(kind, s.programDir, menu.target, s.penWidthOption,
                                           window.window, window.orientation),
                         doneRow))
          return false;
        DeleteIfThere(os, TempPlotFile);
        break;
      }
    }
    if (done) {
      t.SetColour(s.colours.prompt, 0);
      t.PrintAt(doneRow, 33, "Plotting DONE");
    }
  } catch (const PortError& e) {
    ReportPortError(s, e);
    return false;
  } catch (const PlotAbandoned&) {
    return false;  // a function key while the port waited: as F10 between two parts of the plot
  }
  CheckSettings(t, s.machine.keyboard, s.colours, s.graph, s.graphDefined);
  return true;
}

// Splits one entry into separate arguments at each slash: "/A1/B2" gives "/A1" and "/B2". Text
// that does not begin with a slash is passed whole, and a slash with nothing after it is dropped.
std::vector<std::string> PenWidthSwitches(std::string_view option) {
  option = TrimLeft(TrimRight(option));
  std::vector<std::string> out;
  if (option.empty()) return out;
  if (option.front() != '/') return {std::string(option)};
  std::size_t start = 0;
  while (start < option.size()) {
    // The search begins behind the current slash, so every turn moves on by at least one
    // character.
    std::size_t next = option.find('/', start + 1);
    if (next == std::string_view::npos) next = option.size();
    if (next - start > 1) out.emplace_back(option.substr(start, next - start));
    start = next;
  }
  return out;
}

namespace {

void Append(std::vector<std::string>& argv, const std::vector<std::string>& more) {
  argv.insert(argv.end(), more.begin(), more.end());
}

}  // namespace

// The directory is joined to the program name without a separator and must end in one. The pen
// width switches are those of ConvertCommand, so both runs draw with the same pens.
std::vector<std::string> MeasureCommand(const std::string& programDir, std::string_view penWidthOption,
                                        const std::string& plotFile) {
  std::vector<std::string> argv{programDir + "printgl", "/FS", "/Dnul", "/M1", "/O3", "/CKKKKKKKK",
                                "/S00000000"};
  Append(argv, PenWidthSwitches(penWidthOption));
  argv.push_back("/P" + plotFile);
  return argv;
}

// The window is used for Pcx and EpsTrimmed and the orientation for Pcx alone; for EpsPage both
// may be empty. Each switch is one element with its value attached, so a blank in a file name does
// not split it.
std::vector<std::string> ConvertCommand(PlotKind kind, const std::string& programDir,
                                        const std::string& target, std::string_view penWidthOption,
                                        const std::string& window, const std::string& orientation,
                                        const std::string& plotFile) {
  std::vector<std::string> argv{programDir + "printgl"};
  if (kind == PlotKind::Pcx) {
    Append(argv, {"/FZ300,300", "/D" + target, "/MF1.0", "/" + orientation, "/L" + window});
  } else if (kind == PlotKind::EpsTrimmed) {
    Append(argv, {"/FS", "/D" + target, "/LF" + window, "/M1", "/O3"});
  } else {
    Append(argv, {"/FS", "/D" + target, "/M1", "/O3"});
  }
  Append(argv, {"/CKKKKKKKK", "/S00000000"});
  Append(argv, PenWidthSwitches(penWidthOption));
  Append(argv, {"/P" + plotFile, "/XS"});
  return argv;
}

std::optional<DrawingExtent> ReadDrawingExtent(TextReader& report) {
  std::string line;
  // The eighth line is the one that counts; if it holds the "Print window" text, the ninth takes
  // its place. A report that ends sooner gives nothing, which MeasureDrawing reports.
  for (int i = 1; i <= 8; ++i) {
    if (report.AtEnd()) return std::nullopt;
    line = report.ReadLine();
  }
  if (line.find("Print window") != std::string::npos) {
    if (report.AtEnd()) return std::nullopt;
    line = report.ReadLine();
  }
  return ExtentFromLine(line);
}

DrawingExtent ExtentFromLine(std::string_view line) {
  // Columns count from 1; a slice beyond the line is empty and reads as 0.
  auto slice = [&](std::size_t first, std::size_t last) -> float {
    if (first > line.size()) return 0;
    // A last of 0 means up to the end of the line. Columns 27 to 36 are the 36 - 27 + 1 = 10
    // characters from index 26; the test above keeps the start inside the line, where substr
    // cannot throw.
    const std::string_view part = line.substr(first - 1, last == 0 ? std::string_view::npos : last - first + 1);
    return static_cast<float>(LeadingValue(part));
  };
  return DrawingExtent{slice(27, 36), slice(38, 45), slice(55, 64), slice(66, 0)};
}

// Turns the two pairs of limits into a size with 0.05 added each way: limits 1 to 6 and 2 to 5
// give 5.05 by 3.05.
DrawingWindow WindowFromExtent(const DrawingExtent& e, PlotKind kind, bool portrait) {
  const std::string w = RealText(e.b - e.a + 0.05f);
  const std::string h = RealText(e.d - e.c + 0.05f);
  DrawingWindow r;
  r.window = w + "," + h + "," + "0.05,0.05";
  if (kind == PlotKind::Pcx) {
    r.orientation = portrait ? "O3" : "O2";
    // Landscape swaps the two sizes and replaces the whole text, so the trailing "0.05,0.05" pair
    // is absent in this case.
    if (!portrait) r.window = h + "," + w;
  }
  return r;
}

}  // namespace velgra
