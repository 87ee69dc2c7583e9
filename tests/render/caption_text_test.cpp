/*
 * Pins down how a label with script and Greek marks turns into plotter commands and screen pixels.
 * A small font read from lines in memory serves the label and plot tests, while one test reads the
 * font file in the data directory. The plot tests compare the channel's lines character for
 * character, blanks included, so the order of size, shift and label commands is part of what they
 * hold. The caption tests share a linear setup of 10 axis units on 15000 user units, and the
 * screen tests add a framed, filled screen and search it by colour.
 */
#include "render/caption_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/runtime_error.h"
#include "platform/graphics_screen.h"

namespace velgra {
namespace {

// ETX, the character that ends an LB string in HP-GL. The expected lines also carry it after the
// PR moves of Greek strokes. The first constructor argument is the count, so this is a string of
// one character.
const std::string E(1, '\x03');
// Blanks, so that the zone padding in the golden lines can be counted.
std::string B(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// A font file held in memory, so that a test can state its lines in the source. It is read once
// from front to back.
class LinesReader : public TextReader {
 public:
  explicit LinesReader(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  bool AtEnd() override { return next_ >= lines_.size(); }
  std::string ReadLine() override {
    // Reading past the end throws InputPastEnd. The test of broken files expects PathFileAccess
    // for a file that is cut short, so this code must not be the one that reaches the caller of
    // ReadGreekFont.
    if (AtEnd()) throw RuntimeError(errc::InputPastEnd);
    return lines_[next_++];
  }

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

// Errors from ReadGreekFont pass straight through, which the test of broken files relies on.
GreekFontTables FontOf(std::vector<std::string> lines) {
  LinesReader in(std::move(lines));
  return ReadGreekFont(in);
}

// One letter "a" (width 24): a stroke, a pen lift, a second stroke.
GreekFont TestFont() { return GreekFont(FontOf({"a", "5 24", "2,0 10,22", "-1,0", "4 8, 16 8"})); }

// ---------------- PlotText ----------------

TEST(PlotText, PlainLabelIsOneLabel) {
  // Output is padded to zones of 14 columns. "DI 1,0;" takes 7, "LBTime (s)" 10 and the end
  // character 1, so 10 blanks lead from 18 to 28. A number prints with a blank for its sign and
  // one behind it: " 1.5 " is 5 columns and needs 9 blanks.
  PlotChannel ch;
  GreekFont font = TestFont();
  PlotText(ch, font, {}, "Time (s)", 1.5f, 2.5f, true);
  EXPECT_EQ(ch.Lines(), (std::vector<std::string>{
                            "DI 1,0;LBTime (s)" + E + B(10) + "PU;",
                            "SR" + B(12) + " 1.5 " + B(9) + " 2.5 " + B(9) + ";",
                        }));
  PlotChannel up;
  PlotText(up, font, {}, "y", 1.5f, 2.5f, false);
  EXPECT_EQ(up.Lines().at(0), "DI 0,1;LBy" + E + B(3) + "PU;");
}

TEST(PlotText, Superscript) {
  PlotChannel ch;
  GreekFont font = TestFont();
  PlotText(ch, font, {}, "x^2", 1.5f, 2.5f, true);
  EXPECT_EQ(ch.Lines(), (std::vector<std::string>{
                            "DI 1,0;",
                            "LBx" + E + B(10) + "PU;",
                            "SR" + B(12) + " 1.5 " + B(9) + " 2.5 ",
                            "CP 0" + B(10) + " .35 " + B(9),
                            "SR" + B(12) + " 1.2 " + B(9) + " 2 " + B(11) + ";",
                            "LB2" + E + B(10) + "PU;",
                            "SR" + B(12) + " 1.5 " + B(9) + " 2.5 " + B(9) + ";",
                        }));
}

// Marks move the level relative to where it stands: two raises reach level 2, and the underscore
// steps down to level 1, which is still a raised level and so keeps the small size.
TEST(PlotText, TwoRaisesShrinkOnceAndSubscriptGoesBack) {
  PlotChannel ch;
  GreekFont font = TestFont();
  PlotText(ch, font, {}, "e^^x_y", 1.5f, 2.5f, true);
  const std::vector<std::string> lines = ch.Lines();
  const std::string up = "CP 0" + B(10) + " .35 " + B(9);
  const std::string down = "CP 0" + B(10) + "-.35 " + B(9);
  const std::string small = "SR" + B(12) + " 1.2 " + B(9) + " 2 " + B(11) + ";";
  const std::string full = "SR" + B(12) + " 1.5 " + B(9) + " 2.5 " + B(9) + ";";
  // e, level 1, level 2, x, back to level 1, y, the closing size.
  ASSERT_EQ(lines.size(), 1u + 1 + 3 + 3 + 1 + 3 + 1 + 1);
  EXPECT_EQ(lines[3], up);
  EXPECT_EQ(lines[4], small);
  EXPECT_EQ(lines[6], up);
  EXPECT_EQ(lines[7], small);  // still 0.8, not 0.64
  EXPECT_EQ(lines[8], "LBx" + E + B(10) + "PU;");
  EXPECT_EQ(lines[10], down);
  EXPECT_EQ(lines[11], small);
  EXPECT_EQ(lines.back(), full);

  PlotChannel back;
  PlotText(back, font, {}, "a^b`c", 1.5f, 2.5f, true);
  // Back at level 0 the size is full again.
  EXPECT_EQ(back.Lines().at(7), "CP 0" + B(10) + "-.35 " + B(9));
  EXPECT_EQ(back.Lines().at(8), full);
}

// The strokes are differences between font vertices, scaled. From 2,0 to 10,22 is 8 x 1.5 = 12 and
// 22; after the lift, 4,8 lies -6 x 1.5 = -9 and -14 away. The pen ends at 16 x 1.5 = 24, and the
// pitch is 1.5 x 24 = 36, so the last move is 12 on and 8 down. LT; selects a solid line, as a
// dashed type would break up the strokes.
TEST(PlotText, GreekLetterAsRelativeStrokes) {
  // cwu = 1000 x 2.4% = 24, chu = 1000 x 2.2% = 22: sx = 24 / 24 x 1.5 = 1.5, sy = 1.
  const UserWindowRect window{0, 1000, -500, 500};
  PlotChannel ch;
  GreekFont font = TestFont();
  PlotText(ch, font, window, "\\a", 2.4f, 2.2f, true);
  EXPECT_EQ(ch.Lines(), (std::vector<std::string>{
                            "DI 1,0;",
                            "LT;",
                            "PU; PR 3  0 " + E + ";PD",
                            "PR 12  22 " + E + ";PD",
                            "PU;",
                            "PR-9 -14 " + E + ";PD",
                            "PR 18  0 " + E + ";PD",
                            "PU; PR 12 -8 " + E,  // back to the base line, 1.5 widths on
                            "SR" + B(12) + " 2.4 " + B(9) + " 2.2 " + B(9) + ";",
                        }));
}

// The letter is turned a quarter to the left, so a font step of x,y becomes -y,x, but the scales
// stay with the paper: 1.5 on x and 1 on y. The step 8,22 gives -33 and 8. The pen ends 16 up and
// 12 left of the base line; the pitch is now the letter's own width, 24, so the last move is 12
// right and 8 up.
TEST(PlotText, GreekLetterTurnedForVerticalText) {
  const UserWindowRect window{0, 1000, -500, 500};
  PlotChannel ch;
  GreekFont font = TestFont();
  PlotText(ch, font, window, "\\a", 2.4f, 2.2f, false);
  EXPECT_EQ(ch.Lines(), (std::vector<std::string>{
                            "DI 0,1;",
                            "LT;",
                            "PU; PR 0  2 " + E + ";PD",
                            "PR-33  8 " + E + ";PD",
                            "PU;",
                            "PR 21 -6 " + E + ";PD",
                            "PR 0  12 " + E + ";PD",
                            "PU; PR 12  8 " + E,
                            "SR" + B(12) + " 2.4 " + B(9) + " 2.2 " + B(9) + ";",
                        }));
}

// A backslash with "!" moves a third of a character back and with a blank a third forward. A key
// that the font lacks, here q, is lettered as an ordinary character. In vertical text the step
// goes along y but is still 3, taken from the character width; 2% of the y range would be 2.
TEST(PlotText, MicroSpacesAndUnknownKeys) {
  // cwu = 900 x 1% = 9, so a micro space is 3 user units.
  const UserWindowRect window{0, 900, 0, 100};
  GreekFont font = TestFont();
  PlotChannel across;
  PlotText(across, font, window, "\\!\\ \\q", 1, 2, true);
  EXPECT_EQ(across.Lines(), (std::vector<std::string>{
                                "DI 1,0;",
                                "PU; PR-3  0 " + E,
                                "PU; PR 3  0 " + E,
                                "LBq" + E + "PU",
                                "SR" + B(12) + " 1 " + B(11) + " 2 " + B(11) + ";",
                            }));
  PlotChannel up;
  PlotText(up, font, window, "\\!\\ ", 1, 2, false);
  EXPECT_EQ(up.Lines().at(1), "PU; PR 0 -3 " + E);
  EXPECT_EQ(up.Lines().at(2), "PU; PR 0  3 " + E);
}

// With no letter before the mark, the raise follows DI directly. DI, SR, CP, SR and LT; fill
// indexes 0 to 4, so the first stroke is at index 5.
TEST(PlotText, GreekInScriptUsesTheSmallSize) {
  const UserWindowRect window{0, 1000, -500, 500};
  PlotChannel ch;
  GreekFont font = TestFont();
  PlotText(ch, font, window, "^\\a", 3.0f, 2.75f, true);
  // 0.8 x 3% of 1000 = 24 and 0.8 x 2.75% = 22: the same strokes as at full size 2.4, 2.2.
  EXPECT_EQ(ch.Lines().at(5), "PU; PR 3  0 " + E + ";PD");
}

// ---------------- the font file ----------------

TEST(GreekFontFile, RecordsWithLiftsBlankLinesAndCommas) {
  // A record is a key, a vertex count, a width, then that many number pairs, and the line breaks
  // between the numbers do not matter: b has its count and width on separate lines. A lift of -1,0
  // counts as a vertex, so b holds 2. The entries in first are running sums of the counts: b
  // starts at 3.
  const GreekFontTables f = FontOf({"a", "3 20", "1, 2", "3 4  5,6", "", "b", "2", "18", "-1,0,", "7 8", ""});
  EXPECT_EQ(f.keys, "ab");
  EXPECT_EQ(f.first, (std::vector<int>{0, 3}));
  EXPECT_EQ(f.count, (std::vector<int>{3, 2}));
  EXPECT_EQ(f.width, (std::vector<int>{20, 18}));
  EXPECT_EQ(f.xs, (std::vector<int>{1, 3, 5, -1, 7}));
  EXPECT_EQ(f.ys, (std::vector<int>{2, 4, 6, 0, 8}));
  // Find gives the position in keys, which also indexes first, count and width. Case matters, and
  // -1 means the key is not there.
  EXPECT_EQ(f.Find('b'), 1);
  EXPECT_EQ(f.Find('A'), -1);
}

TEST(GreekFontFile, BrokenFilesAreRefused) {
  // One letter more than the limit, each with its own key and a complete record of one vertex, so
  // that the number of letters is the one thing wrong.
  std::vector<std::string> tooMany;
  for (int k = 0; k < MaxGreekLetters + 1; ++k) {
    tooMany.push_back(std::string(1, static_cast<char>('A' + k)));
    tooMany.push_back("1 20 0 0");
  }
  // The 600 vertices announced are really supplied, so it is the size and not a missing line that
  // has to be refused.
  std::vector<std::string> tooLong = {"a", "600 24"};
  for (int k = 0; k < 600; ++k) tooLong.push_back("1 1");
  const std::vector<std::vector<std::string>> files = {
      {"a", "3 20", "1 2 3 4"},      // cut short
      {"ab", "1 20", "1 2"},         // two characters as a key
      {"a", "1 20", "1 2 3"},        // a number too many
      {"a", "1 20", "1 x"},          // not a number
      {"a", "1 20", "1.5 2"},        // not a whole number
      {"a", "0 20"},                 // no vertex
      {"a", "1 0", "1 2"},           // no width
      tooMany,
      tooLong,
  };
  for (const auto& file : files) {
    try {
      FontOf(file);
      // Reached when a broken file was accepted. The first two lines identify the file in the
      // message.
      ADD_FAILURE() << file[0] << " " << file[1];
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.code(), errc::PathFileAccess) << file[0] << " " << file[1];
    }
  }
  // Exactly at the limits is fine.
  tooMany.resize(2 * MaxGreekLetters);
  // Each letter took two lines, so the cut above removes exactly the last letter.
  EXPECT_EQ(FontOf(tooMany).keys.size(), static_cast<std::size_t>(MaxGreekLetters));
}

// The font file is opened at the first Greek letter and not in the constructor, so labels without
// Greek work where the file is absent. A failed attempt leaves the font not loaded.
TEST(GreekFontFile, MissingFileIsFileNotFoundAndOnlyGreekNeedsIt) {
  PosixOs os;
  GreekFont font(os, "/nonexistent-velgra-dir/");
  PlotChannel ch;
  PlotText(ch, font, {}, "x^2_i", 1.5f, 2.5f, true);  // no Greek: the file is not wanted
  EXPECT_FALSE(font.Loaded());
  try {
    PlotText(ch, font, {}, "\\a", 1.5f, 2.5f, true);
    ADD_FAILURE() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.code(), errc::FileNotFound);
  }
  EXPECT_FALSE(font.Loaded());
}

// Sums the PR moves of a letter's lines; checks every line has a known form.
std::pair<double, double> NetMove(const std::vector<std::string>& lines) {
  double x = 0, y = 0;
  for (const std::string& line : lines) {
    std::string s = line;
    // These two lines select the line type and lift the pen; they move nothing.
    if (s == "LT;" || s == "PU;") continue;
    // Searched for anywhere in the line, since a move with the pen up is written as "PU; PR".
    const auto pr = s.find("PR");
    EXPECT_NE(pr, std::string::npos) << line;
    // EXPECT does not leave the function, and npos + 2 would wrap round to 1, so a line without PR
    // has to be skipped here.
    if (pr == std::string::npos) continue;
    std::istringstream in(s.substr(pr + 2));
    double dx = 0, dy = 0;
    in >> dx >> dy;
    EXPECT_FALSE(in.fail()) << line;
    x += dx;
    y += dy;
  }
  return {x, y};
}

TEST(GreekFontFile, OurFontHoldsEveryKeyWithinTheLimitsAndEachLetterDraws) {
  PosixOs os;
  GreekFont font(os, std::string(VELGRA_SOURCE_DIR) + "/data/");
  const GreekFontTables& f = font.Tables();
  ASSERT_TRUE(font.Loaded());
  EXPECT_LE(f.keys.size(), static_cast<std::size_t>(MaxGreekLetters));
  EXPECT_LE(f.xs.size(), static_cast<std::size_t>(MaxGreekVertices));
  for (char key : std::string("abgdezhuiklmnjoprstyfxcv")) EXPECT_GE(f.Find(key), 0) << key;
  for (char key : std::string("GDULJPSFCV")) EXPECT_GE(f.Find(key), 0) << key;
  // These capitals look like Latin ones and have no entry; a missing key is lettered as a plain
  // character, which gives the right shape.
  for (char latin : std::string("ABEZHIKMNOTX")) EXPECT_EQ(f.Find(latin), -1) << latin;

  // With 15000 units each way, a width of 1.5% is 225 units and a height of 2.5% is 375.
  const UserWindowRect window{0, 15000, 0, 15000};
  for (std::size_t k = 0; k < f.keys.size(); ++k) {
    const char key = f.keys[k];
    SCOPED_TRACE(std::string(1, key));
    // Every stroke starts at a vertex and the letter stays in its cell (descenders below 0).
    const int first = f.first[k], last = first + f.count[k];
    // A lift at either end would have no stroke to separate, and the loop below wants a real
    // vertex after each lift for the same reason.
    EXPECT_NE(f.xs[first], -1);
    EXPECT_NE(f.xs[last - 1], -1);
    for (int v = first; v < last; ++v) {
      if (f.xs[v] == -1) {
        EXPECT_NE(f.xs[v + 1], -1);
        continue;
      }
      EXPECT_GE(f.xs[v], 0);
      EXPECT_LE(f.xs[v], f.width[k]);
      EXPECT_GE(f.ys[v], -8);
      EXPECT_LE(f.ys[v], GreekFontHeight);
    }
    // Drawn, the letter draws something and leaves the pen one pitch on, on the base line.
    for (bool horizontal : {true, false}) {
      PlotChannel ch;
      DrawGreekPlot(ch, font, window, key, 1.5f, 2.5f, horizontal);
      const std::vector<std::string> lines = ch.Lines();
      ASSERT_GE(lines.size(), 4u);
      EXPECT_EQ(lines[0], "LT;");
      const auto [dx, dy] = NetMove(lines);
      // Across, the pitch is the same for each letter: 1.5 x 225 = 337.5. Upwards it follows the
      // letter: a width of 24 gives 24 x 375 / 22, about 409.1.
      const double pitch = horizontal ? 1.5 * 225 : f.width[k] * 375.0 / 22;
      EXPECT_NEAR(horizontal ? dx : dy, pitch, 0.01);
      EXPECT_NEAR(horizontal ? dy : dx, 0, 0.01);
    }
  }
}

// ---------------- captions ----------------

GraphSetup LinearSetup() {
  GraphSetup s;
  s.xMin = s.yMin = 0;
  s.xMax = s.yMax = 10;
  s.axisWindow = s.pickWindow = {0, 10, 0, 10};
  // Must agree with the windows beside it: 15000 user units over 10 axis units are 1500 per unit.
  s.UnitScaleX = s.UnitScaleY = 1500;
  s.UserWindow = {0, 15000, 0, 15000};
  return s;
}

// The size is in percent of the window: on the linear setup, 2 and 3 give a character of 0.2 by
// 0.3 axis units.
Caption MakeCaption(std::string_view text, std::string_view just, float x, float y) {
  Caption c;
  c.pen = 3;
  c.charWidth = 2;
  c.charHeight = 3;
  c.anchorX = x;
  c.anchorY = y;
  c.justification = just;
  c.text = text;
  return c;
}

TEST(PlaceCaption, JustificationMovesTheCorner) {
  const GraphSetup s = LinearSetup();
  // "Hi" is 0.9167 + 0.3333 = 1.25 wide; a character is 0.2 x 0.3 axis units.
  const float span = 1.25f * 0.2f / 0.67f;
  struct Case {
    const char* just;
    float left, bottom;
  };
  // The first letter says which end is at the anchor, the second which height. The span is about
  // 0.373, so R puts the left edge near 4.627; M lowers the bottom by half of 0.3 and T by the
  // whole.
  const Case cases[] = {
      {"LB", 5, 5}, {"LM", 5, 4.85f}, {"LT", 5, 4.7f},
      {"RB", 5 - span, 5}, {"RM", 5 - span, 4.85f}, {"RT", 5 - span, 4.7f},
  };
  for (const Case& c : cases) {
    const CaptionPlacement p = PlaceCaption(s, MakeCaption("Hi", c.just, 5, 5));
    EXPECT_FLOAT_EQ(p.left, c.left) << c.just;
    EXPECT_FLOAT_EQ(p.bottom, c.bottom) << c.just;
    EXPECT_FLOAT_EQ(p.span, span) << c.just;
    EXPECT_FLOAT_EQ(p.height, 0.3f) << c.just;
  }
  // "RT" ends at the anchor and hangs below it.
  const CaptionPlacement rt = PlaceCaption(s, MakeCaption("Hi", "RT", 5, 5));
  EXPECT_FLOAT_EQ(rt.left + rt.span, 5);
  EXPECT_FLOAT_EQ(rt.bottom + rt.height, 5);
}

// Size, pen and position come first, then the label. The anchor of 5 units becomes 5 x 1500 =
// 7500.
TEST(DrawCaptionPlot, Lines) {
  GreekFont font = TestFont();
  PlotChannel ch;
  DrawCaptionPlot(ch, font, LinearSetup(), MakeCaption("Hi", "LB", 5, 5));
  EXPECT_EQ(ch.Lines(), (std::vector<std::string>{
                            "SR 2  3 ",
                            "SP 3 ",
                            "PA 7500  7500 ",
                            "DI 1,0;LBHi" + E + B(2) + "PU;",
                            "SR" + B(12) + " 2 " + B(11) + " 3 " + B(11) + ";",
                            "PU;",
                        }));
}

// On the log axis the window is in decades, 0 to 3 for data from 1 to 1000. A scale of 1 lets the
// three rounded decimals show in the PA command.
TEST(DrawCaptionPlot, LogAnchorIsRoundedInAxisUnitsBeforeScaling) {
  GraphSetup s = LinearSetup();
  s.xAxisType = 2;
  s.xMin = 1;
  s.xMax = 1000;
  s.axisWindow.xLo = 0;
  s.axisWindow.xHi = 3;
  s.UnitScaleX = 1;
  s.UserWindow.uxMin = 0;
  s.UserWindow.uxMax = 3;
  GreekFont font = TestFont();
  PlotChannel ch;
  // log10 2 = 0.30103 becomes .301; y: 5 - 0.3 / 2 = 4.85, times 1500.
  DrawCaptionPlot(ch, font, s, MakeCaption("x^2", "LM", 2, 5));
  const std::vector<std::string> lines = ch.Lines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[2], "PA .301  7275 ");
  EXPECT_EQ(lines[3], "DI 1,0;");
  EXPECT_EQ(lines.back(), "PU;");
}

// ---------------- on the screen ----------------

struct ScreenFixture {
  // The layout is applied first because the screen mode and the frame corners are read from it.
  // The interior is filled so that erasing has a known colour to go back to.
  explicit ScreenFixture(int adapterCode = adapter::Vga, bool colour = true)
      : display(StartupDisplay(adapterCode, colour, false)), setup(LinearSetup()) {
    ApplyScreenLayout(display, setup);
    screen.SetMode(display.layout.mode);
    if (ColourDisplay(display)) display.frameFillColour = 2;
    const FrameCorners& f = display.layout.frame;
    screen.Rectangle(f.frameLeft, f.frameTop, f.frameRight, f.frameBottom, 14);
    screen.FillRectangle(f.frameLeft + 1, f.frameTop + 1, f.frameRight - 1, f.frameBottom - 1,
                         display.frameFillColour);
  }
  std::set<std::pair<int, int>> Pixels(int colour) const {
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < screen.Height(); ++y)
      for (int x = 0; x < screen.Width(); ++x)
        if (screen.ReadPixel(x, y) == colour) out.insert({x, y});
    return out;
  }
  Display display;
  GraphSetup setup;
  GraphicsScreen screen;
};

TEST(DrawCaptionScreen, BoxAndTextInsideTheFrame) {
  ScreenFixture f;
  DrawCaptionScreen(f.screen, f.display, f.setup, MakeCaption("Hi", "LB", 5, 5), false);
  // Box: x 342.5 -> 342 and 60 + 5.373 x 56.5 = 363.6 -> 364; y 241 and 448 - 5.3 x 41.4 -> 229.
  const auto box = f.Pixels(10);
  // (The text may cover the left part of the outline.)
  for (const auto& corner : {std::pair{364, 241}, {364, 229}, {360, 241}, {360, 229}, {364, 235}})
    EXPECT_TRUE(box.count(corner)) << corner.first << "," << corner.second;
  for (const auto& [x, y] : box) {
    EXPECT_TRUE(x == 342 || x == 364 || y == 229 || y == 241) << x << "," << y;
    EXPECT_TRUE(x >= 342 && x <= 364 && y >= 229 && y <= 241) << x << "," << y;
  }
  // Text in pen 3's colour from the box's left edge, base line on the box's bottom.
  const auto text = f.Pixels(PenColour(f.display, 3));
  ASSERT_FALSE(text.empty());
  // Two characters of 8 pixels make the 16 columns allowed here.
  for (const auto& [x, y] : text) {
    EXPECT_TRUE(x >= 342 && x < 342 + 16 && y >= 241 - 19 + 2 && y <= 242) << x << "," << y;
  }
  // The pen's colour must not stay behind as the foreground for later output.
  EXPECT_EQ(f.screen.Foreground(), ColourKeyColour);
}

// Erasing repeats the same drawing in the fill colour, so it restores the screen exactly because
// nothing but plain fill lay beneath. The text takes in a subscript, a superscript and a Greek
// letter.
TEST(DrawCaptionScreen, EraseDrawsEverythingInTheFillColour) {
  ScreenFixture f;
  const PixelBuffer before = f.screen.Pixels();
  const Caption c = MakeCaption("T_1^\\a", "RM", 7, 2);
  DrawCaptionScreen(f.screen, f.display, f.setup, c, false);
  EXPECT_NE(f.screen.Pixels(), before);
  DrawCaptionScreen(f.screen, f.display, f.setup, c, true);
  EXPECT_EQ(f.screen.Pixels(), before);
}

TEST(DrawCaptionScreen, ClippedToTheFrameInteriorAndScratchCellKept) {
  ScreenFixture f;
  // Row 1, column 1 lies outside the frame, so the comparison below also shows that this text is
  // left as it was.
  f.screen.PrintText(1, 1, "WAIT...", 15);
  const PixelBuffer before = f.screen.Pixels();
  // Anchored near the top right corner: box and text run over the frame.
  DrawCaptionScreen(f.screen, f.display, f.setup,
                    MakeCaption("A long caption that runs off", "LT", 9.5f, 10.2f), false);
  const FrameCorners& fr = f.display.layout.frame;
  int changed = 0;
  for (int y = 0; y < f.screen.Height(); ++y)
    for (int x = 0; x < f.screen.Width(); ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * f.screen.Width() + x;
      if (f.screen.Pixels()[at] == before[at]) continue;
      ++changed;
      EXPECT_TRUE(x > fr.frameLeft && x < fr.frameRight && y > fr.frameTop && y < fr.frameBottom)
          << x << "," << y;
    }
  // Without this the test would pass if nothing were drawn at all.
  EXPECT_GT(changed, 0);
}

TEST(DrawCaptionScreen, MonochromeDrawsInWhiteWithoutFill) {
  ScreenFixture f(adapter::Cga, true);
  DrawCaptionScreen(f.screen, f.display, f.setup, MakeCaption("Hi", "LB", 5, 5), false);
  // CGA: x 342, 364; y 186 - 5 x 17.4 = 99, 186 - 5.3 x 17.4 = 93.78 -> 94.
  EXPECT_EQ(f.screen.ReadPixel(342, 99), 1);
  EXPECT_EQ(f.screen.ReadPixel(364, 94), 1);
  // Inside the frame but below the box, which spans rows 94 to 99: the interior has no fill.
  EXPECT_EQ(f.screen.ReadPixel(353, 120), 0);
  DrawCaptionScreen(f.screen, f.display, f.setup, MakeCaption("Hi", "LB", 5, 5), true);
  EXPECT_EQ(f.screen.ReadPixel(342, 99), 0);
}

}  // namespace
}  // namespace velgra
