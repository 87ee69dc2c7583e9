/*
 * Checks caption measuring at two levels: the width of one character, then whole captions with
 * their character counts and summed width. The caption widths build on the character table, scaled
 * by .8 in script, with fixed values for the escapes.
 */
#include "model/caption_measure.h"

#include <gtest/gtest.h>

#include <string>

namespace velgra {
namespace {

TEST(CharWidth, Table) {
  struct Case {
    unsigned char c;
    float w;
  };
  const Case cases[] = {
      {'!', .3333f}, {'i', .3333f}, {'|', .3333f}, {'\'', .4167f}, {';', .4167f}, {'1', .5f},
      {'"', .5833f}, {'I', .6667f}, {'{', .6667f}, {'f', .75f},    {'r', .75f},   {'k', .8333f},
      {'z', .8333f}, {'*', .9167f}, {'5', .9167f}, {'~', .9167f},  {'W', .9167f}, {'a', .9167f},
      {'=', .9167f}, {' ', 1.0f},   {'0', 1.0f},   {'9', 1.0f},    {'#', 1.0f},   {'/', 1.0f},
      {'}', .6667f}, {127, 1.0f},   {128, 1.0f},   {129, 0.0f},    {200, 1.0f},   {0, 1.0f},
  };
  // The code is printed as a number because entries such as 127 to 200 have no readable character.
  for (const Case& c : cases) EXPECT_FLOAT_EQ(CharWidth(c.c), c.w) << int(c.c);
}

TEST(MeasureCaption, Examples) {
  struct Case {
    std::string text;
    int normal, script, special;
    float width;
  };
  const Case cases[] = {
      {"x^2", 1, 1, 1, .8333f + .8f},
      {"\\a", 1, 0, 1, .75f},
      {"Time", 4, 0, 0, .9167f + .3333f + .9167f + .9167f},
      {"", 0, 0, 0, 0},
      {"a\\", 1, 0, 1, .9167f},  // a backslash at the end is not counted
      {"a\\ b", 2, 0, 2, .9167f * 2 + .33f},
      {"a\\!b", 2, 0, 2, .9167f * 2 - .33f},
      {"x^\\ \\!", 1, 0, 5, .8333f + .26f - .26f},
      {"x^\\a", 1, 1, 2, .8333f + .6f},
      {"x_i", 1, 1, 1, .8333f + .8f * .3333f},
      {"x`i^^j", 1, 2, 3, .8333f + .8f * .3333f + .8f * .3333f},
      {"\\\\x", 2, 0, 1, .75f + .8333f},  // the escape takes the second backslash as its letter
  };
  for (const Case& c : cases) {
    const CaptionMeasure m = MeasureCaption(c.text);
    EXPECT_EQ(m.normal, c.normal) << c.text;
    EXPECT_EQ(m.script, c.script) << c.text;
    EXPECT_EQ(m.special, c.special) << c.text;
    // Float sums depend on the order of adding, so a small tolerance is allowed.
    EXPECT_NEAR(m.width, c.width, 1e-5) << c.text;
  }
}

}  // namespace
}  // namespace velgra
