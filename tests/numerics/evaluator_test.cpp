#include "numerics/evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "base/runtime_error.h"

namespace velgra {
namespace {

struct Case {
  std::string text;
  double value;
};

// The expression with x put in, as the function plot does it.
double At(std::string_view function, float x) {
  std::string text = SubstituteX(PrepareFunctionText(function), x);
  const double y = EvaluateExpression(text);
  EXPECT_FALSE(EvaluationFailed(text)) << function << " at " << x << ": " << text;
  return y;
}

// The code of the RuntimeError that evaluating the text throws, 0 when none.
int FaultOf(std::string text) {
  try {
    EvaluateExpression(text);
  } catch (const RuntimeError& e) {
    return e.code();
  }
  return 0;
}

TEST(EvaluatorTest, OperatorOrderFactorialsAndSigns) {
  const std::vector<Case> cases = {
      {"2+3*4", 14},     {"(2+3)*4", 20}, {"2^3^2", 64}, {"8/4/2", 1},        {"2*3^2", 18},
      {"-2^2", 4},       {"(-2)^2", 4},   {"2-3-4", -5}, {"10-2*3", 4},       {"5!", 120},
      {"(2+3)!", 120},   {"0!", 1},       {"3!+2", 8},   {"2E3*2", 4000},     {"1.5E-3+1", 1.0015},
      {"1D2/4", 25},     {"()", 0},       {"2+", 2},     {"3--2", 5},         {"2*-3", -6},
      {"1+2*-3", -5},    {"1-2*-3", 7},   {"-3-2", -5},  {"+3+2", 5},         {"((1+2)*(3+4))", 21},
      {"2 + 3 * 4", 14}, {"-7", -7},      {".5*4", 2},   {"1E300*1E-300", 1}, {"2^-1", .5},
      {"4^.5", 2},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_DOUBLE_EQ(EvaluateExpression(text), c.value) << c.text;
    EXPECT_EQ(text, c.text) << "the caller's text is left as given";
  }
}

TEST(EvaluatorTest, Functions) {
  const double halfPi = 1.57079637050629;
  const std::vector<Case> cases = {
      {"SIN(0)", 0},
      {"SIN0", 0},
      {"sin 0", 0},
      {"SIN(COS(0))", std::sin(1.0)},
      {"COS(0)+TAN(0)", 1},
      {"ARCSIN(1)", halfPi},
      {"ARCSIN(-1)", -halfPi},
      {"ARCSIN(.5)", std::asin(.5)},
      {"ARCCOS(1)", 0},
      {"ARCCOS(-1)", 3.14159274101258},
      {"ARCCOS(0)", halfPi},
      {"ARCTAN(1)", std::atan(1.0)},
      {"ARCSEC(2)", std::atan(2 / std::sqrt(3.0))},
      {"ARCSEC(-2)", std::atan(-2 / std::sqrt(3.0)) - halfPi},
      {"ARCCSC(-2)", std::atan(-2 / std::sqrt(3.0)) - 2 * halfPi},
      {"ARCCOT(1)", std::atan(1.0) + 1.5707963705062866},
      {"ARCSINH(1)", std::asinh(1.0)},
      {"ARCSINH(1E5)", std::log(2e5)},
      {"ARCCOSH(1)", 0},
      {"ARCCOSH(2)", std::acosh(2.0)},
      {"ARCTANH(.5)", std::atanh(.5)},
      {"ARCSECH(.5)", std::log((std::sqrt(.75) + 1) / .5)},
      {"ARCCSCH(2)", std::log((std::sqrt(5.0) + 1) / 2)},
      {"ARCCOTH(2)", std::log(3.0) / 2},
      {"SINH(1)", std::sinh(1.0)},
      {"COSH(1)", std::cosh(1.0)},
      {"TANH(50)", 1},
      {"TANH(-50)", -1},
      {"TANH(10)", 1 - 2 * std::exp(-20.0)},
      {"TANH(.5)", std::tanh(.5)},
      {"SECH(1)", 1 / std::cosh(1.0)},
      {"CSCH(1)", 1 / std::sinh(1.0)},
      {"COTH(1)", 1 / std::tanh(1.0)},
      {"SEC(1)", 1 / std::cos(1.0)},
      {"CSC(1)", 1 / std::sin(1.0)},
      {"COT(1)", 1 / std::tan(1.0)},
      {"ABS(-3)", 3},
      {"EXP(1)", std::exp(1.0)},
      {"EXP(-1)", std::exp(-1.0)},
      {"SQR(2)", std::sqrt(2.0)},
      {"CLG(1000)", 3},
      {"LN(EXP(2))", 2},
      {"2*SIN(0)+SQR 9", 3},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_NEAR(EvaluateExpression(text), c.value, 1e-12 * std::max(1.0, std::abs(c.value)))
        << c.text;
    EXPECT_FALSE(EvaluationFailed(text)) << c.text;
  }
}

TEST(EvaluatorTest, FailuresMarkTheTextAndGiveZero) {
  const std::vector<std::string> failing = {
      "SQR(-4.5)", "EXP(89)",      "SINH(-89)",     "171!",       "12345!",     "(1+2",
      "1+2)",      "8/0",          "8/(1-1)",       "^2",         "*2",         "/2",
      "ARCSIN(2)", "ARCCOS(-1.5)", "ARCCOSH(.5)",   "ARCTANH(1)", "ARCSECH(2)", "ARCSEC(0)",
      "ARCCSC(0)", "COTH(0)",      "CSCH(0)",       "COT(0)",     "CSC(0)",     "LN(0)",
      "CLG(-1)",   "%5",           "2*(3+SQR(-1))",
  };
  for (const std::string& t : failing) {
    std::string text = t;
    EXPECT_EQ(EvaluateExpression(text), 0) << t;
    EXPECT_EQ(text, "%" + t);
  }
}

TEST(EvaluatorTest, FormulaFaultsReachTheErrorTrap) {
  // A domain error the evaluator does not look for is an illegal function call; a result
  // without a finite value is an overflow.
  const std::vector<std::pair<std::string, int>> cases = {
      {"ARCSEC(.5)", errc::IllegalFunctionCall},
      {"ARCCOTH(.5)", errc::IllegalFunctionCall},
      {"ARCSECH(-.5)", errc::IllegalFunctionCall},
      {"(0-8)^(1/3)", errc::IllegalFunctionCall},
      {")1(", errc::IllegalFunctionCall},
      {"ARCCOTH(1)", errc::Overflow},
      {"ARCSEC(1)", errc::Overflow},
      {"ARCSECH(0)", errc::Overflow},
      {"10^400", errc::Overflow},
      {"1E300*1E300", errc::Overflow},
      {"1D308+1D308", errc::Overflow},
      {"0^(0-1)", errc::Overflow},
      {"170!*100", errc::Overflow},
      {"1E999", errc::Overflow},
  };
  for (const auto& [text, code] : cases) EXPECT_EQ(FaultOf(text), code) << text;
}

TEST(EvaluatorTest, ATextThatNeverComesDownToANumberFails) {
  // Passes the character check, but EXPEXP leaves letters behind; a "-" after a letter then
  // keeps writing the same text back. It must end with the error mark, not hang.
  ASSERT_TRUE(CheckFunctionText("expexp.1xx"));
  std::string text = SubstituteX(PrepareFunctionText("expexp.1xx"), -3.5f);
  const std::string given = text;
  EXPECT_EQ(EvaluateExpression(text), 0);
  EXPECT_EQ(text, "%" + given);
}

TEST(EvaluatorTest, XEntersAsText) {
  EXPECT_DOUBLE_EQ(At("-X^2", 3), 9);
  EXPECT_DOUBLE_EQ(At("0-X^2", 3), -9);
  EXPECT_DOUBLE_EQ(At("X^2", -1), 1);
  EXPECT_DOUBLE_EQ(At("exp(x)", 0), 1);
  // The x text is read back as a double: the single 1E-04 becomes the double .0001.
  EXPECT_DOUBLE_EQ(At("2*x+1", 1e-4f), 2 * 1e-4 + 1);
  EXPECT_DOUBLE_EQ(At("x*x", -0.1f), -0.1 * -0.1);
}

TEST(EvaluatorTest, FactorialOfX) {
  // The x text of an integer ends in a point ("3."), which must not cut the factorial's digits.
  const std::vector<std::pair<float, double>> integers = {
      {0, 1}, {1, 1}, {2, 2}, {3, 6}, {5, 120}, {10, 3628800}, {170, FactorialTable(170)}};
  for (const auto& [x, factorial] : integers) {
    EXPECT_DOUBLE_EQ(At("X!", x), factorial) << "X! at " << x;
    EXPECT_DOUBLE_EQ(At("(X)!", x), factorial) << "(X)! at " << x;
    EXPECT_DOUBLE_EQ(At("2*X!+1", x), 2 * factorial + 1) << "2*X!+1 at " << x;
  }
  // A negative x behaves as a typed negative number does: -3! is -(3!).
  EXPECT_DOUBLE_EQ(At("X!", -3), -6);
  std::string typed = "-3!";
  EXPECT_DOUBLE_EQ(EvaluateExpression(typed), -6);
  // Beyond 170, in fixed or exponent form, the factorial fails.
  for (float x : {171.0f, 1e7f, 1e10f}) {
    std::string text = SubstituteX(PrepareFunctionText("X!"), x);
    EXPECT_EQ(EvaluateExpression(text), 0) << x;
    EXPECT_TRUE(EvaluationFailed(text)) << x;
  }
  // A fraction keeps the rule that only the digits directly before "!" count.
  EXPECT_DOUBLE_EQ(At("X!", 2.5f), 2.12);
}

TEST(EvaluatorTest, TheXText) {
  EXPECT_EQ(XValueText(5), "5.");
  EXPECT_EQ(XValueText(-1), "-1.");
  EXPECT_EQ(XValueText(0), "0.");
  EXPECT_EQ(XValueText(.5f), ".5");
  EXPECT_EQ(XValueText(1e-4f), "1E-04.");
  EXPECT_EQ(SubstituteX("XARG^2+XARG", 2), "2.^2+2. ");
}

TEST(EvaluatorTest, CheckAndPreparation) {
  EXPECT_TRUE(CheckFunctionText("sin x + 2.5e3*X^2 - exp(-x)/ln(x)!"));
  EXPECT_TRUE(CheckFunctionText("ARCCOSH(X)*ARCSECH(X)*COTH X*CLG(X)*ABS(1D3)"));
  EXPECT_FALSE(CheckFunctionText("LOG(X)"));
  EXPECT_FALSE(CheckFunctionText("SQRT(X)"));
  EXPECT_FALSE(CheckFunctionText("X$2"));
  EXPECT_FALSE(CheckFunctionText("Y"));
  EXPECT_EQ(PrepareFunctionText("exp(x) + x"), "EXP(XARG)+XARG");
  EXPECT_EQ(PrepareFunctionText("  Sin X "), "SINXARG");
}

TEST(EvaluatorTest, TextRoutines) {
  std::string t = "XX";
  ReplaceAll(t, "X", "XARG");
  EXPECT_EQ(t, "XARGXARG");  // the inserted text is not searched again
  t = "Exp(x)";
  ReplaceAll(t, "EXP", "EFN");
  EXPECT_EQ(t, "EFN(x)");  // letters compare without case
  EXPECT_EQ(StripBlanks(" a b \" c d \" e "), "ab\" c d \"e");
  EXPECT_EQ(CountOccurrences("aaaa", "aa"), 2);
  EXPECT_EQ(CountOccurrences("aaa", "aa"), 1);
  EXPECT_EQ(CountOccurrences("a1b2", "?"), 4);
  EXPECT_EQ(CountOccurrences("Aa", "a"), 1);
  EXPECT_EQ(CountOccurrences("abc", ""), 0);
  EXPECT_EQ(FindFrom(1, "abcabc", "BC"), 2);
  EXPECT_EQ(FindFrom(3, "abcabc", "bc"), 5);
  EXPECT_EQ(FindFrom(1, "abcabc", "a?c"), 1);
  EXPECT_EQ(FindFrom(0, "abc", "a"), 0);
  EXPECT_EQ(FindFrom(4, "abc", ""), 0);
  EXPECT_EQ(FindFrom(2, "abc", ""), 2);
  EXPECT_EQ(MatchingParenLength("(1+(2))*3"), 7);
  EXPECT_EQ(MatchingParenLength("((1)"), 0);
  EXPECT_EQ(FirstCharCode(""), -1);
  EXPECT_EQ(FactorialTable(0), 1);
  EXPECT_EQ(FactorialTable(20), 2432902008176640000.0);
  EXPECT_NEAR(FactorialTable(170) / 7.257415615307999e306, 1, 1e-15);
}

TEST(EvaluatorTest, LinearSamples) {
  std::string text = "x^2";
  std::vector<float> xs, ys;
  std::vector<int> shown;
  ASSERT_TRUE(TabulateFunction(text, 0, 10, false, 10, xs, ys, [&](int i) { shown.push_back(i); }));
  EXPECT_EQ(text, "XARG^2");
  EXPECT_EQ(shown.size(), 11u);
  EXPECT_EQ(shown.back(), 11);
  ASSERT_GE(xs.size(), 12u);
  for (int i = 1; i <= 11; ++i) {
    EXPECT_EQ(xs[i], static_cast<float>(i - 1));
    EXPECT_EQ(ys[i], static_cast<float>((i - 1) * (i - 1)));
  }
}

TEST(EvaluatorTest, NegativeXSamples) {
  std::string text = "X^2";
  std::vector<float> xs, ys;
  ASSERT_TRUE(TabulateFunction(text, -1, 1, false, 2, xs, ys));
  EXPECT_EQ((std::vector<float>{xs[1], xs[2], xs[3]}), (std::vector<float>{-1, 0, 1}));
  EXPECT_EQ((std::vector<float>{ys[1], ys[2], ys[3]}), (std::vector<float>{1, 0, 1}));
}

TEST(EvaluatorTest, LogarithmicSamples) {
  std::string text = "CLG(X)";
  std::vector<float> xs, ys;
  ASSERT_TRUE(TabulateFunction(text, 1, 1000, true, 3, xs, ys));
  const float want[] = {1, 10, 100, 1000};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_NEAR(xs[i], want[i - 1], want[i - 1] * 1e-6f) << i;
    EXPECT_NEAR(ys[i], i - 1, 1e-6f) << i;
  }
}

TEST(EvaluatorTest, FirstFailingPointEndsTheSampling) {
  std::string text = "1/x";
  std::vector<float> xs, ys;
  int calls = 0;
  EXPECT_FALSE(TabulateFunction(text, -1, 1, false, 4, xs, ys, [&](int) { ++calls; }));
  EXPECT_EQ(calls, 3);  // -1, -.5, then 0 fails
  EXPECT_EQ(ys[1], -1);
  EXPECT_EQ(ys[2], -2);
  EXPECT_EQ(ys[3], 0);

  std::string misspelt = "sqrt(x)";
  calls = 0;
  EXPECT_FALSE(TabulateFunction(misspelt, 0, 1, false, 4, xs, ys, [&](int) { ++calls; }));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(misspelt, "sqrt(x)");
}

TEST(EvaluatorTest, ValueBeyondASingleIsAnOverflow) {
  std::string text = "EXP(88)*10";
  std::vector<float> xs, ys;
  try {
    TabulateFunction(text, 0, 1, false, 1, xs, ys);
    FAIL() << "no overflow";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.code(), errc::Overflow);
  }
  std::string fits = "EXP(88)";
  EXPECT_TRUE(TabulateFunction(fits, 0, 1, false, 1, xs, ys));
  EXPECT_FLOAT_EQ(ys[1], static_cast<float>(std::exp(88.0)));
}

}  // namespace
}  // namespace velgra
