#include "base/number_format.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>

#include "base/fixed_text.h"
#include "base/runtime_error.h"

namespace velgra {
namespace {

constexpr int kTypeMismatch = 13;

// sign x 0.digits x 10^point; digits has no leading or trailing zeros, and is empty for zero.
struct Decimal {
  bool negative = false;
  std::string digits;
  int point = 0;
};

void CheckFinite(double v) {
  if (std::isnan(v)) throw RuntimeError(errc::IllegalFunctionCall, "number text of a NaN");
  if (std::isinf(v)) throw RuntimeError(errc::Overflow, "number text of an infinity");
}

void StripTrailingZeros(Decimal& d) {
  auto last = d.digits.find_last_not_of('0');
  d.digits.resize(last == std::string::npos ? 0 : last + 1);
  if (d.digits.empty()) d = Decimal{};
}

// From the "d.ddde+xx" form that printf and to_chars write for a magnitude.
Decimal FromScientific(std::string_view text, bool negative) {
  Decimal d;
  d.negative = negative;
  auto e = text.find_first_of("eE");
  for (char c : text.substr(0, e))
    if (c != '.') d.digits += c;
  std::string_view exponent = text.substr(e + 1);
  if (!exponent.empty() && exponent.front() == '+') exponent.remove_prefix(1);
  int x = 0;
  std::from_chars(exponent.data(), exponent.data() + exponent.size(), x);
  d.point = x + 1;
  StripTrailingZeros(d);
  return d;
}

// The exact value of v correctly rounded to the given number of significant digits.
Decimal RoundedDecimal(double v, int significant) {
  if (v == 0) return {};
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%.*e", significant - 1, std::fabs(v));
  return FromScientific(std::string_view(buf, n), v < 0);
}

template <class Float>
Decimal ShortestDecimal(Float v) {
  if (v == 0) return {};
  char buf[64];
  auto result = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
  return FromScientific(std::string_view(buf, result.ptr - buf), v < 0);
}

// Keeps the first `keep` digits, rounding halves away from zero; a result of zero loses its sign.
Decimal RoundHalfUp(Decimal d, int keep) {
  if (keep >= static_cast<int>(d.digits.size())) return d;
  if (keep < 0) return {};
  bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i >= 0) {
      ++d.digits[i];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.point;
    }
  }
  StripTrailingZeros(d);
  return d;
}

char DigitAt(const Decimal& d, int index) {
  return index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[index] : '0';
}

std::string ExponentDigits(int x, std::size_t width) {
  std::string digits = std::to_string(std::abs(x));
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return digits;
}

// The classic layout of a real; the exponent form below 1E-03 and above 10^max_fixed_exponent.
std::string Layout(const Decimal& d, int max_fixed_exponent, char letter) {
  if (d.digits.empty()) return "0";
  std::string out = d.negative ? "-" : "";
  const int size = static_cast<int>(d.digits.size());
  const int x = d.point - 1;
  if (x < -3 || x > max_fixed_exponent) {
    out += d.digits[0];
    if (size > 1) {
      out += '.';
      out.append(d.digits, 1);
    }
    out += letter;
    out += x < 0 ? '-' : '+';
    out += ExponentDigits(x, 2);
  } else if (d.point <= 0) {
    out += '.';
    out.append(-d.point, '0');
    out += d.digits;
  } else if (d.point >= size) {
    out += d.digits;
    out.append(d.point - size, '0');
  } else {
    out.append(d.digits, 0, d.point);
    out += '.';
    out.append(d.digits, d.point);
  }
  return out;
}

constexpr int kSingleMaxFixedExponent = 6;
constexpr int kDoubleMaxFixedExponent = 15;

// --- PRINT USING ---

struct Field {
  enum Kind { Number, TextBox, TextFirst, TextAll } kind = Number;
  std::size_t end = 0;  // pattern position after the field
  bool leading_plus = false;
  char trailing_sign = 0;  // '+', '-' or none
  int int_digits = 0;
  int decimals = -1;  // -1: no point
  int carets = 0;     // 0, 4 or 5
  std::size_t width = 0;
};

bool StartsNumber(std::string_view p, std::size_t i) {
  auto at = [&](std::size_t k) { return k < p.size() ? p[k] : '\0'; };
  char c = p[i];
  if (c == '#') return true;
  if (c == '.') return at(i + 1) == '#';
  if (c == '+') return at(i + 1) == '#' || (at(i + 1) == '.' && at(i + 2) == '#');
  return false;
}

Field ParseNumber(std::string_view p, std::size_t i) {
  Field f;
  if (p[i] == '+') {
    f.leading_plus = true;
    ++i;
  }
  while (i < p.size() && p[i] == '#') ++f.int_digits, ++i;
  if (i < p.size() && p[i] == '.') {
    f.decimals = 0;
    ++i;
    while (i < p.size() && p[i] == '#') ++f.decimals, ++i;
  }
  std::size_t carets = 0;
  while (i + carets < p.size() && p[i + carets] == '^') ++carets;
  if (carets >= 4) {
    f.carets = static_cast<int>(std::min<std::size_t>(carets, 5));
    i += f.carets;
  }
  if (!f.leading_plus && i < p.size() && (p[i] == '+' || p[i] == '-')) f.trailing_sign = p[i++];
  f.end = i;
  return f;
}

// Finds the next field from pos on, copying the literal characters before it to out.
bool NextField(std::string_view p, std::size_t& pos, std::string& out, Field& field) {
  while (pos < p.size()) {
    const char c = p[pos];
    if (c == '_') {
      out += pos + 1 < p.size() ? p[pos + 1] : '_';
      pos += 2;
      continue;
    }
    if (StartsNumber(p, pos)) {
      field = ParseNumber(p, pos);
      return true;
    }
    if (c == '!' || c == '&') {
      field = Field{};
      field.kind = c == '!' ? Field::TextFirst : Field::TextAll;
      field.end = pos + 1;
      return true;
    }
    if (c == '\\') {
      std::size_t j = pos + 1;
      while (j < p.size() && p[j] == ' ') ++j;
      if (j < p.size() && p[j] == '\\') {
        field = Field{};
        field.kind = Field::TextBox;
        field.width = j - pos + 1;
        field.end = j + 1;
        return true;
      }
    }
    out += c;
    ++pos;
  }
  pos = std::min(pos, p.size());
  return false;
}

Decimal ToDecimal(const UsingArg& a) { return Decimal{a.negative(), a.digits(), a.point()}; }

char SignChar(const Field& f, bool negative) { return negative ? '-' : (f.trailing_sign == '-' ? ' ' : '+'); }

std::string FormatFixed(const Field& f, const UsingArg& a) {
  const int decimals = std::max(f.decimals, 0);
  Decimal d = RoundHalfUp(ToDecimal(a), a.point() + decimals);
  std::string whole;
  for (int i = 0; i < d.point; ++i) whole += DigitAt(d, i);
  const bool sign_inside = d.negative && !f.leading_plus && !f.trailing_sign;
  const int sign_room = sign_inside ? 1 : 0;
  if (whole.empty() && f.int_digits - sign_room >= 1) whole = "0";
  const int used = static_cast<int>(whole.size()) + sign_room;

  std::string out = used > f.int_digits ? "%" : std::string(f.int_digits - used, ' ');
  if (f.leading_plus) out += SignChar(f, d.negative);
  if (sign_inside) out += '-';
  out += whole;
  if (f.decimals >= 0) {
    out += '.';
    for (int k = 0; k < decimals; ++k) out += DigitAt(d, d.point + k);
  }
  if (f.trailing_sign) out += SignChar(f, d.negative);
  return out;
}

std::string FormatExponent(const Field& f, const UsingArg& a) {
  const bool negative = a.negative();
  const bool explicit_sign = f.leading_plus || f.trailing_sign;
  const int decimals = std::max(f.decimals, 0);
  bool overflow = false;
  int int_room = f.int_digits - (negative && !explicit_sign ? 1 : 0);
  if (int_room < 0 || (int_room == 0 && decimals == 0)) {
    ++int_room;
    overflow = true;
  }
  // A positive value leaves its sign position blank too, so both signs scale alike.
  int significant = int_room + decimals;
  if (!negative && !explicit_sign && int_room >= 1 && significant > 1) --significant;
  const int int_shown = significant - decimals;

  std::string whole, fraction;
  int exponent = 0;
  if (a.digits().empty()) {
    fraction.assign(decimals, '0');
  } else {
    Decimal d = RoundHalfUp(ToDecimal(a), significant);
    std::string all;
    for (int i = 0; i < significant; ++i) all += DigitAt(d, i);
    whole = all.substr(0, int_shown);
    fraction = all.substr(int_shown);
    exponent = (d.point - 1) - (int_shown - 1);
  }
  if (whole.empty() && int_room >= 1) whole = "0";
  std::string exponent_digits = ExponentDigits(exponent, f.carets - 2);
  if (exponent_digits.size() > static_cast<std::size_t>(f.carets - 2)) overflow = true;

  std::string out = overflow ? "%" : "";
  out.append(std::max(0, int_room - static_cast<int>(whole.size())), ' ');
  if (f.leading_plus) out += SignChar(f, negative);
  if (negative && !explicit_sign) out += '-';
  out += whole;
  if (f.decimals >= 0) {
    out += '.';
    out += fraction;
  }
  out += 'E';
  out += exponent < 0 ? '-' : '+';
  out += exponent_digits;
  if (f.trailing_sign) out += SignChar(f, negative);
  return out;
}

std::string FormatField(const Field& f, const UsingArg& a) {
  if ((f.kind == Field::Number) == a.is_text())
    throw RuntimeError(kTypeMismatch, "PRINT USING field and value of different types");
  switch (f.kind) {
    case Field::Number:
      return f.carets ? FormatExponent(f, a) : FormatFixed(f, a);
    case Field::TextBox:
      return FixedText(a.text(), f.width);
    case Field::TextFirst:
      return a.text().empty() ? std::string(" ") : a.text().substr(0, 1);
    case Field::TextAll:
      return a.text();
  }
  return {};
}

// The plot channel's real, written straight into a buffer: every plotted point costs two of
// these, so it avoids the Decimal strings. to_chars with a precision rounds the exact binary
// value correctly (ties to even), as printf does. The buffer needs kRealChars: the digits go out
// in fixed 8-byte stores, which may write up to 16 characters for a text of at most 13.
constexpr std::size_t kRealChars = 20;

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The seven significant digits of a positive normal single from 1E-06 up to 1E+07, and the
// decimal exponent of the first, in exact integer arithmetic: v = m x 2^-s, so the digits are
// m x 10^(6 - x) / 2^s rounded to the nearest, ties to even. false outside that range.
bool SevenDigits(float v, char digits[7], int& x) {
  static constexpr double kPowers[] = {1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0,
                                       1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7};
  static constexpr std::uint64_t kScale[] = {1,           10,           100,           1000,
                                             10000,       100000,       1000000,       10000000,
                                             100000000,   1000000000,   10000000000,   100000000000,
                                             1000000000000};
  if (!(v >= 1e-6f && v < 1e7f)) return false;
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  const int exponent = static_cast<int>(bits >> 23);
  const std::uint64_t m = (bits & 0x7FFFFF) | 0x800000;
  const int shift = 150 - exponent;
  if (shift <= 0 || shift >= 64) return false;
  if (v >= 1) {
    // The decimal exponent is the whole part's digits less one.
    const auto whole = static_cast<std::uint32_t>(v);
    x = whole < 1000 ? (whole < 10 ? 0 : whole < 100 ? 1 : 2)
                     : (whole < 10000 ? 3 : whole < 100000 ? 4 : whole < 1000000 ? 5 : 6);
  } else {
    const double d = v;
    // floor(log10(2^e)) for the binary exponent e is the decimal exponent or one below it, never
    // above; counting up from there against the powers ends where a count from -6 would.
    x = std::clamp(((exponent - 127) * 1233) >> 12, -6, -1);
    while (x < -1 && d >= kPowers[x + 7]) ++x;
  }
  const std::uint64_t n = m * kScale[6 - x];  // below 2^24 x 10^12 < 2^64
  std::uint64_t q = n >> shift;
  const std::uint64_t rest = n - (q << shift);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  if (rest > half || (rest == half && (q & 1) != 0)) ++q;
  if (q >= 10000000) {  // rounded up to the next decade
    q /= 10;
    ++x;
  }
  const auto first = static_cast<std::uint32_t>(q / 1000000);
  const auto rest6 = static_cast<std::uint32_t>(q - first * std::uint64_t{1000000});
  const std::uint32_t hi = rest6 / 10000, lo = rest6 % 10000;
  digits[0] = static_cast<char>('0' + first);
  std::memcpy(digits + 1, kDigitPairs + 2 * hi, 2);
  std::memcpy(digits + 3, kDigitPairs + 2 * (lo / 100), 2);
  std::memcpy(digits + 5, kDigitPairs + 2 * (lo % 100), 2);
  return true;
}

// Writes the digits of a whole number below 10^8 and returns the end.
char* WriteWhole(std::uint32_t v, char* p) {
  if (v < 100) {
    if (v < 10) {
      *p = static_cast<char>('0' + v);
      return p + 1;
    }
    std::memcpy(p, kDigitPairs + 2 * v, 2);
    return p + 2;
  }
  return std::to_chars(p, p + 8, v).ptr;
}

char* WriteReal(float v, char* out) {
  if (!std::isfinite(v)) CheckFinite(v);
  if (v == 0) {
    *out = '0';
    return out + 1;
  }
  char* p = out;
  if (v < 0) *p++ = '-';
  const float magnitude = std::fabs(v);
  // Whole numbers below 1E+07 are their own seven digits (and exact as an integer and back).
  if (magnitude < 1e7f) {
    const auto whole = static_cast<std::uint32_t>(magnitude);
    if (static_cast<float>(whole) == magnitude) return WriteWhole(whole, p);
  }
  // Seven digits and zeros behind them, so that every 8-byte copy below stays inside.
  char digits[16];
  std::memset(digits, '0', sizeof digits);
  int x = 0;
  if (!SevenDigits(magnitude, digits, x)) {
    char sci[32];
    const auto r = std::to_chars(sci, sci + sizeof sci, static_cast<double>(magnitude),
                                 std::chars_format::scientific, 6);
    // sci is "d.dddddde+xx": seven digits at 0 and 2..7, the exponent after the 'e'.
    digits[0] = sci[0];
    std::memcpy(digits + 1, sci + 2, 6);
    std::from_chars(sci[9] == '+' ? sci + 10 : sci + 9, r.ptr, x);
  }
  // The significant digits without trailing zeros: the zero bytes at the end of the word of
  // digits less '0's (digits[7] is a '0'; digits[0] never is).
  std::uint64_t word;
  std::memcpy(&word, digits, 8);
  word ^= 0x3030303030303030u;
  const int size = 8 - (std::endian::native == std::endian::little ? std::countl_zero(word)
                                                                     : std::countr_zero(word)) / 8;
  const int point = x + 1;
  if (x < -3 || x > kSingleMaxFixedExponent) {
    *p++ = digits[0];
    if (size > 1) {
      *p++ = '.';
      std::memcpy(p, digits + 1, 8);
      p += size - 1;
    }
    *p++ = 'E';
    *p++ = x < 0 ? '-' : '+';
    const int ax = std::abs(x);
    if (ax < 10) *p++ = '0';
    return std::to_chars(p, p + 3, ax).ptr;
  }
  if (point <= 0) {  // .ddd, .0ddd or .00ddd
    *p++ = '.';
    std::memcpy(p, "00", 2);
    std::memcpy(p - point, digits, 8);
    return p - point + size;
  }
  std::memcpy(p, digits, 8);
  if (point >= size) return p + point;  // the digits past size are zeros
  p[point] = '.';
  std::memcpy(p + point + 1, digits + point, 8);
  return p + size + 1;
}

// PrintNumber appended to a line: sign position, the real, one blank.
void AppendPrintNumber(std::string& line, float v) {
  char buf[kRealChars + 2];
  buf[0] = ' ';
  char* end = WriteReal(v, buf + 1);
  *end++ = ' ';
  const char* begin = buf[1] == '-' ? buf + 1 : buf;
  line.append(begin, static_cast<std::size_t>(end - begin));
}

}  // namespace

std::string RealText(float v) {
  char buf[kRealChars];
  return std::string(buf, WriteReal(v, buf));
}

std::string ShortestSingle(float v) {
  CheckFinite(v);
  return Layout(ShortestDecimal(v), kSingleMaxFixedExponent, 'E');
}

std::string NumberText(double v) {
  CheckFinite(v);
  return Layout(ShortestDecimal(v), kDoubleMaxFixedExponent, 'D');
}

std::string IntegerText(long v) { return std::to_string(v); }

std::string PrintNumber(float v) {
  std::string out;
  AppendPrintNumber(out, v);
  return out;
}

std::string PrintInteger(long v) { return (v < 0 ? "" : " ") + std::to_string(v) + " "; }

void PadToNextZone(std::string& line) { line.append(ZoneWidth - line.size() % ZoneWidth, ' '); }

char* PlotLine::MoveToText() {
  if (!long_) {
    text_.assign(inline_, size_);
    long_ = true;
  }
  return nullptr;
}

void PlotLine::AppendLong(const char* text, std::size_t n) {
  text_.append(text, n);
  size_ += n;
}

PlotLine& PlotLine::Int(long v) {
  char buf[kItemChars];
  char* p = buf;
  if (v >= 0) *p++ = ' ';
  p = std::to_chars(p, buf + sizeof buf - 1, v).ptr;
  *p++ = ' ';
  Append(buf, static_cast<std::size_t>(p - buf));
  return *this;
}

char* PlotLine::WritePrintReal(float v, char* out) {
  static_assert(kItemChars >= kRealChars + 2);
  // The sign position: a blank unless the minus sign takes it (-0 is "0").
  char* end = nullptr;
  if (v < 0) {
    end = WriteReal(v, out);
  } else {
    *out = ' ';
    end = WriteReal(v, out + 1);
  }
  *end++ = ' ';
  return end;
}

PlotLine& PlotLine::LongReal(float v) {
  char buf[kItemChars];
  const auto n = static_cast<std::size_t>(WritePrintReal(v, buf) - buf);
  text_.append(buf, n);
  size_ += n;
  return *this;
}

PlotLine& PlotLine::Zone() {
  const std::size_t n = ZoneWidth - size_ % ZoneWidth;
  if (char* at = Room(n)) {
    std::memset(at, ' ', n);
  } else {
    text_.append(n, ' ');
  }
  size_ += n;
  return *this;
}

UsingArg::UsingArg(float v) {
  CheckFinite(v);
  Decimal d = RoundedDecimal(v, 7);
  negative_ = d.negative;
  digits_ = std::move(d.digits);
  point_ = d.point;
}

UsingArg::UsingArg(double v) {
  CheckFinite(v);
  Decimal d = ShortestDecimal(v);
  negative_ = d.negative;
  digits_ = std::move(d.digits);
  point_ = d.point;
}

UsingArg::UsingArg(long long v, IntegerTag) {
  negative_ = v < 0;
  unsigned long long magnitude = negative_ ? 0ULL - static_cast<unsigned long long>(v) : v;
  Decimal d;
  d.digits = std::to_string(magnitude);
  d.point = static_cast<int>(d.digits.size());
  StripTrailingZeros(d);
  digits_ = std::move(d.digits);
  point_ = d.point;
  if (digits_.empty()) negative_ = false;
}

std::string FormatUsingList(std::string_view pattern, std::span<const UsingArg> values) {
  std::string out;
  std::size_t pos = 0;
  Field field;
  for (const UsingArg& value : values) {
    if (!NextField(pattern, pos, out, field)) {
      pos = 0;
      std::string ignored;
      if (!NextField(pattern, pos, ignored, field))
        throw RuntimeError(errc::IllegalFunctionCall, "PRINT USING pattern without a field");
      // Starting the pattern again repeats its leading literal characters.
      out += ignored;
    }
    out += FormatField(field, value);
    pos = field.end;
  }
  NextField(pattern, pos, out, field);
  return out;
}

}  // namespace velgra
