#include "platform/terminal/terminal_colours.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/terminal/graph_render.h"

namespace velgra::terminal {
namespace {

TEST(ColourMode, FromWhatCursesReports) {
  struct Case {
    bool has;
    int colours, pairs;
    ColourMode mode;
  };
  for (const Case& c : {Case{false, 256, 65536, ColourMode::None}, Case{true, 256, 65536, ColourMode::Full},
                        Case{true, 256, 256, ColourMode::Eight}, Case{true, 16, 257, ColourMode::Sixteen},
                        Case{true, 8, 64, ColourMode::Eight}, Case{true, 8, 63, ColourMode::None},
                        Case{true, 2, 2, ColourMode::None}}) {
    EXPECT_EQ(ColourModeFor(c.has, c.colours, c.pairs), c.mode) << c.colours << " colours, " << c.pairs << " pairs";
  }
  EXPECT_TRUE(ColourPairs(ColourMode::None).empty());
}

// Every cell shows with a pair that is set up, in the colours it stands for; pair 0 (the
// terminal's own colours) is never set up nor used.
TEST(ColourMode, EveryLookUsesAPairSetUpWithItsColours) {
  for (ColourMode mode : {ColourMode::Eight, ColourMode::Sixteen, ColourMode::Full}) {
    std::map<short, ColourPair> pairs;
    for (const ColourPair& p : ColourPairs(mode)) {
      EXPECT_NE(p.pair, 0);
      EXPECT_TRUE(pairs.emplace(p.pair, p).second) << "pair " << p.pair << " set up twice";
    }
    const auto& table = mode == ColourMode::Full ? kXterm256Colour : kCurses16Colour;
    for (int bg = 0; bg < 16; ++bg)
      for (int fg = 0; fg < 16; ++fg) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(mode) << " fg " << fg << " bg " << bg);
        const CellLook look = LookOf(mode, fg, bg);
        ASSERT_TRUE(pairs.count(look.pair));
        const ColourPair& p = pairs[look.pair];
        EXPECT_FALSE(look.reverse);
        if (mode != ColourMode::Eight) {
          EXPECT_EQ(p, (ColourPair{look.pair, table[fg], table[bg]}));
          EXPECT_FALSE(look.bold || look.blank);
          continue;
        }
        // Eight colours: the bright ones are bold; a dark colour on itself shows as a blank.
        EXPECT_EQ(p.bg, kCurses16Colour[bg & 7]);
        if (fg == 8 && (bg & 7) == 0) {  // no pair for black on black: light grey, not bold
          EXPECT_EQ(look, (CellLook{false, false, 7, false}));
        } else if ((fg & 7) == (bg & 7) && fg < 8) {  // the bright background is lost
          EXPECT_TRUE(look.blank);
        } else {
          EXPECT_EQ(p.fg, kCurses16Colour[fg & 7]);
          EXPECT_EQ(look.bold, fg >= 8);
          EXPECT_FALSE(look.blank);
        }
      }
  }
}

TEST(ColourMode, MonochromeByBrightness) {
  struct Case {
    int fg, bg;
    CellLook look;
  };
  for (const Case& c : {Case{7, 0, {}}, Case{0, 7, {false, true, 0, false}}, Case{15, 1, {true, false, 0, false}},
                        Case{9, 14, {false, true, 0, false}}, Case{0, 0, {false, false, 0, true}},
                        Case{15, 15, {true, false, 0, true}}, Case{0x17, 0x10, {}}}) {
    EXPECT_EQ(LookOf(ColourMode::None, c.fg, c.bg), c.look) << c.fg << " on " << c.bg;
  }
}

}  // namespace
}  // namespace velgra::terminal
