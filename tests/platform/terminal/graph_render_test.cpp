#include "platform/terminal/graph_render.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/graphics_screen.h"

namespace velgra::terminal {
namespace {

constexpr std::array<std::uint8_t, 16> kIdentity = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

Palette PcPalette() {
  Palette p;
  for (int i = 0; i < 16; ++i) p[i] = PcColour(i);
  return p;
}

struct Image {
  int width, height;
  std::vector<std::uint8_t> pixels;
  Image(int w, int h, std::uint8_t fill = 0) : width(w), height(h), pixels(w * h, fill) {}
  void Set(int x, int y, std::uint8_t v) { pixels[y * width + x] = v; }
  PixelView View() const { return {pixels.data(), width, height}; }
};

TEST(RenderCells, MostCommonColourIsBackgroundNextIsForeground) {
  Image img(2, 4, 1);  // one braille cell, one pixel a dot
  img.Set(0, 0, 14);
  img.Set(1, 3, 14);
  img.Set(1, 1, 4);  // a third colour still shows, in the foreground colour
  auto cells = RenderCells(img.View(), kIdentity, CellStyle::Braille, 1, 1);
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0].bg, 1);
  EXPECT_EQ(cells[0].fg, 14);
  EXPECT_EQ(cells[0].glyph, static_cast<char32_t>(0x2800 + 0x01 + 0x80 + 0x10));
}

TEST(RenderCells, BrailleDotsFollowTheUnicodeNumbering) {
  struct Dot {
    int x, y;
    unsigned bit;
  };
  const Dot dots[] = {{0, 0, 0x01}, {0, 1, 0x02}, {0, 2, 0x04}, {1, 0, 0x08},
                      {1, 1, 0x10}, {1, 2, 0x20}, {0, 3, 0x40}, {1, 3, 0x80}};
  for (const Dot& d : dots) {
    Image img(2, 4, 0);
    img.Set(d.x, d.y, 15);
    auto cells = RenderCells(img.View(), kIdentity, CellStyle::Braille, 1, 1);
    EXPECT_EQ(cells[0].glyph, static_cast<char32_t>(0x2800 + d.bit)) << d.x << "," << d.y;
    EXPECT_EQ(cells[0].fg, 15);
    EXPECT_EQ(cells[0].bg, 0);
  }
}

TEST(RenderCells, QuadrantBlocks) {
  const struct {
    std::uint8_t tl, tr, bl, br;
    char32_t glyph;
  } cases[] = {{1, 0, 0, 0, U'\u2598'}, {0, 1, 0, 0, U'\u259D'}, {0, 0, 1, 0, U'\u2596'},
               {0, 0, 0, 1, U'\u2597'}, {1, 1, 0, 0, U'\u2580'}, {1, 0, 1, 0, U'\u258C'},
               {1, 0, 0, 1, U'\u259A'}, {0, 0, 1, 1, U'\u2584'}};
  for (const auto& c : cases) {
    Image img(2, 2, 0);
    img.Set(0, 0, c.tl ? 2 : 0);
    img.Set(1, 0, c.tr ? 2 : 0);
    img.Set(0, 1, c.bl ? 2 : 0);
    img.Set(1, 1, c.br ? 2 : 0);
    auto cells = RenderCells(img.View(), kIdentity, CellStyle::Quadrant, 1, 1);
    EXPECT_EQ(cells[0].glyph, c.glyph);
  }
}

TEST(RenderCells, InkWinsWhereItIsTheMajority) {
  // Three quarters of the cell is white: white becomes the background and the black quarter
  // is drawn in black, so the picture still reads right.
  Image img(2, 2, 15);
  img.Set(1, 1, 0);
  auto cells = RenderCells(img.View(), kIdentity, CellStyle::Quadrant, 1, 1);
  EXPECT_EQ(cells[0].bg, 15);
  EXPECT_EQ(cells[0].fg, 0);
  EXPECT_EQ(cells[0].glyph, U'\u2597');
}

TEST(RenderCells, OnePixelLinesSurviveShrinking) {
  Image img(640, 480, 1);  // blue VGA screen
  for (int x = 0; x < 640; ++x) img.Set(x, 241, 14);
  for (int y = 0; y < 480; ++y) img.Set(333, y, 12);
  const int cols = 80, rows = 30;  // 4x4 pixels a braille dot
  auto cells = RenderCells(img.View(), kIdentity, CellStyle::Braille, cols, rows);
  const int lineRow = 241 * rows / 480, lineCol = 333 * cols / 640;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const GraphCell& cell = cells[r * cols + c];
      EXPECT_EQ(cell.bg, 1);
      const bool ink = r == lineRow || c == lineCol;
      EXPECT_EQ(cell.glyph != U' ', ink) << r << "," << c;
    }
  // The horizontal line sits in dot row 0 of its cells (pixel 241 of rows 240..255).
  const GraphCell& onLine = cells[lineRow * cols + 3];
  EXPECT_EQ(onLine.fg, 14);
  EXPECT_EQ(onLine.glyph, static_cast<char32_t>(0x2800 + 0x01 + 0x08));
}

TEST(RenderCells, ColoursThatLookAlikeAreOne) {
  // Palette value 0 set to the blue of value 1: a cell of both is plain blue.
  Image img(2, 4, 0);
  img.Set(0, 0, 1);
  std::array<std::uint8_t, 16> colourOf = kIdentity;
  colourOf[0] = 1;
  auto cells = RenderCells(img.View(), colourOf, CellStyle::Braille, 1, 1);
  EXPECT_EQ(cells[0].glyph, U' ');
  EXPECT_EQ(cells[0].bg, 1);
}

TEST(RenderCells, SmallScreenOnManyCellsStillCoversEveryCell) {
  Image img(3, 2, 0);
  img.Set(2, 1, 7);
  auto cells = RenderCells(img.View(), kIdentity, CellStyle::Braille, 30, 20);
  ASSERT_EQ(cells.size(), 600u);
  EXPECT_EQ(cells[19 * 30 + 29].bg, 7);  // the bottom right pixel fills its corner
  EXPECT_EQ(cells[0].bg, 0);
}

// The characters of one row of cells, blanks for the rest.
std::u32string RowText(const std::vector<GraphCell>& cells, int cols, int row) {
  std::u32string out;
  for (int c = 0; c < cols; ++c) out += cells[row * cols + c].glyph;
  return out;
}

TEST(OverlayText, RunsGoToTheCellsTheirBoxesCover) {
  struct Case {
    const char* what;
    int cols, rows;
    std::vector<TextRun> runs;
    int row;
    std::u32string text;  // the row from its first column
  };
  const Case cases[] = {
      // 640x480 on 80x24 cells: 8x20 pixels a cell, one character a cell.
      {"same size", 80, 24, {{16, 40, 8, 19, "0.0", 14}}, 2, U"  0.0"},
      // Cells half as wide as the characters: the run is centred on the cells its box covers.
      {"wide cells", 160, 24, {{16, 40, 8, 19, "ab", 14}}, 2, U"     ab"},
      // Cells wider than the characters: neighbours move right, a word gap stays.
      {"narrow cells", 40, 24, {{0, 0, 8, 19, "Chi =", 15}, {48, 0, 8, 19, "0.56", 15}}, 0,
       U"Chi = 0.56"},
      {"no gap", 40, 24, {{0, 0, 8, 19, "h = ct", 15}, {48, -4, 8, 19, "2", 15}}, 0, U"h = ct2"},
      // The row of the box's middle; the right edge pushes the run back in.
      {"edge", 20, 12, {{600, 100, 8, 19, "4.00", 15}}, 2, std::u32string(16, U' ') + U"4.00"},
      // Screen-font codes become their Unicode characters.
      {"cp437", 80, 24, {{0, 460, 8, 19, "\xE3r\xFD", 15}}, 23, U"\u03C0r\u00B2"},
  };
  for (const Case& c : cases) {
    std::vector<GraphCell> cells(c.cols * c.rows, GraphCell{U' ', 3, 1});
    OverlayText(cells, c.cols, c.rows, 640, 480, c.runs, kIdentity);
    const std::u32string row = RowText(cells, c.cols, c.row);
    EXPECT_EQ(row.substr(0, c.text.size()), c.text) << c.what;
    EXPECT_EQ(row.find_first_not_of(U' ', c.text.size()), std::u32string::npos) << c.what;
    const std::size_t at = c.text.find_first_not_of(U' ');
    EXPECT_EQ(cells[c.row * c.cols + at].fg, c.runs[0].colour) << c.what;
    EXPECT_EQ(cells[c.row * c.cols + at].bg, 1) << c.what;  // the ground the cells had
  }
}

TEST(RenderCellsWithText, TheTextsInkLeavesThePicture) {
  // "AB" in yellow on a green field, its box over rows 1 and 2 of 20-pixel cells, a red line
  // through row 1.
  GraphicsScreen screen;
  screen.SetMode(GraphicsMode::Vga);
  screen.FillRectangle(0, 0, 639, 479, 2);
  screen.Line(0, 25, 639, 25, 4);
  for (int y = 30; y < 49; ++y)
    for (int x = 16; x < 32; ++x)
      if ((x + y) % 3 == 0) screen.SetPixel(x, y, 14);
  screen.AddTextRun(TextRun{16, 30, 8, 19, "AB", 14});
  const PixelView view{screen.Pixels().data(), screen.Width(), screen.Height()};
  const auto cells = RenderCellsWithText(view, screen.TextRuns(), kIdentity, CellStyle::Braille, 80, 24);
  EXPECT_EQ(cells[1 * 80 + 2], (GraphCell{U'A', 14, 2}));
  EXPECT_EQ(cells[1 * 80 + 3], (GraphCell{U'B', 14, 2}));
  for (int c = 0; c < 80; ++c) {
    if (c != 2 && c != 3) {
      EXPECT_EQ(cells[80 + c].fg, 4) << c;  // the line beside the letters
    }
    EXPECT_EQ(cells[2 * 80 + c], (GraphCell{U' ', 2, 2})) << c;  // no yellow dots below them
  }
}

TEST(FitBox, KeepsTheShapeAndCentres) {
  Box b = FitBox(200, 50, 0.5, 4.0 / 3.0);  // wide terminal: full height
  EXPECT_EQ(b.height, 50);
  EXPECT_EQ(b.width, 133);
  EXPECT_EQ(b.x, 33);
  EXPECT_EQ(b.y, 0);
  b = FitBox(80, 50, 0.5, 4.0 / 3.0);  // tall terminal: full width
  EXPECT_EQ(b.width, 80);
  EXPECT_EQ(b.height, 30);
  EXPECT_EQ(b.y, 10);
  b = FitBox(1000, 1000, 1.0, 4.0 / 3.0);  // pixels
  EXPECT_EQ(b.width, 1000);
  EXPECT_EQ(b.height, 750);
}

TEST(NearestPcColour, MapsPaletteValues) {
  for (int i = 0; i < 16; ++i) EXPECT_EQ(NearestPcColour(PcColour(i)), i);
  EXPECT_EQ(NearestPcColour(0x0000B0), 1);
  EXPECT_EQ(NearestPcColour(0xFAFAF0), 15);
}

std::string Registers(const Palette& p) {
  std::string s;
  for (int i = 0; i < 16; ++i) {
    auto pct = [](std::uint32_t v) { return std::to_string(static_cast<int>(v * 100 / 255.0 + 0.5)); };
    s += "#" + std::to_string(i) + ";2;" + pct((p[i] >> 16) & 255) + ";" + pct((p[i] >> 8) & 255) +
         ";" + pct(p[i] & 255);
  }
  return s;
}

TEST(EncodeSixel, TinyImage) {
  Image img(2, 2, 0);
  img.Set(1, 0, 1);
  img.Set(0, 1, 1);
  const Palette p = PcPalette();
  const std::string expected = "\x1bP0;1;0q\"1;1;2;2" + Registers(p) + "#0@A$#1A@\x1b\\";
  EXPECT_EQ(EncodeSixel(img.View(), p, 2, 2), expected);
  EXPECT_NE(Registers(p).find("#1;2;0;0;67"), std::string::npos);  // 0000AA in percent
}

TEST(EncodeSixel, ScalesRunLengthCodesAndSplitsBands) {
  Image img(2, 1, 0);
  img.Set(1, 0, 4);
  const Palette p = PcPalette();
  // 2x1 scaled to 4x2: each pixel two columns and two rows (sixel bits 1 and 2: 'B').
  EXPECT_EQ(EncodeSixel(img.View(), p, 4, 2), "\x1bP0;1;0q\"1;1;4;2" + Registers(p) + "#0BB$#4??BB\x1b\\");

  Image wide(40, 7, 2);
  std::string s = EncodeSixel(wide.View(), p, 40, 7);
  const std::string body = s.substr(s.find(Registers(p)) + Registers(p).size());
  // Two bands: six rows, then one; runs as !n.
  EXPECT_EQ(body, "#2!40~-#2!40@\x1b\\");
}

TEST(EncodeSixel, FullScreenStaysCompact) {
  Image img(640, 480, 1);
  for (int i = 0; i < 640; ++i) {
    img.Set(i, (i * 3) % 480, 14);
    img.Set(i, 100, 15);
  }
  std::string s = EncodeSixel(img.View(), PcPalette(), 640, 480);
  EXPECT_EQ(s.rfind("\x1bP0;1;0q", 0), 0u);
  EXPECT_EQ(s.substr(s.size() - 2), "\x1b\\");
  EXPECT_EQ(std::count(s.begin(), s.end(), '-'), 79);  // 80 bands
  EXPECT_LT(s.size(), 40000u);
}

// Lines one pixel wide, every fifth row (or column), in turn yellow and light red on blue.
Image Lines(bool horizontal) {
  Image img(640, 480, 1);
  for (int i = 2; i < (horizontal ? 480 : 640); i += 5)
    for (int j = 0; j < (horizontal ? 640 : 480); ++j) {
      const std::uint8_t colour = (i / 5) % 2 ? 12 : 14;
      if (horizontal) img.Set(j, i, colour);
      else img.Set(i, j, colour);
    }
  return img;
}

TEST(ScaleKeepingInk, ReductionKeepsEveryOnePixelLine) {
  const Palette p = PcPalette();
  // 484x329 pixels (an 80x25 xterm) as it is, and the 4:3 box the screen takes in it.
  const Box fitted = FitBox(484, 329 - 329 / 25, 1.0, 4.0 / 3.0);
  for (const auto& [w, h] : {std::pair{484, 329}, std::pair{fitted.width, fitted.height}}) {
    for (bool horizontal : {true, false}) {
      const Image img = Lines(horizontal);
      const std::vector<std::uint8_t> out = ScaleKeepingInk(img.View(), p, w, h);
      ASSERT_EQ(out.size(), static_cast<std::size_t>(w) * h);
      const int across = horizontal ? h : w, along = horizontal ? w : h;
      const int source = horizontal ? 480 : 640;
      for (int i = 2; i < source; i += 5) {
        int at = 0;  // the new row (column) whose source rows hold line i
        while (at + 1 < across && (at + 1) * source / across <= i) ++at;
        const std::uint8_t colour = (i / 5) % 2 ? 12 : 14;
        int kept = 0;
        for (int j = 0; j < along; ++j)
          kept += out[horizontal ? at * w + j : j * w + at] == colour;
        EXPECT_EQ(kept, along) << (horizontal ? "row " : "column ") << i << " at " << w << "x" << h;
      }
      // Between lines the background stays: the picture is not smeared solid.
      const std::size_t blue = static_cast<std::size_t>(std::count(out.begin(), out.end(), 1));
      EXPECT_GT(blue, out.size() / 4);
    }
  }
}

TEST(ScaleKeepingInk, BackgroundIsTheCommonestLookAndEnlargingRepeats) {
  // Mostly white with black dots: the dots are the ink.
  Image img(4, 4, 15);
  img.Set(1, 1, 0);
  Palette p = PcPalette();
  EXPECT_EQ(ScaleKeepingInk(img.View(), p, 2, 2), (std::vector<std::uint8_t>{0, 15, 15, 15}));
  // Value 3 shows as the background white: it is no ink.
  img.Set(3, 3, 3);
  p[3] = p[15];
  EXPECT_EQ(ScaleKeepingInk(img.View(), p, 2, 2), (std::vector<std::uint8_t>{0, 15, 15, 15}));
  Image two(2, 1, 0);
  two.Set(1, 0, 4);
  EXPECT_EQ(ScaleKeepingInk(two.View(), PcPalette(), 4, 1), (std::vector<std::uint8_t>{0, 0, 4, 4}));
}

TEST(EncodeSixel, ReducedPictureKeepsAThinLine) {
  // One yellow row that nearest-pixel sampling to 3 of 8 rows would miss.
  Image img(8, 8, 1);
  for (int x = 0; x < 8; ++x) img.Set(x, 4, 14);
  const std::string s = EncodeSixel(img.View(), PcPalette(), 4, 3);
  EXPECT_NE(s.find("#14"), std::string::npos);
}

std::vector<unsigned char> FromBase64(const std::string& s) {
  std::vector<unsigned char> out;
  unsigned v = 0;
  int bits = 0;
  for (char c : s) {
    const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const char* at = std::strchr(digits, c);
    if (c == '\0' || at == nullptr) continue;
    const int d = static_cast<int>(at - digits);
    v = (v << 6) | d;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<unsigned char>(v >> bits));
    }
  }
  return out;
}

TEST(EncodeKitty, ChunksOfBase64ZlibRgb) {
  Image img(120, 90, 0);
  std::mt19937 rng(7);
  for (auto& px : img.pixels) px = static_cast<std::uint8_t>(rng() % 16);  // poorly compressible
  const Palette p = PcPalette();
  const std::string s = EncodeKitty(img.View(), p, 64, 24);

  std::vector<std::string> commands;
  for (std::size_t pos = 0; pos < s.size();) {
    ASSERT_EQ(s.compare(pos, 3, "\x1b_G"), 0);
    std::size_t end = s.find("\x1b\\", pos);
    ASSERT_NE(end, std::string::npos);
    commands.push_back(s.substr(pos + 3, end - pos - 3));
    pos = end + 2;
  }
  ASSERT_GT(commands.size(), 2u);
  std::string payload;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const std::string& c = commands[i];
    std::size_t semi = c.find(';');
    ASSERT_NE(semi, std::string::npos);
    const std::string keys = c.substr(0, semi), data = c.substr(semi + 1);
    const bool last = i + 1 == commands.size();
    if (i == 0) {
      EXPECT_NE(keys.find("a=T"), std::string::npos);
      EXPECT_NE(keys.find("f=24"), std::string::npos);
      EXPECT_NE(keys.find("o=z"), std::string::npos);
      EXPECT_NE(keys.find("s=120"), std::string::npos);
      EXPECT_NE(keys.find("v=90"), std::string::npos);
      EXPECT_NE(keys.find("c=64"), std::string::npos);
      EXPECT_NE(keys.find("r=24"), std::string::npos);
    } else {
      EXPECT_EQ(keys.find("a="), std::string::npos);  // later chunks carry only m
    }
    EXPECT_NE(keys.find(last ? "m=0" : "m=1"), std::string::npos);
    if (last) {
      EXPECT_LE(data.size(), 4096u);
    } else {
      EXPECT_EQ(data.size(), 4096u);
    }
    payload += data;
  }
  std::vector<unsigned char> packed = FromBase64(payload);
  std::vector<unsigned char> rgb(120 * 90 * 3);
  uLongf size = rgb.size();
  ASSERT_EQ(uncompress(rgb.data(), &size, packed.data(), packed.size()), Z_OK);
  ASSERT_EQ(size, rgb.size());
  for (std::size_t i = 0; i < img.pixels.size(); ++i) {
    std::uint32_t c = p[img.pixels[i]];
    ASSERT_EQ(rgb[i * 3], (c >> 16) & 255);
    ASSERT_EQ(rgb[i * 3 + 1], (c >> 8) & 255);
    ASSERT_EQ(rgb[i * 3 + 2], c & 255);
  }
}

}  // namespace
}  // namespace velgra::terminal
