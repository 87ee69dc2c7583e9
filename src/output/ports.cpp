/*
 * Opens a plotter port as a text writer and turns every line failure into an exception. The device
 * name is split at its colon; for a COM name the serial settings behind it are parsed before the
 * device is touched, so bad settings never open it. An opened terminal line then gets its speed
 * and format, and its modem lines are waited for. The writer that results owns the line, passes
 * text on with a stall limit, and gives the line up after the first failure.
 */
#include "output/ports.h"

#include <charconv>
#include <chrono>
#include <thread>
#include <vector>

namespace velgra {
namespace {

using Clock = std::chrono::steady_clock;

// Stall limit in milliseconds for any port, COM included, when neither a CS time nor the caller's
// timeout replaces it.
constexpr int kParallelTimeoutMs = 65535;

// Keeps empty parts: "9600,,8" gives three, and an empty text gives one empty part. The views
// point into text, which must outlive them.
std::vector<std::string_view> SplitCommas(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (comma == std::string_view::npos) return parts;
    start = comma + 1;
  }
}

[[noreturn]] void BadSettings(std::string_view text) {
  throw RuntimeError(errc::BadFileName, "serial settings \"" + std::string(text) + "\"");
}

// The whole part must be a number: an empty part, trailing characters such as "8x", a negative
// value or one too large for int are all refused. The full settings text is passed along only for
// the error message.
int Number(std::string_view digits, std::string_view whole) {
  int v = 0;
  const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  if (r.ec != std::errc() || r.ptr != digits.data() + digits.size() || v < 0) BadSettings(whole);
  return v;
}

// line_ is null once the port is closed or has failed. From then on Write throws, while Close does
// nothing, so closing after a failure raises no second error.
class PortWriter : public TextWriter {
 public:
  PortWriter(std::unique_ptr<SerialLine> line, std::string port, std::string path, int stallMs,
             GiveUp giveUp)
      : line_(std::move(line)),
        port_(std::move(port)),
        path_(std::move(path)),
        stallMs_(stallMs),
        giveUp_(std::move(giveUp)) {}

  void Write(const std::string& text) override {
    if (!line_) throw PortError(errc::DeviceIoError, port_, path_, "written after closing");
    Check(line_->Write(text, stallMs_, giveUp_));
  }

  void Close() override {
    if (!line_) return;
    // Taken out of the member first, so the port counts as closed even if Check throws, and the
    // line is destroyed on leaving this function either way.
    const std::unique_ptr<SerialLine> line = std::move(line_);
    Check(line->Close(stallMs_, giveUp_));
  }

 private:
  // A failed line is dropped with what it has not taken.
  void Check(const LineResult& r) {
    switch (r.kind) {
      case LineResult::Kind::Done:
        return;
      case LineResult::Kind::Failed:
        line_.reset();
        throw PortError(errc::DeviceIoError, port_, path_, r.reason);
      case LineResult::Kind::Stalled:
        line_.reset();
        throw PortError(errc::DeviceTimeout, port_, path_, "does not answer");
      case LineResult::Kind::Abandoned:
        line_.reset();
        throw PlotAbandoned();
    }
  }

  std::unique_ptr<SerialLine> line_;
  std::string port_, path_;
  int stallMs_;
  GiveUp giveUp_;
};

// Waits for a modem line the settings ask for; a device without modem lines passes.
void WaitForLine(SerialLine& line, ModemLine which, int timeoutMs, const std::string& port,
                 const std::string& path, const GiveUp& giveUp) {
  // A time of zero or less means the settings ask for no wait, so the line is not even looked at.
  if (timeoutMs <= 0) return;
  const Clock::time_point start = Clock::now();
  for (;;) {
    const std::optional<bool> up = line.Line(which);
    if (!up || *up) return;
    // Tested after the line state, so a line that is already up passes however short the time is.
    if (Clock::now() - start >= std::chrono::milliseconds(timeoutMs))
      throw PortError(errc::DeviceTimeout, port, path, "does not answer");
    if (giveUp && giveUp()) throw PlotAbandoned();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

std::string DescribeFormat(const CharacterFormat& f) {
  std::string parity;
  switch (f.parity) {
    case 'E': parity = "even"; break;
    case 'O': parity = "odd"; break;
    case 'S': parity = "space"; break;
    case 'M': parity = "mark"; break;
    default: parity = "no"; break;
  }
  return std::to_string(f.dataBits) + " data bits and " + parity + " parity";
}

// Sets the line to what the device takes. A device that is not a serial line may not carry the
// character format (a pseudo-terminal carries 8 bits without parity): it keeps its own, with a
// warning. A serial line that refuses the format is refused, as the plotter would read garbage.
void SetLine(SerialLine& line, LineSettings wanted, const std::string& port,
             const std::string& path, std::string* warning) {
  const Configured got = line.Configure(wanted);
  if (got.result.kind != LineResult::Kind::Done)
    throw PortError(errc::DeviceIoError, port, path, got.result.reason);
  if (got.format == wanted.format) return;
  // Real serial lines have modem lines; a pseudo-terminal has none.
  if (line.Line(ModemLine::Cts).has_value())
    throw PortError(errc::DeviceIoError, port, path, "does not take " + DescribeFormat(wanted.format));
  // wanted is this function's own copy; the format asked for is kept for the warning before the
  // device's format replaces it. The second Configure then repeats speed and flow settings with a
  // format the device has reported as its own.
  const CharacterFormat asked = wanted.format;
  wanted.format = got.format;
  if (const Configured again = line.Configure(wanted); again.result.kind != LineResult::Kind::Done)
    throw PortError(errc::DeviceIoError, port, path, again.result.reason);
  if (warning)
    *warning = port + " (" + path + ") takes " + DescribeFormat(got.format) + ", not " +
               DescribeFormat(asked);
}

}  // namespace

// The base class is initialised first, so the message is built from the strings before the members
// move them away.
PortError::PortError(int code, std::string port, std::string path, std::string reason)
    : RuntimeError(code, port + " (" + path + "): " + reason),
      port_(std::move(port)),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

bool IsPlotterPortName(std::string_view name) {
  return name == "LPT1" || name == "LPT2" || name == "COM1" || name == "COM2";
}

// An environment variable such as VELGRA_COM1 replaces the built-in device path; an empty one
// counts as unset. An unknown name without a variable gives an empty path.
std::string PlotterPortPath(Os& os, std::string_view name) {
  if (const auto over = os.Environment("VELGRA_" + std::string(name)); over && !over->empty())
    return *over;
  if (name == "COM1") return "/dev/ttyS0";
  if (name == "COM2") return "/dev/ttyS1";
  if (name == "LPT1") return "/dev/lp0";
  if (name == "LPT2") return "/dev/lp1";
  return {};
}

// Takes speed, parity, data bits and stop bits, all four required, then options in any order.
// "9600,E,7,1,RS,CS5000" gives 9600 baud, even parity, 7 data bits, 1 stop bit, RTS off and a CTS
// time of 5000 ms. A repeated option overwrites the earlier one, and a trailing comma is refused
// as an unknown empty option.
SerialSettings ParseSerialSettings(std::string_view text) {
  const std::vector<std::string_view> parts = SplitCommas(text);
  if (parts.size() < 4) BadSettings(text);
  SerialSettings s;
  s.baud = Number(parts[0], text);
  if (!IsLineSpeed(s.baud)) BadSettings(text);
  if (parts[1].size() != 1 || std::string_view("NEOSM").find(parts[1][0]) == std::string_view::npos)
    BadSettings(text);
  s.parity = parts[1][0];
  s.dataBits = Number(parts[2], text);
  s.stopBits = Number(parts[3], text);
  if (s.dataBits < 5 || s.dataBits > 8 || (s.stopBits != 1 && s.stopBits != 2)) BadSettings(text);
  for (std::size_t i = 4; i < parts.size(); ++i) {
    const std::string_view o = parts[i];
    // A bare "CS", "DS" or "CD" means 0, which switches that wait off.
    auto millis = [&](std::string_view rest) { return rest.empty() ? 0 : Number(rest, text); };
    if (o == "RS") {
      s.rtsOff = true;
    } else if (o.starts_with("CS")) {
      s.ctsTimeoutMs = millis(o.substr(2));
    } else if (o.starts_with("DS")) {
      s.dsrTimeoutMs = millis(o.substr(2));
    } else if (o.starts_with("CD")) {
      s.cdTimeoutMs = millis(o.substr(2));
    } else {
      BadSettings(text);
    }
  }
  return s;
}

LineSettings LineSettingsOf(const SerialSettings& settings) {
  LineSettings line;
  line.baud = settings.baud;
  line.format = {settings.dataBits, settings.parity};
  line.stopBits = settings.stopBits;
  // A CTS time of 0 turns off flow control as well as the wait for CTS.
  line.ctsFlow = settings.ctsTimeoutMs > 0;
  line.watchCarrier = settings.cdTimeoutMs != 0;
  return line;
}

std::unique_ptr<TextWriter> OpenPlotterPort(SerialPorts& ports, std::string_view deviceName,
                                            const std::string& path, int timeoutMs,
                                            std::string* warning, GiveUp giveUp) {
  // "COM1:9600,N,8,1" splits into port "COM1" and its settings. A COM name without settings is
  // refused by the parser; for other names the text after the colon is ignored.
  const std::size_t colon = deviceName.find(':');
  const std::string port(deviceName.substr(0, colon));
  const std::string_view settingsText =
      colon == std::string_view::npos ? std::string_view() : deviceName.substr(colon + 1);
  const bool serialName = port.starts_with("COM");
  const SerialSettings settings = serialName ? ParseSerialSettings(settingsText) : SerialSettings{};

  std::string reason;
  std::unique_ptr<SerialLine> line = ports.Open(path, reason);
  if (!line) throw PortError(errc::DeviceUnavailable, port, path, reason);

  int stallMs = kParallelTimeoutMs;
  // A COM name may lead to a device that is no terminal; its settings are still checked above, but
  // neither applied nor waited on.
  if (serialName && line->IsTerminal()) {
    SetLine(*line, LineSettingsOf(settings), port, path, warning);
    if (settings.rtsOff) line->DropRts();
    // The caller's timeout replaces the length of the CTS wait but cannot start one the settings
    // leave out. The DSR and carrier waits keep their own times.
    const int wait = timeoutMs >= 0 ? timeoutMs : settings.ctsTimeoutMs;
    WaitForLine(*line, ModemLine::Cts, settings.ctsTimeoutMs > 0 ? wait : 0, port, path, giveUp);
    WaitForLine(*line, ModemLine::Dsr, settings.dsrTimeoutMs, port, path, giveUp);
    WaitForLine(*line, ModemLine::Carrier, settings.cdTimeoutMs, port, path, giveUp);
    if (settings.ctsTimeoutMs > 0) stallMs = settings.ctsTimeoutMs;
  }
  // The caller's timeout has the last word, 0 included. With CS5000, a timeout of 200 gives a CTS
  // wait and a stall limit of 200 ms; with -1 both are 5000 ms.
  if (timeoutMs >= 0) stallMs = timeoutMs;
  return std::make_unique<PortWriter>(std::move(line), port, path, stallMs, std::move(giveUp));
}

}  // namespace velgra
