#pragma once
// The machine the program runs on: the devices of the running front end.
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/graphics_screen.h"
#include "platform/keyboard.h"
#include "platform/os.h"
#include "platform/serial_line.h"
#include "platform/sound.h"
#include "platform/text_screen.h"

namespace velgra {

// What the display can do, as the front end finds it.
struct DisplayInfo {
  bool usable = true;          // a screen to show anything on
  bool colour = true;          // colours can be shown
  bool herculesDriver = true;  // the Hercules screen driver answers
};

// Hooks of the front end that the program needs beyond the devices.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  virtual DisplayInfo Display() = 0;
  // Hands the terminal back to the user (for the interactive shell) and takes it again.
  virtual void Suspend() = 0;
  virtual void Resume() = 0;
  // Shows what the screens hold now (the front ends also do this whenever keys are awaited).
  virtual void Present() = 0;
  // Whether an interactive shell can be run (not under a key script).
  virtual bool Interactive() = 0;
  // A line for the user's own screen once the program has left the terminal, where a screen of
  // the program's own is gone; front ends that keep the last screen need not show it.
  virtual void Farewell(std::string_view text) {}
};

struct Machine {
  TextScreen& text;
  GraphicsScreen& graphics;
  Keyboard& keyboard;
  Clock& clock;
  Os& os;
  Sound& sound;
  FrontEnd& front;
  SerialPorts& ports;
};

// A machine made of in-memory parts, for tests: queued keys, a virtual clock, no sound.
class FakeFrontEnd : public FrontEnd {
 public:
  DisplayInfo Display() override { return info; }
  void Suspend() override { ++suspends; }
  void Resume() override { ++resumes; }
  void Present() override {}
  bool Interactive() override { return false; }
  void Farewell(std::string_view text) override { farewell = text; }
  DisplayInfo info;
  std::string farewell;
  int suspends = 0, resumes = 0;
};

struct TestMachine {
  TextScreen text;
  GraphicsScreen graphics;
  QueueKeyboard keyboard;
  VirtualClock clock;
  PosixOs os;
  SilentSound sound;
  FakeFrontEnd front;
  PosixSerialPorts ports;
  Machine machine{text, graphics, keyboard, clock, os, sound, front, ports};
  TestMachine() { text.SetBeepHandler([this] { sound.Beep(); }); }
};

}  // namespace velgra
