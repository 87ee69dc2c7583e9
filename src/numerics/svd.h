#pragma once
// Least squares through a singular value decomposition.
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace velgra {

// A dense matrix, row by row, indices from 0.
template <class Real>
struct Matrix {
  int rows = 0, cols = 0;
  std::vector<Real> a;

  Matrix() = default;
  Matrix(int r, int c) : rows(r), cols(c), a(static_cast<std::size_t>(r) * static_cast<std::size_t>(c)) {}
  Real& operator()(int i, int j) { return a[static_cast<std::size_t>(i) * cols + j]; }
  Real operator()(int i, int j) const { return a[static_cast<std::size_t>(i) * cols + j]; }
};
using FloatMatrix = Matrix<float>;
using DoubleMatrix = Matrix<double>;

inline constexpr std::string_view SvdAugmentMessage = "You must augment A with zeros";
inline constexpr std::string_view SvdNoConvergenceMessage = "No convergence in 30 iterations";

// What the decomposition has to tell; the caller prints one message for each.
struct SvdReport {
  bool augment = false;  // fewer rows than columns: nothing was done (SvdAugmentMessage)
  int unconverged = 0;   // values still moving after 30 iterations (SvdNoConvergenceMessage each)
};

// Golub-Reinsch: u (m x n, m >= n) becomes the left factor, w the n singular values (not
// sorted, none negative), v the n x n right factor, so that the matrix given is u diag(w) v^T.
// A non-finite result throws RuntimeError(errc::Overflow).
SvdReport SvdDecompose(FloatMatrix& u, std::vector<float>& w, FloatMatrix& v);
SvdReport SvdDecompose(DoubleMatrix& u, std::vector<double>& w, DoubleMatrix& v);

// a = v diag(1/w) u^T b, with 1/w taken as 0 where w is 0.
void SvdSolve(const FloatMatrix& u, std::span<const float> w, const FloatMatrix& v,
              std::span<const float> b, std::span<float> a);
void SvdSolve(const DoubleMatrix& u, std::span<const double> w, const DoubleMatrix& v,
              std::span<const double> b, std::span<double> a);

// Unit-weight least squares of a polynomial of ma coefficients through the points (x, y).
// The fit is made in double on t = (x - centre) / halfWidth, which maps the x range onto
// [-1, 1] and keeps the powers of t well apart; singular values below 1E-7 of the largest are
// dropped. a holds the same polynomial in powers of x, a[0] + a[1] x + ... + a[ma-1] x^(ma-1),
// for the fit report; chisq is the sum of squared residuals. A coefficient or chi-squared that
// no single can hold throws RuntimeError(errc::Overflow).
struct PolynomialFit {
  std::vector<float> a;
  float chisq = 0;
  SvdReport report;
  double centre = 0, halfWidth = 1;
  std::vector<double> scaled;  // coefficients of the powers of t
};
PolynomialFit SvdFit(std::span<const float> x, std::span<const float> y, int ma);

// The fitted polynomial at x, from the scaled form.
double FitValue(const PolynomialFit& fit, double x);

// Number of coefficients for a curve code: |code| + 1, at most n, and 2 when that is below 2 or
// above 10.
int FitCoefficientCount(int curveCode, int n);

// The polynomial at u, from the highest coefficient down.
float EvaluatePolynomial(std::span<const float> a, float u);

}  // namespace velgra
