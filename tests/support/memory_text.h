#pragma once
// Text files in memory, for the tests and the fuzz targets: a reader over a string (LF or CR LF
// lines) and a writer that collects what is written.
#include <cstddef>
#include <string>
#include <utility>

#include "base/runtime_error.h"
#include "platform/os.h"

namespace velgra {

class StringReader : public TextReader {
 public:
  explicit StringReader(std::string text) : text_(std::move(text)) {}
  bool AtEnd() override { return pos_ >= text_.size(); }
  std::string ReadLine() override {
    if (AtEnd()) throw RuntimeError(errc::InputPastEnd, "memory file");
    const std::size_t nl = text_.find('\n', pos_);
    std::string line = text_.substr(pos_, nl == std::string::npos ? std::string::npos : nl - pos_);
    pos_ = nl == std::string::npos ? text_.size() : nl + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }
  std::string_view Held() override { return std::string_view(text_).substr(pos_); }
  void Take(std::size_t characters) override { pos_ = std::min(pos_ + characters, text_.size()); }

 private:
  std::string text_;
  std::size_t pos_ = 0;
};

class StringWriter : public TextWriter {
 public:
  void Write(const std::string& s) override { text += s; }
  void Close() override {}
  std::string text;
};

}  // namespace velgra
