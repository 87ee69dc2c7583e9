#include "platform/terminal/terminal_colours.h"

#include "platform/terminal/graph_render.h"

namespace velgra::terminal {
namespace {

// Brightness order of the PC colours, for monochrome terminals.
constexpr int kLuminance[16] = {0, 1, 4, 5, 2, 3, 6, 10, 7, 8, 12, 13, 9, 11, 14, 15};

}  // namespace

ColourMode ColourModeFor(bool hasColours, int colours, int pairs) {
  if (!hasColours) return ColourMode::None;
  if (colours >= 256 && pairs >= 257) return ColourMode::Full;
  if (colours >= 16 && pairs >= 257) return ColourMode::Sixteen;
  if (colours >= 8 && pairs >= 64) return ColourMode::Eight;
  return ColourMode::None;
}

const char* ColourModeName(ColourMode mode) {
  switch (mode) {
    case ColourMode::Full: return "256";
    case ColourMode::Sixteen: return "16";
    case ColourMode::Eight: return "8 + bold";
    case ColourMode::None: return "none";
  }
  return "none";
}

std::vector<ColourPair> ColourPairs(ColourMode mode) {
  std::vector<ColourPair> pairs;
  switch (mode) {
    case ColourMode::None:
      break;
    case ColourMode::Eight:
      // Pair 0 is the terminal's own colours and cannot be changed.
      for (int b = 0; b < 8; ++b)
        for (int f = 0; f < 8; ++f)
          if (b * 8 + f)
            pairs.push_back({static_cast<short>(b * 8 + f), kCurses16Colour[f], kCurses16Colour[b]});
      break;
    case ColourMode::Sixteen:
    case ColourMode::Full: {
      const auto& table = mode == ColourMode::Full ? kXterm256Colour : kCurses16Colour;
      for (int b = 0; b < 16; ++b)
        for (int f = 0; f < 16; ++f)
          pairs.push_back({static_cast<short>(1 + b * 16 + f), table[f], table[b]});
      break;
    }
  }
  return pairs;
}

CellLook LookOf(ColourMode mode, int fg, int bg) {
  CellLook look;
  fg &= 15;
  bg &= 15;
  switch (mode) {
    case ColourMode::Full:
    case ColourMode::Sixteen:
      look.pair = static_cast<short>(1 + bg * 16 + fg);
      break;
    case ColourMode::Eight: {
      int f = fg & 7, b = bg & 7;
      if (fg >= 8) look.bold = true;
      if (f == b && fg < 8) {
        // Pair 0 is the terminal's own colours; black on black has no pair of its own.
        look.blank = true;
        f = 7;
      }
      look.pair = static_cast<short>(b * 8 + f);
      if (look.pair == 0) {  // dark grey on black: the nearest pair is light grey
        look.pair = 7;
        look.bold = false;
      }
      break;
    }
    case ColourMode::None:
      if (kLuminance[bg] > kLuminance[fg]) look.reverse = true;
      if (fg >= 8 && kLuminance[bg] <= kLuminance[fg]) look.bold = true;
      look.blank = fg == bg;
      break;
  }
  return look;
}

}  // namespace velgra::terminal
