#include "render/screen_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace velgra {
namespace {

constexpr char kGrave = '`';

int Rounded(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

void ScreenText(GraphicsScreen& screen, const Display& display, int x, int y,
                std::string_view text, int mode, bool erase, int pen, bool clip) {
  const bool colour = ColourDisplay(display);
  const int cw = screen.Info().cellWidth, ch = screen.Info().cellHeight;
  const int drawColour = erase ? display.frameFillColour : colour ? PenColour(display, pen) : 15;
  const int scratchColour = colour ? 1 : 15;
  if (colour) screen.SetForeground(scratchColour);

  const bool shifts = mode < 0;
  int size = std::abs(mode);
  if (clip) size = 1;
  if (size < 1 || size > 4) size = 1;

  // The scratch cell is the first text cell; the classic 9 x 14 block is saved as well.
  const PixelImage saved = screen.CopyOut(0, 0, std::max(8, cw - 1), std::max(13, ch - 1));

  // Pixels are gathered first and set after the scratch cell is back, so text that crosses the
  // top-left corner of the screen survives the restore.
  std::vector<std::pair<int, int>> pixels;
  // Horizontal text is kept as characters too, one run for each stretch between shifts.
  const bool across = size <= 2;
  std::vector<TextRun> runs;
  TextRun run;
  auto flush = [&] {
    if (!run.text.empty()) runs.push_back(std::move(run));
    run = TextRun{};
  };
  int n = 0;
  for (const char c : text) {
    if (shifts && (c == '^' || c == kGrave)) {
      flush();
      const int sign = c == '^' ? 1 : -1;
      switch (size) {
        case 1: y -= Rounded(sign * (ch - 1) / 2.0); break;
        case 2: y -= sign * (ch - 1); break;
        case 3: x -= Rounded(sign * (ch - 1) / 2.0); break;
        case 4: x -= sign * (ch - 1); break;
      }
      continue;
    }
    ++n;
    if (across) {
      if (run.text.empty())
        run = TextRun{x + cw * (n - 1), size == 1 ? y - ch + 2 : y - 2 * ch + 4, cw, size * ch, {}, drawColour};
      run.text += c;
    }
    screen.PrintText(1, 1, std::string_view(&c, 1), scratchColour);
    for (int j = 0; j < ch; ++j) {
      for (int i = 0; i < cw; ++i) {
        if (screen.PixelAt(i, j) <= 0) continue;
        switch (size) {
          case 1: pixels.emplace_back(x + cw * (n - 1) + i, y - ch + 2 + j); break;
          case 2: {
            const int px = x + cw * (n - 1) + i, py = y - 2 * ch + 4 + 2 * j;
            pixels.emplace_back(px, py);
            pixels.emplace_back(px, py + 1);
            break;
          }
          case 3: pixels.emplace_back(x - ch + j, y - cw * n + 8 - i); break;
          case 4: {
            const int px = x - 2 * ch + 2 * j, py = y - cw * n + 8 - i;
            pixels.emplace_back(px, py);
            pixels.emplace_back(px + 1, py);
            break;
          }
        }
      }
    }
  }
  flush();
  screen.CopyIn(0, 0, saved);

  if (clip) ClipToFrameInterior(screen, display.layout.frame);
  for (const auto& [px, py] : pixels) screen.SetPixel(px, py, drawColour);
  for (TextRun& r : runs) {
    if (erase)
      screen.DropTextRuns(r.x, r.y, r.x + r.charWidth * static_cast<int>(r.text.size()) - 1, r.y + r.charHeight - 1);
    else
      screen.AddTextRun(std::move(r));
  }
  if (clip) screen.ResetClip();
  if (colour) screen.SetForeground(ColourKeyColour);
}

}  // namespace velgra
