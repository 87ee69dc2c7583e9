// Presenting a frame in the window: a 640x480 graph screen and the 80x25 text screen, each changed
// before every frame so that it is drawn, uploaded and shown in full.
// Run: xvfb-run -a -s '-screen 0 1024x768x24' build/bench_window_present
// (with DISPLAY unset it uses SDL's offscreen driver: the drawing without an X server). A build
// without the window has nothing to run here.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/graphics_screen.h"
#include "platform/text_screen.h"
#include "platform/window/window.h"
#include "sample_graph.h"

namespace {

#ifdef VELGRA_HAVE_WINDOW
using namespace velgra;

void DrawGraph(GraphicsScreen& g) {
  DrawSampleGraph(g, GraphicsMode::Vga);
  g.SetShowing(true);
}

void DrawText(TextScreen& t) {
  t.SetColour(14, 1);
  for (int r = 1; r <= TextScreen::Rows; ++r)
    t.PrintAt(r, 1, std::string(TextScreen::Cols - 1, static_cast<char>('A' + r % 26)));
  t.SetCursorVisible(false);  // no blink: every frame is a changed screen, not a cursor phase
}

struct Screens {
  TextScreen text;
  GraphicsScreen graphics;
  std::optional<window::Presenter> presenter;
  std::string error;
  Screens() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    DrawText(text);
    DrawGraph(graphics);
    try {
      presenter.emplace(&text, &graphics);
    } catch (const std::runtime_error& e) {
      error = e.what();
    }
  }
};

Screens& Shared() {
  static Screens s;
  return s;
}

void BM_PresentGraphScreen(benchmark::State& state) {
  Screens& s = Shared();
  if (!s.presenter) return state.SkipWithError(("no window: " + s.error).c_str());
  s.graphics.SetShowing(true);
  int i = 0;
  for (auto _ : state) {
    s.graphics.SetPixel(100 + i % 400, 200, 1 + i % 15);  // a new version: the frame is redrawn
    ++i;
    s.presenter->Present();
  }
}
BENCHMARK(BM_PresentGraphScreen)->Unit(benchmark::kMicrosecond);

void BM_PresentTextScreen(benchmark::State& state) {
  Screens& s = Shared();
  if (!s.presenter) return state.SkipWithError(("no window: " + s.error).c_str());
  s.graphics.SetShowing(false);
  int i = 0;
  for (auto _ : state) {
    s.text.PrintAt(25, 1, std::string(1, static_cast<char>('a' + i++ % 26)));
    s.presenter->Present();
  }
}
BENCHMARK(BM_PresentTextScreen)->Unit(benchmark::kMicrosecond);

// Opening a window and showing its first frame, the window front end's share of start-up.
void BM_OpenWindowAndShowTextScreen(benchmark::State& state) {
  if (Shared().presenter) Shared().presenter.reset();  // one SDL at a time
  TextScreen text;
  DrawText(text);
  for (auto _ : state) {
    try {
      window::Presenter p(&text, nullptr);
      p.Present();
    } catch (const std::runtime_error& e) {
      return state.SkipWithError((std::string("no window: ") + e.what()).c_str());
    }
  }
}
BENCHMARK(BM_OpenWindowAndShowTextScreen)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace
