// The symbols of data sets: shapes on the screen and on the plot, keyboard characters on the
// screen (the plotter draws those itself in symbol mode).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/number_format.h"
#include "platform/font.h"
#include "render/data_set_draw.h"

namespace velgra {
namespace {

// Halves go to the even neighbour in the default rounding mode, so 2.5 becomes 2 and 3.5 becomes
// 4.
float Round(float v) { return std::nearbyint(v); }

// Rows of a symbol grow with the pixel aspect: 1 on CGA, 2 on EGA and Hercules, 3 on VGA.
int RowUnit(int adapterCode) {
  // Integer division gives 1/2+1 = 1, 2/2+1 = 2, 3/2+1 = 2 and 4/2+1 = 3; a code outside this
  // range gets 3, matching LayoutFor, which lays it out as VGA.
  return adapterCode >= adapter::Cga && adapterCode <= adapter::Vga ? adapterCode / 2 + 1 : 3;
}

}  // namespace

// The centre is rounded to a whole pixel once, before any offset is added, so a symbol keeps the
// same form wherever its point falls between pixels. An unknown shape draws nothing.
void DrawSymbolScreen(ScreenCanvas& canvas, const GraphSetup& setup, int shape, float x, float y,
                      bool open, int colour) {
  GraphicsScreen& screen = canvas.screen;
  const double px = std::nearbyint(static_cast<double>(ScreenX(setup, x)));
  const double py = std::nearbyint(static_cast<double>(ScreenY(setup, y)));
  const int v = RowUnit(canvas.display.adapterCode);
  const bool cga = canvas.display.adapterCode == adapter::Cga;
  // Draws one row of a filled shape, reaching w pixels to each side of the centre column.
  auto span = [&](double row, double w) { screen.Line(px - w, row, px + w, row, colour); };
  switch (shape) {
    case 1:
      if (open)
        screen.Rectangle(px - 3, py - v, px + 3, py + v, colour);
      else
        screen.FillRectangle(px - 3, py - v, px + 3, py + v, colour);
      break;
    case 2:
      if (open) {
        screen.Line(px - 4, py, px, py + 2 * v, colour);
        screen.Line(px, py + 2 * v, px + 4, py, colour);
        screen.Line(px + 4, py, px, py - 2 * v, colour);
        screen.Line(px, py - 2 * v, px - 4, py, colour);
      } else {
        // The half-width shrinks from 4 in the middle row to 0 at both tips, the corners of the
        // open outline. With v = 3, d runs from -6 to 6: d = 0 gives 2*6/3 = 4, d = 3 gives 2 and
        // d = 6 gives 0.
        for (int d = -2 * v; d <= 2 * v; ++d)
          span(py + d, Round(2.0f * static_cast<float>(2 * v - std::abs(d)) / static_cast<float>(v)));
      }
      break;
    case 3:
      if (open) {
        screen.Line(px - 4, py + 2, px, py - 2, colour);
        screen.Line(px, py - 2, px + 4, py + 2, colour);
        screen.Line(px + 4, py + 2, px - 4, py + 2, colour);
      } else {
        // Screen rows grow downwards, so d = -2 is the apex and d = 2 the base. The half-widths
        // are 0, 1, 2, 3, 4; on CGA the last is 3.5 rounded to 4.
        for (int d = -2; d <= 2; ++d)
          span(py + d, cga ? Round(static_cast<float>(d + 2) / 4 * 3.5f) : 4 - std::abs(d - 2));
      }
      break;
    case 4:
      if (open) {
        screen.Line(px - 4, py - 2, px, py + 2, colour);
        screen.Line(px, py + 2, px + 4, py - 2, colour);
        screen.Line(px + 4, py - 2, px - 4, py - 2, colour);
      } else {
        // The triangle's rows mirrored: half-width 4 at the top, 0 at the bottom tip.
        for (int d = -2; d <= 2; ++d)
          span(py + d, cga ? Round(static_cast<float>(2 - d) / 4 * 3.5f) : 4 - std::abs(d + 2));
      }
      break;
    case 5:
      // A filled circle adds the inner radii 1 to 3; the outline of radius 4 is common to both
      // variants.
      if (!open)
        for (int r = 1; r <= 3; ++r) screen.Circle(px, py, r, colour);
      screen.Circle(px, py, 4, colour);
      break;
    default:
      break;
  }
}

// Only set bits are drawn, so whatever lies under the gaps of the glyph stays visible. For (100,
// 50), cx is 97 and cy is 54, which covers columns 97 to 104 and rows 47 to 54.
void DrawKeyboardSymbolScreen(GraphicsScreen& screen, float px, float py, unsigned char code,
                              int colour) {
  const double cx = std::nearbyint(static_cast<double>(px) - 3);
  const double cy = std::nearbyint(static_cast<double>(py) + 4);
  const std::uint8_t* glyph = Font8x8().Glyph(code);
  for (int r = 1; r <= 8; ++r) {
    const unsigned bits = glyph[r - 1];
    if (bits == 0) continue;
    // The highest bit is the leftmost column: bit 7 lands on cx, bit 0 on cx + 7.
    for (int b = 0; b < 8; ++b)
      if (bits & (1u << b)) screen.SetPixel(cx + 7 - b, cy + r - 8, colour);
  }
}

void DrawSymbolPlot(PlotChannel& channel, const GraphSetup& setup, int shape, float x, float y,
                    bool open, float size) {
  const UserWindowRect& uw = setup.UserWindow;
  const float W = setup.frameWidth, H = setup.frameHeight;
  // Half the size as a fraction of the window: 0.005 is one percent halved, so a window 10000 wide
  // and size 2 give hx = 100. The factor W / H in hy makes both halves equally long on paper.
  float hx = (uw.uxMax - uw.uxMin) * size * 0.005f;
  float hy = (uw.uyMax - uw.uyMin) * size * (W / H) * 0.005f;
  if (shape != 1) {
    // About the square root of 2: a diamond with half-diagonals 1.41 h covers nearly the same area
    // as a square of half-side h.
    hx *= 1.41f;
    hy *= 1.41f;
  }
  const float ux = PlotRound(x * setup.UnitScaleX), uy = PlotRound(y * setup.UnitScaleY);
  // The hatching pitch, 8 percent of the half-height. For a tiny symbol PlotRound can turn it into
  // 0, and hatch then draws no strokes.
  const float d = PlotRound(hy * 0.08f);
  // The pen must be lifted first because filled shapes 1 to 4 leave it down; LT without parameters
  // returns to solid lines.
  channel.WriteLine("PU;LT;");

  // The hatching runs from first to last in steps of `step`, as a single-precision loop counter
  // would; a step too small to move the counter draws no hatching at all.
  auto hatch = [&](float first, float last, float step, auto&& line) {
    // The negated test also turns away a NaN step.
    if (!(step > 0)) return;
    for (float t = first; t <= last; t += step) {
      line(t);
      if (t + step == t) break;
    }
  };
  auto pa = [](PlotLine& l, float px, float py) -> PlotLine& { return l.Real(px).Real(py); };
  // One hatching stroke of half-width w across the symbol's centre line, at height p.
  auto centredStroke = [&](float w, float p) {
    channel.WriteLine(PlotLine()
                          .Item("PA")
                          .Real(PlotRound(ux - w))
                          .Real(p)
                          .Item("PD;PA")
                          .Real(PlotRound(ux + w))
                          .Real(p)
                          .Item(";"));
  };

  const float x1 = PlotRound(ux - hx), x2 = PlotRound(ux + hx);
  switch (shape) {
    case 1: {
      const float y1 = PlotRound(uy - hy), y2 = PlotRound(uy + hy);
      channel.WriteLine(PlotLine().Item("PA").Real(x1).Real(y1).Item(";"));
      if (!open) {
        // Each pass runs to the right edge at p, up to q and back to the left edge, so the pen is
        // in place for the next pass 2 * d higher.
        hatch(y1 + d, y2 - d, 2 * d, [&](float t) {
          const float p = PlotRound(t), q = PlotRound(t + d);
          PlotLine l;
          l.Item("PD;PA");
          pa(pa(pa(l, x2, p), x2, q), x1, q).Item(";");
          channel.WriteLine(l);
        });
      } else {
        PlotLine l;
        l.Item("PA");
        pa(l, x1, y1).Item("PD;PA");
        pa(pa(pa(pa(l, x2, y1), x2, y2), x1, y2), x1, y1).Item("PU;");
        channel.WriteLine(l);
      }
      break;
    }
    case 2: {
      const float y1 = PlotRound(uy - hy), y2 = PlotRound(uy + hy);
      if (!open) {
        hatch(y1 + d, y2 - d, d, [&](float t) {
          const float p = PlotRound(t);
          // Full width hx at the centre line, falling linearly to 0 at the tips: with hx = hy =
          // 100, a stroke 25 above the centre has w = 75.
          const float w = (hy - std::fabs(t - uy)) * hx / hy;
          centredStroke(w, p);
        });
      } else {
        PlotLine l;
        l.Item("PA");
        pa(l, x1, uy).Item("PD;PA");
        pa(pa(pa(pa(l, ux, y2), x2, uy), ux, y1), x1, uy).Item("PU;");
        channel.WriteLine(l);
      }
      break;
    }
    case 3:
    case 4: {
      // 0.7 undoes the enlargement by 1.41, leaving these shapes about as high as the square.
      const float y1 = PlotRound(uy - 0.7f * hy), y2 = PlotRound(uy + 0.7f * hy);
      const bool triangle = shape == 3;
      if (!open) {
        hatch(y1 + d, y2 - d, d, [&](float t) {
          const float p = PlotRound(t);
          // Plotter y grows upwards, so the triangle is widest at y1 and the wedge at y2.
          const float w = (triangle ? y2 - t : t - y1) / (y2 - y1) * hx;
          centredStroke(w, p);
        });
      } else {
        PlotLine l;
        l.Item("PA");
        if (triangle) {
          pa(l, x1, y1).Item("PD;PA");
          pa(pa(pa(l, ux, y2), x2, y1), x1, y1).Item("PU;");
        } else {
          pa(l, ux, y1).Item("PD;PA");
          pa(pa(pa(l, x2, y2), x1, y2), ux, y1).Item("PU;");
        }
        channel.WriteLine(l);
      }
      break;
    }
    case 5: {
      // The centre is set while user scaling is still on; SC without parameters then switches it
      // off, so the CI radii count in plotter units and the circle is not stretched by the axis
      // scales.
      channel.WriteLine(PlotLine().Item("PA").Real(ux).Real(uy).Item(";SC;"));
      // Rings past any page draw nothing: the cap bounds the loop for any size a file may hold.
      constexpr double kMaxRadius = 32000;
      const long r = std::lround(std::clamp(std::nearbyint(static_cast<double>(size) * W * 2),
                                            -kMaxRadius, kMaxRadius));
      if (!open) {
        // A chord angle of 60 degrees makes these inner rings hexagons, which is enough for
        // filling; the 10 degree circles after them give a smooth rim.
        for (long ring = 10; ring <= r; ring += 10)
          channel.WriteLine(PlotLine().Item("PD;CI").Int(ring).Int(60).Item(";"));
        channel.WriteLine(PlotLine().Item("CI").Int(r - 10).Int(10).Item(";"));
      }
      channel.WriteLine(PlotLine().Item("PD;CI").Int(r).Int(10).Item(";PU;"));
      // Puts the user scaling back, since later coordinates are again in user units.
      channel.WriteLine(PlotLine()
                            .Item("SC")
                            .Real(uw.uxMin)
                            .Real(uw.uxMax)
                            .Real(uw.uyMin)
                            .Real(uw.uyMax)
                            .Item(";"));
      break;
    }
    default:
      break;
  }
}

}  // namespace velgra
