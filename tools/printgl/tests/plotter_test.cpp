#include "plotter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "hpgl_reader.h"
#include "sample_plot.h"

namespace printgl {
namespace {

struct P {
  float x, y;
};

std::vector<P> Points(const Drawing& d, const Stroke& s) {
  std::vector<P> p;
  for (std::uint32_t i = 0; i < s.count; ++i)
    p.push_back({d.xy[2 * (s.first + i)], d.xy[2 * (s.first + i) + 1]});
  return p;
}

// The point of the last dot: the tests put the pen down where they want to see it.
P LastDot(const Drawing& d) {
  for (auto s = d.strokes.rbegin(); s != d.strokes.rend(); ++s)
    if (s->count == 1) return Points(d, *s)[0];
  ADD_FAILURE() << "no dot";
  return {0, 0};
}

// Read a chunk at a time, a long PD is still one command drawing one polyline, and its count of
// coordinates is the whole command's.
TEST(Plotter, ALongPenDownIsOneCommandAndOnePolyline) {
  const std::size_t n = 3 * CoordinateChunk / 2 + 7;
  std::string text = "IN;SP 1;PU 0,0;PD";
  for (std::size_t i = 1; i <= n; ++i) text += (i > 1 ? "," : " ") + std::to_string(i) + "," + std::to_string(i % 7);
  const Drawing d = RunPlot(text + ";PU;");
  EXPECT_EQ(d.commands, 5);
  ASSERT_EQ(d.strokes.size(), 1u);
  EXPECT_EQ(d.strokes[0].count, n + 1);
  EXPECT_EQ(d.xy[2 * n], static_cast<float>(n));
  EXPECT_EQ(d.xy[2 * n + 1], static_cast<float>(n % 7));
  try {
    RunPlot(text + ",5;");
    ADD_FAILURE() << "no error";
  } catch (const HpglError& e) {
    EXPECT_NE(std::string(e.what()).find("an odd number of coordinates for PD: " + std::to_string(2 * n + 1)),
              std::string::npos)
        << e.what();
    EXPECT_EQ(e.offset(), 15u);
  }
}

TEST(Plotter, UserUnitsMapOntoP1AndP2) {
  const Drawing d = RunPlot("IN;IP 1000,1000,2000,3000;SC 0,10,0,100;PA 5,50;PD;PR 5,50;PU;PA 0,0;PD;PA 10,0;PU;");
  ASSERT_EQ(d.strokes.size(), 2u);
  const auto a = Points(d, d.strokes[0]);
  ASSERT_EQ(a.size(), 2u);
  EXPECT_FLOAT_EQ(a[0].x, 1500);
  EXPECT_FLOAT_EQ(a[0].y, 2000);
  EXPECT_FLOAT_EQ(a[1].x, 2000);
  EXPECT_FLOAT_EQ(a[1].y, 3000);
  // IP with two points moves P1 and carries P2 along.
  const Drawing e = RunPlot("IN;IP 1000,1000,2000,3000;IP 0,0;SC 0,10,0,100;PA 10,100;PD;PU;");
  EXPECT_FLOAT_EQ(LastDot(e).x, 1000);
  EXPECT_FLOAT_EQ(LastDot(e).y, 2000);
}

TEST(Plotter, ConsecutivePenDownPointsMakeOnePolyline) {
  const Drawing d = RunPlot(sample::Polyline(500));
  // The pen-down dot at the origin on pen 2, then the data set on pen 3.
  ASSERT_EQ(d.strokes.size(), 2u);
  EXPECT_EQ(d.strokes[1].count, 500u);
  EXPECT_EQ(d.strokes[1].pen, 3);
  EXPECT_TRUE(d.warnings.empty());
}

TEST(Plotter, TheWindowClipsThePenPath) {
  const Drawing d =
      RunPlot("IN;IW 0,0,1000,1000;PA -500,500;PD;PA 1500,500;PA 1500,2000;PA 500,2000;PA 500,500;PU;PA 2000,2000;PD;PU;");
  ASSERT_EQ(d.strokes.size(), 2u);
  const auto across = Points(d, d.strokes[0]);
  ASSERT_EQ(across.size(), 2u);
  EXPECT_FLOAT_EQ(across[0].x, 0);
  EXPECT_FLOAT_EQ(across[1].x, 1000);
  const auto back = Points(d, d.strokes[1]);  // enters again at the top edge
  ASSERT_EQ(back.size(), 2u);
  EXPECT_FLOAT_EQ(back[0].y, 1000);
  EXPECT_FLOAT_EQ(back[1].y, 500);
  // IW is in plotter units even while user units are in force.
  const Drawing s = RunPlot("IN;IP 0,0,1000,1000;SC 0,1,0,1;IW 0,0,500,500;PA 0,.2;PD;PA 1,.2;PU;");
  ASSERT_EQ(s.strokes.size(), 1u);
  EXPECT_FLOAT_EQ(Points(s, s.strokes[0])[1].x, 500);
}

TEST(Plotter, RotationTurnsThePlotOnTheSheet) {
  const Drawing d = RunPlot("IN;RO 90;PA 100,200;PD;PA 300,200;PU;SM;PU;SP 0;IN;PA 0,0;");
  EXPECT_EQ(d.rotation, 90);
  const auto p = Points(d, d.strokes.at(0));
  EXPECT_FLOAT_EQ(p[0].x, SheetLong - 200);
  EXPECT_FLOAT_EQ(p[0].y, 100);
  EXPECT_FLOAT_EQ(p[1].y, 300);
  EXPECT_EQ(RunPlot("IN;PA 1,1;PD;PU;").rotation, 0);
}

TEST(Plotter, TicksFollowTheTickLengths) {
  const Drawing d = RunPlot("IN;IP 0,0,10000,8000;TL 1.5 0;PA 500,500 PD;YT;PU;TL-1.5 0;PA 500,500 PD;XT;PU;TL;PA 0,0;XT;");
  std::vector<std::vector<P>> lines;
  for (const Stroke& s : d.strokes)
    if (s.count == 2) lines.push_back(Points(d, s));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_FLOAT_EQ(lines[0][0].x, 500);
  EXPECT_FLOAT_EQ(lines[0][1].x, 650);  // 1.5 % of P2x - P1x, to the right
  EXPECT_FLOAT_EQ(lines[1][0].y, 500);
  EXPECT_FLOAT_EQ(lines[1][1].y, 380);  // negative: 1.5 % of P2y - P1y downwards
  EXPECT_FLOAT_EQ(lines[2][0].y, -40);  // TL alone: half a percent either way
  EXPECT_FLOAT_EQ(lines[2][1].y, 40);
}

TEST(Plotter, CirclesAreDrawnWithTheirChordAngle) {
  const Drawing d = RunPlot("IN;PA 1000,1000;CI 100,60;PD;PU;");
  const auto p = Points(d, d.strokes.at(0));
  ASSERT_EQ(p.size(), 7u);  // six chords of 60 degrees, closed
  EXPECT_FLOAT_EQ(p[0].x, 1100);
  for (const P& q : p) EXPECT_NEAR(std::hypot(q.x - 1000, q.y - 1000), 100, 1e-3);
  EXPECT_FLOAT_EQ(LastDot(d).x, 1000);  // the pen is back at the centre
}

TEST(Plotter, LineTypesAndPens) {
  const Drawing dots = RunPlot("IN;LT0;PA 0,0;PD;PA 100,0,200,0;PU;");
  ASSERT_EQ(dots.strokes.size(), 3u);
  for (const Stroke& s : dots.strokes) EXPECT_EQ(s.count, 1u);

  const Drawing dashed = RunPlot("IN;IP 0,0,3000,4000;LT 2 4;PA 0,0;PD;PA 100,0;PU;LT;PD;PA 0,0;PU;");
  ASSERT_EQ(dashed.strokes.size(), 2u);
  EXPECT_EQ(dashed.strokes[0].lineType, 2);
  EXPECT_FLOAT_EQ(dashed.strokes[0].patternLength, 200);  // 4 % of the P1-P2 diagonal
  EXPECT_EQ(dashed.strokes[1].lineType, SolidLine);

  const Drawing pens = RunPlot("IN;SP 0;PA 0,0;PD;PA 10,10;PU;SP 10;PD;PA 0,0;PU;");
  ASSERT_EQ(pens.strokes.size(), 1u);
  EXPECT_EQ(pens.strokes[0].pen, 2);
  ASSERT_EQ(pens.warnings.size(), 1u);
  EXPECT_NE(pens.warnings[0].find("SP 10 drawn with pen 2"), std::string::npos);
  EXPECT_FALSE(pens.pensUsed[1]);
  EXPECT_TRUE(pens.pensUsed[2]);
}

TEST(Plotter, LabelsAdvanceByTheCharacterWidthTable) {
  // Character width 100 and height 200 plotter units.
  const std::string setup = "IN;IP 0,0,10000,10000;SR 1,2;PA 0,0;";
  // i and 1: (0.3333 + 0.5) x 1.5 widths.
  EXPECT_NEAR(LastDot(RunPlot(setup + "LBi1\x03PD;PU;")).x, 125, 0.01);
  EXPECT_NEAR(LastDot(RunPlot(setup + "LB 0M\x03PD;PU;")).x, 150 + 150 + 137.505, 0.01);
  // Upwards after DI 0,1.
  const P up = LastDot(RunPlot(setup + "DI 0,1;LBAA\x03PD;PU;"));
  EXPECT_NEAR(up.x, 0, 0.01);
  EXPECT_NEAR(up.y, 275.01, 0.01);
  // CP counts plotter character pitches (1.5 widths) and lines (2 heights).
  const P cp = LastDot(RunPlot(setup + "CP 2,1;PD;PU;"));
  EXPECT_NEAR(cp.x, 300, 0.01);
  EXPECT_NEAR(cp.y, 400, 0.01);
  const P down = LastDot(RunPlot(setup + "DI 0,1;CP -1,2;PD;PU;"));  // lines go to the left
  EXPECT_NEAR(down.x, -800, 0.01);
  EXPECT_NEAR(down.y, -150, 0.01);
  // CP alone is a carriage return and line feed from where the label began.
  const P crlf = LastDot(RunPlot(setup + "PA 1000,1000;LBabc\x03" "CP;PD;PU;"));
  EXPECT_NEAR(crlf.x, 1000, 0.01);
  EXPECT_NEAR(crlf.y, 600, 0.01);
}

TEST(Plotter, LabelsAreDrawnWithinTheirCellsAndClipped) {
  const Drawing d = RunPlot("IN;IP 0,0,10000,10000;SR 1,2;PA 0,0;LBH\x03");
  ASSERT_FALSE(d.strokes.empty());
  for (const Stroke& s : d.strokes)
    for (const P& p : Points(d, s)) {
      EXPECT_GE(p.x, 0);
      EXPECT_LE(p.x, 137.51);  // the advance of H
      EXPECT_GE(p.y, 0);
      EXPECT_LE(p.y, 200);
    }
  const Drawing clipped = RunPlot("IN;IP 0,0,10000,10000;SR 1,2;IW 0,0,10000,100;PA 0,0;LBH\x03");
  for (const Stroke& s : clipped.strokes)
    for (const P& p : Points(clipped, s)) EXPECT_LE(p.y, 100);
}

TEST(Plotter, SymbolModeCentresTheCharacterOnEachPoint) {
  const Drawing d = RunPlot("IN;IP 0,0,10000,10000;SR 1,2;SM*PA 500,500;SM;PA 900,900;");
  float x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
  for (const Stroke& s : d.strokes)
    for (const P& p : Points(d, s)) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  ASSERT_FALSE(d.strokes.empty());
  EXPECT_NEAR((x0 + x1) / 2, 500, 0.01);
  EXPECT_NEAR((y0 + y1) / 2, 500, 0.01);
  EXPECT_LT(x1, 600);  // one symbol only: SM; ended symbol mode
}

TEST(Plotter, UnsupportedCommandsAreSkippedWithAWarning) {
  const Drawing d = RunPlot("IN;ZZ 1,2;EA 10,10;\r\nEA 20,20;VS 10;CS 10;PA 0,0;");
  EXPECT_EQ(d.commands, 7);
  EXPECT_EQ(d.skipped, 3);
  ASSERT_EQ(d.warnings.size(), 2u);
  EXPECT_EQ(d.warnings[0], "line 1, column 11: EA skipped (not supported), 2 times");
  EXPECT_EQ(d.warnings[1], "line 1, column 4: ZZ skipped (not supported)");
}

TEST(Plotter, WrongParameterCountsAreDamage) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"IN;IP 1,2,3;", "wrong number of parameters for IP: 3"},
      {"IN;SC 1;", "wrong number of parameters for SC: 1"},
      {"IN;PA 1;", "an odd number of coordinates for PA: 1"},
      {"IN;CI;", "wrong number of parameters for CI: 0"},
      {"IN;IW 1,2;", "wrong number of parameters for IW: 2"},
      {"IN;SP -1;", "a pen number below 0"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    try {
      RunPlot(text);
      ADD_FAILURE() << "no error";
    } catch (const HpglError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
      EXPECT_EQ(e.offset(), 3u);
    }
  }
}

TEST(Plotter, VelgrasWholePlotRunsCleanly) {
  for (bool portrait : {false, true}) {
    const Drawing d = RunPlot(sample::WholePlot(100, portrait));
    EXPECT_TRUE(d.warnings.empty()) << d.warnings.front();
    EXPECT_EQ(d.skipped, 0);
    EXPECT_EQ(d.rotation, portrait ? 90 : 0);
    for (int pen = 1; pen <= 7; ++pen) EXPECT_TRUE(d.pensUsed[static_cast<std::size_t>(pen)]) << pen;
  }
}

}  // namespace
}  // namespace printgl
