#pragma once
// Plotter port devices: a serial line, or a device or file that is written as it is. The
// system's terminal and device calls stay behind this, so that plotting can be tried without a
// device.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct termios;

namespace velgra {

// Data bits and parity: N (none), E (even), O (odd), S (space: always 0) or M (mark: always 1).
struct CharacterFormat {
  int dataBits = 8;
  char parity = 'N';
  friend bool operator==(const CharacterFormat&, const CharacterFormat&) = default;
};

struct LineSettings {
  int baud = 9600;
  CharacterFormat format;
  int stopBits = 1;
  bool ctsFlow = false;       // send only while CTS is asserted
  bool watchCarrier = false;  // else carrier is ignored
};

// The speeds a line can be set to, 75 to 38400 baud.
bool IsLineSpeed(int baud);

// Puts the settings into a terminal's attributes: raw bytes, the character format and speed,
// CTS flow control when asked for, carrier ignored unless watched.
void ConfigureTermios(termios& t, const LineSettings& settings);

enum class ModemLine { Cts, Dsr, Carrier };

// How a call to a device went; reason holds the system's words when it failed.
struct LineResult {
  enum class Kind { Done, Failed, Stalled, Abandoned };
  Kind kind = Kind::Done;
  std::string reason;
};

// What setting a line came to: a failure, or the character format the line carries now.
struct Configured {
  LineResult result;
  CharacterFormat format;
};

// Asked again and again while a device takes nothing; true gives up at once (the user abandons the
// plot). Empty: wait for the device or the stall time.
using GiveUp = std::function<bool()>;

// An open port device.
class SerialLine {
 public:
  // Closes; what a configured line has not sent yet is dropped (an abandoned plot).
  virtual ~SerialLine() = default;
  // Whether the device takes line settings (a serial line, a pseudo-terminal).
  virtual bool IsTerminal() = 0;
  // Sets raw bytes and the settings, then reads the format back: a device may keep its own.
  // A device that takes none of the changes asked for fails unless its format differs.
  virtual Configured Configure(const LineSettings& settings) = 0;
  // Whether a modem line is asserted; nothing when the device has no modem lines (a
  // pseudo-terminal has none).
  virtual std::optional<bool> Line(ModemLine line) = 0;
  // Takes RTS away, where there is one.
  virtual void DropRts() = 0;
  // Writes all of text, waiting while the device takes nothing; Stalled after stallMs without
  // progress, Abandoned (with text partly written) as soon as giveUp says so while waiting.
  virtual LineResult Write(std::string_view text, int stallMs, const GiveUp& giveUp) = 0;
  // Waits until a configured line has sent what the system holds for it (Stalled after stallMs
  // without progress, Abandoned as giveUp says, dropping what is left), then closes.
  virtual LineResult Close(int stallMs, const GiveUp& giveUp) = 0;
};

class SerialPorts {
 public:
  virtual ~SerialPorts() = default;
  // Opens a device for writing without waiting for it; nothing, with the reason, when it cannot.
  virtual std::unique_ptr<SerialLine> Open(const std::string& path, std::string& reason) = 0;
};

// The devices of this system, through termios.
class PosixSerialPorts : public SerialPorts {
 public:
  std::unique_ptr<SerialLine> Open(const std::string& path, std::string& reason) override;
};

}  // namespace velgra
