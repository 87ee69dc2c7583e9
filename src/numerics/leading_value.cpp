#include "numerics/leading_value.h"

#include <charconv>
#include <cstddef>
#include <limits>
#include <string>

#include "base/chars.h"

namespace velgra {
namespace {

}  // namespace

double LeadingValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;

  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  // The mantissa's digits without the point, and how many of them stand before it.
  std::string digits;
  int beforePoint = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      digits += c;
      if (!point) ++beforePoint;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits.empty()) return 0;

  // An exponent counts only with at least one digit; "2E" and "2E+" are just 2.
  long exponent = 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::size_t j = i + 1;
    bool expNegative = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) expNegative = text[j++] == '-';
    long value = 0;
    bool any = false;
    for (; j < text.size() && IsDigit(text[j]); ++j) {
      any = true;
      if (value < 100000) value = value * 10 + (text[j] - '0');  // far beyond any double already
    }
    if (any) exponent = expNegative ? -value : value;
  }

  const std::size_t firstNonZero = digits.find_first_not_of('0');
  if (firstNonZero == std::string::npos) return 0;

  // Normalised as 0.ddd x 10^decade; the digits carry no point, so write them as ddd e(...).
  const long decade = beforePoint - static_cast<long>(firstNonZero) + exponent;
  const std::string significant = digits.substr(firstNonZero);
  if (decade > 400) return negative ? -std::numeric_limits<double>::infinity()
                                    : std::numeric_limits<double>::infinity();
  if (decade < -400) return 0;

  const std::string form =
      significant + "e" + std::to_string(decade - static_cast<long>(significant.size()));
  double value = 0;
  const auto [ptr, ec] = std::from_chars(form.data(), form.data() + form.size(), value);
  if (ec == std::errc::result_out_of_range) {
    if (decade <= 0) return 0;
    value = std::numeric_limits<double>::infinity();
  }
  return negative ? -value : value;
}

}  // namespace velgra
