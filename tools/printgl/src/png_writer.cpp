/*
 * Encodes an RGB image as PNG into a stdio stream that the caller opened and still has to close.
 * The constructor sets up libpng and writes the header, AddRows repacks each band into 24-bit
 * rows, and Finish writes the end of the file. One flag carries the outcome: after a failure the
 * later steps do nothing and return false. Rows have to arrive from top to bottom.
 */
#include "png_writer.h"

#include <png.h>

namespace printgl {

// libpng reports its failures by longjmp; each call into it is made below a setjmp of its own,
// in frames that hold nothing to destroy.
struct PngWriter::State {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::FILE* out = nullptr;
  bool failed = false;
};

namespace {

void Write(png_structp png, png_bytep data, png_size_t length) {
  auto* s = static_cast<PngWriter::State*>(png_get_io_ptr(png));
  if (std::fwrite(data, 1, length, s->out) != length) png_error(png, "write error");
}
void Flush(png_structp png) {
  auto* s = static_cast<PngWriter::State*>(png_get_io_ptr(png));
  std::fflush(s->out);
}
void Error(png_structp png, png_const_charp) {
  auto* s = static_cast<PngWriter::State*>(png_get_error_ptr(png));
  s->failed = true;
  // libpng does not allow an error handler to return; the jump lands in the setjmp of whichever of
  // Start, Row or End is running.
  png_longjmp(png, 1);
}
// Left empty, since libpng's default handler would print its warnings to stderr.
void Warning(png_structp, png_const_charp) {}

bool Start(PngWriter::State* s, int width, int height) {
  if (setjmp(png_jmpbuf(s->png))) return false;
  png_set_write_fn(s->png, s, Write, Flush);
  png_set_IHDR(s->png, s->info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(s->png, s->info);
  return true;
}
bool Row(PngWriter::State* s, unsigned char* row) {
  if (setjmp(png_jmpbuf(s->png))) return false;
  png_write_row(s->png, row);
  return true;
}
bool End(PngWriter::State* s) {
  if (setjmp(png_jmpbuf(s->png))) return false;
  png_write_end(s->png, nullptr);
  return true;
}

}  // namespace

PngWriter::PngWriter(std::FILE* out, int width, int height)
    : s_(new State), width_(width), row_(static_cast<std::size_t>(width) * 3) {
  s_->out = out;
  s_->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, s_, Error, Warning);
  if (s_->png != nullptr) s_->info = png_create_info_struct(s_->png);
  // A null from either create call leaves info null, so this one test covers both.
  ok_ = s_->info != nullptr && Start(s_, width, height);
}

PngWriter::~PngWriter() {
  if (s_->png != nullptr) png_destroy_write_struct(&s_->png, s_->info != nullptr ? &s_->info : nullptr);
  delete s_;
}

bool PngWriter::AddRows(const Surface& band, int first, int rows) {
  for (int y = 0; ok_ && y < rows; ++y) {
    const auto* in = reinterpret_cast<const std::uint32_t*>(band.row(first + y));
    unsigned char* o = row_.data();
    for (int x = 0; x < width_; ++x, o += 3) {
      const std::uint32_t v = in[x];
      // A cairo RGB24 pixel is a native-endian word, so shifts give the right order on any
      // machine: 0x00102030 becomes the bytes 10 20 30.
      o[0] = static_cast<unsigned char>(v >> 16), o[1] = static_cast<unsigned char>(v >> 8);
      o[2] = static_cast<unsigned char>(v);
    }
    ok_ = Row(s_, row_.data());
  }
  return ok_;
}

bool PngWriter::Finish() {
  if (ok_) ok_ = End(s_);
  return ok_;
}

}  // namespace printgl
