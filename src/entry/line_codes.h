#pragma once
// The texts the user types for a data set's line code, curve code and symbol size, and back.
#include <string>
#include <string_view>

#include "model/graph.h"

namespace velgra {

// Line code <-> text. "1".."7" line types; "h1".."h7" histograms ("h" alone 17); "s", "d", "t",
// "w", "c" shape symbols with "o" for their second form; "&" and a character for that character
// as the symbol. Letters are lower case.
struct LineCodeConversion {
  int code = 0;           // the code read, or the one given when the text cannot be read
  std::string text;       // the code's text; "" for a code that has none
  bool isSymbol = false;  // code outside the line types 1..7 and histograms 11..17
  bool bad = false;
};
// toText: the text of code (text is ignored); otherwise the code of text.
LineCodeConversion LineCodeText(bool toText, int code, std::string_view text = {});

// Curve code <-> text: "0" none, "S" cubic spline, "B" B-spline, "A" arrow, "P1".."P9"
// polynomial fits. Reading drops leading blanks and expects upper case (the editor upper-cases).
struct CurveCodeConversion {
  int code = 0;  // the code read, or the one given when the text cannot be read
  std::string text;
  bool bad = false;
};
CurveCodeConversion CurveCodeText(bool toText, int code, std::string_view text = {});

// Line codes from here on take a "w,h" pair as their size; lower ones a single size.
inline constexpr int FirstPairSizeCode = line_code::FirstPairSize;

// The size entry of a symbol or arrow. Single size: "x%" of the frame width, or centimetres
// turned into that percentage; sizeB 0; 0 (or anything that is not a finite number) is bad.
// Pair: ParseSizePair.
struct SymbolSize {
  float sizeA = 0;
  float sizeB = 0;
  bool bad = true;
};
SymbolSize ReadSymbolSize(std::string_view text, int lineCode, float frameWidth, float frameHeight);

}  // namespace velgra
