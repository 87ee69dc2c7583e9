#include "report.h"

#include <cmath>
#include <cstdio>

namespace printgl {
namespace {

// v right-aligned in `width` columns with four decimals, or fewer when it would not fit; values
// beyond any fitting are held at the largest that fits.
std::string Fixed(double v, int width) {
  char buf[64];
  for (int decimals = 4; decimals >= 0; --decimals) {
    std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, v);
    if (static_cast<int>(std::string(buf).size()) <= width) return buf;
  }
  const double limit = std::pow(10.0, width - 1) - 1;
  std::snprintf(buf, sizeof buf, "%*.0f", width, v < 0 ? -std::pow(10.0, width - 2) + 1 : limit);
  return buf;
}

std::string Short(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::string s = buf;
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

std::string Pad(std::string s, std::size_t width) {
  s.resize(std::max(s.size(), width), ' ');
  return s;
}

// Names as they may be printed on one line.
std::string Clean(const std::string& s) {
  std::string t;
  for (char c : s) t += (static_cast<unsigned char>(c) < 32 || c == 127) ? '?' : c;
  return t;
}

}  // namespace

std::string ExtentLine(const Layout& l) {
  const Box e = l.hasInk ? l.ink : Box{};
  std::string s = Pad("Drawing extent (in)    x:", 26);
  s += Fixed(e.x0, 10);
  s += ' ';
  s += Fixed(e.x1, 8);
  s += "      y: ";
  s += Fixed(e.y0, 10);
  s += ' ';
  s += Fixed(e.y1, 8);
  return s;
}

std::string Report(const Drawing& d, const Layout& l, const Options& o, const std::string& destination) {
  std::string r;
  auto line = [&r](const std::string& s) { r += s + "\n"; };
  line(VersionLine);
  line("Plot file      : " + Clean(o.plotFile));
  std::string output = FormatName(o.format);
  if (o.format == Format::Pcx || o.format == Format::Png)
    output += " at " + Short(o.dpiX) + " x " + Short(o.dpiY) + " dpi";
  output += o.nowhere ? ", written nowhere (nul)" : " to " + Clean(destination);
  line("Output         : " + output);
  // Letter in inches, as it always was; A4 by its name and millimetres.
  const std::string size = o.paper == Paper::A4 ? (l.portrait ? "A4 210 x 297 mm" : "A4 297 x 210 mm")
                                                : Short(l.pageWidth) + " x " + Short(l.pageHeight) + " in";
  line(std::string("Page           : ") + (l.portrait ? "portrait" : "landscape") + ", " + size + ", magnification " +
       Short(o.magnification) +
       (l.offPage ? ", grown to hold the drawing" : ""));
  std::string pens;
  for (int p = 1; p <= 8; ++p)
    if (d.pensUsed[static_cast<std::size_t>(p)]) pens += " " + std::to_string(p);
  line("Plot           : " + std::to_string(d.commands) + " HP-GL commands, " + std::to_string(d.skipped) +
       " skipped, pens" + (pens.empty() ? " none" : pens));
  line(l.hasInk ? "Drawing size   : " + Short(l.ink.Width()) + " x " + Short(l.ink.Height()) + " in, with the pen widths"
                : "Drawing size   : 0 x 0 in, no ink");
  line(Pad("", 26) + "     x min    x max" + "         " + "     y min    y max");
  if (l.windowed)
    line("Print window   : " + Short(l.window.Width()) + " x " + Short(l.window.Height()) + " in at " +
         Short(l.window.x0) + ", " + Short(l.window.y0) + ", margins " + Short(l.marginX) + " x " + Short(l.marginY) +
         " in");
  line(ExtentLine(l));
  return r;
}

}  // namespace printgl
