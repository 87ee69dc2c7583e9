#pragma once
// Drawing the strokes with cairo: bitmaps (PCX, PNG, the terminal preview) and the PDF and SVG
// pages.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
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

// The ink of a bitmap, taken stroke by stroke as the plot is run and kept as cairo would hold
// its path (thinned as RenderImage thins it), so that the bitmap can be drawn a band of rows at a
// time without the drawing's points or the whole image in memory.
class InkRecording : public InkSink {
 public:
  InkRecording(const Layout& l, const Options& o, int width, int height);
  ~InkRecording() override;
  void BeginStroke(const Stroke& s, float x, float y) override;
  void AddPoint(float x, float y) override;
  void Finish();  // after the last stroke

  int width() const { return width_; }
  int height() const { return height_; }
  std::size_t size() const { return ops_.size(); }  // steps of the path kept
  // Draws rows top .. top + rows - 1 of the bitmap on `cr`, an image of those rows.
  void Replay(cairo_t* cr, int top, int rows, bool inkOnly) const;

 private:
  struct Op {
    enum Kind : std::uint8_t { Pen, Dash, Move, Line, Stroke } kind;
    std::int32_t x, y;  // Move, Line: cairo's fixed point; Pen: the pen; Dash: the pattern
  };
  struct Pattern {
    double parts[6];
    int count;
    double offset;
  };
  struct Canvas;
  struct Drawer;
  const Options& o_;
  int width_, height_;
  double scale_ = 1;
  std::vector<Op> ops_;
  std::vector<Pattern> patterns_;
  std::unique_ptr<Canvas> canvas_;
  std::unique_ptr<Drawer> drawer_;
};

// Draws the recorded ink band by band, top first, as RenderImage draws the whole (the same
// pixels), handing each band's image and its number of rows to `band`; false when `band` is.
bool DrawBands(const InkRecording& ink, cairo_format_t format, bool antialias,
               const std::function<bool(const Surface&, int first, int rows)>& band);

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
