#pragma once
// An HP-GL/1 plotter in software: it runs the commands of a plot and keeps the ink it would put on
// the sheet as strokes. Coordinates of the strokes are sheet plotter units (0.025 mm, 1016 to the
// inch) with the sheet lying landscape: x along its 11 inch edge, y along its 8.5 inch edge. RO
// turns the plotter's own coordinates on that sheet, as on a real plotter.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace printgl {

inline constexpr double UnitsPerInch = 1016.0;
inline constexpr double SheetLong = 11176.0;   // 11 in
inline constexpr double SheetShort = 8636.0;   // 8.5 in
// Coordinates beyond this are off any plotter; ink there is clipped away.
inline constexpr double HardLimit = 32767.0;

inline constexpr std::int8_t SolidLine = -1;

struct Stroke {
  std::uint32_t first = 0;  // index of its first point in Drawing::xy (pairs)
  std::uint32_t count = 0;  // points; 1 is a dot
  std::uint8_t pen = 1;     // 1 to 8
  std::int8_t lineType = SolidLine;  // SolidLine or a pattern 1 to 6
  float patternLength = 0;           // of one pattern, sheet units
};

struct Drawing {
  std::vector<float> xy;  // x0, y0, x1, y1, ...
  std::vector<Stroke> strokes;
  int rotation = 0;        // RO in force when the first ink was put down (or at the end)
  long commands = 0;       // commands read
  long skipped = 0;        // commands passed over as not supported
  std::array<bool, 9> pensUsed{};
  std::vector<std::string> warnings;  // with their line and column
};

// Takes the ink as the plot puts it down, in place of the drawing's own store: a stroke's pen and
// line type with its first point, then each further point (sheet units, as Drawing::xy holds them).
class InkSink {
 public:
  virtual ~InkSink() = default;
  virtual void BeginStroke(const Stroke& s, float x, float y) = 0;
  virtual void AddPoint(float x, float y) = 0;
};

// Runs the plot. Throws HpglError (hpgl_reader.h) for a damaged plot; unsupported commands and
// doubtful values become warnings.
Drawing RunPlot(std::string_view text);
// The same run with the ink going to `ink`: the drawing returned holds, for each pen used, one
// stroke of two points, the corners of all that pen drew, which is all the layout needs of it.
// `passed`, when given, hears now and then how much of the text has been read and is not looked
// at again (short of an error or a warning's line number).
Drawing RunPlot(std::string_view text, InkSink& ink, const std::function<void(std::size_t)>& passed = {});

}  // namespace printgl
