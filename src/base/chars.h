#pragma once
// Character classes of the file formats and the evaluator: ASCII only, whatever the locale.

namespace velgra {

inline constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace velgra
