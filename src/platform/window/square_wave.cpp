#include "platform/window/square_wave.h"

#include <cmath>

namespace velgra::window {

std::vector<std::int16_t> SquareWave(const std::vector<Note>& notes, int rate) {
  constexpr std::int16_t kLevel = 6000;  // loud enough, well short of clipping
  std::vector<std::int16_t> out;
  for (const Note& n : notes) {
    const long sound = std::lround(std::max(0.0, n.seconds) * rate);
    const long rest = std::lround(std::max(0.0, n.restSeconds) * rate);
    // Above what the samples can carry a note is heard as nothing.
    const bool audible = n.frequency > 0 && n.frequency < rate / 2.0;
    const double step = audible ? n.frequency / rate : 0;
    double phase = 0;
    for (long i = 0; i < sound; ++i) {
      out.push_back(audible ? (phase < 0.5 ? kLevel : -kLevel) : 0);
      phase += step;
      if (phase >= 1) phase -= 1;
    }
    out.insert(out.end(), rest, 0);
  }
  return out;
}

}  // namespace velgra::window
