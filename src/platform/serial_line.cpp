#include "platform/serial_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace velgra {
namespace {

using Clock = std::chrono::steady_clock;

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

constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};

CharacterFormat FormatOf(tcflag_t cflag) {
  CharacterFormat f;
  f.dataBits = 5;
  while (f.dataBits < 8 && kSizes[f.dataBits - 5] != (cflag & CSIZE)) ++f.dataBits;
  f.parity = 'N';
  if (cflag & PARENB) {
    if (cflag & CMSPAR) f.parity = (cflag & PARODD) ? 'M' : 'S';
    else f.parity = (cflag & PARODD) ? 'O' : 'E';
  }
  return f;
}

LineResult Failed(int err) { return {LineResult::Kind::Failed, std::strerror(err)}; }
LineResult Stalled() { return {LineResult::Kind::Stalled, {}}; }
LineResult Abandoned() { return {LineResult::Kind::Abandoned, {}}; }

class PosixSerialLine : public SerialLine {
 public:
  explicit PosixSerialLine(int fd) : fd_(fd) {}
  ~PosixSerialLine() override {
    if (fd_ < 0) return;
    if (configured_) tcflush(fd_, TCOFLUSH);
    ::close(fd_);
  }

  bool IsTerminal() override {
    termios t{};
    return ::tcgetattr(fd_, &t) == 0;
  }

  Configured Configure(const LineSettings& settings) override {
    configured_ = true;
    termios wanted{};
    if (::tcgetattr(fd_, &wanted) != 0) return {Failed(errno), {}};
    ConfigureTermios(wanted, settings);
    // Linux answers EINVAL when the device takes none of the changes asked for.
    const int first = ::tcsetattr(fd_, TCSANOW, &wanted) == 0 ? 0 : errno;
    if (first != 0 && first != EINVAL) return {Failed(first), {}};
    termios got{};
    if (::tcgetattr(fd_, &got) != 0) return {Failed(errno), {}};
    const CharacterFormat have = FormatOf(got.c_cflag);
    if (have == settings.format && first != 0) return {Failed(first), have};
    return {{}, have};
  }

  std::optional<bool> Line(ModemLine line) override {
    int bits = 0;
    if (::ioctl(fd_, TIOCMGET, &bits) != 0) return std::nullopt;
    switch (line) {
      case ModemLine::Cts: return (bits & TIOCM_CTS) != 0;
      case ModemLine::Dsr: return (bits & TIOCM_DSR) != 0;
      case ModemLine::Carrier: return (bits & TIOCM_CAR) != 0;
    }
    return std::nullopt;
  }

  void DropRts() override {
    int rts = TIOCM_RTS;
    ::ioctl(fd_, TIOCMBIC, &rts);  // a device without modem lines has no RTS to drop
  }

  LineResult Write(std::string_view text, int stallMs, const GiveUp& giveUp) override {
    if (fd_ < 0) return Failed(EBADF);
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
      if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return Failed(errno);
      // Waits come in slices of 10 ms, so that the user can give up on a device that hangs.
      if (giveUp && giveUp()) return Abandoned();
      if (StalledSince(progress, stallMs)) return Stalled();
      pollfd pfd{fd_, POLLOUT, 0};
      const int r = ::poll(&pfd, 1, 10);
      // Some devices (the parallel port) claim room they do not have: do not spin on them.
      if (r > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return {};
  }

  LineResult Close(int stallMs, const GiveUp& giveUp) override {
    if (fd_ < 0) return {};
    if (configured_) {
      if (const LineResult drained = Drain(stallMs, giveUp); drained.kind != LineResult::Kind::Done) {
        tcflush(fd_, TCOFLUSH);
        ::close(fd_);
        fd_ = -1;
        return drained;
      }
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) return Failed(errno);
    return {};
  }

 private:
  static bool StalledSince(Clock::time_point progress, int stallMs) {
    return Clock::now() - progress >= std::chrono::milliseconds(stallMs);
  }

  // Waits until the device has sent what the system holds for it.
  LineResult Drain(int stallMs, const GiveUp& giveUp) {
    Clock::time_point progress = Clock::now();
    int last = -1;
    for (;;) {
      int queued = 0;
      if (::ioctl(fd_, TIOCOUTQ, &queued) != 0 || queued <= 0) return {};
      if (queued != last) {
        last = queued;
        progress = Clock::now();
      }
      if (giveUp && giveUp()) return Abandoned();
      if (StalledSince(progress, stallMs)) return Stalled();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  int fd_;
  bool configured_ = false;
};

}  // namespace

bool IsLineSpeed(int baud) { return BaudConstant(baud) != B0; }

void ConfigureTermios(termios& t, const LineSettings& settings) {
  cfmakeraw(&t);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | CLOCAL);
  t.c_cflag |= kSizes[settings.format.dataBits - 5] | CREAD;
  if (!settings.watchCarrier) t.c_cflag |= CLOCAL;
  switch (settings.format.parity) {
    case 'E': t.c_cflag |= PARENB; break;
    case 'O': t.c_cflag |= PARENB | PARODD; break;
    case 'S': t.c_cflag |= PARENB | CMSPAR; break;  // parity bit always 0
    case 'M': t.c_cflag |= PARENB | CMSPAR | PARODD; break;
    default: break;
  }
  if (settings.stopBits == 2) t.c_cflag |= CSTOPB;
  if (settings.ctsFlow) t.c_cflag |= CRTSCTS;
  cfsetispeed(&t, BaudConstant(settings.baud));
  cfsetospeed(&t, BaudConstant(settings.baud));
}

std::unique_ptr<SerialLine> PosixSerialPorts::Open(const std::string& path, std::string& reason) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    reason = std::strerror(errno);
    return nullptr;
  }
  // A port redirected to a plain file gets the plot alone, not the tail of an older one.
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ftruncate(fd, 0) != 0) {
    reason = std::strerror(errno);
    close(fd);
    return nullptr;
  }
  return std::make_unique<PosixSerialLine>(fd);
}

}  // namespace velgra
