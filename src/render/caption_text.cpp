#include "render/caption_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <deque>

#include "base/fixed_text.h"
#include "base/number_format.h"
#include "base/runtime_error.h"
#include "render/screen_text.h"

namespace velgra {
namespace {

constexpr char kGrave = '`';


// Pulls integers out of the font file line by line, the way the classic number input does.
class NumberInput {
 public:
  explicit NumberInput(TextReader& in) : in_(in) {}

  // The next non-blank line as the key of a record; false at the end of the file.
  bool NextKeyLine(std::string& line) {
    if (!pending_.empty()) Fail("numbers left over after a letter");
    while (!in_.AtEnd()) {
      line = std::string(TrimRight(in_.ReadLine()));
      if (!line.empty()) return true;
    }
    return false;
  }

  int NextInt() {
    while (pending_.empty()) {
      if (in_.AtEnd()) Fail("a letter is cut short");
      Split(in_.ReadLine());
    }
    const std::string token = pending_.front();
    pending_.pop_front();
    int value = 0;
    const char* begin = token.data() + (token[0] == '+' ? 1 : 0);
    const char* end = token.data() + token.size();
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end) Fail("not a whole number: " + token);
    return value;
  }

  [[noreturn]] static void Fail(const std::string& why) {
    throw RuntimeError(errc::PathFileAccess, std::string(GreekFontFileName) + ": " + why);
  }

 private:
  void Split(const std::string& line) {
    std::string token;
    for (char c : line) {
      if (c == ' ' || c == ',' || c == '\t') {
        if (!token.empty()) pending_.push_back(token);
        token.clear();
      } else {
        token += c;
      }
    }
    if (!token.empty()) pending_.push_back(token);
  }

  TextReader& in_;
  std::deque<std::string> pending_;
};

void LevelChange(PlotChannel& channel, int level, int sign, float width, float height, float& cw,
                 float& ch) {
  cw = level == 0 ? width : 0.8f * width;
  ch = level == 0 ? height : 0.8f * height;
  channel.WriteLine(PlotLine().Item("SR").Zone().Real(width).Zone().Real(height));
  channel.WriteLine(PlotLine().Item("CP 0").Zone().Real(static_cast<float>(sign) * 0.35f).Zone());
  channel.WriteLine(PlotLine().Item("SR").Zone().Real(cw).Zone().Real(ch).Zone().Item(";"));
}

void PlainLabel(PlotChannel& channel, char c) {
  channel.WriteLine(PlotLine().Item("LB").Item(std::string_view(&c, 1)).Item({&ETX, 1}).Zone().Item("PU;"));
}

// Screen coordinates far off the screen, kept inside int arithmetic.
int PixelOf(float v) {
  constexpr float kFar = 1048576.0f;
  if (std::isnan(v)) return -static_cast<int>(kFar);
  return static_cast<int>(std::nearbyint(std::clamp(v, -kFar, kFar)));
}

}  // namespace

int GreekFontTables::Find(char key) const {
  const auto at = keys.find(key);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

GreekFontTables ReadGreekFont(TextReader& in) {
  GreekFontTables font;
  NumberInput input(in);
  std::string key;
  while (input.NextKeyLine(key)) {
    if (key.size() != 1) NumberInput::Fail("a key line must hold one character: " + key);
    if (static_cast<int>(font.keys.size()) >= MaxGreekLetters)
      NumberInput::Fail("more than " + std::to_string(MaxGreekLetters) + " letters");
    const int count = input.NextInt();
    const int width = input.NextInt();
    if (count < 1) NumberInput::Fail("a letter needs a vertex");
    if (width < 1) NumberInput::Fail("a letter needs a width");
    if (static_cast<int>(font.xs.size()) + count > MaxGreekVertices)
      NumberInput::Fail("more than " + std::to_string(MaxGreekVertices) + " vertices");
    font.keys += key;
    font.first.push_back(static_cast<int>(font.xs.size()));
    font.count.push_back(count);
    font.width.push_back(width);
    for (int v = 0; v < count; ++v) {
      font.xs.push_back(input.NextInt());
      font.ys.push_back(input.NextInt());
    }
  }
  return font;
}

GreekFont::GreekFont(Os& os, std::string programDir)
    : os_(&os), path_(std::move(programDir) + std::string(GreekFontFileName)) {}

GreekFont::GreekFont(GreekFontTables tables) : tables_(std::move(tables)), loaded_(true) {}

const GreekFontTables& GreekFont::Tables() {
  if (!loaded_) {
    auto reader = os_->OpenRead(path_);
    tables_ = ReadGreekFont(*reader);
    loaded_ = true;
  }
  return tables_;
}

void DrawGreekPlot(PlotChannel& channel, GreekFont& font, const UserWindowRect& window,
                   char letter, float width, float height, bool horizontal) {
  const float cwu = (window.uxMax - window.uxMin) * width * 0.01f;
  const float chu = (window.uyMax - window.uyMin) * height * 0.01f;
  const float m = cwu / 3;
  const GreekFontTables& f = font.Tables();
  const std::string_view etx(&ETX, 1);

  if (letter == '!' || letter == ' ') {
    const float step = letter == '!' ? -m : m;
    PlotLine line;
    line.Item("PU; PR");
    if (horizontal)
      line.Real(PlotRound(step)).Int(0);
    else
      line.Int(0).Real(letter == '!' ? -PlotRound(m) : PlotRound(m));
    channel.WriteLine(line.Item(etx));
    return;
  }

  const int k = f.Find(letter);
  if (k < 0) {
    channel.WriteLine(PlotLine().Item("LB").Item(std::string_view(&letter, 1)).Item(etx).Item("PU"));
    return;
  }
  channel.WriteLine("LT;");
  const auto b = static_cast<float>(f.width[k]);
  const float sx = cwu / b * 1.5f;
  const float sy = chu / GreekFontHeight;
  const int first = f.first[k], last = first + f.count[k];
  auto fx = [&](int v) { return static_cast<float>(f.xs[v]); };
  auto fy = [&](int v) { return static_cast<float>(f.ys[v]); };

  if (horizontal) {
    float px = PlotRound(fx(first) * sx), py = PlotRound(fy(first) * sy);
    channel.WriteLine(PlotLine().Item("PU; PR").Real(px).Real(py).Item(etx).Item(";PD"));
    for (int v = first + 1; v < last; ++v) {
      if (f.xs[v] == -1) {
        channel.WriteLine("PU;");
        continue;
      }
      const float nx = PlotRound(fx(v) * sx), ny = PlotRound(fy(v) * sy);
      channel.WriteLine(PlotLine()
                            .Item("PR")
                            .Real(PlotRound(nx - px))
                            .Real(PlotRound(ny - py))
                            .Item(etx)
                            .Item(";PD"));
      px = nx;
      py = ny;
    }
    channel.WriteLine(PlotLine()
                          .Item("PU; PR")
                          .Real(PlotRound(PlotRound(b * sx) - px))
                          .Real(PlotRound(-py))
                          .Item(etx));
  } else {
    // A quarter turn to the left: font x runs up the paper, font y to the left.
    float p = PlotRound(fx(first) * sy), q = PlotRound(fy(first) * sx);
    channel.WriteLine(PlotLine().Item("PU; PR").Real(-q).Real(p).Item(etx).Item(";PD"));
    for (int v = first + 1; v < last; ++v) {
      if (f.xs[v] == -1) {
        channel.WriteLine("PU;");
        continue;
      }
      const float np = PlotRound(fx(v) * sy), nq = PlotRound(fy(v) * sx);
      channel.WriteLine(PlotLine()
                            .Item("PR")
                            .Real(PlotRound(q - nq))
                            .Real(PlotRound(np - p))
                            .Item(etx)
                            .Item(";PD"));
      p = np;
      q = nq;
    }
    channel.WriteLine(
        PlotLine().Item("PU; PR").Real(PlotRound(q)).Real(PlotRound(b * sy - p)).Item(etx));
  }
}

void PlotText(PlotChannel& channel, GreekFont& font, const UserWindowRect& window,
              std::string_view text, float width, float height, bool horizontal) {
  const std::string_view dir = horizontal ? "DI 1,0;" : "DI 0,1;";
  const std::string_view etx(&ETX, 1);
  if (MeasureCaption(text).special == 0) {
    channel.WriteLine(PlotLine().Item(dir).Item("LB").Item(text).Item(etx).Zone().Item("PU;"));
  } else {
    channel.WriteLine(dir);
    int level = 0;
    bool greek = false;
    float cw = width, ch = height;
    for (const char c : text) {
      if (c == '^') {
        ++level;
        LevelChange(channel, level, +1, width, height, cw, ch);
      } else if (c == kGrave || c == '_') {
        --level;
        LevelChange(channel, level, -1, width, height, cw, ch);
      } else if (c == '\\') {
        greek = true;
      } else if (!greek) {
        PlainLabel(channel, c);
      } else {
        DrawGreekPlot(channel, font, window, c, cw, ch, horizontal);
        greek = false;
      }
    }
  }
  channel.WriteLine(PlotLine().Item("SR").Zone().Real(width).Zone().Real(height).Zone().Item(";"));
}

CaptionPlacement PlaceCaption(const GraphSetup& setup, const Caption& caption) {
  const AxisWindow& w = setup.axisWindow;
  const float cw = (w.xHi - w.xLo) * caption.charWidth * 0.01f;
  const float ch = (w.yHi - w.yLo) * caption.charHeight * 0.01f;
  CaptionPlacement p;
  p.span = MeasureCaption(caption.text.Trimmed()).width * cw / 0.67f;
  p.height = ch;
  const float x = AxisUnitX(setup, caption.anchorX), y = AxisUnitY(setup, caption.anchorY);
  p.left = caption.justification[0] == 'L' ? x : x - p.span;
  switch (caption.justification[1]) {
    case 'M': p.bottom = y - ch / 2; break;
    case 'T': p.bottom = y - ch; break;
    default: p.bottom = y; break;
  }
  return p;
}

void DrawCaptionScreen(GraphicsScreen& screen, const Display& display, const GraphSetup& setup,
                       const Caption& caption, bool erase) {
  const CaptionPlacement p = PlaceCaption(setup, caption);
  const int left = PixelOf(ScreenX(setup, p.left));
  const int right = PixelOf(ScreenX(setup, p.left + p.span));
  const int bottom = PixelOf(ScreenY(setup, p.bottom));
  const int top = PixelOf(ScreenY(setup, p.bottom + p.height));
  const int colour = erase ? display.frameFillColour : ColourDisplay(display) ? 10 : 15;
  ClipToFrameInterior(screen, display.layout.frame);
  screen.Rectangle(left, bottom, right, top, colour);
  ScreenText(screen, display, left, bottom, caption.text.Trimmed(), -1, erase, caption.pen, true);
  screen.ResetClip();
}

void DrawCaptionPlot(PlotChannel& channel, GreekFont& font, const GraphSetup& setup,
                     const Caption& caption) {
  const CaptionPlacement p = PlaceCaption(setup, caption);
  const float x = PlotRound(p.left) * setup.UnitScaleX;
  const float y = PlotRound(p.bottom) * setup.UnitScaleY;
  channel.WriteLine(PlotLine().Item("SR").Real(caption.charWidth).Real(caption.charHeight));
  channel.WriteLine(PlotLine().Item("SP").Int(caption.pen));
  channel.WriteLine(PlotLine().Item("PA").Real(x).Real(y));
  PlotText(channel, font, setup.UserWindow, caption.text.Trimmed(), caption.charWidth,
           caption.charHeight, true);
  channel.WriteLine("PU;");
}

}  // namespace velgra
