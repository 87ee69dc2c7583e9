#pragma once
// PNG bitmaps written as their rows come, a band at a time: 8-bit RGB, as cairo writes an RGB24
// image.
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "cairo_render.h"

namespace printgl {

class PngWriter {
 public:
  PngWriter(std::FILE* out, int width, int height);
  ~PngWriter();
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;
  // Rows first .. first + rows - 1 of an RGB24 `band`.
  bool AddRows(const Surface& band, int first, int rows);
  bool Finish();

  struct State;  // libpng's, kept out of this header

 private:
  State* s_;
  int width_;
  std::vector<unsigned char> row_;
  bool ok_ = true;
};

}  // namespace printgl
