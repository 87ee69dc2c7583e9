#pragma once
// The curves drawn through a data set instead of its points: the natural cubic spline, the
// uniform cubic B-spline and the least-squares polynomial, on the screen or as HP-GL. All are
// computed in axis units, so on a log axis they are smooth in the logarithm.
#include <string_view>

#include "model/graph.h"
#include "platform/graphics_screen.h"
#include "platform/keyboard.h"
#include "render/data_set_draw.h"
#include "render/device.h"
#include "render/plot_channel.h"

namespace velgra {

// Lays a curve down point by point, points in axis units. On "HP" each point is one line
// "PA x y PD;" (PlotRound of the unit-scaled coordinates), left out when either coordinate
// reaches 32000 in magnitude; the caller has selected pen and line type and left the pen up.
// On the screen each point is a line from the previous one (the first from itself) in
// FrameFillColour (erase) or CurrentColour, with the style of lineType.
class CurvePen {
 public:
  CurvePen(const DrawDevice& device, const GraphSetup& setup, bool erase, int lineType);
  void Point(float u, float v);

 private:
  const GraphSetup& setup_;
  PlotChannel* plot_ = nullptr;
  GraphicsScreen* screen_ = nullptr;
  int colour_ = 0;
  std::uint16_t style_ = 0xFFFF;
  bool first_ = true;
  float lastX_ = 0, lastY_ = 0;
};

// Whether two x values of the set fall on the same axis unit, where the spline cannot pass
// through both: equal values, and on a log axis also distinct ones such as 0 and 1 or -10
// and 10. Sets of fewer than 3 points have no spline and never repeat.
bool SplineXRepeats(const Graph& graph, int set);

// A natural cubic spline through the points of a set, taken in increasing axis units:
// max(150, 2n) curve points from the first point to just before the last. Sets of fewer than
// 3 points, or whose x values repeat in axis units, are not drawn (the data-set drawing never
// hands them over).
void DrawCubicSpline(const DrawDevice& device, Graph& graph, int set, bool erase);

// A uniform cubic B-spline with the points in stored order as control points and both end
// points doubled: (n - 1) x BSplineStepsPerSpan(n) curve points. The PointStore entries just
// before and after the set must lie in the store but are left as they are. Sets of fewer than
// 3 points are not drawn.
void DrawBSpline(const DrawDevice& device, Graph& graph, int set, bool erase);

// Both splines keep their curve points in graph.curveMemo and make them again only when the
// set's stored points, its curve code or whether an axis is logarithmic differ from those they
// were made from; the axis window, frame and scales only place the kept points.
// How many spline curves the drawing has made (not reused) since the graph was built or reset.
long SplineCurvesMade(const Graph& graph);

// The least-squares polynomial of the set's curve code (P1..P9 as -1..-9; 1, 2 and 5 give 2, 3
// and 6 coefficients), fitted afresh in axis units and drawn with 100 points from the smallest
// to the largest x. fitKeys is the show-fit flag: when it is given (on the screen only) the fit
// window shows the coefficients and chi-squared and reads keys from it until F1 (other keys
// beep through device.screen->sound); the screen under the window comes back before the curve.
// Warnings of the decomposition are printed on the graph screen (inside the window when it is
// shown, else at text row 1, column 1); on "HP" they are printed only if device.screen is given.
// An overflow in the fit or the curve throws RuntimeError(errc::Overflow).
// The fit is kept in graph.curveMemo and made again only when the set's points in axis units or
// its number of coefficients differ from those it was made from.
void DrawPolynomialFit(const DrawDevice& device, Graph& graph, int set, bool erase,
                       Keyboard* fitKeys = nullptr);
// How many fits the drawing has made (not reused) since the graph was built or last reset.
long PolynomialFitsMade(const Graph& graph);

}  // namespace velgra
