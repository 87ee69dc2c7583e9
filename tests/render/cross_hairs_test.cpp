/*
 * Drives the cross hairs with queued keys and looks at the pixels, beeps and picked points that
 * result. The fixture sets up an adapter's screen with a window in which picked data read as
 * pixels, and the keyboard hook saves the picture before each wait, when the cross is visible. The
 * later tests build on this to turn picks into an arrow, whose shaft and head end up in the
 * graph's point store. An adapter has to be chosen before a run, because the layout, the mode and
 * the windows come from it.
 */
#include "render/cross_hairs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/sound.h"
#include "support/recording_keyboard.h"

namespace velgra {
namespace {

// The arrow keys move the cross by one pixel.
constexpr Key Up = Key::Ext(scan::Up);
constexpr Key Down = Key::Ext(scan::Down);
constexpr Key Left = Key::Ext(scan::Left);
constexpr Key Right = Key::Ext(scan::Right);
// F1 picks the point and ends, F9 picks an intermediate point of an arrow and goes on, and F10
// ends without picking the current position.
constexpr Key F1 = Key::Ext(scan::F1);
constexpr Key F9 = Key::Ext(scan::F9);
constexpr Key F10 = Key::Ext(scan::F10);
// The digit keys take long steps: 24 pixels across, and a number that depends on the adapter up
// and down.
constexpr Key CoarseUp = Key::Char('8'), CoarseDown = Key::Char('2'), CoarseLeft = Key::Char('4'),
              CoarseRight = Key::Char('6');

using Pixel = std::pair<int, int>;

// The graph screen of an adapter with a pick window that makes a picked point read as its pixel:
// x data = pixel column, y data = frameBottom - pixel row.
class CrossHairsTest : public ::testing::Test {
 protected:
  // The hook runs before each key is read, so shots[0] shows the cross at its starting place and
  // shots[n] the screen after n keys.
  CrossHairsTest() {
    keys.beforeWait = [this] { shots.push_back(graphics.Pixels()); };
  }
  void UseAdapter(int adapterCode, bool colour = true) {
    display = StartupDisplay(adapterCode, colour, false);
    GraphSetup& s = graph.setup;
    ApplyScreenLayout(display, s);
    graphics.SetMode(display.layout.mode);
    graphics.SetShowing(true);
    const FrameCorners& f = s.screenFrame;
    // The windows have the size of the frame in pixels, so one data unit is one pixel. Picked y
    // counts upwards from the frame's bottom line, hence the range from 0 to the frame's height.
    s.pickWindow = s.axisWindow = {static_cast<float>(f.frameLeft),
                                   static_cast<float>(f.frameRight), 0,
                                   static_cast<float>(f.frameBottom - f.frameTop)};
  }
  // Returns the number of points picked. A limit of 0 leaves the pick to end after 98 intermediate
  // points.
  int Run(bool captionMode, int limit = 0) {
    return CrossHairs(canvas, text, keys, colours, graph, captionMode, limit);
  }
  // The k-th picked point as the pixel it was picked at.
  Pixel PickedPixel(int k) const {
    // Picked points are numbered from 1. Rounding removes what the conversion to float data and
    // back may leave, and y is turned over again because pixel rows count downwards.
    const FrameCorners& f = graph.setup.screenFrame;
    return {static_cast<int>(std::lround(graph.pickX.at(k))),
            f.frameBottom - static_cast<int>(std::lround(graph.pickY.at(k)))};
  }
  // The cross starts here. In the default rounding mode nearbyint takes halves to the even number:
  // on VGA (60 + 625) / 2 = 342.5 becomes 342, where lround would give 343.
  Pixel Centre() const {
    const FrameCorners& f = graph.setup.screenFrame;
    return {static_cast<int>(std::nearbyint((f.frameLeft + f.frameRight) / 2.0)),
            static_cast<int>(std::nearbyint((f.frameTop + f.frameBottom) / 2.0))};
  }
  // Uses the width of the current mode, so a shot has to come from the adapter now in use.
  int PixelIn(const PixelBuffer& shot, int x, int y) const {
    return shot.at(static_cast<std::size_t>(y) * graphics.Width() + x);
  }

  GraphicsScreen graphics;
  TextScreen text;
  // The graph screen's pixels before each key.
  std::vector<PixelBuffer> shots;
  RecordingKeyboard keys;
  SilentSound sound;
  Display display;
  // Members are initialised in the order they are declared, so graphics, display and sound have to
  // stand above the canvas.
  ScreenCanvas canvas{graphics, display, sound};
  CrossHairColours colours;
  Graph graph{GraphLimits{.MaxPoints = 300}};
};

// Each move starts from a freshly set up screen, with the cross back at the centre, so the picked
// pixel gives the length of a single step. Rows count downwards, which makes up negative.
TEST_F(CrossHairsTest, StepsOfEachAdapter) {
  struct Case {
    int adapter;
    int arm, coarseUpDown;
  };
  const std::vector<Case> adapters = {
      {adapter::Cga, 3, 10}, {adapter::Ega, 6, 17}, {adapter::Hercules, 3, 10},
      {adapter::Vga, 8, 23}};
  for (const Case& a : adapters) {
    const std::vector<std::pair<Key, Pixel>> moves = {
        {CoarseUp, {0, -a.coarseUpDown}}, {CoarseDown, {0, a.coarseUpDown}},
        {CoarseLeft, {-24, 0}},           {CoarseRight, {24, 0}},
        {Up, {0, -1}},                    {Down, {0, 1}},
        {Left, {-1, 0}},                  {Right, {1, 0}}};
    for (const auto& [key, step] : moves) {
      SCOPED_TRACE("adapter " + std::to_string(a.adapter) + " key " + KeyName(key));
      UseAdapter(a.adapter);
      keys.Push(key);
      keys.Push(F1);
      EXPECT_EQ(Run(true), 1);
      const Pixel c = Centre();
      EXPECT_EQ(PickedPixel(1), Pixel(c.first + step.first, c.second + step.second));
      EXPECT_EQ(sound.beeps, 0);
    }
    // The cross at the centre: arms of 8 across and the adapter's length up and down.
    UseAdapter(a.adapter);
    // Drops the shots of the moves, so that index 0 is the one taken before F10.
    shots.clear();
    keys.Push(F10);
    EXPECT_EQ(Run(true), 0);
    const PixelBuffer& shot = shots.at(0);
    const auto [x, y] = Centre();
    const int ink = PixelIn(shot, x, y);
    EXPECT_NE(ink, 0);
    EXPECT_EQ(PixelIn(shot, x, y - a.arm), ink);
    EXPECT_EQ(PixelIn(shot, x, y + a.arm), ink);
    EXPECT_EQ(PixelIn(shot, x, y - a.arm - 1), 0);
    EXPECT_EQ(PixelIn(shot, x, y + a.arm + 1), 0);
    EXPECT_EQ(PixelIn(shot, x - 8, y), ink);
    EXPECT_EQ(PixelIn(shot, x + 8, y), ink);
    EXPECT_EQ(PixelIn(shot, x - 9, y), 0);
    EXPECT_EQ(PixelIn(shot, x + 9, y), 0);
    // Beside both arms, which shows that the cross is one pixel thick.
    EXPECT_EQ(PixelIn(shot, x + 1, y + 1), 0);
  }
}

// A step that would cross a frame line is cut short at the line and beeps, and further steps
// against the line beep without moving. A step that lands exactly on the line is silent. In the
// last case 342 + 11 x 24 = 606, the twelfth step would reach 630 and stops at 625, and the fine
// step left then gives 624 after two beeps.
TEST_F(CrossHairsTest, MovesStopAtTheFrameLinesWithABeep) {
  struct Case {
    int adapter;
    std::vector<std::pair<Key, int>> keys;  // key, times
    Pixel picked;
    int beeps;
  };
  const std::vector<Case> cases = {
      // CGA: 99 + 8 x 10 + 1 = 180; a coarse step down from there stops at frameBottom 186.
      {adapter::Cga, {{CoarseDown, 8}, {Down, 1}, {CoarseDown, 1}}, {342, 186}, 1},
      {adapter::Cga, {{CoarseDown, 8}, {Down, 1}, {CoarseDown, 2}, {Down, 1}}, {342, 186}, 3},
      // VGA: 241 - 9 x 23 reaches frameTop 34 exactly, without a beep; the tenth step beeps.
      {adapter::Vga, {{CoarseUp, 9}}, {342, 34}, 0},
      {adapter::Vga, {{CoarseUp, 10}, {Up, 1}}, {342, 34}, 2},
      // 342 - 11 x 24 = 78; the twelfth step left and a fine one stop at frameLeft 60.
      {adapter::Ega, {{CoarseLeft, 12}, {Left, 1}}, {60, 176}, 2},
      {adapter::Hercules, {{CoarseRight, 14}, {Right, 1}}, {705, 176}, 2},
      {adapter::Vga, {{CoarseRight, 12}, {Right, 1}, {Left, 1}}, {624, 241}, 2},
  };
  for (const Case& c : cases) {
    // The loop variable refers to the vector's own element, so its distance from the start is the
    // case number.
    SCOPED_TRACE("case " + std::to_string(&c - cases.data()));
    UseAdapter(c.adapter);
    // The sound object lives through the whole test, so the count is cleared for each case.
    sound.beeps = 0;
    for (const auto& [key, times] : c.keys) keys.Push(key, times);
    keys.Push(F1);
    EXPECT_EQ(Run(true), 1);
    EXPECT_EQ(PickedPixel(1), c.picked);
    EXPECT_EQ(sound.beeps, c.beeps);
  }
}

TEST_F(CrossHairsTest, CrossIsDrawnAndTakenAwayExactly) {
  UseAdapter(adapter::Vga);
  // A busy picture round the centre, so that every pixel under the cross matters.
  for (int y = 200; y < 290; ++y)
    for (int x = 300; x < 400; ++x) graphics.SetPixel(x, y, (x * 7 + y * 3) % 16);
  // A copy taken before the prompts appear, kept to show what lay under the cross.
  const PixelBuffer picture = graphics.Pixels();
  keys.Push(Right);
  keys.Push(CoarseDown);
  keys.Push(Left);
  keys.Push(F10);
  EXPECT_EQ(Run(true), 0);
  // Three moves and F10 make four waits, so there are four shots.
  ASSERT_EQ(shots.size(), 4u);

  const auto [cx, cy] = Centre();
  // On VGA the arms are 8 pixels long both ways. Each arm pair covers 17 pixels, and the centre
  // belongs to both, which gives the 33 counted below.
  auto onCross = [](int x, int y, int px, int py) {
    return (x == px && std::abs(y - py) <= 8) || (y == py && std::abs(x - px) <= 8);
  };
  const PixelBuffer& first = shots[0];
  const PixelBuffer& end = graphics.Pixels();
  int crossPixels = 0;
  for (int y = 0; y < graphics.Height(); ++y)
    for (int x = 0; x < graphics.Width(); ++x) {
      // Pixels under the cross are compared with the picture. The rest are compared with the first
      // shot, because the prompts are already on that one and are still there at the end.
      if (onCross(x, y, cx, cy)) {
        ++crossPixels;
        EXPECT_EQ(PixelIn(first, x, y), colours.input) << x << "," << y;
        EXPECT_EQ(PixelIn(end, x, y), PixelIn(picture, x, y)) << x << "," << y;
      } else {
        // Only the prompts differ from the picture; the moves leave no trace.
        ASSERT_EQ(PixelIn(end, x, y), PixelIn(first, x, y)) << x << "," << y;
      }
    }
  EXPECT_EQ(crossPixels, 17 + 17 - 1);
  // The second and third waits show the cross one pixel right, then 23 below that.
  EXPECT_EQ(PixelIn(shots[1], cx + 1, cy + 8), colours.input);
  EXPECT_EQ(PixelIn(shots[1], cx, cy + 8), PixelIn(picture, cx, cy + 8));
  EXPECT_EQ(PixelIn(shots[2], cx + 1, cy + 23 - 8), colours.input);
  EXPECT_EQ(sound.beeps, 0);
}

TEST_F(CrossHairsTest, PromptsOnEachAdapter) {
  struct Case {
    int adapter;
    bool colour;
    int hintRow;
    int background;  // of the text cells
  };
  const std::vector<Case> cases = {{adapter::Ega, true, 25, 1},
                                   {adapter::Vga, true, 2, 0},
                                   {adapter::Cga, true, 25, 0},
                                   {adapter::Hercules, false, 25, 0}};
  for (const Case& c : cases) {
    for (bool captionMode : {true, false}) {
      SCOPED_TRACE("adapter " + std::to_string(c.adapter));
      UseAdapter(c.adapter, c.colour);
      keys.Push(F10);
      Run(captionMode);
      const PixelBuffer& shot = shots.back();
      const bool colourDisplay = ColourDisplay(display);
      const int ink = colourDisplay ? colours.key : 15;

      // The same texts printed on an empty screen of the mode show where their glyphs are.
      GraphicsScreen expected;
      // The same mode is needed so that glyphs have the same shape and place and read back as the
      // same colour values. The blank screen has 0 behind them, so the background is put in from
      // the case.
      expected.SetMode(display.layout.mode);
      expected.PrintText(1, 1, captionMode ? CaptionPickPrompt : ArrowPickPrompt, ink);
      expected.PrintText(c.hintRow, 10, CrossHairsHint, ink);
      const int w = display.layout.cellWidth, h = display.layout.cellHeight;
      auto check = [&](int row, int col, std::size_t length) {
        int glyphs = 0;
        // The last text row may reach below the picture on some adapters, so the rows stop at the
        // screen's height.
        for (int y = (row - 1) * h; y < std::min(row * h, graphics.Height()); ++y)
          for (int x = (col - 1) * w; x < (col - 1 + static_cast<int>(length)) * w; ++x) {
            const int glyph = expected.ReadPixel(x, y);
            const int want = glyph != 0 ? glyph : c.background;
            ASSERT_EQ(PixelIn(shot, x, y), want) << x << "," << y;
            glyphs += want != c.background;
          }
        // If no glyph were found, the comparison would merely have matched blank cells.
        EXPECT_GT(glyphs, 0);
      };
      check(1, 1, (captionMode ? CaptionPickPrompt : ArrowPickPrompt).size());
      check(c.hintRow, 10, CrossHairsHint.size());

      // The band beside the prompt, up to the frame.
      const FrameCorners& f = graph.setup.screenFrame;
      // The band has colour 1 on a colour display; on a monochrome one its pixels stay 0.
      const int band = colourDisplay ? 1 : 0;
      const int last = display.layout.lastColumn;
      EXPECT_EQ(PixelIn(shot, last, 0), band);
      EXPECT_EQ(PixelIn(shot, last, f.frameTop - 1), band);
      if (c.hintRow == 25) {
        // Band columns 80 .. last - 65 above the hint, below the frame.
        EXPECT_EQ(PixelIn(shot, 79, f.frameTop - 1), 0);
        EXPECT_EQ(PixelIn(shot, 80, f.frameTop - 1), band);
        EXPECT_EQ(PixelIn(shot, 80, f.frameBottom + 1), band);
        EXPECT_EQ(PixelIn(shot, last - 65, display.layout.lastRow), band);
        EXPECT_EQ(PixelIn(shot, last - 64, f.frameBottom + 1), 0);
      }
      // The cross itself in InputColour on a colour display.
      const auto [x, y] = Centre();
      EXPECT_EQ(PixelIn(shot, x, y), colourDisplay ? colours.input : 1);
    }
  }
}

// F9, an unknown character and an unknown extended key beep once each and move nothing, so F1
// still picks the centre.
TEST_F(CrossHairsTest, CaptionModePicksOnePointAndIgnoresF9) {
  UseAdapter(adapter::Vga);
  keys.Push(F9);
  keys.Push(Key::Char('x'));
  keys.Push(Key::Ext(scan::Home));
  keys.Push(F1);
  // Put on the text screen beforehand to show that the run leaves that screen cleared, not as it
  // was.
  text.PrintAt(5, 5, "old form");
  EXPECT_EQ(Run(true), 1);
  EXPECT_EQ(sound.beeps, 3);
  EXPECT_EQ(PickedPixel(1), Centre());
  // The picked point is marked in colour 14 and the text screen is back, cleared.
  EXPECT_EQ(graphics.ReadPixel(Centre().first, Centre().second), 14);
  EXPECT_FALSE(graphics.Showing());
  EXPECT_EQ(text.ReadText(5, 5, 8), std::string(8, ' '));
  EXPECT_EQ(keys.Pending(), 0u);
}

// The pen and line code come from the record of set 1, which is filled in before the pick and not
// yet committed. Four coarse steps make 96 pixels and two upward ones 2 x 23 = 46.
TEST_F(CrossHairsTest, ArrowPointsAreJoinedByRubberLines) {
  UseAdapter(adapter::Vga);
  DataSet& arrow = graph.dataSet(1);
  arrow.pen = 3;       // colour 12
  arrow.lineCode = 2;  // dashes of 8 pixels
  keys.Push(F9);
  keys.Push(CoarseRight, 4);
  keys.Push(F9);
  keys.Push(CoarseUp, 2);
  keys.Push(F1);
  EXPECT_EQ(Run(false), 3);
  const auto [x, y] = Centre();
  EXPECT_EQ(PickedPixel(1), Pixel(x, y));
  EXPECT_EQ(PickedPixel(2), Pixel(x + 96, y));
  EXPECT_EQ(PickedPixel(3), Pixel(x + 96, y - 46));
  // A dash and a gap make 16 pixels, starting with the dash at the first point. The line is 96 = 6
  // x 16 long, so the corner starts a dash too: upwards, pixel 1 is drawn and pixel 9 falls in the
  // gap.
  for (int i = 0; i <= 96; ++i)
    EXPECT_EQ(graphics.ReadPixel(x + i, y), i % 16 < 8 ? 12 : 0) << i;
  EXPECT_EQ(graphics.ReadPixel(x + 96, y - 1), 12);
  EXPECT_EQ(graphics.ReadPixel(x + 96, y - 9), 0);
}

// Each F9 picks before the next step right, so the 98th point is 97 pixels from the centre.
TEST_F(CrossHairsTest, NinetyEightIntermediatePointsEndThePick) {
  UseAdapter(adapter::Ega);
  graph.dataSet(1).lineCode = 7;
  for (int i = 0; i < 98; ++i) {
    keys.Push(F9);
    keys.Push(Right);
  }
  EXPECT_EQ(Run(false), 98);
  EXPECT_EQ(keys.Pending(), 1u);  // the last Right was never read
  EXPECT_EQ(PickedPixel(98), Pixel(Centre().first + 97, Centre().second));
  // A lower limit ends it sooner.
  keys.Push(F9, 5);
  // The Right left over from the first run is read first. Then the third F9 ends the pick, two
  // below the limit, which leaves room for the two points of an arrow's head.
  EXPECT_EQ(Run(false, 5), 3);
}

TEST(PickedData, PixelsBackToDataOnLinearAndLogAxes) {
  GraphSetup s;
  s.screenFrame = LayoutFor(adapter::Vga, true).frame;  // 60 .. 625, 34 .. 448
  // Five pixels in the frame stand for nothing exact, but 173 - 60 = 113 is a fifth of the 565
  // across, so x reads 2. The frame lines themselves must give the window's limits with no
  // rounding error, hence the exact comparisons.
  s.pickWindow = s.axisWindow = {0, 10, 0, 5};
  EXPECT_EQ(PickedDataX(s, 60), 0);
  EXPECT_EQ(PickedDataX(s, 625), 10);
  EXPECT_FLOAT_EQ(PickedDataX(s, 173), 2);  // 113 of 565 pixels
  EXPECT_EQ(PickedDataY(s, 448), 0);
  EXPECT_EQ(PickedDataY(s, 34), 5);
  EXPECT_FLOAT_EQ(PickedDataY(s, 241), 2.5f);

  s.xAxisType = s.yAxisType = 2;
  // On log axes the window holds exponents. A fifth of the way from -3 to 2 is -2, which reads
  // 0.01, and halfway from 0 to 4 is 2, which reads 100.
  s.pickWindow = s.axisWindow = {-3, 2, 0, 4};
  EXPECT_EQ(PickedDataX(s, 60), 0.001f);  // exactly 10^xLo
  EXPECT_EQ(PickedDataX(s, 625), 100);
  EXPECT_FLOAT_EQ(PickedDataX(s, 173), 0.01f);
  EXPECT_EQ(PickedDataY(s, 448), 1);
  EXPECT_EQ(PickedDataY(s, 34), 10000);
  EXPECT_FLOAT_EQ(PickedDataY(s, 241), 100);

  // The inverse of the drawing transform.
  for (int px : {60, 61, 200, 342, 624}) {
    // Runs with the log axes set above. For y the pixels are 20 less, and the last one, 604, lies
    // beyond the frame's bottom line at 448, so the inverse is also held outside the frame.
    EXPECT_NEAR(ScreenX(s, AxisUnitX(s, PickedDataX(s, px))), px, 1e-3) << px;
    EXPECT_NEAR(ScreenY(s, AxisUnitY(s, PickedDataY(s, px - 20))), px - 20, 1e-3) << px;
  }
}

// ---- the arrow as a data set ----

class DefineArrowTest : public CrossHairsTest {
 protected:
  // Also called by hand in a test that replaces the graph, because a new Graph has lost the
  // windows and the frame size. The frame is 14 by 10 cm, so the two axes differ in scale on
  // paper.
  void SetUp() override {
    UseAdapter(adapter::Vga);
    graph.setup.frameWidth = 14;
    graph.setup.frameHeight = 10;
  }
  // A first set of 10 points, then the new arrow's record.
  void AddFirstSet() {
    DataSet& first = graph.NewDataSetRecord();
    first.structureText = "1,2";
    graph.CommitDataSet(10);
  }
  DataSet& NewArrowRecord() {
    DataSet& arrow = graph.NewDataSetRecord();
    arrow.source = data_source::Keyboard;
    arrow.lineCode = 7;
    arrow.curveCode = curve_code::Arrow;
    arrow.structureText = "kybd";
    // The head's length in percent of the frame width: 2% of 14 cm is the 0.28 cm measured below.
    arrow.sizeA = 2;
    return arrow;
  }
  // Returns 0 when an arrow was added and 1 when none was. The callback counts how often the graph
  // is shown.
  int Define() {
    return DefineArrow(canvas, text, keys, colours, graph, [this] { ++graphShown; });
  }
  int graphShown = 0;
};

TEST_F(DefineArrowTest, AddsShaftAndHead) {
  AddFirstSet();
  NewArrowRecord();
  // Read before the arrow is defined, to measure how much of the store it takes.
  const int free = graph.FreePoints;
  keys.Push(F9);
  keys.Push(CoarseRight, 5);
  keys.Push(CoarseUp, 3);
  keys.Push(F1);
  EXPECT_EQ(Define(), 0);
  EXPECT_EQ(graphShown, 1);
  ASSERT_EQ(graph.DataSetCount, 2);
  const DataSet& set = graph.dataSet(2);
  // A set uses two places more than its points: the first set has 10, so the next one starts at
  // 13. The arrow's two picked points and two barb ends take 4 + 2 = 6 places.
  EXPECT_EQ(set.firstPoint, 13);
  EXPECT_EQ(set.pointCount, 4);
  EXPECT_EQ(graph.FreePoints, free - 6);
  const StoreVector& X = graph.points.X;
  const StoreVector& Y = graph.points.Y;
  EXPECT_EQ(X[13], graph.pickX[1]);
  EXPECT_EQ(Y[13], graph.pickY[1]);
  EXPECT_EQ(X[14], graph.pickX[2]);
  EXPECT_EQ(Y[14], graph.pickY[2]);

  // Each barb is 2% of the 14 cm frame long on the paper, at 10 degrees to the shaft.
  const AxisWindow& w = graph.setup.axisWindow;
  // Converts stored data to centimetres on the paper. Lengths and angles of the head hold there
  // and not in data units, because x and y are scaled differently.
  auto cm = [&](int i) {
    return std::pair<double, double>{(X[i] - w.xLo) / (w.xHi - w.xLo) * 14,
                                     (Y[i] - w.yLo) / (w.yHi - w.yLo) * 10};
  };
  const auto [tx, ty] = cm(14);
  const auto [bx, by] = cm(13);
  // The direction from the tip back along the shaft, from which both barbs are measured.
  const double back = std::atan2(by - ty, bx - tx);
  for (int barb : {15, 16}) {
    const auto [ex, ey] = cm(barb);
    EXPECT_NEAR(std::hypot(ex - tx, ey - ty), 0.28, 1e-4) << barb;
    double angle = std::atan2(ey - ty, ex - tx) - back;
    // Brings the difference into the range from -pi to pi; two directions on either side of the
    // atan2 jump would otherwise seem almost a full turn apart.
    angle = std::remainder(angle, 2 * M_PI);
    EXPECT_NEAR(std::fabs(angle), 10 * M_PI / 180, 1e-3) << barb;
  }
}

// One point gives no shaft, whether it came from F1 or from F9 followed by F10. The set is not
// counted and its store places stay free, although the graph has been shown both times.
TEST_F(DefineArrowTest, OnePointIsNoArrow) {
  NewArrowRecord();
  keys.Push(F1);
  EXPECT_EQ(Define(), 1);
  EXPECT_EQ(graph.DataSetCount, 0);
  EXPECT_EQ(graph.FreePoints, graph.MaxPoints);
  keys.Push(F9);
  keys.Push(F10);
  EXPECT_EQ(Define(), 1);
  EXPECT_EQ(graph.DataSetCount, 0);
  EXPECT_EQ(graphShown, 2);
}

// Of 12 places, two go with the set itself and two to the barb ends, which leaves 8 picks. The set
// then counts 8 + 2 = 10 points and the store is full.
TEST_F(DefineArrowTest, PicksNoMorePointsThanTheStoreHolds) {
  graph = Graph{GraphLimits{.MaxPoints = 12}};
  // The new graph starts without windows and frame size, so the fixture's setup is repeated.
  SetUp();
  NewArrowRecord();
  keys.Push(F9, 9);
  EXPECT_EQ(Define(), 0);
  EXPECT_EQ(keys.Pending(), 1u);  // the eighth F9 ended the pick
  EXPECT_EQ(graph.dataSet(1).pointCount, 10);
  EXPECT_EQ(graph.FreePoints, 0);

  // Not even two points fit: refused before the graph screen is shown.
  graph = Graph{GraphLimits{.MaxPoints = 5}};
  SetUp();
  NewArrowRecord();
  graphShown = 0;
  // Of 5 places, 5 - 2 - 2 = 1 is left for picking, and a shaft needs two. The refusal beeps on
  // the text screen.
  EXPECT_EQ(Define(), 1);
  EXPECT_EQ(graphShown, 0);
  EXPECT_EQ(graph.DataSetCount, 0);
  EXPECT_EQ(text.BeepCount(), 1);
}

}  // namespace
}  // namespace velgra
