#pragma once
// PCX version 5 bitmaps, run-length encoded: black and white (one plane of one bit, palette
// entries black and white, so a set bit is white paper and a clear bit black ink) or 16 colours
// (four bit planes, the palette in the header, entry 0 white paper).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "cairo_render.h"
#include "options.h"

namespace printgl {

// True when every pen colour is black or white: the PCX is then black and white.
bool IsMonochrome(const std::vector<Rgb>& penColours);
// White paper, then the distinct pen colours in the order of the pens (at most 16 entries).
std::vector<Rgb> ColourPalette(const std::vector<Rgb>& penColours);

// Writes a width x height PCX as its rows come, a band of them at a time: black and white from A1
// images (a set bit is ink) when the palette is empty, otherwise 16 colours from RGB24 images
// drawn without antialiasing, a pixel not in the palette taking the nearest entry.
class PcxWriter {
 public:
  PcxWriter(std::FILE* out, int width, int height, int dpiX, int dpiY, std::vector<Rgb> palette);
  // Rows first .. first + rows - 1 of `band`.
  bool AddRows(const Surface& band, int first, int rows);
  bool Finish();

 private:
  void MonochromeRow(const unsigned char* row);
  void ColourRow(const std::uint32_t* row);
  bool Spill(bool all);

  std::FILE* f_;
  int width_, bytes_;
  std::vector<Rgb> palette_;
  std::vector<std::uint32_t> packed_;
  std::vector<std::uint8_t> planes_[4];
  std::uint32_t lastColour_ = 0;
  unsigned lastIndex_ = 0;
  std::string data_;
  bool ok_ = true;
};

// The run-length code of one plane row.
void EncodeRow(const std::uint8_t* row, int bytes, std::string& out);

}  // namespace printgl
