#include "eps_writer.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "line_patterns.h"

namespace printgl {
namespace {

// A PostScript path longer than this is stroked in pieces, which small interpreters need.
constexpr std::uint32_t kPiece = 1500;

class Out {
 public:
  explicit Out(std::FILE* f) : f_(f) { buf_.reserve(1 << 20); }
  ~Out() { Flush(); }
  Out& operator<<(std::string_view s) {
    buf_ += s;
    if (buf_.size() >= (1 << 20)) Flush();
    return *this;
  }
  Out& operator<<(char c) {
    buf_ += c;
    return *this;
  }
  // A number with at most two decimals, no trailing zeros: "12.5", "-3", "0.07".
  Out& Num(double v) {
    const long long r = std::llround(v * 100);
    if (r < 0) buf_ += '-';
    // The magnitude unsigned: the most negative value has no positive counterpart.
    const unsigned long long h = r < 0 ? 0ULL - static_cast<unsigned long long>(r) : static_cast<unsigned long long>(r);
    char digits[24];
    int n = 0;
    unsigned long long whole = h / 100;
    do {
      digits[n++] = static_cast<char>('0' + whole % 10);
      whole /= 10;
    } while (whole > 0);
    while (n > 0) buf_ += digits[--n];
    const int frac = static_cast<int>(h % 100);
    if (frac != 0) {
      buf_ += '.';
      buf_ += static_cast<char>('0' + frac / 10);
      if (frac % 10 != 0) buf_ += static_cast<char>('0' + frac % 10);
    }
    return *this;
  }
  bool Flush() {
    if (!buf_.empty() && std::fwrite(buf_.data(), 1, buf_.size(), f_) != buf_.size()) ok_ = false;
    buf_.clear();
    return ok_;
  }

 private:
  std::FILE* f_;
  std::string buf_;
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
        out.Num(X(p - 2)) << ' ';
        out.Num(Y(p - 2)) << " m\n";
      }
      if (i > 0 && dashed) travelled += std::hypot(X(p) - X(p - 2), Y(p) - Y(p - 2));
      out.Num(X(p)) << ' ';
      out.Num(Y(p)) << (i == 0 ? " m\n" : " l\n");
    }
    out << "s\n";
    if (dashed) type = -2;  // the next stroke sets its pattern afresh (the offset may have moved)
  }
  out << "grestore end\nshowpage\n%%EOF\n";
  return out.Flush();
}

}  // namespace printgl
