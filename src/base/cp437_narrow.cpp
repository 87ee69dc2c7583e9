#include "base/cp437_narrow.h"

namespace velgra {
namespace {

// ASCII for every code; line characters are marked by '\1' and found in kLines.
constexpr char kAscii[] =
    " oo****o#o#**dd*><|!PS_|^v><L-^v"  // 0x00-0x1F
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAA"   // 0x80
    "EaAooouuyOUcLYPf"   // 0x90
    "aiounNao?--%%!<>"   // 0xA0
    "###\1\1\1\1\1\1\1\1\1\1\1\1\1"   // 0xB0
    "\1\1\1\1\1\1\1\1\1\1\1\1\1\1\1\1"   // 0xC0
    "\1\1\1\1\1\1\1\1\1\1\1#####"   // 0xD0
    "aBGpSsutFTOd8fen"   // 0xE0
    "=+><()/~o..vn2# ";  // 0xF0

static_assert(sizeof kAscii == 257);

// The box characters 0xB3..0xDA, single and double lines alike, as VT100 line letters.
constexpr char kLines[] =
    "xuuukkuxkjjjk"     // B3 | B4 -| B5 B6 B7 B8 B9 BA BB BC BD BE BF
    "mvwtqntt"          // C0 C1 C2 C3 C4 C5 C6 C7
    "mlvwtqnv"          // C8 C9 CA CB CC CD CE CF
    "vwwmmllnnjl";      // D0 D1 D2 D3 D4 D5 D6 D7 D8 D9 DA
static_assert(sizeof kLines == 0xDA - 0xB3 + 2);

char AsciiOfLine(char line) {
  switch (line) {
    case 'q': return '-';
    case 'x': return '|';
    default: return '+';
  }
}

}  // namespace

NarrowGlyph Cp437Narrow(std::uint8_t code) {
  const char a = kAscii[code];
  if (a != '\1') return {a, 0};
  const char line = kLines[code - 0xB3];
  return {AsciiOfLine(line), line};
}

}  // namespace velgra
