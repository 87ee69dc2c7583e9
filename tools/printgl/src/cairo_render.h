#pragma once
// Drawing the strokes with cairo: bitmaps (PCX, PNG, the terminal preview) and the PDF and SVG
// pages.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "layout.h"
#include "options.h"
#include "plotter.h"

namespace printgl {

// Strokes the drawing on `cr`: view inches map to device units as x = (vx - frame.x0) * sx,
// y = (frame.y1 - vy) * sy. Lines are at least `minWidth` device units wide; points of a stroke
// within `simplify` device units of the last one drawn are passed over. On an ink-only (A1)
// image, `inkOnly` makes white pens clear the ink they cross, as white paint on paper would.
// A `piece` above 0 strokes the lines at most that many segments at a time.
void DrawStrokes(cairo_t* cr, const Drawing& d, const Layout& l, const Options& o, double sx, double sy,
                 double minWidth, double simplify, bool inkOnly = false, std::uint32_t piece = 0);

// A cairo image surface, owned.
class Surface {
 public:
  explicit Surface(cairo_surface_t* s = nullptr) : s_(s) {}
  Surface(Surface&& o) noexcept : s_(o.s_) { o.s_ = nullptr; }
  Surface& operator=(Surface&& o) noexcept {
    std::swap(s_, o.s_);
    return *this;
  }
  ~Surface() {
    if (s_ != nullptr) cairo_surface_destroy(s_);
  }
  cairo_surface_t* get() const { return s_; }
  int width() const { return cairo_image_surface_get_width(s_); }
  int height() const { return cairo_image_surface_get_height(s_); }
  int stride() const { return cairo_image_surface_get_stride(s_); }
  const unsigned char* row(int y) const {
    return cairo_image_surface_get_data(s_) + static_cast<std::ptrdiff_t>(y) * stride();
  }

 private:
  cairo_surface_t* s_;
};

// The frame drawn on a width x height image, each axis scaled to fill it. RGB24: white paper and
// the pen colours (antialiased or not). A1: one bit of ink a pixel, set where a black pen drew
// last. Without antialiasing only the pen colours themselves appear.
Surface RenderImage(const Drawing& d, const Layout& l, const Options& o, int width, int height,
                    cairo_format_t format, bool antialias);

// Pixels of an RGB24 image as 0xRRGGBB, rows from the top.
struct Bitmap {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
};
Bitmap ToBitmap(const Surface& rgb24);

// The pixel size of the frame at the options' resolution; false (with a message) when too large.
bool BitmapSize(const Layout& l, const Options& o, int& width, int& height, std::string& why);

bool WritePng(std::FILE* out, const Surface& image);
bool WriteVectorPage(std::FILE* out, const Drawing& d, const Layout& l, const Options& o, bool pdf);

}  // namespace printgl
