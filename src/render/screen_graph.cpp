#include "render/screen_graph.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "render/caption_text.h"
#include "render/screen_text.h"
#include "render/tic_label.h"

namespace velgra {
namespace {

int Rounded(double v) { return static_cast<int>(std::nearbyint(v)); }

// Calls draw(t) for t = lo + inc, lo + 2 inc, ... below hi; a position within a hundredth of the
// span of hi is drawn at hi. pixelsPerUnit is the screen scale of the axis.
template <class Draw>
void ForEachLinearTic(float lo, float hi, float inc, float pixelsPerUnit, Draw draw) {
  const float span = hi - lo;
  if (!(inc > 0) || !(span > 0) || !std::isfinite(span)) return;
  if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit * span)) return;
  auto snapped = [&](float t) { return std::fabs(t - hi) / span < 0.01f ? hi : t; };
  if (inc * pixelsPerUnit >= 0.25f) {
    for (long long k = 1;; ++k) {
      const float t = lo + static_cast<float>(k) * inc;
      if (!(t < hi)) break;
      draw(snapped(t));
    }
    return;
  }
  // Positions closer than a pixel would be countless (and never end in single precision): take
  // the position nearest to each pixel instead, which lands on the same pixels.
  auto drawAt = [&](double k) {
    const float t = lo + static_cast<float>(std::max(1.0, k) * inc);
    if (t < hi) draw(snapped(t));
  };
  const int pixels = static_cast<int>(std::ceil(span * pixelsPerUnit));
  for (int c = 0; c <= pixels; ++c) drawAt(std::nearbyint(c / (pixelsPerUnit * static_cast<double>(inc))));
  // The last positions before those moved to hi may share a pixel with moved ones.
  // (Counted from the edge with an integer: past 2^53 a double no longer moves on by one.)
  const double edge = std::floor(0.99 * span / inc);
  for (int d = -2; d <= 2; ++d) drawAt(edge + d);
}

// Decade positions k = lo .. hi - 1 (rounded), and below each next decade the sub-decade
// positions the figure count selects: none for 0, 2 4 6 8 times 10^k for 2, else 2 to 9 times.
template <class Decade, class Sub>
void ForEachLogTic(float lo, float hi, int figures, Decade decade, Sub sub) {
  // No single-precision value has its decade outside these.
  const double first = std::max(-64.0, static_cast<double>(std::nearbyint(lo)));
  const double last = std::min(64.0, static_cast<double>(std::nearbyint(hi)) - 1);
  if (!(first <= last)) return;
  for (int k = static_cast<int>(first); k <= static_cast<int>(last); ++k) {
    const double power = std::pow(10.0, k);
    decade(static_cast<float>(std::log10(power)));
    if (figures == 0) continue;
    for (int m = 2; m <= 9; m += figures == 2 ? 2 : 1)
      sub(static_cast<float>(std::log10(m * power)));
  }
}

// The text cut from its end until its visible characters fit room pixels, and its width.
struct FittedText {
  std::string text;
  int width = 0;
};
FittedText Fitted(std::string_view label, int room, int cellWidth) {
  std::string text(label);
  auto visible = [&] {
    const CaptionMeasure m = MeasureCaption(text);
    return m.normal + m.script;
  };
  while (visible() * cellWidth > room) text.pop_back();
  return {text, visible() * cellWidth};
}

void DrawAxisEnd(GraphicsScreen& screen, const Display& display, int row, int rightColumn,
                 int axisType, int figures, float value, float range) {
  const ScreenLayout& l = display.layout;
  std::string text = TicLabel(axisType, figures, value, range).text;
  text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
  const int length = static_cast<int>(text.size());
  const bool log = IsLogAxis(axisType);
  if (length < 8 || row == 25) {
    const int k = rightColumn - length + (log ? 1 : 0);  // the "^" takes no room
    int y = l.cellHeight * row + (row == 2 && log ? 2 * l.logLabelLift : 0);
    y = std::min(y, l.lastRow);
    ScreenText(screen, display, (k - 1) * l.cellWidth, y, text, -1, false, 1, false);
    return;
  }
  // Too long for the margin: mantissa and exponent on two text lines ending in column 7.
  const std::size_t e = text.find('E');
  const std::string mantissa = text.substr(0, std::min<std::size_t>(e, 7));
  const std::string exponent = e == std::string::npos ? std::string() : text.substr(e);
  if (!exponent.empty() && row == 24) row = 23;
  screen.PrintText(row, 8 - static_cast<int>(mantissa.size()), mantissa);
  if (!exponent.empty()) screen.PrintText(row + 1, 8 - static_cast<int>(exponent.size()), exponent);
}

}  // namespace

void ScreenGraph(GraphicsScreen& screen, Display& display, GraphSetup& setup) {
  ApplyScreenLayout(display, setup);
  const ScreenLayout& l = display.layout;
  screen.SetMode(l.mode);
  screen.MapPages();
  screen.SetShowing(true);
  if (ColourDisplay(display)) screen.SetPaletteZero(ColourBackgroundRgb(display.adapterCode));

  if (setup.labelChoice == "Y") {
    const int cw = l.cellWidth, ch = l.cellHeight;
    const FittedText x = Fitted(setup.xLabel, 60 * cw, cw);
    ScreenText(screen, display, Rounded(44 * cw - x.width / 2.0), l.xLabelRow, x.text, -1, false, 1,
               false);
    const FittedText y = Fitted(setup.yLabel, 19 * ch, cw);
    ScreenText(screen, display, 40, Rounded((y.width - cw + l.lastRow) / 2.0), y.text,
               l.mode == GraphicsMode::Cga ? -4 : -3, false, 1, false);
    const FittedText top = Fitted(setup.topTitle, 69 * cw, cw);
    ScreenText(screen, display, Rounded(44 * cw - top.width / 2.0),
               Rounded(static_cast<float>(ch) * 1.3f), top.text, -1, false, 1, false);
  }

  ScreenFrame(screen, display, setup);

  const AxisWindow& w = setup.axisWindow;
  const float xRange = std::fabs(setup.xMax - setup.xMin), yRange = std::fabs(setup.yMax - setup.yMin);
  DrawAxisEnd(screen, display, 2, 8, setup.yAxisType, setup.yTicFigures, w.yHi, yRange);
  DrawAxisEnd(screen, display, 24, 8, setup.yAxisType, setup.yTicFigures, w.yLo, yRange);
  DrawAxisEnd(screen, display, 25, 10, setup.xAxisType, setup.xTicFigures, w.xLo, xRange);
  DrawAxisEnd(screen, display, 25, 80, setup.xAxisType, setup.xTicFigures, w.xHi, xRange);
}

void ScreenFrame(GraphicsScreen& screen, Display& display, const GraphSetup& setup) {
  const int s = display.layout.mode == GraphicsMode::Cga ? 1 : 2;
  if (ColourDisplay(display)) {
    screen.SetForeground(14);
    display.frameFillColour = 2;
  } else {
    display.frameFillColour = 0;
  }
  const int colour = screen.Foreground();
  screen.ResetClip();

  const AxisWindow& w = setup.axisWindow;
  const float left = ScreenX(setup, w.xLo), right = ScreenX(setup, w.xHi);
  const float bottom = ScreenY(setup, w.yLo), top = ScreenY(setup, w.yHi);
  screen.Rectangle(left, bottom, right, top, colour);
  screen.Rectangle(left - 1, bottom, right + 1, top, colour);
  screen.FillRectangle(left + 1, bottom - 1, right - 1, top + 1, display.frameFillColour);

  const bool grid = setup.gridChoice != "N";
  auto xMark = [&](int length) {
    return [&, length](float t) {
      const float x = ScreenX(setup, t);
      if (grid) {
        screen.Line(x, bottom, x, top, colour);
      } else {
        screen.Line(x, bottom, x, bottom - length, colour);
        screen.Line(x, top, x, top + length, colour);
      }
    };
  };
  auto yMark = [&](int length) {
    return [&, length](float t) {
      const float y = ScreenY(setup, t);
      if (grid) {
        screen.Line(right, y, left, y, colour);
      } else {
        screen.Line(left, y, left + length, y, colour);
        screen.Line(right, y, right - length, y, colour);
      }
    };
  };

  if (IsLogAxis(setup.xAxisType))
    ForEachLogTic(w.xLo, w.xHi, setup.xTicFigures, xMark(5 * s), xMark(3 * s));
  else
    ForEachLinearTic(w.xLo, w.xHi, setup.xInc, (right - left) / (w.xHi - w.xLo), xMark(4 * s));
  if (IsLogAxis(setup.yAxisType))
    ForEachLogTic(w.yLo, w.yHi, setup.yTicFigures, yMark(8), yMark(5));
  else
    ForEachLinearTic(w.yLo, w.yHi, setup.yInc, (bottom - top) / (w.yHi - w.yLo), yMark(8));
}

}  // namespace velgra
