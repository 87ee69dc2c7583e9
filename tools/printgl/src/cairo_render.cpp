#include "cairo_render.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "line_patterns.h"

namespace printgl {
namespace {

constexpr double kMaxPixels = 150e6;
// Segments a bitmap path is stroked in at most.
constexpr std::uint32_t kPiece = 1500;
// A bitmap's thinnest line, and the nearness (device units) within which points are passed over.
constexpr double kMinWidth = 1.0, kSimplify = 0.5;
// Rows of a bitmap drawn at a time, each band with some rows above it drawn again: cairo's
// rasteriser can set a pixel or two differently just below the top of an image.
constexpr int kBandRows = 64, kOverlap = 8;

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

// Draws the strokes on a canvas: cairo's context itself, or a recording of the device path.
// Strokes come one at a time, their points as the plot put them down, so the ink of a plot can
// be drawn as it is read.
template <typename Canvas>
class StrokeDrawer {
 public:
  StrokeDrawer(Canvas& canvas, const Layout& l, double sx, double sy, double simplify, std::uint32_t piece)
      : c_(canvas), simplify_(simplify), piece_(piece) {
    scale_ = (sx + sy) / 2;
    unit_ = std::hypot(l.ax, l.ay) * scale_;  // sheet units to device units
    // Sheet to device in one step.
    ax_ = l.ax * sx, bx_ = l.bx * sx, cx_ = (l.cx - l.frame.x0) * sx;
    ay_ = -l.ay * sy, by_ = -l.by * sy, cy_ = (l.frame.y1 - l.cy) * sy;
  }
  double scale() const { return scale_; }

  void Begin(const Stroke& s, float x, float y) {
    End();
    stroke_ = s;
    count_ = 1;
    firstX_ = x, firstY_ = y;
  }
  void Add(float x, float y) {
    if (count_ == 0) return;
    if (++count_ == 2) {
      Start();
    } else {
      Take(heldX_, heldY_, false);
    }
    heldX_ = x, heldY_ = y;
  }
  void End() {
    if (count_ == 0) return;
    if (count_ == 1) {
      Start();
    } else {
      Take(heldX_, heldY_, true);
    }
    if (thin_) DrawRun(run_, [this](double x, double y) { LineTo(x, y); });
    pending_ = true;
    if (split_) {
      // The next stroke's dashes start afresh.
      Flush();
      c_.Dash(parts_, partCount_, 0);
    }
    count_ = 0;
  }
  void Finish() {
    End();
    Flush();
  }

 private:
  void Flush() {
    if (pending_) c_.Stroke();
    pending_ = false;
    segments_ = 0;
  }
  // The stroke's pen and pattern, and its first point, once it is known whether it is a dot.
  void Start() {
    const Stroke& s = stroke_;
    dashed_ = s.lineType != SolidLine && count_ > 1;
    const int wantType = dashed_ ? s.lineType : SolidLine;
    if (s.pen != pen_ || wantType != type_ || (dashed_ && s.patternLength != pattern_)) {
      Flush();
      if (s.pen != pen_) {
        pen_ = s.pen;
        c_.Pen(pen_, scale_);
      }
      type_ = wantType;
      pattern_ = s.patternLength;
      if (dashed_) {
        partCount_ = 0;
        for (double part : LinePattern(type_)) parts_[partCount_++] = part * pattern_ * unit_;
        c_.Dash(parts_, partCount_, 0);
      } else {
        c_.Dash(nullptr, 0, 0);
      }
    }
    if (piece_ > 0 && segments_ >= piece_) Flush();
    lastX_ = ax_ * firstX_ + bx_ * firstY_ + cx_, lastY_ = ay_ * firstX_ + by_ * firstY_ + cy_;
    c_.MoveTo(lastX_, lastY_);
    if (count_ == 1) {
      c_.LineTo(lastX_, lastY_);  // a dot: round caps on a segment of no length
      ++segments_;
    }
    along_ = 0;
    split_ = false;
    // A solid line that goes to and fro within a band `simplify` wide inks no more than the
    // extremes of that stretch do, to within `simplify`; dense noisy data sets are drawn from those.
    thin_ = !dashed_ && simplify_ > 0;
    run_.Start({lastX_, lastY_});
  }
  void LineTo(double x, double y) {
    // Cairo's stroker grows worse than linearly with the length of a path, so a long polyline
    // goes in pieces that meet on a shared point: round caps there cover what the round join
    // would have.
    if (piece_ > 0 && ++segments_ > piece_) {
      c_.Stroke();
      segments_ = 1;
      if (dashed_) {
        c_.Dash(parts_, partCount_, along_);
        split_ = true;
      }
      c_.MoveTo(lastX_, lastY_);
    }
    c_.LineTo(x, y);
    // Measured as cairo holds the points, in 1/256 device units, so the dashes run on unbroken.
    if (dashed_) along_ += std::hypot(Fixed(x) - Fixed(lastX_), Fixed(y) - Fixed(lastY_)) / 256;
    lastX_ = x, lastY_ = y;
  }
  void Take(float px, float py, bool last) {
    const double x = ax_ * px + bx_ * py + cx_, y = ay_ * px + by_ * py + cy_;
    // Points closer than `simplify` to the last one drawn cannot change the picture at this
    // resolution; dense data sets then cost far less to stroke. The last point always counts.
    const Point prev = run_.points.back();
    if (!last && (x - prev.x) * (x - prev.x) + (y - prev.y) * (y - prev.y) < simplify_ * simplify_) return;
    if (!thin_) {
      LineTo(x, y);
      run_.points.back() = {x, y};
      return;
    }
    if (!run_.Add({x, y}, simplify_)) {
      DrawRun(run_, [this](double a, double b) { LineTo(a, b); });
      run_.Start(run_.points.back());
      if (!run_.Add({x, y}, simplify_)) {
        LineTo(x, y);
        run_.Start({x, y});
      }
    }
  }

  Canvas& c_;
  double simplify_;
  std::uint32_t piece_;
  double scale_ = 1, unit_ = 1, ax_ = 0, bx_ = 0, cx_ = 0, ay_ = 0, by_ = 0, cy_ = 0;
  int pen_ = -1, type_ = -2;
  float pattern_ = -1;
  bool pending_ = false;
  std::uint32_t segments_ = 0;  // in the path not yet stroked
  double parts_[6] = {};
  int partCount_ = 0;
  Run run_;
  // The stroke under way: its points so far, the first and the one held back until it is known
  // whether it is the last.
  Stroke stroke_;
  std::uint32_t count_ = 0;
  float firstX_ = 0, firstY_ = 0, heldX_ = 0, heldY_ = 0;
  bool dashed_ = false, thin_ = false, split_ = false;
  double lastX_ = 0, lastY_ = 0, along_ = 0;  // along: of this stroke so far, for the dashes
};

// A pen's colour and width on cairo; on an ink-only (A1) image a white pen paints paper: it
// clears the ink below.
void SetPen(cairo_t* cr, const Options& o, int pen, double scale, double minWidth, bool inkOnly) {
  const Rgb c = PenColour(o, pen);
  cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
  if (inkOnly) cairo_set_operator(cr, c == Rgb{255, 255, 255} ? CAIRO_OPERATOR_CLEAR : CAIRO_OPERATOR_OVER);
  cairo_set_line_width(cr, std::max(minWidth, PenWidthMm(o, pen) / 25.4 * scale));
}

struct CairoCanvas {
  cairo_t* cr;
  const Options& o;
  double minWidth;
  bool inkOnly;
  void Pen(int pen, double scale) { SetPen(cr, o, pen, scale, minWidth, inkOnly); }
  void Dash(const double* parts, int n, double offset) { cairo_set_dash(cr, parts, n, offset); }
  void MoveTo(double x, double y) { cairo_move_to(cr, x, y); }
  void LineTo(double x, double y) { cairo_line_to(cr, x, y); }
  void Stroke() { cairo_stroke(cr); }
};

// cairo's own rounding of a device coordinate to its 24.8 fixed point (to nearest, ties to even,
// wrapping as cairo wraps), so a recorded point given back as fixed / 256 lands where it would have.
std::int32_t CairoFixed(double v) {
  const double shifted = v + 6755399441055744.0 / 256;  // 1.5 * 2^52 / 2^8
  std::uint64_t bits;
  std::memcpy(&bits, &shifted, sizeof bits);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
}

}  // namespace

struct InkRecording::Canvas {
  InkRecording& r;
  void Pen(int pen, double) { r.ops_.push_back({Op::Pen, pen, 0}); }
  void Dash(const double* parts, int n, double offset) {
    Pattern p;
    p.count = n;
    std::copy(parts, parts + n, p.parts);
    p.offset = offset;
    r.ops_.push_back({Op::Dash, static_cast<std::int32_t>(r.patterns_.size()), 0});
    r.patterns_.push_back(p);
  }
  void MoveTo(double x, double y) { r.ops_.push_back({Op::Move, CairoFixed(x), CairoFixed(y)}); }
  void LineTo(double x, double y) { r.ops_.push_back({Op::Line, CairoFixed(x), CairoFixed(y)}); }
  void Stroke() { r.ops_.push_back({Op::Stroke, 0, 0}); }
};

struct InkRecording::Drawer : StrokeDrawer<InkRecording::Canvas> {
  using StrokeDrawer::StrokeDrawer;
};

InkRecording::InkRecording(const Layout& l, const Options& o, int width, int height)
    : o_(o), width_(width), height_(height), canvas_(std::make_unique<Canvas>(Canvas{*this})) {
  const double sx = width / l.frame.Width(), sy = height / l.frame.Height();
  drawer_ = std::make_unique<Drawer>(*canvas_, l, sx, sy, kSimplify, kPiece);
  scale_ = drawer_->scale();
}

InkRecording::~InkRecording() = default;

void InkRecording::BeginStroke(const Stroke& s, float x, float y) { drawer_->Begin(s, x, y); }
void InkRecording::AddPoint(float x, float y) { drawer_->Add(x, y); }
void InkRecording::Finish() { drawer_->Finish(); }

void InkRecording::Replay(cairo_t* cr, int top, int rows, bool inkOnly) const {
  const std::int64_t shift = std::int64_t{top} * 256, lo = shift, hi = (std::int64_t{top} + rows) * 256;
  std::int64_t margin = 0;  // half the line width and some, in fixed units
  bool dashed = false;
  std::int32_t cx = 0, cy = 0;  // the current point
  bool placed = false;          // the path stands at it
  auto put = [&](std::int32_t x, std::int32_t y) { return std::pair{x / 256.0, (y - shift) / 256.0}; };
  for (const Op& op : ops_) {
    switch (op.kind) {
      case Op::Pen: {
        SetPen(cr, o_, op.x, scale_, kMinWidth, inkOnly);
        margin = static_cast<std::int64_t>(std::ceil(cairo_get_line_width(cr) / 2 + 2)) * 256;
        break;
      }
      case Op::Dash: {
        const Pattern& p = patterns_[static_cast<std::size_t>(op.x)];
        cairo_set_dash(cr, p.count > 0 ? p.parts : nullptr, p.count, p.offset);
        dashed = p.count > 0;
        break;
      }
      case Op::Move:
        cx = op.x, cy = op.y;
        placed = false;
        break;
      case Op::Line: {
        // Segments that cannot reach the band are left out; where the path breaks for them the
        // cap and the join lie beyond the band too. Dashes would lose their phase: those stay.
        const std::int64_t y0 = std::min(cy, op.y), y1 = std::max(cy, op.y);
        if (dashed || (y1 + margin > lo && y0 - margin < hi)) {
          if (!placed) {
            const auto [x, y] = put(cx, cy);
            cairo_move_to(cr, x, y);
            placed = true;
          }
          const auto [x, y] = put(op.x, op.y);
          cairo_line_to(cr, x, y);
        } else {
          placed = false;
        }
        cx = op.x, cy = op.y;
        break;
      }
      case Op::Stroke:
        cairo_stroke(cr);
        placed = false;
        break;
    }
  }
}

bool DrawBands(const InkRecording& ink, cairo_format_t format, bool antialias,
               const std::function<bool(const Surface&, int first, int rows)>& band) {
  const int width = ink.width(), height = ink.height();
  const int rows = std::min(height, kBandRows);
  Surface surface(cairo_image_surface_create(format, width, rows + kOverlap));
  for (int top = 0; top < height; top += rows) {
    const int n = std::min(rows, height - top), above = std::min(top, kOverlap);
    cairo_t* cr = cairo_create(surface.get());
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (format == CAIRO_FORMAT_A1) {
      cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
      cairo_paint(cr);
      cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
      cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    } else {
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_paint(cr);
      cairo_set_antialias(cr, antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    }
    ink.Replay(cr, top - above, n + above, format == CAIRO_FORMAT_A1);
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    if (!band(surface, above, n)) return false;
  }
  return true;
}

void DrawStrokes(cairo_t* cr, const Drawing& d, const Layout& l, const Options& o, double sx, double sy,
                 double minWidth, double simplify, bool inkOnly, std::uint32_t piece) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  CairoCanvas canvas{cr, o, minWidth, inkOnly};
  StrokeDrawer<CairoCanvas> drawer(canvas, l, sx, sy, simplify, piece);
  for (const Stroke& s : d.strokes) {
    if (s.count == 0) continue;
    const float* p = d.xy.data() + 2 * static_cast<std::size_t>(s.first);
    drawer.Begin(s, p[0], p[1]);
    for (std::uint32_t i = 1; i < s.count; ++i) drawer.Add(p[2 * i], p[2 * i + 1]);
  }
  drawer.Finish();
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
    DrawStrokes(cr, d, l, o, sx, sy, kMinWidth, kSimplify, true, kPiece);
  } else {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_antialias(cr, antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    DrawStrokes(cr, d, l, o, sx, sy, kMinWidth, kSimplify, false, kPiece);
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
