#include "platform/window/window.h"

#include "platform/window/sdl_library.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <stdexcept>
#include <vector>

#include "base/runtime_error.h"
#include "platform/font.h"
#include "platform/terminal/key_test_screen.h"
#include "platform/window/key_map.h"
#include "platform/window/square_wave.h"

namespace velgra::window {
namespace {

constexpr int kCellW = 8, kCellH = 19;  // VGA text cells
constexpr int kTextW = TextScreen::Cols * kCellW, kTextH = TextScreen::Rows * kCellH;
constexpr int kBlinkMs = 266;           // the PC cursor's blink, on and off
constexpr const char* kTitle = "VELGRA";
constexpr const char* kGrabbedTitle = "VELGRA (keyboard grabbed: Ctrl+Alt releases)";

const SdlLibrary* sdl = nullptr;  // set once a window is asked for

// SIGINT, SIGTERM and SIGHUP from outside end the program at its next look at the window's events,
// as on the terminal, so that it can keep an unsaved graph; a second one ends it at once.
volatile sig_atomic_t gEndSignal = 0;
constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};

void OnEndSignal(int sig) {
  if (gEndSignal) {
    signal(sig, SIG_DFL);
    raise(sig);
    return;
  }
  gEndSignal = sig;
}

class EndSignalHandlers {
 public:
  EndSignalHandlers() {
    gEndSignal = 0;
    struct sigaction sa{};
    sa.sa_handler = OnEndSignal;
    sigemptyset(&sa.sa_mask);
    // One ignored from the start stays so (nohup, a background job of a shell).
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i)
      if (sigaction(kEndSignals[i], nullptr, &old_[i]) == 0 && old_[i].sa_handler != SIG_IGN)
        sigaction(kEndSignals[i], &sa, nullptr);
  }
  ~EndSignalHandlers() {
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i)
      sigaction(kEndSignals[i], &old_[i], nullptr);
  }
  EndSignalHandlers(const EndSignalHandlers&) = delete;
  EndSignalHandlers& operator=(const EndSignalHandlers&) = delete;

 private:
  struct sigaction old_[std::size(kEndSignals)] = {};
};

}  // namespace

class Window {
 public:
  Window(TextScreen* text, GraphicsScreen* graphics) : text_(text), graphics_(graphics) {
    std::string error;
    if (!(sdl = LoadSdl(&error))) throw std::runtime_error(error);
    // SDL would turn SIGINT and SIGTERM into a closed window and leave SIGHUP to kill the program.
    sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A 640x480 picture needs no OpenGL context, and making one costs most of the start (60 ms on
    // a display without a graphics card); SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION in
    // the environment still choose otherwise.
    sdl->SetHint(SDL_HINT_RENDER_DRIVER, "software");
    sdl->SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (sdl->Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
      throw std::runtime_error(std::string("cannot open a window: ") + sdl->GetError());
    sdl->SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // Alt and Ctrl function keys go to the program, not the desktop, while the window has focus.
    sdl->SetHint(SDL_HINT_GRAB_KEYBOARD, "1");
    int scale = 1;
    SDL_Rect usable;
    if (sdl->GetDisplayUsableBounds(0, &usable) == 0)
      scale = std::max(1, std::min((usable.w - 32) / 640, (usable.h - 64) / 480));
    window_ = sdl->CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640 * scale,
                               480 * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) Fail("cannot open a window");
    sdl->SetWindowMinimumSize(window_, 320, 240);
    renderer_ = sdl->CreateRenderer(window_, -1, 0);
    if (!renderer_) Fail("cannot draw in the window");
    sdl->StartTextInput();
  }
  ~Window() { Close(); }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void Present();
  // Takes the window's events, waiting up to timeoutMs (-1: until one comes) for the first.
  void Pump(int timeoutMs);
  std::optional<Key> TakeKey() {
    if (keys_.empty()) return std::nullopt;
    Key k = keys_.front();
    keys_.pop_front();
    return k;
  }
  void DropKeys() { keys_.clear(); }
  // The program was told to end: the window closed, or a signal came.
  bool Ended() const { return ended_; }

 private:
  [[noreturn]] void Fail(const char* what) {
    std::string message = std::string(what) + ": " + sdl->GetError();
    Close();
    throw std::runtime_error(message);
  }
  void Close() {
    if (texture_) sdl->DestroyTexture(texture_);
    if (renderer_) sdl->DestroyRenderer(renderer_);
    if (window_) sdl->DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    sdl->Quit();
  }
  void Handle(const SDL_Event& e);
  void SetGrab(bool on);
  void DrawText(bool cursorOn);
  void DrawGraph();
  void Upload(int w, int h);

  TextScreen* text_ = nullptr;
  GraphicsScreen* graphics_ = nullptr;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int texW_ = 0, texH_ = 0;
  std::vector<std::uint32_t> frame_;
  std::deque<Key> keys_;
  bool dropText_ = false;
  bool ended_ = false;
  bool grabbed_ = false;
  bool dirty_ = true;
  // What is on show, so that an unchanged screen is not drawn again.
  bool shownGraph_ = false;
  std::uint64_t shownVersion_ = ~0ull;
  int shownCursor_ = -1;
  int shownRow_ = 0, shownCol_ = 0;
  std::array<std::uint32_t, 16> shownPalette_{};
};

void Window::SetGrab(bool on) {
  grabbed_ = on;
  sdl->SetWindowKeyboardGrab(window_, on ? SDL_TRUE : SDL_FALSE);
  sdl->SetWindowTitle(window_, on ? kGrabbedTitle : kTitle);
}

void Window::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:  // the window closed: as a hang-up
      ended_ = true;
      throw EndSignal{SIGHUP, true};
    case SDL_KEYDOWN: {
      const KeyDown down{e.key.keysym.sym, e.key.keysym.mod};
      if (ReleasesGrab(down)) {
        if (grabbed_) SetGrab(false);
        return;
      }
      dropText_ = PressConsumesText(down);
      if (std::optional<Key> k = KeyOfPress(down)) keys_.push_back(*k);
      return;
    }
    case SDL_TEXTINPUT:
      if (dropText_) return;
      for (Key k : KeysOfText(e.text.text)) keys_.push_back(k);
      return;
    case SDL_MOUSEBUTTONDOWN:
      if (!grabbed_) SetGrab(true);
      return;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: SetGrab(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: SetGrab(false); break;
        default: break;
      }
      dirty_ = true;
      return;
    default: return;
  }
}

void Window::Pump(int timeoutMs) {
  if (const int sig = gEndSignal) {
    ended_ = true;
    throw EndSignal{sig};
  }
  SDL_Event e;
  const int got = timeoutMs < 0 ? sdl->WaitEvent(&e) : sdl->WaitEventTimeout(&e, timeoutMs);
  if (!got) return;
  Handle(e);
  while (sdl->PollEvent(&e)) Handle(e);
}

void Window::Upload(int w, int h) {
  if (!texture_ || texW_ != w || texH_ != h) {
    if (texture_) sdl->DestroyTexture(texture_);
    texture_ = sdl->CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 w, h);
    if (!texture_) throw std::runtime_error(std::string("window: ") + sdl->GetError());
    texW_ = w;
    texH_ = h;
  }
  sdl->UpdateTexture(texture_, nullptr, frame_.data(), w * 4);
}

void Window::DrawText(bool cursorOn) {
  const BitmapFont& font = FontForCell(kCellH);
  frame_.assign(static_cast<std::size_t>(kTextW) * kTextH, 0);
  for (int r = 1; r <= TextScreen::Rows; ++r)
    for (int c = 1; c <= TextScreen::Cols; ++c) {
      const TextScreen::Cell cell = text_->At(r, c);
      const std::uint32_t fg = 0xFF000000u | PcColour(cell.attr & 15);
      const std::uint32_t bg = 0xFF000000u | PcColour((cell.attr >> 4) & 15);
      const std::uint8_t* glyph = font.Glyph(cell.ch);
      for (int y = 0; y < kCellH; ++y) {
        const std::uint8_t bits = y < font.height ? glyph[y] : 0;
        std::uint32_t* out = &frame_[static_cast<std::size_t>((r - 1) * kCellH + y) * kTextW + (c - 1) * kCellW];
        for (int x = 0; x < kCellW; ++x) out[x] = (bits & (0x80 >> x)) ? fg : bg;
      }
    }
  if (cursorOn) {
    const int r = text_->CursorRow(), c = std::min(text_->CursorCol(), TextScreen::Cols);
    const bool insert = text_->CursorEnd() - text_->CursorStart() > 1;
    // An underline to overwrite, a block to insert, in the cell's own colour.
    const int from = insert ? 0 : kCellH - 3, to = kCellH - 2;
    const std::uint32_t colour = 0xFF000000u | PcColour(text_->At(r, c).attr & 15);
    for (int y = from; y <= to; ++y)
      for (int x = 0; x < kCellW; ++x)
        frame_[static_cast<std::size_t>((r - 1) * kCellH + y) * kTextW + (c - 1) * kCellW + x] = colour;
  }
  Upload(kTextW, kTextH);
}

void Window::DrawGraph() {
  const int w = graphics_->Width(), h = graphics_->Height();
  std::array<std::uint32_t, 256> rgb;
  for (int i = 0; i < 256; ++i) rgb[i] = 0xFF000000u | graphics_->RgbOf(i);
  const PixelBuffer& pixels = graphics_->Pixels();
  frame_.resize(static_cast<std::size_t>(w) * h);
  for (std::size_t i = 0; i < frame_.size(); ++i) frame_[i] = rgb[pixels[i]];
  Upload(w, h);
}

void Window::Present() {
  const bool graph = graphics_ && graphics_->Showing();
  std::array<std::uint32_t, 16> palette{};
  int cursor = 0;
  if (graph) {
    for (int i = 0; i < 16; ++i) palette[i] = graphics_->RgbOf(i);
  } else if (text_->CursorVisible()) {
    cursor = (sdl->GetTicks() / kBlinkMs) % 2 == 0 ? 1 : 2;  // 1 shown, 2 in its dark phase
  }
  const std::uint64_t version = graph ? graphics_->Version() : text_->Version();
  const bool changed = graph != shownGraph_ || version != shownVersion_ || cursor != shownCursor_ ||
                       palette != shownPalette_ || text_->CursorRow() != shownRow_ ||
                       text_->CursorCol() != shownCol_;
  if (!changed && !dirty_) return;
  if (changed) {
    if (graph)
      DrawGraph();
    else
      DrawText(cursor == 1);
    shownGraph_ = graph;
    shownVersion_ = version;
    shownCursor_ = cursor;
    shownPalette_ = palette;
    shownRow_ = text_->CursorRow();
    shownCol_ = text_->CursorCol();
  }
  dirty_ = false;
  // The largest whole scale that fits, centred; CGA's tall pixels are shown twice as high.
  int outW = 0, outH = 0;
  sdl->GetRendererOutputSize(renderer_, &outW, &outH);
  const int yFactor = graph && graphics_->Mode() == GraphicsMode::Cga ? 2 : 1;
  const int scale = std::max(1, std::min(outW / texW_, outH / (texH_ * yFactor)));
  SDL_Rect dest{(outW - texW_ * scale) / 2, (outH - texH_ * yFactor * scale) / 2, texW_ * scale,
                texH_ * yFactor * scale};
  sdl->SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  sdl->RenderClear(renderer_);
  sdl->RenderCopy(renderer_, texture_, nullptr, &dest);
  sdl->RenderPresent(renderer_);
}

namespace {

class WindowKeyboard : public Keyboard {
 public:
  WindowKeyboard(Window& w, Clock& clock) : w_(w), clock_(clock) {}

  std::optional<Key> Poll() override {
    w_.Pump(0);
    w_.Present();
    return w_.TakeKey();
  }

  Key Wait() override {
    for (;;) {
      w_.Present();
      if (auto k = w_.TakeKey()) return *k;
      w_.Pump(kBlinkMs / 2);  // wakes for the cursor's blink
    }
  }

  std::optional<Key> WaitUntil(double deadline) override {
    for (;;) {
      w_.Present();
      if (auto k = w_.TakeKey()) return k;
      double left = deadline - clock_.Now();
      if (left < -43200) left += 86400;  // the deadline lies past midnight
      if (left <= 0) return std::nullopt;
      w_.Pump(std::min(kBlinkMs / 2, static_cast<int>(std::ceil(left * 1000))));
    }
  }

  void Discard() override {
    w_.Pump(0);
    w_.DropKeys();
  }

 private:
  Window& w_;
  Clock& clock_;
};

// Square waves through SDL audio, queued so that the program goes on while they sound; silent
// where no audio device opens.
class WindowSound : public Sound {
 public:
  explicit WindowSound(bool quiet) {
    if (quiet || sdl->InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    device_ = sdl->OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return;
    rate_ = have.freq;
    sdl->PauseAudioDevice(device_, 0);
  }
  ~WindowSound() { Finish(); }
  // What is still to sound is dropped: the program is ending at the user's word.
  void Stop() {
    if (device_ != 0) sdl->ClearQueuedAudio(device_);
  }
  // Lets what was asked for sound to its end (a few seconds at most), then closes the device.
  void Finish() {
    if (device_ == 0) return;
    for (int i = 0; i < 600 && sdl->GetQueuedAudioSize(device_) > 0; ++i) sdl->Delay(10);
    sdl->CloseAudioDevice(device_);
    device_ = 0;
  }
  WindowSound(const WindowSound&) = delete;
  WindowSound& operator=(const WindowSound&) = delete;
  void Beep() override { Play({kBeep}); }
  void Play(const std::vector<Note>& notes) override {
    if (device_ == 0) return;
    const std::vector<std::int16_t> samples = SquareWave(notes, rate_);
    if (!samples.empty())
      sdl->QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * 2));
  }

 private:
  SDL_AudioDeviceID device_ = 0;
  int rate_ = 44100;
};

class WindowFrontEnd : public FrontEnd {
 public:
  explicit WindowFrontEnd(Window& w) : w_(w) {}
  DisplayInfo Display() override {
    const char* noColour = std::getenv("NO_COLOR");
    return DisplayInfo{true, !(noColour && *noColour), true};
  }
  void Suspend() override {}
  void Resume() override {}
  void Present() override { w_.Present(); }
  bool Interactive() override { return true; }  // the shell runs in a terminal of its own
  void Farewell(std::string_view text) override { farewell = text; }
  std::string farewell;

 private:
  Window& w_;
};

// The shell runs in the user's terminal emulator, and the window waits until it ends.
class WindowOs : public PosixOs {
 public:
  WindowOs(TextScreen& text, Keyboard& keyboard) : text_(text), keyboard_(keyboard) {}
  int RunInteractiveShell() override {
    std::string shell = "/bin/sh", terminal = "x-terminal-emulator";
    if (auto s = Environment("SHELL"); s && !s->empty()) shell = *s;
    if (auto t = Environment("TERMINAL"); t && !t->empty()) terminal = *t;
    const int status = Run({terminal, "-e", shell});
    if (status == 127) {
      text_.PrintAt(3, 1, "Cannot start a terminal (" + terminal +
                              "): set TERMINAL to one that takes -e COMMAND");
      text_.PrintAt(5, 1, "Press any key to return to VELGRA");
      keyboard_.Wait();
    }
    return status;
  }

 private:
  TextScreen& text_;
  Keyboard& keyboard_;
};

}  // namespace

std::string NoDisplayReason() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((x && *x) || (wayland && *wayland)) return "";
  return "--window needs a display (DISPLAY and WAYLAND_DISPLAY are not set)";
}

int RunInWindow(const Options& options, const std::function<int(Machine&)>& program) {
  TextScreen text;
  GraphicsScreen graphics;
  SystemClock clock;
  std::optional<Window> window;
  try {
    window.emplace(&text, &graphics);
  } catch (const std::runtime_error& e) {
    std::cerr << "velgra: " << e.what() << "\n";
    return 1;
  }
  WindowKeyboard keyboard(*window, clock);
  WindowOs os(text, keyboard);
  WindowSound sound(options.quiet);
  WindowFrontEnd front(*window);
  text.SetBeepHandler([&sound] { sound.Beep(); });
  PosixSerialPorts ports;
  Machine machine{text, graphics, keyboard, clock, os, sound, front, ports};
  EndSignalHandlers handlers;
  int status = 0;
  try {
    status = program(machine);
  } catch (const ProgramExit& e) {
    status = e.status;
  } catch (const EndSignal& e) {
    status = 128 + e.signal;
  }
  if (window->Ended()) sound.Stop();
  sound.Finish();
  window.reset();
  if (!front.farewell.empty()) std::cout << front.farewell << '\n' << std::flush;
  return status;
}

Presenter::Presenter(TextScreen* text, GraphicsScreen* graphics)
    : window_(std::make_unique<Window>(text, graphics)) {}
Presenter::~Presenter() = default;
void Presenter::Present() {
  window_->Pump(0);
  window_->Present();
}

int RunKeyTestInWindow() {
  TextScreen text;
  std::optional<Window> window;
  try {
    window.emplace(&text, nullptr);
  } catch (const std::runtime_error& e) {
    std::cerr << "velgra: " << e.what() << "\n";
    return 1;
  }
  try {
    terminal::KeyTestScreen screen("in a window (SDL2)");
    screen.Draw(text);
    for (;;) {
      window->Present();
      std::optional<Key> k = window->TakeKey();
      if (!k) {
        window->Pump(kBlinkMs / 2);
        continue;
      }
      terminal::InputEvent e;
      e.key = *k;
      if (screen.Take(e)) return 0;
      screen.Draw(text);
    }
  } catch (const EndSignal& e) {
    return 128 + e.signal;
  }
}

}  // namespace velgra::window
