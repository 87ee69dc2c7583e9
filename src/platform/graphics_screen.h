#pragma once
// The PC graphics screen as a framebuffer of colour indices, with the classic drawing primitives.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/zeroed_allocator.h"

namespace velgra {

enum class GraphicsMode {
  Cga,       // 640x200, 2 colours, 8x8 cells
  Ega,       // 640x350, 16 colours, 8x14 cells
  Hercules,  // 720x348, 2 colours, 9x14 cells
  Vga,       // 640x480, 16 colours, 8x19 cells
  VgaMono,   // 640x480, 2 colours, 8x19 cells
};

struct ModeInfo {
  int width, height, colours, cellWidth, cellHeight;
  double aspect;  // vertical radius / horizontal radius of a round circle, in pixels
};
ModeInfo InfoOf(GraphicsMode mode);

// The 16 PC colours as 0xRRGGBB.
std::uint32_t PcColour(int index);
// A VGA palette value packed as 65536 * blue + 256 * green + red (6 bits each) as 0xRRGGBB.
std::uint32_t VgaPackedToRgb(long packed);

// Text the screen font wrote, kept as characters so that a display of character cells can show
// it as letters: (x, y) is the top left pixel, each character charWidth x charHeight pixels.
struct TextRun {
  int x = 0, y = 0, charWidth = 0, charHeight = 0;
  std::string text;  // CP437
  int colour = 0;    // pixel value
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// The screen's pixels, row by row: made zeroed, so rows never drawn on take no memory.
using PixelBuffer = std::vector<std::uint8_t, ZeroedAllocator<std::uint8_t>>;

// A rectangle of pixels copied off the screen.
struct PixelImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // row by row
  std::vector<TextRun> textRuns;     // the characters wholly inside, from its top left corner
};

class GraphicsScreen {
 public:
  GraphicsScreen();

  // Selects a mode and clears the screen; the palette goes back to the PC colours, the clip
  // window to the whole screen and the foreground to 15.
  void SetMode(GraphicsMode mode);
  GraphicsMode Mode() const { return mode_; }
  const ModeInfo& Info() const { return info_; }
  int Width() const { return info_.width; }
  int Height() const { return info_.height; }

  // Whether the graph screen is what the display shows (between mode set and return to text).
  bool Showing() const { return showing_; }
  void SetShowing(bool showing);

  void SetPaletteZero(std::uint32_t rgb);
  // The colour a pixel value shows as (palette applied; 2-colour modes show 1 as white).
  std::uint32_t RgbOf(int value) const;

  // Colour of text and of primitives called without one.
  void SetForeground(int colour) { foreground_ = colour; }
  int Foreground() const { return foreground_; }

  void Clear();
  // The whole screen is about to be drawn on (a graph): its memory mapped in one call rather than
  // a fault at a time. Changes no pixel.
  void MapPages();
  // Coordinates are rounded to the nearest pixel (halves to even). Drawing obeys the clip window.
  void SetPixel(double x, double y, int colour);
  int ReadPixel(double x, double y) const;  // -1 outside the screen
  // ReadPixel at whole coordinates, for reading many.
  int PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= info_.width || y >= info_.height) return -1;
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(info_.width) + static_cast<std::size_t>(x)];
  }
  // Set bits of the style mask draw, most significant bit first, restarting at each call.
  void Line(double x1, double y1, double x2, double y2, int colour, std::uint16_t style = 0xFFFF);
  // As Line from each of the n points to the next, the style restarting at each; xy holds x and y
  // of each point in turn.
  void Polyline(const double* xy, std::size_t n, int colour, std::uint16_t style = 0xFFFF);
  void Rectangle(double x1, double y1, double x2, double y2, int colour,
                 std::uint16_t style = 0xFFFF);
  void FillRectangle(double x1, double y1, double x2, double y2, int colour);
  // Radius in horizontal pixels; the vertical radius follows the mode's pixel aspect.
  void Circle(double x, double y, double radius, int colour);

  // Clip window in absolute screen coordinates (both corners included), and its reset.
  void SetClip(double x1, double y1, double x2, double y2);
  void ResetClip();

  // Text at a character row and column (from 1) in the mode's cell size: glyph pixels in the
  // colour, the rest of each cell in colour 0, as the PC prints in graphics modes.
  void PrintText(int row, int col, std::string_view cp437, int colour);
  void PrintText(int row, int col, std::string_view cp437) { PrintText(row, col, cp437, foreground_); }

  // Text written since the screen was cleared, oldest first. Characters leave the list when
  // text is printed over them or a filled rectangle or copied-in picture covers them wholly.
  const std::vector<TextRun>& TextRuns() const { return textRuns_; }
  // Records text drawn at any place (leading and trailing blanks only cover older text).
  void AddTextRun(TextRun run);
  // Forgets the characters wholly inside the box (corners included).
  void DropTextRuns(int x1, int y1, int x2, int y2);

  // A rectangle (corners in any order, cut to the screen) and its return with (x, y) as the top
  // left corner. CopyIn replaces the pixels and ignores the clip window, so a saved background
  // comes back whole wherever it was taken from, with its text.
  PixelImage CopyOut(double x1, double y1, double x2, double y2) const;
  void CopyIn(double x, double y, const PixelImage& image);

  const PixelBuffer& Pixels() const { return pixels_; }
  std::uint64_t Version() const { return version_; }

 private:
  int MapColour(int colour) const;
  // The pixels for writing: every drawing takes them from here, so the screen is no longer
  // known to be blank.
  std::uint8_t* Ink() {
    blank_ = false;
    return pixels_.data();
  }
  void Plot(int x, int y, int value);
  // Draws between rounded end points with the style starting at bit (15 - phase); returns the
  // phase after the last step. skipLast leaves the end point out (for joined outlines).
  int DrawLine(long long x1, long long y1, long long x2, long long y2, int value,
               std::uint16_t style, int phase, bool skipLast);
  void DrawInside(long long x1, long long y1, long long dx, long long dy, long long last, int value,
                  std::uint16_t style, int phase);

  GraphicsMode mode_ = GraphicsMode::Vga;
  ModeInfo info_{};
  PixelBuffer pixels_;
  std::vector<TextRun> textRuns_;
  std::uint32_t paletteZero_ = 0x000000;
  int foreground_ = 15;
  int clipX1_ = 0, clipY1_ = 0, clipX2_ = 0, clipY2_ = 0;
  bool showing_ = false;
  bool blank_ = false;  // every pixel 0 since the last clear
  bool pagesMapped_ = false;
  std::uint64_t version_ = 0;
};

}  // namespace velgra
