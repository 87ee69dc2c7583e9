#pragma once
// The function evaluator: a text-rewriting evaluator, not a parser. Each step finds one operation
// in the expression text, computes it in double precision and splices the NumberText of the
// result back in place of the operation and its operands, until one number is left. The order of
// the steps gives the precedence: parenthesised groups, functions, "!", "^", "*" and "/", "+" and
// "-", each level leftmost first (so 2^3^2 is 64 and -2^2 is 4).
//
// Two kinds of failure:
//   - a fault the evaluator looks for (a function argument outside its domain, a factorial out
//     of 0..170, unequal parentheses, "^", "*" or "/" first, "/" by zero) puts the error mark "%"
//     in front of the caller's text and gives 0;
//   - a fault of the formulas themselves throws RuntimeError: a square root or logarithm of a
//     negative number, a negative base with a fractional exponent, or a parenthesis that never
//     closes is an illegal function call (5); a result too large for a double, or a division by
//     zero inside a formula, is an overflow (6).
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velgra {

struct FunctionName {
  std::string_view name;
  int length = 0;
};
// Searched in this order, which puts every longer name before a shorter name inside it.
using FunctionNameTable = std::array<FunctionName, 29>;
const FunctionNameTable& FunctionNames();

// ---- text routines (positions count from 1) ----

// Replaces every occurrence left to right; the search goes on behind each inserted repl.
void ReplaceAll(std::string& text, std::string_view find, std::string_view repl);
// Without its blanks, except blanks between a double quote and the next one.
std::string StripBlanks(std::string_view text);
// Non-overlapping occurrences, exact comparison, "?" matches any character; 0 for "".
int CountOccurrences(std::string_view text, std::string_view pattern);
// Position of the first occurrence at or after start, letters compared without case, "?" any
// character; 0 when none or when start is below 1 or beyond the text; "" gives start.
int FindFrom(int start, std::string_view text, std::string_view pattern);
// For a text beginning with "(": the length of the group up to its matching ")", or 0.
int MatchingParenLength(std::string_view text);
// The code of the first character, -1 for the empty text.
int FirstCharCode(std::string_view text);
// n! for 0 <= n <= 170.
double FactorialTable(int n);

// ---- the function text ----

// True when nothing but names, X, E, D, digits and "()+-*/^!." is left.
bool CheckFunctionText(std::string_view text);
// Upper case, no blanks, every X of the variable as "XARG" (EXP keeps its X).
std::string PrepareFunctionText(std::string_view text);
// The text of an x value as it enters the expression: the single's decimal text, with a "."
// appended when it has none (5 is "5.").
std::string XValueText(float x);
// A copy of the prepared text with one blank appended and every "XARG" replaced by x.
std::string SubstituteX(std::string_view prepared, float x);

// The value of the expression. On success the text is unchanged; on failure it gets "%" in
// front and the result is 0. Throws RuntimeError 5 or 6 on the faults listed above.
double EvaluateExpression(std::string& text);
inline bool EvaluationFailed(std::string_view text) { return FirstCharCode(text) == '%'; }

// Samples the function at intervals + 1 equally spaced x values from xmin to xmax (equally
// spaced in the decimal logarithm on a logarithmic axis): points 1..intervals + 1 of xs and ys,
// which are sized to hold indices 0..intervals + 2. text is left prepared (PrepareFunctionText)
// when it passes the check. progress(i) is called before point i. Returns false when the text
// fails the check or a point fails to evaluate; the first failing point ends the sampling.
// A y value too large for a single throws RuntimeError 6; intervals must be at least 1.
bool TabulateFunction(std::string& text, float xmin, float xmax, bool logarithmic, int intervals,
                      std::vector<float>& xs, std::vector<float>& ys,
                      const std::function<void(int)>& progress = {});

}  // namespace velgra
