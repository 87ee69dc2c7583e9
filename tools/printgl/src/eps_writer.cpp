#include "eps_writer.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "line_patterns.h"

namespace printgl {
namespace {

// A PostScript path longer than this is stroked in pieces, which small interpreters need.
constexpr std::uint32_t kPiece = 1500;

class Out {
 public:
  explicit Out(std::FILE* f) : f_(f) {}
  ~Out() { Flush(); }
  Out& operator<<(std::string_view s) {
    if (s.size() > kSize - at_) {
      Flush();
      if (s.size() > kSize) {
        Write(s.data(), s.size());
        return *this;
      }
    }
    std::memcpy(buf_ + at_, s.data(), s.size());
    at_ += s.size();
    return *this;
  }
  Out& operator<<(char c) {
    if (at_ == kSize) Flush();
    buf_[at_++] = c;
    return *this;
  }
  // A number with at most two decimals, no trailing zeros: "12.5", "-3", "0.07".
  Out& Num(double v) {
    if (kSize - at_ < kNumRoom) Flush();
    at_ = static_cast<std::size_t>(Put(buf_ + at_, v) - buf_);
    return *this;
  }
  // "x y" and a three-character ending (" l\n"), as Num writes numbers: the most of an EPS.
  Out& Point(double x, double y, const char (&ending)[4]) {
    if (kSize - at_ < 2 * kNumRoom + 4) Flush();
    char* p = Put(buf_ + at_, x);
    *p++ = ' ';
    p = Put(p, y);
    std::memcpy(p, ending, 3);
    at_ = static_cast<std::size_t>(p + 3 - buf_);
    return *this;
  }
  bool Flush() {
    Write(buf_, at_);
    at_ = 0;
    return ok_;
  }

 private:
  static constexpr std::size_t kSize = 1 << 16, kNumRoom = 32;
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";

  // Num's number at p, which has kNumRoom bytes; the end of it.
  [[gnu::always_inline]] static char* Put(char* p, double v) {
    const long long r = Hundredths(v);
    if (r < 0) *p++ = '-';
    // The magnitude unsigned: the most negative value has no positive counterpart.
    const unsigned long long h = r < 0 ? 0ULL - static_cast<unsigned long long>(r) : static_cast<unsigned long long>(r);
    unsigned frac;
    if (h < 1000000) {
      // Page coordinates, below 10000 points: up to two pairs of digits, written in place.
      const auto h32 = static_cast<std::uint32_t>(h);
      const std::uint32_t whole = h32 / 100;
      frac = h32 % 100;
      if (whole >= 100) {
        p = Lead(p, whole / 100);
        std::memcpy(p, kPairs + 2 * (whole % 100), 2);
        p += 2;
      } else {
        p = Lead(p, whole);
      }
    } else {
      p = Whole(p, h / 100);
      frac = static_cast<unsigned>(h % 100);
    }
    if (frac != 0) {
      // Both decimals go in; the second stays only when it is not a zero.
      *p = '.';
      std::memcpy(p + 1, kPairs + 2 * frac, 2);
      p += frac % 10 != 0 ? 3 : 2;
    }
    return p;
  }

  // One or two digits of n, below 100, at p, without a leading zero; the end of them.
  [[gnu::always_inline]] static char* Lead(char* p, std::uint32_t n) {
    if (n >= 10) {
      std::memcpy(p, kPairs + 2 * n, 2);
      return p + 2;
    }
    *p = static_cast<char>('0' + n);
    return p + 1;
  }

  // The digits of `whole` at `p`; the end of them.
  static char* Whole(char* p, unsigned long long whole) {
    int n = 1;
    for (unsigned long long t = whole; t >= 10; t /= 10) ++n;
    char* d = p + n;
    while (whole >= 100) {
      d -= 2;
      std::memcpy(d, kPairs + 2 * (whole % 100), 2);
      whole /= 100;
    }
    if (whole >= 10) {
      std::memcpy(d - 2, kPairs + 2 * whole, 2);
    } else {
      d[-1] = static_cast<char>('0' + whole);
    }
    return p + n;
  }

  // v * 100 rounded to the nearest, halves away from zero (as llround), without the library call
  // where the product is exact enough to split into whole and fraction.
  [[gnu::always_inline]] static long long Hundredths(double v) {
    const double t = v * 100;
    if (!(std::fabs(t) < 4503599627370496.0)) return std::llround(t);  // 2^52, or not a number
    long long r = static_cast<long long>(t);
    const double rest = t - static_cast<double>(r);  // exact below 2^52
    if (rest >= 0.5) {
      ++r;
    } else if (rest <= -0.5) {
      --r;
    }
    return r;
  }
  void Write(const char* data, std::size_t n) {
    if (n > 0 && std::fwrite(data, 1, n, f_) != n) ok_ = false;
  }

  std::FILE* f_;
  char buf_[kSize];
  std::size_t at_ = 0;
  bool ok_ = true;
};

std::string Printable(const std::string& s) {
  std::string t;
  for (char c : s) t += (c >= 32 && c <= 126 && c != '(' && c != ')' && c != '\\') ? c : '?';
  return t;
}

}  // namespace

bool WriteEps(std::FILE* f, const Drawing& d, const Layout& l, const Options& o, const std::string& title) {
  const double k = 72.0;
  const double width = l.frame.Width() * k, height = l.frame.Height() * k;
  Out out(f);
  out << "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: printgl (VELGRA)\n%%Title: " << Printable(title) << '\n';
  out << "%%BoundingBox: 0 0 ";
  out.Num(std::ceil(width)) << ' ';
  out.Num(std::ceil(height)) << "\n%%HiResBoundingBox: 0 0 ";
  out.Num(width) << ' ';
  out.Num(height) << "\n%%LanguageLevel: 2\n%%Pages: 1\n%%EndComments\n";
  out << "%%BeginProlog\n/printgl 8 dict def printgl begin\n"
         "/m /moveto load def /l /lineto load def /s /stroke load def\n"
         "/d { moveto 0 0 rlineto } bind def\nend\n%%EndProlog\n";
  out << "%%Page: 1 1\nprintgl begin gsave\n1 setlinecap 1 setlinejoin\n0 0 ";
  out.Num(width) << ' ';
  out.Num(height) << " rectclip\n";

  const double sx = k, ox = -l.frame.x0 * k, oy = -l.frame.y0 * k;
  auto X = [&](const float* p) { return (l.ax * p[0] + l.bx * p[1] + l.cx) * sx + ox; };
  auto Y = [&](const float* p) { return (l.ay * p[0] + l.by * p[1] + l.cy) * sx + oy; };
  const double unit = std::hypot(l.ax, l.ay) * k;  // sheet units to points

  int pen = -1, type = -2;
  float pattern = -1;
  for (const Stroke& s : d.strokes) {
    if (s.count == 0) continue;
    if (s.pen != pen) {
      pen = s.pen;
      const Rgb c = PenColour(o, pen);
      out.Num(c.r / 255.0) << ' ';
      out.Num(c.g / 255.0) << ' ';
      out.Num(c.b / 255.0) << " setrgbcolor ";
      out.Num(PenWidthMm(o, pen) / 25.4 * k) << " setlinewidth\n";
    }
    const bool dashed = s.lineType != SolidLine && s.count > 1;
    const int wantType = dashed ? s.lineType : SolidLine;
    if (wantType != type || (dashed && s.patternLength != pattern)) {
      type = wantType;
      pattern = s.patternLength;
      out << '[';
      if (dashed)
        for (double part : LinePattern(type)) out.Num(part * pattern * unit) << ' ';
      out << "] 0 setdash\n";
    }
    const float* p = d.xy.data() + 2 * static_cast<std::size_t>(s.first);
    if (s.count == 1) {
      out.Num(X(p)) << ' ';
      out.Num(Y(p)) << " d s\n";
      continue;
    }
    double travelled = 0;
    for (std::uint32_t i = 0; i < s.count; ++i, p += 2) {
      const bool start = i % kPiece == 0;
      if (start && i > 0) {
        out << "s\n";
        if (dashed) {
          out << '[';
          for (double part : LinePattern(type)) out.Num(part * pattern * unit) << ' ';
          out << "] ";
          out.Num(std::fmod(travelled, pattern * unit)) << " setdash\n";
        }
        // Carry on from the last point of the previous piece.
        out.Point(X(p - 2), Y(p - 2), " m\n");
      }
      if (i > 0 && dashed) travelled += std::hypot(X(p) - X(p - 2), Y(p) - Y(p - 2));
      out.Point(X(p), Y(p), i == 0 ? " m\n" : " l\n");
    }
    out << "s\n";
    if (dashed) type = -2;  // the next stroke sets its pattern afresh (the offset may have moved)
  }
  out << "grestore end\nshowpage\n%%EOF\n";
  return out.Flush();
}

}  // namespace printgl
