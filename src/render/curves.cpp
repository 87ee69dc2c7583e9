#include "render/curves.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/number_format.h"
#include "base/runtime_error.h"
#include "numerics/spline.h"
#include "numerics/svd.h"
#include "platform/keys.h"

namespace velgra {
namespace {

inline constexpr float PlotterLimit = 32000;

// The set's points, checked against the store (working entries included when withEnds).
struct SetRange {
  int first = 0, count = 0;
};
SetRange RangeOf(const Graph& graph, int set, bool withEnds) {
  const DataSet& record = graph.dataSet(set);
  const SetRange r{record.firstPoint, record.pointCount};
  const long size = static_cast<long>(std::min(graph.points.X.size(), graph.points.Y.size()));
  const long lo = withEnds ? r.first - 1L : r.first;
  const long hi = withEnds ? static_cast<long>(r.first) + r.count : static_cast<long>(r.first) + r.count - 1;
  if (r.count > 0 && (lo < 0 || hi >= size)) throw std::out_of_range("data set outside the point store");
  return r;
}

// The points of a set in axis units.
void AxisPoints(const Graph& graph, SetRange r, std::vector<float>& x, std::vector<float>& y) {
  const GraphSetup& setup = graph.setup;
  x.resize(static_cast<std::size_t>(r.count));
  y.resize(static_cast<std::size_t>(r.count));
  for (int i = 0; i < r.count; ++i) {
    x[i] = AxisUnitX(setup, graph.points.X[r.first + i]);
    y[i] = AxisUnitY(setup, graph.points.Y[r.first + i]);
  }
}

// The points of a set in axis units, in increasing x. The data side keeps a spline set sorted
// by x, which on a log axis is not the order of the axis units when x goes through 0.
void SplinePoints(const Graph& graph, SetRange r, std::vector<float>& x, std::vector<float>& y) {
  AxisPoints(graph, r, x, y);
  if (std::is_sorted(x.begin(), x.end())) return;
  std::vector<std::pair<float, float>> points(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) points[i] = {x[i], y[i]};
  std::stable_sort(points.begin(), points.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < x.size(); ++i) std::tie(x[i], y[i]) = points[i];
}

void Emit(const DrawDevice& device, const Graph& graph, int set, bool erase,
          const std::vector<CurvePoint>& points) {
  CurvePen pen(device, graph.setup, erase, graph.dataSet(set).lineCode);
  for (const CurvePoint& p : points) pen.Point(p.u, p.v);
}

// ---- the curves kept for redrawing ----

bool SameBits(const float* a, const float* b, std::size_t n) {
  return n == 0 || std::memcmp(a, b, n * sizeof(float)) == 0;
}

bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && SameBits(a.data(), b.data(), a.size());
}

// The last fit of each set with the inputs it was made from: the set's points in axis units
// (so its points and the axis types) and the number of coefficients (its curve code and size).
// A fit is reused only when all of them are bit for bit the same.
struct KeptFit {
  int ma = 0;
  std::vector<float> x, y;
  PolynomialFit fit;
};

// The last spline curve of each set with what it was made from: the curve code, the set's
// stored points and whether each axis is logarithmic (all that its axis units depend on). Reused
// only when all of them are bit for bit the same. drawn is false for a cubic spline whose x
// values repeat in axis units; it then has no points.
struct KeptCurve {
  int curveCode = curve_code::None;
  bool xLog = false, yLog = false;
  std::vector<float> x, y;
  bool drawn = false;
  std::vector<CurvePoint> points;

  bool Matches(const Graph& graph, SetRange r, int code) const {
    const GraphSetup& setup = graph.setup;
    const auto n = static_cast<std::size_t>(r.count);
    return curveCode == code && xLog == IsLogAxis(setup.xAxisType) &&
           yLog == IsLogAxis(setup.yAxisType) && x.size() == n && y.size() == n &&
           SameBits(x.data(), graph.points.X.data() + r.first, n) &&
           SameBits(y.data(), graph.points.Y.data() + r.first, n);
  }
};

struct CurveMemo {
  std::vector<KeptFit> fits;
  std::vector<KeptCurve> curves;
  long fitsMade = 0, curvesMade = 0;
};

CurveMemo& MemoOf(Graph& graph) {
  if (CurveMemo* memo = std::any_cast<CurveMemo>(&graph.curveMemo)) return *memo;
  return graph.curveMemo.emplace<CurveMemo>();
}

template <typename T>
T& EntryOf(std::vector<T>& bySet, int set) {
  if (set < 0) throw std::out_of_range("data set index");
  const auto index = static_cast<std::size_t>(set);
  if (bySet.size() <= index) bySet.resize(index + 1);
  return bySet[index];
}

const PolynomialFit& FitOf(Graph& graph, int set, const std::vector<float>& x,
                           const std::vector<float>& y, int ma) {
  CurveMemo& memo = MemoOf(graph);
  KeptFit& kept = EntryOf(memo.fits, set);
  if (kept.ma == ma && SameBits(kept.x, x) && SameBits(kept.y, y)) return kept.fit;
  kept = KeptFit{};  // a fit that throws leaves nothing behind
  PolynomialFit fit = SvdFit(x, y, ma);
  ++memo.fitsMade;
  kept.fit = std::move(fit);
  kept.x = x;
  kept.y = y;
  kept.ma = ma;
  return kept.fit;
}

// The kept curve of the set when it is still that of its points and axes.
const KeptCurve* KeptCurveOf(const Graph& graph, int set, SetRange r, int code) {
  const CurveMemo* memo = std::any_cast<CurveMemo>(&graph.curveMemo);
  if (memo == nullptr || set < 0 || memo->curves.size() <= static_cast<std::size_t>(set)) return nullptr;
  const KeptCurve& kept = memo->curves[static_cast<std::size_t>(set)];
  return kept.Matches(graph, r, code) ? &kept : nullptr;
}

// Repeated x in axis units among the points sorted as the spline takes them.
bool Repeats(const std::vector<float>& x) {
  return std::adjacent_find(x.begin(), x.end(), std::greater_equal<float>()) != x.end();
}

void MakeCubicSpline(const Graph& graph, SetRange r, KeptCurve& kept) {
  std::vector<float> x, y;
  SplinePoints(graph, r, x, y);
  kept.drawn = !Repeats(x);
  if (kept.drawn) CubicSplineCurve(x, y, kept.points);
}

// The control points: the set's points with both ends doubled, so the curve starts and ends
// near them.
void MakeBSpline(const Graph& graph, SetRange r, KeptCurve& kept) {
  const auto n = static_cast<std::size_t>(r.count);
  std::vector<float> u(n + 2), v(n + 2);
  for (std::size_t i = 0; i < n; ++i) {
    u[i + 1] = AxisUnitX(graph.setup, graph.points.X[r.first + i]);
    v[i + 1] = AxisUnitY(graph.setup, graph.points.Y[r.first + i]);
  }
  u[0] = u[1];
  v[0] = v[1];
  u[n + 1] = u[n];
  v[n + 1] = v[n];
  kept.drawn = true;
  BSplineCurve(u, v, kept.points);
}

const KeptCurve& CurveOf(Graph& graph, int set, SetRange r, int code) {
  if (const KeptCurve* kept = KeptCurveOf(graph, set, r, code)) return *kept;
  CurveMemo& memo = MemoOf(graph);
  KeptCurve& kept = EntryOf(memo.curves, set);
  kept = KeptCurve{};  // a curve that throws leaves nothing behind
  KeptCurve made;
  if (code == curve_code::CubicSpline)
    MakeCubicSpline(graph, r, made);
  else
    MakeBSpline(graph, r, made);
  ++memo.curvesMade;
  const GraphSetup& setup = graph.setup;
  made.curveCode = code;
  made.xLog = IsLogAxis(setup.xAxisType);
  made.yLog = IsLogAxis(setup.yAxisType);
  made.x.assign(graph.points.X.begin() + r.first, graph.points.X.begin() + r.first + r.count);
  made.y.assign(graph.points.Y.begin() + r.first, graph.points.Y.begin() + r.first + r.count);
  kept = std::move(made);
  return kept;
}

// ---- the fit window ----

struct Box {
  int left, top, right, bottom;
};

Box FitBoxOf(int adapterCode) {
  switch (adapterCode) {
    case adapter::Ega: return {40, 48, 320, 143};
    case adapter::Hercules: return {45, 48, 360, 143};
    case adapter::Vga: return {40, 51, 320, 170};
    default: return {40, 27, 320, 82};
  }
}

inline constexpr int HeadingRow = 5;
inline constexpr int FirstKeyRow = 10;  // the F1 line, unless the lines above reach it
inline constexpr int MaxWindowRow = 12;  // 10 coefficients and a warning push the F1 line here

int CoefficientLines(int ma) { return (ma + 2) / 3; }

// The rows the text takes: the F1 line moves below the chi-squared line (and a warning) when
// those reach row 10.
struct FitRows {
  int chiRow, warningRow, keyRow;
};
FitRows RowsFor(int ma, bool warning) {
  FitRows rows{};
  rows.chiRow = HeadingRow + CoefficientLines(ma) + 1;
  rows.warningRow = warning ? rows.chiRow + 1 : 0;
  rows.keyRow = std::max(FirstKeyRow, (warning ? rows.warningRow : rows.chiRow) + 1);
  return rows;
}

// The box of the table, made taller where its text would pass the inner outline (VGA cells,
// the tenth coefficient).
Box BoxFor(int adapterCode, int cellHeight, int lastRow) {
  Box box = FitBoxOf(adapterCode);
  box.bottom = std::max(box.bottom, lastRow * cellHeight + 2);
  return box;
}

class FitWindow {
 public:
  FitWindow(ScreenCanvas& canvas, const GraphSetup& setup, Keyboard& keys, int ma)
      : canvas_(canvas), screen_(canvas.screen), setup_(setup), keys_(keys), ma_(ma) {
    screen_.ResetClip();
    const int adapterCode = canvas_.display.adapterCode;
    const int cellHeight = screen_.Info().cellHeight;
    // Enough is saved for the tallest window this fit can need.
    const Box most = BoxFor(adapterCode, cellHeight, MaxWindowRow);
    saved_ = screen_.CopyOut(most.left, most.top, most.right, most.bottom);
    savedX_ = most.left;
    savedY_ = most.top;
    DrawBox(BoxFor(adapterCode, cellHeight, RowsFor(ma_, false).keyRow));
    if (adapterCode == adapter::Ega) screen_.SetForeground(14);
    screen_.PrintText(HeadingRow, 14, " Calculating Fit");
  }

  ~FitWindow() { Close(); }
  FitWindow(const FitWindow&) = delete;
  FitWindow& operator=(const FitWindow&) = delete;

  void ShowResults(const PolynomialFit& fit) {
    const bool colour = ColourDisplay(canvas_.display);
    const std::string warning = WarningOf(fit.report);
    const FitRows rows = RowsFor(ma_, !warning.empty());
    DrawBox(BoxFor(canvas_.display.adapterCode, screen_.Info().cellHeight, rows.keyRow));

    screen_.PrintText(HeadingRow, 8, "Fit Coefficients: a(i) i=1..." + PrintInteger(ma_));
    if (colour) screen_.SetForeground(15);
    int row = HeadingRow;
    for (int first = 0; first < ma_; first += 3) {
      std::string line;
      for (int k = first; k < std::min(ma_, first + 3); ++k) line += FormatUsing(" #.###^^^^ ", fit.a[k]);
      screen_.PrintText(++row, 7, line);
    }
    if (colour) screen_.SetForeground(14);
    const std::string label = "Chi-squared =  ";
    screen_.PrintText(rows.chiRow, 12, label);
    if (colour) screen_.SetForeground(15);
    screen_.PrintText(rows.chiRow, 12 + static_cast<int>(label.size()), FormatUsing("#.##^^^^", fit.chisq));
    if (!warning.empty()) screen_.PrintText(rows.warningRow, 7, warning);
    if (colour) screen_.SetForeground(12);
    screen_.PrintText(rows.keyRow, 9, "F1 to add fit curve to graph");
  }

  void WaitForF1() {
    for (;;) {
      const Key key = keys_.Wait();
      if (key == Key::Ext(scan::F1)) return;
      canvas_.sound.Beep();
    }
  }

  void Close() {
    if (closed_) return;
    closed_ = true;
    screen_.CopyIn(savedX_, savedY_, saved_);
    ClipToFrameInterior(screen_, setup_.screenFrame);
  }

  static std::string WarningOf(const SvdReport& report) {
    if (report.augment) return std::string(SvdAugmentMessage);
    if (report.unconverged > 0) return std::string(SvdNoConvergenceMessage);
    return {};
  }

 private:
  void DrawBox(const Box& b) {
    screen_.FillRectangle(b.left, b.top, b.right, b.bottom, 0);
    screen_.Rectangle(b.left, b.top, b.right, b.bottom, 12);
    screen_.Rectangle(b.left + 3, b.top + 2, b.right - 3, b.bottom - 2, 12);
  }

  ScreenCanvas& canvas_;
  GraphicsScreen& screen_;
  const GraphSetup& setup_;
  Keyboard& keys_;
  int ma_;
  PixelImage saved_;
  int savedX_ = 0, savedY_ = 0;
  bool closed_ = false;
};

}  // namespace

// ---- CurvePen ----

CurvePen::CurvePen(const DrawDevice& device, const GraphSetup& setup, bool erase, int lineType)
    : setup_(setup) {
  if (IsPlotDevice(device.name)) {
    if (device.plot == nullptr) throw std::logic_error("HP device without a plot channel");
    plot_ = device.plot;
  } else {
    if (device.screen == nullptr) throw std::logic_error("screen device without a screen");
    screen_ = &device.screen->screen;
    const Display& display = device.screen->display;
    colour_ = erase ? display.frameFillColour : display.currentColour;
    style_ = LineStyleMask(lineType);
  }
}

void CurvePen::Point(float u, float v) {
  if (plot_ != nullptr) {
    const float px = PlotRound(u * setup_.UnitScaleX), py = PlotRound(v * setup_.UnitScaleY);
    // NaN compares false, so it is written and the number text reports the fault.
    if (std::fabs(px) >= PlotterLimit || std::fabs(py) >= PlotterLimit) return;
    plot_->WriteLine(PlotLine().Item("PA").Real(px).Real(py).Item("PD;"));
    return;
  }
  const float x = ScreenX(setup_, u), y = ScreenY(setup_, v);
  if (first_) {
    lastX_ = x;
    lastY_ = y;
    first_ = false;
  }
  screen_->Line(lastX_, lastY_, x, y, colour_, style_);
  lastX_ = x;
  lastY_ = y;
}

// ---- the curves ----

bool SplineXRepeats(const Graph& graph, int set) {
  const SetRange r = RangeOf(graph, set, false);
  if (r.count < 3) return false;
  if (const KeptCurve* kept = KeptCurveOf(graph, set, r, curve_code::CubicSpline)) return !kept->drawn;
  // Strictly increasing axis units, as nearly every spline set has, need neither copy nor sort.
  const GraphSetup& setup = graph.setup;
  float last = AxisUnitX(setup, graph.points.X[r.first]);
  int i = 1;
  for (; i < r.count; ++i) {
    const float x = AxisUnitX(setup, graph.points.X[r.first + i]);
    if (!(last < x)) break;
    last = x;
  }
  if (i == r.count) return false;
  std::vector<float> x, y;
  SplinePoints(graph, r, x, y);
  return Repeats(x);
}

void DrawCubicSpline(const DrawDevice& device, Graph& graph, int set, bool erase) {
  const SetRange r = RangeOf(graph, set, false);
  if (r.count < 3) return;
  const KeptCurve& curve = CurveOf(graph, set, r, curve_code::CubicSpline);
  if (curve.drawn) Emit(device, graph, set, erase, curve.points);
}

void DrawBSpline(const DrawDevice& device, Graph& graph, int set, bool erase) {
  const SetRange r = RangeOf(graph, set, true);
  if (r.count < 3) return;
  Emit(device, graph, set, erase, CurveOf(graph, set, r, curve_code::BSpline).points);
}

void DrawPolynomialFit(const DrawDevice& device, Graph& graph, int set, bool erase, Keyboard* fitKeys) {
  const SetRange r = RangeOf(graph, set, false);
  if (r.count < 1) return;
  std::vector<float> xa, ya;
  AxisPoints(graph, r, xa, ya);
  const int ma = FitCoefficientCount(graph.dataSet(set).curveCode, r.count);

  const bool onScreen = !IsPlotDevice(device.name);
  const bool showFit = fitKeys != nullptr && onScreen && device.screen != nullptr;
  PolynomialFit fit;
  if (showFit) {
    FitWindow window(*device.screen, graph.setup, *fitKeys, ma);
    fit = FitOf(graph, set, xa, ya, ma);
    window.ShowResults(fit);
    window.WaitForF1();
  } else {
    fit = FitOf(graph, set, xa, ya, ma);
    const std::string warning = FitWindow::WarningOf(fit.report);
    if (!warning.empty() && device.screen != nullptr) device.screen->screen.PrintText(1, 1, warning);
  }

  const auto [lo, hi] = std::minmax_element(xa.begin(), xa.end());
  const float xmin = *lo, xmax = *hi;
  CurvePen pen(device, graph.setup, erase, graph.dataSet(set).lineCode);
  for (int j = 1; j <= 100; ++j) {
    const float u = xmin + static_cast<float>(j - 1) * (xmax - xmin) / 99;
    const double value = FitValue(fit, u);
    if (!std::isfinite(u) || !(std::fabs(value) <= std::numeric_limits<float>::max()))
      throw RuntimeError(errc::Overflow, "fit curve");
    const float v = static_cast<float>(value);
    pen.Point(u, v);
  }
}

long PolynomialFitsMade(const Graph& graph) {
  const CurveMemo* memo = std::any_cast<CurveMemo>(&graph.curveMemo);
  return memo == nullptr ? 0 : memo->fitsMade;
}

long SplineCurvesMade(const Graph& graph) {
  const CurveMemo* memo = std::any_cast<CurveMemo>(&graph.curveMemo);
  return memo == nullptr ? 0 : memo->curvesMade;
}

}  // namespace velgra
