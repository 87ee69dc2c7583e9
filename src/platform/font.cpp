#include "platform/font.h"

#include <ft2build.h>
#include <zlib.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "base/cp437.h"

namespace velgra {
namespace {

constexpr const char* kTerminus14 = "/usr/share/fonts/X11/misc/ter-u14n_unicode.pcf.gz";
constexpr const char* kTerminus16 = "/usr/share/fonts/X11/misc/ter-u16n_unicode.pcf.gz";

struct LibraryCloser {
  void operator()(FT_Library lib) const { FT_Done_FreeType(lib); }
};
struct FaceCloser {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using LibraryPtr = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryCloser>;
using FacePtr = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceCloser>;

// The whole content of a font file, inflated when it is gzip-compressed (gzread passes other files
// through as they are); false when it cannot be read whole. FreeType's own gzip stream starts
// inflating again from the beginning on every backward seek, which costs more than the rest of a
// session, so the file is inflated once here and the face made from memory.
bool ReadWholeFile(const std::string& path, std::vector<FT_Byte>& data) {
  gzFile in = gzopen(path.c_str(), "rb");
  if (in == nullptr) return false;
  gzbuffer(in, 64 * 1024);
  data.clear();
  std::vector<FT_Byte> chunk(64 * 1024);
  bool ok = true;
  for (;;) {
    const int got = gzread(in, chunk.data(), static_cast<unsigned>(chunk.size()));
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    data.insert(data.end(), chunk.begin(), chunk.begin() + got);
  }
  // A compressed stream cut short reads without error up to the cut; gzclose_r tells.
  if (gzclose_r(in) != Z_OK) ok = false;
  return ok && !data.empty();
}

// The glyphs of a bitmap font file for a cell, or false when the file cannot be read or its
// glyphs do not fit the cell.
bool ReadFontFile(const std::string& path, int cellHeight, BitmapFont& font) {
  // Declared before the face: FreeType reads from it for as long as the face lives.
  std::vector<FT_Byte> data;
  if (!ReadWholeFile(path, data)) return false;
  FT_Library rawLib = nullptr;
  if (FT_Init_FreeType(&rawLib) != 0) return false;
  LibraryPtr lib(rawLib);
  FT_Face rawFace = nullptr;
  if (FT_New_Memory_Face(lib.get(), data.data(), static_cast<FT_Long>(data.size()), 0, &rawFace) !=
      0)
    return false;
  FacePtr face(rawFace);
  if (FT_Select_Charmap(face.get(), FT_ENCODING_UNICODE) != 0) return false;
  if (face->num_fixed_sizes > 0) {
    if (FT_Select_Size(face.get(), 0) != 0) return false;
  } else if (FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(cellHeight)) != 0) {
    return false;
  }
  const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
  const int descent = static_cast<int>(-face->size->metrics.descender >> 6);
  const int faceHeight = ascent + descent;
  if (faceHeight <= 0 || faceHeight > cellHeight) return false;
  const int top = (cellHeight - faceHeight) / 2;

  font.width = 8;
  font.height = cellHeight;
  font.rows.assign(256 * static_cast<std::size_t>(cellHeight), 0);
  int drawn = 0;
  for (int code = 0; code < 256; ++code) {
    const char32_t cp = Cp437ToUnicode(static_cast<std::uint8_t>(code));
    if (cp == 0 || cp == U' ') continue;
    const FT_UInt index = FT_Get_Char_Index(face.get(), cp);
    if (index == 0) continue;
    if (FT_Load_Glyph(face.get(), index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) continue;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    for (unsigned r = 0; r < bm.rows; ++r) {
      const int y = top + ascent - slot->bitmap_top + static_cast<int>(r);
      if (y < 0 || y >= cellHeight) continue;
      const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(r) * bm.pitch;
      for (unsigned c = 0; c < bm.width; ++c) {
        const int x = slot->bitmap_left + static_cast<int>(c);
        if (x < 0 || x >= 8) continue;
        const bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (src[c >> 3] >> (7 - (c & 7))) & 1
                                                            : src[c] >= 128;
        if (on) font.rows[code * cellHeight + y] |= static_cast<std::uint8_t>(0x80 >> x);
      }
    }
    // Line-drawing and block characters reach the cell edges, so boxes join in taller cells.
    if (code >= 179 && code <= 223) {
      std::uint8_t* g = font.rows.data() + code * cellHeight;
      for (int y = 0; y < top; ++y) g[y] = g[top];
      for (int y = top + faceHeight; y < cellHeight; ++y) g[y] = g[top + faceHeight - 1];
    }
    ++drawn;
  }
  font.fromFile = drawn > 0;
  return font.fromFile;
}

}  // namespace

BitmapFont StretchedFont8x8(int cellHeight) {
  const BitmapFont& small = Font8x8();
  BitmapFont font;
  font.width = 8;
  font.height = std::max(cellHeight, 1);
  font.rows.assign(256 * static_cast<std::size_t>(font.height), 0);
  for (int code = 0; code < 256; ++code)
    for (int r = 0; r < font.height; ++r) {
      const int src = std::min(7, (2 * r + 1) * 8 / (2 * font.height));
      font.rows[code * font.height + r] = small.rows[code * 8 + src];
    }
  return font;
}

BitmapFont LoadCellFont(const std::string& path, int cellHeight) {
  BitmapFont font;
  if (ReadFontFile(path, cellHeight, font)) return font;
  return StretchedFont8x8(cellHeight);
}

const BitmapFont& FontForCell(int cellHeight) {
  if (cellHeight == 8) return Font8x8();
  if (cellHeight == 14) {
    static const BitmapFont font = LoadCellFont(kTerminus14, 14);
    return font;
  }
  if (cellHeight == 19) {
    static const BitmapFont font = LoadCellFont(kTerminus16, 19);
    return font;
  }
  static std::mutex mutex;
  static std::map<int, BitmapFont> others;
  std::lock_guard lock(mutex);
  auto it = others.find(cellHeight);
  if (it == others.end()) it = others.emplace(cellHeight, StretchedFont8x8(cellHeight)).first;
  return it->second;
}

}  // namespace velgra
