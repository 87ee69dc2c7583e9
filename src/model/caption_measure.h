#pragma once
// How wide a caption text is: "^" raises the following text half a line, the grave accent and
// "_" lower it, "\" plus a letter is a Greek letter, "\!" a negative and "\ " a positive micro
// space. The graph's rules (labels that fit the frame) and every drawing measure with it.
#include <string_view>

namespace velgra {

// Relative width of a character (CharWidthTable; the wide letters are 0.9167). Codes above 129
// count as 1.
float CharWidth(unsigned char code);

struct CaptionMeasure {
  int normal = 0;   // characters drawn at base level (a Greek letter counts as one)
  int script = 0;   // characters drawn raised or lowered
  int special = 0;  // everything else: level controls, backslashes, micro spaces
  float width = 0;  // in CharWidthTable units
};
CaptionMeasure MeasureCaption(std::string_view text);

}  // namespace velgra
