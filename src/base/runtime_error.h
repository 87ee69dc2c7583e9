#pragma once
// The one error type of the program: a classic run-time error code.
#include <exception>
#include <string>
#include <string_view>

namespace velgra {

namespace errc {
inline constexpr int IllegalFunctionCall = 5;
inline constexpr int Overflow = 6;
inline constexpr int OutOfMemory = 7;
inline constexpr int FileNotFound = 53;
inline constexpr int DiskFull = 61;
inline constexpr int InputPastEnd = 62;
inline constexpr int BadFileName = 64;
inline constexpr int TooManyFiles = 67;
inline constexpr int PermissionDenied = 70;
inline constexpr int DiskNotReady = 71;
inline constexpr int MediaError = 72;
inline constexpr int PathFileAccess = 75;
}  // namespace errc

class RuntimeError : public std::exception {
 public:
  explicit RuntimeError(int code, std::string detail = {});
  int code() const noexcept { return code_; }
  // What failed, for the one-line report on stderr; never shown on the VELGRA screens.
  const std::string& detail() const noexcept { return detail_; }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  int code_;
  std::string detail_;
  std::string what_;
};

struct RecoverableError {
  int code;
  int column;  // that centres the message on its row
  std::string_view message;
};
// The plain-words report of a recoverable code; nothing for a fatal one.
const RecoverableError* FindRecoverable(int code);

// Maps an errno value from a failed file or process call onto a run-time code.
int ErrorCodeFromErrno(int err);
[[noreturn]] void ThrowErrno(int err, const std::string& what);

// Ends the program with an exit status; caught only in main(), never by the error trap.
struct ProgramExit {
  int status;
};

// A hang-up or a termination request came in: the front end noticed it at a keyboard wait. The
// program keeps an unsaved graph and ends with 128 + signal; never caught by the error trap.
struct EndSignal {
  int signal;
  bool windowClosed = false;  // the window was closed: ends as a hang-up, said as what it was
};

}  // namespace velgra
