#pragma once
// The PC colours on a terminal, as pure tables: which curses colour pairs to set up for what the
// terminal offers, and the pair and attributes each foreground/background shows with.
#include <vector>

namespace velgra::terminal {

enum class ColourMode { None, Eight, Sixteen, Full };

// The mode for what curses reports: colours at all, COLORS and COLOR_PAIRS.
ColourMode ColourModeFor(bool hasColours, int colours, int pairs);
// "256", "16", "8 + bold" or "none".
const char* ColourModeName(ColourMode mode);

struct ColourPair {
  short pair = 0;
  short fg = 0, bg = 0;  // curses colours
  friend bool operator==(const ColourPair&, const ColourPair&) = default;
};
// The pairs to set up (init_pair) in a mode; none without colours.
std::vector<ColourPair> ColourPairs(ColourMode mode);

struct CellLook {
  bool bold = false;
  bool reverse = false;
  short pair = 0;
  bool blank = false;  // foreground equals background: only the background shows
  friend bool operator==(const CellLook&, const CellLook&) = default;
};
// How a cell of PC colours fg and bg (0..15) shows in a mode.
CellLook LookOf(ColourMode mode, int fg, int bg);

}  // namespace velgra::terminal
