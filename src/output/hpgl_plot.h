#pragma once
// The whole plot as HP-GL: preamble, frame, tics or grid, scales, labels, titles and the input
// window, then every data set and caption, then the closing line. The user can abandon it with a
// function key at fixed checkpoints.
#include <string_view>

#include "model/graph.h"
#include "platform/keyboard.h"
#include "render/caption_text.h"
#include "render/plot_channel.h"

namespace velgra {

// "SM;PU;SP 0;IN;PA 0, 0;": symbol mode off, pen up and put away, plotter reset, pen home.
inline constexpr std::string_view PlotClosingLine = "SM;PU;SP 0;IN;PA 0, 0;";

// One checkpoint: reads a waiting key, if any. True when it is a function key or another key
// the keyboard reports with an extended code; an ordinary key is read and dropped.
bool PlotAbortRequested(Keyboard& keyboard);

// The frame's corners on the paper in plotter units of 0.025 mm: nine sixteenths of the free
// space of an 11 x 8 inch page lie to the left of and below it.
struct PaperFrame {
  int p1x = 0, p1y = 0, p2x = 0, p2y = 0;
  friend bool operator==(const PaperFrame&, const PaperFrame&) = default;
};
PaperFrame PaperFrameFor(float width, float height);

// The page a plot must lie on, in plotter units from its lower left corner: what letter and A4
// paper have in common. The plot keeps an eighth of an inch from its edges where it can.
inline constexpr int PageMargin = 127;
inline constexpr int PageLong = 11176;  // 11 in, letter
inline constexpr int PageShort = 8400;  // 210 mm, A4

// Where the frame of this setup goes, in the plotter's own units (turned a quarter in portrait,
// where its x runs along the short edge): PaperFrameFor, with the frame and the 11 x 8 inch area
// turned in portrait, then moved as little as it takes to bring the scales, labels and titles
// inside the margins too; where they cannot be, centred on the page. fits is false when the
// drawing is larger than the page.
struct PaperPlacement {
  PaperFrame frame;
  bool fits = true;
};
PaperPlacement PlacePlot(const GraphSetup& setup);

// Sets UnitScaleX, UnitScaleY and the UserWindow of the setup for this plot: 15000 over the
// larger limit magnitude on a linear axis, 1 and whole decade exponents on a log axis.
void SetPlotScaling(GraphSetup& setup);

// Writes everything up to and including the input window ("IW"), from the setup of graph
// (whose unit scales and UserWindow it sets). Returns PlotAborted: true as soon as a checkpoint
// sees a function key; the channel stays open.
bool PlotFrameAndAxes(PlotChannel& channel, Graph& graph, GreekFont& font, Keyboard& keyboard);

// The whole plot: PlotFrameAndAxes, every data set and every caption with a checkpoint after
// each, then the closing line. Returns true when aborted (then without the closing line). The
// channel is left open for the caller to close.
bool WritePlot(PlotChannel& channel, Graph& graph, GreekFont& font, Keyboard& keyboard);

}  // namespace velgra
