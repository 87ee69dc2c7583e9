#pragma once
// Character-size pairs and the check that turns a typed setup into a usable one.
#include <string_view>

#include "forms/colour_roles.h"
#include "model/graph.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"

namespace velgra {

// A character or symbol size "w,h": each part a percentage when it holds "%" (the number before
// the first "%"), else centimetres turned into a percentage of the frame width or height.
struct SizePair {
  float width = 0;   // percent of the frame width
  float height = 0;  // percent of the frame height
  bool bad = true;   // no ",", or a percentage outside 0 < p <= 20
};
SizePair ParseSizePair(std::string_view text, float frameWidth, float frameHeight);

// Validates the setup on a cleared screen, listing every error at once (then waiting for a key).
// Sets graphDefined to whether it passed. On a linear axis an increment not smaller than the
// range becomes 0, pass or fail. When it passes: logarithmic ranges are widened to whole decades
// and axisWindow and pickWindow get the frame span in axis units. Returns the number of errors.
int CheckSettings(TextScreen& screen, Keyboard& keyboard, const ColourRoles& colours, Graph& graph,
                  bool& graphDefined);

}  // namespace velgra
