#pragma once
// The PlotChannel: HP-GL text lines, each ended by CR LF, to a plotter port or file, or to memory.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/number_format.h"
#include "platform/os.h"

namespace velgra {

// The plotter's label terminator.
inline constexpr char ETX = '\x03';

class PlotChannel {
 public:
  // Lines collected in memory (Text(), Lines()).
  PlotChannel();
  // Lines written through to a file or port.
  explicit PlotChannel(std::unique_ptr<TextWriter> out);

  void WriteLine(std::string_view text);
  void WriteLine(const PlotLine& line) { WriteLine(line.Text()); }
  // Closes the writer; later lines are refused (std::logic_error). A memory channel just stops.
  void Close();
  bool IsOpen() const { return open_; }

  // Everything written to a memory channel, CR LF included.
  const std::string& Text() const { return memory_; }
  // The same split into lines without their CR LF.
  std::vector<std::string> Lines() const;

 private:
  std::unique_ptr<TextWriter> out_;
  std::string memory_;
  std::string line_;  // the line with its CR LF for the writer, reused
  bool open_ = true;
};

}  // namespace velgra
