#include "numerics/spline.h"

#include <cstddef>
#include <stdexcept>

namespace velgra {

int CubicSplinePointCount(int n) { return 2 * n > 150 ? 2 * n : 150; }

int BSplineStepsPerSpan(int n) { return 10 * n > 1000 ? 1000 / n + 1 : 10; }

std::vector<float> SplineSecondDerivatives(std::span<const float> xs, std::span<const float> ys) {
  const int n = static_cast<int>(xs.size());
  if (n < 3 || ys.size() != xs.size()) throw std::invalid_argument("spline needs 3 or more points");
  // 1-based views: x(i) is point i.
  auto x = [&](int i) { return xs[static_cast<std::size_t>(i - 1)]; };
  auto y = [&](int i) { return ys[static_cast<std::size_t>(i - 1)]; };
  const auto size = static_cast<std::size_t>(n + 4);
  std::vector<float> A(size), B(size), R(size);

  // Row i holds the equation of inner point i + 1, divided by h1 so that the coefficient of
  // the next point's second derivative is 1.
  for (int i = 1; i <= n - 2; ++i) {
    const float h0 = x(i + 1) - x(i), h1 = x(i + 2) - x(i + 1);
    A[i] = h0 / h1;
    B[i] = 2 * (h0 + h1) / h1;
    R[i] = 6 * ((y(i + 2) - y(i + 1)) / (h1 * h1) - (y(i + 1) - y(i)) / (h0 * h1));
  }
  // Bottom-up elimination leaves row j as A(j) M(j) + M(j+1) = R(j).
  const int k = n - 2;
  A[k] = A[k] / B[k];
  R[k] = R[k] / B[k];
  for (int j = n - 2; j >= 2; --j) {
    const float t = 1 / (B[j - 1] - A[j]);
    A[j - 1] = A[j - 1] * t;
    R[j - 1] = (R[j - 1] - R[j]) * t;
  }
  // Back substitution in place: R(i) becomes M(i + 1).
  for (int i = 2; i <= n - 2; ++i) R[i] = R[i] - A[i] * R[i - 1];
  R[0] = 0;
  R[n - 1] = 0;
  R.resize(static_cast<std::size_t>(n));
  return R;
}

void CubicSplineCurve(std::span<const float> xs, std::span<const float> ys,
                      std::vector<CurvePoint>& out) {
  const std::vector<float> C = SplineSecondDerivatives(xs, ys);
  const int n = static_cast<int>(xs.size());
  auto x = [&](int i) { return xs[static_cast<std::size_t>(i - 1)]; };
  auto y = [&](int i) { return ys[static_cast<std::size_t>(i - 1)]; };
  const int m = CubicSplinePointCount(n);
  const float x1 = x(1), range = x(n) - x(1), steps = static_cast<float>(m - 1);
  out.reserve(out.size() + static_cast<std::size_t>(m));
  // The span's values are taken once per span, with the same arithmetic as per point.
  int k = 1;
  float xa = x(1), xb = x(2), h = xb - xa, ca = C[0] / 6, cb = C[1] / 6, ya = y(1), yb = y(2);
  for (int j = 1; j <= m; ++j) {
    const float u = x1 + static_cast<float>(j - 1) * range / steps * 0.99999f;
    if (k < n - 1 && u > xb) {
      do ++k;
      while (k < n - 1 && u > x(k + 1));
      xa = x(k);
      xb = x(k + 1);
      h = xb - xa;
      ca = C[k - 1] / 6;
      cb = C[k] / 6;
      ya = y(k);
      yb = y(k + 1);
    }
    const float a = xb - u, b = u - xa;
    const float v =
        ca * (a * a * a / h - a * h) + cb * (b * b * b / h - b * h) + ya * a / h + yb * b / h;
    out.push_back({u, v});
  }
}

void BSplineCurve(std::span<const float> u, std::span<const float> v, std::vector<CurvePoint>& out) {
  if (u.size() != v.size() || u.size() < 3) throw std::invalid_argument("B-spline needs n + 2 control points");
  const int n = static_cast<int>(u.size()) - 2;
  const int p = BSplineStepsPerSpan(n);
  std::vector<float> b0(static_cast<std::size_t>(p + 2)), b1(b0.size()), b2(b0.size()), b3(b0.size());
  for (int r = 1; r <= p; ++r) {
    const float t = static_cast<float>(r - 1) / static_cast<float>(p);
    b0[r] = (t * (t * (3 - t) - 3) + 1) / 6;
    b1[r] = (t * (t * (3 * t - 6)) + 4) / 6;
    b2[r] = (t * (3 + t * (3 - 3 * t)) + 1) / 6;
    b3[r] = t * t * t / 6;
  }
  out.reserve(out.size() + static_cast<std::size_t>((n - 1) * p));
  // Span o runs over control points o - 1 .. o + 2; index 0 is the doubled first point.
  for (int o = 1; o <= n - 1; ++o) {
    const float u0 = u[o - 1], u1 = u[o], u2 = u[o + 1], u3 = u[o + 2];
    const float v0 = v[o - 1], v1 = v[o], v2 = v[o + 1], v3 = v[o + 2];
    for (int r = 1; r <= p; ++r) {
      out.push_back({b0[r] * u0 + b1[r] * u1 + b2[r] * u2 + b3[r] * u3,
                     b0[r] * v0 + b1[r] * v1 + b2[r] * v2 + b3[r] * v3});
    }
  }
}

}  // namespace velgra
