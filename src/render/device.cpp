/*
 * Builds the display state for an adapter and maps axis units to screen pixels. The adapter code
 * and colour capability decide colourDisplay, which in turn selects the layout. ApplyScreenLayout
 * copies the layout's frame into the GraphSetup, and ScreenX and ScreenY read it from there, so it
 * has to run before they are used for a changed adapter.
 */
#include "render/device.h"

#include <cmath>

namespace velgra {

ScreenLayout LayoutFor(int adapterCode, bool colourDisplay) {
  auto make = [](GraphicsMode mode, int left, int right, int top, int bottom, int lastColumn,
                 int lastRow, int cellWidth, int cellHeight, int xLabelRow, int lift) {
    ScreenLayout l;
    l.mode = mode;
    // The corners are stored as 16-bit values, so the arguments are narrowed explicitly.
    l.frame = FrameCorners{static_cast<std::int16_t>(left), static_cast<std::int16_t>(right),
                          static_cast<std::int16_t>(top), static_cast<std::int16_t>(bottom)};
    l.lastColumn = lastColumn;
    l.lastRow = lastRow;
    l.cellWidth = cellWidth;
    l.cellHeight = cellHeight;
    l.xLabelRow = xLabelRow;
    l.logLabelLift = lift;
    return l;
  };
  switch (adapterCode) {
    case adapter::Cga: return make(GraphicsMode::Cga, 60, 625, 12, 186, 639, 199, 8, 8, 195, 1);
    case adapter::Ega: return make(GraphicsMode::Ega, 60, 625, 25, 327, 639, 349, 8, 14, 345, 1);
    case adapter::Hercules:
      return make(GraphicsMode::Hercules, 70, 705, 25, 326, 719, 347, 9, 14, 343, 1);
    default:
      return make(colourDisplay ? GraphicsMode::Vga : GraphicsMode::VgaMono, 60, 625, 34, 448, 639,
                  479, 8, 19, 473, 2);
  }
}

std::uint32_t ColourBackgroundRgb(int adapterCode) {
  return adapterCode == adapter::Ega ? PcColour(1) : VgaPackedToRgb(2621440);
}

std::array<int, 9> PenColourTable(bool colourCapable) {
  if (colourCapable) return {15, 15, 11, 12, 13, 10, 14, 5, 4};
  // Without colour each pen draws in 15, so pens differ in number only.
  std::array<int, 9> mono;
  mono.fill(15);
  return mono;
}

Display StartupDisplay(int adapterCode, bool colourCapable, bool keepGraphImage) {
  Display d;
  d.adapterCode = adapterCode;
  d.colourCapable = colourCapable;
  d.keepGraphImage = keepGraphImage;
  d.colourDisplay = ColourDisplayFor(adapterCode, colourCapable);
  d.frameFillColour = InitialFrameFillColour(adapterCode, colourCapable);
  d.currentColour = StartCurrentColour;
  d.penColour = PenColourTable(colourCapable);
  // Must follow the assignment of colourDisplay, which chooses between the two VGA modes.
  d.layout = LayoutFor(adapterCode, d.colourDisplay);
  return d;
}

void ApplyScreenLayout(Display& display, GraphSetup& setup) {
  display.colourDisplay = ColourDisplayFor(display.adapterCode, display.colourCapable);
  display.layout = LayoutFor(display.adapterCode, display.colourDisplay);
  setup.screenFrame = display.layout.frame;
}

int PenColour(const Display& display, int pen) {
  // The range test also keeps the index inside the nine-entry table.
  return pen >= 1 && pen <= 8 ? display.penColour[static_cast<std::size_t>(pen)] : 15;
}

void ClipToFrameInterior(GraphicsScreen& screen, const FrameCorners& frame) {
  screen.SetClip(frame.frameLeft + 1, frame.frameTop + 1, frame.frameRight - 1,
                 frame.frameBottom - 1);
}

// Linear mapping of xLo to the left and xHi to the right frame line; the two limits must differ.
// With a window of 0 to 10 and a frame from 60 to 625, u = 5 gives 342.5. Values outside the
// window land outside the frame, as nothing is clamped here.
float ScreenX(const GraphSetup& s, float u) {
  const AxisWindow& w = s.axisWindow;
  const float left = s.screenFrame.frameLeft, right = s.screenFrame.frameRight;
  return left + (u - w.xLo) * (right - left) / (w.xHi - w.xLo);
}

float ScreenY(const GraphSetup& s, float u) {
  const AxisWindow& w = s.axisWindow;
  const float top = s.screenFrame.frameTop, bottom = s.screenFrame.frameBottom;
  // Subtracted from the bottom because pixel rows grow downwards: on VGA yLo maps to row 448 and
  // yHi to row 34.
  return bottom - (u - w.yLo) * (bottom - top) / (w.yHi - w.yLo);
}

}  // namespace velgra
