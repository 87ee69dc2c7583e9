#include "layout.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "base/number_format.h"
#include "report.h"

namespace printgl {
namespace {

// A number of the extent line, read as VELGRA reads it: leading blanks, then the number, kept as
// a single.
float ExtentField(std::string_view line, std::size_t first, std::size_t last) {
  if (first > line.size()) return 0;
  std::string_view part = line.substr(first - 1, last == 0 ? std::string_view::npos : last - first + 1);
  while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
  double v = 0;
  std::from_chars(part.data(), part.data() + part.size(), v);
  return static_cast<float>(v);
}

}  // namespace

Window TrimmedWindow(const Layout& l, Format format) {
  // The two runs of VELGRA's trimmed outputs in one: the measuring run's extent line, read back as
  // singles, widened by 0.05 inch and written as the classic number text the /L switch then gets.
  const std::string line = ExtentLine(l);
  const float a = ExtentField(line, 27, 36), b = ExtentField(line, 38, 45);
  const float c = ExtentField(line, 55, 64), d = ExtentField(line, 66, 0);
  const std::string w = velgra::RealText(b - a + 0.05f), h = velgra::RealText(d - c + 0.05f);
  // VELGRA gives a PCX on a landscape page its window without margins.
  const bool margins = format != Format::Pcx || l.portrait;
  return WindowFromText("F" + w + "," + h + (margins ? ",0.05,0.05" : ""));
}

Layout MakeLayout(const Drawing& drawing, const Options& o) {
  Layout l;
  const bool plottedPortrait = drawing.rotation == 90 || drawing.rotation == 270;
  l.portrait = o.orientation == Orientation::Portrait ||
               (o.orientation == Orientation::AsPlotted && plottedPortrait);
  const double k = o.magnification / UnitsPerInch;
  // The plotter's sheet is letter; on other paper its coordinates stay from the page's lower left
  // corner, the upright page's too (the turn about the plotter's own sheet is undone).
  if (l.portrait) {
    // The sheet held upright: its short edge runs across.
    l.pageWidth = PaperShort(o.paper);
    l.pageHeight = PaperLong(o.paper);
    l.ax = 0, l.bx = k, l.cx = 0;
    l.ay = -k, l.by = 0, l.cy = SheetLong * k;
  } else {
    l.pageWidth = PaperLong(o.paper);
    l.pageHeight = PaperShort(o.paper);
    l.ax = k, l.bx = 0, l.cx = 0;
    l.ay = 0, l.by = k, l.cy = 0;
  }

  for (const Stroke& s : drawing.strokes) {
    const double half = PenWidthMm(o, s.pen) / 25.4 / 2;
    const float* p = drawing.xy.data() + 2 * static_cast<std::size_t>(s.first);
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (std::uint32_t i = 0; i < s.count; ++i, p += 2) {
      const double x = l.ViewX(p[0], p[1]), y = l.ViewY(p[0], p[1]);
      x0 = std::min(x0, x), x1 = std::max(x1, x);
      y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    if (s.count == 0) continue;
    if (!l.hasInk) {
      l.ink = {x0 - half, y0 - half, x1 + half, y1 + half};
      l.hasInk = true;
    } else {
      l.ink.x0 = std::min(l.ink.x0, x0 - half), l.ink.y0 = std::min(l.ink.y0, y0 - half);
      l.ink.x1 = std::max(l.ink.x1, x1 + half), l.ink.y1 = std::max(l.ink.y1, y1 + half);
    }
  }

  if (!o.window.given && !o.trim) {
    l.frame = {0, 0, l.pageWidth, l.pageHeight};
    if (l.hasInk && (l.ink.x0 < 0 || l.ink.y0 < 0 || l.ink.x1 > l.pageWidth || l.ink.y1 > l.pageHeight)) {
      l.offPage = true;
      l.frame = {std::min(0.0, l.ink.x0), std::min(0.0, l.ink.y0), std::max(l.pageWidth, l.ink.x1),
                 std::max(l.pageHeight, l.ink.y1)};
    }
    return l;
  }

  const Window w = o.trim ? TrimmedWindow(l, o.format) : o.window;
  double wx = w.first, wy = w.second, mx = w.firstMargin, my = w.secondMargin;
  // Paper terms name the short edge first; on a landscape page that edge runs up.
  if (!w.drawingTerms && !l.portrait) std::swap(wx, wy), std::swap(mx, my);
  const double cxm = l.hasInk ? (l.ink.x0 + l.ink.x1) / 2 : l.pageWidth / 2;
  const double cym = l.hasInk ? (l.ink.y0 + l.ink.y1) / 2 : l.pageHeight / 2;
  l.windowed = true;
  l.window = {cxm - wx / 2, cym - wy / 2, cxm + wx / 2, cym + wy / 2};
  l.marginX = mx;
  l.marginY = my;
  l.frame = {l.window.x0 - mx, l.window.y0 - my, l.window.x1 + mx, l.window.y1 + my};
  return l;
}

}  // namespace printgl
