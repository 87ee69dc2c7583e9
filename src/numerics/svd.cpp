#include "numerics/svd.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "base/runtime_error.h"

namespace velgra {
namespace {

// |a| with the sign of b.
template <class Real>
Real WithSignOf(Real a, Real b) { return b >= 0 ? std::fabs(a) : -std::fabs(a); }

template <class Real>
bool AllFinite(const std::vector<Real>& values) {
  return std::all_of(values.begin(), values.end(), [](Real x) { return std::isfinite(x); });
}

[[noreturn]] void Overflow(const char* where) { throw RuntimeError(errc::Overflow, where); }

// v as a single; a value no single holds is an overflow.
float ToSingle(double v, const char* where) {
  constexpr double kRoundsToInfinity = 0x1.ffffffp127;  // halfway past the largest single
  if (!(std::fabs(v) < kRoundsToInfinity)) Overflow(where);
  return static_cast<float>(v);
}

// Applies the plane rotation (c, s) to columns p and q of m: (p, q) <- (p c + q s, q c - p s).
template <class Real>
void RotateColumns(Matrix<Real>& m, int p, int q, Real c, Real s) {
  for (int r = 0; r < m.rows; ++r) {
    Real& a = m(r, p);
    Real& b = m(r, q);
    const Real x = a, z = b;
    a = x * c + z * s;
    b = z * c - x * s;
  }
}

template <class Real>
SvdReport Decompose(Matrix<Real>& u, std::vector<Real>& w, Matrix<Real>& v) {
  SvdReport report;
  const int m = u.rows, n = u.cols;
  if (m < n) {
    report.augment = true;
    return report;
  }
  if (!AllFinite(u.a)) Overflow("svd input");
  w.assign(static_cast<std::size_t>(n), Real(0));
  v = Matrix<Real>(n, n);
  std::vector<Real> e(static_cast<std::size_t>(n), Real(0));  // superdiagonal

  // Householder reduction to upper bidiagonal form: a column reflection zeroes column i below
  // the diagonal, then a row reflection zeroes row i right of the superdiagonal. Each works on
  // the part scaled by its sum of magnitudes, which keeps the squares in range.
  Real g = 0, scale = 0, anorm = 0;
  for (int i = 0; i < n; ++i) {
    const int l = i + 1;
    e[i] = scale * g;
    g = 0;
    scale = 0;
    Real s = 0;
    for (int k = i; k < m; ++k) scale += std::fabs(u(k, i));
    if (scale != 0) {
      for (int k = i; k < m; ++k) {
        u(k, i) /= scale;
        s += u(k, i) * u(k, i);
      }
      const Real f = u(i, i);
      g = -WithSignOf(std::sqrt(s), f);
      const Real h = f * g - s;
      u(i, i) = f - g;
      for (int j = l; j < n; ++j) {
        Real dot = 0;
        for (int k = i; k < m; ++k) dot += u(k, i) * u(k, j);
        const Real factor = dot / h;
        for (int k = i; k < m; ++k) u(k, j) += factor * u(k, i);
      }
      for (int k = i; k < m; ++k) u(k, i) *= scale;
    }
    w[i] = scale * g;

    g = 0;
    scale = 0;
    s = 0;
    if (i != n - 1) {
      for (int k = l; k < n; ++k) scale += std::fabs(u(i, k));
      if (scale != 0) {
        for (int k = l; k < n; ++k) {
          u(i, k) /= scale;
          s += u(i, k) * u(i, k);
        }
        const Real f = u(i, l);
        g = -WithSignOf(std::sqrt(s), f);
        const Real h = f * g - s;
        u(i, l) = f - g;
        for (int k = l; k < n; ++k) e[k] = u(i, k) / h;
        for (int j = l; j < m; ++j) {
          Real dot = 0;
          for (int k = l; k < n; ++k) dot += u(j, k) * u(i, k);
          for (int k = l; k < n; ++k) u(j, k) += dot * e[k];
        }
        for (int k = l; k < n; ++k) u(i, k) *= scale;
      }
    }
    anorm = std::max(anorm, std::fabs(w[i]) + std::fabs(e[i]));
  }
  if (!std::isfinite(anorm)) Overflow("svd bidiagonal form");

  // The right-hand reflections, multiplied out into v from the last one back. The first
  // element of each comes from one division by the product of the stored pivot and g.
  int l = n;
  for (int i = n - 1; i >= 0; --i) {
    if (i < n - 1) {
      if (g != 0) {
        for (int j = l; j < n; ++j) v(j, i) = u(i, j) / (u(i, l) * g);
        for (int j = l; j < n; ++j) {
          Real dot = 0;
          for (int k = l; k < n; ++k) dot += u(i, k) * v(k, j);
          for (int k = l; k < n; ++k) v(k, j) += dot * v(k, i);
        }
      }
      for (int j = l; j < n; ++j) {
        v(i, j) = 0;
        v(j, i) = 0;
      }
    }
    v(i, i) = 1;
    g = e[i];
    l = i;
  }

  // The left-hand reflections, multiplied out in place in u.
  for (int i = n - 1; i >= 0; --i) {
    const int next = i + 1;
    Real pivot = w[i];
    for (int j = next; j < n; ++j) u(i, j) = 0;
    if (pivot != 0) {
      pivot = 1 / pivot;
      for (int j = next; j < n; ++j) {
        Real dot = 0;
        for (int k = next; k < m; ++k) dot += u(k, i) * u(k, j);
        const Real factor = dot / u(i, i) * pivot;
        for (int k = i; k < m; ++k) u(k, j) += factor * u(k, i);
      }
      for (int k = i; k < m; ++k) u(k, i) *= pivot;
    } else {
      for (int k = i; k < m; ++k) u(k, i) = 0;
    }
    u(i, i) += 1;
  }

  // Implicit-shift QR on the bidiagonal form, one singular value at a time from the bottom.
  auto negligible = [anorm](Real x) { return std::fabs(x) + anorm == anorm; };
  for (int k = n - 1; k >= 0; --k) {
    for (int iteration = 1; iteration <= 30; ++iteration) {
      // Split point: the lowest l whose superdiagonal e[l] is negligible, unless a negligible
      // diagonal value w[l-1] comes first, in which case e[l] is rotated away.
      int split = k;
      bool cancel = true;
      for (; split >= 0; --split) {
        if (negligible(e[split])) {
          cancel = false;
          break;
        }
        if (negligible(w[split - 1])) break;  // split >= 1 here: e[0] is always 0
      }
      if (cancel) {
        const int above = split - 1;
        Real c = 0, s = 1;
        for (int i = split; i <= k; ++i) {
          const Real f = s * e[i];
          e[i] = c * e[i];
          if (negligible(f)) break;
          const Real gi = w[i];
          Real h = std::sqrt(f * f + gi * gi);
          w[i] = h;
          h = 1 / h;
          c = gi * h;
          s = -f * h;
          RotateColumns(u, above, i, c, s);
        }
      }
      Real z = w[k];
      if (split == k) {
        if (z < 0) {
          w[k] = -z;
          for (int r = 0; r < n; ++r) v(r, k) = -v(r, k);
        }
        break;
      }
      if (iteration == 30) ++report.unconverged;  // the 30th step is still taken

      // Shift from the bottom 2 x 2 minor, then chase the bulge down with Givens rotations.
      Real x = w[split];
      Real y = w[k - 1];
      Real gk = e[k - 1];
      Real h = e[k];
      Real f = ((y - z) * (y + z) + (gk - h) * (gk + h)) / (2 * h * y);
      gk = std::sqrt(f * f + 1);
      f = ((x - z) * (x + z) + h * (y / (f + WithSignOf(gk, f)) - h)) / x;
      Real c = 1, s = 1;
      for (int j = split; j < k; ++j) {
        const int i = j + 1;
        gk = e[i];
        y = w[i];
        h = s * gk;
        gk = c * gk;
        z = std::sqrt(f * f + h * h);
        e[j] = z;
        c = f / z;
        s = h / z;
        f = x * c + gk * s;
        gk = gk * c - x * s;
        h = y * s;
        y *= c;
        RotateColumns(v, j, i, c, s);
        z = std::sqrt(f * f + h * h);
        w[j] = z;
        if (z != 0) {
          z = 1 / z;
          c = f * z;
          s = h * z;
        }
        f = c * gk + s * y;
        x = c * y - s * gk;
        RotateColumns(u, j, i, c, s);
      }
      e[split] = 0;
      e[k] = f;
      w[k] = x;
    }
  }
  if (!AllFinite(w) || !AllFinite(u.a) || !AllFinite(v.a)) Overflow("svd");
  return report;
}

template <class Real>
void Solve(const Matrix<Real>& u, std::span<const Real> w, const Matrix<Real>& v,
           std::span<const Real> b, std::span<Real> a) {
  const int m = u.rows, n = u.cols;
  std::vector<Real> t(static_cast<std::size_t>(n), Real(0));
  for (int j = 0; j < n; ++j) {
    if (w[j] == 0) continue;
    Real sum = 0;
    for (int i = 0; i < m; ++i) sum += u(i, j) * b[i];
    t[j] = sum / w[j];
  }
  for (int j = 0; j < n; ++j) {
    Real sum = 0;
    for (int k = 0; k < n; ++k) sum += v(j, k) * t[k];
    a[j] = sum;
  }
}

}  // namespace

SvdReport SvdDecompose(FloatMatrix& u, std::vector<float>& w, FloatMatrix& v) { return Decompose(u, w, v); }
SvdReport SvdDecompose(DoubleMatrix& u, std::vector<double>& w, DoubleMatrix& v) { return Decompose(u, w, v); }

void SvdSolve(const FloatMatrix& u, std::span<const float> w, const FloatMatrix& v,
              std::span<const float> b, std::span<float> a) {
  Solve(u, w, v, b, a);
}
void SvdSolve(const DoubleMatrix& u, std::span<const double> w, const DoubleMatrix& v,
              std::span<const double> b, std::span<double> a) {
  Solve(u, w, v, b, a);
}

int FitCoefficientCount(int curveCode, int n) {
  int ma = std::abs(curveCode) + 1;
  if (n < ma) ma = n;
  if (ma < 2 || ma > 10) ma = 2;
  return ma;
}

float EvaluatePolynomial(std::span<const float> a, float u) {
  if (a.empty()) return 0;
  float v = a.back();
  for (std::size_t k = a.size() - 1; k-- > 0;) v = v * u + a[k];
  return v;
}

PolynomialFit SvdFit(std::span<const float> x, std::span<const float> y, int ma) {
  if (x.size() != y.size() || ma < 1) throw std::invalid_argument("SvdFit: bad sizes");
  const int n = static_cast<int>(x.size());
  if (!std::all_of(x.begin(), x.end(), [](float v) { return std::isfinite(v); }) ||
      !std::all_of(y.begin(), y.end(), [](float v) { return std::isfinite(v); }))
    Overflow("fit data");

  PolynomialFit fit;
  if (n > 0) {
    const auto [lo, hi] = std::minmax_element(x.begin(), x.end());
    fit.centre = (static_cast<double>(*lo) + *hi) / 2;
    const double half = (static_cast<double>(*hi) - *lo) / 2;
    fit.halfWidth = half > 0 ? half : 1;
  }
  auto scaledX = [&fit](double xi) { return (xi - fit.centre) / fit.halfWidth; };

  DoubleMatrix u(n, ma);
  std::vector<double> b(y.begin(), y.end());
  for (int i = 0; i < n; ++i) {
    const double t = scaledX(x[i]);
    double basis = 1;
    u(i, 0) = basis;
    for (int j = 1; j < ma; ++j) {
      basis *= t;
      u(i, j) = basis;
    }
  }

  // Without a decomposition (fewer points than coefficients) every w stays 0, so do the
  // coefficients.
  std::vector<double> w(static_cast<std::size_t>(ma), 0.0);
  DoubleMatrix v(ma, ma);
  fit.report = SvdDecompose(u, w, v);

  double wmax = 0;
  for (double wj : w) wmax = std::max(wmax, wj);
  const double threshold = 1e-7 * wmax;
  for (double& wj : w) {
    if (wj < threshold) wj = 0;
  }
  fit.scaled.assign(static_cast<std::size_t>(ma), 0.0);
  SvdSolve(u, w, v, b, fit.scaled);

  double chisq = 0;
  for (int i = 0; i < n; ++i) {
    const double r = y[i] - FitValue(fit, x[i]);
    chisq += r * r;
  }

  // The same polynomial in powers of x: t = alpha x + beta, and t^k is multiplied out term
  // by term. A coefficient within the rounding noise of the terms that make it up is 0 (the
  // intercept of an exact line through the origin, the x^2 of collinear points).
  const double alpha = 1 / fit.halfWidth, beta = -fit.centre / fit.halfWidth;
  double largest = 0;
  for (double c : fit.scaled) largest = std::max(largest, std::fabs(c));
  std::vector<double> power{1.0}, inX(static_cast<std::size_t>(ma), 0.0), noise(inX);
  for (int k = 0; k < ma; ++k) {
    for (std::size_t j = 0; j < power.size(); ++j) {
      inX[j] += fit.scaled[k] * power[j];
      noise[j] += largest * std::fabs(power[j]);
    }
    std::vector<double> next(power.size() + 1, 0.0);
    for (std::size_t j = 0; j < power.size(); ++j) {
      next[j] += beta * power[j];
      next[j + 1] += alpha * power[j];
    }
    power = std::move(next);
  }
  fit.a.resize(static_cast<std::size_t>(ma));
  constexpr double kNoise = 1e-12;
  for (int k = 0; k < ma; ++k)
    fit.a[k] = std::fabs(inX[k]) <= kNoise * noise[k] ? 0.0f : ToSingle(inX[k], "fit coefficients");
  fit.chisq = ToSingle(chisq, "fit chi-squared");
  return fit;
}

double FitValue(const PolynomialFit& fit, double x) {
  if (fit.scaled.empty()) return 0;
  const double t = (x - fit.centre) / fit.halfWidth;
  double v = fit.scaled.back();
  for (std::size_t k = fit.scaled.size() - 1; k-- > 0;) v = v * t + fit.scaled[k];
  return v;
}

}  // namespace velgra
