/*
 * Evaluates a formula in x by rewriting its text: a group, function, factorial, power, product or
 * sum is replaced by the text of its result until one number is left. TabulateFunction checks and
 * prepares the formula once, then puts x into a fresh copy for each point and hands that to
 * EvaluateExpression. Evaluate does the rewriting and goes back through EvaluateExpression for a
 * parenthesised group. Failure takes two ways: an empty result, which EvaluateExpression turns
 * into a "%" in front of the text, or a RuntimeError, which passes through to the caller. Text
 * positions count from 1, and 0 means not found.
 */
#include "numerics/evaluator.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <utility>

#include "base/chars.h"
#include "base/fixed_text.h"
#include "base/number_format.h"
#include "base/runtime_error.h"
#include "numerics/leading_value.h"

namespace velgra {
namespace {

// Half pi to single precision; the closer value is 1.5707963267949, so ARCSIN of 1 departs from it
// at the eighth decimal.
constexpr double kHalfPi = 1.57079637050629;
constexpr double kLn10 = 2.30258509299405;
// What may remain of a formula once CheckFunctionText has removed the function names and the
// letters X, E and D.
constexpr std::string_view kAllowed = "()0123456789.+-*/^!";

// The table of n!, accumulated in extended precision so every entry is close to exact.
constexpr std::array<double, 171> MakeFactorials() {
  // 170! is about 7.3E+306 and 171! exceeds the largest double, so the table ends at 170.
  std::array<double, 171> table{};
  long double f = 1;
  table[0] = 1;
  for (int n = 1; n <= 170; ++n) {
    f *= n;
    table[static_cast<std::size_t>(n)] = static_cast<double>(f);
  }
  return table;
}
constexpr std::array<double, 171> kFactorials = MakeFactorials();

// The order matters twice. A name that contains another comes first, or the search for SIN would
// hit the middle of ARCSINH; and the place in the table, counted from 1, is the case number in
// Compute. The second value must be the length of the name, because Evaluate uses it to find where
// the argument begins.
constexpr FunctionNameTable kNames = {{
    {"ARCSINH", 7}, {"ARCCOSH", 7}, {"ARCTANH", 7}, {"ARCSECH", 7}, {"ARCCSCH", 7}, {"ARCCOTH", 7},
    {"ARCSIN", 6},  {"ARCCOS", 6},  {"ARCTAN", 6},  {"ARCSEC", 6},  {"ARCCSC", 6},  {"ARCCOT", 6},
    {"SINH", 4},    {"COSH", 4},    {"TANH", 4},    {"SECH", 4},    {"CSCH", 4},    {"COTH", 4},
    {"SEC", 3},     {"CSC", 3},     {"COT", 3},     {"SIN", 3},     {"COS", 3},     {"TAN", 3},
    {"ABS", 3},     {"EXP", 3},     {"SQR", 3},     {"CLG", 3},     {"LN", 2},
}};

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// ---- 1-based text access, as the algorithm counts ----

int Len(const std::string& s) { return static_cast<int>(s.size()); }
// The character at pos, or NUL outside the text.
char At(const std::string& s, int pos) {
  // NUL matches no digit, sign or letter, so callers can look one place before the start of the
  // text without a test of their own.
  return pos >= 1 && pos <= Len(s) ? s[static_cast<std::size_t>(pos - 1)] : '\0';
}
// n characters from pos on (all the rest when n is omitted).
std::string Mid(const std::string& s, int pos, int n = -1) {
  if (pos < 1) pos = 1;
  if (pos > Len(s)) return {};
  const std::size_t count = n < 0 ? std::string::npos : static_cast<std::size_t>(n);
  return s.substr(static_cast<std::size_t>(pos - 1), count);
}
std::string Left(const std::string& s, int n) { return Mid(s, 1, std::max(n, 0)); }

// ---- explicit checks of the formulas ----

[[noreturn]] void IllegalCall(const char* what) {
  throw RuntimeError(errc::IllegalFunctionCall, what);
}

double Finite(double v) {
  // NaN is tested first because isfinite is false for it too, and it would then be reported as an
  // overflow.
  if (std::isnan(v)) IllegalCall("result is not a number");
  if (!std::isfinite(v)) throw RuntimeError(errc::Overflow, "result too large for a double");
  return v;
}
double Ln(double x) {
  // Written as a negated comparison so that NaN is refused as well.
  if (!(x > 0)) IllegalCall("logarithm of a number not above 0");
  return std::log(x);
}
double Root(double x) {
  if (x < 0) IllegalCall("square root of a negative number");
  return std::sqrt(x);
}
// A division by zero inside a formula has no finite result: an overflow, which the error trap
// reports and recovers from.
double Quotient(double a, double b) {
  if (b == 0) throw RuntimeError(errc::Overflow, "division by zero in a function");
  return a / b;
}
double Sgn(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

double Power(double base, double exponent) {
  // A negative base has a real power only for a whole exponent: -8 to the 3 is -512, -8 to the 0.5
  // is refused here before pow returns NaN.
  if (base < 0 && exponent != std::trunc(exponent))
    IllegalCall("negative base, fractional exponent");
  if (base == 0 && exponent < 0) throw RuntimeError(errc::Overflow, "zero to a negative power");
  return Finite(std::pow(base, exponent));
}

// Function h (1..29 of the table) at a; nothing when a lies outside the function's domain.
std::optional<double> Compute(int h, double a) {
  const double s = Sgn(a);
  const double q = a * a;
  const double m = std::abs(a);
  switch (h) {
    case 1:  // ARCSINH
      // For a large negative a the sum a + Root(q + 1) would cancel to almost nothing, so beyond
      // |a| = 10000 the form sign * ln(2|a|) takes over.
      return q > 1e8 ? s * Ln(2 * m) : Ln(a + Root(q + 1));
    case 2:  // ARCCOSH
      if (a < 1) return std::nullopt;
      if (q == 1) return 0.0;
      return q > 1e8 ? Ln(2 * a - Quotient(1, 2 * a)) : Ln(a + Root(q - 1));
    case 3:  // ARCTANH
      if (m >= 1) return std::nullopt;
      return Ln(Quotient(a + 1, 1 - a)) / 2;
    case 4:  // ARCSECH
      if (q > 1) return std::nullopt;
      return Ln(Quotient(Root(1 - q) + 1, a));
    case 5:  // ARCCSCH
      return Ln(Quotient(s * Root(q + 1) + 1, a));
    case 6:  // ARCCOTH
      // There is no domain test here: 0.5 gives the quotient -3, which Ln refuses with an illegal
      // call, and 1 ends in Quotient as an overflow.
      return Ln(Quotient(a + 1, a - 1)) / 2;
    case 7:  // ARCSIN
      if (q > 1) return std::nullopt;
      // At 1 and -1 the root is 0 and Quotient would throw, so the end points are answered
      // directly.
      if (q == 1) return s * kHalfPi;
      return std::atan(Quotient(a, Root(1 - q)));
    case 8:  // ARCCOS
      if (q > 1) return std::nullopt;
      if (q == 1) return a == 1 ? 0.0 : 2 * kHalfPi;
      return kHalfPi - std::atan(Quotient(a, Root(1 - q)));
    case 9:  // ARCTAN
      return std::atan(a);
    case 10:  // ARCSEC
      if (q == 0) return std::nullopt;
      return std::atan(Quotient(a, Root(q - 1))) + Sgn(s - 1) * kHalfPi;
    case 11:  // ARCCSC
      if (q == 0) return std::nullopt;
      return std::atan(Quotient(a, Root(q - 1))) + (s - 1) * kHalfPi;
    case 12: {  // ARCCOT: the 1 and the 2 are singles
      const float quarter = std::atan(1.0f);
      return std::atan(a) + static_cast<double>(quarter * 2.0f);
    }
    case 13:  // SINH
      // Up to |a| = 88 the exponential stays below about 1.7E+38, which a single can still hold;
      // the same bound guards the other functions built on exp, apart from TANH.
      if (m > 88) return std::nullopt;
      return (std::exp(a) - std::exp(-a)) / 2;
    case 14:  // COSH
      if (m > 88) return std::nullopt;
      return (std::exp(a) + std::exp(-a)) / 2;
    case 15: {  // TANH
      if (m > 44) return s;
      // Here 1 - 2exp(-2m) is enough: the next term, 2exp(-4m), is at most about 2E-16, near the
      // last place of a double. Beyond 44 even the first term vanishes and the sign alone is left.
      if (m > 9.2) return s * (1 - 2 * std::exp(-2 * m));
      const double t = 1 / std::exp(2 * a);
      return (1 - t) / (1 + t);
    }
    case 16:  // SECH
      if (m > 88) return std::nullopt;
      return Quotient(2, std::exp(a) + std::exp(-a));
    case 17:  // CSCH
      if (a == 0 || m > 88) return std::nullopt;
      return Quotient(2, std::exp(a) - std::exp(-a));
    case 18:  // COTH
      if (a == 0 || m > 88) return std::nullopt;
      return Quotient(std::exp(a) + std::exp(-a), std::exp(a) - std::exp(-a));
    case 19:  // SEC
      if (std::cos(a) == 0) return std::nullopt;
      return 1 / std::cos(a);
    case 20:  // CSC
      if (std::sin(a) == 0) return std::nullopt;
      return 1 / std::sin(a);
    case 21:  // COT
      if (std::tan(a) == 0) return std::nullopt;
      return 1 / std::tan(a);
    case 22:
      return std::sin(a);
    case 23:
      return std::cos(a);
    case 24:
      return std::tan(a);
    case 25:
      return m;
    case 26:  // EXP
      if (m > 88) return std::nullopt;
      return std::exp(a);
    case 27:  // SQR
      if (a < 0) return std::nullopt;
      return std::sqrt(a);
    case 28:  // CLG
      if (a <= 0) return std::nullopt;
      return std::log(a) / kLn10;
    default:  // LN
      if (a <= 0) return std::nullopt;
      return std::log(a);
  }
}

// ---- operands ----

struct LeftOperand {
  double value = 0;
  std::string prefix;  // the text before the operand
};

// The number that ends just before position n, walking left over what a number may hold.
LeftOperand ReadLeft(const std::string& v, int n) {
  std::string_view accepted = "1234567890.-+DE";
  bool signTaken = false;
  int m = n;
  for (;;) {
    --m;
    if (m < 1) {
      m = 1;
      break;
    }
    const char c = At(v, m);
    if (accepted.find(c) == std::string_view::npos) {
      ++m;
      break;
    }
    if ((c == '-' || c == '+') && !signTaken && m > 1) {
      const char before = At(v, m - 1);
      // A sign behind a number is the operator of an earlier operation.
      if (IsDigit(before) || before == '.') {
        ++m;
        break;
      }
      signTaken = true;
    } else if (c == 'D' || c == 'E') {
      // The sign seen so far belonged to the exponent; the mantissa may still have one of its own.
      signTaken = false;
      accepted = "1234567890.-+";  // a second exponent letter ends the operand
    }
    if (m == 1) break;
  }
  return LeftOperand{LeadingValue(Mid(v, m, n - m)), Left(v, m - 1)};
}

struct RightOperand {
  double value = 0;
  std::string rest;  // the text after the operand
};

// The number that begins just after position n.
RightOperand ReadRight(const std::string& v, int n) {
  const std::string t = Mid(v, n + 1);
  const double a = LeadingValue(t);
  // Text that is exactly one number in its written form needs no walk and leaves no rest.
  if (t == NumberText(a)) return RightOperand{a, {}};
  bool point = false, exponent = false;
  int k = 1;
  for (; k <= Len(t); ++k) {
    const char c = At(t, k);
    if (k == 1 && (c == '+' || c == '-')) {
      // If the value does not bear out the sign, as when it is zero, nothing counts as consumed
      // and the whole text is handed back as the rest.
      const bool agrees = (c == '+' && a > 0) || (c == '-' && a < 0);
      if (!agrees) return RightOperand{a, t};
      continue;
    }
    if (IsDigit(c)) continue;
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if ((c == 'D' || c == 'E') && !exponent) {
      exponent = true;
      continue;
    }
    if ((c == '+' || c == '-') && (At(t, k - 1) == 'D' || At(t, k - 1) == 'E')) continue;
    break;
  }
  return RightOperand{a, Mid(t, k)};
}

// The first sign at or after start that is not an exponent's sign.
int FindOperatorSign(const std::string& v, char sign, int start) {
  const std::string_view pattern(&sign, 1);
  int p = FindFrom(start, v, pattern);
  while (p > 1 && (At(v, p - 1) == 'D' || At(v, p - 1) == 'E')) p = FindFrom(p + 1, v, pattern);
  return p;
}

// True only for text in the form NumberText writes, with an optional "+" in front; an equal number
// written otherwise goes through the full algorithm.
bool IsPlainNumber(const std::string& v) {
  const std::string t = NumberText(LeadingValue(v));
  return v == t || v == "+" + t;
}

// The algorithm on a working copy; nothing when it fails.
std::optional<double> Evaluate(std::string v) {
  v = ToUpper(StripBlanks(v));
  if (CountOccurrences(v, "(") != CountOccurrences(v, ")")) return std::nullopt;
  // A leading "%" is the mark of a failed evaluation, so such text fails again.
  if (FirstCharCode(v) == '%') return std::nullopt;

  // Parenthesised groups, left to right.
  for (int p = FindFrom(1, v, "("); p > 0; p = FindFrom(p + 1, v, "(")) {
    // n counts both parentheses. In "2*(3+4)" p is 3 and n is 5, the group is "3+4", and the text
    // becomes "2*7".
    const int n = MatchingParenLength(Mid(v, p));
    // Equal counts do not prove correct nesting: ")2(" passes the count and is stopped here.
    if (n == 0) IllegalCall("an opening parenthesis never closes");
    std::string group = Mid(v, p + 1, n - 2);
    std::string value;
    if (IsPlainNumber(group)) {
      value = NumberText(LeadingValue(group));
    } else {
      const double inner = EvaluateExpression(group);
      // The mark is set on the local group, so the failure has to be passed on as an empty result
      // for the outer text to be marked too.
      if (EvaluationFailed(group)) return std::nullopt;
      value = NumberText(inner);
    }
    v = Left(v, p - 1) + value + Mid(v, p + n);
  }

  if (IsPlainNumber(v)) return LeadingValue(v);

  // Functions, in table order; every occurrence of one name before the next name.
  for (int h = 1; h <= static_cast<int>(kNames.size()); ++h) {
    const FunctionName& f = kNames[static_cast<std::size_t>(h - 1)];
    // The search restarts at 1 because the replacement changes the text and its length. Groups are
    // already numbers, so "SIN(0.5)" stands here as "SIN0.5" and the argument follows the name
    // directly.
    for (int p = FindFrom(1, v, f.name); p > 0; p = FindFrom(1, v, f.name)) {
      const RightOperand arg = ReadRight(v, p + f.length - 1);
      const std::optional<double> value = Compute(h, arg.value);
      if (!value) return std::nullopt;
      v = Left(v, p - 1) + NumberText(Finite(*value)) + arg.rest;
    }
  }

  // Factorials of the digits directly before each "!". The x text writes an integer with a
  // trailing point ("3."): that point still belongs to the integer, and an x text in exponent
  // form ("1E+07.") counts as the whole number.
  for (int n = FindFrom(1, v, "!"); n > 0; n = FindFrom(1, v, "!")) {
    int last = n - 1;
    const bool trailingPoint = At(v, last) == '.' && IsDigit(At(v, last - 1));
    if (trailingPoint) --last;
    int j = last;
    // At most five places are looked at. In "2+5!" the walk stops at the "+", run is 3 and the
    // text becomes "2+120"; in "12345!" all five are digits and the evaluation fails.
    const int low = std::max(last - 4, 1);
    while (j >= low && IsDigit(At(v, j))) --j;
    if (last >= 5 && j < low) return std::nullopt;  // five or more digits
    int run = j + 1;
    if (trailingPoint) {
      // Without this step "1E+07.!" would be taken as the factorial of 07. The walk goes on over
      // the sign and the E to the start of the mantissa, and 1E+07 is then refused as above 170.
      int e = j;
      if (At(v, e) == '+' || At(v, e) == '-') --e;
      if (At(v, e) == 'E' || At(v, e) == 'D') {
        run = e;
        while (run > 1 && (IsDigit(At(v, run - 1)) || At(v, run - 1) == '.')) --run;
      }
    }
    const double operand = LeadingValue(Mid(v, run));
    // Tested before the lookup because FactorialTable answers a bad index with std::out_of_range
    // instead of a failed evaluation.
    if (operand < 0 || operand > 170) return std::nullopt;
    const int k = static_cast<int>(std::nearbyint(operand));
    v = Left(v, run - 1) + NumberText(FactorialTable(k)) + Mid(v, n + 1);
  }

  // Sign folding, once.
  {
    // A blank replaces the dropped sign so that the others keep their places until the end. "1--2"
    // becomes "1+2", while "1---2" becomes "1+-2", whose second sign ReadRight later takes as part
    // of the number.
    bool folded = false;
    for (;;) {
      std::size_t p;
      if ((p = v.find("++")) != std::string::npos)
        v[p + 1] = ' ';
      else if ((p = v.find("+-")) != std::string::npos)
        v[p] = ' ';
      else if ((p = v.find("-+")) != std::string::npos)
        v[p + 1] = ' ';
      else if ((p = v.find("--")) != std::string::npos)
        v.replace(p, 2, "+ ");
      else
        break;
      folded = true;
    }
    if (folded) v = StripBlanks(v);
  }

  // Powers.
  for (int n = FindFrom(1, v, "^"); n > 0; n = FindFrom(1, v, "^")) {
    if (n == 1) return std::nullopt;
    // Powers are taken from left to right, so 2^3^2 is 8^2 = 64. A base at the very start takes
    // its sign along: X^2 at x = -2 stands as "-2.^2" and gives 4.
    const LeftOperand base = ReadLeft(v, n);
    const RightOperand exponent = ReadRight(v, n);
    const double value = Power(base.value, exponent.value);
    const std::string text = NumberText(value);
    v = base.prefix + text + exponent.rest;
    // When nothing else is left, the computed double is returned itself instead of being read back
    // from its text.
    if (v == text) return value;
  }

  // Products.
  for (;;) {
    const int length = Len(v);
    int star = FindFrom(1, v, "*");
    int slash = FindFrom(1, v, "/");
    // The length stands for "not found", so min picks the leftmost operator there is. "8/2*4" is
    // therefore worked as 4*4 = 16.
    if (star == 0) star = length;
    if (slash == 0) slash = length;
    const int n = std::min(star, slash);
    if (n == length) break;  // also an operator in the last position
    if (n == 1) return std::nullopt;
    const LeftOperand l = ReadLeft(v, n);
    const RightOperand r = ReadRight(v, n);
    double value;
    if (At(v, n) == '*') {
      value = Finite(l.value * r.value);
    } else {
      // A "/" with a zero divisor fails the evaluation with an empty result; it does not throw as
      // Quotient does inside a function.
      if (r.value == 0) return std::nullopt;
      value = Finite(l.value / r.value);
    }
    const std::string text = NumberText(value);
    v = l.prefix + text + r.rest;
    if (v == text) return value;
  }

  // Sums.
  for (;;) {
    const int length = Len(v);
    // A "+" in the first place is a sign and not an operation, so the search starts at 2.
    int plus = FindOperatorSign(v, '+', 2);
    int minus = FindOperatorSign(v, '-', 1);
    if (minus == 1) {
      const double whole = LeadingValue(v);
      // Equal length means the leading "-" belongs to the only number left. In "-5+3" the lengths
      // are 2 and 4, so the search goes on and the sum is -5 + 3 = -2.
      if (Len(NumberText(whole)) == length) return whole;  // one negative number
      minus = FindOperatorSign(v, '-', 2);
    }
    if (plus == 0) plus = length;
    if (minus == 0) minus = length;
    const int n = std::min(plus, minus);
    if (n == length) break;
    const LeftOperand l = ReadLeft(v, n);
    const RightOperand r = ReadRight(v, n);
    const double value = Finite(At(v, n) == '+' ? l.value + r.value : l.value - r.value);
    const std::string text = NumberText(value);
    std::string next = l.prefix + text + r.rest;
    if (next == text) return value;
    // A "-" behind a letter has no left operand and writes itself back ("1XP-3" stays
    // "1XP-3"): such a text never comes down to one number.
    if (next == v) return std::nullopt;
    v = std::move(next);
  }

  // Reached when no operator is left to apply, or only one in the last position.
  return LeadingValue(v);
}

// Whole as a single; beyond the single range is an overflow.
float ToSingle(double v) {
  constexpr double kRoundsToInfinity = 0x1.ffffffp127;  // halfway past the largest single
  // From this bound on, rounding to nearest would give infinity. The negated comparison also turns
  // NaN into an overflow.
  if (!(std::abs(v) < kRoundsToInfinity))
    throw RuntimeError(errc::Overflow, "value too large for a single");
  return static_cast<float>(v);
}

}  // namespace

const FunctionNameTable& FunctionNames() { return kNames; }

void ReplaceAll(std::string& text, std::string_view find, std::string_view repl) {
  if (find.empty()) return;
  const int step = static_cast<int>(repl.size());
  // The search resumes behind the inserted text, so "X" to "XARG" does not find its own X again
  // and the loop ends. With an empty replacement, text joined across the gap is not matched:
  // removing "SIN" from "SSININ" leaves "SIN".
  for (int p = FindFrom(1, text, find); p > 0; p = FindFrom(p + step, text, find))
    text.replace(static_cast<std::size_t>(p - 1), find.size(), repl);
}

std::string StripBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool quoted = false;
  for (char c : text) {
    // Blanks between double quotes are kept; a quote that never closes protects the rest of the
    // text.
    if (c == '"') quoted = !quoted;
    if (c != ' ' || quoted) out += c;
  }
  return out;
}

// Matches do not overlap, and "?" in the pattern stands for one character. Unlike FindFrom, upper
// and lower case are distinct here.
int CountOccurrences(std::string_view text, std::string_view pattern) {
  if (pattern.empty()) return 0;
  int count = 0;
  std::size_t i = 0;
  while (i + pattern.size() <= text.size()) {
    bool match = true;
    for (std::size_t k = 0; k < pattern.size() && match; ++k)
      match = pattern[k] == '?' || pattern[k] == text[i + k];
    if (match) {
      ++count;
      i += pattern.size();
    } else {
      ++i;
    }
  }
  return count;
}

// Compares without regard to case and takes "?" in the pattern as one arbitrary character. A start
// outside the text gives 0, even for an empty pattern.
int FindFrom(int start, std::string_view text, std::string_view pattern) {
  const int length = static_cast<int>(text.size());
  if (start < 1 || start > length) return 0;
  if (pattern.empty()) return start;
  const int width = static_cast<int>(pattern.size());
  for (int p = start; p + width - 1 <= length; ++p) {
    bool match = true;
    for (int k = 0; k < width && match; ++k) {
      const char want = pattern[static_cast<std::size_t>(k)];
      match = want == '?' || Upper(want) == Upper(text[static_cast<std::size_t>(p - 1 + k)]);
    }
    if (match) return p;
  }
  return 0;
}

// The text must begin with the opening parenthesis; with another first character the depth is 0 at
// once and the result is 1. "(1+(2))*3" gives 7.
int MatchingParenLength(std::string_view text) {
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    if (text[i] == ')') --depth;
    if (depth == 0) return static_cast<int>(i) + 1;
  }
  return 0;
}

int FirstCharCode(std::string_view text) {
  // The cast keeps codes from 128 up positive, so that none can be mistaken for the -1 of an empty
  // text.
  return text.empty() ? -1 : static_cast<unsigned char>(text.front());
}

double FactorialTable(int n) {
  if (n < 0 || n > 170) throw std::out_of_range("factorial beyond 0..170");
  return kFactorials[static_cast<std::size_t>(n)];
}

bool CheckFunctionText(std::string_view text) {
  std::string rest = ToUpper(StripBlanks(text));
  for (const FunctionName& f : kNames) ReplaceAll(rest, f.name, "");
  for (std::string_view letter : {"X", "E", "D"}) ReplaceAll(rest, letter, "");
  return std::all_of(rest.begin(), rest.end(),
                     [](char c) { return kAllowed.find(c) != std::string_view::npos; });
}

std::string PrepareFunctionText(std::string_view text) {
  std::string t = ToUpper(StripBlanks(" " + std::string(text)));
  // EXP contains an X, so it is hidden while X becomes XARG: "EXP(X)" goes through "EFN(X)" and
  // "EFN(XARG)" to "EXP(XARG)".
  ReplaceAll(t, "EXP", "EFN");
  ReplaceAll(t, "X", "XARG");
  ReplaceAll(t, "EFN", "EXP");
  return t;
}

std::string XValueText(float x) {
  std::string t = ShortestSingle(x);
  if (t.find('.') == std::string::npos) t += '.';
  return t;
}

std::string SubstituteX(std::string_view prepared, float x) {
  std::string copy = std::string(prepared) + " ";
  ReplaceAll(copy, "XARG", XValueText(x));
  return copy;
}

// On failure the result is 0, which is also a valid value, so callers must test the text for the
// mark. An exception leaves the text unmarked.
double EvaluateExpression(std::string& text) {
  const std::optional<double> value = Evaluate(text);
  if (value) return *value;
  text.insert(0, 1, '%');
  return 0;
}

bool TabulateFunction(std::string& text, float xmin, float xmax, bool logarithmic, int intervals,
                      std::vector<float>& xs, std::vector<float>& ys,
                      const std::function<void(int)>& progress) {
  if (intervals < 1) throw std::invalid_argument("at least one interval");
  // Text refused here leaves the text and both arrays as they were; a failure at a later point
  // leaves the text prepared and the arrays partly filled.
  if (!CheckFunctionText(text)) return false;
  const int m = intervals + 1;
  // The points use indexes 1 to m; the entries at 0 and m + 1 stay 0.
  xs.assign(static_cast<std::size_t>(m) + 2, 0.0f);
  ys.assign(static_cast<std::size_t>(m) + 2, 0.0f);

  float x0 = xmin, x1 = xmax;
  if (logarithmic) {
    if (!(xmin > 0 && xmax > 0)) IllegalCall("logarithm of an axis limit not above 0");
    const float ln10 = std::log(10.0f);
    // Equal steps in log10 give equal ratios in x: limits 1 and 100 with 2 intervals give
    // exponents 0, 1, 2 and x = 1, 10, 100.
    x0 = std::log(xmin) / ln10;
    x1 = std::log(xmax) / ln10;
  }
  const float step = (x1 - x0) / static_cast<float>(intervals);

  // The caller's text is overwritten. Once it holds XARG it cannot be passed in again, because
  // CheckFunctionText refuses the letters ARG.
  text = PrepareFunctionText(text);
  for (int i = 1; i <= m; ++i) {
    if (progress) progress(i);
    // Computed from the index and not by adding up steps, so rounding errors do not accumulate
    // along the axis.
    float x = static_cast<float>(i - 1) * step + x0;
    if (logarithmic) x = std::pow(10.0f, x);
    if (!std::isfinite(x)) throw RuntimeError(errc::Overflow, "x value too large for a single");
    xs[static_cast<std::size_t>(i)] = x;
    // The copy takes both the number for x and a possible failure mark, so the prepared text can
    // serve the next point.
    std::string copy = SubstituteX(text, x);
    const double y = EvaluateExpression(copy);
    ys[static_cast<std::size_t>(i)] = ToSingle(y);
    if (EvaluationFailed(copy)) return false;
  }
  return true;
}

}  // namespace velgra
