#pragma once
// The output tests' keys: the shared recording keyboard (a key found waiting at a given poll
// stands for one pressed during the plot) and the keys the prompts take.
#include "support/keys.h"
#include "support/recording_keyboard.h"

namespace velgra::outputtest {

using testkeys::Enter;
using testkeys::Esc;
using testkeys::F10;
using testkeys::F2;

}  // namespace velgra::outputtest
