#pragma once
// Screen fonts: 8-pixel-wide glyphs for the 256 CP437 codes, one byte a row (bit 7 = leftmost).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace velgra {

struct BitmapFont {
  int width = 8;
  int height = 8;
  std::vector<std::uint8_t> rows;  // 256 * height bytes
  bool fromFile = false;           // read from an installed font rather than made from ours
  const std::uint8_t* Glyph(std::uint8_t code) const { return rows.data() + code * height; }
};

// Our own 8x8 font (printable ASCII and a few shapes); used for CGA text and keyboard symbols.
const BitmapFont& Font8x8();
// The font for a character cell height: 8 (ours), 14 (Terminus 14) or 19 (Terminus 16 centred),
// loaded from the installed font package on first use; falls back to the 8x8 font stretched.
const BitmapFont& FontForCell(int cellHeight);

// The 8x8 font stretched to a cell height, each cell row taking the nearest glyph row.
BitmapFont StretchedFont8x8(int cellHeight);
// Reads the CP437 glyphs from a bitmap font file (8 pixels wide, centred in the cell, the spare
// rows blank except that line-drawing and block characters 179-223 extend to the cell edges);
// the stretched 8x8 font when the file cannot be used.
BitmapFont LoadCellFont(const std::string& path, int cellHeight);
// LoadCellFont through a cache of the finished glyph table in cacheDir (none when it is empty),
// so a session need not inflate and parse the font file again: an entry serves only while the
// font file keeps its size, time stamp and file number. Failing to keep an entry is no error.
BitmapFont LoadCellFontCached(const std::string& path, int cellHeight, const std::string& cacheDir);
// $XDG_CACHE_HOME/velgra, else $HOME/.cache/velgra; empty when neither is set.
std::string FontCacheDir();

}  // namespace velgra
