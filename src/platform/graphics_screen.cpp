#include "platform/graphics_screen.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "platform/font.h"

namespace velgra {
namespace {

// Rectangles and pixels are exact when clamped this far out; lines are cut to kFar instead,
// which keeps the slope and bounds the integer arithmetic of the stepping.
constexpr double kBig = 1073741824.0;  // 2^30
constexpr double kFar = 1048576.0;     // 2^20
constexpr double kMaxRadius = 1.0e6;

long long RoundClamped(double v) {
  return static_cast<long long>(std::nearbyint(std::clamp(v, -kBig, kBig)));
}

// As nearbyint in the default rounding mode (halves to even) for |v| <= kFar, without the call:
// adding 1.5 * 2^52 leaves no fraction bits, so the sum is rounded to a whole number.
long long RoundNear(double v) {
  constexpr double kShift = 6755399441055744.0;  // 1.5 * 2^52
  const double sum = v + kShift;
  return static_cast<long long>(sum - kShift);
}

// Rounds up; b > 0.
long long CeilDiv(long long a, long long b) { return a >= 0 ? (a + b - 1) / b : -(-a / b); }

bool AnyNan(double a, double b, double c = 0, double d = 0) {
  return std::isnan(a) || std::isnan(b) || std::isnan(c) || std::isnan(d);
}

// Cuts the segment to the square |x|, |y| <= kFar; returns false when nothing is left, and the
// parameter at which the kept part starts.
bool CutToFar(double& x1, double& y1, double& x2, double& y2, double& tStart) {
  double dx = x2 - x1, dy = y2 - y1;
  double t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 + kFar, kFar - x1, y1 + kFar, kFar - y1};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0) {
      if (q[k] < 0) return false;
      continue;
    }
    double t = q[k] / p[k];
    if (p[k] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  const double ox = x1, oy = y1;
  x1 = ox + t0 * dx;
  y1 = oy + t0 * dy;
  x2 = ox + t1 * dx;
  y2 = oy + t1 * dy;
  tStart = t0;
  return true;
}

constexpr std::array<std::uint32_t, 16> kPcColours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

}  // namespace

ModeInfo InfoOf(GraphicsMode mode) {
  auto make = [](int w, int h, int colours, int cw, int ch) {
    return ModeInfo{w, h, colours, cw, ch, 4.0 / 3.0 * h / w};
  };
  switch (mode) {
    case GraphicsMode::Cga: return make(640, 200, 2, 8, 8);
    case GraphicsMode::Ega: return make(640, 350, 16, 8, 14);
    case GraphicsMode::Hercules: return make(720, 348, 2, 9, 14);
    case GraphicsMode::Vga: return make(640, 480, 16, 8, 19);
    case GraphicsMode::VgaMono: return make(640, 480, 2, 8, 19);
  }
  return make(640, 480, 16, 8, 19);
}

std::uint32_t PcColour(int index) { return kPcColours[static_cast<unsigned>(index) & 15]; }

std::uint32_t VgaPackedToRgb(long packed) {
  auto level = [&](int shift) {
    const long six = (packed >> shift) & 63;
    return static_cast<std::uint32_t>((six * 255 + 31) / 63);
  };
  return level(0) << 16 | level(8) << 8 | level(16);
}

GraphicsScreen::GraphicsScreen() { SetMode(GraphicsMode::Vga); }

void GraphicsScreen::SetMode(GraphicsMode mode) {
  mode_ = mode;
  info_ = InfoOf(mode);
  const std::size_t size = static_cast<std::size_t>(info_.width) * info_.height;
  // A screen nothing was drawn on since it was cleared is not cleared again: a session sets the
  // mode more than once before its first drawing.
  if (pixels_.size() != size) {
    pixels_ = PixelBuffer(size);
    pagesMapped_ = false;
  }
  else if (!blank_)
    std::fill(pixels_.begin(), pixels_.end(), 0);
  blank_ = true;
  textRuns_.clear();
  paletteZero_ = 0x000000;
  foreground_ = 15;
  ResetClip();
  ++version_;
}

void GraphicsScreen::SetShowing(bool showing) {
  if (showing_ != showing) ++version_;
  showing_ = showing;
}

void GraphicsScreen::SetPaletteZero(std::uint32_t rgb) {
  paletteZero_ = rgb & 0xFFFFFF;
  ++version_;
}

int GraphicsScreen::MapColour(int colour) const {
  if (info_.colours == 2) return colour != 0 ? 1 : 0;
  return colour & 15;
}

std::uint32_t GraphicsScreen::RgbOf(int value) const {
  const int v = MapColour(value);
  if (v == 0) return paletteZero_;
  return info_.colours == 2 ? 0xFFFFFF : PcColour(v);
}

void GraphicsScreen::MapPages() {
  if (pagesMapped_) return;  // mapped already: the advice would only walk them again
  velgra::MapPages(pixels_.data(), pixels_.size());
  pagesMapped_ = true;
}

void GraphicsScreen::Clear() {
  if (!blank_) std::fill(pixels_.begin(), pixels_.end(), 0);
  blank_ = true;
  textRuns_.clear();
  ++version_;
}

void GraphicsScreen::Plot(int x, int y, int value) {
  if (x < clipX1_ || x > clipX2_ || y < clipY1_ || y > clipY2_) return;
  Ink()[static_cast<std::size_t>(y) * info_.width + x] = static_cast<std::uint8_t>(value);
}

void GraphicsScreen::SetPixel(double x, double y, int colour) {
  if (AnyNan(x, y)) return;
  const long long px = RoundClamped(x), py = RoundClamped(y);
  if (px < clipX1_ || px > clipX2_ || py < clipY1_ || py > clipY2_) return;
  Plot(static_cast<int>(px), static_cast<int>(py), MapColour(colour));
  ++version_;
}

int GraphicsScreen::ReadPixel(double x, double y) const {
  if (AnyNan(x, y)) return -1;
  const long long px = RoundClamped(x), py = RoundClamped(y);
  if (px < 0 || py < 0 || px >= info_.width || py >= info_.height) return -1;
  return pixels_[static_cast<std::size_t>(py) * info_.width + px];
}

// The steps 0 .. last of a line from (x1, y1) by (dx, dy) that lies wholly inside the clip window
// and has at most 2^22 steps, the style starting at bit (15 - phase).
[[gnu::always_inline]] inline void GraphicsScreen::DrawInside(long long x1, long long y1, long long dx, long long dy,
                                                              long long last, int value, std::uint16_t style,
                                                              int phase) {
  const long long adx = std::llabs(dx), ady = std::llabs(dy);
  const long long n = std::max(adx, ady);
  const bool xMajor = adx >= ady;
  const long long aMinor = xMajor ? ady : adx;
  const long long width = info_.width;
  const long long stepMajor = xMajor ? (dx < 0 ? -1 : 1) : (dy < 0 ? -width : width);
  const long long stepMinor = xMajor ? (dy < 0 ? -width : width) : (dx < 0 ? -1 : 1);
  // The fixed-point stepping of DrawLine from its first step, where the accumulator holds one half.
  constexpr int kBits = 36;
  std::uint8_t* const at = Ink() + y1 * width + x1;
  const auto v = static_cast<std::uint8_t>(value);
  if (aMinor == 0 && style == 0xFFFF) {
    for (long long k = 0; k <= last; ++k) at[k * stepMajor] = v;
    return;
  }
  const std::uint64_t slope =
      aMinor == 0 ? 0
      : aMinor == n ? std::uint64_t{1} << kBits
                    : ((static_cast<std::uint64_t>(aMinor) << kBits) + static_cast<std::uint64_t>(n) - 1) /
                          static_cast<std::uint64_t>(n);
  std::uint64_t acc = n > 0 ? std::uint64_t{1} << (kBits - 1) : 0;
  if (style == 0xFFFF) {
    for (long long k = 0; k <= last; ++k, acc += slope) at[k * stepMajor + static_cast<long long>(acc >> kBits) * stepMinor] = v;
    return;
  }
  std::uint32_t bits = std::rotl(std::uint32_t{style} << 16 | style, phase & 15);
  for (long long k = 0; k <= last; ++k) {
    if (bits & 0x80000000u) at[k * stepMajor + static_cast<long long>(acc >> kBits) * stepMinor] = v;
    bits = std::rotl(bits, 1);
    acc += slope;
  }
}

int GraphicsScreen::DrawLine(long long x1, long long y1, long long x2, long long y2, int value,
                             std::uint16_t style, int phase, bool skipLast) {
  const long long dx = x2 - x1, dy = y2 - y1;
  const long long adx = std::llabs(dx), ady = std::llabs(dy);
  const long long n = std::max(adx, ady);  // steps; n + 1 pixels
  const long long last = skipLast ? n - 1 : n;
  if (last < 0) return phase;
  const int endPhase = static_cast<int>((phase + last + 1) & 15);
  if (clipX1_ > clipX2_ || clipY1_ > clipY2_) return endPhase;

  const bool xMajor = adx >= ady;
  // Both ends inside the clip window (the common short segment): every step is drawn, starting
  // where the general set-up below would start.
  if (x1 >= clipX1_ && x1 <= clipX2_ && y1 >= clipY1_ && y1 <= clipY2_ && x2 >= clipX1_ &&
      x2 <= clipX2_ && y2 >= clipY1_ && y2 <= clipY2_ && n <= (1LL << 22)) {
    DrawInside(x1, y1, dx, dy, last, value, style, phase);
    return endPhase;
  }
  const long long major1 = xMajor ? x1 : y1, minor1 = xMajor ? y1 : x1;
  const long long sMajor = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const long long sMinor = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const long long aMinor = xMajor ? ady : adx;
  const long long majLo = xMajor ? clipX1_ : clipY1_, majHi = xMajor ? clipX2_ : clipY2_;
  const long long minLo = xMajor ? clipY1_ : clipX1_, minHi = xMajor ? clipY2_ : clipX2_;

  // Only the steps whose major coordinate lies in the clip window are walked.
  long long iFrom = sMajor > 0 ? majLo - major1 : major1 - majHi;
  long long iTo = sMajor > 0 ? majHi - major1 : major1 - majLo;
  iFrom = std::max(iFrom, 0LL);
  iTo = std::min(iTo, last);

  // The minor offset at step i is q(i) = floor((2 i aMinor + n) / 2n): i * aMinor / n rounded,
  // halves away from the start. It never falls, so the steps that keep the minor coordinate in
  // the window form one range too.
  const long long qLo = sMinor > 0 ? minLo - minor1 : minor1 - minHi;
  const long long qHi = sMinor > 0 ? minHi - minor1 : minor1 - minLo;
  if (aMinor == 0) {
    if (qLo > 0 || qHi < 0) return endPhase;
  } else {
    iFrom = std::max(iFrom, CeilDiv(2 * n * qLo - n, 2 * aMinor));
    iTo = std::min(iTo, CeilDiv(2 * n * (qHi + 1) - n, 2 * aMinor) - 1);
  }
  if (iFrom > iTo) return endPhase;

  const long long den = 2 * std::max(n, 1LL);
  const long long num = 2 * iFrom * aMinor + n;
  const long long q0 = num / den, r0 = num % den;
  const long long width = info_.width;
  const long long major0 = major1 + sMajor * iFrom, minor0 = minor1 + sMinor * q0;
  const long long at0 = xMajor ? minor0 * width + major0 : major0 * width + minor0;
  const long long stepMajor = xMajor ? sMajor : sMajor * width;
  const long long stepMinor = xMajor ? sMinor * width : sMinor;
  std::uint8_t* const pix = Ink();
  const auto v = static_cast<std::uint8_t>(value);
  const int shift = static_cast<int>((phase + iFrom) & 15);
  // The style twice over in 32 bits, so a plain rotation steps through it.
  std::uint32_t bits = std::rotl(std::uint32_t{style} << 16 | style, shift);
  const long long count = iTo - iFrom + 1;

  if (n <= (1LL << 22)) {
    // Fixed point with 36 fraction bits, both rounded up: over at most 721 steps the error stays
    // below 2^-26, less than the 1 / 2n by which a true value below a whole number falls short
    // of it, so every step lands where the exact division puts it. This keeps the loop free of
    // the carried compare that a Bresenham error term needs.
    constexpr int kBits = 36;
    const std::uint64_t steps = static_cast<std::uint64_t>(std::max(n, 1LL));
    const std::uint64_t scaled = static_cast<std::uint64_t>(aMinor) << kBits;
    const std::uint64_t slope = scaled / steps + (scaled % steps != 0);
    const std::uint64_t start =
        ((static_cast<std::uint64_t>(r0) << kBits) + den - 1) / den;  // < 2^36
    std::uint64_t acc = start;
    for (long long k = 0; k < count; ++k) {
      const long long at = at0 + k * stepMajor + static_cast<long long>(acc >> kBits) * stepMinor;
      if (bits & 0x80000000u) pix[at] = v;
      bits = std::rotl(bits, 1);
      acc += slope;
    }
    return endPhase;
  }

  // Long axis-parallel edges (rectangles far off the screen): the exact error term.
  long long r = r0, at = at0;
  const long long inc = 2 * aMinor;
  for (long long k = 0; k < count; ++k) {
    if (bits & 0x80000000u) pix[at] = v;
    bits = std::rotl(bits, 1);
    at += stepMajor;
    r += inc;
    if (r >= den) {
      r -= den;
      at += stepMinor;
    }
  }
  return endPhase;
}

void GraphicsScreen::Line(double x1, double y1, double x2, double y2, int colour,
                          std::uint16_t style) {
  if (AnyNan(x1, y1, x2, y2)) return;
  int phase = 0;
  // Nearly every line lies within kFar and needs neither the clamp nor the cut.
  if (std::fabs(x1) <= kFar && std::fabs(y1) <= kFar && std::fabs(x2) <= kFar && std::fabs(y2) <= kFar) {
    DrawLine(RoundNear(x1), RoundNear(y1), RoundNear(x2), RoundNear(y2), MapColour(colour), style, 0, false);
    ++version_;
    return;
  }
  {
    const double huge = 1.0e18;
    x1 = std::clamp(x1, -huge, huge);
    y1 = std::clamp(y1, -huge, huge);
    x2 = std::clamp(x2, -huge, huge);
    y2 = std::clamp(y2, -huge, huge);
    const double majorLength = std::max(std::fabs(x2 - x1), std::fabs(y2 - y1));
    double tStart = 0;
    if (!CutToFar(x1, y1, x2, y2, tStart)) return;
    // Keep the style in step with the part of the line that was cut off.
    phase = static_cast<int>(std::fmod(std::nearbyint(tStart * majorLength), 16.0));
  }
  DrawLine(RoundClamped(x1), RoundClamped(y1), RoundClamped(x2), RoundClamped(y2),
           MapColour(colour), style, phase, false);
  ++version_;
}

void GraphicsScreen::Polyline(const double* xy, std::size_t n, int colour, std::uint16_t style) {
  if (n < 2) return;
  const int value = MapColour(colour);
  // A point on the quick way of Line is rounded once, though it ends one segment and starts the next.
  auto near = [](double x, double y) { return std::fabs(x) <= kFar && std::fabs(y) <= kFar; };
  auto inside = [&](long long x, long long y) { return x >= clipX1_ && x <= clipX2_ && y >= clipY1_ && y <= clipY2_; };
  bool nearA = near(xy[0], xy[1]);
  long long ax = nearA ? RoundNear(xy[0]) : 0, ay = nearA ? RoundNear(xy[1]) : 0;
  bool insideA = nearA && inside(ax, ay);
  // A solid line's segments that stay in one pixel column ink together the column between their
  // lowest and highest ends: a dense data set has dozens of them to a column. Drawn as one span.
  const bool solid = style == 0xFFFF;
  long long spanX = -1, spanLow = 0, spanHigh = 0;
  const auto drawSpan = [&] {
    if (spanX < 0) return;
    std::uint8_t* const column = Ink() + spanX;
    const auto v = static_cast<std::uint8_t>(value);
    for (long long y = spanLow; y <= spanHigh; ++y) column[y * info_.width] = v;
    spanX = -1;
  };
  for (std::size_t i = 1; i < n; ++i) {
    const double* const b = xy + 2 * i;
    const bool nearB = near(b[0], b[1]);
    const long long bx = nearB ? RoundNear(b[0]) : 0, by = nearB ? RoundNear(b[1]) : 0;
    const bool insideB = nearB && inside(bx, by);
    if (solid && insideA && insideB && bx == ax) {
      if (spanX != ax) {
        drawSpan();
        spanX = ax;
        spanLow = spanHigh = ay;
      }
      spanLow = std::min(spanLow, by);
      spanHigh = std::max(spanHigh, by);
    } else {
      drawSpan();  // a span joins only the segments in a row
      if (insideA && insideB)
        DrawInside(ax, ay, bx - ax, by - ay, std::max(std::llabs(bx - ax), std::llabs(by - ay)), value, style, 0);
      else if (nearA && nearB)
        DrawLine(ax, ay, bx, by, value, style, 0, false);
      else
        Line(b[-2], b[-1], b[0], b[1], colour, style);
    }
    nearA = nearB;
    insideA = insideB;
    ax = bx;
    ay = by;
  }
  drawSpan();
  ++version_;
}

void GraphicsScreen::Rectangle(double x1, double y1, double x2, double y2, int colour,
                               std::uint16_t style) {
  if (AnyNan(x1, y1, x2, y2)) return;
  const long long ax = RoundClamped(x1), ay = RoundClamped(y1);
  const long long bx = RoundClamped(x2), by = RoundClamped(y2);
  const int value = MapColour(colour);
  if (ax == bx || ay == by) {
    DrawLine(ax, ay, bx, by, value, style, 0, false);
  } else {
    // One style pattern runs round the outline; every corner is drawn once.
    int phase = DrawLine(ax, ay, bx, ay, value, style, 0, true);
    phase = DrawLine(bx, ay, bx, by, value, style, phase, true);
    phase = DrawLine(bx, by, ax, by, value, style, phase, true);
    DrawLine(ax, by, ax, ay, value, style, phase, true);
  }
  ++version_;
}

void GraphicsScreen::FillRectangle(double x1, double y1, double x2, double y2, int colour) {
  if (AnyNan(x1, y1, x2, y2)) return;
  long long ax = RoundClamped(x1), ay = RoundClamped(y1);
  long long bx = RoundClamped(x2), by = RoundClamped(y2);
  if (ax > bx) std::swap(ax, bx);
  if (ay > by) std::swap(ay, by);
  ax = std::max<long long>(ax, clipX1_);
  bx = std::min<long long>(bx, clipX2_);
  ay = std::max<long long>(ay, clipY1_);
  by = std::min<long long>(by, clipY2_);
  if (ax <= bx && ay <= by) {
    const auto v = static_cast<std::uint8_t>(MapColour(colour));
    for (long long y = ay; y <= by; ++y) {
      std::uint8_t* row = Ink() + y * info_.width;
      std::fill(row + ax, row + bx + 1, v);
    }
    DropTextRuns(static_cast<int>(ax), static_cast<int>(ay), static_cast<int>(bx), static_cast<int>(by));
  }
  ++version_;
}

void GraphicsScreen::Circle(double x, double y, double radius, int colour) {
  if (AnyNan(x, y, radius)) return;
  const long long cx = RoundClamped(x), cy = RoundClamped(y);
  const double r = std::min(std::fabs(radius), kMaxRadius);
  const long long rx = static_cast<long long>(std::nearbyint(r));
  const long long ry = static_cast<long long>(std::nearbyint(r * info_.aspect));
  const int value = MapColour(colour);
  auto plot4 = [&](long long px, long long py) {
    for (long long sx : {-px, px})
      for (long long sy : {-py, py}) {
        const long long qx = cx + sx, qy = cy + sy;
        if (qx >= clipX1_ && qx <= clipX2_ && qy >= clipY1_ && qy <= clipY2_)
          Plot(static_cast<int>(qx), static_cast<int>(qy), value);
      }
  };
  // Midpoint ellipse, one quadrant mirrored four ways.
  const double a2 = static_cast<double>(rx) * rx, b2 = static_cast<double>(ry) * ry;
  auto f = [&](double px, double py) { return b2 * px * px + a2 * py * py - a2 * b2; };
  long long px = 0, py = ry;
  while (px <= rx && b2 * px < a2 * py) {  // flatter than 45 degrees: step across
    plot4(px, py);
    if (f(px + 1.0, py - 0.5) >= 0) --py;
    ++px;
  }
  while (py >= 0) {  // steeper: step down
    plot4(px, py);
    if (py == 0) {
      // A thin ellipse can reach the axis short of its end: run along it to the tip.
      for (long long tip = px + 1; tip <= rx; ++tip) plot4(tip, 0);
      break;
    }
    if (f(px + 0.5, py - 1.0) <= 0) ++px;
    --py;
  }
  ++version_;
}

void GraphicsScreen::SetClip(double x1, double y1, double x2, double y2) {
  if (AnyNan(x1, y1, x2, y2)) return;
  long long ax = RoundClamped(x1), ay = RoundClamped(y1);
  long long bx = RoundClamped(x2), by = RoundClamped(y2);
  if (ax > bx) std::swap(ax, bx);
  if (ay > by) std::swap(ay, by);
  // Cut to the screen; a window wholly off the screen stays empty (first corner past the second).
  clipX1_ = static_cast<int>(std::max(ax, 0LL));
  clipY1_ = static_cast<int>(std::max(ay, 0LL));
  clipX2_ = static_cast<int>(std::min<long long>(bx, info_.width - 1));
  clipY2_ = static_cast<int>(std::min<long long>(by, info_.height - 1));
  if (clipX1_ > clipX2_ || clipY1_ > clipY2_) {
    clipX1_ = clipY1_ = 1;
    clipX2_ = clipY2_ = 0;
  }
}

void GraphicsScreen::ResetClip() {
  clipX1_ = 0;
  clipY1_ = 0;
  clipX2_ = info_.width - 1;
  clipY2_ = info_.height - 1;
}

void GraphicsScreen::PrintText(int row, int col, std::string_view cp437, int colour) {
  const BitmapFont& font = FontForCell(info_.cellHeight);
  const int cw = info_.cellWidth, ch = info_.cellHeight;
  const int cols = info_.width / cw;
  const auto value = static_cast<std::uint8_t>(MapColour(colour));
  TextRun run;
  auto flush = [&] {
    if (!run.text.empty()) AddTextRun(std::move(run));
    run = TextRun{};
  };
  for (unsigned char code : cp437) {
    if (col > cols) {
      flush();
      col = 1;
      ++row;
    }
    const int x0 = (col - 1) * cw, y0 = (row - 1) * ch;
    if (y0 >= info_.height) break;
    ++col;
    if (x0 < 0 || y0 + ch <= 0) continue;
    if (run.text.empty()) run = TextRun{x0, y0, cw, ch, {}, value};
    run.text += static_cast<char>(code);
    const std::uint8_t* glyph = font.Glyph(code);
    // In 9-pixel cells the line-drawing codes repeat their last column so boxes join up.
    const bool repeatLast = code >= 192 && code <= 223;
    for (int j = 0; j < ch; ++j) {
      const int y = y0 + j;
      if (y < 0 || y >= info_.height) continue;
      const unsigned bits = j < font.height ? glyph[j] : 0u;
      std::uint8_t* out = Ink() + static_cast<std::size_t>(y) * info_.width + x0;
      for (int i = 0; i < cw; ++i) {
        const bool on = i < 8 ? (bits >> (7 - i)) & 1u : (repeatLast && (bits & 1u));
        out[i] = on ? value : 0;
      }
    }
  }
  flush();
  ++version_;
}

namespace {

bool Inside(int x, int y, int w, int h, int x1, int y1, int x2, int y2) {
  return x >= x1 && y >= y1 && x + w - 1 <= x2 && y + h - 1 <= y2;
}

// The runs with the characters that keep(x, y) refuses taken out; runs split where they lose one.
template <class Keep>
std::vector<TextRun> Filtered(const std::vector<TextRun>& runs, Keep keep) {
  std::vector<TextRun> out;
  for (const TextRun& r : runs) {
    TextRun part;
    for (std::size_t i = 0; i < r.text.size(); ++i) {
      const int x = r.x + static_cast<int>(i) * r.charWidth;
      if (!keep(x, r.y, r)) {
        if (!part.text.empty()) out.push_back(std::move(part));
        part = TextRun{};
        continue;
      }
      if (part.text.empty()) part = TextRun{x, r.y, r.charWidth, r.charHeight, {}, r.colour};
      part.text += r.text[i];
    }
    if (!part.text.empty()) out.push_back(std::move(part));
  }
  return out;
}

}  // namespace

void GraphicsScreen::AddTextRun(TextRun run) {
  if (run.charWidth <= 0 || run.charHeight <= 0 || run.text.empty()) return;
  run.colour = MapColour(run.colour);
  const int x1 = run.x, y1 = run.y, y2 = run.y + run.charHeight - 1;
  const int x2 = run.x + static_cast<int>(run.text.size()) * run.charWidth - 1;
  textRuns_ = Filtered(textRuns_, [&](int x, int y, const TextRun& r) {
    return x + r.charWidth - 1 < x1 || x > x2 || y + r.charHeight - 1 < y1 || y > y2;
  });
  const std::size_t first = run.text.find_first_not_of(' ');
  if (first == std::string::npos) return;
  const std::size_t last = run.text.find_last_not_of(' ');
  run.x += static_cast<int>(first) * run.charWidth;
  run.text = run.text.substr(first, last - first + 1);
  textRuns_.push_back(std::move(run));
}

void GraphicsScreen::DropTextRuns(int x1, int y1, int x2, int y2) {
  if (textRuns_.empty()) return;
  textRuns_ = Filtered(textRuns_, [&](int x, int y, const TextRun& r) {
    return !Inside(x, y, r.charWidth, r.charHeight, x1, y1, x2, y2);
  });
}

PixelImage GraphicsScreen::CopyOut(double x1, double y1, double x2, double y2) const {
  PixelImage image;
  if (AnyNan(x1, y1, x2, y2)) return image;
  long long ax = RoundClamped(x1), ay = RoundClamped(y1);
  long long bx = RoundClamped(x2), by = RoundClamped(y2);
  if (ax > bx) std::swap(ax, bx);
  if (ay > by) std::swap(ay, by);
  ax = std::max(ax, 0LL);
  ay = std::max(ay, 0LL);
  bx = std::min<long long>(bx, info_.width - 1);
  by = std::min<long long>(by, info_.height - 1);
  if (ax > bx || ay > by) return image;
  image.width = static_cast<int>(bx - ax + 1);
  image.height = static_cast<int>(by - ay + 1);
  image.pixels.reserve(static_cast<std::size_t>(image.width) * image.height);
  for (long long y = ay; y <= by; ++y) {
    auto row = pixels_.begin() + static_cast<std::ptrdiff_t>(y * info_.width);
    image.pixels.insert(image.pixels.end(), row + ax, row + bx + 1);
  }
  const int left = static_cast<int>(ax), top = static_cast<int>(ay);
  image.textRuns = Filtered(textRuns_, [&](int x, int y, const TextRun& r) {
    return Inside(x, y, r.charWidth, r.charHeight, left, top, static_cast<int>(bx), static_cast<int>(by));
  });
  for (TextRun& r : image.textRuns) {
    r.x -= left;
    r.y -= top;
  }
  return image;
}

void GraphicsScreen::CopyIn(double x, double y, const PixelImage& image) {
  if (image.width < 0 || image.height < 0 ||
      image.pixels.size() < static_cast<std::size_t>(image.width) * image.height)
    throw std::invalid_argument("CopyIn: image smaller than its size");
  if (AnyNan(x, y)) return;
  const long long left = RoundClamped(x), top = RoundClamped(y);
  const long long from = std::max(0LL, -left);
  const long long to = std::min<long long>(image.width, info_.width - left);
  for (long long j = 0; j < image.height && from < to; ++j) {
    const long long sy = top + j;
    if (sy < 0 || sy >= info_.height) continue;
    const std::uint8_t* src = image.pixels.data() + j * image.width;
    std::uint8_t* dst = Ink() + sy * info_.width;
    for (long long i = from; i < to; ++i)
      dst[left + i] = static_cast<std::uint8_t>(MapColour(src[i]));
  }
  if (image.width > 0 && image.height > 0) {
    const long long right = left + image.width - 1, bottom = top + image.height - 1;
    if (right >= 0 && bottom >= 0 && left < info_.width && top < info_.height) {
      DropTextRuns(static_cast<int>(std::max(left, 0LL)), static_cast<int>(std::max(top, 0LL)),
                   static_cast<int>(std::min<long long>(right, info_.width - 1)),
                   static_cast<int>(std::min<long long>(bottom, info_.height - 1)));
      for (TextRun r : image.textRuns) {
        r.x += static_cast<int>(left);
        r.y += static_cast<int>(top);
        textRuns_.push_back(std::move(r));
      }
    }
  }
  ++version_;
}

}  // namespace velgra
