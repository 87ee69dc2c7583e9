// The built printgl on plot files, checked with independent readers: ghostscript for EPS and PDF,
// netpbm's pcxtoppm for PCX, hp2xx for our HP-GL, tmux for the terminal preview.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/number_format.h"
#include "run_tools.h"
#include "sample_plot.h"
#include "velgra_report.h"

namespace printgl {
namespace {

using checks::HaveProgram;
using checks::ReadAsVelgra;
using checks::RunResult;
using checks::Scratch;

const std::string kPrintgl = PRINTGL_BINARY;

struct Box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// "%%HiResBoundingBox: x0 y0 x1 y1" (or the integer one) in a text.
bool FindBox(const std::string& text, const std::string& key, Box& b) {
  const auto at = text.find(key);
  if (at == std::string::npos) return false;
  return std::sscanf(text.c_str() + at + key.size(), "%lf %lf %lf %lf", &b.x0, &b.y0, &b.x1, &b.y1) == 4;
}

// The ink ghostscript finds in a file.
Box GsInk(const Scratch& s, const std::string& file) {
  const RunResult r = s.Run({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=bbox", file});
  EXPECT_EQ(r.status, 0) << r.err;
  Box b;
  EXPECT_TRUE(FindBox(r.err, "%%HiResBoundingBox:", b)) << r.err;
  return b;
}

struct Ppm {
  int width = 0, height = 0;
  std::string rgb;
  std::array<unsigned char, 3> At(int x, int y) const {
    const std::size_t i = 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x));
    return {static_cast<unsigned char>(rgb[i]), static_cast<unsigned char>(rgb[i + 1]), static_cast<unsigned char>(rgb[i + 2])};
  }
  std::map<std::array<unsigned char, 3>, long> Colours() const {
    std::map<std::array<unsigned char, 3>, long> c;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) ++c[At(x, y)];
    return c;
  }
};

Ppm DecodePcx(const Scratch& s, const std::string& file) {
  const RunResult r = s.Run({"pcxtoppm", file});
  EXPECT_EQ(r.status, 0) << r.err;
  Ppm p;
  int maxval = 0, used = 0;
  if (std::sscanf(r.out.c_str(), "P6 %d %d %d%n", &p.width, &p.height, &maxval, &used) != 3) {
    ADD_FAILURE() << "no PPM";
    return p;
  }
  p.rgb = r.out.substr(static_cast<std::size_t>(used) + 1);
  EXPECT_EQ(p.rgb.size(), 3u * static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height));
  return p;
}

std::vector<std::string> VelgraSwitches(const std::string& widths = "/WABCDEFGH") {
  return {"/CKKKKKKKK", "/S00000000", widths, "/PQORTAVEX.PGL"};
}

RunResult Printgl(const Scratch& s, std::vector<std::string> args, const std::vector<std::string>& env = {}) {
  args.insert(args.begin(), kPrintgl);
  return s.Run(args, env);
}

// The measuring run and what VELGRA makes of it: L = w,h with w = b - a + 0.05, h = d - c + 0.05.
// It measures QORTAVEX.PGL.
struct Measure {
  std::vector<double> extent;
  std::string w, h;
};
Measure MeasureAsVelgra(const Scratch& s) {
  std::vector<std::string> args = {"/FS", "/Dnul", "/M1", "/O3"};
  for (const auto& a : VelgraSwitches()) args.push_back(a);
  const RunResult r = Printgl(s, args);
  EXPECT_EQ(r.status, 0) << r.err;
  Measure m;
  m.extent = ReadAsVelgra(r.out);
  // In singles, as VELGRA keeps them, written in its classic number text.
  const auto single = [&](std::size_t i) { return static_cast<float>(m.extent[i]); };
  m.w = velgra::RealText(single(1) - single(0) + 0.05f);
  m.h = velgra::RealText(single(3) - single(2) + 0.05f);
  return m;
}

// Characters U+2801 to U+28FF in UTF-8.
int CountBraille(const std::string& s) {
  int n = 0;
  for (std::size_t i = 0; i + 2 < s.size(); ++i)
    if (static_cast<unsigned char>(s[i]) == 0xE2 && (static_cast<unsigned char>(s[i + 1]) & 0xFC) == 0xA0 &&
        !(static_cast<unsigned char>(s[i + 1]) == 0xA0 && static_cast<unsigned char>(s[i + 2]) == 0x80))
      ++n;
  return n;
}

// Skips the test (from its body) when a tool it needs is not installed.
#define NEED_TOOLS(...)                                             \
  for (const char* tool : {__VA_ARGS__})                            \
    if (!HaveProgram(tool)) GTEST_SKIP() << tool << " is not installed"

TEST(PrintglRun, WholePageEpsRendersInGhostscript) {
  NEED_TOOLS("gs");
  for (const bool portrait : {false, true}) {
    SCOPED_TRACE(portrait ? "portrait" : "landscape");
    Scratch s;
    s.Write("QORTAVEX.PGL", sample::WholePlot(300, portrait));
    std::vector<std::string> args = {"/FS", "/Dwhole.eps", "/M1", "/O3"};
    for (const auto& a : VelgraSwitches()) args.push_back(a);
    args.push_back("/XS");
    const RunResult r = Printgl(s, args);
    ASSERT_EQ(r.status, 0) << r.err;
    Box page;
    ASSERT_TRUE(FindBox(s.Read("whole.eps"), "%%BoundingBox:", page));
    if (!portrait) {
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(page.x1, 792);
      EXPECT_EQ(page.y1, 612);
    } else {
      // VELGRA places a portrait frame by the landscape sheet's width: a 14 cm frame runs off the
      // right edge of a portrait letter page, and the page grows to hold it.
      EXPECT_NE(r.err.find("the drawing runs off the page; the page is grown to hold it"), std::string::npos);
      EXPECT_GT(page.x1, 612);
      EXPECT_EQ(page.y1, 792);
    }
    // The ink ghostscript sees is the extent the report gives.
    const Box ink = GsInk(s, "whole.eps");
    const std::vector<double> e = ReadAsVelgra(r.out);
    EXPECT_NEAR(ink.x0, e[0] * 72, 1.0);
    EXPECT_NEAR(ink.x1, e[1] * 72, 1.0);
    EXPECT_NEAR(ink.y0, e[2] * 72, 1.0);
    EXPECT_NEAR(ink.y1, e[3] * 72, 1.0);
    EXPECT_GT(ink.x0, 0);
    EXPECT_LT(ink.x1, page.x1);
  }
}

TEST(PrintglRun, TrimmedEpsHoldsTheDrawingWithItsMargins) {
  NEED_TOOLS("gs");
  Scratch s;
  s.Write("QORTAVEX.PGL", sample::WholePlot(300));
  const Measure m = MeasureAsVelgra(s);
  std::vector<std::string> args = {"/FS", "/Dtrim.eps", "/LF" + m.w + "," + m.h + ",0.05,0.05", "/M1", "/O3"};
  for (const auto& a : VelgraSwitches()) args.push_back(a);
  args.push_back("/XS");
  const RunResult r = Printgl(s, args);
  ASSERT_EQ(r.status, 0) << r.err;
  Box box;
  ASSERT_TRUE(FindBox(s.Read("trim.eps"), "%%HiResBoundingBox:", box));
  const double width = (std::stod(m.w) + 0.1) * 72, height = (std::stod(m.h) + 0.1) * 72;
  EXPECT_NEAR(box.x1, width, 0.01);
  EXPECT_NEAR(box.y1, height, 0.01);
  // 0.025 inch of the window and 0.05 of margin on every side: 5.4 points.
  const Box ink = GsInk(s, "trim.eps");
  EXPECT_NEAR(ink.x0, 5.4, 1.0);
  EXPECT_NEAR(ink.y0, 5.4, 1.0);
  EXPECT_NEAR(width - ink.x1, 5.4, 1.0);
  EXPECT_NEAR(height - ink.y1, 5.4, 1.0);
  // The second run reports its window first, and the extent on the ninth line.
  EXPECT_NE(r.out.find("Print window"), std::string::npos);
  const std::vector<double> again = ReadAsVelgra(r.out);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(again[static_cast<std::size_t>(i)], m.extent[static_cast<std::size_t>(i)], 1e-4);
}

TEST(PrintglRun, PcxDecodesAtTheTrimmedSizeInBlackAndWhite) {
  NEED_TOOLS("pcxtoppm");
  for (const bool portrait : {false, true}) {
    SCOPED_TRACE(portrait ? "portrait" : "landscape");
    Scratch s;
    s.Write("QORTAVEX.PGL", sample::WholePlot(300, portrait));
    const Measure m = MeasureAsVelgra(s);
    // VELGRA: O3 and w,h with margins in portrait; O2 and h,w without them in landscape.
    const std::string window = portrait ? m.w + "," + m.h + ",0.05,0.05" : m.h + "," + m.w;
    std::vector<std::string> args = {"/FZ300,300", "/Dfig.pcx", "/MF1.0", portrait ? "/O3" : "/O2", "/L" + window};
    for (const auto& a : VelgraSwitches()) args.push_back(a);
    args.push_back("/XS");
    const RunResult r = Printgl(s, args);
    ASSERT_EQ(r.status, 0) << r.err;
    const Ppm p = DecodePcx(s, "fig.pcx");
    const double margin = portrait ? 0.1 : 0;
    EXPECT_EQ(p.width, static_cast<int>(std::lround((std::stod(m.w) + margin) * 300)));
    EXPECT_EQ(p.height, static_cast<int>(std::lround((std::stod(m.h) + margin) * 300)));
    const auto colours = p.Colours();
    ASSERT_EQ(colours.size(), 2u);
    const std::array<unsigned char, 3> white{255, 255, 255}, black{0, 0, 0};
    ASSERT_TRUE(colours.count(black) && colours.count(white));
    EXPECT_GT(colours.at(white), colours.at(black));  // paper is white and ink is black
    // Tight: ink within a few pixels of every edge, none on it.
    int left = p.width, right = -1, top = p.height, bottom = -1;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        if (p.At(x, y) == black) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    const int expected = static_cast<int>(std::lround((0.025 + margin / 2) * 300));
    EXPECT_NEAR(left, expected, 2);
    EXPECT_NEAR(p.width - 1 - right, expected, 2);
    EXPECT_NEAR(top, expected, 2);
    EXPECT_NEAR(p.height - 1 - bottom, expected, 2);
  }
}

// One line of a report, from its label on.
std::string ReportLine(const std::string& report, const std::string& label) {
  const auto at = report.find(label);
  return at == std::string::npos ? "" : report.substr(at, report.find('\n', at) - at);
}

TEST(PrintglRun, TrimIsTheTwoStepOutputOfVelgra) {
  // VELGRA's trimmed EPS and PCX: the measuring run, then the window it makes of the report. One
  // run with --trim writes the same bytes.
  for (const bool portrait : {false, true}) {
    for (const bool pcx : {false, true}) {
      SCOPED_TRACE(std::string(portrait ? "portrait " : "landscape ") + (pcx ? "pcx" : "eps"));
      Scratch s;
      s.Write("QORTAVEX.PGL", sample::WholePlot(300, portrait));
      const Measure m = MeasureAsVelgra(s);
      std::vector<std::string> two;
      if (!pcx)
        two = {"/FS", "/Dtwo", "/LF" + m.w + "," + m.h + ",0.05,0.05", "/M1", "/O3"};
      else if (portrait)
        two = {"/FZ300,300", "/Dtwo", "/MF1.0", "/O3", "/L" + m.w + "," + m.h + ",0.05,0.05"};
      else
        two = {"/FZ300,300", "/Dtwo", "/MF1.0", "/O2", "/L" + m.h + "," + m.w};
      for (const auto& a : VelgraSwitches()) two.push_back(a);
      two.push_back("/XS");
      const RunResult second = Printgl(s, two);
      ASSERT_EQ(second.status, 0) << second.err;
      const RunResult one =
          Printgl(s, {"--trim", "-f", pcx ? "pcx" : "eps", "-o", "one", "/CKKKKKKKK", "/WABCDEFGH", "QORTAVEX.PGL"});
      ASSERT_EQ(one.status, 0) << one.err;
      const std::string expected = s.Read("two");
      ASSERT_GT(expected.size(), 128u);
      EXPECT_TRUE(s.Read("one") == expected) << "the files differ";
      for (const char* label : {"Print window", "Drawing extent"})
        EXPECT_EQ(ReportLine(one.out, label), ReportLine(second.out, label));
    }
  }
}

TEST(PrintglRun, A4PagesInEveryFormat) {
  Scratch s;
  s.Write("plot.pgl", sample::WholePlot(100));
  // 297 x 210 mm: 841.89 x 595.28 points.
  const RunResult eps = Printgl(s, {"--paper", "a4", "-o", "a4.eps", "plot.pgl"});
  ASSERT_EQ(eps.status, 0) << eps.err;
  EXPECT_EQ(eps.err, "");
  const std::string a4 = s.Read("a4.eps");
  Box box;
  ASSERT_TRUE(FindBox(a4, "%%BoundingBox:", box));
  EXPECT_EQ(box.x1, 842);
  EXPECT_EQ(box.y1, 596);
  ASSERT_TRUE(FindBox(a4, "%%HiResBoundingBox:", box));
  EXPECT_EQ(box.x1, 841.89);
  EXPECT_EQ(box.y1, 595.28);
  EXPECT_NE(eps.out.find("Page           : landscape, A4 297 x 210 mm, magnification 1\n"), std::string::npos);
  // The environment's paper gives the same file; --paper overrides it.
  ASSERT_EQ(Printgl(s, {"-o", "env.eps", "plot.pgl"}, {"VELGRA_PAPER=a4"}).status, 0);
  EXPECT_TRUE(s.Read("env.eps") == a4);
  const RunResult letter = Printgl(s, {"--paper", "letter", "-o", "letter.eps", "plot.pgl"}, {"VELGRA_PAPER=a4"});
  ASSERT_EQ(letter.status, 0);
  ASSERT_TRUE(FindBox(s.Read("letter.eps"), "%%BoundingBox:", box));
  EXPECT_EQ(box.x1, 792);
  EXPECT_NE(letter.out.find("Page           : landscape, 11 x 8.5 in, magnification 1\n"), std::string::npos);

  ASSERT_EQ(Printgl(s, {"--paper=a4", "-f", "png", "--dpi", "50", "-o", "a4.png", "plot.pgl"}).status, 0);
  const std::string png = s.Read("a4.png");
  ASSERT_GT(png.size(), 24u);
  auto be32 = [&](std::size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(be32(16), 585);  // 11.69 x 8.27 inches at 50 dpi
  EXPECT_EQ(be32(20), 413);

  ASSERT_EQ(Printgl(s, {"--paper", "A4", "-f", "pdf", "-o", "a4.pdf", "plot.pgl"}).status, 0);
  if (HaveProgram("gs")) {
    // Ghostscript's page size of the PDF.
    const RunResult size = s.Run({"gs", "-q", "-dNODISPLAY", "-dNOSAFER", "-dNOPAUSE", "-dBATCH", "-c",
                                  "(a4.pdf) (r) file runpdfbegin 1 pdfgetpage /MediaBox pget pop == quit"});
    Box media;
    ASSERT_EQ(std::sscanf(size.out.c_str(), "[%lf %lf %lf %lf]", &media.x0, &media.y0, &media.x1, &media.y1), 4)
        << size.out << size.err;
    EXPECT_NEAR(media.x1, 841.89, 0.01);
    EXPECT_NEAR(media.y1, 595.28, 0.01);
  }
}

TEST(PrintglRun, ColourDrawsInTheScreensPenColours) {
  NEED_TOOLS("pcxtoppm");
  Scratch s;
  s.Write("plot.pgl", sample::WholePlot(300));
  const RunResult r = Printgl(s, {"--colour", "-f", "pcx", "--dpi", "100", "--trim", "-o", "fig.pcx", "plot.pgl"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::set<std::array<unsigned char, 3>> seen;
  for (const auto& [c, n] : DecodePcx(s, "fig.pcx").Colours()) seen.insert(c);
  // Paper and pens 1 to 7 (pen 1 black on paper).
  const std::set<std::array<unsigned char, 3>> expected = {
      {255, 255, 255}, {0, 0, 0},       {0x55, 0xFF, 0xFF}, {0xFF, 0x55, 0x55},
      {0xFF, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0xFF, 0xFF, 0x55}, {0xAA, 0x00, 0xAA}};
  EXPECT_EQ(seen, expected);
}

TEST(PrintglRun, CommandLinesForPeopleAndScripts) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;  // on standard error, or standard output when the status is 0
  };
  const std::vector<Case> cases = {
      {{"--paper", "a3", "plot.pgl"}, 1, "printgl: --paper a3: the paper is letter or a4\n"},
      {{"plot.pgl", "-o"}, 1, "printgl: -o needs a value (printgl --help)\n"},
      {{"--trim", "/LF1,1", "plot.pgl"}, 1, "give one of them"},
      {{"--bogus", "plot.pgl"}, 1, "unknown option \"--bogus\""},
      {{"-f", "eps"}, 1, "no plot file"},
      {{"--version"}, 0, "printgl 1.0 -- HP-GL converter (VELGRA)\n"},
      {{"--help"}, 0, "Usage: printgl [option ...] <plot file>"},
      {{"missing.pgl"}, 2, "cannot read the plot file missing.pgl: No such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    Scratch s;
    s.Write("plot.pgl", sample::WholePlot(10));
    const RunResult r = Printgl(s, c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE((c.status == 0 ? r.out : r.err).find(c.message), std::string::npos) << r.out << r.err;
    EXPECT_FALSE(s.Exists("plot.eps"));
  }
  // A bare plot file, also an absolute path: the output takes its name.
  Scratch s;
  s.Write("plot.pgl", sample::WholePlot(10));
  const RunResult bare = Printgl(s, {s.Path("plot.pgl")});
  ASSERT_EQ(bare.status, 0) << bare.err;
  EXPECT_EQ(s.Read("plot.eps").rfind("%!PS-Adobe-3.0 EPSF-3.0", 0), 0u);
  // -f ps is the whole page, as -f eps without --trim.
  ASSERT_EQ(Printgl(s, {"-f", "eps", "plot.pgl"}).status, 0);
  ASSERT_EQ(Printgl(s, {"-f", "ps", "plot.pgl"}).status, 0);
  EXPECT_TRUE(s.Read("plot.ps") == s.Read("plot.eps"));
  // The EPS title is the plot file as it was given, or --title's text; nothing else changes.
  auto title = [&](const std::string& file) {
    const std::string eps = s.Read(file);
    const auto at = eps.find("\n%%Title: ") + 10;
    return eps.substr(at, eps.find('\n', at) - at);
  };
  EXPECT_EQ(title("plot.eps"), "plot.pgl");
  ASSERT_EQ(Printgl(s, {"--title", "QORTAVEX.PGL", "-o", "t1.eps", "plot.pgl"}).status, 0);
  ASSERT_EQ(Printgl(s, {"--title=a (b)", "-o", "t2.eps", "plot.pgl"}).status, 0);
  EXPECT_EQ(title("t1.eps"), "QORTAVEX.PGL");
  EXPECT_EQ(title("t2.eps"), "a ?b?");
  std::string renamed = s.Read("t1.eps");
  renamed.replace(renamed.find("QORTAVEX.PGL"), 12, "plot.pgl");
  EXPECT_TRUE(renamed == s.Read("plot.eps"));
}

TEST(PrintglRun, PcxInColourKeepsThePenColours) {
  NEED_TOOLS("pcxtoppm");
  Scratch s;
  s.Write("plot.pgl", sample::WholePlot(300));
  const RunResult r = Printgl(s, {"/FZ100", "/Dfig.pcx", "/CRGBYKKKK", "/LF7,7.2", "/Pplot.pgl"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string raw = s.Read("fig.pcx");
  ASSERT_GT(raw.size(), 128u);
  EXPECT_EQ(raw[65], 4);  // four planes
  const Ppm p = DecodePcx(s, "fig.pcx");
  EXPECT_EQ(p.width, 700);
  EXPECT_EQ(p.height, 720);
  const auto colours = p.Colours();
  // Paper, the tics and numbers (pen 1), the frame (2), the data (3), the dashes (4), black pens.
  const std::set<std::array<unsigned char, 3>> expected = {
      {255, 255, 255}, {204, 0, 0}, {0, 136, 0}, {0, 0, 204}, {221, 187, 0}, {0, 0, 0}};
  std::set<std::array<unsigned char, 3>> seen;
  for (const auto& [c, n] : colours) seen.insert(c);
  EXPECT_EQ(seen, expected);
  int greens = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.At(x, y) == std::array<unsigned char, 3>{0, 136, 0}) ++greens;
  EXPECT_GT(greens, 4 * 550);  // four sides of about 5.5 inches at 100 dpi
}

TEST(PrintglRun, MonochromePcxPolarityIsPinned) {
  // A set bit is white paper, a clear bit black ink; the palette says the same.
  Scratch s;
  s.Write("dot.pgl", "IN;SP 1;PA 1016,1016;PD;PA 1016,1016;PU;");
  const RunResult r = Printgl(s, {"/FZ100", "/Ddot.pcx", "/CK", "/WH", "/LF0.16,0.08", "/Pdot.pgl"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string raw = s.Read("dot.pcx");
  ASSERT_GE(raw.size(), 128u + 8u);
  EXPECT_EQ(raw[3], 1);   // one bit a pixel
  EXPECT_EQ(raw[65], 1);  // one plane
  EXPECT_EQ(raw.substr(16, 6), std::string("\x00\x00\x00\xff\xff\xff", 6));
  const int width = 16, height = 8;
  EXPECT_EQ(static_cast<unsigned char>(raw[8]) + 1, width);
  EXPECT_EQ(static_cast<unsigned char>(raw[10]) + 1, height);
  // Decode the runs: two bytes a row; the dot of 0.9 mm is a few pixels in the middle.
  std::vector<unsigned char> bytes;
  for (std::size_t i = 128; i < raw.size();) {
    const auto b = static_cast<unsigned char>(raw[i++]);
    if ((b & 0xC0) == 0xC0) {
      bytes.insert(bytes.end(), b & 0x3F, static_cast<unsigned char>(raw[i++]));
    } else {
      bytes.push_back(b);
    }
  }
  ASSERT_EQ(bytes.size(), 2u * height);
  int ink = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (!(bytes[static_cast<std::size_t>(2 * y + x / 8)] & (0x80 >> (x % 8)))) {
        ++ink;
        EXPECT_NEAR(x, 7.5, 2);
        EXPECT_NEAR(y, 3.5, 2);
      }
  EXPECT_GE(ink, 1);
  if (HaveProgram("pcxtoppm")) {
    const Ppm p = DecodePcx(s, "dot.pcx");
    EXPECT_EQ(p.At(0, 0), (std::array<unsigned char, 3>{255, 255, 255}));
  }
}

TEST(PrintglRun, AWhitePenPaintsPaperInBlackAndWhite) {
  NEED_TOOLS("pcxtoppm");
  Scratch s;
  // A black line, crossed by a white one in its middle.
  s.Write("plot.pgl", "IN;SP1;PA 1016,1016;PD;PA 3048,1016;PU;SP2;PA 2032,900;PD;PA 2032,1100;PU;");
  const RunResult r = Printgl(s, {"/FZ100", "/Dfig.pcx", "/CKW", "/WHH", "/LF2.2,0.3", "/Pplot.pgl"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(s.Read("fig.pcx")[65], 1);  // still black and white
  const Ppm p = DecodePcx(s, "fig.pcx");
  const std::array<unsigned char, 3> white{255, 255, 255}, black{0, 0, 0};
  EXPECT_EQ(p.At(60, 13), black);
  EXPECT_EQ(p.At(110, 13), white);
  EXPECT_EQ(p.At(160, 13), black);
}

TEST(PrintglRun, DamagedPlotFilesGiveAClearError) {
  struct Case {
    std::string name, text, message;
  };
  const std::vector<Case> cases = {
      {"binary", "IN;SP 1;\r\nPA 10,20 PD;\r\nPA\x01\x02\xff", "plot.pgl, line 3, column 3: unexpected character code 1"},
      {"cut label", "IN;SP 1;PA 0,0;LBunfinished", "line 1, column 16: the text of LB does not end"},
      {"empty", "", "plot.pgl holds no HP-GL commands"},
      {"text", "Dear plotter,\nplease draw.\n", "plot.pgl, line 1, column 3: wrong number of parameters for AR: 0"},
      {"counts", "IN;IP 1,2,3;", "wrong number of parameters for IP: 3"},
      {"absurd scale", "IN;SP 1;IP 0,0,10000,7000;SC 0,1E-300,0,1E-300;PA 0,0;PD 1,1;PU;",
       "a coordinate beyond any page after scaling"},
      {"infinite scale", "IN;SP 1;IP 0,0,10000,7000;SC 0,1E-320,0,1;PA 0,0;PD 1,1;PU;",
       "a coordinate beyond any page after scaling"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch s;
    s.Write("plot.pgl", c.text);
    const RunResult r = Printgl(s, {"/FS", "/Dout.eps", "/Pplot.pgl"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    if (!c.text.empty()) {
      EXPECT_NE(r.err.find("-- the plot file is damaged or is not HP-GL"), std::string::npos);
    }
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(s.Exists("out.eps"));
  }
  Scratch s;
  // A FIFO nobody writes must not hold printgl in its open.
  ASSERT_EQ(::mkfifo(s.Path("fifo.pgl").c_str(), 0600), 0);
  const RunResult fifo = Printgl(s, {"/FS", "/Dout.eps", "/Pfifo.pgl"});
  EXPECT_EQ(fifo.status, 2);
  EXPECT_NE(fifo.err.find("cannot read the plot file fifo.pgl: not a regular file"), std::string::npos)
      << fifo.err;
  const RunResult missing = Printgl(s, {"/FS", "/Pnone.pgl"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("cannot read the plot file none.pgl: No such file"), std::string::npos) << missing.err;
  const RunResult bad = Printgl(s, {"/FQ", "/Pnone.pgl"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("bad switch \"/FQ\""), std::string::npos);
  const RunResult usage = Printgl(s, {});
  EXPECT_EQ(usage.status, 0);
  EXPECT_NE(usage.out.find("Usage: printgl"), std::string::npos);
}

// The plot file cut short between the run that measures a bitmap and the run that draws it: the
// warning printgl writes between the two is held in a full pipe while the file is truncated.
TEST(PrintglRun, APlotFileCutShortWhileReadIsAnErrorWithNoOutputLeft) {
  std::string plot = "IN;SP 1;EA 1,1;PA 0,0;PD";
  for (int i = 0; i < 4000; ++i) plot += " " + std::to_string(i * 2) + "," + std::to_string((i * 37) % 5000);
  plot += ";PU;\n";
  struct Case {
    std::string format, output;
    off_t keep;  // bytes of the plot left
  };
  const std::vector<Case> cases = {
      {"/FZ100", "out.pcx", 0}, {"/FZ100", "out.pcx", 10000}, {"/FPNG50", "out.png", 5000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output + " cut to " + std::to_string(c.keep));
    Scratch s;
    s.Write("plot.pgl", plot);
    int pipeFds[2];
    ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
    // Fill the pipe, then let writes to it block again.
    ::fcntl(pipeFds[1], F_SETFL, O_NONBLOCK);
    std::size_t filler = 0;
    while (::write(pipeFds[1], "x", 1) == 1) ++filler;
    ::fcntl(pipeFds[1], F_SETFL, 0);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addchdir_np(&actions, s.Path("").c_str());
    std::vector<std::string> args = {kPrintgl, c.format, "/D" + c.output, "/LF3,3", "/Pplot.pgl"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, kPrintgl.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);

    // Wait until it stands in a write to its stderr (syscall 1 on fd 2): the first run is over.
    const std::string syscallFile = "/proc/" + std::to_string(pid) + "/syscall";
    bool waiting = false;
    for (int i = 0; i < 20000 && !waiting; ++i) {
      std::ifstream in(syscallFile);
      std::string number, fd;
      in >> number >> fd;
      waiting = number == "1" && fd == "0x2";
      if (!waiting) ::usleep(1000);
    }
    EXPECT_TRUE(waiting);
    ASSERT_EQ(::truncate(s.Path("plot.pgl").c_str(), c.keep), 0);

    std::string err;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) err.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    ASSERT_GE(err.size(), filler);
    err.erase(0, filler);
    EXPECT_EQ(err,
              "printgl: warning: plot.pgl, line 1, column 9: EA skipped (not supported)\n"
              "printgl: cannot read the plot file plot.pgl: it was cut short while being read\n");
    // Nothing but the plot is left in the directory: no output and no temporary.
    std::vector<std::string> names;
    if (DIR* d = ::opendir(s.Path("").c_str())) {
      while (const dirent* e = ::readdir(d))
        if (e->d_name[0] != '.') names.emplace_back(e->d_name);
      ::closedir(d);
    }
    EXPECT_EQ(names, std::vector<std::string>{"plot.pgl"});
  }
}

// printgl itself loads no cairo; what needs it goes on to printgl-cairo, and without that the run
// says so while EPS still works.
TEST(PrintglRun, FormatsDrawnThroughCairoGoOnToPrintglCairo) {
  Scratch s;
  const RunResult loaded = s.Run({kPrintgl, "--version"}, {"LD_TRACE_LOADED_OBJECTS=1"});
  EXPECT_NE(loaded.out.find("libc.so"), std::string::npos) << loaded.out;
  EXPECT_EQ(loaded.out.find("libcairo"), std::string::npos) << loaded.out;
  EXPECT_EQ(loaded.out.find("libpng"), std::string::npos) << loaded.out;

  s.Write("plot.pgl", "IN;SP1;PA0,0;PD1000,1000;PU;");
  ASSERT_EQ(s.Run({"/bin/cp", kPrintgl, s.Path("alone")}).status, 0);
  const RunResult eps = s.Run({s.Path("alone"), "/FS", "/Dp.eps", "/Pplot.pgl"});
  EXPECT_EQ(eps.status, 0) << eps.err;
  EXPECT_TRUE(s.Exists("p.eps"));
  for (const std::string format : {"/FZ100", "/FPNG50", "/FSVG", "/FPDF"}) {
    SCOPED_TRACE(format);
    const RunResult r = s.Run({s.Path("alone"), format, "/Dout", "/Pplot.pgl"});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, "printgl: cannot run printgl-cairo: No such file or directory\n");
    EXPECT_FALSE(s.Exists("out"));
  }
  const RunResult pcx = s.Run({kPrintgl, "/FZ100", "/Dout.pcx", "/Pplot.pgl"});
  EXPECT_EQ(pcx.status, 0) << pcx.err;
  EXPECT_EQ(s.Read("out.pcx").substr(0, 1), "\x0a");
}

TEST(PrintglRun, Hp2xxReadsOurPlots) {
  NEED_TOOLS("hp2xx");
  for (const bool portrait : {false, true}) {
    SCOPED_TRACE(portrait ? "portrait" : "landscape");
    Scratch s;
    s.Write("plot.pgl", sample::WholePlot(300, portrait));
    const RunResult r = s.Run({"hp2xx", "-m", "eps", "-t", "-f", "h.eps", "plot.pgl"});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string log = r.out + r.err;
    EXPECT_NE(log.find("HPGL command(s) ignored: 0"), std::string::npos) << log;
    EXPECT_NE(log.find("Unexpected event(s):  0"), std::string::npos) << log;
    EXPECT_GT(s.Read("h.eps").size(), 1000u);
  }
}

TEST(PrintglRun, PngSvgAndPdf) {
  Scratch s;
  s.Write("plot.pgl", sample::WholePlot(100));
  ASSERT_EQ(Printgl(s, {"/FPNG50", "/Dp.png", "/Pplot.pgl"}).status, 0);
  const std::string png = s.Read("p.png");
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  auto be32 = [&](std::size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(be32(16), 550);  // the page, 11 x 8.5 inches at 50 dpi
  EXPECT_EQ(be32(20), 425);
  ASSERT_EQ(Printgl(s, {"/FSVG", "/Dp.svg", "/Pplot.pgl"}).status, 0);
  const std::string svg = s.Read("p.svg");
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("<path"), std::string::npos);
  ASSERT_EQ(Printgl(s, {"/FPDF", "/Dp.pdf", "/Pplot.pgl"}).status, 0);
  EXPECT_EQ(s.Read("p.pdf").rfind("%PDF", 0), 0u);
  if (HaveProgram("gs")) {
    const Box pdf = GsInk(s, "p.pdf");
    ASSERT_EQ(Printgl(s, {"/FS", "/Dp.eps", "/Pplot.pgl"}).status, 0);
    const Box eps = GsInk(s, "p.eps");
    EXPECT_NEAR(pdf.x0, eps.x0, 1.0);
    EXPECT_NEAR(pdf.y1, eps.y1, 1.0);
  }
}

TEST(PrintglRun, PreviewWithoutWaitingPrintsBrailleCells) {
  Scratch s;
  s.Write("plot.pgl", sample::WholePlot(100));
  const RunResult r = Printgl(s, {"/FT", "/XS", "/Pplot.pgl"}, {"COLUMNS=60", "LINES=20"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("\x1b[?1049h"), std::string::npos);
  int lines = 0;
  for (char c : r.out) lines += c == '\n';
  EXPECT_GT(CountBraille(r.out), 100);
  EXPECT_EQ(lines, 20);  // 19 rows of cells above the prompt line, then the prompt
}

TEST(PrintglRun, PreviewFollowsVelgrasGraphScreenChoice) {
  Scratch s;
  s.Write("plot.pgl", sample::WholePlot(100));
  const RunResult sixel = Printgl(s, {"/FT", "/XS", "/Pplot.pgl"}, {"COLUMNS=60", "LINES=20", "VELGRA_GRAPH=sixel"});
  ASSERT_EQ(sixel.status, 0) << sixel.err;
  const std::size_t start = sixel.out.find("\x1bP0;1;0q");
  ASSERT_NE(start, std::string::npos);
  EXPECT_NE(sixel.out.find("\x1b\\", start), std::string::npos);
  EXPECT_EQ(CountBraille(sixel.out), 0);
  // A picture of 600 x 380 pixels at most (60 x 19 cells of 10 x 20) in its raster attributes.
  int w = 0, h = 0;
  ASSERT_EQ(std::sscanf(sixel.out.c_str() + start, "\x1bP0;1;0q\"1;1;%d;%d", &w, &h), 2);
  EXPECT_TRUE((w == 600 && h <= 380) || (h == 380 && w <= 600)) << w << "x" << h;

  const RunResult kitty = Printgl(s, {"/FT", "/XS", "/Pplot.pgl"}, {"COLUMNS=60", "LINES=20", "VELGRA_GRAPH=kitty"});
  EXPECT_NE(kitty.out.find("\x1b_Ga=T,f=100"), std::string::npos);
  const RunResult cells = Printgl(s, {"/FT", "/XS", "/Pplot.pgl"}, {"COLUMNS=60", "LINES=20", "VELGRA_GRAPH=quadrant", "TERM=xterm-kitty"});
  EXPECT_GT(CountBraille(cells.out), 100);
}

TEST(PrintglRun, PreviewInATerminalWaitsForAKey) {
  NEED_TOOLS("tmux");
  Scratch s;
  s.Write("plot.pgl", sample::WholePlot(100));
  const std::string socket = "printgl-test-" + std::to_string(::getpid());
  auto tmux = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"tmux", "-L", socket});
    return s.Run(args);
  };
  ASSERT_EQ(tmux({"new-session", "-d", "-x", "80", "-y", "24", "-c", s.Path(""),
                  kPrintgl + " /FT /Pplot.pgl; echo ENDED; sleep 30"})
                .status,
            0);
  std::string screen;
  for (int i = 0; i < 50 && screen.find("press any key") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    screen = tmux({"capture-pane", "-p"}).out;
  }
  EXPECT_NE(screen.find("press any key"), std::string::npos) << screen;
  EXPECT_GT(CountBraille(screen), 100) << screen;
  EXPECT_EQ(screen.find("ENDED"), std::string::npos);
  tmux({"send-keys", "x"});
  for (int i = 0; i < 50 && screen.find("ENDED") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    screen = tmux({"capture-pane", "-p"}).out;
  }
  EXPECT_NE(screen.find("ENDED"), std::string::npos) << screen;
  tmux({"kill-server"});
}

}  // namespace
}  // namespace printgl
