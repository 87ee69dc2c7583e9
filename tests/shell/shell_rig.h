#pragma once
// A machine for the shell's tests: queued keys, a virtual clock, a program directory of its own,
// fixed memory figures, and an Os and a front end that count what they are asked to do.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "platform/machine.h"
#include "shell/program.h"
#include "support/recording_keyboard.h"

namespace velgra::shelltest {

class RigOs : public PosixOs {
 public:
  std::string dir;
  std::optional<int> failOpenRead;  // OpenRead throws this run-time error
  int shells = 0;
  std::string ProgramPath() override { return dir + "velgra"; }
  MemoryFigures Memory() override { return MemoryFigures{1234567, 65000}; }
  int RunInteractiveShell() override {
    ++shells;
    return 0;
  }
  std::unique_ptr<TextReader> OpenRead(const std::string& path) override {
    if (failOpenRead) throw RuntimeError(*failOpenRead, "injected");
    return PosixOs::OpenRead(path);
  }
};

class RigFront : public FakeFrontEnd {
 public:
  bool interactive = false;
  bool Interactive() override { return interactive; }
};

struct Rig {
  TextScreen text;
  GraphicsScreen graphics;
  RecordingKeyboard keyboard;  // the title wait finds a key only when told to
  VirtualClock clock;
  RigOs os;
  SilentSound sound;
  RigFront front;
  PosixSerialPorts ports;
  Machine machine{text, graphics, keyboard, clock, os, sound, front, ports};

  Rig() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "velgra-shell-XXXXXX").string();
    os.dir = std::string(mkdtemp(tmpl.data())) + "/";
  }
  ~Rig() { std::filesystem::remove_all(os.dir); }

  void WriteFile(const std::string& name, const std::string& content) const {
    std::ofstream(os.dir + name, std::ios::binary) << content;
  }

  void Keys(std::initializer_list<Key> keys) {
    for (Key k : keys) keyboard.Push(k);
  }
  void Type(std::string_view s) { keyboard.Type(s); }

  // Runs the whole program; 1003 when it stopped for want of keys (the screen shows where).
  int Run(const std::vector<std::string>& words = {}) {
    try {
      return RunVelgra(machine, words);
    } catch (const ProgramExit& e) {
      return 1000 + e.status;
    }
  }
  // Runs f on a program; true when it stopped for want of keys.
  template <class F>
  static bool RanOut(F&& f) {
    try {
      f();
      return false;
    } catch (const ProgramExit& e) {
      return e.status == 3;
    }
  }

  std::string Row(int row) const { return text.ReadText(row, 1, 80); }
  std::string At(int row, int col, int width) const { return text.ReadText(row, col, width); }
  int Fg(int row, int col) const { return text.At(row, col).attr & 15; }
  int Bg(int row, int col) const { return text.At(row, col).attr >> 4; }
};

constexpr Key F(int n) { return Key::Ext(scan::Fn(n)); }
constexpr Key CtrlF(int n) { return Key::Ext(scan::CtrlFn(n)); }
constexpr Key AltF(int n) { return Key::Ext(scan::AltFn(n)); }
constexpr Key AltM = Key::Ext(scan::AltM);
constexpr Key Enter = Key::Char(keychar::Enter);

// The text from column col on, trailing blanks removed.
inline std::string Trim(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

}  // namespace velgra::shelltest
