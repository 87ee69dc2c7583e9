#include "platform/terminal/terminal_signals.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace velgra::terminal {

SignalState gSignals;

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

SignalState& g = gSignals;
bool gAtExitRegistered = false;
alignas(16) char gAltStack[64 * 1024];

void RestoreFromSignal() {
  if (!g.active || g.suspended) return;
  WriteRaw(g.outFd, g.restore, g.restoreLength);
  if (g.haveSaved) tcsetattr(g.outFd, TCSANOW, &g.saved);
}

void OnEndSignal(int sig) {
  if (g.suspended && (sig == SIGINT || sig == SIGQUIT)) return;  // typed in the shell: not ours
  int saved = errno;
  RestoreFromSignal();
  g.active = 0;
  signal(sig, SIG_DFL);
  raise(sig);
  errno = saved;
}

void Wake() {
  if (g.wakeFd >= 0) {
    char c = 0;
    [[maybe_unused]] ssize_t w = write(g.wakeFd, &c, 1);
  }
}

// The graph may be unsaved: the keyboard wait ends the program on the flag. A program that does
// not get there (a second signal) ends as before.
void OnHangUp(int sig) {
  if (g.suspended && sig == SIGINT) return;  // Ctrl-C typed in the shell or the preview
  if (!g.active || g.endSignal) return OnEndSignal(sig);
  int saved = errno;
  g.endSignal = sig;
  Wake();
  errno = saved;
}

void OnWake(int sig) {
  int saved = errno;
  if (sig == SIGWINCH) g.resized = 1;
  if (sig == SIGCONT) g.continued = 1;
  Wake();
  errno = saved;
}

void RestoreAtExit() { RestoreFromSignal(); }

}  // namespace

void WriteRaw(int fd, const char* data, std::size_t n) {
  while (n > 0) {
    ssize_t w = write(fd, data, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += w;
    n -= static_cast<std::size_t>(w);
  }
}

void WriteRaw(int fd, const std::string& s) { WriteRaw(fd, s.data(), s.size()); }

void SignalHandlers::Save() {
  g.haveSaved = tcgetattr(g.outFd, &g.saved) == 0;
  for (int sig : kFatalSignals) handled_.push_back(sig);
  for (int sig : kEndSignals) handled_.push_back(sig);
  handled_.push_back(SIGWINCH);
  handled_.push_back(SIGCONT);
  handled_.push_back(SIGTSTP);  // curses installs its own; ours come back at the end
  for (int sig : handled_) sigaction(sig, nullptr, &oldActions_[sig]);
}

void SignalHandlers::Install(const std::string& restore) {
  g.restoreLength = std::min(restore.size(), sizeof g.restore);
  std::memcpy(g.restore, restore.data(), g.restoreLength);
  g.suspended = 0;
  g.resized = 0;
  g.endSignal = 0;
  g.active = 1;
  if (!gAtExitRegistered) {
    std::atexit(RestoreAtExit);
    gAtExitRegistered = true;
  }

  stack_t st{};
  st.ss_sp = gAltStack;
  st.ss_size = sizeof gAltStack;
  sigaltstack(&st, &oldStack_);
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = OnEndSignal;
  sa.sa_flags = SA_ONSTACK;
  for (int sig : kFatalSignals) sigaction(sig, &sa, nullptr);
  for (int sig : kEndSignals) sigaction(sig, &sa, nullptr);
  sa.sa_handler = OnHangUp;
  sigaction(SIGINT, &sa, nullptr);  // from outside: Ctrl-C typed is a key in raw mode
  sigaction(SIGHUP, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  sa.sa_handler = OnWake;
  sa.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &sa, nullptr);
  sigaction(SIGCONT, &sa, nullptr);
}

void SignalHandlers::Restore() {
  g.active = 0;
  g.suspended = 0;
  g.wakeFd = -1;
  if (g.haveSaved) tcsetattr(g.outFd, TCSANOW, &g.saved);
  for (int sig : handled_) sigaction(sig, &oldActions_[sig], nullptr);
  sigaltstack(&oldStack_, nullptr);
}

}  // namespace velgra::terminal
