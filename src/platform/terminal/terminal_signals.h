#pragma once
// Restoring the terminal from a signal handler: only write() and tcsetattr(), with bytes
// prepared while the terminal was set up. A process has one terminal, so this state is global.
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstddef>
#include <string>
#include <vector>

namespace velgra::terminal {

struct SignalState {
  volatile sig_atomic_t active = 0;
  volatile sig_atomic_t suspended = 0;  // the terminal belongs to the shell for now
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t continued = 0;
  volatile sig_atomic_t endSignal = 0;  // SIGINT, SIGHUP or SIGTERM, for the program to end on
  int inFd = STDIN_FILENO, outFd = STDOUT_FILENO;  // curses sets the modes of outFd
  int wakeFd = -1;  // write end of the pipe that wakes the input wait
  termios saved{};
  bool haveSaved = false;
  char restore[512] = {};
  std::size_t restoreLength = 0;
};

// The one terminal a process can have; signal handlers need it here.
extern SignalState gSignals;

// Writes all of the bytes, as a signal handler may.
void WriteRaw(int fd, const char* data, std::size_t n);
void WriteRaw(int fd, const std::string& s);

// The handlers of the signals that end the program (the fatal ones and SIGQUIT) and of SIGWINCH
// and SIGCONT, which wake the input wait. SIGINT, SIGHUP and SIGTERM only note the signal and
// wake the wait, so that the program can keep an unsaved graph; a second one ends it at once.
// SIGINT while the terminal belongs to the shell is the shell's.
class SignalHandlers {
 public:
  // Notes the terminal's modes and the handlers in place, before curses installs its own.
  void Save();
  // From here on a signal restores the terminal with `restore` first; also at exit().
  void Install(const std::string& restore);
  // The handlers and the terminal's modes as Save found them.
  void Restore();

 private:
  struct sigaction oldActions_[NSIG] = {};
  std::vector<int> handled_;
  stack_t oldStack_{};
};

}  // namespace velgra::terminal
