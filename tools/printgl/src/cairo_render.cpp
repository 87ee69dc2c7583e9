#include "cairo_render.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "line_patterns.h"

namespace printgl {
namespace {

constexpr double kMaxPixels = 150e6;
// Segments a bitmap path is stroked in at most.
constexpr std::uint32_t kPiece = 1500;

cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
  return std::fwrite(data, 1, length, static_cast<std::FILE*>(closure)) == length ? CAIRO_STATUS_SUCCESS
                                                                                    : CAIRO_STATUS_WRITE_ERROR;
}

// A device coordinate in cairo's fixed point, 1/256 units.
double Fixed(double v) { return std::round(v * 256); }

struct Point {
  double x, y;
};

// A stretch of a solid line not yet drawn, from the last point drawn, with its bounds.
struct Run {
  std::vector<Point> points;
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  void Start(Point p) {
    points.assign(1, p);
    x0 = x1 = p.x, y0 = y1 = p.y;
  }
  // Adds `q` if the run then stays within a band `width` wide across x or across y.
  bool Add(Point q, double width) {
    const double nx0 = std::min(x0, q.x), nx1 = std::max(x1, q.x), ny0 = std::min(y0, q.y), ny1 = std::max(y1, q.y);
    if (nx1 - nx0 > width && ny1 - ny0 > width) return false;
    x0 = nx0, x1 = nx1, y0 = ny0, y1 = ny1;
    points.push_back(q);
    return true;
  }
};

// Draws the run after its first point (drawn already): every point, unless the run turns back
// twice or more along the band, when the points farthest apart along it are enough.
template <typename LineTo>
void DrawRun(const Run& r, LineTo&& lineTo) {
  const std::vector<Point>& run = r.points;
  const std::size_t n = run.size();
  if (n < 2) return;
  const bool alongY = r.x1 - r.x0 <= r.y1 - r.y0;
  auto along = [&](std::size_t i) { return alongY ? run[i].y : run[i].x; };
  int turns = 0;
  for (std::size_t i = 2; i < n; ++i) {
    const double a = along(i - 1) - along(i - 2), b = along(i) - along(i - 1);
    if ((a > 0 && b < 0) || (a < 0 && b > 0)) ++turns;
  }
  if (turns < 2) {
    for (std::size_t i = 1; i < n; ++i) lineTo(run[i].x, run[i].y);
    return;
  }
  std::size_t lo = 0, hi = 0;
  for (std::size_t i = 1; i < n; ++i) {
    if (along(i) < along(lo)) lo = i;
    if (along(i) > along(hi)) hi = i;
  }
  const std::size_t first = std::min(lo, hi), second = std::max(lo, hi);
  if (first > 0 && first < n - 1) lineTo(run[first].x, run[first].y);
  if (second > 0 && second < n - 1 && second != first) lineTo(run[second].x, run[second].y);
  lineTo(run[n - 1].x, run[n - 1].y);
}

}  // namespace

void DrawStrokes(cairo_t* cr, const Drawing& d, const Layout& l, const Options& o, double sx, double sy,
                 double minWidth, double simplify, bool inkOnly, std::uint32_t piece) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  const double scale = (sx + sy) / 2;
  const double unit = std::hypot(l.ax, l.ay) * scale;  // sheet units to device units
  // Sheet to device in one step.
  const double ax = l.ax * sx, bx = l.bx * sx, cx = (l.cx - l.frame.x0) * sx;
  const double ay = -l.ay * sy, by = -l.by * sy, cy = (l.frame.y1 - l.cy) * sy;

  int pen = -1, type = -2;
  float pattern = -1;
  bool pending = false;
  std::uint32_t segments = 0;  // in the path not yet stroked
  double parts[6];
  int partCount = 0;
  Run run;
  auto flush = [&] {
    if (pending) cairo_stroke(cr);
    pending = false;
    segments = 0;
  };
  for (const Stroke& s : d.strokes) {
    if (s.count == 0) continue;
    const bool dashed = s.lineType != SolidLine && s.count > 1;
    const int wantType = dashed ? s.lineType : SolidLine;
    if (s.pen != pen || wantType != type || (dashed && s.patternLength != pattern)) {
      flush();
      if (s.pen != pen) {
        pen = s.pen;
        const Rgb c = PenColour(o, pen);
        cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
        // On an ink-only image a white pen paints paper: it clears the ink below.
        if (inkOnly) cairo_set_operator(cr, c == Rgb{255, 255, 255} ? CAIRO_OPERATOR_CLEAR : CAIRO_OPERATOR_OVER);
        cairo_set_line_width(cr, std::max(minWidth, PenWidthMm(o, pen) / 25.4 * scale));
      }
      type = wantType;
      pattern = s.patternLength;
      if (dashed) {
        partCount = 0;
        for (double part : LinePattern(type)) parts[partCount++] = part * pattern * unit;
        cairo_set_dash(cr, parts, partCount, 0);
      } else {
        cairo_set_dash(cr, nullptr, 0, 0);
      }
    }
    if (piece > 0 && segments >= piece) flush();
    const float* p = d.xy.data() + 2 * static_cast<std::size_t>(s.first);
    double lastX = ax * p[0] + bx * p[1] + cx, lastY = ay * p[0] + by * p[1] + cy;
    cairo_move_to(cr, lastX, lastY);
    if (s.count == 1) {
      cairo_line_to(cr, lastX, lastY);  // a dot: round caps on a segment of no length
      ++segments;
    }
    double along = 0;  // of this stroke so far, for the dashes of the pieces after the first
    bool split = false;
    auto lineTo = [&](double x, double y) {
      // Cairo's stroker grows worse than linearly with the length of a path, so a long polyline
      // goes in pieces that meet on a shared point: round caps there cover what the round join
      // would have.
      if (piece > 0 && ++segments > piece) {
        cairo_stroke(cr);
        segments = 1;
        if (dashed) {
          cairo_set_dash(cr, parts, partCount, along);
          split = true;
        }
        cairo_move_to(cr, lastX, lastY);
      }
      cairo_line_to(cr, x, y);
      // Measured as cairo holds the points, in 1/256 device units, so the dashes run on unbroken.
      if (dashed) along += std::hypot(Fixed(x) - Fixed(lastX), Fixed(y) - Fixed(lastY)) / 256;
      lastX = x, lastY = y;
    };
    // A solid line that goes to and fro within a band `simplify` wide inks no more than the
    // extremes of that stretch do, to within `simplify`; dense noisy data sets are drawn from those.
    const bool thin = !dashed && simplify > 0;
    run.Start({lastX, lastY});
    for (std::uint32_t i = 1; i < s.count; ++i) {
      p += 2;
      const double x = ax * p[0] + bx * p[1] + cx, y = ay * p[0] + by * p[1] + cy;
      // Points closer than `simplify` to the last one drawn cannot change the picture at this
      // resolution; dense data sets then cost far less to stroke. The last point always counts.
      const Point last = run.points.back();
      if (i + 1 < s.count && (x - last.x) * (x - last.x) + (y - last.y) * (y - last.y) < simplify * simplify) continue;
      if (!thin) {
        lineTo(x, y);
        run.points.back() = {x, y};
        continue;
      }
      if (!run.Add({x, y}, simplify)) {
        DrawRun(run, lineTo);
        run.Start(run.points.back());
        if (!run.Add({x, y}, simplify)) {
          lineTo(x, y);
          run.Start({x, y});
        }
      }
    }
    if (thin) DrawRun(run, lineTo);
    pending = true;
    if (split) {
      // The next stroke's dashes start afresh.
      flush();
      cairo_set_dash(cr, parts, partCount, 0);
    }
  }
  flush();
}

bool BitmapSize(const Layout& l, const Options& o, int& width, int& height, std::string& why) {
  const double w = std::round(l.frame.Width() * o.dpiX), h = std::round(l.frame.Height() * o.dpiY);
  if (!std::isfinite(w) || !std::isfinite(h)) {
    why = "the drawing has no finite size for a bitmap";
    return false;
  }
  if (w > 32767 || h > 32767 || w * h > kMaxPixels) {
    why = "the bitmap would be " + std::to_string(static_cast<long long>(w)) + " x " +
          std::to_string(static_cast<long long>(h)) + " pixels, too large (at most 32767 a side and 150 million in all)";
    return false;
  }
  width = std::max(1, static_cast<int>(w));
  height = std::max(1, static_cast<int>(h));
  return true;
}

Surface RenderImage(const Drawing& d, const Layout& l, const Options& o, int width, int height,
                    cairo_format_t format, bool antialias) {
  Surface surface(cairo_image_surface_create(format, width, height));
  cairo_t* cr = cairo_create(surface.get());
  const double sx = width / l.frame.Width(), sy = height / l.frame.Height();
  if (format == CAIRO_FORMAT_A1) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    DrawStrokes(cr, d, l, o, sx, sy, 1.0, 0.5, true, kPiece);
  } else {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_antialias(cr, antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    DrawStrokes(cr, d, l, o, sx, sy, 1.0, 0.5, false, kPiece);
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface.get());
  return surface;
}

Bitmap ToBitmap(const Surface& image) {
  Bitmap b;
  b.width = image.width();
  b.height = image.height();
  b.pixels.resize(static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height));
  for (int y = 0; y < b.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(image.row(y));
    std::transform(row, row + b.width, b.pixels.begin() + static_cast<std::ptrdiff_t>(y) * b.width,
                   [](std::uint32_t v) { return v & 0xFFFFFFu; });
  }
  return b;
}

bool WritePng(std::FILE* out, const Surface& image) {
  return cairo_surface_write_to_png_stream(image.get(), WriteToFile, out) == CAIRO_STATUS_SUCCESS;
}

bool WriteVectorPage(std::FILE* out, const Drawing& d, const Layout& l, const Options& o, bool pdf) {
  const double w = l.frame.Width() * 72, h = l.frame.Height() * 72;
  cairo_surface_t* surface = pdf ? cairo_pdf_surface_create_for_stream(WriteToFile, out, w, h)
                                 : cairo_svg_surface_create_for_stream(WriteToFile, out, w, h);
  cairo_t* cr = cairo_create(surface);
  DrawStrokes(cr, d, l, o, 72, 72, 0, 0);
  cairo_show_page(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

}  // namespace printgl
