#pragma once
// The classic number texts. Everything that writes a number goes through here: PRINT-style items
// on the screen, the plot channel's line items and zones, the graph and data files, PRINT USING
// patterns, and the decimal texts the evaluator splices back into an expression.
//
// Layout of a real (RealText, ShortestSingle, NumberText):
//   - no blank; "-" only for a negative value; zero (also -0) is "0";
//   - no 0 before the point (".25", "-.5"), no point when whole ("-300", "7500");
//   - the exponent form when the rounded magnitude is below 1E-03, or 1E+07 or more for a single
//     (1E+16 or more for a double): mantissa, the letter, the exponent's sign and at least two
//     digits ("1E-04", "1.5E-08", "1.234568E+07", "1D+300").
//   So .001 is ".001" but .0001 is "1E-04"; 9999999 stays whole and 1E+07 is "1E+07".
// Nothing here can write NaN or an infinity: a NaN throws RuntimeError(IllegalFunctionCall) and an
// infinity RuntimeError(Overflow), the faults that produce them.
#include <array>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace velgra {

// A single with at most 7 significant digits, correctly rounded from its exact value (an exact tie
// goes to the even digit): the plot channel's real without its blanks, also used for the graph
// file, data files and printgl sizes.
std::string RealText(float v);
// The shortest text that reads back as the same single (up to 9 digits), laid out like RealText.
std::string ShortestSingle(float v);
// The evaluator's canonical text of a double: the shortest text that reads back as the same double
// (up to 17 digits), exponent letter "D".
std::string NumberText(double v);
// An integer as its digits, "-" when negative.
std::string IntegerText(long v);

// The printed forms: sign position ("-" or one blank), the text, one blank.
// PrintNumber(.25f) is " .25 ", PrintNumber(-300) is "-300 ", PrintInteger(3) is " 3 ".
std::string PrintNumber(float v);
std::string PrintInteger(long v);

inline constexpr std::size_t ZoneWidth = 14;
// Pads with blanks to the next multiple of 14 columns; a line already at a multiple gets a whole
// zone of blanks, as the classic comma separator does.
void PadToNextZone(std::string& line);

// One line of plot text built from items (without its CR LF):
//   PlotLine().Item("PA").Real(120.5f).Real(-300).Item("PD;").Text() == "PA 120.5 -300 PD;"
// A line is built in place without allocating while it fits kInline characters, as nearly all do;
// Text() is valid while the PlotLine lives and is not changed.
// Item and Real are inline: a plotted point is a line of four items, and inline the literal
// items become a store or two.
class PlotLine {
 public:
  PlotLine& Item(std::string_view text) {  // as it stands
    Append(text.data(), text.size());
    return *this;
  }
  PlotLine& Int(long v);  // PrintInteger
  PlotLine& Real(float v) {  // PrintNumber
    char* at = Room(kItemChars);
    if (at == nullptr) return LongReal(v);
    size_ += static_cast<std::size_t>(WritePrintReal(v, at) - at);
    return *this;
  }
  PlotLine& Zone();  // PadToNextZone
  std::string_view Text() const { return long_ ? std::string_view(text_) : std::string_view(inline_, size_); }

  // Writes PrintNumber(v) at out, which has room for kItemChars, and returns its end.
  static char* WritePrintReal(float v, char* out);
  static constexpr std::size_t kItemChars = 24;  // room for one number item

 private:
  static constexpr std::size_t kInline = 96;
  // Room for n more characters, nullptr once the line has moved to text_.
  char* Room(std::size_t n) {
    if (!long_ && size_ + n <= kInline) return inline_ + size_;
    return MoveToText();
  }
  char* MoveToText();
  void Append(const char* text, std::size_t n) {
    if (n == 0) return;  // an empty item may have no data pointer for memcpy
    if (char* at = Room(n)) {
      std::memcpy(at, text, n);
      size_ += n;
    } else {
      AppendLong(text, n);
    }
  }
  void AppendLong(const char* text, std::size_t n);
  PlotLine& LongReal(float v);
  std::size_t size_ = 0;
  bool long_ = false;  // the line is in text_
  char inline_[kInline];
  std::string text_;
};

// One value for FormatUsing: a number or a text. A float is taken at its 7 significant digits and
// a double at its shortest exact digits before the field rounds them, so 1.15f in "#.#" is "1.2"
// as typed, not the "1.1" of its binary value; an integer is taken exactly.
class UsingArg {
 public:
  UsingArg(float v);
  UsingArg(double v);
  template <std::integral T>
  UsingArg(T v) : UsingArg(static_cast<long long>(v), IntegerTag{}) {}
  UsingArg(std::string_view text) : is_text_(true), text_(text) {}
  UsingArg(const char* text) : UsingArg(std::string_view(text)) {}
  UsingArg(const std::string& text) : UsingArg(std::string_view(text)) {}

  bool is_text() const { return is_text_; }
  const std::string& text() const { return text_; }
  // The number as decimal digits without leading or trailing zeros ("" for zero) and the place of
  // the point: the value is 0.digits x 10^point.
  const std::string& digits() const { return digits_; }
  int point() const { return point_; }
  bool negative() const { return negative_; }

 private:
  struct IntegerTag {};
  UsingArg(long long v, IntegerTag);
  bool is_text_ = false;
  bool negative_ = false;
  int point_ = 0;
  std::string digits_;
  std::string text_;
};

// PRINT USING: the pattern's literal characters are copied, and each field takes the next value.
// Numeric fields: "#" digit positions, an optional "." with "#" decimals after it, an optional
// "^^^^" (or "^^^^^") exponent, an optional leading "+" or trailing "+" / "-" for the sign.
//   - A negative value without an explicit sign takes one digit position for its "-".
//   - Fixed fields round halves away from zero and show "0" before the point when there is room:
//     "##.#" gives " 8.3" for 8.25, "#.##" gives "0.50" for .5 and "-.50" for -.5.
//   - A number too wide for its field is written whole with "%" in front: "###" gives "%5000".
//   - Exponent fields give up one leading position to the sign even for a positive value, so the
//     width does not depend on the sign: "#.####^^^^" gives "0.1500E+01" for 1.5 and "-.1500E+01"
//     for -1.5; "##.##^^^^" gives " 2.35E+02" for 234.56.
// Text fields: "\" n blanks "\" a text cut or padded to n + 2 columns, "!" its first character,
// "&" the whole text. "_" makes the next pattern character literal.
// More values than fields start the pattern again; after the last value the literal characters up
// to the next field are still written. A pattern without a field, or a number for a text field
// (or the reverse), throws RuntimeError (illegal function call, type mismatch).
std::string FormatUsingList(std::string_view pattern, std::span<const UsingArg> values);

template <class... Values>
std::string FormatUsing(std::string_view pattern, const Values&... values) {
  const std::array<UsingArg, sizeof...(Values)> list{UsingArg(values)...};
  return FormatUsingList(pattern, list);
}

}  // namespace velgra
