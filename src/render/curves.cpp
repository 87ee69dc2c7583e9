#include "render/curves.h"

#include <algorithm>
#include <any>
#include <array>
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

// ---- the fits kept for redrawing ----

// The last fit of each set with the inputs it was made from: the set's points in axis units
// (so its points and the axis types) and the number of coefficients (its curve code and size).
// A fit is reused only when all of them are bit for bit the same.
struct KeptFit {
  int ma = 0;
  std::vector<float> x, y;
  PolynomialFit fit;
};
struct FitMemo {
  std::vector<KeptFit> bySet;
  long fitsMade = 0;
};

FitMemo& MemoOf(Graph& graph) {
  if (FitMemo* memo = std::any_cast<FitMemo>(&graph.curveMemo)) return *memo;
  return graph.curveMemo.emplace<FitMemo>();
}

bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

const PolynomialFit& FitOf(Graph& graph, int set, const std::vector<float>& x,
                           const std::vector<float>& y, int ma) {
  FitMemo& memo = MemoOf(graph);
  if (set < 0) throw std::out_of_range("data set index");
  const auto index = static_cast<std::size_t>(set);
  if (memo.bySet.size() <= index) memo.bySet.resize(index + 1);
  KeptFit& kept = memo.bySet[index];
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

// Restores the working entries around a set however the drawing ends.
class WorkingEntries {
 public:
  WorkingEntries(PointStore& store, int before, int after)
      : store_(store), before_(before), after_(after),
        saved_{store.X[before], store.Y[before], store.X[after], store.Y[after]} {}
  ~WorkingEntries() {
    store_.X[before_] = saved_[0];
    store_.Y[before_] = saved_[1];
    store_.X[after_] = saved_[2];
    store_.Y[after_] = saved_[3];
  }
  WorkingEntries(const WorkingEntries&) = delete;
  WorkingEntries& operator=(const WorkingEntries&) = delete;

 private:
  PointStore& store_;
  int before_, after_;
  std::array<float, 4> saved_;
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
  std::vector<float> x, y;
  SplinePoints(graph, r, x, y);
  return std::adjacent_find(x.begin(), x.end(), std::greater_equal<float>()) != x.end();
}

void DrawCubicSpline(const DrawDevice& device, Graph& graph, int set, bool erase) {
  const SetRange r = RangeOf(graph, set, false);
  if (r.count < 3) return;
  std::vector<float> x, y;
  SplinePoints(graph, r, x, y);
  if (std::adjacent_find(x.begin(), x.end(), std::greater_equal<float>()) != x.end()) return;
  std::vector<CurvePoint> curve;
  CubicSplineCurve(x, y, curve);
  Emit(device, graph, set, erase, curve);
}

void DrawBSpline(const DrawDevice& device, Graph& graph, int set, bool erase) {
  const SetRange r = RangeOf(graph, set, true);
  if (r.count < 3) return;
  const int s = r.first, n = r.count;
  PointStore& store = graph.points;
  const WorkingEntries keep(store, s - 1, s + n);
  // Both end points doubled, so the curve starts and ends near them.
  store.X[s - 1] = store.X[s];
  store.Y[s - 1] = store.Y[s];
  store.X[s + n] = store.X[s + n - 1];
  store.Y[s + n] = store.Y[s + n - 1];

  std::vector<float> u, v;
  AxisPoints(graph, SetRange{s - 1, n + 2}, u, v);
  std::vector<CurvePoint> curve;
  BSplineCurve(u, v, curve);
  Emit(device, graph, set, erase, curve);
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
  const FitMemo* memo = std::any_cast<FitMemo>(&graph.curveMemo);
  return memo == nullptr ? 0 : memo->fitsMade;
}

}  // namespace velgra
