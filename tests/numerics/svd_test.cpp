#include "numerics/svd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "base/number_format.h"
#include "base/runtime_error.h"

namespace velgra {
namespace {

FloatMatrix MatrixOf(int rows, int cols, std::vector<float> values) {
  FloatMatrix m(rows, cols);
  m.a = std::move(values);
  return m;
}

std::vector<float> Sorted(std::vector<float> w) {
  std::sort(w.begin(), w.end(), std::greater<>());
  return w;
}

// Checks u diag(w) v^T == a, orthonormal columns of u and v, and no negative w.
void ExpectFactorisation(const FloatMatrix& a, const FloatMatrix& u, const std::vector<float>& w,
                         const FloatMatrix& v, float tol) {
  const int m = a.rows, n = a.cols;
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < n; ++j) {
      double sum = 0;
      for (int k = 0; k < n; ++k) sum += double(u(i, k)) * w[k] * v(j, k);
      EXPECT_NEAR(sum, a(i, j), tol) << i << "," << j;
    }
  for (int p = 0; p < n; ++p) {
    EXPECT_GE(w[p], 0);
    for (int q = 0; q < n; ++q) {
      double uu = 0, vv = 0;
      for (int i = 0; i < m; ++i) uu += double(u(i, p)) * u(i, q);
      for (int i = 0; i < n; ++i) vv += double(v(i, p)) * v(i, q);
      const double want = p == q ? 1 : 0;
      // A column of u for a zero singular value is not determined.
      const float wmax = *std::max_element(w.begin(), w.end());
      if (w[p] > 1e-4f * wmax && w[q] > 1e-4f * wmax) {
        EXPECT_NEAR(uu, want, tol);
      }
      EXPECT_NEAR(vv, want, tol);
    }
  }
}

TEST(SvdDecompose, KnownSingularValues) {
  const double phi = (1 + std::sqrt(5.0)) / 2;
  struct Case {
    int rows, cols;
    std::vector<float> a;
    std::vector<double> singular;  // largest first
  };
  const Case cases[] = {
      {2, 2, {3, 0, 0, -4}, {4, 3}},
      {2, 2, {1, 1, 0, 1}, {phi, 1 / phi}},
      {3, 2, {1, 2, 3, 4, 5, 6}, {9.5255181, 0.51430058}},
      {3, 3, {2, 0, 0, 0, 3, 4, 0, 4, -3}, {5, 5, 2}},
      {4, 3, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {std::sqrt(12.0), 0, 0}},
      {3, 2, {1, 2, 2, 4, 3, 6}, {std::sqrt(70.0), 0}},
  };
  for (const Case& c : cases) {
    const FloatMatrix a = MatrixOf(c.rows, c.cols, c.a);
    FloatMatrix u = a, v;
    std::vector<float> w;
    const SvdReport report = SvdDecompose(u, w, v);
    EXPECT_FALSE(report.augment);
    EXPECT_EQ(report.unconverged, 0);
    ASSERT_EQ(w.size(), c.singular.size());
    const std::vector<float> got = Sorted(w);
    for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], c.singular[k], 2e-6 * c.singular[0]);
    ExpectFactorisation(a, u, w, v, 1e-5f);
  }
}

TEST(SvdDecompose, FactorsATallVandermondeMatrix) {
  FloatMatrix a(40, 6);
  for (int i = 0; i < a.rows; ++i) {
    float p = 1, x = -1 + i * 0.05f;
    for (int j = 0; j < a.cols; ++j, p *= x) a(i, j) = p;
  }
  FloatMatrix u = a, v;
  std::vector<float> w;
  SvdDecompose(u, w, v);
  ExpectFactorisation(a, u, w, v, 2e-5f);
}

TEST(SvdDecompose, WideMatrixIsLeftAloneWithTheAugmentReport) {
  FloatMatrix u = MatrixOf(1, 2, {1, 2}), v;
  std::vector<float> w;
  const SvdReport report = SvdDecompose(u, w, v);
  EXPECT_TRUE(report.augment);
  EXPECT_EQ(u.a, (std::vector<float>{1, 2}));
  EXPECT_TRUE(w.empty());
}

TEST(SvdDecompose, OverflowIsRuntimeError6) {
  for (float big : {FLT_MAX, std::numeric_limits<float>::infinity()}) {
    FloatMatrix u = MatrixOf(2, 2, {big, big, big, 1}), v;
    std::vector<float> w;
    try {
      SvdDecompose(u, w, v);
      ADD_FAILURE() << "no error for " << big;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.code(), errc::Overflow);
    }
  }
}

TEST(SvdSolve, LeastSquaresAndDroppedSingularValues) {
  // Overdetermined: the normal-equation solution of y = a0 + a1 x through (0,0), (1,1), (2,3).
  FloatMatrix u = MatrixOf(3, 2, {1, 0, 1, 1, 1, 2}), v;
  std::vector<float> w, a(2);
  SvdDecompose(u, w, v);
  const std::vector<float> b{0, 1, 3};
  SvdSolve(u, w, v, b, a);
  EXPECT_NEAR(a[0], -1.0 / 6, 1e-6);
  EXPECT_NEAR(a[1], 1.5, 1e-6);

  // Rank one: with the zero value dropped the answer is the minimum-norm one.
  FloatMatrix r = MatrixOf(2, 2, {1, 1, 1, 1});
  SvdDecompose(r, w, v);
  for (float& x : w)
    if (x < 1e-6f) x = 0;
  const std::vector<float> b2{2, 2};
  SvdSolve(r, w, v, b2, a);
  EXPECT_NEAR(a[0], 1, 1e-6);
  EXPECT_NEAR(a[1], 1, 1e-6);
}

TEST(FitCoefficientCount, FromCurveCodeAndPoints) {
  struct Case {
    int code, n, ma;
  };
  const Case cases[] = {{-1, 10, 2}, {-9, 10, 10}, {-9, 5, 5}, {-4, 3, 3}, {1, 10, 2},
                        {2, 10, 3},  {5, 10, 6},   {0, 10, 2}, {-9, 1, 2}, {-20, 50, 2}};
  for (const Case& c : cases) EXPECT_EQ(FitCoefficientCount(c.code, c.n), c.ma) << c.code << " " << c.n;
}

TEST(SvdFit, StraightLineThroughThreePoints) {
  const std::vector<float> x{0, 1, 2}, y{1, 3, 5};
  const PolynomialFit fit = SvdFit(x, y, 2);
  ASSERT_EQ(fit.a.size(), 2u);
  EXPECT_NEAR(fit.a[0], 1, 1e-6);
  EXPECT_NEAR(fit.a[1], 2, 1e-6);
  EXPECT_NEAR(fit.chisq, 0, 1e-10);
}

TEST(SvdFit, DegreeFourThroughFivePoints) {
  const std::vector<float> x{-2, -1, 0.5f, 1, 3}, y{3, -1, 2, 0.5f, 4};
  const PolynomialFit fit = SvdFit(x, y, FitCoefficientCount(-9, 5));
  ASSERT_EQ(fit.a.size(), 5u);
  for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(EvaluatePolynomial(fit.a, x[i]), y[i], 2e-4);
  EXPECT_NEAR(fit.chisq, 0, 1e-6);
}

TEST(SvdFit, QuadraticOnCollinearPointsIsTheLine) {
  const std::vector<float> x{1, 2, 4}, y{-1, 1, 5};
  const PolynomialFit fit = SvdFit(x, y, 3);
  EXPECT_NEAR(fit.a[0], -3, 1e-5);
  EXPECT_NEAR(fit.a[1], 2, 1e-5);
  EXPECT_NEAR(fit.a[2], 0, 1e-6);
  EXPECT_NEAR(fit.chisq, 0, 1e-9);
}

TEST(SvdFit, ChiSquaredOfAnInexactLine) {
  // Residuals of the best line through (0,0), (1,1), (2,3) are 1/6, -1/3, 1/6.
  const std::vector<float> x{0, 1, 2}, y{0, 1, 3};
  EXPECT_NEAR(SvdFit(x, y, 2).chisq, 1.0 / 6, 1e-6);
}

// Residuals of the report's own coefficients and of the drawn (scaled) form, both in double.
double ChiSquaredOf(const PolynomialFit& fit, const std::vector<float>& x, const std::vector<float>& y) {
  double sum = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double r = y[i] - FitValue(fit, x[i]);
    sum += r * r;
  }
  return sum;
}

TEST(SvdFit, ChiSquaredNeverGrowsWithTheDegree) {
  std::vector<float> x, y;
  for (int i = 1; i <= 10; ++i) {
    x.push_back(float(i));
    y.push_back(3 * std::sin(float(i)) + float(i));
  }
  double last = std::numeric_limits<double>::infinity();
  for (int ma = 2; ma <= 10; ++ma) {
    const PolynomialFit fit = SvdFit(x, y, ma);
    EXPECT_LE(fit.chisq, last * (1 + 1e-6)) << "P" << ma - 1;
    EXPECT_NEAR(fit.chisq, ChiSquaredOf(fit, x, y), 1e-6 * (1 + fit.chisq)) << "P" << ma - 1;
    last = fit.chisq;
  }
  EXPECT_LT(last, 1e-6) << "P9 through ten points";
}

TEST(SvdFit, DegreeNMinusOneGoesThroughNPoints) {
  for (int n = 3; n <= 10; ++n) {
    std::vector<float> x, y;
    for (int i = 1; i <= n; ++i) {
      x.push_back(float(i));
      y.push_back(float((i * 7) % 5) - 2.5f);  // no polynomial of lower degree
    }
    const PolynomialFit fit = SvdFit(x, y, n);
    EXPECT_LT(fit.chisq, 1e-8) << n << " points";
    for (int i = 0; i < n; ++i) EXPECT_NEAR(FitValue(fit, x[i]), y[i], 1e-5) << n << " points at " << x[i];
  }
}

TEST(SvdFit, ALineFarFromTheOriginIsExact) {
  std::vector<float> x, y;
  for (int i = 1; i <= 10; ++i) {
    x.push_back(1e6f + float(i));
    y.push_back(float(2 * i + 1));
  }
  const PolynomialFit fit = SvdFit(x, y, 2);
  EXPECT_EQ(fit.a[0], -1999999.0f);
  EXPECT_EQ(fit.a[1], 2.0f);
  EXPECT_LT(fit.chisq, 1e-12);
  // The report's coefficients draw the same line in single precision.
  for (std::size_t i = 0; i < x.size(); ++i) EXPECT_EQ(EvaluatePolynomial(fit.a, x[i]), y[i]);
}

TEST(SvdFit, LogLogSlopeTwoAndCollinearPointsGiveExactZeros) {
  // (1,1), (10,100), (100,10000) in decades.
  const PolynomialFit line = SvdFit(std::vector<float>{0, 1, 2}, std::vector<float>{0, 2, 4}, 2);
  EXPECT_EQ(line.a[0], 0.0f);
  EXPECT_EQ(line.a[1], 2.0f);
  const PolynomialFit quadratic = SvdFit(std::vector<float>{1, 2, 4}, std::vector<float>{-1, 1, 5}, 3);
  EXPECT_EQ(quadratic.a[2], 0.0f);
}

TEST(SvdFit, ReportOfWellConditionedDataStays) {
  // The thrown-ball example: P2 and its report texts as before scaling.
  const std::vector<float> t{0, .4f, .8f, 1.2f, 1.6f, 2, 2.4f, 2.8f, 3.2f, 3.6f};
  const std::vector<float> h{1.7f, 7.6f, 12.9f, 16.4f, 17.6f, 18.2f, 16.4f, 13.1f, 9.1f, 2.7f};
  const PolynomialFit fit = SvdFit(t, h, 3);
  EXPECT_EQ(FormatUsing(" #.###^^^^ ", fit.a[0]) + FormatUsing(" #.###^^^^ ", fit.a[1]) +
                FormatUsing(" #.###^^^^ ", fit.a[2]),
            " 0.155E+01  0.180E+02  -.492E+01 ");
  EXPECT_EQ(FormatUsing("#.##^^^^", fit.chisq), "0.56E+00");
}

TEST(SvdFit, LargeXFitWithoutOverflow) {
  // x^9 of these is beyond a single; the scaled fit does not need it.
  std::vector<float> x, y;
  for (int i = 0; i < 12; ++i) {
    x.push_back(1e5f * (i + 1));
    y.push_back(float(i));
  }
  const PolynomialFit fit = SvdFit(x, y, 10);
  EXPECT_LT(fit.chisq, 1e-8);
  for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(FitValue(fit, x[i]), y[i], 1e-5);
}

TEST(SvdFit, ChiSquaredBeyondASingleOverflows) {
  const std::vector<float> x{1, 2, 3, 4}, y{3e38f, -3e38f, 3e38f, -3e38f};
  try {
    SvdFit(x, y, 2);
    FAIL() << "no overflow";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.code(), errc::Overflow);
  }
}

TEST(EvaluatePolynomial, HighestCoefficientFirst) {
  const std::vector<float> a{1, -2, 3};  // 1 - 2u + 3u^2
  EXPECT_FLOAT_EQ(EvaluatePolynomial(a, 2), 9);
  EXPECT_FLOAT_EQ(EvaluatePolynomial(a, 0), 1);
}

}  // namespace
}  // namespace velgra
