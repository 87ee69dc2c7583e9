#include "render/data_set_draw.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/number_format.h"
#include "base/runtime_error.h"
#include "render/curves.h"

namespace velgra {
namespace {

constexpr float kPlotLimit = 32000;

// The set's points and both working entries lie inside the store.
bool SpanFits(const Graph& graph, const DataSet& set) {
  const long s = set.firstPoint, n = set.pointCount;
  const long size = static_cast<long>(std::min(graph.points.X.size(), graph.points.Y.size()));
  return s >= 1 && n >= 0 && s + n < size;
}

bool LimitsFit(const Graph& graph, const DataSet& set) {
  const long l = set.firstLimit, n = set.pointCount;
  const LimitStore& ls = graph.limits;
  const long size = static_cast<long>(std::min(std::min(ls.lowerX.size(), ls.upperX.size()),
                                               std::min(ls.lowerY.size(), ls.upperY.size())));
  return l >= 1 && l + n <= size;
}

int ElementColour(const ScreenCanvas& canvas, bool erase) {
  return erase ? canvas.display.frameFillColour : canvas.display.currentColour;
}

// Curve codes 3, 4 and every other non-zero code but the arrow. A fit that overflows loses its
// curve code before the error goes on to be reported: the set is drawn as its data from then
// on, so the graph can still be viewed, plotted, changed and erased.
void DrawCurve(const DrawDevice& device, Graph& graph, int set, int curveCode, bool erase,
               Keyboard* fitKeys) {
  if (curveCode == curve_code::CubicSpline) {
    DrawCubicSpline(device, graph, set, erase);
  } else if (curveCode == curve_code::BSpline) {
    DrawBSpline(device, graph, set, erase);
  } else {
    try {
      DrawPolynomialFit(device, graph, set, erase, fitKeys);
    } catch (const RuntimeError& e) {
      if (e.code() == errc::Overflow) graph.dataSet(set).curveCode = curve_code::None;
      throw;
    }
  }
}

// The curve a set is drawn with: a spline whose x values repeat in axis units (after the axis
// became logarithmic, say) is drawn as its data.
int DrawnCurve(const Graph& graph, int set, int curveCode) {
  if (curveCode == curve_code::CubicSpline && SplineXRepeats(graph, set)) return curve_code::None;
  return curveCode;
}

// Plotter user coordinates of a data point, before PlotRound.
struct UserPoint {
  float u, v;
  bool valid() const { return std::fabs(u) <= kPlotLimit && std::fabs(v) <= kPlotLimit; }
};
UserPoint UserUnits(const GraphSetup& setup, float x, float y) {
  return {AxisUnitX(setup, x) * setup.UnitScaleX, AxisUnitY(setup, y) * setup.UnitScaleY};
}

void WriteHistogramPlot(PlotChannel& channel, const GraphSetup& setup, float a, float h) {
  channel.WriteLine(PlotLine()
                        .Item("PA")
                        .Real(PlotRound(a * setup.UnitScaleX))
                        .Real(PlotRound(h * setup.UnitScaleY))
                        .Item("PD;"));
}

}  // namespace

ErrorBarAxes ErrorBarsOf(const DataSet& set) {
  ErrorBarAxes axes;
  if (!HasErrorBars(set)) return axes;
  for (std::size_t i : {std::size_t{2}, std::size_t{3}}) {
    const char c = set.structureText[i];
    if (c == 'x' || c == 'X') axes.x = true;
    if (c == 'y' || c == 'Y') axes.y = true;
  }
  return axes;
}

// ---- histogram ----

void DrawHistogram(const DrawDevice& device, Graph& graph, const DataSet& record, bool erase) {
  if (!SpanFits(graph, record) || record.pointCount < 1) return;
  const GraphSetup& setup = graph.setup;
  const AxisWindow& w = setup.axisWindow;
  StoreVector& X = graph.points.X;
  const StoreVector& Y = graph.points.Y;
  const std::size_t s = static_cast<std::size_t>(record.firstPoint);
  const std::size_t e = s + static_cast<std::size_t>(record.pointCount) - 1;
  const bool plot = IsPlotDevice(device.name);
  if (plot ? device.plot == nullptr : device.screen == nullptr) return;

  X[e + 1] = 2 * X[e] - X[e - 1];
  auto clampX = [&](float u) { return std::clamp(u, w.xLo, w.xHi); };
  auto clampY = [&](float u) { return std::clamp(u, w.yLo, w.yHi); };

  const float x0 = AxisUnitX(setup, X[s]);
  const float x1 = AxisUnitX(setup, X[s + 1]);
  float h = clampY(AxisUnitY(setup, Y[s]));
  float a = clampX(x0 - (x1 - x0) / 2);

  int colour = 0;
  std::uint16_t style = 0xFFFF;
  if (!plot) {
    colour = ElementColour(*device.screen, erase);
    style = LineStyleMask(HistogramLineType(record.lineCode));
  }
  auto screenLine = [&](float ua, float va, float ub, float vb) {
    device.screen->screen.Line(ScreenX(setup, ua), ScreenY(setup, va), ScreenX(setup, ub),
                               ScreenY(setup, vb), colour, style);
  };

  if (plot) {
    WriteHistogramPlot(*device.plot, setup, a, w.yLo);
    WriteHistogramPlot(*device.plot, setup, a, h);
  } else {
    screenLine(a, w.yLo, a, h);
  }
  float centre = x0;
  for (std::size_t i = s; i <= e; ++i) {
    const float g = AxisUnitX(setup, X[i + 1]);
    const float next = i == e ? w.yLo : clampY(AxisUnitY(setup, Y[i + 1]));
    const float b = clampX((centre + g) / 2);
    if (plot) {
      const float sx = setup.UnitScaleX, sy = setup.UnitScaleY;
      device.plot->WriteLine(PlotLine()
                                 .Item("PA")
                                 .Real(PlotRound(a * sx))
                                 .Real(PlotRound(h * sy))
                                 .Real(PlotRound(b * sx))
                                 .Real(PlotRound(h * sy))
                                 .Real(PlotRound(b * sx))
                                 .Real(PlotRound(next * sy))
                                 .Item("PD;"));
    } else {
      screenLine(a, h, b, h);
      screenLine(b, h, b, next);
    }
    a = b;
    h = next;
    centre = g;
  }
}

// ---- screen ----

void DrawElementScreen(ScreenCanvas& canvas, const GraphSetup& setup, float x, float y, float x0,
                       float y0, float x1, float y1, int code, bool erase) {
  const int colour = ElementColour(canvas, erase);
  GraphicsScreen& screen = canvas.screen;
  if (IsLineType(code)) {
    screen.Line(ScreenX(setup, x0), ScreenY(setup, y0), ScreenX(setup, x), ScreenY(setup, y),
                colour, LineStyleMask(code));
  } else if (IsShapeSymbol(code)) {
    DrawSymbolScreen(canvas, setup, SymbolShape(code), x, y, IsOpenSymbol(code), colour);
  } else if (code >= 1033 && code <= 1254) {
    DrawKeyboardSymbolScreen(screen, ScreenX(setup, x), ScreenY(setup, y),
                             static_cast<unsigned char>(code - line_code::SymbolBase), colour);
  } else if (code == ErrorBarCode) {
    const double cx = std::nearbyint(static_cast<double>(ScreenX(setup, x)));
    const double cy = std::nearbyint(static_cast<double>(ScreenY(setup, y)));
    if (y0 < y1) {
      const double lo = std::nearbyint(static_cast<double>(ScreenY(setup, y0)));
      const double hi = std::nearbyint(static_cast<double>(ScreenY(setup, y1)));
      screen.Line(cx, lo, cx, hi, colour);
      screen.Line(cx - 2, lo, cx + 2, lo, colour);
      screen.Line(cx - 2, hi, cx + 2, hi, colour);
    }
    if (x0 < x1) {
      const double lo = std::nearbyint(static_cast<double>(ScreenX(setup, x0)));
      const double hi = std::nearbyint(static_cast<double>(ScreenX(setup, x1)));
      screen.Line(lo, cy, hi, cy, colour);
      screen.Line(lo, cy - 2, lo, cy + 2, colour);
      screen.Line(hi, cy - 2, hi, cy + 2, colour);
    }
  } else {
    canvas.sound.Beep();
  }
}

void DrawDataSetScreen(ScreenCanvas& canvas, Graph& graph, int set, bool erase,
                       Keyboard* fitKeys) {
  DataSet& record = graph.dataSet(set);
  if (!SpanFits(graph, record)) return;
  const GraphSetup& setup = graph.setup;
  const int n = record.pointCount;
  if (n < 3 && record.curveCode != 0) record.curveCode = 0;
  StoreVector& X = graph.points.X;
  StoreVector& Y = graph.points.Y;
  const std::size_t s = static_cast<std::size_t>(record.firstPoint);
  X[s - 1] = X[s];
  Y[s - 1] = Y[s];

  Display& display = canvas.display;
  if (!erase && ColourDisplay(display)) display.currentColour = PenColour(display, record.pen);
  ClipToFrameInterior(canvas.screen, setup.screenFrame);

  const int code = record.lineCode;
  const int curve = DrawnCurve(graph, set, record.curveCode);
  const bool arrow = IsArrow(curve);
  if (IsHistogram(code) || curve == 0 || arrow) {
    if (IsHistogram(code)) {
      const DataSet copy = record;
      DrawHistogram(DrawDevice{DeviceScreen, &canvas, nullptr}, graph, copy, erase);
    } else if (IsLineType(code)) {
      const std::size_t end = s + static_cast<std::size_t>(n) - (arrow ? 2 : 0);  // past the last
      if (end > s) {
        // Each point goes to the screen once, though it ends one segment and starts the next; the
        // points go in pieces that share their end points.
        GraphicsScreen& screen = canvas.screen;
        const int colour = ElementColour(canvas, erase);
        const std::uint16_t style = LineStyleMask(code);
        constexpr std::size_t kPiece = 512;
        double xy[2 * kPiece];
        std::size_t held = 0;
        for (std::size_t i = s; i < end; ++i) {
          xy[2 * held] = ScreenX(setup, AxisUnitX(setup, X[i]));
          xy[2 * held + 1] = ScreenY(setup, AxisUnitY(setup, Y[i]));
          if (++held == kPiece || i + 1 == end) {
            screen.Polyline(xy, held, colour, style);
            xy[0] = xy[2 * held - 2];
            xy[1] = xy[2 * held - 1];
            held = 1;
          }
        }
      }
    } else {
      for (std::size_t i = s; i < s + static_cast<std::size_t>(n); ++i)
        DrawElementScreen(canvas, setup, AxisUnitX(setup, X[i]), AxisUnitY(setup, Y[i]), 0, 0, 0,
                          0, code, erase);
    }
  } else {
    try {
      DrawCurve(DrawDevice{DeviceScreen, &canvas, nullptr}, graph, set, curve, erase, fitKeys);
    } catch (...) {
      display.currentColour = StartCurrentColour;
      canvas.screen.ResetClip();
      throw;
    }
  }

  const ErrorBarAxes bars = ErrorBarsOf(record);
  if ((bars.x || bars.y) && LimitsFit(graph, record)) {
    const LimitStore& ls = graph.limits;
    const std::size_t l = static_cast<std::size_t>(record.firstLimit);
    for (int k = 0; k < n; ++k) {
      const std::size_t i = s + static_cast<std::size_t>(k), j = l + static_cast<std::size_t>(k);
      float x0 = 1, x1 = 1, y0 = 1, y1 = 1;
      if (bars.x) {
        x0 = AxisUnitX(setup, ls.lowerX[j]);
        x1 = AxisUnitX(setup, ls.upperX[j]);
      }
      if (bars.y) {
        y0 = AxisUnitY(setup, ls.lowerY[j]);
        y1 = AxisUnitY(setup, ls.upperY[j]);
      }
      DrawElementScreen(canvas, setup, AxisUnitX(setup, X[i]), AxisUnitY(setup, Y[i]), x0, y0, x1,
                        y1, ErrorBarCode, erase);
    }
  }

  if (IsArrow(record.curveCode)) {
    const std::size_t tip = s + static_cast<std::size_t>(n) - 3;
    const float tx = AxisUnitX(setup, X[tip]), ty = AxisUnitY(setup, Y[tip]);
    for (std::size_t barb : {tip + 1, tip + 2})
      DrawElementScreen(canvas, setup, tx, ty, AxisUnitX(setup, X[barb]),
                        AxisUnitY(setup, Y[barb]), 0, 0, code, erase);
  }

  display.currentColour = StartCurrentColour;
  canvas.screen.ResetClip();
}

bool DrawsOnlyPixels(const Graph& graph, int set) {
  const DataSet& record = graph.dataSet(set);
  if (record.curveCode != curve_code::None) return false;
  const int code = record.lineCode;
  return IsLineType(code) || IsHistogram(code) || IsShapeSymbol(code) ||
         (code >= 1033 && code <= 1254);
}

// ---- plot ----

void DrawDataSetPlot(PlotChannel& channel, Graph& graph, int set) {
  const DataSet& record = graph.dataSet(set);
  if (!SpanFits(graph, record)) return;
  const GraphSetup& setup = graph.setup;
  const int n = record.pointCount;
  const int code = record.lineCode;
  // A curve needs 3 points; the screen drawing drops the code of a shorter set, and a plot made
  // before any screen drawing must not hand such a set on either.
  const int curve = n < 3 ? 0 : DrawnCurve(graph, set, record.curveCode);
  const bool arrow = IsArrow(curve);
  const StoreVector& X = graph.points.X;
  const StoreVector& Y = graph.points.Y;
  const std::size_t s = static_cast<std::size_t>(record.firstPoint);

  channel.WriteLine(PlotLine().Item("SP").Int(record.pen).Item(";PU"));
  if (code < 8 || IsHistogram(code)) {
    const int type = IsHistogram(code) ? HistogramLineType(code) : code;
    if (type == 7)
      channel.WriteLine("LT;");
    else
      channel.WriteLine(
          PlotLine().Item("LT").Zone().Int(type).Zone().Real(type == 1 ? 1.0f : 4.0f).Item(";"));
  }
  if (code > 1031) {
    std::string line(
        PlotLine().Item("LT0;SR").Real(record.sizeA).Real(record.sizeB).Item(";SM").Text());
    line += static_cast<char>(static_cast<unsigned char>(code - line_code::SymbolBase));
    channel.WriteLine(line);
  }

  if (IsHistogram(code) || curve == 0 || arrow) {
    if (IsHistogram(code)) {
      const DataSet copy = record;
      DrawHistogram(DrawDevice{DeviceHP, nullptr, &channel}, graph, copy, false);
    } else if (IsShapeSymbol(code)) {
      for (std::size_t i = s; i < s + static_cast<std::size_t>(n); ++i) {
        if (!UserUnits(setup, X[i], Y[i]).valid()) continue;
        DrawSymbolPlot(channel, setup, SymbolShape(code), AxisUnitX(setup, X[i]),
                       AxisUnitY(setup, Y[i]), IsOpenSymbol(code), record.sizeA);
      }
    } else {
      const std::size_t end = s + static_cast<std::size_t>(n) - (arrow ? 2 : 0);
      for (std::size_t i = s; i < end; ++i) {
        const UserPoint p = UserUnits(setup, X[i], Y[i]);
        if (!p.valid()) continue;
        channel.WriteLine(
            PlotLine().Item("PA").Real(PlotRound(p.u)).Real(PlotRound(p.v)).Item("PD;"));
      }
      if (arrow) {
        const std::size_t tip = s + static_cast<std::size_t>(n) - 3;
        auto at = [&](std::size_t i, std::string_view tail) {
          const UserPoint p = UserUnits(setup, X[i], Y[i]);
          channel.WriteLine(
              PlotLine().Item("PA").Real(PlotRound(p.u)).Real(PlotRound(p.v)).Item(tail));
        };
        at(tip + 1, "PU;");
        at(tip, "PD");
        at(tip + 2, "PD");
      }
    }
  } else {
    DrawCurve(DrawDevice{DeviceHP, nullptr, &channel}, graph, set, curve, false, nullptr);
  }

  const ErrorBarAxes bars = ErrorBarsOf(record);
  if ((bars.x || bars.y) && LimitsFit(graph, record)) {
    float a = 0.75f * setup.frameWidth / setup.frameHeight, b = 0.75f;
    if (setup.frameHeight > setup.frameWidth) std::swap(a, b);
    auto tick = [&](float t) { channel.WriteLine(PlotLine().Item("TL").Real(t).Real(t).Item(";")); };
    channel.WriteLine("PU;LT;SM;");
    tick(b);
    const LimitStore& ls = graph.limits;
    const std::size_t l = static_cast<std::size_t>(record.firstLimit);
    bool afterX = false;
    for (int k = 0; k < n; ++k) {
      const std::size_t i = s + static_cast<std::size_t>(k), j = l + static_cast<std::size_t>(k);
      const UserPoint p = UserUnits(setup, X[i], Y[i]);
      if (!p.valid()) continue;
      const float u = PlotRound(p.u), v = PlotRound(p.v);
      if (bars.y) {
        const float lo = AxisUnitY(setup, ls.lowerY[j]), hi = AxisUnitY(setup, ls.upperY[j]);
        if (lo < hi) {
          if (afterX) tick(b);
          afterX = false;
          channel.WriteLine(PlotLine()
                                .Item("PU;PA")
                                .Real(u)
                                .Real(PlotRound(lo * setup.UnitScaleY))
                                .Item("PD;YT;PA")
                                .Real(u)
                                .Real(PlotRound(hi * setup.UnitScaleY))
                                .Item("YT;PU;"));
        }
      }
      if (bars.x) {
        const float lo = AxisUnitX(setup, ls.lowerX[j]), hi = AxisUnitX(setup, ls.upperX[j]);
        if (lo < hi) {
          tick(a);
          afterX = true;
          channel.WriteLine(PlotLine()
                                .Item("PU;PA")
                                .Real(PlotRound(lo * setup.UnitScaleX))
                                .Real(v)
                                .Item("PD;XT;PA")
                                .Real(PlotRound(hi * setup.UnitScaleX))
                                .Real(v)
                                .Item("XT;PU;"));
        }
      }
    }
    channel.WriteLine("TL");
  }
  channel.WriteLine("SM;PU;");
}

// ---- arrow head ----

void ArrowHead(Graph& graph, int set, float size) {
  const DataSet& record = graph.dataSet(set);
  if (!SpanFits(graph, record) || record.pointCount < 4) return;
  const GraphSetup& setup = graph.setup;
  const AxisWindow& win = setup.axisWindow;
  const float W = setup.frameWidth, H = setup.frameHeight;
  StoreVector& X = graph.points.X;
  StoreVector& Y = graph.points.Y;
  const std::size_t tip = static_cast<std::size_t>(record.firstPoint + record.pointCount - 3);

  const float L = size * W * 0.01f;
  const float angle = 0.17453279f;
  const float a = L * std::sin(angle), f = L * std::cos(angle);
  auto cmX = [&](float v) { return (AxisUnitX(setup, v) - win.xLo) / (win.xHi - win.xLo) * W; };
  auto cmY = [&](float v) { return (AxisUnitY(setup, v) - win.yLo) / (win.yHi - win.yLo) * H; };
  const float xA = cmX(X[tip - 1]), yA = cmY(Y[tip - 1]);
  const float xB = cmX(X[tip]), yB = cmY(Y[tip]);
  auto sgn = [](float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); };

  const float m = xA == xB ? 1E16f : (yA - yB) / (xA - xB);
  const float k = 1 / std::sqrt(1 + m * m);
  const float xQ = xB + sgn(xA - xB) * f * k;
  const float yQ = yB + sgn(yA - yB) * std::fabs(m) * f * k;
  const float m2 = m == 0 ? 1E16f : -1 / m;
  const float k2 = 1 / std::sqrt(1 + m2 * m2);

  auto dataX = [&](float cm) {
    const float u = win.xLo + (win.xHi - win.xLo) * cm / W;
    return IsLogAxis(setup.xAxisType) ? std::pow(10.0f, u) : u;
  };
  auto dataY = [&](float cm) {
    const float v = win.yLo + (win.yHi - win.yLo) * cm / H;
    return IsLogAxis(setup.yAxisType) ? std::pow(10.0f, v) : v;
  };
  X[tip + 1] = dataX(xQ + a * k2);
  Y[tip + 1] = dataY(yQ + m2 * a * k2);
  X[tip + 2] = dataX(xQ - a * k2);
  Y[tip + 2] = dataY(yQ - m2 * a * k2);
}

}  // namespace velgra
