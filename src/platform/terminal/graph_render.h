#pragma once
// The graph screen for a terminal, as pure functions: pixels in, character cells or image bytes
// out. The front end only places and writes the result.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics_screen.h"

namespace velgra::terminal {

// DOS colour -> xterm-256 index (close to the PC colours on any 256-colour terminal), and
// DOS colour -> curses colour 0-15.
inline constexpr std::array<short, 16> kXterm256Colour = {16, 19, 34, 37, 124, 127, 130, 145,
                                                          59, 63, 83, 87, 203, 207, 227, 231};
inline constexpr std::array<short, 16> kCurses16Colour = {0, 4, 2, 6, 1, 5, 3, 7,
                                                          8, 12, 10, 14, 9, 13, 11, 15};

// The PC colour (0..15) nearest to 0xRRGGBB.
int NearestPcColour(std::uint32_t rgb);

// A picture of palette values (0..15), row by row.
struct PixelView {
  const std::uint8_t* pixels = nullptr;
  int width = 0, height = 0;
};

// 0xRRGGBB of each palette value.
using Palette = std::array<std::uint32_t, 16>;

// The largest box of the given shape inside an area, centred in it. unitAspect is the width of
// one unit of the area over its height (a terminal cell is about 0.5, a pixel 1); shape is the
// box's width over height as seen (4/3 for the PC screen).
struct Box {
  int x = 0, y = 0, width = 0, height = 0;
};
Box FitBox(int areaWidth, int areaHeight, double unitAspect, double shape);

enum class CellStyle {
  Braille,   // 2x4 dots a cell
  Quadrant,  // 2x2 blocks a cell
};

struct GraphCell {
  char32_t glyph = U' ';
  std::uint8_t fg = 0, bg = 0;  // PC colours
  friend bool operator==(const GraphCell&, const GraphCell&) = default;
};

// The picture stretched over cols x rows cells, keeping every bit of ink: in each cell the most
// common colour is the background and the next one the foreground; a dot is on when any of its
// pixels is not background. colourOf gives the PC colour each palette value shows as, so values
// that look alike count as one colour.
std::vector<GraphCell> RenderCells(PixelView image, const std::array<std::uint8_t, 16>& colourOf,
                                   CellStyle style, int cols, int rows);

// The screen's text (TextRuns of a screen screenWidth x screenHeight) written as characters over
// the cells RenderCells made of it: each run on the row of its middle, centred on the cells its
// box covers, so it stays readable when cells are wider or narrower than the screen's characters.
// Later runs go over earlier ones.
void OverlayText(std::vector<GraphCell>& cells, int cols, int rows, int screenWidth, int screenHeight,
                 const std::vector<TextRun>& runs, const std::array<std::uint8_t, 16>& colourOf);

// RenderCells of the picture without the text's ink, with OverlayText over it.
std::vector<GraphCell> RenderCellsWithText(PixelView image, const std::vector<TextRun>& runs,
                                           const std::array<std::uint8_t, 16>& colourOf,
                                           CellStyle style, int cols, int rows);

// The picture at width x height, for a terminal that shows pixels. A reduction keeps every line
// one pixel wide: the background is the colour most of the picture has, and each new pixel takes
// the commonest other colour of the pixels it stands for, if any; an enlargement repeats pixels.
std::vector<std::uint8_t> ScaleKeepingInk(PixelView image, const Palette& palette, int width, int height);

// The picture scaled (ScaleKeepingInk) to outWidth x outHeight as a sixel image with 16 colour
// registers, from ESC P to ESC \.
std::string EncodeSixel(PixelView image, const Palette& palette, int outWidth, int outHeight);

// The picture at its own size as a kitty graphics command (zlib-compressed RGB, base64 in chunks
// of 4096 bytes), shown stretched over cols x rows cells at the cursor without moving it. It
// replaces the previous picture.
std::string EncodeKitty(PixelView image, const Palette& palette, int cols, int rows);
// Removes every kitty picture from the screen.
std::string KittyDeleteAll();

}  // namespace velgra::terminal
