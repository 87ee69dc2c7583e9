#include "shell/program.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <new>
#include <stdexcept>

#include "base/checked.h"
#include "base/fixed_text.h"
#include "base/runtime_error.h"
#include "forms/field_editor.h"
#include "model/graph_file.h"
#include "render/caption_text.h"
#include "render/data_set_draw.h"
#include "render/screen_graph.h"
#include "shell/command_line.h"
#include "shell/commands.h"
#include "shell/display_setup.h"
#include "shell/error_trap.h"
#include "shell/memory_limits.h"
#include "shell/options_menu.h"

namespace velgra {
namespace {

constexpr double kTitleSeconds = 2.5;
constexpr double kDay = 86400;

std::string JoinUpper(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& w : words) {
    if (!line.empty()) line += ' ';
    line += w;
  }
  return ToUpper(line);
}

int NoHerculesDriver(Program& p) {
  TextScreen& t = p.machine.text;
  t.SetColour(15, 0);
  t.Beep();
  t.Clear();
  t.PrintAt(10, 14, "The screen driver program QBHERC.COM must be loaded");
  t.PrintAt(11, 14, "before running this program.    It is not presently");
  t.PrintAt(12, 14, "installed.  Exit VELGRA and load QBHERC.");
  t.PrintAt(18, 26, "Press any key to return to DOS");
  WaitKey(p);
  return 1;
}

int NoDisplay(Program& p) {
  TextScreen& t = p.machine.text;
  t.SetColour(15, 0);
  t.Clear();
  t.Beep();
  t.PrintAt(10, 19, "Cannot run VELGRA with this video monitor");
  t.PrintAt(11, 19, "You must have a  CGA, EGA, VGA or Hercules");
  t.PrintAt(16, 29, "Press any key to EXIT");
  WaitKey(p);
  return 1;
}

void SetColourRoles(Program& p, bool colour) {
  p.colours = colour ? ColourRoles::Colour() : ColourRoles::Mono();
  p.display.frameFillColour = InitialFrameFillColour(p.display.adapterCode, colour);
  p.display.currentColour = StartCurrentColour;
}

// The title stays 2.5 seconds from when it was shown, or until a key (which is taken).
void TitleWait(Program& p) {
  Clock& clock = p.machine.clock;
  const double now = clock.Now();
  double elapsed = now - p.titleShownAt;
  if (elapsed < 0) elapsed += kDay;  // midnight came in between
  const double remaining = kTitleSeconds - elapsed;
  if (remaining <= 0) return;
  double deadline = now + remaining;
  if (deadline >= kDay) deadline -= kDay;
  (void)p.machine.keyboard.WaitUntil(deadline);
}

void ReadPenWidthFile(Program& p) { p.PenWidthOption = PenWidthOptionIn(p.machine.os, p.ProgramDir); }

// The part of the start-up that the error trap already covers.
void FinishStartUp(Program& p) {
  TitleWait(p);
  p.ProgramDir = p.machine.os.ProgramDir();
  ReadPenWidthFile(p);
  // The user's batch files, when there are any, are run in place of the installed ones.
  const std::string config = p.machine.os.ConfigDir();
  if (!config.empty() && (p.machine.os.FileExists(config + std::string(PrinterBatch)) ||
                          p.machine.os.FileExists(config + std::string(PreviewBatch))))
    p.plot.BatchDir = config;
  p.CommandFileGiven = false;
  if (CommandLineFile(p)) {
    p.CommandFileGiven = true;
    RetrieveCommand(p);
  }
}

// A refusal: the screen cleared, a message, a key.
void NeedGraphRefusal(Program& p) {
  TextScreen& t = p.machine.text;
  ClearText(p);
  t.SetColour(p.colours.error, 0);
  t.PrintAt(10, 10, "Must first define a valid graph setup (option F5 or Ctrl-F6)");
  t.Beep();
  t.SetColour(p.colours.key, 0);
  t.PrintAt(12, 20, "Press any key to return to Options Menu");
  WaitKey(p);
}

void Goodbye(Program& p) {
  TextScreen& t = p.machine.text;
  ClearText(p);
  t.SetColour(p.colours.prompt, 0);
  constexpr std::string_view kGoodbye = "Goodbye from VELGRA";
  t.PrintAt(10, 30, kGoodbye);
  p.machine.front.Present();
  p.machine.front.Farewell(kGoodbye);
}

void ReportFatal(Program& p, int code, const std::string& detail) {
  p.machine.front.Suspend();  // the report goes to the user's terminal, not onto the screen
  std::cerr << "velgra: fatal run-time error " << code;
  if (!detail.empty()) std::cerr << " (" << detail << ")";
  std::cerr << "\n";
}

// The error trap around the command loop; false when the program must end.
bool Trap(Program& p, int code, const std::string& detail) {
  bool resume = false;
  try {
    resume = ErrorTrap(p, code);
  } catch (const ProgramExit&) {  // the keys ran out while the report was on the screen
    if (!FindRecoverable(code)) ReportFatal(p, code, detail);
    throw;
  }
  if (!resume) ReportFatal(p, code, detail);
  return resume;
}

void ToTextMode(Program& p) {
  p.machine.graphics.SetShowing(false);
  p.machine.text.SetColour(14, 0);
}

GraphicsMode ModeOf(const Program& p) {
  return LayoutFor(p.display.adapterCode, p.display.colourDisplay).mode;
}

}  // namespace

Program::Program(Machine& m, std::vector<std::string> words)
    : machine(m), commandWords(std::move(words)), commandLine(JoinUpper(commandWords)) {}

void ClearText(Program& p) {
  TextScreen& t = p.machine.text;
  t.SetColour(t.Foreground(), 0);
  t.Clear();
}

void WaitKey(Program& p) { (void)p.machine.keyboard.Wait(); }

ImageSizes GraphImageSizes(int adapterCode, bool keepGraphImage) {
  if (!keepGraphImage) return {1, 2};
  switch (adapterCode) {
    case adapter::Cga: return {4001, 1};
    case adapter::Hercules: return {7831, 1};
    case adapter::Ega: return {14351, 14001};
    default: return {1, 1};
  }
}

void AllocateGraphImages(Program& p) {
  const ImageSizes s = GraphImageSizes(p.display.adapterCode, p.display.keepGraphImage);
  p.imageA = GraphImage{s.a, {}};
  p.imageB = GraphImage{s.b, {}};
}

std::optional<int> StartUp(Program& p) {
  // The capacities and the model are the Graph's own defaults.
  const DisplayInfo probe = p.machine.front.Display();
  const DisplaySettings d = DetectDisplay(probe, p.commandLine);
  p.display = StartupDisplay(d.adapterCode, d.colourCapable, d.keepGraphImage);
  if (d.adapterCode == adapter::Hercules && !probe.herculesDriver)
    return NoHerculesDriver(p);
  if (d.adapterCode == adapter::None) return NoDisplay(p);
  AllocateGraphImages(p);

  p.titleShownAt = p.machine.clock.Now();
  TitleScreen(p);

  Graph& g = p.graph;
  g.FreePoints = g.MaxPoints;
  g.FreeLimits = g.MaxLimits;
  g.MaxPen = MaxPenNumber;
  SetColourRoles(p, p.display.colourCapable);
  p.display.penColour = PenColourTable(p.display.colourCapable);
  g.WriteDefaults();
  p.GraphDefined = false;
  p.GraphSaved = true;
  p.ShowFit = false;
  p.CommandFileGiven = false;
  return std::nullopt;
}

namespace {

int CommandLoop(Program& p) {
  bool startUpDone = false;
  for (;;) {
    // The error trap: every run-time error of a command ends up here.
    try {
      if (!startUpDone) {
        startUpDone = true;
        FinishStartUp(p);
      }
      for (;;) {
        const Command command = OptionsMenu(p);
        if (!p.GraphDefined && NeedsGraph(command)) {
          NeedGraphRefusal(p);
          continue;
        }
        if (const auto status = RunCommand(p, command)) return *status;
      }
    } catch (const RuntimeError& e) {
      if (!Trap(p, e.code(), e.detail())) return 1;
    } catch (const std::bad_alloc&) {
      if (!Trap(p, errc::OutOfMemory, "memory exhausted")) return 1;
    } catch (const std::out_of_range& e) {
      if (!Trap(p, errc::SubscriptOutOfRange, e.what())) return 1;
    }
  }
}

}  // namespace

std::optional<std::string> KeepUnsavedGraph(Program& p) {
  if (p.GraphSaved) return std::nullopt;
  Graph& g = p.graph;
  if (g.DataSetCount == 0) {  // as a save from the menu writes it
    g.LimitCount = 0;
    g.FreeLimits = g.MaxLimits;
  }
  // Beside the graph's own file when it has one, else (or when that directory takes nothing)
  // in the current directory; never over a file that is there.
  std::vector<std::string> bases;
  if (!p.graphFile.spec.empty()) bases.push_back(p.graphFile.name);
  bases.push_back("VELGRA");
  std::string failure;
  for (const std::string& base : bases) {
    try {
      for (int k = 0; k < 1000; ++k) {
        const std::string path = base + ".save" + (k ? std::to_string(k) : std::string()) + ".GRF";
        const std::unique_ptr<TextWriter> out = p.machine.os.CreateNew(path);
        if (!out) continue;
        WriteGraphFile(*out, g);
        out->Close();
        return path;
      }
      failure = "every name up to " + base + ".save999.GRF is taken";
    } catch (const RuntimeError& e) {
      failure = e.what();
    }
  }
  throw RuntimeError(errc::PathFileAccess, failure);
}

int EndOnSignal(Program& p, const EndSignal& end) {
  p.machine.front.Suspend();  // the word goes to the user's terminal, if it is still there
  const std::string why =
      end.windowClosed ? "the window was closed" : "ended by signal " + std::to_string(end.signal);
  try {
    if (const std::optional<std::string> kept = KeepUnsavedGraph(p))
      std::cerr << "velgra: " << why << "; the unsaved graph is in " << *kept << "\n";
  } catch (const RuntimeError& e) {
    std::cerr << "velgra: " << why << "; the unsaved graph could not be kept (" << e.detail() << ")\n";
  }
  return 128 + end.signal;
}

int MainLoop(Program& p) {
  try {
    return CommandLoop(p);
  } catch (const EndSignal& e) {
    return EndOnSignal(p, e);
  }
}

int RunVelgra(Machine& machine, const std::vector<std::string>& commandWords) {
  Program p(machine, commandWords);
  try {
    if (const auto status = StartUp(p)) return *status;
  } catch (const EndSignal& e) {
    return EndOnSignal(p, e);
  }
  return MainLoop(p);
}

bool NeedsGraph(Command command) {
  switch (command) {
    case Command::DataFile:
    case Command::Caption:
    case Command::KeyboardData:
    case Command::Function:
    case Command::Save:
    case Command::View:
    case Command::Plot:
    case Command::DataSetList:
    case Command::CaptionList:
    case Command::Redraw:
      return true;
    case Command::GraphSetup:
    case Command::Shell:
    case Command::Quit:
    case Command::Retrieve:
    case Command::ToggleColour:
    case Command::ChangeAdapter:
    case Command::MemoryLimits:
      return false;
  }
  return false;
}

std::optional<int> RunCommand(Program& p, Command command) {
  switch (command) {
    case Command::View: ViewGraph(p); break;
    case Command::Shell: TemporaryShell(p); break;
    case Command::Quit: return Quit(p);
    case Command::Redraw: RedrawGraph(p); break;
    case Command::ToggleColour: ToggleColour(p); break;
    case Command::ChangeAdapter: ChangeAdapter(p); break;
    case Command::MemoryLimits: MemoryLimits(p); break;
    case Command::DataFile: DataFileCommand(p); break;
    case Command::GraphSetup: GraphSetupCommand(p); break;
    case Command::Save: SaveCommand(p); break;
    case Command::Plot: PlotCommand(p); break;
    case Command::KeyboardData: KeyboardDataCommand(p); break;
    case Command::DataSetList: DataSetListCommand(p); break;
    case Command::Caption: CaptionCommand(p); break;
    case Command::Function: FunctionCommand(p); break;
    case Command::CaptionList: CaptionListCommand(p); break;
    case Command::Retrieve: RetrieveCommand(p); break;
  }
  return std::nullopt;
}

// ---- the graph screen ----

void DrawGraph(Program& p, bool afresh, int drawnLater) {
  GraphicsScreen& g = p.machine.graphics;
  if (afresh) ScreenGraph(g, p.display, p.graph.setup);
  ScreenFrame(g, p.display, p.graph.setup);
  DrawAllItems(p, drawnLater);
}

void DrawAllItems(Program& p, int drawnLater) {
  ScreenCanvas canvas{p.machine.graphics, p.display, p.machine.sound};
  // The redraw after a set was changed shows the fit reports.
  Keyboard* fitKeys = p.ShowFit ? &p.machine.keyboard : nullptr;
  for (int i = 1; i <= p.graph.DataSetCount; ++i)
    if (i != drawnLater) DrawDataSetScreen(canvas, p.graph, i, false, fitKeys);
  for (int i = 1; i <= p.graph.CaptionCount; ++i)
    DrawCaptionScreen(p.machine.graphics, p.display, p.graph.setup, p.graph.caption(i), false);
}

void SwitchScreen(Program& p, bool toText, int drawnLater) {
  GraphicsScreen& g = p.machine.graphics;
  const Display& d = p.display;
  const bool restorable = d.keepGraphImage && (d.adapterCode == adapter::Cga ||
                                               d.adapterCode == adapter::Ega ||
                                               d.adapterCode == adapter::Hercules);
  if (!toText) {
    if (restorable) {
      g.SetMode(ModeOf(p));
      g.SetShowing(true);
      if (d.adapterCode == adapter::Ega && d.colourDisplay) g.SetPaletteZero(PcColour(1));
      g.CopyIn(0, 0, p.imageA.picture);
      if (d.adapterCode == adapter::Ega) g.CopyIn(321, 0, p.imageB.picture);
      if (d.adapterCode != adapter::Cga) g.PrintText(1, 1, "       ");  // the captured "WAIT..."
    } else {
      DrawGraph(p, true, drawnLater);
      g.PrintText(1, 1, "       ");
    }
    return;
  }

  if (d.keepGraphImage && d.adapterCode == adapter::Cga) {
    p.imageA.picture = g.CopyOut(0, 0, 639, 199);
  } else if (d.keepGraphImage && d.adapterCode == adapter::Hercules) {
    g.PrintText(1, 1, "WAIT...");
    p.imageA.picture = g.CopyOut(0, 0, 719, 347);
  } else if (d.keepGraphImage && d.adapterCode == adapter::Ega) {
    if (d.colourDisplay) g.SetForeground(p.colours.error);
    g.PrintText(1, 1, "WAIT...");
    p.imageA.picture = g.CopyOut(0, 0, 320, 349);
    p.imageB.picture = g.CopyOut(321, 0, 639, 349);
  } else if (d.colourDisplay) {
    g.SetForeground(p.colours.error);
  }
  g.PrintText(1, 1, "Press any key...");
  WaitKey(p);
  ToTextMode(p);
}

void RedrawGraph(Program& p) {
  SwitchScreen(p, false);
  // A restored picture may be out of date: the frame and every item are drawn over it.
  if (p.display.keepGraphImage) DrawGraph(p, false);
  SwitchScreen(p, true);
}

void ViewGraph(Program& p) {
  GraphicsScreen& g = p.machine.graphics;
  SwitchScreen(p, false);
  if (p.display.adapterCode == adapter::Ega && p.display.colourCapable) g.SetForeground(12);
  g.PrintText(1, 1, "Press any key...");
  WaitKey(p);
  ToTextMode(p);
}

// ---- commands ----

void TemporaryShell(Program& p) {
  static constexpr const char* kMessage =
      "Temporarily returning to DOS -- enter EXIT to return to VELGRA";
  TextScreen& t = p.machine.text;
  ClearText(p);
  t.PrintAt(1, 1, kMessage);
  if (!p.machine.front.Interactive()) return;  // a key script has no one to type in a shell
  p.machine.front.Present();
  p.machine.front.Suspend();
  std::printf("%s\n", kMessage);
  std::fflush(stdout);
  p.machine.os.RunInteractiveShell();
  p.machine.front.Resume();
}

bool MayDiscardGraph(Program& p, std::string_view question) {
  if (p.GraphSaved) return true;
  TextScreen& t = p.machine.text;
  ClearText(p);
  t.Beep();
  t.SetColour(p.colours.error, 0);
  t.PrintAt(10, 20, "WARNING: present graph has not been saved");
  t.SetColour(p.colours.prompt, 0);
  t.PrintAt(13, 20, question);
  return AskYesNo(t, p.machine.keyboard) == 'Y';
}

std::optional<int> Quit(Program& p) {
  if (!MayDiscardGraph(p, "Do you still want to quit? (y/n) ===> ")) return std::nullopt;
  Goodbye(p);
  return 0;
}

void ToggleColour(Program& p) {
  const bool colour = !p.display.colourCapable;
  SetColourRoles(p, colour);
  p.display.colourCapable = colour;
}

void ChangeAdapter(Program& p) {
  p.display.adapterCode = p.display.adapterCode % 4 + 1;
  if (p.display.keepGraphImage) AllocateGraphImages(p);
}

std::string PenWidthOptionIn(Os& os, const std::string& programDir) {
  const std::string path = os.UserFile(programDir, "VELGRAWD.PEN");
  if (!os.FileExists(path)) return "/WABCDEFGH";
  auto file = os.OpenRead(path);
  // An empty file keeps the default instead of failing on a read past its end.
  return file->AtEnd() ? "/WABCDEFGH" : file->ReadLine();
}

}  // namespace velgra
