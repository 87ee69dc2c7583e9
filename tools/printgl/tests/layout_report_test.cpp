#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/number_format.h"
#include "layout.h"
#include "options.h"
#include "plotter.h"
#include "report.h"
#include "sample_plot.h"
#include "velgra_report.h"

namespace printgl {
namespace {

using checks::ReadAsVelgra;

// A line from (1, 1) to (2, 1.5) inches on the sheet, pen 1.
const std::string kLine = "IN;SP 1;PA 1016,1016;PD;PA 2032,1524;PU;";

Options WithArgs(std::vector<std::string> args) {
  args.push_back("/Pplot");
  return ParseOptions(args);
}

TEST(Layout, TheExtentHoldsHalfThePenWidth) {
  const Layout l = MakeLayout(RunPlot(kLine), WithArgs({"/WD"}));  // 0.5 mm
  ASSERT_TRUE(l.hasInk);
  const double half = 0.25 / 25.4;
  EXPECT_NEAR(l.ink.x0, 1 - half, 1e-6);
  EXPECT_NEAR(l.ink.x1, 2 + half, 1e-6);
  EXPECT_NEAR(l.ink.y0, 1 - half, 1e-6);
  EXPECT_NEAR(l.ink.y1, 1.5 + half, 1e-6);
  EXPECT_FALSE(l.portrait);
  EXPECT_EQ(l.frame.Width(), 11);
  EXPECT_EQ(l.frame.Height(), 8.5);
}

TEST(Layout, OrientationAndMagnification) {
  // A portrait plot is upright on a portrait page: its own coordinates.
  const Layout up = MakeLayout(RunPlot("IN;RO 90;" + kLine.substr(3)), WithArgs({"/WA"}));
  EXPECT_TRUE(up.portrait);
  EXPECT_EQ(up.pageWidth, 8.5);
  EXPECT_NEAR(up.ink.x0 + 0.1 / 25.4, 1, 1e-6);
  EXPECT_NEAR(up.ink.y1 - 0.1 / 25.4, 1.5, 1e-6);
  // Forced onto a landscape page it lies turned, as on the plotter: its x runs up the page.
  const Layout turned = MakeLayout(RunPlot("IN;RO 90;" + kLine.substr(3)), WithArgs({"/WA", "/O2"}));
  EXPECT_FALSE(turned.portrait);
  EXPECT_NEAR(turned.ink.y0 + 0.1 / 25.4, 1, 1e-6);
  EXPECT_NEAR(turned.ink.x1 - 0.1 / 25.4, 11 - 1, 1e-6);
  // Magnification scales the drawing from the page corner, not the pens.
  const Layout big = MakeLayout(RunPlot(kLine), WithArgs({"/WA", "/MF2.0"}));
  EXPECT_NEAR(big.ink.x0 + 0.1 / 25.4, 2, 1e-6);
  EXPECT_NEAR(big.ink.x1 - 0.1 / 25.4, 4, 1e-6);
}

TEST(Layout, WindowsAreCentredOnTheDrawing) {
  const Drawing d = RunPlot(kLine);
  // Paper terms: on a landscape page the short edge runs up, so 2,3 is 3 across and 2 up.
  const Layout paper = MakeLayout(d, WithArgs({"/WA", "/L2,3,0.1,0.2"}));
  EXPECT_NEAR(paper.window.Width(), 3, 1e-12);
  EXPECT_NEAR(paper.window.Height(), 2, 1e-12);
  EXPECT_NEAR(paper.frame.Width(), 3 + 2 * 0.2, 1e-12);
  EXPECT_NEAR(paper.frame.Height(), 2 + 2 * 0.1, 1e-12);
  EXPECT_NEAR((paper.window.x0 + paper.window.x1) / 2, 1.5, 1e-9);
  EXPECT_NEAR((paper.window.y0 + paper.window.y1) / 2, 1.25, 1e-9);
  // /LF: as the output is seen.
  const Layout seen = MakeLayout(d, WithArgs({"/WA", "/LF2,3,0.1,0.2"}));
  EXPECT_NEAR(seen.window.Width(), 2, 1e-12);
  EXPECT_NEAR(seen.frame.Height(), 3 + 2 * 0.2, 1e-12);
  // A whole page grows to hold a drawing that runs off it.
  const Layout off = MakeLayout(RunPlot("IN;PA -1016,0;PD;PA 0,0;PU;"), WithArgs({"/WA"}));
  EXPECT_TRUE(off.offPage);
  EXPECT_NEAR(off.frame.x0, -1 - 0.1 / 25.4, 1e-6);
  EXPECT_EQ(off.frame.x1, 11);
}

TEST(Layout, A4PaperKeepsThePlotFromTheLowerLeftCorner) {
  struct Case {
    std::string plot;
    std::vector<std::string> args;
    bool portrait;
    double width, height;
    const char* pageLine;
  };
  const std::string up = "IN;RO 90;" + kLine.substr(3);
  const std::vector<Case> cases = {
      {kLine, {}, false, 11, 8.5, "Page           : landscape, 11 x 8.5 in, magnification 1\n"},
      {up, {}, true, 8.5, 11, "Page           : portrait, 8.5 x 11 in, magnification 1\n"},
      {kLine, {"--paper", "a4"}, false, 297 / 25.4, 210 / 25.4,
       "Page           : landscape, A4 297 x 210 mm, magnification 1\n"},
      {up, {"--paper=A4"}, true, 210 / 25.4, 297 / 25.4, "Page           : portrait, A4 210 x 297 mm, magnification 1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pageLine);
    std::vector<std::string> args = c.args;
    args.push_back("/WA");
    const Options o = WithArgs(args);
    const Drawing d = RunPlot(c.plot);
    const Layout l = MakeLayout(d, o);
    EXPECT_EQ(l.portrait, c.portrait);
    EXPECT_NEAR(l.frame.Width(), c.width, 1e-12);
    EXPECT_NEAR(l.frame.Height(), c.height, 1e-12);
    EXPECT_FALSE(l.offPage);
    // The line from (1, 1) to (2, 1.5) inches of the plot's own coordinates on either paper.
    EXPECT_NEAR(l.ink.x0 + 0.1 / 25.4, 1, 1e-6);
    EXPECT_NEAR(l.ink.y1 - 0.1 / 25.4, 1.5, 1e-6);
    const std::string report = Report(d, l, o, "nul");
    EXPECT_NE(report.find(c.pageLine), std::string::npos) << report;
  }
}

TEST(Layout, TrimMakesTheWindowOfTheMeasuringRun) {
  // VELGRA reads the extent from the report as singles and gives w = b - a + 0.05 and h = d - c +
  // 0.05 in its classic number text, with 0.05 inch margins; a landscape PCX gets no margins.
  const Drawing d = RunPlot(kLine);
  const std::vector<double> e = ReadAsVelgra(Report(d, MakeLayout(d, WithArgs({"/WD", "/Dnul"})), WithArgs({"/Dnul"}), "nul"));
  const float a = static_cast<float>(e[0]), b = static_cast<float>(e[1]), c = static_cast<float>(e[2]),
              dd = static_cast<float>(e[3]);
  const double w = std::stod(velgra::RealText(b - a + 0.05f)), h = std::stod(velgra::RealText(dd - c + 0.05f));
  for (const bool pcx : {false, true}) {
    SCOPED_TRACE(pcx ? "pcx" : "eps");
    const Layout l = MakeLayout(d, WithArgs({"/WD", "--trim", "-f", pcx ? "pcx" : "eps"}));
    ASSERT_TRUE(l.windowed);
    EXPECT_NEAR(l.window.Width(), w, 1e-12);
    EXPECT_NEAR(l.window.Height(), h, 1e-12);
    EXPECT_EQ(l.marginX, pcx ? 0 : 0.05);
    EXPECT_EQ(l.marginY, pcx ? 0 : 0.05);
    EXPECT_NEAR((l.window.x0 + l.window.x1) / 2, (l.ink.x0 + l.ink.x1) / 2, 1e-12);
  }
  // A portrait PCX keeps them.
  EXPECT_EQ(MakeLayout(RunPlot("IN;RO 90;" + kLine.substr(3)), WithArgs({"--trim", "-f", "pcx"})).marginX, 0.05);
}

TEST(Report, TheExtentStandsAtTheFixedColumns) {
  for (const bool windowed : {false, true}) {
    SCOPED_TRACE(windowed);
    const Options o = windowed ? WithArgs({"/WA", "/LF2,3,0.05,0.05"}) : WithArgs({"/WA", "/Dnul"});
    const Layout l = MakeLayout(RunPlot(kLine), o);
    const std::string report = Report(RunPlot(kLine), l, o, "nul");
    const std::vector<double> v = ReadAsVelgra(report);
    const double half = 0.1 / 25.4;
    EXPECT_NEAR(v[0], 1 - half, 1e-4);
    EXPECT_NEAR(v[1], 2 + half, 1e-4);
    EXPECT_NEAR(v[2], 1 - half, 1e-4);
    EXPECT_NEAR(v[3], 1.5 + half, 1e-4);
    EXPECT_EQ(report.find("Print window") != std::string::npos, windowed);
  }
}

TEST(Report, ExtentsOfEveryMagnitudeKeepTheirColumns) {
  const std::vector<double> values = {0, -0.3721, 10.1234, -12.5, 123.4567, 999.9, -99.99};
  for (double v : values) {
    Layout l;
    l.hasInk = true;
    l.ink = {v, v, v, v};
    const std::string line = ExtentLine(l);
    EXPECT_EQ(line.size(), 73u) << line;
    EXPECT_EQ(line[36], ' ');
    EXPECT_EQ(line[64], ' ');
    const std::vector<double> r = ReadAsVelgra(std::string(7, '\n') + line + "\n");
    for (double got : r) EXPECT_NEAR(got, v, 0.05) << line;
  }
}

TEST(Report, AnEmptyDrawingReportsZeros) {
  const Options o = WithArgs({"/Dnul"});
  const Drawing d = RunPlot("IN;SP 0;PA 0,0;PD;PA 100,100;PU;");
  const std::vector<double> v = ReadAsVelgra(Report(d, MakeLayout(d, o), o, "nul"));
  EXPECT_EQ(v, (std::vector<double>{0, 0, 0, 0}));
}

}  // namespace
}  // namespace printgl
