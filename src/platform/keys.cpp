#include "platform/keys.h"

#include <array>

namespace velgra {
namespace scan {
namespace {
// PC scan codes of Alt+A .. Alt+Z.
constexpr std::array<int, 26> kAltLetters = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                             49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
}  // namespace

int AltLetter(char letter) {
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  if (letter < 'a' || letter > 'z') return 0;
  return kAltLetters[letter - 'a'];
}

int AltOfPrintable(int c) {
  if (c < 0 || c >= 128) return 0;
  if (int s = AltLetter(static_cast<char>(c))) return s;
  if (c >= '1' && c <= '9') return AltFn(c - '0');
  switch (c) {
    case '0': return AltFn(10);
    case '-': return AltMinus;
    case '=': return AltEquals;
    case '[': return AltLeftBracket;
    case ']': return AltRightBracket;
    case ';': return AltSemicolon;
    case '\'': return AltQuote;
    case '`': return AltGrave;
    case '\\': return AltBackslash;
    case ',': return AltComma;
    case '.': return AltPeriod;
    case '/': return AltSlash;
    default: return 0;
  }
}

char LetterOfAlt(int scanCode) {
  for (int i = 0; i < 26; ++i)
    if (kAltLetters[i] == scanCode) return static_cast<char>('a' + i);
  return 0;
}
}  // namespace scan

std::string KeyName(const Key& key) {
  if (!key.extended) {
    switch (key.code) {
      case keychar::Enter: return "Enter";
      case keychar::Esc: return "Esc";
      case keychar::Backspace: return "BSpace";
      case keychar::Tab: return "Tab";
      default: break;
    }
    if (key.code >= 32 && key.code < 127) return std::string(1, static_cast<char>(key.code));
    return "char " + std::to_string(key.code);
  }
  const int s = key.code;
  if (s >= scan::F1 && s <= scan::F10) return "F" + std::to_string(s - scan::F1 + 1);
  if (s >= scan::ShiftF1 && s < scan::ShiftF1 + 10) return "S-F" + std::to_string(s - scan::ShiftF1 + 1);
  if (s >= scan::CtrlF1 && s < scan::CtrlF1 + 10) return "C-F" + std::to_string(s - scan::CtrlF1 + 1);
  if (s >= scan::AltF1 && s < scan::AltF1 + 10) return "M-F" + std::to_string(s - scan::AltF1 + 1);
  switch (s) {
    case scan::Up: return "Up";
    case scan::Down: return "Down";
    case scan::Left: return "Left";
    case scan::Right: return "Right";
    case scan::Home: return "Home";
    case scan::End: return "End";
    case scan::PgUp: return "PgUp";
    case scan::PgDn: return "PgDn";
    case scan::Ins: return "Ins";
    case scan::Del: return "Del";
    default: break;
  }
  if (char c = scan::LetterOfAlt(s)) return std::string("M-") + c;
  return "scan " + std::to_string(s);
}

}  // namespace velgra
