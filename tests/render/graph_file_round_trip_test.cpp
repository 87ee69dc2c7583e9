#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "model/graph_file.h"
#include "platform/graphics_screen.h"
#include "platform/sound.h"
#include "render/data_set_draw.h"
#include "render/device.h"
#include "render/plot_channel.h"
#include "support/graph_files.h"

namespace velgra {
namespace {

// A graph read back from its file draws what the original drew, on the screen and on the plot.
TEST(GraphFileRoundTrip, DrawsTheSameScreenAndPlot) {
  Graph original = SmallGraph();
  Graph back = ReadInto(Graph{}, Written(original));
  auto draw = [](Graph& g) {
    GraphicsScreen screen;
    Display display;
    SilentSound sound;
    ApplyScreenLayout(display, g.setup);
    screen.SetMode(display.layout.mode);
    ScreenCanvas canvas{screen, display, sound};
    PlotChannel plot;
    for (int k = 1; k <= g.DataSetCount; ++k) {
      DrawDataSetScreen(canvas, g, k, false);
      DrawDataSetPlot(plot, g, k);
    }
    return std::make_pair(screen.CopyOut(0, 0, screen.Width() - 1, screen.Height() - 1).pixels, plot.Text());
  };
  const auto a = draw(original), b = draw(back);
  EXPECT_TRUE(std::any_of(a.first.begin(), a.first.end(), [](auto p) { return p != 0; }));
  EXPECT_EQ(a.first, b.first);
  EXPECT_FALSE(a.second.empty());
  EXPECT_EQ(a.second, b.second);
}

}  // namespace
}  // namespace velgra
