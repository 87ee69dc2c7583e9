// velgra --window from start to the options menu as a whole process, on the X display in DISPLAY:
//   xvfb-run -a -s '-screen 0 1024x768x24' build/bench_core_window_startup
// A run: velgra --window --quiet starts; once its window is mapped, F10 is sent to it every half
// millisecond (the first ends the title screen, whose wait drops the rest; the first at the
// options menu ends the program with "Goodbye"), until the process has gone. So a run is start-up,
// the title, the menu drawn and shown, and the way out: an upper bound of start-up to the menu.
// The keys go as X events from this process, so no helper program's start is timed. The window
// uses SDL's software renderer; SDL_RENDER_DRIVER=opengl SDL_FRAMEBUFFER_ACCELERATION=1 in the
// environment times the OpenGL one (on Xvfb, Mesa's software rasterizer: about 60 ms more).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#ifdef VELGRA_HAVE_X11
#include <X11/Xlib.h>
#include <X11/keysym.h>
#endif

#include "velgra_process.h"

namespace {

#ifdef VELGRA_HAVE_X11
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }  // the window may go between two keys

void SendKey(Display* x, Window w, unsigned keycode) {
  XKeyEvent e{};
  e.display = x;
  e.window = w;
  e.root = DefaultRootWindow(x);
  e.time = CurrentTime;
  e.x = e.y = e.x_root = e.y_root = 1;
  e.keycode = keycode;
  e.same_screen = True;
  e.type = KeyPress;
  XSendEvent(x, w, True, KeyPressMask, reinterpret_cast<XEvent*>(&e));
  e.type = KeyRelease;
  XSendEvent(x, w, True, KeyReleaseMask, reinterpret_cast<XEvent*>(&e));
  XFlush(x);
}

void BM_WindowStartUpToOptionsMenu(benchmark::State& state) {
  Display* x = XOpenDisplay(nullptr);
  if (!x) return state.SkipWithError("no X display (run under xvfb-run)");
  XSetErrorHandler(IgnoreXErrors);
  XSelectInput(x, DefaultRootWindow(x), SubstructureNotifyMask);
  const unsigned f10 = XKeysymToKeycode(x, XK_F10);
  std::string tmpl = (std::filesystem::temp_directory_path() / "velgra-bench-XXXXXX").string();
  const std::string home = mkdtemp(tmpl.data());
  setenv("HOME", home.c_str(), 1);  // no settings of the user's
  std::vector<std::string> args = {VELGRA_BINARY, "--window", "--quiet"};
  velgra::bench::VelgraProcess velgra(args);
  for (auto _ : state) {
    const pid_t pid = velgra.Start();
    if (pid < 0) return state.SkipWithError("velgra could not be started");
    Window shown = 0;
    int status = 0;
    for (;;) {
      if (waitpid(pid, &status, WNOHANG) == pid) break;
      while (XPending(x)) {
        XEvent e;
        XNextEvent(x, &e);
        if (e.type == MapNotify) shown = e.xmap.window;
      }
      if (shown) SendKey(x, shown, f10);
      usleep(500);
    }
    while (XPending(x)) {  // the run's last events, not the next run's
      XEvent e;
      XNextEvent(x, &e);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      return state.SkipWithError("velgra --window did not end with status 0 at F10");
  }
  std::filesystem::remove_all(home);
  XCloseDisplay(x);
}
BENCHMARK(BM_WindowStartUpToOptionsMenu)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace
