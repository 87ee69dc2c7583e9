#pragma once
// The terminal preview: the page drawn as braille cells (2 x 4 dots a cell, the paper white, each
// cell in the colour of most of its ink) in the terminal's alternate screen, or as the picture
// itself in a sixel or kitty terminal, until a key is pressed. VELGRA names the way its graph
// screen is shown in VELGRA_GRAPH (sixel, kitty, braille, quadrant) and the preview follows it;
// without it a kitty terminal gets the picture and any other braille.
#include <string>

#include "cairo_render.h"
#include "layout.h"
#include "options.h"
#include "plotter.h"

namespace printgl {

// The cells of a bitmap of 2 x columns by 4 x rows pixels on white paper, with 256-colour escapes:
// line r placed at row `top` + 1 + r, column `left` + 1; with `top` below 0 the lines follow each
// other, each indented by `left` blanks and ended by a line feed.
std::string BrailleCells(const Bitmap& bitmap, int top, int left);
// The bitmap as a sixel image, from ESC P to ESC \: a colour register for each of its colours
// (the first 256 of them; later ones take the register of the nearest).
std::string SixelImage(const Bitmap& bitmap);
// The xterm 256-colour index nearest to a colour.
int Xterm256(Rgb colour);

struct TerminalSize {
  int columns = 80, rows = 24;
  int pixelWidth = 0, pixelHeight = 0;  // 0 when the terminal does not say
};
TerminalSize QueryTerminalSize();

// Shows the preview on standard output; waits for a key when `wait` and a terminal is there.
// `png`, when not empty, is the file that also receives the picture. False when that failed.
bool ShowPreview(const Drawing& d, const Layout& l, const Options& o, bool wait, const std::string& png);

}  // namespace printgl
