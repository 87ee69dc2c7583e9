#pragma once
// Drawing one data set on the screen graph or as HP-GL: lines, histograms, the shape and
// keyboard symbols, error bars and arrows; the curves go to the spline and fit routines.
// A set owns the PointStore entries just before and after its points: DrawDataSetScreen writes
// the one before (a copy of the first point) and a histogram the one after (its closing point).
#include <string_view>

#include "model/graph.h"
#include "platform/graphics_screen.h"
#include "platform/keyboard.h"
#include "platform/sound.h"
#include "render/device.h"
#include "render/plot_channel.h"

namespace velgra {

// What drawing on the graph screen touches. CurrentColour (display.currentColour) is the set's
// PenColour while a set is drawn in colour and 15 again afterwards.
struct ScreenCanvas {
  GraphicsScreen& screen;
  Display& display;
  Sound& sound;  // one beep for every element with an unknown code
};

// One drawing device. "HP" (IsPlotDevice) writes to plot; any other name draws on screen.
struct DrawDevice {
  std::string_view name;
  ScreenCanvas* screen = nullptr;
  PlotChannel* plot = nullptr;
};

// Draws the set on the graph screen; erase true draws in FrameFillColour. A set of fewer
// than 3 points loses its curve code here, for good. The clip window is the frame interior while
// the set is drawn and the whole screen afterwards. fitKeys is the show-fit flag: given for a set
// just added or changed, a polynomial fit shows its window and waits there for F1. A fit that
// overflows takes the set's curve code with it (on the plot too) before the overflow is thrown:
// it is reported once, and the set is drawn as its data afterwards.
void DrawDataSetScreen(ScreenCanvas& canvas, Graph& graph, int set, bool erase,
                       Keyboard* fitKeys = nullptr);
// Whether DrawDataSetScreen only sets pixels for the set, the same ones each time: no curve to
// compute, report or fail, no code that beeps. A second drawing of such a set changes nothing.
bool DrawsOnlyPixels(const Graph& graph, int set);
// The set as HP-GL lines in the plot's unit scales; points beyond 32000 user units are left out
// of lines, symbols and error bars. A set of fewer than 3 points is written without its curve.
void DrawDataSetPlot(PlotChannel& channel, Graph& graph, int set);

// The outline of a histogram: bins between the midpoints to their neighbours, rising from and
// falling back to the bottom of the frame, clamped to the axis window. Writes the PointStore
// entry after the last point (the virtual next centre).
void DrawHistogram(const DrawDevice& device, Graph& graph, const DataSet& record, bool erase);

// Code 1..7: the segment (x0, y0)-(x, y) in that line type; a shape or keyboard symbol code:
// the symbol at (x, y); 2000: the error bars of (x, y) from the lower limits (x0, y0) to the
// upper (x1, y1), a bar only where lower < upper. All in axis units. Anything else beeps.
inline constexpr int ErrorBarCode = 2000;
void DrawElementScreen(ScreenCanvas& canvas, const GraphSetup& setup, float x, float y, float x0,
                       float y0, float x1, float y1, int code, bool erase);
// Shape 1 square, 2 diamond, 3 triangle, 4 wedge, 5 circle at (x, y) in axis units; the sizes
// follow the adapter's pixel aspect.
void DrawSymbolScreen(ScreenCanvas& canvas, const GraphSetup& setup, int shape, float x, float y,
                      bool open, int colour);
// The 8x8 platform glyph of a character for a point at pixel (px, py): columns cx .. cx + 7 and
// rows cy - 7 .. cy, with cx = px - 3 and cy = py + 4 rounded.
void DrawKeyboardSymbolScreen(GraphicsScreen& screen, float px, float py, unsigned char code,
                              int colour);
// A shape symbol as HP-GL, size percent of the plot width across; filled ones are hatched.
void DrawSymbolPlot(PlotChannel& channel, const GraphSetup& setup, int shape, float x, float y,
                    bool open, float size);

// Recomputes the two barb points (the set's last two points) of an arrow set from its last shaft
// segment: barbs of size percent of the frame width at 10 degrees to the shaft, as measured on
// the paper, so the head looks the same on any axis scale. Sets of fewer than 4 points (no
// shaft segment) are left alone.
void ArrowHead(Graph& graph, int set, float size);

// Error bars asked for by a "+-" structure text: "x"/"X" or "y"/"Y" in character 3 or 4.
struct ErrorBarAxes {
  bool x = false, y = false;
};
ErrorBarAxes ErrorBarsOf(const DataSet& set);

}  // namespace velgra
