/*
 * Feeds argument lists to ParseOptions and compares the Options it returns, so the classic slash
 * switches, their dashed forms and the long options are held to one result. Pen colours, pen
 * widths and the default output name are read through PenColour, PenWidthMm and
 * DefaultDestination, which work from the parsed Options. Refused input arrives as a UsageError,
 * whose text is matched by a fragment only. Each test parses its own lists and shares no state
 * with the others.
 */
#include "options.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace printgl {
namespace {

TEST(Options, TheMeasuringRunOfVelgra) {
  const Options o =
      ParseOptions({"/FS", "/Dnul", "/M1", "/O3", "/CKKKKKKKK", "/S00000000", "/WABCDEFGH", "/PQORTAVEX.PGL"});
  EXPECT_EQ(o.format, Format::Eps);
  // The name nul is no file to write: it sets this flag, and upper-case NUL does the same further
  // down.
  EXPECT_TRUE(o.nowhere);
  EXPECT_EQ(o.magnification, 1);
  EXPECT_EQ(o.orientation, Orientation::AsPlotted);
  for (int pen = 1; pen <= 8; ++pen) {
    EXPECT_EQ(PenColour(o, pen), (Rgb{0, 0, 0}));
    // The letters go to the pens in order, each 0.1 mm wider than the last: pen 1 has A, 0.1 + 0.1
    // * 1 = 0.2 mm, and pen 8 has H, 0.9 mm.
    EXPECT_NEAR(PenWidthMm(o, pen), 0.1 + 0.1 * pen, 1e-9);
  }
  EXPECT_EQ(o.plotFile, "QORTAVEX.PGL");
  EXPECT_FALSE(o.window.given);
  EXPECT_EQ(o.ending, Ending::Default);
}

TEST(Options, TheTrimmedOutputsOfVelgra) {
  // The file name holds slashes and a space, and must stay whole within its one argument. The
  // carriage return after the eight width letters would count as a ninth character, and more than
  // eight are refused.
  const Options pcx = ParseOptions({"/FZ300,300", "/D/tmp/fig 1.pcx", "/MF1.0", "/O2", "/L4.1,5.25", "/CKKKKKKKK",
                                    "/S00000000", "/WAAAAAAAA\r", "/PQORTAVEX.PGL", "/XS"});
  EXPECT_EQ(pcx.format, Format::Pcx);
  EXPECT_EQ(pcx.dpiX, 300);
  EXPECT_EQ(pcx.destination, "/tmp/fig 1.pcx");
  EXPECT_EQ(pcx.orientation, Orientation::Landscape);
  EXPECT_TRUE(pcx.window.given);
  EXPECT_FALSE(pcx.window.drawingTerms);
  EXPECT_EQ(pcx.window.first, 4.1);
  EXPECT_EQ(pcx.window.second, 5.25);
  // /L with two numbers is complete; margins left out are 0.
  EXPECT_EQ(pcx.window.firstMargin, 0);
  EXPECT_NEAR(PenWidthMm(pcx, 8), 0.2, 1e-9);  // the line end of a pen-width file is no part of it
  EXPECT_EQ(pcx.ending, Ending::Stop);

  // The F glued to /L is what sets drawingTerms; the four numbers are then the two sizes followed
  // by the two margins.
  const Options eps = ParseOptions({"/FS", "/Dout.ps", "/LF5.3,4.05,0.05,0.05", "/M1", "/O3", "/PQORTAVEX.PGL"});
  EXPECT_TRUE(eps.window.drawingTerms);
  EXPECT_EQ(eps.window.first, 5.3);
  EXPECT_EQ(eps.window.second, 4.05);
  EXPECT_EQ(eps.window.firstMargin, 0.05);
  EXPECT_EQ(eps.window.secondMargin, 0.05);
}

TEST(Options, DashesLowerCaseAndOurFormats) {
  const Options o = ParseOptions({"-fpng150", "-dout.png", "-o1", "-cRgB", "-s09", "plot.pgl"});
  EXPECT_EQ(o.format, Format::Png);
  // One resolution serves both axes.
  EXPECT_EQ(o.dpiX, 150);
  EXPECT_EQ(o.dpiY, 150);
  EXPECT_EQ(o.orientation, Orientation::Portrait);
  EXPECT_EQ(PenColour(o, 1), (Rgb{204, 0, 0}));
  EXPECT_EQ(PenColour(o, 2), (Rgb{229, 243, 229}));  // 90 % towards white
  EXPECT_EQ(PenColour(o, 4), (Rgb{0, 0, 204}));      // the default for pen 4
  EXPECT_EQ(o.plotFile, "plot.pgl");
  EXPECT_EQ(ParseOptions({"/FSVG", "/Pa"}).format, Format::Svg);
  EXPECT_EQ(ParseOptions({"/FPDF", "/Pa"}).format, Format::Pdf);
  EXPECT_EQ(ParseOptions({"/FT", "/Pa"}).format, Format::Screen);
  // The ending is looked for in the last path component only. Cutting at the last dot of the whole
  // path would turn dir.v1/plot into dir.pdf.
  EXPECT_EQ(DefaultDestination(ParseOptions({"/FZ", "/Pdir.v1/plot.pgl"})), "dir.v1/plot.pcx");
  EXPECT_EQ(DefaultDestination(ParseOptions({"/FPDF", "/Pdir.v1/plot"})), "dir.v1/plot.pdf");
}

TEST(Options, LongOptionsBesideTheClassicSwitches) {
  struct Case {
    std::vector<std::string> args;
    // The second argument of ParseOptions, null when there is no setting. It is a fallback:
    // --paper wins over it, case does not matter, and an unknown name such as legal gives Letter
    // without an error, whereas an unknown --paper is refused.
    const char* paperSetting;
    Format format;
    // True for -f ps, which shares Format::Eps with eps; this flag tells the two apart and goes
    // with the .ps ending of the default name.
    bool postscript;
    std::string destination, plotFile, defaultDestination;
    double dpi;
    Paper paper;
    bool trim;
  };
  // A detached -o names the output, while the glued -o1 is still the orientation. A path such as
  // /tmp/x/fig.pgl is the plot file although it begins like a switch.
  const std::vector<Case> cases = {
      {{"-o", "out.pdf", "-f", "PDF", "plot.pgl"}, nullptr, Format::Pdf, false, "out.pdf", "plot.pgl", "plot.pdf", 300,
       Paper::Letter, false},
      {{"--dpi=150", "-f=png", "--paper", "A4", "/tmp/x/fig.pgl"}, nullptr, Format::Png, false, "", "/tmp/x/fig.pgl",
       "/tmp/x/fig.png", 150, Paper::A4, false},
      {{"-f", "ps", "--dpi", "600", "fig"}, "a4", Format::Eps, true, "", "fig", "fig.ps", 600, Paper::A4, false},
      {{"--trim", "-f", "pcx", "-o=a b.pcx", "/P/home/me/fig.pgl"}, "legal", Format::Pcx, false, "a b.pcx",
       "/home/me/fig.pgl", "/home/me/fig.pcx", 300, Paper::Letter, true},
      {{"--paper=letter", "--trim", "fig"}, "A4", Format::Eps, false, "", "fig", "fig.eps", 300, Paper::Letter, true},
      // The classic switches that share a letter keep their meaning when glued.
      {{"-fpng150", "-o1", "-Dx.png", "fig"}, nullptr, Format::Png, false, "x.png", "fig", "fig.png", 150,
       Paper::Letter, false},
  };
  for (const Case& c : cases) {
    // Reads args[1], so a row needs at least two arguments.
    SCOPED_TRACE(c.args.front() + " " + c.args[1]);
    const Options o = ParseOptions(c.args, c.paperSetting);
    EXPECT_EQ(o.format, c.format);
    EXPECT_EQ(o.postscript, c.postscript);
    EXPECT_EQ(o.destination, c.destination);
    EXPECT_EQ(o.plotFile, c.plotFile);
    EXPECT_EQ(DefaultDestination(o), c.defaultDestination);
    EXPECT_EQ(o.dpiX, c.dpi);
    EXPECT_EQ(o.dpiY, c.dpi);
    EXPECT_EQ(o.paper, c.paper);
    EXPECT_EQ(o.trim, c.trim);
  }
  EXPECT_EQ(ParseOptions({"-fpng150", "-o1", "fig"}).orientation, Orientation::Portrait);
  EXPECT_TRUE(ParseOptions({"-o", "NUL", "fig"}).nowhere);
  // Neither --version nor --help needs a plot file beside it.
  EXPECT_TRUE(ParseOptions({"--version"}).version);
  EXPECT_TRUE(ParseOptions({"--help"}).help);
}

TEST(Options, ColourGivesTheScreensPenColours) {
  const Options screen = ParseOptions({"--colour", "fig"});
  const std::array<Rgb, 8> expected = {{{0, 0, 0},
                                        {0x55, 0xFF, 0xFF},
                                        {0xFF, 0x55, 0x55},
                                        {0xFF, 0x55, 0xFF},
                                        {0x55, 0xFF, 0x55},
                                        {0xFF, 0xFF, 0x55},
                                        {0xAA, 0x00, 0xAA},
                                        {0xAA, 0x00, 0x00}}};
  // Pens count from 1, the array from 0.
  for (int pen = 1; pen <= 8; ++pen) EXPECT_EQ(PenColour(screen, pen), expected[static_cast<std::size_t>(pen - 1)]) << pen;
  // Switches apply in their order: /C after --colour changes only the pens it names; shades still apply.
  const Options mixed = ParseOptions({"--color", "/CR", "/S05", "fig"});
  EXPECT_EQ(PenColour(mixed, 1), (Rgb{204, 0, 0}));
  // /S05 gives pen 1 shade 0 and pen 2 shade 5, halfway to white: 0x55 is 85, and 85 + (255 - 85)
  // / 2 = 170, or 0xAA. Channels already at 0xFF stay there.
  EXPECT_EQ(PenColour(mixed, 2), (Rgb{0xAA, 0xFF, 0xFF}));
  // Without it the classic default stays.
  EXPECT_EQ(PenColour(ParseOptions({"fig"}), 2), (Rgb{204, 0, 0}));
}

TEST(Options, HelpAndUsageText) {
  // An empty list asks for help, but switches without a plot file are an error.
  EXPECT_TRUE(ParseOptions({}).help);
  EXPECT_TRUE(ParseOptions({"/?"}).help);
  const std::string usage = UsageText();
  for (const char* sw : {"/F", "/D", "/M", "/O", "/C", "/S", "/W", "/L", "/LF", "/P", "/X"})
    EXPECT_NE(usage.find(std::string("  ") + sw), std::string::npos) << sw;
  for (const char* opt : {"-o OUT", "-f ", "--trim", "--paper", "--colour", "--dpi", "--title", "--version", "--help",
                          "VELGRA_PAPER"})
    EXPECT_NE(usage.find(opt), std::string::npos) << opt;
  // The example in the usage text is the argument list of the measuring run tested first, so a
  // change to one belongs in the other.
  EXPECT_NE(usage.find("printgl /FS /Dnul /M1 /O3 /CKKKKKKKK /S00000000 /WABCDEFGH /PQORTAVEX.PGL"), std::string::npos);
}

TEST(Options, BadSwitchesAreRefusedWithTheReason) {
  // Most rows name a plot file so that its absence cannot be the reason reported. --dpi takes a
  // single number, so 300,300 is refused there, though /FZ accepts a pair.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"/Q1", "/Pa"}, "unknown switch \"/Q1\""},
      {{"/FX", "/Pa"}, "the format is"},
      {{"/FZ5", "/Pa"}, "from 10 to 2400"},
      {{"/FZ300,300,300", "/Pa"}, "<horizontal>[,<vertical>]"},
      {{"/O4", "/Pa"}, "orientation"},
      {{"/CKKX", "/Pa"}, "no colour is called X"},
      {{"/S0A", "/Pa"}, "digits 0 to 9"},
      {{"/WABCI", "/Pa"}, "A (0.2 mm) to H (0.9 mm)"},
      {{"/WABCDEFGHA", "/Pa"}, "one to eight"},
      {{"/L1", "/Pa"}, "the window is"},
      {{"/L0,1", "/Pa"}, "above 0"},
      {{"/L1,1,-1,0", "/Pa"}, "margins"},
      {{"/M0", "/Pa"}, "magnification"},
      {{"/Mx", "/Pa"}, "magnification"},
      {{"/XQ", "/Pa"}, "the ending"},
      {{"/D", "/Pa"}, "file name"},
      {{"/FS"}, "no plot file"},
      {{"a", "b"}, "two plot files"},
      {{"--trim=1", "a"}, "--trim takes no value"},
      {{"a", "-o"}, "-o needs a value"},
      {{"a", "--dpi="}, "--dpi needs a value"},
      {{"a", "--title"}, "--title needs a value"},
      {{"-f", "gif", "a"}, "the format is eps, ps, pdf, svg, png or pcx"},
      {{"--paper", "a3", "a"}, "the paper is letter or a4"},
      {{"--dpi", "5", "a"}, "from 10 to 2400"},
      {{"--dpi", "300,300", "a"}, "from 10 to 2400"},
      {{"--frobnicate", "a"}, "unknown option \"--frobnicate\""},
      {{"--trim", "/L1,1", "a"}, "give one of them"},
      {{"-f", "ps", "--trim", "a"}, "-f ps is the whole page"},
      {{"-f", "eps"}, "no plot file"},
  };
  for (const auto& [args, reason] : cases) {
    SCOPED_TRACE(args.front());
    try {
      ParseOptions(args);
      // Records the failure without leaving the loop, so the remaining rows still run.
      ADD_FAILURE() << "accepted";
    } catch (const UsageError& e) {
      EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace printgl
