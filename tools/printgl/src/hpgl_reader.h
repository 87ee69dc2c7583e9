#pragma once
// Splits HP-GL text into commands: a two-letter mnemonic with its numeric parameters, or with the
// text of a label. Blanks, commas, line ends and ETX separate parameters; ";" ends a command, and
// so does the next mnemonic. Anything that cannot be HP-GL is an HpglError naming the place.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace printgl {

class HpglError : public std::runtime_error {
 public:
  HpglError(const std::string& message, std::size_t offset)
      : std::runtime_error(message), offset_(offset) {}
  std::size_t offset() const { return offset_; }

 private:
  std::size_t offset_;
};

struct Command {
  char name[3] = {};  // the mnemonic, upper case
  std::vector<double> params;
  // LB, WD, BL: the text without its terminator. SM: the symbol (empty: symbol mode off).
  std::string_view text;
  std::size_t offset = 0;  // of the mnemonic in the plot text
  // The coordinates of PA, PR, PU and PD come a chunk at a time, so a plot of one long PD takes
  // little memory to read: `before` is how many came in the earlier chunks of the same command.
  std::size_t before = 0;
  bool Is(const char (&mnemonic)[3]) const { return name[0] == mnemonic[0] && name[1] == mnemonic[1]; }
};

inline constexpr char ETX = '\x03';
// Parameters beyond this magnitude cannot come from a plot; they mark a damaged file.
inline constexpr double MaxParameter = 1e12;

class HpglReader {
 public:
  explicit HpglReader(std::string_view text)
      : text_(text), stops_(!text.empty() && !(text.back() >= '0' && text.back() <= '9') && text.back() != '.') {}

  // The next command; false at the end of the plot (the end of the text, or a DOS end-of-file
  // mark, Ctrl-Z). Device-control sequences (ESC . ...) are passed over and counted.
  bool Next(Command& command);
  int deviceControls() const { return device_controls_; }
  // How far the reading has come in the text.
  std::size_t position() const { return at_; }

  // Line and column, both from 1, of an offset in the text.
  std::pair<int, int> Position(std::size_t offset) const;

 private:
  void SkipBlanks();
  void ReadParameters(Command& command, std::size_t limit);
  std::string_view ReadText(const Command& command);
  void SkipDeviceControl();
  [[noreturn]] void Fail(const std::string& message, std::size_t at) const;
  // What is at `at` where a command should begin.
  [[noreturn, gnu::cold, gnu::noinline]] void CommandError(std::size_t at) const;
  // "`what` in the parameters of" the command, at `at`; what null: an unexpected character there.
  [[noreturn, gnu::cold, gnu::noinline]] void ParameterError(const char* what, const Command& command,
                                                             std::size_t at) const;

  std::string_view text_;
  // The text ends in neither a digit nor a point, so a run of them stops before its end.
  bool stops_;
  std::size_t at_ = 0;
  char terminator_ = ETX;
  int device_controls_ = 0;
  bool unfinished_ = false;  // the command last read has more coordinates to come
  struct {
    char name[3] = {};
    std::size_t offset = 0, before = 0;
  } chunked_;  // that command
};

// Parameters a chunk of coordinates holds at most (an even number).
inline constexpr std::size_t CoordinateChunk = 4096;

// "'x'" for a printable character, "code 27" for any other.
std::string DescribeChar(char c);

}  // namespace printgl
