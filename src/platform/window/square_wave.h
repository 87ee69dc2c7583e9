#pragma once
// The PC speaker's sound: square waves at the notes' pitches, as 16-bit samples.
#include <cstdint>
#include <vector>

#include "platform/sound.h"

namespace velgra::window {

// The speaker's own beep: 800 Hz for a quarter of a second.
inline const Note kBeep{800.0, 0.25, 0.0};

// Samples at `rate` per second: each note its length of square wave (from the start of a cycle),
// then its rest in silence; a pause (frequency 0) is silence.
std::vector<std::int16_t> SquareWave(const std::vector<Note>& notes, int rate);

}  // namespace velgra::window
