/*
 * Exercises GraphicsScreen by drawing on it and reading back its pixels, palette, text runs and
 * version counter. Lit turns the pixel array into a set of points, so a shape can be compared
 * whole and a stray pixel fails as surely as a missing one. Exact shapes are listed by hand, while
 * lines and polylines are compared with a second screen drawn in a plainer way. Screens made
 * without a mode are used as 640x480 in sixteen colours, and InMode gives the other geometries.
 * Colour 0 counts as unlit, so the tests draw their shapes in nonzero colours.
 */
#include "platform/graphics_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "platform/font.h"

namespace velgra {
namespace {

using Point = std::pair<int, int>;

// Pixels are held row by row, so point (x, y) is at y * Width() + x. Colour is dropped here; tests
// that care about it use ReadPixel or compare Pixels().
std::set<Point> Lit(const GraphicsScreen& s) {
  std::set<Point> out;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      if (s.Pixels()[y * s.Width() + x] != 0) out.insert({x, y});
  return out;
}

GraphicsScreen InMode(GraphicsMode mode) {
  GraphicsScreen s;
  s.SetMode(mode);
  return s;
}

// The aspect is the pixel shape on a 4:3 picture, height / width * 4 / 3: for CGA 200 / 640 * 4 /
// 3 = 0.4167, for VGA exactly 1. Circles depend on it for their vertical radius.
TEST(GraphicsModes, GeometryColoursAndAspect) {
  struct Case {
    GraphicsMode mode;
    int w, h, colours, cw, ch;
    double aspect;
  };
  // Cell sizes fix the text grid: 640 / 8 and 720 / 9 both give 80 columns. 348 / 14 is a little
  // under 25, so the last Hercules text row does not fit whole.
  const Case cases[] = {
      {GraphicsMode::Cga, 640, 200, 2, 8, 8, 0.4167},
      {GraphicsMode::Ega, 640, 350, 16, 8, 14, 0.7292},
      {GraphicsMode::Hercules, 720, 348, 2, 9, 14, 0.6444},
      {GraphicsMode::Vga, 640, 480, 16, 8, 19, 1.0},
      {GraphicsMode::VgaMono, 640, 480, 2, 8, 19, 1.0},
  };
  for (const Case& c : cases) {
    GraphicsScreen s = InMode(c.mode);
    const ModeInfo& i = s.Info();
    EXPECT_EQ(i.width, c.w);
    EXPECT_EQ(i.height, c.h);
    EXPECT_EQ(i.colours, c.colours);
    EXPECT_EQ(i.cellWidth, c.cw);
    EXPECT_EQ(i.cellHeight, c.ch);
    EXPECT_NEAR(i.aspect, c.aspect, 1e-4);
    EXPECT_EQ(s.Pixels().size(), static_cast<std::size_t>(c.w * c.h));
  }
}

TEST(GraphicsScreen, SetModeClearsAndResetsClipPaletteAndForeground) {
  GraphicsScreen s = InMode(GraphicsMode::Ega);
  s.FillRectangle(0, 0, 100, 100, 4);
  s.SetClip(10, 10, 20, 20);
  s.SetPaletteZero(PcColour(1));
  s.SetForeground(3);
  const auto before = s.Version();
  // Setting the mode the screen is already in must still reset everything, so an early return for
  // an unchanged mode would fail here.
  s.SetMode(GraphicsMode::Ega);
  EXPECT_GT(s.Version(), before);
  EXPECT_TRUE(Lit(s).empty());
  EXPECT_EQ(s.RgbOf(0), 0x000000u);
  EXPECT_EQ(s.Foreground(), 15);
  s.SetPixel(639, 349, 7);  // outside the old clip window
  EXPECT_EQ(s.ReadPixel(639, 349), 7);
}

// A clear is skipped while nothing has been drawn since the last one, so every way of drawing
// must count as drawing, whether the screen is then cleared by a mode set or by Clear.
TEST(GraphicsScreen, EveryDrawingIsClearedAgain) {
  GraphicsScreen picture = InMode(GraphicsMode::Vga);
  picture.FillRectangle(0, 0, 7, 7, 9);
  // The picture comes from a screen of its own, so that making it leaves no mark of drawing on the
  // screen under test.
  const PixelImage square = picture.CopyOut(0, 0, 7, 7);
  // The lambdas capture nothing and so convert to plain function pointers; each takes the picture,
  // though only CopyIn uses it.
  const std::pair<const char*, void (*)(GraphicsScreen&, const PixelImage&)> drawings[] = {
      {"SetPixel", [](GraphicsScreen& s, const PixelImage&) { s.SetPixel(5, 5, 3); }},
      {"Line", [](GraphicsScreen& s, const PixelImage&) { s.Line(0, 0, 50, 20, 3); }},
      {"Rectangle", [](GraphicsScreen& s, const PixelImage&) { s.Rectangle(5, 5, 30, 30, 3); }},
      {"FillRectangle", [](GraphicsScreen& s, const PixelImage&) { s.FillRectangle(5, 5, 30, 30, 3); }},
      {"Circle", [](GraphicsScreen& s, const PixelImage&) { s.Circle(40, 40, 10, 3); }},
      {"PrintText", [](GraphicsScreen& s, const PixelImage&) { s.PrintText(2, 2, "AB", 3); }},
      {"CopyIn", [](GraphicsScreen& s, const PixelImage& i) { s.CopyIn(20, 20, i); }},
  };
  for (bool byMode : {true, false}) {
    // One screen serves all the drawings in turn, so each starts just after a clear. A drawing
    // that failed to count as one would have its own clear skipped, and its pixels would still be
    // lit below.
    GraphicsScreen s = InMode(GraphicsMode::Vga);
    for (const auto& [name, draw] : drawings) {
      draw(s, square);
      ASSERT_FALSE(Lit(s).empty()) << name;
      if (byMode)
        s.SetMode(GraphicsMode::Vga);
      else
        s.Clear();
      EXPECT_TRUE(Lit(s).empty()) << name << (byMode ? " then SetMode" : " then Clear");
      // Text runs are kept beside the pixels and must go with them; after PrintText this would
      // catch a clear that emptied the pixels alone.
      EXPECT_TRUE(s.TextRuns().empty()) << name;
    }
  }
}

TEST(GraphicsScreen, CoordinatesRoundHalvesToEven) {
  struct Case {
    double x, y;
    int px, py;
  };
  // With halves going to the even neighbour, 2.5 becomes 2 but 3.5 becomes 4, and -0.5 becomes 0,
  // which is still on the screen. Rounding halves up would give 3 for the first.
  const Case cases[] = {{2.5, 3.5, 2, 4},
                        {1.5, 0.5, 2, 0},
                        {-0.5, -0.5, 0, 0},
                        {10.49, 10.51, 10, 11},
                        {638.5, 478.5, 638, 478}};
  for (const Case& c : cases) {
    GraphicsScreen s;
    s.SetPixel(c.x, c.y, 9);
    EXPECT_EQ(Lit(s), (std::set<Point>{{c.px, c.py}})) << c.x << "," << c.y;
    EXPECT_EQ(s.ReadPixel(c.x, c.y), 9);
  }
  GraphicsScreen s;
  // The bounds are checked after rounding: 639.5 goes to 640 and -0.51 to -1, both outside.
  // Off-screen and not-a-number reads answer -1, which no stored colour can equal.
  EXPECT_EQ(s.ReadPixel(639.5, 0), -1);  // 640 is off the screen
  EXPECT_EQ(s.ReadPixel(0, -0.51), -1);
  EXPECT_EQ(s.ReadPixel(std::nan(""), 0), -1);
}

TEST(GraphicsScreen, TwoColourModesStoreZeroOrOne) {
  for (GraphicsMode mode : {GraphicsMode::Cga, GraphicsMode::Hercules, GraphicsMode::VgaMono}) {
    GraphicsScreen s = InMode(mode);
    int x = 0;
    // 16 is the telling value: its low four bits are zero, yet it must store 1. The test for
    // nonzero therefore comes before any masking to four bits.
    for (int colour : {1, 2, 14, 15, 16, -1, 255}) {
      s.SetPixel(x, 0, colour);
      EXPECT_EQ(s.ReadPixel(x, 0), 1) << colour;
      ++x;
    }
    s.SetPixel(0, 0, 0);
    EXPECT_EQ(s.ReadPixel(0, 0), 0);
    s.SetPaletteZero(0x123456);
    EXPECT_EQ(s.RgbOf(0), 0x123456u);
    EXPECT_EQ(s.RgbOf(1), 0xFFFFFFu);
    // RgbOf takes any nonzero colour as the one foreground entry here, so 14 is white and not the
    // yellow of the sixteen-colour modes.
    EXPECT_EQ(s.RgbOf(14), 0xFFFFFFu);
  }
}

TEST(GraphicsScreen, SixteenColourModesKeepLowFourBits) {
  GraphicsScreen s = InMode(GraphicsMode::Ega);
  // 17 is 16 + 1 and keeps 1; 31 is 16 + 15 and keeps 15.
  s.SetPixel(0, 0, 17);
  s.SetPixel(1, 0, 31);
  EXPECT_EQ(s.ReadPixel(0, 0), 1);
  EXPECT_EQ(s.ReadPixel(1, 0), 15);
  EXPECT_EQ(s.RgbOf(4), 0xAA0000u);
  EXPECT_EQ(s.RgbOf(14), 0xFFFF55u);
  EXPECT_EQ(s.RgbOf(0), 0x000000u);
  s.SetPaletteZero(PcColour(1));
  EXPECT_EQ(s.RgbOf(0), 0x0000AAu);
  EXPECT_EQ(s.RgbOf(1), 0x0000AAu);  // entry 1 itself is unchanged
}

// Red is in the low byte, green in the next and blue in the third, each from 0 to 63, while the
// result has red on top. 2621440 is 40 * 65536, so blue is 40, and 40 * 255 / 63 = 161.9 gives
// 162, or 0xA2.
TEST(GraphicsScreen, VgaPackedPaletteValues) {
  EXPECT_EQ(VgaPackedToRgb(2621440), 0x0000A2u);  // blue 40 of 63
  EXPECT_EQ(VgaPackedToRgb(63), 0xFF0000u);
  EXPECT_EQ(VgaPackedToRgb(63 * 256), 0x00FF00u);
  EXPECT_EQ(VgaPackedToRgb(0x3F3F3F), 0xFFFFFFu);
  EXPECT_EQ(VgaPackedToRgb(0), 0u);
}

TEST(GraphicsScreen, LinesIncludeBothEndsWithoutGaps) {
  struct Case {
    double x1, y1, x2, y2;
  };
  // The cases cover both axes, both directions, a single point and ends that need rounding. The
  // last runs from (3, 3) to (40, 10), since 40.5 and 9.5 go to the even neighbour: 37 steps, 38
  // pixels.
  const Case cases[] = {{10, 10, 50, 10},  {10, 10, 10, 60}, {5, 5, 45, 45}, {100, 5, 80, 90},
                        {300, 200, 20, 7}, {0, 479, 639, 0}, {7, 7, 7, 7},   {3.4, 2.6, 40.5, 9.5}};
  for (const Case& c : cases) {
    GraphicsScreen s;
    s.Line(c.x1, c.y1, c.x2, c.y2, 12);
    // nearbyint rounds halves to even in the default rounding mode, the same rule the screen
    // follows, so these are the end pixels to expect.
    const int ax = static_cast<int>(std::nearbyint(c.x1)),
              ay = static_cast<int>(std::nearbyint(c.y1));
    const int bx = static_cast<int>(std::nearbyint(c.x2)),
              by = static_cast<int>(std::nearbyint(c.y2));
    const auto lit = Lit(s);
    EXPECT_TRUE(lit.count({ax, ay})) << c.x1 << "," << c.y1;
    EXPECT_TRUE(lit.count({bx, by})) << c.x2 << "," << c.y2;
    const int steps = std::max(std::abs(bx - ax), std::abs(by - ay));
    EXPECT_EQ(static_cast<int>(lit.size()), steps + 1);
    // One pixel per step of the longer axis, each touching the one before and at most half a
    // pixel off the true line.
    for (const Point& p : lit) {
      // A line of one point has no longer axis to divide by, so the distance check is left out for
      // it.
      if (steps > 0) {
        const bool xMajor = std::abs(bx - ax) >= std::abs(by - ay);
        // t is how far along the longer axis the pixel lies, from 0 to 1; minor is where the true
        // line is at that place on the other axis.
        const double t =
            xMajor ? double(p.first - ax) / (bx - ax) : double(p.second - ay) / (by - ay);
        const double minor = xMajor ? ay + t * (by - ay) : ax + t * (bx - ax);
        EXPECT_LE(std::fabs((xMajor ? p.second : p.first) - minor), 0.5)
            << p.first << "," << p.second;
      }
      // The first point is let off because the one-point line has no neighbour to touch.
      if (p == Point{ax, ay}) continue;
      bool touches = false;
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
          if ((dx || dy) && lit.count({p.first + dx, p.second + dy})) touches = true;
      EXPECT_TRUE(touches);
    }
  }
}

// Against the plain definition walked step by step over the whole line: the pixel of step i is
// i * shorter / longer rounded (halves away from the first point), drawn when style bit i is set.
TEST(GraphicsScreen, LinesMatchTheStepByStepDefinition) {
  std::mt19937 rng(7);
  auto draw = [&](GraphicsScreen& expected, long long x1, long long y1, long long x2, long long y2,
                  std::uint16_t style) {
    // The line has n steps along the longer axis and a total shift of a along the shorter one, so
    // a <= n and the shift per step is at most one pixel.
    const long long n = std::max(std::llabs(x2 - x1), std::llabs(y2 - y1));
    const bool xMajor = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
    const long long a = xMajor ? std::llabs(y2 - y1) : std::llabs(x2 - x1);
    for (long long i = 0; i <= n; ++i) {
      // This is i * a / n + 1/2 rounded down, in whole numbers so that no floating-point error
      // creeps in. With n = 4 and a = 2, step 1 gives (4 + 4) / 8 = 1: the half goes away from the
      // first point. A line of one point has n = 0 and skips the division.
      const long long off = n ? (2 * i * a + n) / (2 * n) : 0;
      const long long x = xMajor ? x1 + (x2 > x1 ? i : -i) : x1 + (x2 > x1 ? off : -off);
      const long long y = xMajor ? y1 + (y2 > y1 ? off : -off) : y1 + (y2 > y1 ? i : -i);
      // The step number picks the style bit, highest bit first and starting over every 16 steps.
      // Steps off the screen are counted too, so the pattern arrives at the screen edge in the
      // right phase.
      if ((style & (0x8000 >> (i & 15))) && x >= 0 && y >= 0 && x < 640 && y < 480)
        expected.SetPixel(static_cast<double>(x), static_cast<double>(y), 15);
    }
  };
  auto check = [&](long long range, int lines) {
    std::uniform_int_distribution<long long> coord(-range, range);
    std::uniform_int_distribution<int> styleBits(0, 0xFFFF);
    for (int k = 0; k < lines; ++k) {
      // Coordinates spread around (320, 240), the middle of the screen: a range of 12 stays on it,
      // 400 gives x from -80 to 720, and larger ranges cut most lines.
      const long long x1 = 320 + coord(rng), y1 = 240 + coord(rng);
      const long long x2 = 320 + coord(rng), y2 = 240 + coord(rng);
      auto style = static_cast<std::uint16_t>(styleBits(rng));
      if (k % 4 == 0) style = 0xFFFF;  // solid lines take a way of their own
      GraphicsScreen actual, expected;
      actual.Line(static_cast<double>(x1), static_cast<double>(y1), static_cast<double>(x2),
                  static_cast<double>(y2), 15, style);
      draw(expected, x1, y1, x2, y2, style);
      ASSERT_EQ(actual.Pixels(), expected.Pixels())
          << x1 << "," << y1 << " - " << x2 << "," << y2 << " style " << style;
    }
  };
  check(12, 400);     // short segments wholly on the screen, as a large data set draws
  check(400, 400);    // on the screen and just off it
  check(5000, 200);   // mostly clipped
  check(1000000, 4);  // the longest lines drawn without cutting
}

// A polyline is its segments drawn one by one, whatever the points: off the screen, far off it,
// not numbers, halves to round, with a clip window and a style; and dense, as a large data set
// is, many points to a pixel column, going out of a column and back into it.
TEST(GraphicsScreen, PolylineDrawsAsItsSegments) {
  std::mt19937 rng(11);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // These come in for about one value in six: not a number, points beyond and just around 2^20
  // (1048576), a value far too large for an integer, and halves that test the rounding.
  const double special[] = {nan, 2.0e6, -3.0e6, 1048576.0, -1048576.5, 1.0e300, 100.5, 101.5, -0.5};
  std::uniform_real_distribution<double> coord(-40, 680), noise(-12, 12);
  for (int round = 0; round < 90; ++round) {
    std::vector<double> xy;
    // Rounds 0 to 59 use short random polylines; 60 to 89 use 600 points each, packed 0.03 to 0.09
    // pixels apart. At 0.03 about 33 points fall in one column.
    if (round >= 60) {
      // Odd rounds have the clip window set, and y0 = 45 with noise of 12 either way makes those
      // points cross its top edge at 40.
      const double step = (round % 3 + 1) * 0.03, y0 = round % 2 ? 45 : 200;
      for (int i = 0; i < 600; ++i) {
        // In every fourth round a few points jump 2000 pixels to the right, so segments leave the
        // screen and come back.
        double x = 30 + i * step + (round % 4 == 0 && i % 97 == 3 ? 2000 : 0), y = y0 + noise(rng);
        if (round < 75) {
          if (i % 50 == 7) x -= 1.4;  // into the last column again
        } else if (i % 20 == 0) {
          x += 1.5;  // out of the column, and back into it at the other level
        }
        // Every other block of 20 points lies 150 rows lower. Together with the sideways jump at
        // the start of each block, the line comes back to a column at a different height from
        // where it left it.
        if (round >= 75 && (i / 20) % 2 == 1) y += 150;
        xy.push_back(x);
        // A point that is not a number breaks the line: neither the segment into it nor the one
        // out of it is drawn.
        xy.push_back(i % 113 == 5 ? nan : y);
      }
    }
    // The count is n + 3 * (round % 5), from 0 to 18 points. Round 0 has none, when data() may be
    // null, and round 15 has one, which makes no segment and must draw nothing.
    const std::size_t n = round % 7;  // from no point at all
    for (std::size_t i = 0; round < 60 && i < 2 * (n + 3 * (round % 5)); ++i)
      xy.push_back(rng() % 6 == 0 ? special[rng() % std::size(special)] : std::nearbyint(coord(rng) * 2) / 2);
    const std::size_t points = xy.size() / 2;
    // Every third round is solid; the rest take a random style.
    const auto style = static_cast<std::uint16_t>(round % 3 == 0 ? 0xFFFF : rng() & 0xFFFF);
    GraphicsScreen actual, expected;
    if (round % 2 == 1) {
      actual.SetClip(50, 40, 600, 400);
      expected.SetClip(50, 40, 600, 400);
    }
    actual.Polyline(xy.data(), points, 9, style);
    // Each segment is a Line call of its own, so the style starts again at every point of the
    // polyline. Starting from 1 leaves nothing to draw for zero points or one.
    for (std::size_t i = 1; i < points; ++i)
      expected.Line(xy[2 * i - 2], xy[2 * i - 1], xy[2 * i], xy[2 * i + 1], 9, style);
    ASSERT_EQ(actual.Pixels(), expected.Pixels()) << "round " << round;
  }
}

TEST(GraphicsScreen, StyleMaskDrawsSetBitsMostSignificantFirst) {
  GraphicsScreen s;
  // 0xC0C0 is two bits set and six clear, twice over, so pixels 0, 1, 8, 9, 16, 17 and so on are
  // drawn.
  s.Line(0, 5, 31, 5, 15, 0xC0C0);
  for (int x = 0; x < 32; ++x) EXPECT_EQ(s.ReadPixel(x, 5), x % 8 < 2 ? 15 : 0) << x;

  s.Clear();
  s.Line(3, 0, 3, 31, 15, 0xFF00);  // vertical: the bit advances per row
  for (int y = 0; y < 32; ++y) EXPECT_EQ(s.ReadPixel(3, y), y % 16 < 8 ? 15 : 0) << y;

  s.Clear();
  s.Line(31, 9, 0, 9, 15, 0xC000);  // the pattern starts at the first point given
  EXPECT_EQ(Lit(s), (std::set<Point>{{31, 9}, {30, 9}, {15, 9}, {14, 9}}));
}

TEST(GraphicsScreen, StyleMaskRestartsAtEachCall) {
  GraphicsScreen s;
  s.Line(0, 0, 3, 0, 15, 0xC0C0);
  // Steps 4 to 7 of 0xC0C0 are clear bits, so a pattern carried over from the first call would
  // draw nothing here.
  s.Line(4, 0, 7, 0, 15, 0xC0C0);
  EXPECT_EQ(Lit(s), (std::set<Point>{{0, 0}, {1, 0}, {4, 0}, {5, 0}}));
}

TEST(GraphicsScreen, ClipWindowBoundsEveryPrimitive) {
  GraphicsScreen s;
  // Both corners belong to the window, whichever order they come in: 10 to 20 is 11 pixels each
  // way, hence the 121 pixels of the fill below.
  s.SetClip(20, 20, 10, 10);  // corners in either order
  s.Line(0, 15, 639, 15, 15);
  s.SetPixel(5, 5, 15);
  s.SetPixel(21, 12, 15);
  std::set<Point> row;
  for (int x = 10; x <= 20; ++x) row.insert({x, 15});
  EXPECT_EQ(Lit(s), row);

  // Clear leaves the clip window in place, unlike SetMode; the fill that follows relies on it.
  s.Clear();
  s.FillRectangle(0, 0, 639, 479, 3);
  EXPECT_EQ(Lit(s).size(), 121u);
  EXPECT_EQ(s.ReadPixel(10, 10), 3);
  EXPECT_EQ(s.ReadPixel(20, 20), 3);
  EXPECT_EQ(s.ReadPixel(21, 20), 0);

  s.Clear();
  // The window lies wholly inside both the circle and the outline, so neither puts a pixel in it.
  // Drawing along the window's edge instead of cutting there would show up here.
  s.Circle(15, 15, 100, 15);
  s.Rectangle(0, 0, 639, 479, 15);
  EXPECT_TRUE(Lit(s).empty());

  s.ResetClip();
  s.SetPixel(5, 5, 15);
  EXPECT_EQ(s.ReadPixel(5, 5), 15);
}

TEST(GraphicsScreen, ClippedLineKeepsItsStylePhase) {
  GraphicsScreen s;
  s.SetClip(10, 0, 20, 479);
  s.Line(0, 5, 100, 5, 15, 0xC0C0);
  // The pattern is counted from x = 0, which draws 0, 1, 8, 9, 16, 17 and on; only 16 and 17 are
  // in the window. Starting it at the window edge would give 10, 11, 18 and 19.
  EXPECT_EQ(Lit(s), (std::set<Point>{{16, 5}, {17, 5}}));
}

TEST(GraphicsScreen, FarOffLinesDrawTheirVisiblePart) {
  GraphicsScreen s;
  // The first point is 1e9 steps left of x = 0, and 1e9 is a multiple of 16, so the pattern is at
  // its first bit exactly at the screen edge.
  s.Line(-1e9, 100, 1e9, 100, 15, 0xC0C0);
  for (int x = 0; x < 640; ++x) ASSERT_EQ(s.ReadPixel(x, 100), x % 8 < 2 ? 15 : 0) << x;

  s.Clear();
  s.Line(-1e12, -1e12, 1e12, 1e12, 15);
  const auto lit = Lit(s);
  // The diagonal leaves through the bottom at (479, 479), so the 480 rows limit it and not the 640
  // columns.
  EXPECT_EQ(lit.size(), 480u);
  EXPECT_TRUE(lit.count({0, 0}) && lit.count({479, 479}));

  s.Clear();
  const double inf = std::numeric_limits<double>::infinity();
  s.Line(std::nan(""), 0, 10, 10, 15);
  // Infinite ends are accepted where a not-a-number end draws nothing: this level line fills its
  // whole row.
  s.Line(-inf, 50, inf, 50, 15);
  s.Line(5e8, 5e8, 6e8, 6e8, 15);
  EXPECT_EQ(Lit(s).size(), 640u);  // only the row at 50
}

TEST(GraphicsScreen, RectangleOutlineRunsOneStyleRound) {
  GraphicsScreen s;
  s.Rectangle(20, 15, 10, 10, 15);
  const auto lit = Lit(s);
  EXPECT_EQ(lit.size(), 30u);  // 2 * (11 + 6) - 4 corners
  for (const Point& p : lit)
    EXPECT_TRUE(p.first == 10 || p.first == 20 || p.second == 10 || p.second == 15);
  EXPECT_EQ(s.ReadPixel(15, 12), 0);

  s.Clear();
  // One pattern runs clockwise from the top-left corner: top edge, right side, bottom, left side.
  // Even steps are drawn, so step 4 is (3, 1), step 6 is (3, 3) and step 10 is (0, 2). Starting
  // the style again on each side would light other pixels.
  s.Rectangle(0, 0, 3, 3, 15, 0xAAAA);  // 12 outline pixels, every other one drawn
  EXPECT_EQ(Lit(s), (std::set<Point>{{0, 0}, {2, 0}, {3, 1}, {3, 3}, {1, 3}, {0, 2}}));

  s.Clear();
  s.Rectangle(5, 5, 5, 5, 15);
  EXPECT_EQ(Lit(s), (std::set<Point>{{5, 5}}));
}

TEST(GraphicsScreen, FillRectangleTakesCornersInAnyOrder) {
  GraphicsScreen a, b;
  a.FillRectangle(10, 20, 30, 25, 6);
  b.FillRectangle(30, 25, 10, 20, 6);
  EXPECT_EQ(a.Pixels(), b.Pixels());
  EXPECT_EQ(Lit(a).size(), 21u * 6u);
  EXPECT_EQ(a.ReadPixel(10, 20), 6);
  EXPECT_EQ(a.ReadPixel(30, 25), 6);
  EXPECT_EQ(a.ReadPixel(31, 25), 0);
  // Corners far outside are cut to the screen, and the fill covers it exactly.
  a.FillRectangle(-1e9, -1e9, 1e9, 1e9, 2);
  EXPECT_EQ(Lit(a).size(), 640u * 480u);
}

// The circle is mirror-symmetric, spans exactly its radii and encloses its centre.
TEST(GraphicsScreen, CircleFollowsTheModeAspectWithoutGaps) {
  struct Case {
    GraphicsMode mode;
    double r;
    int ry;
  };
  // The vertical radius is r times the aspect, rounded: CGA 200 * 0.4167 = 83.3 gives 83, and
  // Hercules 7.5 * 0.6444 = 4.8 gives 5.
  const Case cases[] = {{GraphicsMode::Vga, 50, 50},      {GraphicsMode::Vga, 5, 5},
                        {GraphicsMode::Cga, 24, 10},      {GraphicsMode::Cga, 5, 2},
                        {GraphicsMode::Cga, 200, 83},     {GraphicsMode::Ega, 30, 22},
                        {GraphicsMode::Hercules, 40, 26}, {GraphicsMode::Hercules, 7.5, 5}};
  for (const Case& c : cases) {
    GraphicsScreen s = InMode(c.mode);
    const int cx = s.Width() / 2, cy = s.Height() / 2;
    s.Circle(cx, cy, c.r, 15);
    const auto lit = Lit(s);
    const int rx = static_cast<int>(std::nearbyint(c.r));
    int minX = 1 << 20, maxX = -1, minY = 1 << 20, maxY = -1;
    for (const auto& [x, y] : lit) {
      minX = std::min(minX, x), maxX = std::max(maxX, x);
      minY = std::min(minY, y), maxY = std::max(maxY, y);
      EXPECT_TRUE(lit.count({2 * cx - x, y}) && lit.count({x, 2 * cy - y}));
      int neighbours = 0;
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
          if ((dx || dy) && lit.count({x + dx, y + dy})) ++neighbours;
      // Two neighbours for each pixel means the outline has no loose end.
      EXPECT_GE(neighbours, 2) << x << "," << y;
    }
    EXPECT_EQ(minX, cx - rx);
    EXPECT_EQ(maxX, cx + rx);
    EXPECT_EQ(minY, cy - c.ry);
    EXPECT_EQ(maxY, cy + c.ry);
    // Flood the inside through edge-adjacent blanks: a gap would let it out of the box.
    std::set<Point> seen{{cx, cy}};
    std::vector<Point> todo{{cx, cy}};
    bool escaped = false;
    while (!todo.empty() && !escaped) {
      auto [x, y] = todo.back();
      todo.pop_back();
      const Point next[4] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
      // The flood moves only across edges, so an outline whose pixels touch just at corners still
      // holds it in. It stops once it passes the outline's bounding box, so it cannot wander over
      // the plane.
      for (const Point& n : next) {
        if (lit.count(n) || seen.count(n)) continue;
        if (n.first < minX || n.first > maxX || n.second < minY || n.second > maxY) escaped = true;
        seen.insert(n);
        todo.push_back(n);
      }
    }
    EXPECT_FALSE(escaped) << "r " << c.r;
  }
}

TEST(GraphicsScreen, CircleExtentsHoldForEveryRadius) {
  for (GraphicsMode mode :
       {GraphicsMode::Cga, GraphicsMode::Ega, GraphicsMode::Hercules, GraphicsMode::Vga}) {
    GraphicsScreen s = InMode(mode);
    const int cx = s.Width() / 2, cy = s.Height() / 2;
    // Half steps are exact in binary, so the loop does reach 120. Radii 0 and 0.5 both round to 0
    // and must leave the centre pixel alone.
    for (double r = 0; r <= 120; r += 0.5) {
      s.Clear();
      // The centre is rounded as other coordinates are, so these small offsets must not move the
      // circle or change its size.
      s.Circle(cx + 0.2, cy - 0.3, r, 1);
      const int rx = static_cast<int>(std::nearbyint(r));
      const int ry = static_cast<int>(std::nearbyint(r * s.Info().aspect));
      int minX = 1 << 20, maxX = -1, minY = 1 << 20, maxY = -1;
      for (int y = std::max(0, cy - ry - 2); y <= std::min(s.Height() - 1, cy + ry + 2); ++y)
        for (int x = cx - rx - 2; x <= cx + rx + 2; ++x)
          if (s.ReadPixel(x, y) == 1) {
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
            ASSERT_EQ(s.ReadPixel(2 * cx - x, 2 * cy - y), 1);
          }
      ASSERT_EQ(maxX - cx, rx) << static_cast<int>(mode) << " r " << r;
      ASSERT_EQ(cx - minX, rx) << static_cast<int>(mode) << " r " << r;
      if (ry <= s.Height() / 2 - 1) {
        ASSERT_EQ(maxY - cy, ry) << static_cast<int>(mode) << " r " << r;
        ASSERT_EQ(cy - minY, ry) << static_cast<int>(mode) << " r " << r;
      }
    }
  }
  // The smallest circles: a CGA circle of radius 1 is flat, a VGA one a diamond.
  GraphicsScreen cga = InMode(GraphicsMode::Cga);
  // The vertical radius is 0.4167 rounded to 0, so the circle falls into one row and its centre
  // pixel is part of it. The VGA circle below leaves the centre open.
  cga.Circle(10, 10, 1, 1);
  EXPECT_EQ(Lit(cga), (std::set<Point>{{9, 10}, {10, 10}, {11, 10}}));
  GraphicsScreen vga;
  vga.Circle(10, 10, 1, 15);
  EXPECT_EQ(Lit(vga), (std::set<Point>{{9, 10}, {11, 10}, {10, 9}, {10, 11}}));
}

TEST(GraphicsScreen, CopyOutAndCopyInRoundTrip) {
  GraphicsScreen s;
  // The points land on 21 distinct places, because 5 has no factor in common with 21; later ones
  // write over earlier ones. The colours run from 1 to 15, never 0, so each place stays lit.
  for (int i = 0; i < 40; ++i) s.SetPixel(10 + (i * 7) % 21, 20 + (i * 5) % 21, 1 + i % 15);
  // The corners are given in reverse; columns 10 to 30 and rows 20 to 40, ends included, make a
  // picture of 21 by 21.
  const PixelImage image = s.CopyOut(30, 40, 10, 20);
  ASSERT_EQ(image.width, 21);
  ASSERT_EQ(image.height, 21);
  const GraphicsScreen original = s;
  s.Clear();
  s.SetClip(0, 0, 5, 5);  // the put-back ignores the clip window
  s.CopyIn(100, 200, image);
  for (int j = 0; j < 21; ++j)
    for (int i = 0; i < 21; ++i)
      ASSERT_EQ(s.ReadPixel(100 + i, 200 + j), original.ReadPixel(10 + i, 20 + j));
  EXPECT_EQ(Lit(s).size(), Lit(original).size());

  // Copying back where it came from restores a damaged area exactly.
  s = original;
  s.FillRectangle(12, 22, 25, 35, 4);
  s.CopyIn(10, 20, image);
  EXPECT_EQ(s.Pixels(), original.Pixels());
}

TEST(GraphicsScreen, CopyRectanglesAreCutToTheScreen) {
  GraphicsScreen s;
  s.FillRectangle(0, 0, 639, 479, 9);
  // Only columns and rows 0 to 3 are on the screen, so the picture shrinks to 4 by 4 and its first
  // pixel is that of (0, 0).
  const PixelImage corner = s.CopyOut(-5, -5, 3, 3);
  EXPECT_EQ(corner.width, 4);
  EXPECT_EQ(corner.height, 4);
  EXPECT_EQ(s.CopyOut(700, 10, 800, 20).width, 0);

  s.Clear();
  s.CopyIn(637, 477, corner);
  // The first two rows and columns fall off the screen, which leaves 2 by 2 pixels at the corner.
  // The copy before it keeps 3 by 3, hence 9 + 4.
  s.CopyIn(-2, -2, corner);
  const auto lit = Lit(s);
  EXPECT_EQ(lit.size(), 9u + 4u);
  EXPECT_TRUE(lit.count({639, 479}) && lit.count({1, 1}));
}

TEST(GraphicsScreen, PrintTextPaintsWholeCells) {
  for (GraphicsMode mode : {GraphicsMode::Cga, GraphicsMode::Ega, GraphicsMode::Hercules,
                            GraphicsMode::Vga, GraphicsMode::VgaMono}) {
    GraphicsScreen s = InMode(mode);
    const int cw = s.Info().cellWidth, ch = s.Info().cellHeight;
    s.FillRectangle(0, 0, s.Width() - 1, s.Height() - 1, 5);
    s.SetClip(300, 150, 310, 160);  // text ignores the clip window
    // Row and column count from 1, row first, so row 2, column 3 starts at x = 2 * cw and y = ch.
    s.PrintText(2, 3, "A", 14);
    const BitmapFont& font = FontForCell(ch);
    const int ink = s.Info().colours == 2 ? 1 : 14;
    const int x0 = 2 * cw, y0 = ch;
    for (int j = 0; j < ch; ++j)
      for (int i = 0; i < cw; ++i) {
        // Bit 7 of a glyph row is the leftmost pixel. Hercules cells are nine wide, and for a
        // letter the ninth column is background.
        const bool on = i < 8 && (font.Glyph('A')[j] >> (7 - i)) & 1;
        // Pixels without ink become 0: the text paints over the fill and does not let it show
        // through.
        ASSERT_EQ(s.ReadPixel(x0 + i, y0 + j), on ? ink : 0) << i << "," << j;
      }
    const int paint = s.Info().colours == 2 ? 1 : 5;
    EXPECT_EQ(s.ReadPixel(x0 - 1, y0), paint);
    EXPECT_EQ(s.ReadPixel(x0 + cw, y0), paint);
    EXPECT_EQ(s.ReadPixel(x0, y0 - 1), paint);
    EXPECT_EQ(s.ReadPixel(x0, y0 + ch), paint);
  }
}

TEST(GraphicsScreen, PrintTextWrapsPastTheLastColumn) {
  GraphicsScreen a = InMode(GraphicsMode::Ega), b = InMode(GraphicsMode::Ega);
  // Column 80 is the last, so B goes to column 1 of the next row, just as if it had been printed
  // there.
  a.PrintText(1, 80, "XB", 15);
  b.PrintText(1, 80, "X", 15);
  b.PrintText(2, 1, "B", 15);
  EXPECT_EQ(a.Pixels(), b.Pixels());
  EXPECT_FALSE(Lit(a).empty());

  // The bottom row of Hercules text is cut at the screen edge.
  GraphicsScreen h = InMode(GraphicsMode::Hercules);
  // Row 25 starts at y = 24 * 14 = 336, which leaves 12 of its 14 pixel rows on the 348-row
  // screen. Row 26 would start at 350.
  h.PrintText(25, 1, "\xDB");
  EXPECT_EQ(h.ReadPixel(0, 347), 1);
  h.PrintText(26, 1, "\xDB");  // wholly below the screen: nothing, no fault
}

TEST(GraphicsScreen, TextRunsFollowWhatTheScreenShows) {
  GraphicsScreen s = InMode(GraphicsMode::Vga);  // 8x19 cells
  s.PrintText(2, 3, "  Press any key...  ", 12);
  ASSERT_EQ(s.TextRuns().size(), 1u);
  // Column 3 starts at x = 16, and the two leading blanks move the run to 32. The fields checked
  // are x, y, cell width, cell height, text and colour.
  EXPECT_EQ(s.TextRuns()[0], (TextRun{32, 19, 8, 19, "Press any key...", 12}));  // blanks trimmed

  // Text printed over part of it takes those characters out and splits the run.
  s.PrintText(2, 9, "WAIT", 14);
  ASSERT_EQ(s.TextRuns().size(), 3u);
  // WAIT covers x from 64 to 95, where the second s, the blank, a and n stood. What is left starts
  // again at 96 with y.
  EXPECT_EQ(s.TextRuns()[0], (TextRun{32, 19, 8, 19, "Pres", 12}));
  EXPECT_EQ(s.TextRuns()[1], (TextRun{96, 19, 8, 19, "y key...", 12}));
  EXPECT_EQ(s.TextRuns()[2], (TextRun{64, 19, 8, 19, "WAIT", 14}));
  // Seven cells reach x = 55 and take out P, r and e at 32, 40 and 48. Blanks add no run of their
  // own.
  s.PrintText(2, 1, "       ");  // blanks only cover
  EXPECT_EQ(s.TextRuns()[0], (TextRun{56, 19, 8, 19, "s", 12}));

  // Wrapping at the last column starts a run on the next row.
  s.PrintText(5, 79, "abcd", 15);
  EXPECT_EQ(s.TextRuns().back(), (TextRun{0, 95, 8, 19, "cd", 15}));
  EXPECT_EQ(s.TextRuns()[s.TextRuns().size() - 2], (TextRun{624, 76, 8, 19, "ab", 15}));

  // A fill drops only the characters it covers wholly.
  s.FillRectangle(0, 76, 633, 113, 2);
  EXPECT_EQ(s.TextRuns().back(), (TextRun{632, 76, 8, 19, "b", 15}));

  s.Clear();
  EXPECT_TRUE(s.TextRuns().empty());
  s.PrintText(1, 1, "x");
  s.SetMode(GraphicsMode::Ega);
  EXPECT_TRUE(s.TextRuns().empty());
}

TEST(GraphicsScreen, CopiedPicturesCarryTheirText) {
  GraphicsScreen s = InMode(GraphicsMode::Ega);  // 8x14 cells
  s.PrintText(3, 3, "under", 10);
  const PixelImage saved = s.CopyOut(8, 20, 100, 60);  // "under" lies wholly inside
  s.PrintText(3, 1, "a window over it", 15);
  s.CopyIn(8, 20, saved);
  ASSERT_EQ(s.TextRuns().size(), 3u);
  EXPECT_EQ(s.TextRuns()[0].text, "a");  // left of the copied box
  // The box ends at x = 100, and r occupies 96 to 103, so it is only partly covered and stays at
  // the head of what follows.
  EXPECT_EQ(s.TextRuns()[1], (TextRun{96, 28, 8, 14, "r it", 15}));  // partly inside: kept
  EXPECT_EQ(s.TextRuns()[2], (TextRun{16, 28, 8, 14, "under", 10}));
  // Elsewhere it goes with the picture; what was there wholly under it goes.
  s.CopyIn(400, 100, saved);
  // The run keeps its place within the picture: it was 8 right of and 8 below the box's corner, so
  // it lands at (408, 108).
  EXPECT_EQ(s.TextRuns().back(), (TextRun{408, 108, 8, 14, "under", 10}));
  // A blank picture of the same size with no text of its own removes the run it covers, which
  // brings the count back to three.
  s.CopyIn(400, 100, PixelImage{93, 41, std::vector<std::uint8_t>(93 * 41, 0), {}});
  EXPECT_EQ(s.TextRuns().size(), 3u);
  // Two-colour modes keep the pixel value.
  s.SetMode(GraphicsMode::Cga);
  s.AddTextRun(TextRun{0, 0, 8, 8, "hi", 14});
  EXPECT_EQ(s.TextRuns()[0].colour, 1);
}

TEST(GraphicsScreen, HerculesNinthColumnRepeatsOnlyForLineDrawing) {
  GraphicsScreen s = InMode(GraphicsMode::Hercules);
  s.PrintText(1, 1,
              "\xC4\xDB\xB2"
              "A",
              15);  // horizontal line, full block, shade, letter
  const BitmapFont& font = FontForCell(14);
  for (int j = 0; j < 14; ++j) {
    // Columns 8, 17, 26 and 35 are the ninth columns of the four cells. For the line and the full
    // block they repeat bit 0, the glyph's eighth column, so that neighbouring cells join; for the
    // shade and the letter they stay blank.
    EXPECT_EQ(s.ReadPixel(8, j), font.Glyph(0xC4)[j] & 1) << j;
    EXPECT_EQ(s.ReadPixel(17, j), font.Glyph(0xDB)[j] & 1) << j;
    EXPECT_EQ(s.ReadPixel(26, j), 0) << j;
    EXPECT_EQ(s.ReadPixel(35, j), 0) << j;
  }
  // The full block must really be lit there, or the comparison above could pass with blanks on
  // both sides.
  EXPECT_EQ(s.ReadPixel(17, 0), 1);
}

TEST(GraphicsScreen, VersionCountsChangesAndShowingFlips) {
  GraphicsScreen s;
  auto v = s.Version();
  // Each call compares with the version seen by the last call and then moves on, so each check
  // covers only what was done since the one before.
  auto changed = [&] {
    const bool bumped = s.Version() > v;
    v = s.Version();
    return bumped;
  };
  s.SetPixel(1, 1, 3);
  EXPECT_TRUE(changed());
  s.Line(0, 0, 5, 5, 3);
  EXPECT_TRUE(changed());
  s.PrintText(1, 1, "x");
  EXPECT_TRUE(changed());
  // Putting the same pixels back where they were still counts as a change.
  s.CopyIn(0, 0, s.CopyOut(0, 0, 3, 3));
  EXPECT_TRUE(changed());
  s.SetPaletteZero(0x0000AA);
  EXPECT_TRUE(changed());
  EXPECT_FALSE(s.Showing());
  s.SetShowing(true);
  EXPECT_TRUE(s.Showing());
  EXPECT_TRUE(changed());
  s.SetShowing(false);
  EXPECT_FALSE(s.Showing());
  EXPECT_TRUE(changed());
  // Reading must leave the version alone, so that only drawing, palette and showing changes are
  // seen as new by these checks.
  s.ReadPixel(1, 1);
  EXPECT_FALSE(changed());
}

}  // namespace
}  // namespace velgra
