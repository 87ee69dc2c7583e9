#pragma once
// The graph the presenting benchmarks show: frame, grid, a dense curve, markers and labels on the
// blue VGA screen.
#include <cmath>

#include "platform/graphics_screen.h"

namespace velgra {

inline void DrawSampleGraph(GraphicsScreen& g, GraphicsMode mode) {
  g.SetMode(mode);
  g.SetPaletteZero(0x0000AA);
  const int w = g.Width(), h = g.Height();
  g.Rectangle(60, 20, w - 20, h - 40, 15);
  for (int i = 1; i < 10; ++i) {
    g.Line(60 + i * (w - 80) / 10.0, 20, 60 + i * (w - 80) / 10.0, h - 40, 8, 0x8888);
    g.Line(60, 20 + i * (h - 60) / 10.0, w - 20, 20 + i * (h - 60) / 10.0, 8, 0x8888);
  }
  double px = 60, py = h / 2.0;
  for (int x = 61; x < w - 20; ++x) {
    const double y = h / 2.0 - (h / 3.0) * std::sin(x / 25.0) * std::exp(-(x - 60) / 400.0);
    g.Line(px, py, x, y, 14);
    if (x % 20 == 0) g.Circle(x, y, 3, 12);
    px = x;
    py = y;
  }
  for (int r = 1; r < 4; ++r) g.PrintText(r, 10, "VELGRA damped oscillation  x = 0.000E+00", 11);
}

}  // namespace velgra
