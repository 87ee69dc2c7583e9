#pragma once
// Port devices in memory, by path: what was written and how the lines were set, and devices that
// keep their own character format, stall or cannot be opened.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/serial_line.h"

namespace velgra {

struct FakeSerialDevice {
  // How the device behaves.
  bool terminal = true;
  std::optional<CharacterFormat> keeps;  // the format it carries whatever it is set to
  bool modemLines = true;                // a real serial line; a pseudo-terminal has none
  bool cts = true, dsr = true, carrier = true;
  std::size_t takes = std::string::npos;  // bytes it takes, then it stalls
  int stallWaits = 3;                     // times a stalled write asks to give up before Stalled
  // What happened to it.
  std::string written;
  std::vector<LineSettings> configured;
  int opens = 0, closes = 0;
  int giveUpAsks = 0;
  bool rtsDropped = false;
};

class FakeSerialPorts : public SerialPorts {
 public:
  // A path that is not here cannot be opened.
  std::map<std::string, FakeSerialDevice> devices;

  std::unique_ptr<SerialLine> Open(const std::string& path, std::string& reason) override {
    const auto it = devices.find(path);
    if (it == devices.end()) {
      reason = "No such file or directory";
      return nullptr;
    }
    ++it->second.opens;
    return std::make_unique<FakeLine>(it->second);
  }

 private:
  class FakeLine : public SerialLine {
   public:
    explicit FakeLine(FakeSerialDevice& d) : d_(d) {}
    bool IsTerminal() override { return d_.terminal; }
    Configured Configure(const LineSettings& settings) override {
      d_.configured.push_back(settings);
      return {{}, d_.keeps.value_or(settings.format)};
    }
    std::optional<bool> Line(ModemLine line) override {
      if (!d_.modemLines) return std::nullopt;
      switch (line) {
        case ModemLine::Cts: return d_.cts;
        case ModemLine::Dsr: return d_.dsr;
        case ModemLine::Carrier: return d_.carrier;
      }
      return std::nullopt;
    }
    void DropRts() override { d_.rtsDropped = true; }
    LineResult Write(std::string_view text, int, const GiveUp& giveUp) override {
      const std::size_t room = d_.takes == std::string::npos ? text.size() : d_.takes - d_.written.size();
      d_.written.append(text.substr(0, room));
      if (room >= text.size()) return {};
      for (int i = 0; giveUp && i < d_.stallWaits; ++i) {
        ++d_.giveUpAsks;
        if (giveUp()) return {LineResult::Kind::Abandoned, {}};
      }
      return {LineResult::Kind::Stalled, {}};
    }
    LineResult Close(int, const GiveUp&) override {
      ++d_.closes;
      return {};
    }

   private:
    FakeSerialDevice& d_;
  };
};

}  // namespace velgra
