#pragma once
// The PC character set on a terminal that cannot show Unicode: each code is one cell, either one
// of the terminal's line-drawing characters (VT100 alternate set, as curses offers them) or plain
// ASCII, so that the 80x25 layout stays as it is.
#include <cstdint>

namespace velgra {

struct NarrowGlyph {
  char ascii = ' ';  // printable ASCII; what a line character falls back to, too
  char line = 0;     // VT100 line-drawing letter ('q' horizontal, 'x' vertical, 'l' ...), or 0
  friend bool operator==(const NarrowGlyph&, const NarrowGlyph&) = default;
};

NarrowGlyph Cp437Narrow(std::uint8_t code);

}  // namespace velgra
