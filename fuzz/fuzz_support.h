#pragma once
// What the fuzz targets share: an in-memory text file and the program's graph drawn on a screen
// and a plot, as the program draws it.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "base/runtime_error.h"
#include "model/graph.h"
#include "output/hpgl_plot.h"
#include "platform/graphics_screen.h"
#include "platform/keyboard.h"
#include "platform/os.h"
#include "platform/sound.h"
#include "render/caption_text.h"
#include "render/data_set_draw.h"
#include "render/device.h"
#include "render/plot_channel.h"
#include "render/screen_graph.h"
#include "support/memory_text.h"

namespace velgra::fuzz {

// Nobody presses a key during the plot.
class NoKeys : public Keyboard {
 public:
  std::optional<Key> Poll() override { return std::nullopt; }
  Key Wait() override { std::abort(); }  // drawing must not wait for a key
  std::optional<Key> WaitUntil(double) override { return std::nullopt; }
  void Discard() override {}
};

// The graph screen afresh with every data set and caption. Run-time errors are the program's
// own reports (its error trap shows them) and end the drawing.
inline void DrawScreen(Graph& graph) {
  GraphicsScreen screen;
  Display display;
  SilentSound sound;
  try {
    ScreenGraph(screen, display, graph.setup);
    ScreenFrame(screen, display, graph.setup);
    ScreenCanvas canvas{screen, display, sound};
    for (int k = 1; k <= graph.DataSetCount; ++k) DrawDataSetScreen(canvas, graph, k, false);
    for (int k = 1; k <= graph.CaptionCount; ++k)
      DrawCaptionScreen(screen, display, graph.setup, graph.caption(k), false);
  } catch (const RuntimeError&) {
  }
}

// The whole HP-GL plot in memory; its size.
inline std::size_t DrawPlot(Graph& graph) {
  static GreekFont font{GreekFontTables{}};
  PlotChannel plot;
  NoKeys keys;
  try {
    WritePlot(plot, graph, font, keys);
  } catch (const RuntimeError&) {
  }
  return plot.Text().size();
}

}  // namespace velgra::fuzz
