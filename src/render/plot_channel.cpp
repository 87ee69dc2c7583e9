#include "render/plot_channel.h"

#include <stdexcept>

namespace velgra {

PlotChannel::PlotChannel() = default;

PlotChannel::PlotChannel(std::unique_ptr<TextWriter> out) : out_(std::move(out)) {
  if (!out_) throw std::invalid_argument("PlotChannel: no writer");
}

void PlotChannel::WriteLine(std::string_view text) {
  if (!open_) throw std::logic_error("PlotChannel: line written after Close");
  if (out_) {
    line_.assign(text);
    line_ += "\r\n";
    out_->Write(line_);
  } else {
    memory_.append(text);
    memory_.append("\r\n", 2);
  }
}

void PlotChannel::Close() {
  if (!open_) return;
  open_ = false;
  if (out_) out_->Close();
}

std::vector<std::string> PlotChannel::Lines() const {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < memory_.size()) {
    const std::size_t end = memory_.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(memory_.substr(start));
      break;
    }
    lines.push_back(memory_.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

}  // namespace velgra
