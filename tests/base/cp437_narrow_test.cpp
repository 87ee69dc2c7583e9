#include "base/cp437_narrow.h"

#include <gtest/gtest.h>

#include <string_view>

#include "base/cp437.h"

namespace velgra {
namespace {

// Every code is one printable ASCII cell, and the box characters (U+2500..U+257F) and only they
// are line-drawing characters, so a screen drawn without Unicode keeps its columns.
TEST(Cp437Narrow, EveryCodeIsOneCell) {
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    const NarrowGlyph g = Cp437Narrow(static_cast<std::uint8_t>(code));
    EXPECT_GE(g.ascii, 0x20);
    EXPECT_LE(g.ascii, 0x7E);
    const char32_t u = Cp437ToUnicode(static_cast<std::uint8_t>(code));
    const bool box = u >= 0x2500 && u <= 0x257F;
    if (box)
      EXPECT_NE(std::string_view("jklmnqtuvwx").find(g.line), std::string_view::npos) << g.line;
    else
      EXPECT_EQ(g.line, 0);
    if (code >= 0x20 && code < 0x7F) {
      EXPECT_EQ(g.ascii, code);
    }
  }
}

TEST(Cp437Narrow, ShapesAndLetters) {
  struct Case {
    std::uint8_t code;
    NarrowGlyph glyph;
  };
  const Case cases[] = {
      {0x00, {' ', 0}},   {0xC4, {'-', 'q'}}, {0xCD, {'-', 'q'}},  // ─ ═
      {0xB3, {'|', 'x'}}, {0xBA, {'|', 'x'}},                      // │ ║
      {0xDA, {'+', 'l'}}, {0xC9, {'+', 'l'}}, {0xD5, {'+', 'l'}},  // ┌ ╔ ╒
      {0xBF, {'+', 'k'}}, {0xBB, {'+', 'k'}}, {0xC0, {'+', 'm'}},  // ┐ ╗ └
      {0xC8, {'+', 'm'}}, {0xD9, {'+', 'j'}}, {0xBC, {'+', 'j'}},  // ╚ ┘ ╝
      {0xC3, {'+', 't'}}, {0xCC, {'+', 't'}}, {0xB4, {'+', 'u'}},  // ├ ╠ ┤
      {0xB9, {'+', 'u'}}, {0xC1, {'+', 'v'}}, {0xCA, {'+', 'v'}},  // ╣ ┴ ╩
      {0xC2, {'+', 'w'}}, {0xCB, {'+', 'w'}}, {0xC5, {'+', 'n'}},  // ┬ ╦ ┼
      {0xCE, {'+', 'n'}}, {0xD8, {'+', 'n'}},                      // ╬ ╪
      {0x82, {'e', 0}},   {0x8E, {'A', 0}},   {0xA4, {'n', 0}},    // é Ä ñ
      {0xDB, {'#', 0}},   {0xB1, {'#', 0}},   {0xDF, {'#', 0}},    // █ ▒ ▀
      {0xE0, {'a', 0}},   {0xF1, {'+', 0}},   {0xF8, {'o', 0}},    // α ± °
      {0x18, {'^', 0}},   {0x19, {'v', 0}},   {0x10, {'>', 0}},    // ↑ ↓ ►
      {0xFF, {' ', 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(Cp437Narrow(c.code), c.glyph) << int(c.code);
}

}  // namespace
}  // namespace velgra
