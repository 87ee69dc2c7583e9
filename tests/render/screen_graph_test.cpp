#include "render/screen_graph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "render/screen_text.h"

namespace velgra {
namespace {

GraphSetup LinearSetup(float xLo, float xHi, float xInc, float yLo, float yHi, float yInc) {
  GraphSetup s;
  s.xMin = xLo, s.xMax = xHi, s.xInc = xInc;
  s.yMin = yLo, s.yMax = yHi, s.yInc = yInc;
  s.axisWindow = {xLo, xHi, yLo, yHi};
  s.labelChoice = "N";
  return s;
}

// Decades lo..hi on x, linear 0..100 without tics on y.
GraphSetup LogXSetup(float lo, float hi, int figures) {
  GraphSetup s = LinearSetup(0, 1, 0, 0, 100, 0);
  s.xAxisType = 2;
  s.xMin = std::pow(10.0f, lo), s.xMax = std::pow(10.0f, hi);
  s.axisWindow.xLo = lo, s.axisWindow.xHi = hi;
  s.xTicFigures = static_cast<std::int16_t>(figures);
  return s;
}

struct Drawn {
  Drawn(int adapterCode, GraphSetup s, bool colour = true)
      : display(StartupDisplay(adapterCode, colour, false)), setup(std::move(s)) {
    ScreenGraph(screen, display, setup);
  }
  int At(int x, int y) const { return screen.ReadPixel(x, y); }
  const FrameCorners& Frame() const { return display.layout.frame; }
  // Columns inside the frame that are lit on a row (the fill colour does not count).
  std::vector<int> LitColumns(int row) const {
    std::vector<int> out;
    for (int x = Frame().frameLeft + 1; x < Frame().frameRight; ++x)
      if (At(x, row) != display.frameFillColour) out.push_back(x);
    return out;
  }
  std::vector<int> LitRows(int column) const {
    std::vector<int> out;
    for (int y = Frame().frameTop + 1; y < Frame().frameBottom; ++y)
      if (At(column, y) != display.frameFillColour) out.push_back(y);
    return out;
  }
  Display display;
  GraphSetup setup;
  GraphicsScreen screen;
};

int Rounded(double v) { return static_cast<int>(std::nearbyint(v)); }

// Pixel column of axis unit u on an axis lo..hi drawn across the 60..625 frame.
int Column(double u, double lo, double hi) { return Rounded(60 + (u - lo) * 565 / (hi - lo)); }

struct Box {
  int x1, y1, x2, y2;
};

// Text drawn alone on a blank screen of the same mode, as the reference for its placement.
GraphicsScreen Alone(const Drawn& d, int x, int y, const std::string& text, int mode) {
  GraphicsScreen ref;
  ref.SetMode(d.display.layout.mode);
  ScreenText(ref, d.display, x, y, text, mode, false, 1, false);
  return ref;
}
GraphicsScreen AloneAtCells(const Drawn& d, int row, int column, const std::string& text,
                            int row2 = 0, int column2 = 0, const std::string& text2 = "") {
  GraphicsScreen ref;
  ref.SetMode(d.display.layout.mode);
  ref.PrintText(row, column, text, 15);
  if (!text2.empty()) ref.PrintText(row2, column2, text2, 15);
  return ref;
}

// The same pixels are lit (any colour) in the box, and there is something to see.
void ExpectSameInk(const GraphicsScreen& got, const GraphicsScreen& want, Box b) {
  int ink = 0, wrong = 0;
  std::string first;
  for (int y = b.y1; y <= b.y2; ++y)
    for (int x = b.x1; x <= b.x2; ++x) {
      const bool g = got.ReadPixel(x, y) > 0, w = want.ReadPixel(x, y) > 0;
      ink += w;
      if (g != w && wrong++ == 0) first = std::to_string(x) + "," + std::to_string(y);
    }
  EXPECT_GT(ink, 0) << "nothing expected in the box";
  EXPECT_EQ(wrong, 0) << "first difference at " << first;
}

// As above, for every pixel outside the frame and its widening.
void ExpectSameInkOutsideFrame(const Drawn& d, const GraphicsScreen& want) {
  const ScreenLayout& l = d.display.layout;
  const FrameCorners& f = l.frame;
  ExpectSameInk(d.screen, want, {0, 0, l.lastColumn, f.frameTop - 1});
  ExpectSameInk(d.screen, want, {0, f.frameBottom + 1, l.lastColumn, l.lastRow});
  int wrong = 0;
  for (int y = f.frameTop; y <= f.frameBottom; ++y)
    for (int x = 0; x <= l.lastColumn; ++x)
      if ((x < f.frameLeft - 1 || x > f.frameRight + 1) &&
          (d.screen.ReadPixel(x, y) > 0) != (want.ReadPixel(x, y) > 0))
        ++wrong;
  EXPECT_EQ(wrong, 0) << "beside the frame";
}

TEST(ScreenGraph, FrameFillAndBackgroundOnEveryAdapter) {
  struct Case {
    int code;
    bool colourCapable;
    GraphicsMode mode;
    int frameColour, fill;
    std::uint32_t background;
  };
  const Case cases[] = {
      {adapter::Vga, true, GraphicsMode::Vga, 14, 2, VgaPackedToRgb(2621440)},
      {adapter::Ega, true, GraphicsMode::Ega, 14, 2, PcColour(1)},
      {adapter::Vga, false, GraphicsMode::VgaMono, 1, 0, 0x000000},
      {adapter::Ega, false, GraphicsMode::Ega, 15, 0, 0x000000},
      {adapter::Cga, true, GraphicsMode::Cga, 1, 0, 0x000000},
      {adapter::Hercules, true, GraphicsMode::Hercules, 1, 0, 0x000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("adapter " + std::to_string(c.code) + (c.colourCapable ? " colour" : " mono"));
    Drawn d(c.code, LinearSetup(0, 10, 0, 0, 10, 0), c.colourCapable);
    const ScreenLayout want = LayoutFor(c.code, c.colourCapable);
    EXPECT_EQ(d.display.layout, want);
    EXPECT_EQ(d.setup.screenFrame, want.frame);
    EXPECT_EQ(d.screen.Mode(), c.mode);
    EXPECT_TRUE(d.screen.Showing());
    EXPECT_EQ(d.screen.RgbOf(0), c.background);
    EXPECT_EQ(d.display.frameFillColour, c.fill);

    const int l = want.frame.frameLeft, r = want.frame.frameRight;
    const int t = want.frame.frameTop, b = want.frame.frameBottom;
    for (int x : {l - 1, l, r, r + 1})
      for (int y : {t, (t + b) / 2, b}) EXPECT_EQ(d.At(x, y), c.frameColour) << x << "," << y;
    for (int x : {l + 1, (l + r) / 2, r - 1}) {
      EXPECT_EQ(d.At(x, t), c.frameColour) << x;
      EXPECT_EQ(d.At(x, b), c.frameColour) << x;
    }
    EXPECT_EQ(d.At(l - 2, (t + b) / 2), 0);
    EXPECT_EQ(d.At(r + 2, (t + b) / 2), 0);
    EXPECT_EQ(d.At((l + r) / 2, t - 1), 0);
    EXPECT_EQ(d.At((l + r) / 2, b + 1), 0);
    EXPECT_EQ(d.At(l - 1, t - 1), 0);  // the widening is left and right only
    for (int x : {l + 1, (l + r) / 2, r - 1})
      for (int y : {t + 1, (t + b) / 2, b - 1}) EXPECT_EQ(d.At(x, y), c.fill) << x << "," << y;
  }
}

TEST(ScreenFrame, LinearTicsAndTheOneHundredthRule) {
  struct Case {
    float inc;
    std::vector<int> columns;  // tics inside the frame
  };
  const Case cases[] = {
      {3.3333f, {Column(3.3333, 0, 10), Column(6.6666, 0, 10)}},  // 9.9999 is drawn at 10
      {3.32f, {Column(3.32, 0, 10), Column(6.64, 0, 10)}},        // 9.96 too
      {3.25f, {Column(3.25, 0, 10), Column(6.5, 0, 10), Column(9.75, 0, 10)}},
      {5, {Column(5, 0, 10)}},
      {0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inc);
    Drawn d(adapter::Vga, LinearSetup(0, 10, c.inc, 0, 100, 0));
    // Tics of 4 x 2 pixels from the bottom and the top frame lines, in the frame colour.
    EXPECT_EQ(d.LitColumns(447), c.columns);
    EXPECT_EQ(d.LitColumns(35), c.columns);
    EXPECT_EQ(d.LitColumns(440), c.columns);
    EXPECT_TRUE(d.LitColumns(439).empty());
    EXPECT_EQ(d.LitColumns(42), c.columns);
    EXPECT_TRUE(d.LitColumns(43).empty());
    for (int x : c.columns) EXPECT_EQ(d.At(x, 444), 14);
  }
  // y: tics of 8 pixels on every adapter, rightwards from the left line, leftwards from the right.
  for (int code : {adapter::Cga, adapter::Vga}) {
    Drawn d(code, LinearSetup(0, 10, 0, 0, 100, 30));
    const FrameCorners& f = d.Frame();
    std::vector<int> rows;
    for (float t : {90.0f, 60.0f, 30.0f})
      rows.push_back(Rounded(f.frameBottom - t * (f.frameBottom - f.frameTop) / 100.0));
    EXPECT_EQ(d.LitRows(f.frameLeft + 1), rows) << code;
    EXPECT_EQ(d.LitRows(f.frameLeft + 8), rows) << code;
    EXPECT_TRUE(d.LitRows(f.frameLeft + 9).empty()) << code;
    EXPECT_EQ(d.LitRows(f.frameRight - 8), rows) << code;
    EXPECT_TRUE(d.LitRows(f.frameRight - 9).empty()) << code;
  }
}

TEST(ScreenFrame, TicLengthsOnCga) {
  Drawn d(adapter::Cga, LinearSetup(0, 10, 5, 0, 100, 0));
  const int x = Column(5, 0, 10);
  // 4 pixels from the lines at 12 and 186.
  EXPECT_EQ(d.LitRows(x), (std::vector<int>{13, 14, 15, 16, 182, 183, 184, 185}));
}

TEST(ScreenFrame, GridLinesOnBothAxes) {
  GraphSetup s = LinearSetup(0, 10, 5, 0, 100, 50);
  s.gridChoice = "Y";
  Drawn d(adapter::Vga, s);
  const int x = Column(5, 0, 10), y = Rounded(448 - 50 * 414 / 100.0);
  EXPECT_EQ(d.LitRows(x).size(), 448u - 34u - 1u);  // the whole height, over the crossing too
  EXPECT_EQ(d.LitColumns(y).size(), 625u - 60u - 1u);
  EXPECT_EQ(d.LitColumns(y + 1), std::vector<int>{x});
  EXPECT_EQ(d.LitRows(x + 1), std::vector<int>{y});
  EXPECT_EQ(d.At(x, 200), 14);
}

TEST(ScreenFrame, LogTicsByFigureCount) {
  // Decades -1, 0 and 1; sub-decade tics below 10^0, 10^1 and 10^2; nothing at 10^2 itself.
  struct Case {
    int figures;
    std::vector<int> multipliers;
  };
  const Case cases[] = {{2, {2, 4, 6, 8}}, {3, {2, 3, 4, 5, 6, 7, 8, 9}}, {1, {2, 3, 4, 5, 6, 7, 8, 9}}, {0, {}}};
  for (int code : {adapter::Vga, adapter::Cga}) {
    for (const Case& c : cases) {
      SCOPED_TRACE("adapter " + std::to_string(code) + " figures " + std::to_string(c.figures));
      Drawn d(code, LogXSetup(-1, 2, c.figures));
      const int s = code == adapter::Cga ? 1 : 2;
      const int b = d.Frame().frameBottom, t = d.Frame().frameTop;
      std::set<int> decades = {Column(0, -1, 2), Column(1, -1, 2)};
      std::set<int> subs;
      for (int k = -1; k <= 1; ++k)
        for (int m : c.multipliers) subs.insert(Column(k + std::log10(m), -1, 2));
      std::set<int> all = decades;
      all.insert(subs.begin(), subs.end());
      const std::vector<int> lit = d.LitColumns(b - 1);
      EXPECT_EQ(std::set<int>(lit.begin(), lit.end()), all);
      const std::vector<int> litTop = d.LitColumns(t + 1);
      EXPECT_EQ(std::set<int>(litTop.begin(), litTop.end()), all);
      // Decade tics 5 x s long, sub-decade tics 3 x s.
      const std::vector<int> longOnes = d.LitColumns(b - 5 * s);
      EXPECT_EQ(std::set<int>(longOnes.begin(), longOnes.end()), decades);
      EXPECT_TRUE(d.LitColumns(b - 5 * s - 1).empty());
      const std::vector<int> mid = d.LitColumns(b - 3 * s);
      EXPECT_EQ(std::set<int>(mid.begin(), mid.end()), all);
      const std::vector<int> shortOnes = d.LitColumns(t + 3 * s + 1);
      EXPECT_EQ(std::set<int>(shortOnes.begin(), shortOnes.end()), decades);
    }
  }
  // y: decades 8 pixels, sub-decade tics 5.
  GraphSetup s = LinearSetup(0, 10, 0, 0, 1, 0);
  s.yAxisType = 2;
  s.axisWindow.yLo = 0, s.axisWindow.yHi = 1;
  s.yTicFigures = 2;
  Drawn d(adapter::Vga, s);
  std::set<int> subs;
  for (int m : {2, 4, 6, 8}) subs.insert(Rounded(448 - std::log10(m) * 414));
  const std::vector<int> lit = d.LitRows(61);
  EXPECT_EQ(std::set<int>(lit.begin(), lit.end()), subs);  // the decade 0 is the bottom line
  const std::vector<int> at5 = d.LitRows(65);
  EXPECT_EQ(std::set<int>(at5.begin(), at5.end()), subs);
  EXPECT_TRUE(d.LitRows(66).empty());
  EXPECT_EQ(d.LitRows(620).size(), 4u);  // leftwards from the right line
  EXPECT_TRUE(d.LitRows(619).empty());
}

TEST(ScreenFrame, LogDecadeTicsReachEightPixelsOnY) {
  GraphSetup s = LinearSetup(0, 10, 0, 0, 1, 0);
  s.yAxisType = 2;
  s.axisWindow.yLo = -1, s.axisWindow.yHi = 1;
  s.yTicFigures = 0;
  Drawn d(adapter::Vga, s);
  const int decade = Rounded(448 - 1 * 414 / 2.0);
  EXPECT_EQ(d.LitRows(68), std::vector<int>{decade});
  EXPECT_TRUE(d.LitRows(69).empty());
}

TEST(ScreenFrame, IncrementsFinerThanAPixelStillEnd) {
  GraphSetup s = LinearSetup(0, 10, 1e-8f, 0, 100, 1e-7f);
  s.gridChoice = "Y";
  Drawn d(adapter::Vga, s);
  // Every column carries a grid line, except those within a hundredth of the end, whose
  // positions are moved onto the frame line; the same for the rows. Row 36 and column 624 are
  // in those ends of the other axis.
  const std::vector<int> lit = d.LitColumns(36);
  std::vector<int> want;
  for (int x = 61; x <= Column(9.9, 0, 10); ++x) want.push_back(x);
  EXPECT_EQ(lit, want);
  std::vector<int> wantRows;
  for (int y = Rounded(448 - 99 * 4.14); y <= 447; ++y) wantRows.push_back(y);
  EXPECT_EQ(d.LitRows(624), wantRows);
}

TEST(ScreenGraph, AxisEndValuesAtTheirCells) {
  struct Case {
    int code;
    bool log;
    const char* yTop;
    int yTopX, yTopY;
    const char* yBottom;
    int yBottomX, yBottomY;
    const char* xLeft;
    int xLeftX;
    const char* xRight;
    int xRightX, xY;
  };
  // Linear: y 0..100 and x 0..10 with three figures; log: decades -1..2 on both axes.
  const Case cases[] = {
      {adapter::Vga, false, "100.", 3 * 8, 2 * 19, "0.0", 4 * 8, 24 * 19, "0.0", 6 * 8, "10.0", 75 * 8, 25 * 19},
      {adapter::Cga, false, "100.", 3 * 8, 2 * 8, "0.0", 4 * 8, 24 * 8, "0.0", 6 * 8, "10.0", 75 * 8, 199},
      {adapter::Hercules, false, "100.", 3 * 9, 2 * 14, "0.0", 4 * 9, 24 * 14, "0.0", 6 * 9, "10.0", 75 * 9, 347},
      // The "^" takes no room; the top one sits lower by twice the log-label lift.
      {adapter::Vga, true, "10^2", 4 * 8, 2 * 19 + 4, "10^-1", 3 * 8, 24 * 19, "10^-1", 5 * 8, "10^2", 76 * 8, 25 * 19},
      {adapter::Ega, true, "10^2", 4 * 8, 2 * 14 + 2, "10^-1", 3 * 8, 24 * 14, "10^-1", 5 * 8, "10^2", 76 * 8, 349},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("adapter ") + std::to_string(c.code) + (c.log ? " log" : " linear"));
    GraphSetup s = c.log ? LogXSetup(-1, 2, 2) : LinearSetup(0, 10, 2, 0, 100, 20);
    if (c.log) {
      s.yAxisType = 2;
      s.yMin = 0.1f, s.yMax = 100;
      s.axisWindow.yLo = -1, s.axisWindow.yHi = 2;
    }
    Drawn d(c.code, s);
    GraphicsScreen want = Alone(d, c.yTopX, c.yTopY, c.yTop, -1);
    ScreenText(want, d.display, c.yBottomX, c.yBottomY, c.yBottom, -1, false, 1, false);
    ScreenText(want, d.display, c.xLeftX, c.xY, c.xLeft, -1, false, 1, false);
    ScreenText(want, d.display, c.xRightX, c.xY, c.xRight, -1, false, 1, false);
    ExpectSameInkOutsideFrame(d, want);
  }
}

TEST(ScreenGraph, LongYValuesTakeTwoTextLines) {
  // "-1.23E-5" at the top: mantissa on row 2, exponent on row 3, both ending in column 7; at the
  // bottom the pair moves up to rows 23 and 24.
  {
    Drawn d(adapter::Vga, LinearSetup(0, 10, 0, -2e-5f, -1.234e-5f, 0));
    ExpectSameInk(d.screen, AloneAtCells(d, 2, 3, "-1.23", 3, 5, "E-5"), {0, 0, 55, 4 * 19 - 1});
    ExpectSameInk(d.screen, AloneAtCells(d, 23, 3, "-2.00", 24, 5, "E-5"), {0, 21 * 19, 55, 24 * 19 - 1});
  }
  // Without an exponent the mantissa is cut to 7 characters and the bottom one stays on row 24.
  {
    GraphSetup s = LinearSetup(0, 10, 0, -0.002f, -0.001234f, 0);
    s.yTicFigures = 4;
    Drawn d(adapter::Vga, s);
    ExpectSameInk(d.screen, AloneAtCells(d, 2, 1, "-0.0012"), {0, 0, 55, 4 * 19 - 1});
    ExpectSameInk(d.screen, AloneAtCells(d, 24, 1, "-0.0020"), {0, 21 * 19, 55, 24 * 19 - 1});
  }
}

GraphSetup Labelled(std::string x, std::string y, std::string top) {
  GraphSetup s = LinearSetup(0, 10, 0, 0, 100, 0);
  s.labelChoice = "Y";
  s.xLabel = std::move(x), s.yLabel = std::move(y), s.topTitle = std::move(top);
  return s;
}

TEST(ScreenGraph, LabelsAndTitlePositions) {
  struct Case {
    int code;
    std::string xLabel;
    int xX;
    std::string yLabel;
    int yY, yMode;
    std::string title;
    int titleX, titleY;
  };
  const Case cases[] = {
      // x = 44 cellW - w / 2; y label at (w - cellW + last row) / 2, halves to even; title at
      // cellH x 1.3.
      {adapter::Vga, "Time", 352 - 16, "Volts", 256, -3, "Title", 352 - 20, 25},
      {adapter::Vga, "x^2", 352 - 8, "\\a", 240, -3, "T`i", 352 - 8, 25},  // "\a" counts one
      {adapter::Cga, "Time", 352 - 16, "Volts", 116, -4, "Title", 352 - 20, 10},
      {adapter::Ega, "Time", 352 - 16, "Volts", 190, -3, "Title", 352 - 20, 18},
      {adapter::Hercules, "Tim", 396 - 14, "Volts", 192, -3, "Title", 396 - 22, 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("adapter " + std::to_string(c.code) + " " + c.xLabel);
    Drawn d(c.code, Labelled(c.xLabel, c.yLabel, c.title));
    const ScreenLayout& l = d.display.layout;
    const int ch = l.cellHeight;
    // The x label between the two x-axis end values, below the frame.
    ExpectSameInk(d.screen, Alone(d, c.xX, l.xLabelRow, c.xLabel, -1),
                  {10 * l.cellWidth, l.frame.frameBottom + 2, 74 * l.cellWidth - 1, l.lastRow});
    // The y label left of the frame, between the two y-axis end values.
    ExpectSameInk(d.screen, Alone(d, 40, c.yY, c.yLabel, c.yMode),
                  {0, 3 * ch, l.frame.frameLeft - 2, 22 * ch});
    // The title above the frame, right of the top y-axis value.
    ExpectSameInk(d.screen, Alone(d, c.titleX, c.titleY, c.title, -1),
                  {8 * l.cellWidth, 0, l.lastColumn, l.frame.frameTop - 1});
  }
}

TEST(ScreenGraph, LongLabelsAreCutFromTheirEnd) {
  const std::string m75(75, 'M');
  {
    Drawn d(adapter::Vga, Labelled(m75, std::string(75, 'W'), std::string(75, 'T')));
    // 60, 45 (19 x 19 pixels of room) and 69 characters.
    ExpectSameInk(d.screen, Alone(d, 352 - 240, 473, std::string(60, 'M'), -1), {72, 449, 599, 479});
    ExpectSameInk(d.screen, Alone(d, 40, 416, std::string(45, 'W'), -3), {0, 3 * 19, 58, 22 * 19});
    ExpectSameInk(d.screen, Alone(d, 352 - 276, 25, std::string(69, 'T'), -1), {64, 0, 639, 33});
  }
  {
    // Script characters count as visible, "^" does not: 59 + "^22" is cut to 59 + "^2".
    Drawn d(adapter::Vga, Labelled(std::string(59, 'M') + "^22", "", ""));
    ExpectSameInk(d.screen, Alone(d, 352 - 240, 473, std::string(59, 'M') + "^2", -1),
                  {72, 449, 599, 479});
  }
  {
    // CGA: 19 x 8 pixels of room leave 19 characters of the y label.
    Drawn d(adapter::Cga, Labelled("", std::string(30, 'W'), ""));
    ExpectSameInk(d.screen, Alone(d, 40, Rounded((152 - 8 + 199) / 2.0), std::string(19, 'W'), -4),
                  {0, 3 * 8, 58, 22 * 8});
  }
}

TEST(ScreenGraph, BottomTitleAndLabelChoiceN) {
  GraphSetup s = Labelled("x label", "y label", "top");
  Drawn plain(adapter::Vga, s);
  s.bottomTitle = "bottom title";
  Drawn withBottom(adapter::Vga, s);
  EXPECT_EQ(withBottom.screen.Pixels(), plain.screen.Pixels());  // never on the screen

  s.labelChoice = "N";
  Drawn none(adapter::Vga, s);
  Drawn empty(adapter::Vga, Labelled("", "", ""));
  EXPECT_NE(none.screen.Pixels(), plain.screen.Pixels());
  EXPECT_EQ(none.screen.Pixels(), empty.screen.Pixels());  // the end values are still there
  int ink = 0;
  for (int y = 449; y < 480; ++y)
    for (int x = 0; x < 640; ++x) ink += none.At(x, y) > 0;
  EXPECT_GT(ink, 0);
}

TEST(ScreenFrame, RedrawsOverAnOldPicture) {
  Drawn d(adapter::Vga, LinearSetup(0, 10, 5, 0, 100, 0));
  const PixelBuffer before = d.screen.Pixels();
  d.screen.FillRectangle(100, 100, 200, 200, 12);  // a data set
  d.screen.SetForeground(3);
  ScreenFrame(d.screen, d.display, d.setup);
  EXPECT_EQ(d.screen.Pixels(), before);
}

}  // namespace
}  // namespace velgra
