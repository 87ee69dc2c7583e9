// The stroke font, the EPS numbers, the PCX run-length code, the braille cells, and a plot file damaged at random.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <random>
#include <string>
#include <vector>

#include "base/char_widths.h"
#include "cairo_render.h"
#include "eps_writer.h"
#include "hpgl_reader.h"
#include "layout.h"
#include "options.h"
#include "pcx_writer.h"
#include "plotter.h"
#include "preview.h"
#include "sample_plot.h"
#include "stroke_font.h"

namespace printgl {
namespace {

TEST(StrokeFont, EveryGlyphStaysInsideItsAdvance) {
  for (int c = 33; c < 256; ++c) {
    SCOPED_TRACE(c);
    const auto code = static_cast<unsigned char>(c);
    const Glyph& g = GlyphOf(code);
    const float advance = AdvanceOf(code) * FontUnitsPerWidth;  // font units
    if (c < 127) {
      EXPECT_FALSE(g.strokes.empty());
    }
    if (g.strokes.empty()) continue;
    // The strokes start after the bearing and keep one before the next character; "j" may hook
    // back under its neighbour by the bearing.
    EXPECT_GE(g.minX + FontBearing, c == 'j' ? -FontBearing : 0);
    EXPECT_LE(g.maxX + FontBearing, advance - FontBearing + 0.01f);  // the table has four decimals
    EXPECT_GE(g.minY, -2.5f);
    EXPECT_LE(g.maxY, 9.0f);
  }
  EXPECT_TRUE(GlyphOf(' ').strokes.empty());
  EXPECT_FLOAT_EQ(AdvanceOf('i'), 1.5f * 0.3333f);
  EXPECT_FLOAT_EQ(AdvanceOf('0'), 1.5f);
  EXPECT_FLOAT_EQ(AdvanceOf('M'), 1.5f * 0.9167f);
  EXPECT_FLOAT_EQ(AdvanceOf(129), 0.0f);
  EXPECT_FLOAT_EQ(AdvanceOf(200), 1.5f);
}

// v * 100 rounded to the nearest, halves away from zero, with at most two decimals and no
// trailing zeros: the EPS coordinates as a plain conversion writes them.
std::string TwoDecimals(double v) {
  const long long r = std::llround(v * 100);
  const unsigned long long h = r < 0 ? 0ULL - static_cast<unsigned long long>(r) : static_cast<unsigned long long>(r);
  std::string s = (r < 0 ? "-" : "") + std::to_string(h / 100);
  const unsigned frac = static_cast<unsigned>(h % 100);
  if (frac != 0) s += "." + std::to_string(frac / 10) + (frac % 10 != 0 ? std::to_string(frac % 10) : "");
  return s;
}

// Every coordinate of an EPS is written as TwoDecimals writes it: at the roundings, at the
// lengths of one to four digits and beyond (the quick forms end there), signed and not.
TEST(EpsNumbers, CoordinatesAreWrittenAsAPlainConversionWritesThem) {
  std::vector<double> values = {0,        0.001,    0.004999, 0.005,     0.015,     0.125,     0.5,
                                0.994,    0.995,    1,         9.99,      9.995,     10,        99.995,
                                100,      999.99,   999.995,   1000,      9999.99,   9999.995,  10000,
                                10000.01, 12345.6,  99999.99,  999999.99, 1e6,       4294967.29, 4294967.3,
                                1e10,     4.5e13,   1e14};
  std::mt19937 random(7);
  for (int i = 0; i < 600; ++i) {
    const double magnitude = std::pow(10.0, static_cast<double>(random() % 150) / 10 - 3);  // 1e-3 to 1e12
    values.push_back(magnitude * std::uniform_real_distribution<double>(1, 10)(random));
  }
  const std::size_t n = values.size();
  for (std::size_t i = 0; i < n; ++i) values.push_back(-values[i]);
  // One stroke through every value in x, and in y in the other order; the view is the sheet
  // scaled so that a sheet unit is a point.
  Drawing d;
  for (std::size_t i = 0; i < values.size(); ++i) {
    d.xy.push_back(static_cast<float>(values[i] / 72));
    d.xy.push_back(static_cast<float>(values[values.size() - 1 - i] / 72));
  }
  ASSERT_LT(values.size(), 1500u);  // one piece
  d.strokes.push_back({0, static_cast<std::uint32_t>(values.size()), 1, SolidLine, 0});
  Layout l;
  l.ax = l.by = 1;
  l.frame = {0, 0, 1, 1};
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* f = ::open_memstream(&text, &size);
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(WriteEps(f, d, l, Options{}, "numbers"));
  std::fclose(f);
  std::istringstream eps(std::string(text, size));
  std::free(text);
  std::string line;
  std::size_t i = 0;
  while (std::getline(eps, line)) {
    if (line.size() < 2 || (line.substr(line.size() - 2) != " m" && line.substr(line.size() - 2) != " l")) continue;
    ASSERT_LT(i, values.size());
    const double x = static_cast<double>(d.xy[2 * i]) * 72, y = static_cast<double>(d.xy[2 * i + 1]) * 72;
    EXPECT_EQ(line, TwoDecimals(x) + " " + TwoDecimals(y) + (i == 0 ? " m" : " l")) << values[i];
    ++i;
  }
  EXPECT_EQ(i, values.size());
}

TEST(CharWidthTable, HoldsTheCaptionEngineWidths) {
  const std::vector<std::pair<std::string, float>> rows = {
      {"!.:ijl|", 0.3333f}, {"',;", 0.4167f}, {"1", 0.5f},         {"\"", 0.5833f},
      {"()I[]{}", 0.6667f}, {"fr", 0.75f},    {"ktvxyz", 0.8333f}, {"*+-5<~=>?@AZab_`^\\", 0.9167f},
      {" 0234#$%&/", 1.0f},
  };
  for (const auto& [chars, width] : rows)
    for (char c : chars) EXPECT_FLOAT_EQ(velgra::CharWidthOf(static_cast<unsigned char>(c)), width) << c;
  EXPECT_FLOAT_EQ(velgra::CharWidthOf(0), 1.0f);
  EXPECT_FLOAT_EQ(velgra::CharWidthOf(128), 1.0f);
  EXPECT_FLOAT_EQ(velgra::CharWidthOf(129), 0.0f);
}

// A frame of infinite or undefined size (a plot scaled past the doubles) is refused, not cast.
TEST(BitmapSizeOf, AFrameWithoutAFiniteSizeIsRefused) {
  Options o;
  for (const double edge : {INFINITY, -INFINITY, NAN}) {
    Layout l;
    l.frame = Box{0, 0, edge, 1};
    int width = 0, height = 0;
    std::string why;
    EXPECT_FALSE(BitmapSize(l, o, width, height, why)) << edge;
    EXPECT_NE(why.find("no finite size"), std::string::npos) << why;
  }
}

TEST(PcxCode, RunsAndEscapes) {
  struct Case {
    std::vector<std::uint8_t> row;
    std::string code;
  };
  const std::vector<Case> cases = {
      {{0x00, 0x01, 0x02}, std::string("\x00\x01\x02", 3)},
      {{0xFF, 0xFF, 0xFF, 0xFF}, "\xC4\xFF"},
      {{0xC0}, "\xC1\xC0"},        // a single byte with both top bits set needs a count
      {{0xBF, 0x3F}, "\xBF\x3F"},  // these do not
      {std::vector<std::uint8_t>(64, 0x00), std::string("\xFF\x00\x00", 3)},  // runs stop at 63
  };
  for (const Case& c : cases) {
    std::string out;
    EncodeRow(c.row.data(), static_cast<int>(c.row.size()), out);
    EXPECT_EQ(out, c.code);
  }
}

TEST(PcxPalette, MonochromeOnlyForBlackAndWhitePens) {
  EXPECT_TRUE(IsMonochrome({{0, 0, 0}, {255, 255, 255}}));
  EXPECT_FALSE(IsMonochrome({{0, 0, 0}, {136, 136, 136}}));
  const std::vector<Rgb> palette = ColourPalette({{204, 0, 0}, {0, 0, 0}, {204, 0, 0}});
  EXPECT_EQ(palette, (std::vector<Rgb>{{255, 255, 255}, {204, 0, 0}, {0, 0, 0}}));
}

TEST(Braille, CellsTakeTheirDotsAndTheirInk) {
  Bitmap b;
  b.width = 4;
  b.height = 4;
  b.pixels.assign(16, 0xFFFFFF);
  for (int y = 0; y < 4; ++y) b.pixels[static_cast<std::size_t>(y * 4)] = 0x000000;  // left column of cell 1
  b.pixels[3] = 0xCC0000;                                                              // top right of cell 2
  b.pixels[2] = 0xCC0000;
  b.pixels[7] = 0x0000CC;
  const std::string cells = BrailleCells(b, 2, 5);
  // Row 3, column 6; paper white; black dots 1, 2, 3, 7; then red dots 1, 4 and 5.
  EXPECT_EQ(cells, "\x1b[3;6H\x1b[48;5;231m\x1b[38;5;16m\xe2\xa1\x87\x1b[38;5;160m\xe2\xa0\x99\x1b[0m");
  EXPECT_EQ(Xterm256({0, 0, 0}), 16);
  EXPECT_EQ(Xterm256({255, 255, 255}), 231);
  EXPECT_EQ(Xterm256({136, 136, 136}), 102);
  EXPECT_EQ(Xterm256({128, 128, 128}), 244);  // nearer the grey ramp than the cube
  // Without a place the lines follow each other.
  EXPECT_EQ(BrailleCells(b, -1, 2).substr(0, 2), "  ");
}

TEST(Sixel, RegistersForTheColoursBandsOfSixRows) {
  Bitmap b;
  b.width = 5;
  b.height = 7;
  b.pixels.assign(35, 0xFFFFFF);
  for (int x = 0; x < 5; ++x) b.pixels[static_cast<std::size_t>(x)] = 0xCC0000;  // a red top row
  b.pixels[6 * 5 + 1] = 0x000000;                                                   // black in band 2
  // Registers in the order met: red 0, white 1, black 2. Band 1: red row 1 as a run, white rows
  // 2-6 ('}': 63 + 62); band 2: white but column 1, black at column 1.
  EXPECT_EQ(SixelImage(b),
            "\x1bP0;1;0q\"1;1;5;7#0;2;80;0;0#1;2;100;100;100#2;2;0;0;0"
            "#0!5@$#1!5}-#1@?@@@$#2?@\x1b\\");
  EXPECT_EQ(SixelImage(Bitmap{}), "\x1bP0;1;0q\"1;1;0;0\x1b\\");
}

// A long noisy polyline, solid or dashed, as one stroke.
std::string NoisyPolyline(int points, bool dashed) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> noise(-1500, 1500);
  std::string s = std::string("IN;SP 1;") + (dashed ? "LT 2,1;" : "") + "PU 1000,4000;PD";
  for (int i = 1; i < points; ++i)
    s += (i > 1 ? "," : " ") + std::to_string(1000 + i * 8000 / points) + "," +
         std::to_string(static_cast<int>(4000 + noise(random)));
  return s + ";PU;";
}

struct PixelDifference {
  long pixels = 0;  // that differ at all
  int most = 0;     // the largest difference in one channel, 0 to 255
};

PixelDifference Compare(const Surface& a, const Surface& b, cairo_format_t format) {
  PixelDifference diff;
  for (int y = 0; y < a.height(); ++y) {
    if (format == CAIRO_FORMAT_A1) {
      for (int x = 0; x < a.width(); ++x) {
        const int bit = 1 << (x % 8);  // little-endian bit order on x86
        if ((a.row(y)[x / 8] & bit) != (b.row(y)[x / 8] & bit)) {
          ++diff.pixels;
          diff.most = 255;
        }
      }
      continue;
    }
    const auto* ra = reinterpret_cast<const std::uint32_t*>(a.row(y));
    const auto* rb = reinterpret_cast<const std::uint32_t*>(b.row(y));
    for (int x = 0; x < a.width(); ++x) {
      int most = 0;
      for (int shift = 0; shift < 24; shift += 8)
        most = std::max(most, std::abs(static_cast<int>((ra[x] >> shift) & 0xFF) -
                                       static_cast<int>((rb[x] >> shift) & 0xFF)));
      if (most > 0) ++diff.pixels;
      diff.most = std::max(diff.most, most);
    }
  }
  return diff;
}

// The bitmaps stroke long polylines in pieces; the joints must not show.
TEST(Bitmap, ALongPolylineInPiecesLooksLikeOneStroke) {
  constexpr int kWidth = 900, kHeight = 600;
  const Options o;
  struct Case {
    bool dashed;
    cairo_format_t format;
    bool antialias;
  };
  for (const Case c : {Case{false, CAIRO_FORMAT_RGB24, true}, Case{false, CAIRO_FORMAT_RGB24, false},
                       Case{false, CAIRO_FORMAT_A1, false}, Case{true, CAIRO_FORMAT_RGB24, true},
                       Case{true, CAIRO_FORMAT_A1, false}}) {
    SCOPED_TRACE(std::string(c.dashed ? "dashed" : "solid") + (c.format == CAIRO_FORMAT_A1 ? " A1" : " RGB24") +
                 (c.antialias ? " antialiased" : ""));
    const Drawing d = RunPlot(NoisyPolyline(5000, c.dashed));
    ASSERT_EQ(d.strokes.size(), 1u);
    const Layout l = MakeLayout(d, o);
    auto draw = [&](std::uint32_t piece) {
      Surface s(cairo_image_surface_create(c.format, kWidth, kHeight));
      cairo_t* cr = cairo_create(s.get());
      if (c.format != CAIRO_FORMAT_A1) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
      }
      cairo_set_antialias(cr, c.antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
      DrawStrokes(cr, d, l, o, kWidth / l.frame.Width(), kHeight / l.frame.Height(), 1.0, 0.5,
                  c.format == CAIRO_FORMAT_A1, piece);
      cairo_destroy(cr);
      cairo_surface_flush(s.get());
      return s;
    };
    const Surface whole = draw(0);
    if (c.format != CAIRO_FORMAT_A1) {
      long ink = 0;
      for (const std::uint32_t v : ToBitmap(whole).pixels) ink += v != 0xFFFFFF;
      EXPECT_GT(ink, kWidth * kHeight / 20);  // the fixture draws a lot
    }
    // As the converter draws them: the pieces cross one another on this noisy line, and where
    // they do, antialiased edges are laid twice and the pixel comes out a little darker; the
    // round caps at a joint are drawn from other polygons than the round join was.
    const Surface drawn = RenderImage(d, l, o, kWidth, kHeight, c.format, c.antialias);
    const PixelDifference asDrawn = Compare(whole, drawn, c.format);
    EXPECT_LE(asDrawn.pixels, kWidth * kHeight / 1000);
    if (c.antialias) {
      EXPECT_LE(asDrawn.most, 96);
    }
    // In very short pieces, a joint every few segments: many pixels shift a little, but no dash
    // starts afresh and no ink goes missing.
    const PixelDifference short7 = Compare(whole, draw(7), c.format);
    if (c.antialias) {
      EXPECT_LE(short7.most, 96);
    }
  }
}

Options WithArgs(std::vector<std::string> args) {
  args.push_back("/Pplot");
  return ParseOptions(args);
}

// A bitmap drawn band by band from the ink as the plot runs is the image drawn whole, to the
// pixel, and the layout from the pens' extents alone is the layout from every point.
TEST(Bitmap, DrawnInBandsIsTheWholeImage) {
  const std::string mixed =
      "IN;SP 1;PA 100,100;PD;PA 9000,7000,200,6500;PU;SP 2;LT 3,2;PA 500,300;PD;PA 8000,900,700,6000;PU;"
      "LT;SP 3;PA 4000,4000;PD;PU;PA 4100,4000;PD;PA 4100,4000;PU;SP 5;PA 2000,100;PD;PA 2000,7800;PU;"
      "SP 4;PA 3000,2000;PD;PA 3600,2600,3000,3200;PU;";
  struct Case {
    const char* name;
    std::string plot;
    std::vector<std::string> args;
  };
  const std::vector<Case> cases = {
      {"whole plot", sample::WholePlot(3000), {"/FPNG100,100"}},
      {"dashed noisy", NoisyPolyline(4000, true), {"/FPNG90,90"}},
      {"solid noisy", NoisyPolyline(4000, false), {"/FPNG90,90"}},
      {"pens, dots and a white pen", mixed, {"/FPNG80,80", "/CKRGWBKKK"}},
  };
  for (const Case& c : cases) {
    const Options o = WithArgs(c.args);
    const Drawing d = RunPlot(c.plot);
    struct NoInk : InkSink {
      void BeginStroke(const Stroke&, float, float) override {}
      void AddPoint(float, float) override {}
    } none;
    const Drawing extent = RunPlot(c.plot, none);
    EXPECT_EQ(extent.pensUsed, d.pensUsed);
    EXPECT_EQ(extent.commands, d.commands);
    const Layout l = MakeLayout(extent, o), full = MakeLayout(d, o);
    ASSERT_EQ(l.hasInk, full.hasInk);
    EXPECT_EQ(std::vector<double>({l.ink.x0, l.ink.y0, l.ink.x1, l.ink.y1}),
              std::vector<double>({full.ink.x0, full.ink.y0, full.ink.x1, full.ink.y1}));
    int width = 0, height = 0;
    std::string why;
    ASSERT_TRUE(BitmapSize(l, o, width, height, why));
    ASSERT_GT(height, 3 * 64);  // several bands
    InkRecording ink(l, o, width, height);
    RunPlot(c.plot, ink);
    ink.Finish();
    for (const auto& [format, antialias] : {std::pair{CAIRO_FORMAT_RGB24, true}, std::pair{CAIRO_FORMAT_RGB24, false},
                                            std::pair{CAIRO_FORMAT_A1, false}}) {
      SCOPED_TRACE(std::string(c.name) + (format == CAIRO_FORMAT_A1 ? " A1" : " RGB24") + (antialias ? " antialiased" : ""));
      const Surface whole = RenderImage(d, l, o, width, height, format, antialias);
      Surface banded(cairo_image_surface_create(format, width, height));
      int y = 0;
      ASSERT_TRUE(DrawBands(ink, format, antialias, [&](const Surface& band, int first, int rows) {
        for (int r = 0; r < rows; ++r, ++y)
          std::copy_n(band.row(first + r), whole.stride(), cairo_image_surface_get_data(banded.get()) +
                                                               static_cast<std::ptrdiff_t>(y) * banded.stride());
        return true;
      }));
      cairo_surface_mark_dirty(banded.get());
      EXPECT_EQ(y, height);
      EXPECT_EQ(Compare(whole, banded, format).pixels, 0);
    }
  }
}

// A dense data set is kept as the few steps of path it draws at the bitmap's size, not as its
// points: a million-point plot is drawn in little memory.
TEST(Bitmap, TheInkKeptGrowsWithThePixelsNotThePoints) {
  const Options o = WithArgs({"/FPNG100,100"});
  std::vector<std::size_t> kept;
  for (const int points : {20000, 80000}) {
    const std::string plot = NoisyPolyline(points, false);
    const Layout l = MakeLayout(RunPlot(plot), o);
    int width = 0, height = 0;
    std::string why;
    ASSERT_TRUE(BitmapSize(l, o, width, height, why));
    InkRecording ink(l, o, width, height);
    RunPlot(plot, ink);
    ink.Finish();
    kept.push_back(ink.size());
  }
  EXPECT_LT(kept[0], 20000u / 4);
  EXPECT_LT(kept[1], kept[0] * 3 / 2);  // four times the points, hardly more path
}

// A data set far denser than the pixels, going to and fro: drawn from the extremes of each
// stretch within half a pixel, it looks as when every point is stroked.
TEST(Bitmap, ADenseNoisyLineLooksAsWithEveryPoint) {
  constexpr int kWidth = 900, kHeight = 600;
  const Options o;
  std::mt19937 random(3);
  std::uniform_int_distribution<int> noise(-1500, 1500);
  constexpr int kPoints = 40000;  // about 60 points to a pixel column
  std::string text = "IN;SP 1;PU 1000,4000;PD";
  for (int i = 1; i < kPoints; ++i)
    text += (i > 1 ? "," : " ") + std::to_string(1000 + i / 5) + "," + std::to_string(4000 + noise(random));
  const Drawing d = RunPlot(text + ";PU;");
  const Layout l = MakeLayout(d, o);
  for (const cairo_format_t format : {CAIRO_FORMAT_RGB24, CAIRO_FORMAT_A1}) {
    SCOPED_TRACE(format == CAIRO_FORMAT_A1 ? "A1" : "RGB24");
    auto draw = [&](double simplify) {
      Surface s(cairo_image_surface_create(format, kWidth, kHeight));
      cairo_t* cr = cairo_create(s.get());
      if (format != CAIRO_FORMAT_A1) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
      }
      cairo_set_antialias(cr, format == CAIRO_FORMAT_A1 ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT);
      DrawStrokes(cr, d, l, o, kWidth / l.frame.Width(), kHeight / l.frame.Height(), 1.0, simplify,
                  format == CAIRO_FORMAT_A1, 1500);
      cairo_destroy(cr);
      cairo_surface_flush(s.get());
      return s;
    };
    const Surface every = draw(0), thinned = draw(0.5);
    if (format != CAIRO_FORMAT_A1) {
      long ink = 0;
      for (const std::uint32_t v : ToBitmap(every).pixels) ink += v != 0xFFFFFF;
      EXPECT_GT(ink, kWidth * kHeight / 10);
    }
    // The stretches' extremes are kept, so the pictures differ only by antialiasing along the
    // ragged edge of the band: no ink lies more than a pixel from ink of the other picture.
    const PixelDifference diff = Compare(every, thinned, format);
    EXPECT_LE(diff.pixels, kWidth * kHeight / 50);
    auto ink = [&](const Surface& s, int x, int y, bool faint) {
      if (format == CAIRO_FORMAT_A1) return (s.row(y)[x / 8] & (1 << (x % 8))) != 0;
      const std::uint32_t v = reinterpret_cast<const std::uint32_t*>(s.row(y))[x] & 0xFF;
      return faint ? v < 255 : v < 128;
    };
    auto near = [&](const Surface& s, int x, int y) {
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx >= 0 && ny >= 0 && nx < kWidth && ny < kHeight && ink(s, nx, ny, true)) return true;
        }
      return false;
    };
    long far = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        if (ink(every, x, y, false) && !near(thinned, x, y)) ++far;
        if (ink(thinned, x, y, false) && !near(every, x, y)) ++far;
      }
    EXPECT_EQ(far, 0);
  }
}

TEST(Robustness, APlotDamagedAtRandomNeverBreaksTheConverter) {
  const std::string good = sample::WholePlot(40);
  std::mt19937 random(20240611);
  Options o;
  int damaged = 0;
  for (int round = 0; round < 4000; ++round) {
    std::string text = good;
    const int edits = 1 + static_cast<int>(random() % 6);
    for (int e = 0; e < edits; ++e) {
      const std::size_t at = random() % text.size();
      switch (random() % 4) {
        case 0: text[at] = static_cast<char>(random() % 256); break;
        case 1: text.insert(at, 1, static_cast<char>(random() % 256)); break;
        case 2: text.erase(at, 1 + random() % 20); break;
        default: text.resize(at); break;
      }
      if (text.empty()) text = "IN;";
    }
    try {
      const Drawing d = RunPlot(text);
      const Layout l = MakeLayout(d, o);
      std::FILE* sink = std::fopen("/dev/null", "wb");
      ASSERT_NE(sink, nullptr);
      EXPECT_TRUE(WriteEps(sink, d, l, o, "fuzz"));
      std::fclose(sink);
      if (round % 50 == 0) {
        const Surface image = RenderImage(d, l, o, 110, 85, CAIRO_FORMAT_A1, false);
        EXPECT_EQ(image.width(), 110);
      }
    } catch (const HpglError& e) {
      ++damaged;
      EXPECT_LE(e.offset(), text.size());
    }
  }
  EXPECT_GT(damaged, 100);  // the damage was seen as damage
}

}  // namespace
}  // namespace printgl
