#pragma once
// The program: its state, the start-up, the command loop and the screen switch.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/runtime_error.h"
#include "forms/colour_roles.h"
#include "model/graph.h"
#include "model/graph_file_name.h"
#include "output/plot_menu.h"
#include "platform/graphics_screen.h"
#include "platform/machine.h"
#include "render/device.h"

namespace velgra {

// A memory copy of (part of) the graph screen, kept while the text screen shows. `size` is the
// classic buffer size in 4-byte units, which tells what the buffer is meant to hold.
struct GraphImage {
  int size = 1;
  PixelImage picture;
};

struct Program {
  Program(Machine& machine, std::vector<std::string> commandWords);

  Machine& machine;
  std::vector<std::string> commandWords;  // the command line as typed, velgra's options left out
  std::string commandLine;                // the words joined by blanks, upper case

  Graph graph;
  // Adapter, colour capability, image keeping, frame fill and current colour, pen colours.
  // Portrait lives with the settings (graph.setup.Portrait).
  Display display;
  ColourRoles colours;
  GraphImage imageA, imageB;

  bool GraphDefined = false;
  bool GraphSaved = true;
  bool ShowFit = false;
  bool CommandFileGiven = false;
  GraphFileName graphFile;
  std::string ProgramDir;
  std::string PenWidthOption = "/WABCDEFGH";
  int ErrorCode = 0;  // the code of the last run-time error the trap handled
  PlotState plot;     // what the plot menu keeps between plots (batch directory, Greek font)

  double titleShownAt = 0;
};

// The whole program; returns the exit status (0 after "Goodbye from VELGRA").
int RunVelgra(Machine& machine, const std::vector<std::string>& commandWords);

// Start-up up to the error trap: display set-up, image buffers, title screen, defaults. An exit
// status when the display cannot be used.
std::optional<int> StartUp(Program& p);
// The rest of the start-up (title wait, program directory, pen-width file, command-line file)
// under the error trap, then the command loop. Returns the exit status.
int MainLoop(Program& p);

// At a hang-up or a termination request: an unsaved graph written as a graph file, NAME.save.GRF
// beside the graph's own name (or VELGRA.save.GRF in the current directory), the next free of
// .save1, .save2 ... when that name is taken. The path written, nothing for a saved graph;
// RuntimeError when no file could be made.
std::optional<std::string> KeepUnsavedGraph(Program& p);
// Keeps an unsaved graph, says on stderr where it went, and gives the exit status 128 + signal.
// MainLoop and RunVelgra end so on EndSignal.
int EndOnSignal(Program& p, const EndSignal& end);

// The options menu's commands, numbered as the menu has always numbered them (F1..F10 are 1..10).
enum class Command {
  DataFile = 1,
  Caption,
  KeyboardData,
  Function,
  GraphSetup,
  Save,
  View,
  Shell,
  Plot,
  Quit,
  DataSetList,
  CaptionList,
  Retrieve,
  Redraw,
  ToggleColour,
  ChangeAdapter,
  MemoryLimits,
};

// Whether a command needs a defined graph.
bool NeedsGraph(Command command);
// Runs a command; an exit status when the program ends.
std::optional<int> RunCommand(Program& p, Command command);

// Sizes of GraphImageA and GraphImageB for an adapter, in 4-byte units.
struct ImageSizes {
  int a, b;
  friend bool operator==(const ImageSizes&, const ImageSizes&) = default;
};
ImageSizes GraphImageSizes(int adapterCode, bool keepGraphImage);
// New, empty image buffers for the present adapter.
void AllocateGraphImages(Program& p);

// false: shows the graph screen; true: lets the user look at it, waits for a key and returns to
// the text screen.
// drawnLater as for DrawGraph, where the graph is drawn again.
void SwitchScreen(Program& p, bool toText, int drawnLater = 0);
// Shows the graph screen with everything drawn again and returns to the text screen.
void RedrawGraph(Program& p);
// Draws the graph on the graph screen: afresh (a new screen graph), or over what it shows.
// drawnLater: a set the caller draws next, over everything, left out here (0: none).
void DrawGraph(Program& p, bool afresh, int drawnLater = 0);
// Every data set and every caption, in order; drawnLater as for DrawGraph.
void DrawAllItems(Program& p, int drawnLater = 0);

// Commands of the loop that live here.
void ViewGraph(Program& p);                 // 7
void TemporaryShell(Program& p);            // 8
std::optional<int> Quit(Program& p);        // 10
void ToggleColour(Program& p);              // 15
void ChangeAdapter(Program& p);             // 16

// Clears the text screen on black.
void ClearText(Program& p);
// Waits for one key.
void WaitKey(Program& p);
// The pen-width switch for printgl: the first line of VELGRAWD.PEN (the user's copy first), or
// "/WABCDEFGH" when there is none.
std::string PenWidthOptionIn(Os& os, const std::string& programDir);
// True when the graph is saved, or the user answers Y to the unsaved-graph warning and question.
bool MayDiscardGraph(Program& p, std::string_view question);

}  // namespace velgra
