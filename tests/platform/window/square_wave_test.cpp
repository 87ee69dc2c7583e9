#include "platform/window/square_wave.h"

#include <gtest/gtest.h>

namespace velgra::window {
namespace {

int SignChanges(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
  int n = 0;
  for (std::size_t i = from + 1; i < to; ++i) n += (s[i] > 0) != (s[i - 1] > 0);
  return n;
}

TEST(SquareWave, NotesAtTheirPitchAndLengthThenTheirRests) {
  constexpr int rate = 48000;  // every length a whole number of samples
  // A4 for half a second with a rest, a pause, C5 for a quarter.
  const std::vector<Note> notes = {{440.0, 0.5, 0.125}, {0.0, 0.25, 0.0}, {523.25, 0.25, 0.0}};
  const std::vector<std::int16_t> s = SquareWave(notes, rate);
  ASSERT_EQ(s.size(), static_cast<std::size_t>(rate * (0.5 + 0.125 + 0.25 + 0.25)));
  const std::size_t a = rate / 2, rest = a + rate / 8, pause = rest + rate / 4;
  // Two zero crossings a cycle.
  EXPECT_NEAR(SignChanges(s, 0, a), 2 * 440 * 0.5, 2);
  EXPECT_NEAR(SignChanges(s, pause, s.size()), 2 * 523.25 * 0.25, 2);
  for (std::size_t i = a; i < pause; ++i) ASSERT_EQ(s[i], 0) << "sample " << i;
  EXPECT_NE(s[pause], 0);  // a note starts at once
}

TEST(SquareWave, InaudibleAndEmptyNotes) {
  EXPECT_TRUE(SquareWave({}, 8000).empty());
  const std::vector<std::int16_t> s = SquareWave({{5000.0, 0.01, 0.0}, {440.0, 0.0, 0.0}}, 8000);
  ASSERT_EQ(s.size(), 80u);  // above half the rate it is silence, not a false pitch
  for (std::int16_t v : s) EXPECT_EQ(v, 0);
}

TEST(SquareWave, TheBeep) {
  const std::vector<std::int16_t> s = SquareWave({kBeep}, 44100);
  EXPECT_EQ(s.size(), 11025u);
  EXPECT_NEAR(SignChanges(s, 0, s.size()), 2 * 800 * 0.25, 2);
}

}  // namespace
}  // namespace velgra::window
