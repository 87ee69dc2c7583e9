#include "entry/line_codes.h"

#include <cmath>
#include <string_view>

#include "entry/check_settings.h"
#include "numerics/leading_value.h"

namespace velgra {
namespace {

constexpr std::string_view kShapeLetters = "sdtwc";  // 1001 .. 1005
constexpr int kFirstCharacterCode = 1033, kLastCharacterCode = 1126;

bool IsLineOrHistogram(int code) { return (code >= 1 && code <= 7) || (code >= 11 && code <= 17); }

std::string TextOfLineCode(int code) {
  if (code >= 1 && code <= 7) return std::string(1, static_cast<char>('0' + code));
  if (code >= 11 && code <= 17) return std::string("h") + static_cast<char>('0' + code - 10);
  if (code >= 1001 && code <= 1005) return std::string(1, kShapeLetters[code - 1001]);
  if (code >= 1011 && code <= 1015) return std::string(1, kShapeLetters[code - 1011]) + "o";
  if (code >= kFirstCharacterCode && code <= kLastCharacterCode)
    return std::string("&") + static_cast<char>(code - 1000);
  return {};
}

// The code of a typed entry; -1 when it cannot be read.
int CodeOfLineText(std::string_view text) {
  if (text.empty()) return -1;
  const char first = text[0];
  if (first >= '1' && first <= '7') return text.size() == 1 ? first - '0' : -1;
  if (first == 'h') {
    if (text.size() != 2) return 17;  // "h" alone, or with more than one character after it
    return text[1] >= '1' && text[1] <= '7' ? 10 + (text[1] - '0') : -1;
  }
  if (const auto shape = kShapeLetters.find(first); shape != std::string_view::npos) {
    const int code = 1001 + static_cast<int>(shape);
    if (text.size() == 1) return code;
    return text[1] == 'o' ? code + 10 : -1;
  }
  if (first == '&') return 1000 + static_cast<unsigned char>(text.back());
  return -1;
}

}  // namespace

LineCodeConversion LineCodeText(bool toText, int code, std::string_view text) {
  LineCodeConversion out;
  out.code = code;
  if (toText) {
    out.text = TextOfLineCode(code);
    out.bad = out.text.empty();
  } else {
    out.text = std::string(text);
    const int read = CodeOfLineText(text);
    out.bad = read < 0;
    if (!out.bad) out.code = read;
  }
  out.isSymbol = !IsLineOrHistogram(out.code);
  return out;
}

CurveCodeConversion CurveCodeText(bool toText, int code, std::string_view text) {
  CurveCodeConversion out;
  out.code = code;
  if (toText) {
    if (code == 0)
      out.text = "0";
    else if (code >= 1 && code <= 3)
      out.text = "S";
    else if (code == 4 || code == 5)
      out.text = "B";
    else if (code == 6)
      out.text = "A";
    else if (code >= -9 && code <= -1)
      out.text = std::string("P") + static_cast<char>('0' - code);
    out.bad = out.text.empty();
    return out;
  }

  out.text = std::string(text);
  const auto start = text.find_first_not_of(' ');
  const std::string_view entry = start == std::string_view::npos ? "" : text.substr(start);
  int read = -100;
  if (entry.size() == 1) {
    switch (entry[0]) {
      case '0':
        read = 0;
        break;
      case 'S':
        read = 3;
        break;
      case 'B':
        read = 4;
        break;
      case 'A':
        read = 6;
        break;
      default:
        break;
    }
  } else if (entry.size() == 2 && entry[0] == 'P' && entry[1] >= '1' && entry[1] <= '9') {
    read = -(entry[1] - '0');
  }
  out.bad = read == -100;
  if (!out.bad) out.code = read;
  return out;
}

SymbolSize ReadSymbolSize(std::string_view text, int lineCode, float frameWidth,
                          float frameHeight) {
  if (lineCode >= FirstPairSizeCode) {
    const SizePair pair = ParseSizePair(text, frameWidth, frameHeight);
    return SymbolSize{pair.width, pair.height, pair.bad};
  }
  float size = 0;
  if (const auto percent = text.find('%'); percent != std::string_view::npos)
    size = static_cast<float>(LeadingValue(text.substr(0, percent)));
  else
    size = static_cast<float>(LeadingValue(text) / frameWidth * 100);
  // A size no drawing can use (an overflow of the single, or a frame of no width) is refused too.
  const bool bad = !IsSymbolSize(lineCode, size, 0);
  return SymbolSize{bad ? 0 : size, 0, bad};
}

}  // namespace velgra
