#include "entry/check_settings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "numerics/leading_value.h"
#include "render/data_set_draw.h"

namespace velgra {
namespace {

// One side of a size pair as a percentage of the frame length.
float SizePart(std::string_view part, float frameLength) {
  if (const auto percent = part.find('%'); percent != std::string_view::npos)
    return static_cast<float>(LeadingValue(part.substr(0, percent)));
  return static_cast<float>(LeadingValue(part)) / frameLength * 100;
}

const float kLn10 = static_cast<float>(std::log(10.0));

// Decimal logarithm the way the axes compute it: natural logarithm over ln 10, in single precision.
float Log10Single(float v) { return std::log(v) / kLn10; }

float PowerOfTen(int exponent) { return static_cast<float>(std::pow(10.0, exponent)); }

// The decades a logarithmic range is widened to: down from min, up from max. At least one decade
// wide, even when min and max are so close that their logarithms agree, and inside the decades a
// single can hold, so neither end can become 0 or an infinity.
struct Decades {
  int lo, hi;
};
Decades WholeDecades(float min, float max) {
  const float d = Log10Single(max);
  const int lo = std::clamp(static_cast<int>(std::floor(Log10Single(min))), -38, 37);
  int hi = static_cast<int>(std::floor(d));
  if (d != std::floor(d)) ++hi;
  return Decades{lo, std::clamp(hi, lo + 1, 38)};
}

// Arrow heads are drawn to the paper, so new axes need new barb points.
void RecomputeArrowHeads(Graph& graph) {
  for (int i = 1; i <= graph.DataSetCount; ++i) {
    DataSet& set = graph.dataSet(i);
    if (set.curveCode == curve_code::Arrow) ArrowHead(graph, i, set.sizeA);
  }
}

}  // namespace

SizePair ParseSizePair(std::string_view text, float frameWidth, float frameHeight) {
  const auto comma = text.find(',');
  if (comma == std::string_view::npos) return SizePair{};
  SizePair pair;
  pair.width = SizePart(text.substr(0, comma), frameWidth);
  pair.height = SizePart(text.substr(comma + 1), frameHeight);
  pair.bad = !IsSizePercent(pair.width) || !IsSizePercent(pair.height);
  return pair;
}

int CheckSettings(TextScreen& screen, Keyboard& keyboard, const ColourRoles& colours, Graph& graph,
                  bool& graphDefined) {
  GraphSetup& s = graph.setup;
  screen.SetColour(colours.error, 0);
  screen.Clear();
  graphDefined = true;
  int errors = 0;
  auto report = [&](bool failed, int column, std::string_view message) {
    if (!failed) return;
    screen.SetColour(colours.error, 0);
    screen.PrintAt(10 + errors, column, message);
    screen.Beep();
    ++errors;
    graphDefined = false;
  };
  const bool xLinear = !IsLogAxis(s.xAxisType);
  const bool yLinear = !IsLogAxis(s.yAxisType);

  // Each test is written to fail on a NaN too, so nothing unusable from a file slips through.
  report(!IsAxisOrdered(s.xMin, s.xMax), 30, "ERROR:  xmin =< xmax");
  report(!IsAxisOrdered(s.yMin, s.yMax), 30, "ERROR:  ymin =< ymax");
  report(xLinear && !IsLinearIncrement(s.xInc), 25, "ERROR: xinc must be positive");
  report(!xLinear && !IsLogMinimum(s.xMin), 13, "ERROR:  Must have positive x-limits for log scale");
  report(yLinear && !IsLinearIncrement(s.yInc), 25, "ERROR: yinc must be positive");
  report(!yLinear && !IsLogMinimum(s.yMin), 13, "ERROR:  Must have positive y-limits for log scale");
  for (const LabelWidth& label : LabelWidths(s))
    report(!label.fits, 13, "ERROR:  " + std::string(label.message));

  // An increment as large as the range would give no tic inside it: 0 lets the axes choose.
  if (xLinear && s.xInc >= 0 && std::fabs(s.xMax - s.xMin) <= s.xInc) s.xInc = 0;
  if (yLinear && s.yInc >= 0 && std::fabs(s.yMax - s.yMin) <= s.yInc) s.yInc = 0;

  if (errors > 0) {
    screen.SetColour(colours.prompt, 0);
    screen.PrintAt(10 + errors + 2, 8,
                   "Press any key to return to Graph Settings menu and correct data");
    keyboard.Wait();
    return errors;
  }

  AxisWindow window{s.xMin, s.xMax, s.yMin, s.yMax};
  if (!xLinear) {
    const Decades d = WholeDecades(s.xMin, s.xMax);
    s.xMin = PowerOfTen(d.lo);
    s.xMax = PowerOfTen(d.hi);
    window.xLo = static_cast<float>(d.lo);
    window.xHi = static_cast<float>(d.hi);
  }
  if (!yLinear) {
    const Decades d = WholeDecades(s.yMin, s.yMax);
    s.yMin = PowerOfTen(d.lo);
    s.yMax = PowerOfTen(d.hi);
    window.yLo = static_cast<float>(d.lo);
    window.yHi = static_cast<float>(d.hi);
  }
  s.axisWindow = window;
  s.pickWindow = window;
  RecomputeArrowHeads(graph);
  return 0;
}

}  // namespace velgra
