#pragma once
// Caption texts: "^" raises the following text half a line, the grave accent and "_" lower it,
// "\" plus a letter is a Greek letter, "\!" a negative and "\ " a positive micro space.
// Writing them as HP-GL (Greek letters as strokes of the sgreek.xy font) and placing Caption
// records on the screen and on the plot; model/caption_measure.h measures them.
#include <string>
#include <string_view>
#include <vector>

#include "model/caption_measure.h"
#include "model/graph.h"
#include "platform/graphics_screen.h"
#include "platform/os.h"
#include "render/device.h"
#include "render/plot_channel.h"

namespace velgra {

// ---- the Greek stroke font ----

inline constexpr int MaxGreekLetters = 39;
inline constexpr int MaxGreekVertices = 599;
inline constexpr std::string_view GreekFontFileName = "sgreek.xy";
// Font units: 22 are one character height; a letter's width b is 1.5 character widths.
inline constexpr int GreekFontHeight = 22;

struct GreekFontTables {
  std::string keys;                     // one character per letter
  std::vector<int> first, count, width;  // per letter; first indexes xs and ys from 0
  std::vector<int> xs, ys;              // vertices, origin lower left, y up; x = -1 lifts the pen
  int Find(char key) const;             // letter index, -1 when the font lacks the key
};

// Reads the font records to the end of the file: a line with the key character, then the vertex
// count a and the width b, then a pairs x, y (integers separated by blanks, commas or line ends).
// Blank lines between records are skipped. A record that is cut short or malformed, a key line of
// more than one character, or more than MaxGreekLetters letters or MaxGreekVertices vertices
// throws RuntimeError(PathFileAccess).
GreekFontTables ReadGreekFont(TextReader& in);

// The font, read from ProgramDir + "sgreek.xy" the first time it is needed and then kept.
class GreekFont {
 public:
  GreekFont(Os& os, std::string programDir);
  explicit GreekFont(GreekFontTables tables);  // already loaded
  // A missing file throws RuntimeError(FileNotFound); a failed read leaves the font unloaded.
  const GreekFontTables& Tables();
  bool Loaded() const { return loaded_; }

 private:
  Os* os_ = nullptr;
  std::string path_;
  GreekFontTables tables_;
  bool loaded_ = false;
};

// ---- HP-GL ----

// Writes text at the current pen position (the lower left of its first character); width and
// height are the character size in percent; horizontal false writes bottom to top. window is the
// plot's UserWindow, which sizes the Greek strokes.
void PlotText(PlotChannel& channel, GreekFont& font, const UserWindowRect& window,
              std::string_view text, float width, float height, bool horizontal);
// One Greek letter, or a micro space for "!" and " ", at the current pen position.
void DrawGreekPlot(PlotChannel& channel, GreekFont& font, const UserWindowRect& window,
                   char letter, float width, float height, bool horizontal);

// ---- captions ----

// Where a caption stands, in axis units: the lower-left corner of its text, the text's span
// across and its height.
struct CaptionPlacement {
  float left = 0, bottom = 0, span = 0, height = 0;
};
CaptionPlacement PlaceCaption(const GraphSetup& setup, const Caption& caption);

// The caption's box and a preview of its text in the screen font, clipped to the frame interior;
// erase draws both in FrameFillColour.
void DrawCaptionScreen(GraphicsScreen& screen, const Display& display, const GraphSetup& setup,
                       const Caption& caption, bool erase);
// The caption as HP-GL in the plotter's character set (Greek letters as strokes).
void DrawCaptionPlot(PlotChannel& channel, GreekFont& font, const GraphSetup& setup,
                     const Caption& caption);

}  // namespace velgra
