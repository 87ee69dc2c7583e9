#include "hpgl_reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

#include "ascii.h"

namespace printgl {
namespace {

constexpr char kEsc = '\x1b';
constexpr char kCtrlZ = '\x1a';

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Separators between parameters and between commands.
enum : unsigned char { kBlank = 1, kEndsNumbers = 2, kBetween = 4 };
// kEndsNumbers: what ends the parameters of a command (";", a letter, Ctrl-Z, ESC). kBetween:
// what is passed over between commands (blanks and ";").
constexpr std::array<unsigned char, 256> kClass = [] {
  std::array<unsigned char, 256> t{};
  for (const char c : {' ', ',', '\r', '\n', '\t', '\f', ETX}) t[static_cast<unsigned char>(c)] = kBlank | kBetween;
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = t[c + 'a' - 'A'] = kEndsNumbers;
  for (const char c : {';', kCtrlZ, kEsc}) t[static_cast<unsigned char>(c)] = kEndsNumbers;
  t[';'] |= kBetween;
  return t;
}();
bool IsBlank(char c) { return kClass[static_cast<unsigned char>(c)] & kBlank; }

// The digits at p, with at most one point among them, appended to m (modulo 2^64: only runs
// short enough to be exact are used); the end of them, and the point in `point` (or null).
// Unbounded, it looks for no end: the text must end in something else.
template <bool kBounded>
[[gnu::always_inline]] inline const char* Digits(const char* p, const char* end, std::uint64_t& m,
                                                 const char*& point) {
  for (; !kBounded || p < end; ++p) {
    const auto d = static_cast<unsigned char>(*p - '0');
    if (d < 10) {
      m = m * 10 + d;
    } else if (*p == '.' && point == nullptr) {
      point = p;
    } else {
      break;
    }
  }
  return p;
}

}  // namespace

std::string DescribeChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 33 && u <= 126) return std::string("'") + c + "'";
  return "code " + std::to_string(u);
}

std::pair<int, int> HpglReader::Position(std::size_t offset) const {
  int line = 1;
  std::size_t start = 0;
  for (std::size_t i = 0; i < offset && i < text_.size(); ++i)
    if (text_[i] == '\n') {
      ++line;
      start = i + 1;
    }
  return {line, static_cast<int>(offset - start) + 1};
}

void HpglReader::Fail(const std::string& message, std::size_t at) const { throw HpglError(message, at); }

void HpglReader::SkipBlanks() {
  while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
}

void HpglReader::SkipDeviceControl() {
  // ESC . letter [parameters ;] [:], the serial handshake settings of a plotter.
  const std::size_t start = at_;
  at_ += 1;
  if (at_ >= text_.size() || text_[at_] != '.') Fail("an escape character that is not a device control (ESC .)", start);
  at_ += 1;
  if (at_ >= text_.size()) Fail("a device control (ESC .) cut short", start);
  at_ += 1;  // the instruction letter
  while (at_ < text_.size() && (IsDigit(text_[at_]) || text_[at_] == ';')) ++at_;
  if (at_ < text_.size() && text_[at_] == ':') ++at_;
  ++device_controls_;
}

bool HpglReader::Next(Command& command) {
  if (unfinished_) {
    std::copy(std::begin(chunked_.name), std::end(chunked_.name), std::begin(command.name));
    command.offset = chunked_.offset;
    command.text = {};
    command.before = chunked_.before + CoordinateChunk;
    command.params.clear();
    ReadParameters(command, CoordinateChunk);
    return true;
  }
  // The place in locals, as in ReadParameters.
  const char* const text = text_.data();
  const std::size_t size = text_.size();
  std::size_t at = at_;
  for (;;) {
    while (at < size && (kClass[static_cast<unsigned char>(text[at])] & kBetween)) ++at;
    at_ = at;
    if (at >= size || text[at] == kCtrlZ) return false;
    if (text[at] != kEsc) break;
    SkipDeviceControl();
    at = at_;
  }
  const char c = text[at];
  if (!IsLetter(c) || at + 1 >= size || !IsLetter(text[at + 1])) CommandError(at);
  command.name[0] = Upper(c);
  command.name[1] = Upper(text[at + 1]);
  command.name[2] = 0;
  command.offset = at;
  command.params.clear();
  command.text = {};
  command.before = 0;
  at_ = at + 2;

  if (command.name[0] == 'P' && (command.name[1] == 'A' || command.name[1] == 'R' || command.name[1] == 'U' ||
                                 command.name[1] == 'D')) {
    // "PU;" and "PD;", half the commands of a plot, have nothing to read.
    if (at + 2 < size && text[at + 2] == ';') {
      unfinished_ = false;
      at_ = at + 3;
      return true;
    }
    ReadParameters(command, CoordinateChunk);
  } else if (command.Is("LB") || command.Is("WD") || command.Is("BL")) {
    command.text = ReadText(command);
  } else if (command.Is("SM")) {
    if (at_ < text_.size()) {
      const auto s = static_cast<unsigned char>(text_[at_]);
      if (s == ';') {
        ++at_;
      } else if (s >= 33 && s <= 126) {
        command.text = text_.substr(at_, 1);
        ++at_;
      }
    }
  } else if (command.Is("DT")) {
    if (at_ >= text_.size() || text_[at_] == ';') {
      terminator_ = ETX;
      if (at_ < text_.size()) ++at_;
    } else {
      const char t = text_[at_];
      if (t == '\0' || t == '\n' || t == kEsc) Fail("a label terminator that cannot be one: " + DescribeChar(t), at_);
      terminator_ = t;
      command.text = text_.substr(at_, 1);
      ++at_;
    }
  } else {
    ReadParameters(command, 0);
    if (command.Is("IN") || command.Is("DF")) terminator_ = ETX;
  }
  return true;
}

std::string_view HpglReader::ReadText(const Command& command) {
  const std::size_t start = at_;
  const std::size_t end = text_.find(terminator_, at_);
  if (end == std::string_view::npos)
    Fail(std::string("the text of ") + command.name + " does not end (no terminator " +
             DescribeChar(terminator_) + " before the end of the file)",
         command.offset);
  at_ = end + 1;
  return text_.substr(start, end - start);
}

void HpglReader::CommandError(std::size_t at) const {
  const char c = text_[at];
  if (!IsLetter(c)) {
    if (IsDigit(c) || c == '-' || c == '+' || c == '.') Fail("a number where an HP-GL command should begin", at);
    Fail("unexpected character " + DescribeChar(c) + " where an HP-GL command should begin", at);
  }
  Fail("not an HP-GL command: a lone letter " + DescribeChar(c), at);
}

void HpglReader::ParameterError(const char* what, const Command& command, std::size_t at) const {
  if (what == nullptr)
    Fail("unexpected character " + DescribeChar(text_[at]) + " in the parameters of " + command.name, at);
  Fail(std::string(what) + " in the parameters of " + command.name, at);
}

void HpglReader::ReadParameters(Command& command, std::size_t limit) {
  unfinished_ = false;
  if (limit == 0) limit = std::numeric_limits<std::size_t>::max();
  // The place in locals: the text is chars, which could alias the members, so a member cursor
  // would be stored and loaded again at every character.
  const char* const text = text_.data();
  const char* const end = text + text_.size();
  const char* p = text + at_;
  // Out of line, so that the cursor can stay in a register.
  const auto fail = [this, text, &command](const char* what, const char* where, const char* at) {
    at_ = static_cast<std::size_t>(at - text);
    ParameterError(what, command, static_cast<std::size_t>(where - text));
  };
  for (;;) {
    while (p < end && IsBlank(*p)) ++p;
    if (p == end) break;
    const char c = *p;
    if (kClass[static_cast<unsigned char>(c)] & kEndsNumbers) {
      if (c == ';') ++p;
      break;  // the end of the command, or the next one
    }
    if (command.params.size() == limit) {
      unfinished_ = true;
      std::copy(std::begin(command.name), std::end(command.name), std::begin(chunked_.name));
      chunked_.offset = command.offset;
      chunked_.before = command.before;
      break;
    }
    if (!(IsDigit(c) || c == '-' || c == '+' || c == '.'))
      fail(nullptr, p, p);

    const char* const start = p;
    const bool negative = c == '-';
    if (c == '-' || c == '+') ++p;
    const char* const digits = p;
    // The common case, few digits and a small exponent, is converted exactly here (one exact
    // division or product of exact doubles); anything else goes to from_chars.
    std::uint64_t mantissa = 0;
    const char* point = nullptr;
    p = stops_ ? Digits<false>(p, end, mantissa, point) : Digits<true>(p, end, mantissa, point);
    const int fraction = point != nullptr ? static_cast<int>(p - point - 1) : 0;
    const int count = static_cast<int>(p - digits) - (point != nullptr);
    int exponent = 0;
    if (count == 0) fail("a malformed number", start, p);
    if (p < end && (*p == 'E' || *p == 'e')) {
      const char* e = p + 1;
      bool minus = false;
      if (e < end && (*e == '+' || *e == '-')) minus = *e++ == '-';
      if (e < end && IsDigit(*e)) {
        p = e;
        while (p < end && IsDigit(*p)) {
          if (exponent < 10000) exponent = exponent * 10 + (*p - '0');
          ++p;
        }
        if (minus) exponent = -exponent;
      }
    }
    if (p < end && *p == '.') fail("a malformed number", start, p);
    static constexpr double kPower[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const int scale = exponent - fraction;
    double v = 0;
    if (count <= 15 && scale >= -22 && scale <= 22) {
      // Below 10^15, so signed: the conversion is one instruction.
      const auto m = static_cast<double>(static_cast<std::int64_t>(mantissa));
      v = scale < 0 ? m / kPower[-scale] : m * kPower[scale];
    } else {
      const auto r = std::from_chars(digits, p, v);
      if (r.ec != std::errc() || !std::isfinite(v))
        fail("a number out of range", start, p);
    }
    if (v > MaxParameter) fail("a number out of range", start, p);
    command.params.push_back(negative ? -v : v);
  }
  at_ = static_cast<std::size_t>(p - text);
}

}  // namespace printgl
