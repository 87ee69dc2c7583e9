#pragma once
// The screen of `velgra --key-test`: each input event as a line of a scrolling log, with the
// header that says how to leave. No I/O: the front end hands in events and shows the screen.
#include <deque>
#include <string>
#include <string_view>

#include "platform/terminal/key_decoder.h"
#include "platform/text_screen.h"

namespace velgra::terminal {

// The bytes as the log shows them: ESC, printable characters as they are, others as <XX>.
std::string ReadableBytes(std::string_view bytes);
// The log line of an event: name, code, the bytes as they came, and a note.
std::string DescribeEvent(const InputEvent& e);

class KeyTestScreen {
 public:
  // describe: what the front end found out about the terminal, shown under the header.
  explicit KeyTestScreen(std::string describe) : describe_(std::move(describe)) {}
  // Logs the event; true when it is the third Esc in a row, which leaves the key test.
  bool Take(const InputEvent& e);
  void Draw(TextScreen& s) const;

 private:
  std::string describe_;
  std::deque<std::string> log_;
  int escapes_ = 0;
};

}  // namespace velgra::terminal
