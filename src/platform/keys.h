#pragma once
// A key as the PC keyboard reports it: an ordinary character, or an extended key with its scan code.
#include <string>

namespace velgra {

struct Key {
  int code = 0;           // character code (0..255) or scan code
  bool extended = false;  // true: code is a scan code

  static constexpr Key Char(int c) { return Key{c, false}; }
  static constexpr Key Ext(int scan) { return Key{scan, true}; }
  // Ordinary characters keep their code; extended keys are 1000 + scan code.
  constexpr int Number() const { return extended ? 1000 + code : code; }
  friend constexpr bool operator==(const Key&, const Key&) = default;
};

namespace scan {
inline constexpr int F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66,
                     F9 = 67, F10 = 68;
inline constexpr int ShiftF1 = 84;  // .. ShiftF10 = 93
inline constexpr int CtrlF1 = 94;   // .. CtrlF10 = 103
inline constexpr int AltF1 = 104;   // .. AltF10 = 113
inline constexpr int Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80,
                     PgDn = 81, Ins = 82, Del = 83;
inline constexpr int AltM = 50, AltH = 35;
// The keys of the enhanced keyboard that the program only meets as prefixes or in the key test.
inline constexpr int F11 = 133, F12 = 134, ShiftF11 = 135, ShiftF12 = 136, CtrlF11 = 137,
                     CtrlF12 = 138, AltF11 = 139, AltF12 = 140;
inline constexpr int ShiftTab = 15, CtrlAt = 3, AltBackspace = 14, AltEnter = 28, AltTab = 165;
inline constexpr int AltMinus = 130, AltEquals = 131, AltLeftBracket = 26, AltRightBracket = 27,
                     AltSemicolon = 39, AltQuote = 40, AltGrave = 41, AltBackslash = 43,
                     AltComma = 51, AltPeriod = 52, AltSlash = 53;
constexpr int Fn(int n) { return F1 + n - 1; }        // n = 1..10
constexpr int ShiftFn(int n) { return ShiftF1 + n - 1; }
constexpr int CtrlFn(int n) { return CtrlF1 + n - 1; }
constexpr int AltFn(int n) { return AltF1 + n - 1; }
// Scan code of Alt + a letter ('a'..'z'), or 0.
int AltLetter(char letter);
// The letter of an Alt scan code, or 0.
char LetterOfAlt(int scanCode);
// Scan code of Alt + a letter, a digit (Alt-1..Alt-0 as Alt-F1..Alt-F10) or the punctuation of the
// main block, or 0.
int AltOfPrintable(int c);
}  // namespace scan

namespace keychar {
inline constexpr int Backspace = 8, Tab = 9, Enter = 13, Esc = 27;
}

// Name of a key as key scripts write it ("F1", "C-F6", "M-m", "Up", "x"), for messages and the key test.
std::string KeyName(const Key& key);

}  // namespace velgra
