#pragma once
// Plotter ports: COM1, COM2, LPT1 and LPT2 as Linux devices, each overridable by an environment
// setting (VELGRA_COM1 .. VELGRA_LPT2) so that a USB adapter or a pseudo-terminal can stand in.
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "base/runtime_error.h"
#include "platform/os.h"
#include "platform/serial_line.h"

namespace velgra {

// The line settings appended to a serial port's name when it is opened.
inline constexpr std::string_view SerialLineSettings = "9600,S,7,1,RS,CS65535,DS,CD";

// Run-time codes of port failures, as the classic devices report them.
namespace errc {
inline constexpr int DeviceTimeout = 24;
inline constexpr int DeviceIoError = 57;
inline constexpr int DeviceUnavailable = 68;
}  // namespace errc

// "LPT1", "LPT2", "COM1" or "COM2" exactly.
bool IsPlotterPortName(std::string_view name);
// The device file of a port: VELGRA_<name> when set and not empty, else /dev/ttyS0, /dev/ttyS1,
// /dev/lp0 or /dev/lp1.
std::string PlotterPortPath(Os& os, std::string_view name);

// A serial port's settings, read from a text such as SerialLineSettings: baud, parity (N, E, O,
// S or M), data bits, stop bits, then options: RS (RTS not asserted), CS<ms> (wait for CTS at
// most that long), DS<ms> and CD<ms> (0 or no number: DSR, carrier ignored).
struct SerialSettings {
  int baud = 9600;
  char parity = 'E';
  int dataBits = 7;
  int stopBits = 1;
  bool rtsOff = false;
  int ctsTimeoutMs = 1000;  // 0: CTS ignored
  int dsrTimeoutMs = 1000;
  int cdTimeoutMs = 0;
};
// Throws RuntimeError(BadFileName) for a text it cannot read.
SerialSettings ParseSerialSettings(std::string_view text);

// What the line is set to: CTS flow control when a CTS wait is asked for, carrier watched only
// when a CD wait is.
LineSettings LineSettingsOf(const SerialSettings& settings);

// A port that failed: it could not be opened, or it did not take the plot in time. The plot is
// abandoned and the program goes on.
class PortError : public RuntimeError {
 public:
  PortError(int code, std::string port, std::string path, std::string reason);
  const std::string& port() const { return port_; }
  const std::string& path() const { return path_; }
  const std::string& reason() const { return reason_; }
  bool timedOut() const { return code() == errc::DeviceTimeout; }

 private:
  std::string port_, path_, reason_;
};

// The user gave up on a port that did not take the plot or did not answer (giveUp of
// OpenPlotterPort said so): the line is dropped with what it has not taken.
struct PlotAbandoned : std::exception {
  const char* what() const noexcept override { return "plot abandoned"; }
};

// Opens a plotter port of `ports` for the plot. deviceName is the name as the plot menu builds
// it: "LPT1:", or "COM1:" followed by the line settings. A serial device (a terminal) gets the
// settings, with CTS flow control; a device or file that is not a terminal is written as it is. Writing waits while the device takes nothing, but at most the CTS time of the settings
// (65535 ms for a parallel port) without progress; then PortError(DeviceTimeout). timeoutMs,
// when given, replaces that wait (tests). A terminal that is not a serial line and cannot carry
// the character format keeps its own; *warning, when given, then says so (a serial line that
// cannot is a PortError). giveUp is asked throughout every such wait (the modem lines at the
// start, writing, closing); when it says so the wait ends with PlotAbandoned.
std::unique_ptr<TextWriter> OpenPlotterPort(SerialPorts& ports, std::string_view deviceName,
                                            const std::string& path, int timeoutMs = -1,
                                            std::string* warning = nullptr, GiveUp giveUp = {});

}  // namespace velgra
