#pragma once
// The two drawing devices and what all drawing code shares: the device selector, the display
// state with its colours and screen geometry, and the transforms from data values to screen pixels
// and plotter user units.
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "model/graph.h"
#include "platform/graphics_screen.h"

namespace velgra {

// ---- OutputDevice: "HP" writes HP-GL lines to the PlotChannel, anything else draws on the screen.
inline constexpr std::string_view DeviceHP = "HP";
inline constexpr std::string_view DeviceScreen = "SCRN";
constexpr bool IsPlotDevice(std::string_view device) { return device == DeviceHP; }

// ---- adapters (AdapterCode) ----
namespace adapter {
inline constexpr int None = 0, Cga = 1, Ega = 2, Hercules = 3, Vga = 4;
}

// Screen geometry of one adapter; any code but 1, 2 and 3 is laid out as VGA.
struct ScreenLayout {
  GraphicsMode mode = GraphicsMode::Vga;
  FrameCorners frame;  // pixel positions of the frame lines
  int lastColumn = 0, lastRow = 0;
  int cellWidth = 0, cellHeight = 0;  // one text character in pixels
  int xLabelRow = 0;                  // pixel row of the x-axis label
  int logLabelLift = 0;               // a log-axis scale at the top of the y axis sits 2 x this lower
  friend bool operator==(const ScreenLayout&, const ScreenLayout&) = default;
};
// colourDisplay picks the 16-colour VGA mode over the 2-colour one; other adapters ignore it.
ScreenLayout LayoutFor(int adapterCode, bool colourDisplay);

// Colour is shown only by EGA and VGA on a colour-capable display.
constexpr bool ColourDisplayFor(int adapterCode, bool colourCapable) {
  return colourCapable && adapterCode != adapter::Cga && adapterCode != adapter::Hercules;
}
// Palette entry 0 on a colour display: colour 1 on EGA, VGA blue 40 of 63 (packed 2621440).
std::uint32_t ColourBackgroundRgb(int adapterCode);

// PenColour for pens 1..8 (entry 0 unused), fixed at start-up.
std::array<int, 9> PenColourTable(bool colourCapable);
// FrameFillColour as the start-up and the colour toggle set it (the screen frame sets 2 on a
// colour VGA as well).
constexpr int InitialFrameFillColour(int adapterCode, bool colourCapable) {
  return colourCapable && adapterCode == adapter::Ega ? 2 : 0;
}
inline constexpr int StartCurrentColour = 15;
// The foreground the screen text leaves behind on a colour display (KeyColour with colour on).
inline constexpr int ColourKeyColour = 11;

// Screen style of line type 1..7, most significant bit first; solid for anything else.
constexpr std::uint16_t LineStyleMask(int lineType) {
  constexpr std::uint16_t masks[8] = {0xFFFF, 0xC0C0, 0xFF00, 0xFFF8, 0xFFE4, 0xFF3C, 0xFF24, 0xFFFF};
  return lineType >= 1 && lineType <= 7 ? masks[lineType] : 0xFFFF;
}

// The display state the shell owns and the screen drawing reads. `layout` and `colourDisplay`
// are what the graph screen was last drawn with (ApplyScreenLayout).
struct Display {
  int adapterCode = adapter::Vga;
  bool colourCapable = true;
  bool keepGraphImage = false;
  bool colourDisplay = true;
  int frameFillColour = 0;
  int currentColour = StartCurrentColour;
  std::array<int, 9> penColour = PenColourTable(true);
  ScreenLayout layout = LayoutFor(adapter::Vga, true);
};

// The display as the start-up leaves it for a detected (or switched) adapter.
Display StartupDisplay(int adapterCode, bool colourCapable, bool keepGraphImage);
// Called whenever the graph screen is drawn afresh: fixes colourDisplay and the layout from the
// adapter and colour capability, and records the frame corners in the settings.
void ApplyScreenLayout(Display& display, GraphSetup& setup);

inline bool ColourDisplay(const Display& display) { return display.colourDisplay; }
// PenColour(pen); 15 for a pen outside 1..8.
int PenColour(const Display& display, int pen);

// Clip window of the frame interior (one pixel inside the frame lines).
void ClipToFrameInterior(GraphicsScreen& screen, const FrameCorners& frame);

// ---- transforms ----

// A data value in axis units: itself on a linear axis; log10 |v| on a log axis, 0 for v = 0.
// Inline: the plot and screen loops call these twice a point.
inline float AxisUnit(int axisType, float v) {
  if (!IsLogAxis(axisType)) return v;
  if (v == 0) return 0;
  return std::log10(std::fabs(v));
}
inline float AxisUnitX(const GraphSetup& s, float v) { return AxisUnit(s.xAxisType, v); }
inline float AxisUnitY(const GraphSetup& s, float v) { return AxisUnit(s.yAxisType, v); }

// Axis units to real pixel positions through the axis window and the screen frame of the settings.
float ScreenX(const GraphSetup& s, float u);
float ScreenY(const GraphSetup& s, float u);

// Plotter user units: kept when |u| >= 1, else rounded to 4 decimals (halves to even).
inline float PlotRound(float u) {
  if (std::fabs(u) >= 1) return u;
  return std::nearbyint(u * 10000.0f) / 10000.0f;
}

}  // namespace velgra
