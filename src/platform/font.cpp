#include "platform/font.h"

#include <ft2build.h>
#include <zlib.h>
#include FT_FREETYPE_H

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "base/cp437.h"

namespace velgra {
namespace {

constexpr const char* kTerminus14 = "/usr/share/fonts/X11/misc/ter-u14n_unicode.pcf.gz";
constexpr const char* kTerminus16 = "/usr/share/fonts/X11/misc/ter-u16n_unicode.pcf.gz";

// FreeType, loaded the first time a font file is read: most starts take the glyphs from the
// cache and so skip loading it and the libraries it brings (libpng, brotli). The table's types
// come from FreeType's own declarations, so a call through it is checked as a call of the
// function itself.
#define VELGRA_FT_FUNCTIONS(X)                                                            \
  X(Init_FreeType) X(Done_FreeType) X(New_Memory_Face) X(Done_Face) X(Select_Charmap) \
  X(Select_Size) X(Set_Pixel_Sizes) X(Get_Char_Index) X(Load_Glyph)

struct FreeType {
#define VELGRA_FT_MEMBER(name) decltype(&FT_##name) name = nullptr;
  VELGRA_FT_FUNCTIONS(VELGRA_FT_MEMBER)
#undef VELGRA_FT_MEMBER
};

// The functions, or nullptr where the library (Debian: libfreetype6) or one of them is missing.
const FreeType* LoadFreeType() {
  static const FreeType* const loaded = []() -> const FreeType* {
    // Never closed: the glyph tables are copied out, but a later font read uses it again.
    void* handle = dlopen("libfreetype.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return nullptr;
    static FreeType ft;
#define VELGRA_FT_RESOLVE(fn)                                           \
  ft.fn = reinterpret_cast<decltype(ft.fn)>(dlsym(handle, "FT_" #fn)); \
  if (!ft.fn) return nullptr;
    VELGRA_FT_FUNCTIONS(VELGRA_FT_RESOLVE)
#undef VELGRA_FT_RESOLVE
    return &ft;
  }();
  return loaded;
}

struct LibraryCloser {
  const FreeType* ft;
  void operator()(FT_Library lib) const { ft->Done_FreeType(lib); }
};
struct FaceCloser {
  const FreeType* ft;
  void operator()(FT_Face face) const { ft->Done_Face(face); }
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
  const FreeType* ft = LoadFreeType();
  if (!ft) return false;
  FT_Library rawLib = nullptr;
  if (ft->Init_FreeType(&rawLib) != 0) return false;
  LibraryPtr lib(rawLib, LibraryCloser{ft});
  FT_Face rawFace = nullptr;
  if (ft->New_Memory_Face(lib.get(), data.data(), static_cast<FT_Long>(data.size()), 0, &rawFace) !=
      0)
    return false;
  FacePtr face(rawFace, FaceCloser{ft});
  if (ft->Select_Charmap(face.get(), FT_ENCODING_UNICODE) != 0) return false;
  if (face->num_fixed_sizes > 0) {
    if (ft->Select_Size(face.get(), 0) != 0) return false;
  } else if (ft->Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(cellHeight)) != 0) {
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
    const FT_UInt index = ft->Get_Char_Index(face.get(), cp);
    if (index == 0) continue;
    if (ft->Load_Glyph(face.get(), index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) continue;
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

// ---- the glyph-table cache ----

constexpr char kCacheMagic[8] = {'V', 'G', 'C', 'E', 'L', 'L', '1', '\n'};

// What names the font file's present content: an entry made from other content is stale.
struct CacheKey {
  char magic[8];
  std::int64_t size, seconds, nanoseconds, inode, device;
  std::int32_t cellHeight, pathLength;
};

bool KeyOf(const std::string& path, int cellHeight, CacheKey& key) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  std::memset(&key, 0, sizeof key);
  std::memcpy(key.magic, kCacheMagic, sizeof key.magic);
  key.size = st.st_size;
  key.seconds = st.st_mtim.tv_sec;
  key.nanoseconds = st.st_mtim.tv_nsec;
  key.inode = static_cast<std::int64_t>(st.st_ino);
  key.device = static_cast<std::int64_t>(st.st_dev);
  key.cellHeight = cellHeight;
  key.pathLength = static_cast<std::int32_t>(path.size());
  return true;
}

// One entry per font file and cell height; the key inside tells whether it still holds.
std::string EntryName(const std::string& cacheDir, const std::string& path, int cellHeight) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  for (char& c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_')) c = '_';
  return cacheDir + "/cell" + std::to_string(cellHeight) + "-" + name;
}

// The entry's bytes: the key, the font file's path, the glyph rows.
std::string EntryBytes(const CacheKey& key, const std::string& path, const BitmapFont& font) {
  std::string bytes(reinterpret_cast<const char*>(&key), sizeof key);
  bytes += path;
  bytes.append(reinterpret_cast<const char*>(font.rows.data()), font.rows.size());
  return bytes;
}

bool ReadEntry(const std::string& entry, const CacheKey& key, const std::string& path,
               int cellHeight, BitmapFont& font) {
  const std::size_t rows = 256 * static_cast<std::size_t>(cellHeight);
  const std::size_t want = sizeof key + path.size() + rows;
  const int fd = open(entry.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::string bytes(want + 1, '\0');
  std::size_t got = 0;
  for (;;) {
    const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
    if (got == bytes.size()) break;
  }
  close(fd);
  if (got != want) return false;
  if (std::memcmp(bytes.data(), &key, sizeof key) != 0) return false;
  if (bytes.compare(sizeof key, path.size(), path) != 0) return false;
  font.width = 8;
  font.height = cellHeight;
  font.rows.assign(bytes.begin() + static_cast<std::ptrdiff_t>(sizeof key + path.size()),
                   bytes.begin() + static_cast<std::ptrdiff_t>(want));
  font.fromFile = true;
  return true;
}

// Written beside the entry and renamed over it, so a reader sees a whole entry or none.
void WriteEntry(const std::string& cacheDir, const std::string& entry, const std::string& bytes) {
  const std::size_t slash = cacheDir.find_last_of('/');
  if (slash != std::string::npos && slash > 0) mkdir(cacheDir.substr(0, slash).c_str(), 0700);
  mkdir(cacheDir.c_str(), 0700);
  const std::string temporary = entry + "." + std::to_string(getpid()) + ".new";
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  std::size_t put = 0;
  while (put < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + put, bytes.size() - put);
    if (n <= 0) break;
    put += static_cast<std::size_t>(n);
  }
  const bool whole = close(fd) == 0 && put == bytes.size();
  if (!whole || rename(temporary.c_str(), entry.c_str()) != 0) unlink(temporary.c_str());
}

}  // namespace

BitmapFont LoadCellFontCached(const std::string& path, int cellHeight, const std::string& cacheDir) {
  CacheKey key;
  if (cacheDir.empty() || cellHeight <= 0 || !KeyOf(path, cellHeight, key))
    return LoadCellFont(path, cellHeight);
  const std::string entry = EntryName(cacheDir, path, cellHeight);
  BitmapFont font;
  if (ReadEntry(entry, key, path, cellHeight, font)) return font;
  font = LoadCellFont(path, cellHeight);
  // Only a font read from the file is kept: the fallback costs nothing to make.
  CacheKey after;
  if (font.fromFile && KeyOf(path, cellHeight, after) && std::memcmp(&after, &key, sizeof key) == 0)
    WriteEntry(cacheDir, entry, EntryBytes(key, path, font));
  return font;
}

std::string FontCacheDir() {
  if (const char* x = std::getenv("XDG_CACHE_HOME"); x != nullptr && x[0] == '/')
    return std::string(x) + "/velgra";
  if (const char* h = std::getenv("HOME"); h != nullptr && h[0] == '/')
    return std::string(h) + "/.cache/velgra";
  return {};
}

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
    static const BitmapFont font = LoadCellFontCached(kTerminus14, 14, FontCacheDir());
    return font;
  }
  if (cellHeight == 19) {
    static const BitmapFont font = LoadCellFontCached(kTerminus16, 19, FontCacheDir());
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
