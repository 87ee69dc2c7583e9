#pragma once
// A machine for the plot menu: scripted keys, an Os that records the programs it is asked to
// run and answers environment settings from a table, and a scratch current directory (the
// temporary plot files live there). The port devices are this system's unless the rig is made
// with others (FakeSerialPorts).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "model/graph.h"
#include "output/hpgl_plot.h"
#include "output/plot_menu.h"
#include "output/test_keyboard.h"
#include "platform/machine.h"
#include "support/fake_serial_ports.h"

namespace velgra::outputtest {

class RigOs : public PosixOs {
 public:
  std::map<std::string, std::string> env;
  std::vector<std::vector<std::string>> runs;
  std::vector<std::optional<std::string>> runOutputs;
  // What a run does; returns its exit status (0 when not set).
  std::function<int(const std::vector<std::string>&, const std::optional<std::string>&)> onRun;

  int Run(const std::vector<std::string>& argv, const std::optional<std::string>& output) override {
    runs.push_back(argv);
    runOutputs.push_back(output);
    return onRun ? onRun(argv, output) : 0;
  }
  std::optional<std::string> Environment(const std::string& name) override {
    if (auto it = env.find(name); it != env.end()) return it->second;
    return std::nullopt;
  }
};

// A front end that can look at the screen each time it is shown.
class RigFrontEnd : public FakeFrontEnd {
 public:
  std::function<void()> onPresent;
  void Present() override {
    if (onPresent) onPresent();
  }
};

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

template <class Ports = PosixSerialPorts>
struct OutputRigWith : ::testing::Test {
  TextScreen text;
  GraphicsScreen graphics;
  RecordingKeyboard keyboard;
  VirtualClock clock;
  RigOs os;
  SilentSound sound;
  RigFrontEnd front;
  Ports ports;
  Machine machine{text, graphics, keyboard, clock, os, sound, front, ports};
  ColourRoles colours = ColourRoles::Colour();
  Graph graph;
  bool graphDefined = true;
  std::string programDir, penWidth = "/WABCDEFGH";
  GraphFileName file;
  PlotState state;
  std::filesystem::path home, oldCwd;
  PlotSession session{machine,  colours, graph, graphDefined, programDir,
                      penWidth, file,    state, {Note{330, .1, 0}}};

  OutputRigWith() {
    text.SetBeepHandler([this] { sound.Beep(); });
    std::string tmpl = (std::filesystem::temp_directory_path() / "velgra-output-XXXXXX").string();
    home = mkdtemp(tmpl.data());
    std::filesystem::create_directory(home / "prog");
    std::filesystem::create_directory(home / "work");
    programDir = (home / "prog").string() + "/";
    oldCwd = std::filesystem::current_path();
    std::filesystem::current_path(home / "work");

    GraphSetup& s = graph.setup;
    s.frameWidth = s.frameHeight = 14;
    s.labelChoice = "N";
    s.xMin = 0, s.xMax = 10, s.xInc = 5;
    s.yMin = 0, s.yMax = 10, s.yInc = 5;
    s.axisWindow = {0, 10, 0, 10};
  }
  ~OutputRigWith() override {
    std::filesystem::current_path(oldCwd);
    std::filesystem::remove_all(home);
  }

  void WriteFile(const std::filesystem::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
  }
  // An executable that does nothing; the recording Os never starts it anyway.
  void Batch(const std::filesystem::path& path) {
    WriteFile(path, "#!/bin/sh\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  }
  std::string Row(int row, int col, int width) const { return text.ReadText(row, col, width); }
  std::string TrimmedRow(int row) const {
    std::string r = text.ReadText(row, 1, 80);
    r.erase(r.find_last_not_of(' ') + 1);
    return r;
  }
  // The HP-GL the plot of the present graph gives, written to memory.
  std::string MemoryPlot() {
    Graph copy = graph;
    PlotChannel channel;
    GreekFont font{GreekFontTables{}};
    RecordingKeyboard none;
    WritePlot(channel, copy, font, none);
    return channel.Text();
  }
};

using OutputRig = OutputRigWith<>;

// The keys that send the plot to a plotter on COM1 at full speed.
inline void ChoosePlotterOnCom1(RecordingKeyboard& keyboard) {
  keyboard.Type("H");
  keyboard.Push(Enter);
  keyboard.Push(Enter);  // speed 38
  keyboard.Push(Enter);  // COM1
  keyboard.Type("k");    // plotter ready
}

}  // namespace velgra::outputtest
