#include "output/ports.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace velgra {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kParallelTimeoutMs = 65535;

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

int Number(std::string_view digits, std::string_view whole) {
  int v = 0;
  const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  if (r.ec != std::errc() || r.ptr != digits.data() + digits.size() || v < 0) BadSettings(whole);
  return v;
}

speed_t BaudConstant(int baud) {
  switch (baud) {
    case 75: return B75;
    case 110: return B110;
    case 150: return B150;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 1800: return B1800;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    default: return B0;
  }
}

std::string Reason(int err) { return std::strerror(err); }

class PortWriter : public TextWriter {
 public:
  PortWriter(int fd, std::string port, std::string path, bool serial, int stallMs)
      : fd_(fd), port_(std::move(port)), path_(std::move(path)), serial_(serial), stallMs_(stallMs) {}

  // An abandoned plot: drop what the device has not taken rather than wait for it.
  ~PortWriter() override {
    if (fd_ < 0) return;
    if (serial_) tcflush(fd_, TCOFLUSH);
    ::close(fd_);
  }

  void Write(const std::string& text) override {
    if (fd_ < 0) throw PortError(errc::DeviceIoError, port_, path_, "written after closing");
    const char* p = text.data();
    std::size_t left = text.size();
    Clock::time_point progress = Clock::now();
    while (left > 0) {
      const ssize_t n = ::write(fd_, p, left);
      if (n > 0) {
        p += n;
        left -= static_cast<std::size_t>(n);
        progress = Clock::now();
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) Fail(errc::DeviceIoError, Reason(errno));
      WaitForRoom(progress);
    }
  }

  void Close() override {
    if (fd_ < 0) return;
    if (serial_) Drain();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) {
      throw PortError(errc::DeviceIoError, port_, path_, Reason(errno));
    }
  }

 private:
  [[noreturn]] void Fail(int code, const std::string& reason) {
    if (serial_) tcflush(fd_, TCOFLUSH);
    ::close(fd_);
    fd_ = -1;
    throw PortError(code, port_, path_, reason);
  }

  void CheckStall(Clock::time_point progress) {
    if (Clock::now() - progress >= std::chrono::milliseconds(stallMs_))
      Fail(errc::DeviceTimeout, "does not answer");
  }

  void WaitForRoom(Clock::time_point progress) {
    CheckStall(progress);
    pollfd pfd{fd_, POLLOUT, 0};
    const int r = ::poll(&pfd, 1, 10);
    // Some devices (the parallel port) claim room they do not have: do not spin on them.
    if (r > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }

  // Waits until the device has sent what the system holds for it.
  void Drain() {
    Clock::time_point progress = Clock::now();
    int last = -1;
    for (;;) {
      int queued = 0;
      if (::ioctl(fd_, TIOCOUTQ, &queued) != 0 || queued <= 0) return;
      if (queued != last) {
        last = queued;
        progress = Clock::now();
      }
      CheckStall(progress);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  int fd_;
  std::string port_, path_;
  bool serial_;
  int stallMs_;
};

// Waits for a modem line the settings ask for; a device without modem lines passes.
void WaitForLine(int fd, int bit, int timeoutMs, const std::string& port, const std::string& path) {
  if (timeoutMs <= 0) return;
  const Clock::time_point start = Clock::now();
  for (;;) {
    int bits = 0;
    if (::ioctl(fd, TIOCMGET, &bits) != 0 || (bits & bit) != 0) return;
    if (Clock::now() - start >= std::chrono::milliseconds(timeoutMs)) {
      ::close(fd);
      throw PortError(errc::DeviceTimeout, port, path, "does not answer");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The bits of the character format: size and parity.
constexpr tcflag_t kFormatBits = CSIZE | PARENB | PARODD | CMSPAR;

// The format as the line carries it: the kind of parity counts only while parity is on.
tcflag_t CharacterFormat(tcflag_t cflag) {
  return cflag & ((cflag & PARENB) ? kFormatBits : static_cast<tcflag_t>(CSIZE));
}

std::string DescribeFormat(tcflag_t cflag) {
  static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
  int bits = 5;
  while (bits < 8 && kSizes[bits - 5] != (cflag & CSIZE)) ++bits;
  std::string parity = "no";
  if (cflag & PARENB) {
    if (cflag & CMSPAR) parity = (cflag & PARODD) ? "mark" : "space";
    else parity = (cflag & PARODD) ? "odd" : "even";
  }
  return std::to_string(bits) + " data bits and " + parity + " parity";
}

// Real serial lines have modem lines; a pseudo-terminal has none.
bool IsSerialLine(int fd) {
  int bits = 0;
  return ::ioctl(fd, TIOCMGET, &bits) == 0;
}

// Sets the line to what the device takes. A device that is not a serial line may not carry the
// character format (a pseudo-terminal carries 8 bits without parity): it keeps its own, with a
// warning. A serial line that refuses the format is refused, as the plotter would read garbage.
void SetLine(int fd, termios wanted, const std::string& port, const std::string& path,
             std::string* warning) {
  auto fail = [&](int code, const std::string& reason) {
    ::close(fd);
    throw PortError(code, port, path, reason);
  };
  // Linux answers EINVAL when the device takes none of the changes asked for.
  const int first = ::tcsetattr(fd, TCSANOW, &wanted) == 0 ? 0 : errno;
  if (first != 0 && first != EINVAL) fail(errc::DeviceIoError, Reason(first));
  termios got{};
  if (::tcgetattr(fd, &got) != 0) fail(errc::DeviceIoError, Reason(errno));
  const tcflag_t want = CharacterFormat(wanted.c_cflag);
  const tcflag_t have = CharacterFormat(got.c_cflag);
  if (want == have) {
    if (first != 0) fail(errc::DeviceIoError, Reason(first));
    return;
  }
  if (IsSerialLine(fd)) fail(errc::DeviceIoError, "does not take " + DescribeFormat(want));
  wanted.c_cflag = (wanted.c_cflag & ~kFormatBits) | (got.c_cflag & kFormatBits);
  if (::tcsetattr(fd, TCSANOW, &wanted) != 0) fail(errc::DeviceIoError, Reason(errno));
  if (warning)
    *warning = port + " (" + path + ") takes " + DescribeFormat(have) + ", not " +
               DescribeFormat(want);
}

}  // namespace

PortError::PortError(int code, std::string port, std::string path, std::string reason)
    : RuntimeError(code, port + " (" + path + "): " + reason),
      port_(std::move(port)),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

bool IsPlotterPortName(std::string_view name) {
  return name == "LPT1" || name == "LPT2" || name == "COM1" || name == "COM2";
}

std::string PlotterPortPath(Os& os, std::string_view name) {
  if (const auto over = os.Environment("VELGRA_" + std::string(name)); over && !over->empty())
    return *over;
  if (name == "COM1") return "/dev/ttyS0";
  if (name == "COM2") return "/dev/ttyS1";
  if (name == "LPT1") return "/dev/lp0";
  if (name == "LPT2") return "/dev/lp1";
  return {};
}

SerialSettings ParseSerialSettings(std::string_view text) {
  const std::vector<std::string_view> parts = SplitCommas(text);
  if (parts.size() < 4) BadSettings(text);
  SerialSettings s;
  s.baud = Number(parts[0], text);
  if (BaudConstant(s.baud) == B0) BadSettings(text);
  if (parts[1].size() != 1 || std::string_view("NEOSM").find(parts[1][0]) == std::string_view::npos)
    BadSettings(text);
  s.parity = parts[1][0];
  s.dataBits = Number(parts[2], text);
  s.stopBits = Number(parts[3], text);
  if (s.dataBits < 5 || s.dataBits > 8 || (s.stopBits != 1 && s.stopBits != 2)) BadSettings(text);
  for (std::size_t i = 4; i < parts.size(); ++i) {
    const std::string_view o = parts[i];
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

void ConfigureTermios(termios& t, const SerialSettings& settings) {
  cfmakeraw(&t);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | CLOCAL);
  static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
  t.c_cflag |= kSizes[settings.dataBits - 5] | CREAD;
  // Carrier is ignored unless the settings ask to wait for it.
  if (settings.cdTimeoutMs == 0) t.c_cflag |= CLOCAL;
  switch (settings.parity) {
    case 'E': t.c_cflag |= PARENB; break;
    case 'O': t.c_cflag |= PARENB | PARODD; break;
    case 'S': t.c_cflag |= PARENB | CMSPAR; break;  // parity bit always 0
    case 'M': t.c_cflag |= PARENB | CMSPAR | PARODD; break;
    default: break;
  }
  if (settings.stopBits == 2) t.c_cflag |= CSTOPB;
  if (settings.ctsTimeoutMs > 0) t.c_cflag |= CRTSCTS;
  cfsetispeed(&t, BaudConstant(settings.baud));
  cfsetospeed(&t, BaudConstant(settings.baud));
}

std::unique_ptr<TextWriter> OpenPlotterPort(std::string_view deviceName, const std::string& path,
                                            int timeoutMs, std::string* warning) {
  const std::size_t colon = deviceName.find(':');
  const std::string port(deviceName.substr(0, colon));
  const std::string_view settingsText =
      colon == std::string_view::npos ? std::string_view() : deviceName.substr(colon + 1);
  const bool serialName = port.starts_with("COM");
  const SerialSettings settings = serialName ? ParseSerialSettings(settingsText) : SerialSettings{};

  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    throw PortError(errc::DeviceUnavailable, port, path, Reason(err));
  }

  int stallMs = kParallelTimeoutMs;
  termios t{};
  const bool terminal = serialName && ::tcgetattr(fd, &t) == 0;
  if (terminal) {
    ConfigureTermios(t, settings);
    SetLine(fd, t, port, path, warning);
    if (settings.rtsOff) {
      int rts = TIOCM_RTS;
      ::ioctl(fd, TIOCMBIC, &rts);  // a device without modem lines has no RTS to drop
    }
    const int wait = timeoutMs >= 0 ? timeoutMs : settings.ctsTimeoutMs;
    WaitForLine(fd, TIOCM_CTS, settings.ctsTimeoutMs > 0 ? wait : 0, port, path);
    WaitForLine(fd, TIOCM_DSR, settings.dsrTimeoutMs, port, path);
    WaitForLine(fd, TIOCM_CAR, settings.cdTimeoutMs, port, path);
    if (settings.ctsTimeoutMs > 0) stallMs = settings.ctsTimeoutMs;
  }
  if (timeoutMs >= 0) stallMs = timeoutMs;
  return std::make_unique<PortWriter>(fd, port, path, terminal, stallMs);
}

}  // namespace velgra
