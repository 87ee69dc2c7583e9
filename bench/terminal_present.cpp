// Presenting one 640x480 graph screen in a terminal: the cell renderers and the pixel encoders.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/graphics_screen.h"
#include "platform/terminal/graph_render.h"
#include "sample_graph.h"

namespace {

using namespace velgra;
using namespace velgra::terminal;

const GraphicsScreen& Graph(GraphicsMode mode) {
  static GraphicsScreen screens[5];
  static bool drawn[5] = {};
  GraphicsScreen& g = screens[static_cast<int>(mode)];
  if (!drawn[static_cast<int>(mode)]) DrawSampleGraph(g, mode);
  drawn[static_cast<int>(mode)] = true;
  return g;
}

Palette PaletteOf(const GraphicsScreen& g) {
  Palette p;
  for (int i = 0; i < 16; ++i) p[i] = g.RgbOf(i);
  return p;
}

PixelView ViewOf(const GraphicsScreen& g) { return {g.Pixels().data(), g.Width(), g.Height()}; }

std::array<std::uint8_t, 16> ColoursOf(const GraphicsScreen& g) {
  std::array<std::uint8_t, 16> c{};
  for (int i = 0; i < 16; ++i) c[i] = static_cast<std::uint8_t>(NearestPcColour(g.RgbOf(i)));
  return c;
}

// Arguments: the cell box (columns, rows) of a 4:3 picture in an 80x30 and a 213x80 terminal.
void BM_RenderCells(benchmark::State& state, CellStyle style) {
  const GraphicsScreen& g = Graph(GraphicsMode::Vga);
  const auto colours = ColoursOf(g);
  const int cols = static_cast<int>(state.range(0)), rows = static_cast<int>(state.range(1));
  for (auto _ : state) {
    auto cells = RenderCells(ViewOf(g), colours, style, cols, rows);
    benchmark::DoNotOptimize(cells.data());
  }
  state.counters["cells"] = cols * rows;
}
BENCHMARK_CAPTURE(BM_RenderCells, braille, CellStyle::Braille)->Args({80, 30})->Args({213, 80})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderCells, quadrant, CellStyle::Quadrant)->Args({80, 30})->Args({213, 80})->Unit(benchmark::kMillisecond);

void BM_EncodeSixel(benchmark::State& state, GraphicsMode mode) {
  const GraphicsScreen& g = Graph(mode);
  const Palette p = PaletteOf(g);
  const int w = static_cast<int>(state.range(0)), h = w * 3 / 4;
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string s = EncodeSixel(ViewOf(g), p, w, h);
    bytes = s.size();
    benchmark::DoNotOptimize(s.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK_CAPTURE(BM_EncodeSixel, vga, GraphicsMode::Vga)->Arg(640)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EncodeSixel, ega_rows_scaled, GraphicsMode::Ega)->Arg(640)->Unit(benchmark::kMillisecond);

void BM_EncodeKitty(benchmark::State& state) {
  const GraphicsScreen& g = Graph(GraphicsMode::Vga);
  const Palette p = PaletteOf(g);
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string s = EncodeKitty(ViewOf(g), p, 128, 48);
    bytes = s.size();
    benchmark::DoNotOptimize(s.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeKitty)->Unit(benchmark::kMillisecond);

}  // namespace
