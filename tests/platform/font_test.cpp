#include "platform/font.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <bit>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace velgra {
namespace {

constexpr const char* kTerminus14 = "/usr/share/fonts/X11/misc/ter-u14n_unicode.pcf.gz";
constexpr const char* kTerminus16 = "/usr/share/fonts/X11/misc/ter-u16n_unicode.pcf.gz";

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Inflated(const std::string& path) {
  gzFile in = gzopen(path.c_str(), "rb");
  std::string out;
  char buf[4096];
  for (int got; in != nullptr && (got = gzread(in, buf, sizeof buf)) > 0;) out.append(buf, got);
  if (in != nullptr) gzclose(in);
  return out;
}

std::vector<std::uint8_t> GlyphRows(const BitmapFont& f, int code) {
  const std::uint8_t* g = f.Glyph(static_cast<std::uint8_t>(code));
  return {g, g + f.height};
}

bool Blank(const BitmapFont& f, int code) {
  for (std::uint8_t row : GlyphRows(f, code))
    if (row) return false;
  return true;
}

TEST(Font8x8, EveryPrintableAsciiCharacterHasItsOwnGlyph) {
  const BitmapFont& f = Font8x8();
  ASSERT_EQ(f.height, 8);
  ASSERT_EQ(f.rows.size(), 256u * 8u);
  EXPECT_TRUE(Blank(f, ' '));
  std::set<std::vector<std::uint8_t>> shapes;
  for (int c = 33; c <= 126; ++c) {
    EXPECT_FALSE(Blank(f, c)) << static_cast<char>(c);
    EXPECT_TRUE(shapes.insert(GlyphRows(f, c)).second)
        << "same shape twice: " << static_cast<char>(c);
  }
}

TEST(Font8x8, LettersLeaveTheRightColumnsBlank) {
  // Column 7 stays clear so that neighbouring letters never touch.
  const BitmapFont& f = Font8x8();
  for (int c = 33; c <= 126; ++c) {
    if (c == '_') continue;  // underscores join into a line
    for (std::uint8_t row : GlyphRows(f, c)) EXPECT_EQ(row & 1, 0) << static_cast<char>(c);
  }
}

// Which cell edges a line-drawing character touches and with how many pixels (1 single, 2 double).
TEST(Font8x8, LineDrawingCharactersJoinAtTheCellEdges) {
  struct Case {
    int code, up, down, left, right;
  };
  const Case cases[] = {
      {179, 1, 1, 0, 0},  // vertical
      {196, 0, 0, 1, 1},  // horizontal
      {197, 1, 1, 1, 1},  // cross
      {186, 2, 2, 0, 0},  // double vertical
      {205, 0, 0, 2, 2},  // double horizontal
      {201, 0, 2, 0, 2},  // double top-left corner
      {206, 2, 2, 2, 2},  // double cross
      {209, 0, 1, 2, 2},  // double horizontal, single down
      {182, 2, 2, 1, 0},  // double vertical, single left
      {217, 1, 0, 1, 0},  // bottom-right corner
  };
  const BitmapFont& f = Font8x8();
  auto bits = [](std::uint8_t v) { return std::popcount(v); };
  for (const Case& c : cases) {
    const std::uint8_t* g = f.Glyph(static_cast<std::uint8_t>(c.code));
    int left = 0, right = 0;
    for (int r = 0; r < 8; ++r) {
      left += (g[r] >> 7) & 1;
      right += g[r] & 1;
    }
    EXPECT_EQ(bits(g[0]), c.up) << c.code;
    EXPECT_EQ(bits(g[7]), c.down) << c.code;
    EXPECT_EQ(left, c.left) << c.code;
    EXPECT_EQ(right, c.right) << c.code;
  }
  // The double cross is four corners: its centre is open.
  EXPECT_EQ(f.Glyph(206)[3] & 0x10, 0);
  EXPECT_EQ(bits(f.Glyph(219)[0]) + bits(f.Glyph(219)[7]), 16);
}

TEST(CellFonts, CellEightIsOurFont) { EXPECT_EQ(&FontForCell(8), &Font8x8()); }

TEST(CellFonts, FourteenAndNineteenRowCellsHaveGlyphs) {
  for (int h : {14, 19}) {
    const BitmapFont& f = FontForCell(h);
    ASSERT_EQ(f.height, h);
    ASSERT_EQ(f.rows.size(), 256u * h);
    EXPECT_TRUE(Blank(f, ' '));
    for (int c = 33; c <= 126; ++c) EXPECT_FALSE(Blank(f, c)) << h << " " << static_cast<char>(c);
  }
}

TEST(CellFonts, TerminusIsReadWhenInstalled) {
  if (!std::filesystem::exists(kTerminus14) || !std::filesystem::exists(kTerminus16))
    GTEST_SKIP() << "xfonts-terminus is not installed";
  EXPECT_TRUE(FontForCell(14).fromFile);
  const BitmapFont& f = FontForCell(19);
  EXPECT_TRUE(f.fromFile);
  // 16-row glyphs centred: one blank row above, two below, for letters and signs alike.
  for (int c = 32; c <= 126; ++c) {
    const std::uint8_t* g = f.Glyph(static_cast<std::uint8_t>(c));
    EXPECT_EQ(g[0] | g[17] | g[18], 0) << static_cast<char>(c);
  }
  // Line-drawing characters run to the cell edges so that boxes join.
  EXPECT_NE(f.Glyph(179)[0], 0);
  EXPECT_NE(f.Glyph(179)[18], 0);
  // Code page 437 is mapped, not Latin-1: 0xB3 is a vertical line, not a superscript three.
  EXPECT_EQ(f.Glyph(179)[9], f.Glyph(179)[2]);
}

TEST(CellFonts, MissingFileFallsBackToOurFontStretched) {
  const BitmapFont f = LoadCellFont("/nonexistent/font.pcf.gz", 14);
  EXPECT_FALSE(f.fromFile);
  EXPECT_EQ(f.height, 14);
  EXPECT_EQ(f.rows, StretchedFont8x8(14).rows);
  EXPECT_FALSE(Blank(f, 'A'));

  // Nearest rows: doubling the height doubles every row.
  const BitmapFont tall = StretchedFont8x8(16);
  for (int c = 0; c < 256; ++c)
    for (int r = 0; r < 16; ++r)
      ASSERT_EQ(tall.Glyph(static_cast<std::uint8_t>(c))[r],
                Font8x8().Glyph(static_cast<std::uint8_t>(c))[r / 2]);
}

TEST(CellFonts, AFileThatIsNotAFontFallsBack) {
  const std::string path = ::testing::TempDir() + "/not_a_font.pcf.gz";
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not a font", f);
    std::fclose(f);
  }
  const BitmapFont f = LoadCellFont(path, 19);
  EXPECT_FALSE(f.fromFile);
  EXPECT_EQ(f.rows, StretchedFont8x8(19).rows);
  std::remove(path.c_str());
}

// The file is inflated by us and the face made from memory; a plain copy of the same font must give
// the same glyphs, and a compressed file cut short must not pass for a font.
TEST(CellFonts, CompressedAndPlainFilesGiveTheSameGlyphsAndACutFileFallsBack) {
  if (!std::filesystem::exists(kTerminus14) || !std::filesystem::exists(kTerminus16))
    GTEST_SKIP() << "xfonts-terminus is not installed";
  const std::string dir = ::testing::TempDir();
  for (auto [path, cell] : {std::pair{kTerminus14, 14}, std::pair{kTerminus16, 19}}) {
    const BitmapFont packed = LoadCellFont(path, cell);
    ASSERT_TRUE(packed.fromFile) << path;
    EXPECT_EQ(packed.rows, FontForCell(cell).rows) << path;

    const std::string plain = dir + "/plain.pcf";
    const std::string pcf = Inflated(path);
    ASSERT_GT(pcf.size(), FileBytes(path).size()) << path;
    WriteFile(plain, pcf);
    const BitmapFont fromPlain = LoadCellFont(plain, cell);
    EXPECT_TRUE(fromPlain.fromFile) << path;
    EXPECT_EQ(fromPlain.rows, packed.rows) << path;

    const std::string cut = dir + "/cut.pcf.gz";
    const std::string gz = FileBytes(path);
    WriteFile(cut, gz.substr(0, gz.size() / 2));
    const BitmapFont fromCut = LoadCellFont(cut, cell);
    EXPECT_FALSE(fromCut.fromFile) << path;
    EXPECT_EQ(fromCut.rows, StretchedFont8x8(cell).rows) << path;
    std::remove(plain.c_str());
    std::remove(cut.c_str());
  }
}

// The cache hands back exactly what the font file gives, and never a table made from other
// content: a replaced font file, a damaged entry or a cache that cannot be written all end in a
// table read from the file as it is now.
TEST(CellFonts, CachedTablesAreTheFileGlyphsAndFollowTheFile) {
  if (!std::filesystem::exists(kTerminus14) || !std::filesystem::exists(kTerminus16))
    GTEST_SKIP() << "xfonts-terminus is not installed";
  const std::string dir = ::testing::TempDir() + "/font_cache_test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string cache = dir + "/cache/velgra";  // made, parent and all, on first use
  const std::string font = dir + "/font.pcf.gz";
  const BitmapFont sixteen = LoadCellFont(kTerminus16, 19);
  const BitmapFont fourteen = LoadCellFont(kTerminus14, 19);
  ASSERT_TRUE(sixteen.fromFile && fourteen.fromFile);
  ASSERT_NE(sixteen.rows, fourteen.rows);

  auto expectFont = [&](const BitmapFont& want, const char* when) {
    const BitmapFont got = LoadCellFontCached(font, 19, cache);
    EXPECT_TRUE(got.fromFile) << when;
    EXPECT_EQ(got.height, 19) << when;
    EXPECT_EQ(got.rows, want.rows) << when;
  };
  WriteFile(font, FileBytes(kTerminus16));
  expectFont(sixteen, "building the entry");
  const std::vector<std::filesystem::path> entries(std::filesystem::directory_iterator(cache), {});
  ASSERT_EQ(entries.size(), 1u);
  expectFont(sixteen, "from the entry");

  // Another font under the same name: the entry no longer holds.
  std::filesystem::remove(font);
  WriteFile(font, FileBytes(kTerminus14));
  expectFont(fourteen, "after the file was replaced");
  expectFont(fourteen, "from the new entry");

  // An entry cut short, or one with bytes to spare, is passed over.
  const std::string entry = entries.front().string();
  const std::string good = FileBytes(entry);
  WriteFile(entry, good.substr(0, good.size() - 1));
  expectFont(fourteen, "after the entry was cut");
  WriteFile(entry, good + "x");
  expectFont(fourteen, "after the entry grew");

  // A cache that cannot be made, and another cell height, change nothing.
  EXPECT_EQ(LoadCellFontCached(font, 19, dir + "/font.pcf.gz/cache").rows, fourteen.rows);
  EXPECT_EQ(LoadCellFontCached(font, 14, cache).rows, LoadCellFont(kTerminus14, 14).rows);
  EXPECT_EQ(LoadCellFontCached(font, 19, "").rows, fourteen.rows);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace velgra
