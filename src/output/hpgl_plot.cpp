#include "output/hpgl_plot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/fixed_text.h"
#include "render/data_set_draw.h"
#include "render/device.h"
#include "render/tic_label.h"

namespace velgra {
namespace {

int Nearest(float v) { return static_cast<int>(std::nearbyint(v)); }

const std::string_view kEtx(&ETX, 1);

// What the tic and scale loops need of one axis.
struct Axis {
  bool log = false;
  int type = 1;
  float min = 0, max = 0;  // as entered (whole decades on a log axis)
  float inc = 0;           // linear: the tic increment, the whole range when it is 0
  float span = 0;          // |max - min|, data units
  float scale = 1;         // UnitScaleX or UnitScaleY
  float uMin = 0, uMax = 0;
  int figures = 0;
  int every = 0;  // label step
  int plotterUnits = 1;  // the frame side along the axis
};

// A frame side in plotter units, at least 1 (and never beyond any paper).
int PlotterUnits(float centimetres) {
  const float u = centimetres / 0.0025f;
  if (!(u >= 1)) return 1;
  return u < 40000 ? static_cast<int>(u) : 40000;
}

// The whole decade nearest u (an exponent of ten); no single-precision value has one outside
// -64..64, so a damaged window keeps the decade loops short.
int WholeDecade(float u) {
  if (std::isnan(u)) return 0;
  return Nearest(std::clamp(u, -64.0f, 64.0f));
}
float Decade(float v) { return static_cast<float>(WholeDecade(std::log10(v))); }

Axis XAxis(const GraphSetup& s) {
  Axis a;
  a.type = s.xAxisType;
  a.log = IsLogAxis(s.xAxisType);
  a.min = s.xMin;
  a.max = s.xMax;
  a.inc = s.xInc == 0 ? s.xMax - s.xMin : s.xInc;
  a.span = std::fabs(s.xMax - s.xMin);
  a.scale = s.UnitScaleX;
  a.uMin = s.UserWindow.uxMin;
  a.uMax = s.UserWindow.uxMax;
  a.figures = s.xTicFigures;
  a.every = s.xLabelStep;
  a.plotterUnits = PlotterUnits(s.frameWidth);
  return a;
}

Axis YAxis(const GraphSetup& s) {
  Axis a;
  a.type = s.yAxisType;
  a.log = IsLogAxis(s.yAxisType);
  a.min = s.yMin;
  a.max = s.yMax;
  a.inc = s.yInc == 0 ? s.yMax - s.yMin : s.yInc;
  a.span = std::fabs(s.yMax - s.yMin);
  a.scale = s.UnitScaleY;
  a.uMin = s.UserWindow.uyMin;
  a.uMax = s.UserWindow.uyMax;
  a.figures = s.yTicFigures;
  a.every = s.yLabelStep;
  a.plotterUnits = PlotterUnits(s.frameHeight);
  return a;
}

// The positions of a linear axis from its minimum in steps of `step`, as a FOR loop that runs to
// one increment (less a hair) beyond the maximum. A position that passes the maximum, or comes
// within a hundredth of the range of it, is moved onto it, which also ends the loop. f gets the
// position in data units and in user units.
template <class F>
void LinearPositions(const Axis& a, float step, F&& f) {
  const float end = a.inc * 0.9999f + a.max;
  auto within = [&](float v) { return step > 0 ? v <= end : v >= end; };
  // True once the position is on the maximum. In exact arithmetic the next one lies beyond the
  // end; in single precision far from zero it can round back onto it, so the maximum ends the
  // axis here.
  auto visit = [&](float v) {
    const bool last = v > a.max || std::fabs((v - a.max) / a.span) < 0.01f;
    if (last) v = a.max;
    const float u = std::fabs(v / a.span) < 0.0001f ? 0.0f : v * a.scale;
    f(v, u);
    return last;
  };
  if (!within(a.min)) return;
  const double steps = (static_cast<double>(end) - a.min) / step;
  if (!std::isfinite(steps)) {  // no step to move on with
    visit(a.min);
    return;
  }
  if (steps > a.plotterUnits) {
    // More positions than plotter units along the side, which the pen cannot tell apart (and
    // single precision cannot count): the position nearest each unit.
    const double whole = std::floor(steps);
    double previous = -1;
    for (int c = 0; c <= a.plotterUnits; ++c) {
      const double k = std::nearbyint(c * whole / a.plotterUnits);
      if (k == previous) continue;
      previous = k;
      if (visit(static_cast<float>(a.min + k * step))) return;
    }
    return;
  }
  // Each sum moves on by at least half a step, or not at all.
  const int most = 2 * static_cast<int>(steps) + 3;
  float v = a.min;
  for (int k = 0; k < most && within(v); ++k) {
    if (visit(v)) return;
    const float next = v + step;
    if (next == v) return;  // a step too small to move on in single precision
    v = next;
  }
}

// Tic marks or grid lines of one axis. For the y axis the tics stand on the left and right
// sides, for the x axis on the bottom and top; `across` is the other axis' user window.
void AxisTics(PlotChannel& channel, const Axis& a, bool yAxis, float ticLength, int passes,
              float acrossMin, float acrossMax) {
  const bool grid = passes == 1;
  auto line = [&](float length, float base, float p) {
    if (grid) {
      const float lo = PlotRound(acrossMin), hi = PlotRound(acrossMax), q = PlotRound(p);
      if (yAxis)
        channel.WriteLine(PlotLine().Item("PA").Real(lo).Real(q).Item("PD;PA").Real(hi).Real(q).Item("PU;"));
      else
        channel.WriteLine(PlotLine().Item("PA").Real(q).Real(lo).Item("PD;PA").Real(q).Real(hi).Item("PU;"));
    } else if (yAxis) {
      channel.WriteLine(
          PlotLine().Item("TL").Real(length).Item("0;PA").Real(base).Real(p).Item("PD;YT;PU;"));
    } else {
      channel.WriteLine(
          PlotLine().Item("TL").Real(length).Item("0;PA").Real(p).Real(base).Item("PD;XT;PU;"));
    }
  };

  for (int k = 1; k <= passes; ++k) {
    const float length = k == 1 ? ticLength : -ticLength;
    const float base = k == 1 ? acrossMin : acrossMax;
    if (!a.log) {
      LinearPositions(a, a.inc, [&](float v, float u) {
        if (v != a.min && v != a.max) line(length, base, u);
      });
      continue;
    }
    const int first = WholeDecade(a.uMin), last = WholeDecade(a.uMax - 1);
    for (int i = first; i <= last; ++i) {
      const int d1 = i == last ? 9 : 10;
      const int d0 = a.figures == 0 ? 10 : 2;
      const int step = a.figures == 2 ? 2 : 1;
      for (int d = d0; d <= d1; d += step) {
        const float p = PlotRound(static_cast<float>(i) + std::log10(static_cast<float>(d)));
        line(length * (d == 10 ? 1.2f : 0.7f), base, p);
      }
    }
  }
}

bool IsChoice(const std::string& choice, std::string_view letter) {
  return TrimRight(choice) == letter;
}

}  // namespace

bool PlotAbortRequested(Keyboard& keyboard) {
  const std::optional<Key> key = keyboard.Poll();
  return key && key->extended;
}

PaperFrame PaperFrameFor(float width, float height) {
  const float w = width / 0.0025f, h = height / 0.0025f;
  PaperFrame f;
  f.p1x = Nearest((11176 - w) * 9 / 16);
  f.p2x = Nearest(static_cast<float>(f.p1x) + w);
  f.p1y = Nearest((8128 - h) * 9 / 16);
  f.p2y = Nearest(static_cast<float>(f.p1y) + h);
  return f;
}

namespace {

// The widest scale number of an axis in character spaces, as the scale loops write them.
float WidestScale(const Axis& a, float uMin, float uMax) {
  float widest = 0;
  if (a.every <= 0) return 0;
  if (!a.log) {
    LinearPositions(a, static_cast<float>(a.every) * a.inc, [&](float v, float) {
      widest = std::max(widest, static_cast<float>(-TicLabel(a.type, a.figures, v, a.span).negLength));
    });
  } else {
    for (int i = WholeDecade(uMin); i <= WholeDecade(uMax); i += a.every)
      widest = std::max(widest,
                        MeasureCaption(TicLabel(a.type, a.figures, static_cast<float>(i), a.span).text).width);
  }
  return widest;
}

// How far the ink reaches beyond the frame, in plotter units. Text is allowed a character
// height beyond its base line for descenders and subscripts, and half one more above its
// capitals for superscripts.
struct Reach {
  float left = 0, right = 0, below = 0, above = 0;
};
Reach ReachBeyondFrame(const GraphSetup& setup, float w, float h) {
  Reach r;
  if (!IsChoice(setup.labelChoice, "Y")) return r;
  GraphSetup s = setup;
  SetPlotScaling(s);
  const Axis x = XAxis(s), y = YAxis(s);
  auto across = [&](float percent) { return percent / 100 * w; };  // character widths
  auto up = [&](float percent) { return percent / 100 * h; };      // character heights
  const float space = 1.5f * across(s.scaleCharWidth), hS = up(s.scaleCharHeight);
  const float hL = up(s.axisCharHeight);

  const float yWidest = WidestScale(y, s.UserWindow.uyMin, s.UserWindow.uyMax);
  const float xHalf = WidestScale(x, s.UserWindow.uxMin, s.UserWindow.uxMax) / 2 * space;
  const float g = (yWidest * 0.75f + 0.375f) / (s.frameHeight * s.axisCharHeight) *
                  s.scaleCharWidth * s.frameWidth;
  r.left = std::max((yWidest + 0.5f) * space, xHalf);
  if (!TrimRight(s.yLabel).empty()) r.left = std::max(r.left, (g + 1) * 2 * hL + 1.5f * hL);
  r.right = xHalf + space;
  const float e = x.log ? 0.2f : 0;
  r.below = (1 + e) * 2 * hS + hS;
  if (!TrimRight(s.xLabel).empty())
    r.below = std::max(r.below, (s.scaleCharHeight / s.axisCharHeight + 1.4f + e) * 2 * hL + hL);
  if (!TrimRight(s.bottomTitle).empty())
    r.below = std::max(r.below, 8 * hL + up(s.bottomCharHeight));
  r.above = 2 * hS;
  if (!TrimRight(s.topTitle).empty()) r.above = std::max(r.above, 2 * hL + 1.5f * up(s.topCharHeight));
  return r;
}

// The frame's first corner along one side of the page hi long: the nominal place, moved so
// that the reach before and after it lies within the margins; centred on the reach when it
// cannot, which keeps it on the page as long as it is not longer than the page.
int PlaceAlong(int nominal, float length, float before, float after, int hi, bool& fits) {
  const float first = PageMargin + before, last = hi - PageMargin - after - length;
  if (!(first <= last)) {
    fits = fits && before + length + after <= hi;
    return Nearest((hi - length - after + before) / 2);
  }
  if (nominal < first) return static_cast<int>(std::ceil(first));
  if (nominal > last) return static_cast<int>(std::floor(last));
  return nominal;
}

}  // namespace

PaperPlacement PlacePlot(const GraphSetup& s) {
  const float w = s.frameWidth / 0.0025f, h = s.frameHeight / 0.0025f;
  PaperPlacement p;
  // In portrait the plotter is turned: its x runs along the short edge.
  const PaperFrame nominal =
      s.Portrait ? PaperFrameFor(s.frameHeight, s.frameWidth) : PaperFrameFor(s.frameWidth, s.frameHeight);
  const int nx = s.Portrait ? nominal.p1y : nominal.p1x, ny = s.Portrait ? nominal.p1x : nominal.p1y;
  const Reach r = ReachBeyondFrame(s, w, h);
  PaperFrame& f = p.frame;
  f.p1x = PlaceAlong(nx, w, r.left, r.right, s.Portrait ? PageShort : PageLong, p.fits);
  f.p1y = PlaceAlong(ny, h, r.below, r.above, s.Portrait ? PageLong : PageShort, p.fits);
  f.p2x = Nearest(static_cast<float>(f.p1x) + w);
  f.p2y = Nearest(static_cast<float>(f.p1y) + h);
  return p;
}

void SetPlotScaling(GraphSetup& s) {
  if (IsLogAxis(s.xAxisType)) {
    s.UnitScaleX = 1;
    s.UserWindow.uxMin = Decade(s.xMin);
    s.UserWindow.uxMax = Decade(s.xMax);
  } else {
    s.UnitScaleX = 15000 / std::max(std::fabs(s.xMin), std::fabs(s.xMax));
    s.UserWindow.uxMin = s.xMin * s.UnitScaleX;
    s.UserWindow.uxMax = s.xMax * s.UnitScaleX;
  }
  if (IsLogAxis(s.yAxisType)) {
    s.UnitScaleY = 1;
    s.UserWindow.uyMin = Decade(s.yMin);
    s.UserWindow.uyMax = Decade(s.yMax);
  } else {
    s.UnitScaleY = 15000 / std::max(std::fabs(s.yMin), std::fabs(s.yMax));
    s.UserWindow.uyMin = s.yMin * s.UnitScaleY;
    s.UserWindow.uyMax = s.yMax * s.UnitScaleY;
  }
}

bool PlotFrameAndAxes(PlotChannel& channel, Graph& graph, GreekFont& font, Keyboard& keyboard) {
  GraphSetup& s = graph.setup;
  const float W = s.frameWidth, H = s.frameHeight;
  const PaperFrame frame = PlacePlot(s).frame;
  SetPlotScaling(s);
  const UserWindowRect& uw = s.UserWindow;
  const Axis x = XAxis(s), y = YAxis(s);

  // Preamble, the user-unit scaling, and the frame drawn from the lower left corner up the left
  // side, along the top, down the right side and back along the bottom.
  PlotLine first;
  first.Item("IN;CS 10;");
  if (s.Portrait) first.Item("RO 90 ");
  first.Item("SP").Int(s.pens[pen_role::Frame]).Item("VS").Int(s.penSpeed);
  first.Item("IP").Int(frame.p1x).Int(frame.p1y).Int(frame.p2x).Int(frame.p2y).Item(kEtx);
  channel.WriteLine(first);
  channel.WriteLine(PlotLine()
                        .Item("SC").Real(uw.uxMin).Real(uw.uxMax).Real(uw.uyMin).Real(uw.uyMax)
                        .Item("PA").Real(uw.uxMin).Real(uw.uyMin)
                        .Item("PD"));
  channel.WriteLine(PlotLine()
                        .Item("PA").Real(uw.uxMin).Real(uw.uyMax).Real(uw.uxMax).Real(uw.uyMax)
                        .Real(uw.uxMax).Real(uw.uyMin).Real(uw.uxMin).Real(uw.uyMin)
                        .Item("PU;"));
  if (PlotAbortRequested(keyboard)) return true;

  // Both tics come out 1.5 % of the longer frame side.
  float tX = 1.5f, tY = 1.5f;
  if (W > H)
    tX = 1.5f * W / H;
  else
    tY = 1.5f * H / W;
  channel.WriteLine(PlotLine().Item("SP").Int(s.pens[pen_role::Tics]));
  const int passes = IsChoice(s.gridChoice, "N") ? 2 : 1;
  AxisTics(channel, y, true, tY, passes, uw.uxMin, uw.uxMax);
  if (PlotAbortRequested(keyboard)) return true;
  AxisTics(channel, x, false, tX, passes, uw.uyMin, uw.uyMax);
  if (PlotAbortRequested(keyboard)) return true;

  const bool labels = IsChoice(s.labelChoice, "Y");
  const float wS = s.scaleCharWidth, hS = s.scaleCharHeight;
  const float wL = s.axisCharWidth, hL = s.axisCharHeight;
  float g = 0;  // the room of the widest y-scale label, in axis-label lines
  float e = 0;  // how much lower a log x scale stands
  if (labels) {
    channel.WriteLine(PlotLine().Item("SP").Int(s.pens[pen_role::Scales]).Item("SR").Real(wS).Real(hS).Item(";"));
    float m = 0;  // the most negative label length
    if (y.every > 0) {
      if (!y.log) {
        channel.WriteLine("PU");
        LinearPositions(y, static_cast<float>(y.every) * y.inc, [&](float v, float u) {
          const TicLabelText t = TicLabel(y.type, y.figures, v, y.span);
          m = std::min(m, static_cast<float>(t.negLength));
          // Ends half a character left of the frame, a quarter line low: centred on its tic.
          channel.WriteLine(PlotLine()
                                .Item("PA").Real(uw.uxMin).Real(u)
                                .Item("CP").Real(static_cast<float>(t.negLength) - 0.5f)
                                .Item(",-.25;LB").Item(t.text).Item(kEtx));
        });
      } else {
        for (int i = WholeDecade(uw.uyMin); i <= WholeDecade(uw.uyMax); i += y.every) {
          const TicLabelText t = TicLabel(y.type, y.figures, static_cast<float>(i), y.span);
          const float w = MeasureCaption(t.text).width;
          m = std::min(m, -w);
          channel.WriteLine(PlotLine()
                                .Item("PU;PA").Real(uw.uxMin).Int(i)
                                .Item("CP").Real(-w - 0.5f).Item(",-.25;"));
          PlotText(channel, font, uw, t.text, wS, hS, true);
        }
      }
    }
    g = (-m * 0.75f + 0.375f) / (H * hL) * wS * W;
    if (PlotAbortRequested(keyboard)) return true;

    if (x.every > 0) {
      if (!x.log) {
        LinearPositions(x, static_cast<float>(x.every) * x.inc, [&](float v, float u) {
          const TicLabelText t = TicLabel(x.type, x.figures, v, x.span);
          // Centred under its tic, one line below the frame.
          channel.WriteLine(PlotLine()
                                .Item("PA").Real(u).Real(uw.uyMin)
                                .Item("CP").Real(static_cast<float>(t.negLength) * 0.5f).Int(-1)
                                .Item("LB").Item(t.text).Item(kEtx));
        });
      } else {
        e = 0.2f;
        for (int i = WholeDecade(uw.uxMin); i <= WholeDecade(uw.uxMax); i += x.every) {
          const TicLabelText t = TicLabel(x.type, x.figures, static_cast<float>(i), x.span);
          const float w = MeasureCaption(t.text).width;
          channel.WriteLine(PlotLine()
                                .Item("PA").Int(i).Real(uw.uyMin).Item("CP").Zone()
                                .Real(-w * 0.5f).Real(-1 - e));
          PlotText(channel, font, uw, t.text, wS, hS, true);
        }
      }
    }

    // Axis labels and titles.
    if (PlotAbortRequested(keyboard)) return true;
    const float R = hS / hL;
    const float midX = (uw.uxMax - uw.uxMin) / 2 + uw.uxMin;
    channel.WriteLine(PlotLine().Item("SP").Int(s.pens[pen_role::AxisLabels]));
    channel.WriteLine(PlotLine().Item("SR").Real(wL).Real(hL).Item(";"));

    // Reads upwards, centred on the left side, one line beyond the widest y-scale label.
    channel.WriteLine(PlotLine().Item("PA").Real(uw.uxMin).Real((uw.uyMax - uw.uyMin) / 2 + uw.uyMin));
    const std::string_view yLabel = TrimRight(s.yLabel), xLabel = TrimRight(s.xLabel);
    float w = MeasureCaption(yLabel).width;
    channel.WriteLine(PlotLine().Item("DI 0,1;CP").Real(-w * 0.5f).Real(g + 1).Item(";"));
    PlotText(channel, font, uw, yLabel, wL, hL, false);

    // Centred under the frame, below the x scale.
    channel.WriteLine(PlotLine().Item("PA").Real(midX).Real(uw.uyMin));
    w = MeasureCaption(xLabel).width;
    channel.WriteLine(PlotLine().Item("DI 1,0;CP").Real(-w * 0.5f).Real(-R - 1.4f - e).Item(";"));
    PlotText(channel, font, uw, xLabel, wL, hL, true);
    if (PlotAbortRequested(keyboard)) return true;

    // The titles keep the direction the x label left.
    const std::string_view top = TrimRight(s.topTitle), bottom = TrimRight(s.bottomTitle);
    if (!top.empty()) {
      const float wT = s.topCharWidth, hT = s.topCharHeight;
      channel.WriteLine(PlotLine().Item("SP").Int(s.pens[pen_role::TopTitle]));
      channel.WriteLine(PlotLine().Item("PA").Real(midX).Real(uw.uyMax).Item("SR").Real(wT).Real(hT).Item(";"));
      w = MeasureCaption(top).width;
      channel.WriteLine(PlotLine().Item("CP").Real(-w * 0.5f).Real(hL / hT).Item(";"));
      PlotText(channel, font, uw, top, wT, hT, true);
    }
    if (PlotAbortRequested(keyboard)) return true;

    if (!bottom.empty()) {
      const float wB = s.bottomCharWidth, hB = s.bottomCharHeight;
      channel.WriteLine(PlotLine().Item("SP").Int(s.pens[pen_role::BottomTitle]));
      channel.WriteLine(PlotLine().Item("PA").Real(midX).Real(uw.uyMin).Item("SR").Real(wB).Real(hB).Item(";"));
      w = MeasureCaption(bottom).width;
      channel.WriteLine(PlotLine().Item("CP").Real(-w * 0.5f).Real(hL / hB * -4).Item(";"));
      PlotText(channel, font, uw, bottom, wB, hB, true);
    }
    if (PlotAbortRequested(keyboard)) return true;
  }

  // From here on the plotter clips everything to the frame.
  if (PlotAbortRequested(keyboard)) return true;
  channel.WriteLine(PlotLine().Item("IW").Int(frame.p1x).Int(frame.p1y).Int(frame.p2x).Int(frame.p2y));
  return false;
}

bool WritePlot(PlotChannel& channel, Graph& graph, GreekFont& font, Keyboard& keyboard) {
  if (PlotFrameAndAxes(channel, graph, font, keyboard)) return true;
  for (int k = 1; k <= graph.DataSetCount; ++k) {
    DrawDataSetPlot(channel, graph, k);
    if (PlotAbortRequested(keyboard)) return true;
  }
  for (int k = 1; k <= graph.CaptionCount; ++k) {
    DrawCaptionPlot(channel, font, graph.setup, graph.caption(k));
    if (PlotAbortRequested(keyboard)) return true;
  }
  channel.WriteLine(PlotClosingLine);
  return false;
}

}  // namespace velgra
