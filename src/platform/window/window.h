#pragma once
// The window front end (SDL2): the text screen in the screen font and the graph screen in its own
// pixels, at the largest whole scale that fits the window, with every key of the PC keyboard.
#include <functional>
#include <memory>
#include <string>

#include "platform/machine.h"

namespace velgra::window {

struct Options {
  bool quiet = false;  // no sound
};

// Why no window can be opened here (no DISPLAY nor WAYLAND_DISPLAY), or empty.
std::string NoDisplayReason();

// Runs program in a window and returns its exit status (ProgramExit{status} counts as returning
// status). Closing the window ends the program as a hang-up does, keeping an unsaved graph.
// While the window has the focus it grabs the keyboard, so that the desktop leaves the Alt and
// Ctrl function keys to the program; Ctrl and Alt pressed together let it go until the next
// click into the window.
int RunInWindow(const Options& options, const std::function<int(Machine&)>& program);

class Window;

// A window that shows these screens and nothing else, for measuring how long a frame takes to
// show; std::runtime_error where none opens.
class Presenter {
 public:
  Presenter(TextScreen* text, GraphicsScreen* graphics);
  ~Presenter();
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;
  // Draws the screen on show if it changed, and shows it.
  void Present();

 private:
  std::unique_ptr<Window> window_;
};

// `velgra --window --key-test`: each key as the window decodes it; Esc three times leaves.
int RunKeyTestInWindow();

}  // namespace velgra::window
