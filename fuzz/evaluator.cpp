// A function text as the function form takes it: the check, the preparation, one value, and a
// short table.
#include <vector>

#include "base/runtime_error.h"
#include "numerics/evaluator.h"

using namespace velgra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    std::string raw = text;
    EvaluateExpression(raw);  // the evaluator on whatever it is handed
  } catch (const RuntimeError&) {
  }
  if (!CheckFunctionText(text)) return 0;
  try {
    const std::string prepared = PrepareFunctionText(text);
    std::string one = SubstituteX(prepared, 2.5f);
    EvaluateExpression(one);
    std::string table = text;
    std::vector<float> xs(7), ys(7);
    TabulateFunction(table, -3, 3, false, 4, xs, ys);
    table = text;
    TabulateFunction(table, 0.01f, 1000, true, 4, xs, ys);
  } catch (const RuntimeError&) {
  }
  return 0;
}
