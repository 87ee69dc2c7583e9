// velgra FILE.GRF --output OUT: the figures F9 makes, without a screen.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "e2e/velgra_run.h"
#include "shell/figure.h"

namespace velgra::e2e {
namespace {

bool Installed(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// The file names in the scratch directory, hidden ones included.
std::string Listing(const VelgraRun& run, const std::string& sub = "") {
  const std::string cmd = "ls -A '" + run.Dir() + sub + "' > '" + run.Dir() + "listing.txt'";
  if (std::system(cmd.c_str()) != 0) return "?";
  std::string list = run.ReadFile("listing.txt");
  std::string out;
  std::istringstream in(list);
  for (std::string name; std::getline(in, name);)
    if (name != "listing.txt" && name != "stderr.txt" && name != "stdout.txt") out += name + " ";
  return out;
}

// F9 and the command line give the same file byte for byte: HP-GL, EPS trimmed and whole, PCX,
// landscape and portrait.
TEST(Figure, SameFilesAsF9) {
  struct Case {
    std::string keys;   // after the menu's F9
    std::string f9File;
    std::vector<std::string> options;
    std::string output;
  };
  const Case cases[] = {
      {"\"G\" Enter Enter", "decay.PGL", {}, "fig.pgl"},
      {"\"E\" Enter Enter \"Y\"", "decay.PS", {}, "fig.eps"},
      {"\"E\" Enter Enter \"N\"", "decay.PS", {}, "fig.ps"},
      {"\"X\" Enter Enter", "decay.PCX", {}, "fig.pcx"},
      {"F2 \"G\" Enter Enter", "decay.PGL", {"--portrait"}, "fig.pgl"},
      {"F2 \"X\" Enter Enter", "decay.PCX", {"--portrait"}, "fig.pcx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    VelgraRun f9;
    f9.WriteFile("decay.grf", Example("decay.grf"));
    ASSERT_EQ(f9.Run("Enter F9 " + c.keys + " snap done F10", {"decay.grf"}), 0) << f9.Stderr();
    ASSERT_TRUE(f9.Exists(c.f9File)) << f9.Row("done", 10);

    VelgraRun cli;
    cli.WriteFile("decay.grf", Example("decay.grf"));
    std::vector<std::string> words{"decay.grf", "--output", c.output};
    words.insert(words.end(), c.options.begin(), c.options.end());
    ASSERT_EQ(cli.RunWords(words), 0) << cli.Stderr();
    EXPECT_EQ(cli.Stderr(), "");
    EXPECT_EQ(cli.ReadFile("stdout.txt"), "");
    const std::string mine = cli.ReadFile(c.output), theirs = f9.ReadFile(c.f9File);
    ASSERT_GT(theirs.size(), 100u);
    EXPECT_TRUE(mine == theirs);
    EXPECT_EQ(Listing(cli), "decay.grf " + c.output + " ");  // no temporary file left
  }
}

// What a script can rely on: the exit status and one line on stderr, and nothing left behind.
TEST(Figure, ErrorsAndExitStatuses) {
  std::string decay = Example("decay.grf");
  std::string damaged = decay, wide = decay;
  // The third line is the frame: width, height, ...
  const auto third = damaged.find('\n', damaged.find('\n') + 1) + 1;
  damaged.replace(third, damaged.find('\n', third) - third, "14,14,1\r");
  wide.replace(third, 2, "20");

  struct Case {
    std::vector<std::string> words;
    int status;
    std::string stderrText;  // exactly, or its start for usage errors
  };
  const Case cases[] = {
      {{"missing.grf", "--output", "fig.eps"}, 1, "missing.grf: file not found\n"},
      {{"damaged.grf", "--output", "fig.eps"}, 1,
       "damaged.grf: line 3: the line holds fewer items than it should\n"},
      {{"decay.grf", "--output", "fig.doc"}, 2, "velgra: cannot tell the format of fig.doc"},
      {{"decay.grf", "--output", "fig"}, 2, "velgra: cannot tell the format of fig"},
      {{"wide.grf", "--portrait", "--output", "fig.eps"}, 1,
       "wide.grf: Plot too wide for portrait orientation.  Change height or orientation\n"},
      {{"decay.grf", "--output", "nodir/fig.pgl"}, 1, "nodir/fig.pgl: no such directory\n"},
      {{"decay.grf", "--output", "nodir/fig.eps"}, 1, "nodir/fig.eps: no such directory\n"},
      {{"decay.grf", "wide.grf", "--output", "fig.eps"}, 2,
       "velgra: several graph files need --output DIR/"},
      {{"decay.grf", "--output", "-"}, 2, "velgra: --output - needs --format"},
      {{"decay.grf", "--output", "out/"}, 2, "velgra: --output DIR/ needs --format"},
      {{"decay.grf", "--output", "fig.eps", "--format", "gif"}, 2, "velgra: unknown format gif"},
      {{"decay.grf", "--output", "fig.png", "--dpi", "0"}, 2, "velgra: --dpi takes 10 to 2400"},
      {{"decay.grf", "--output", "fig.ps", "--paper", "legal"}, 2, "velgra: --paper takes letter or a4"},
      {{"decay.grf", "--output"}, 2, "velgra: --output needs"},
      {{"decay.grf", "--output", "fig.eps", "--keys", "x"}, 2, "velgra: unknown option --keys"},
      {{"decay.grf", "--portrait"}, 2, "velgra: --portrait makes a figure: it needs --output OUT"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const auto& w : c.words) line += w + " ";
    SCOPED_TRACE(line);
    VelgraRun run;
    run.WriteFile("decay.grf", decay);
    run.WriteFile("damaged.grf", damaged);
    run.WriteFile("wide.grf", wide);
    const std::string before = Listing(run);
    EXPECT_EQ(run.RunWords(c.words), c.status);
    if (c.status == 2)
      EXPECT_EQ(run.Stderr().substr(0, c.stderrText.size()), c.stderrText);
    else
      EXPECT_EQ(run.Stderr(), c.stderrText);
    EXPECT_EQ(Listing(run), before);  // no figure, no temporary file
  }

  // A figure on standard output that cannot be written leaves nothing in the temporary directory.
  VelgraRun full;
  full.WriteFile("decay.grf", decay);
  ASSERT_EQ(mkdir((full.Dir() + "tmp").c_str(), 0755), 0);
  const std::string cmd = "cd '" + full.Dir() + "' && TMPDIR=tmp '" VELGRA_BINARY
                          "' decay.grf --output - --format eps >/dev/full 2>stderr.txt";
  const int status = std::system(cmd.c_str());
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
  EXPECT_EQ(full.ReadFile("stderr.txt"), "-: cannot write the figure to standard output\n");
  EXPECT_EQ(Listing(full, "tmp"), "");
}

// A write-protected directory (not for root, whom nothing stops).
TEST(Figure, WriteProtectedDirectoryKeepsNothing) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into any directory";
  VelgraRun run;
  run.WriteFile("decay.grf", Example("decay.grf"));
  ASSERT_EQ(mkdir((run.Dir() + "ro").c_str(), 0555), 0);
  EXPECT_EQ(run.RunWords({"decay.grf", "--output", "ro/fig.eps"}), 1);
  EXPECT_EQ(run.Stderr(), "ro/fig.eps: permission denied\n");
  EXPECT_EQ(Listing(run, "ro"), "");
}

// Several graph files into a directory: one figure each, named after it; a file that cannot be
// read is reported and the others are still made.
TEST(Figure, SeveralFilesIntoADirectory) {
  VelgraRun run;
  for (const char* name : {"decay.grf", "power.grf", "spline.grf"}) run.WriteFile(name, Example(name));
  ASSERT_EQ(std::system(("mkdir '" + run.Dir() + "figs'").c_str()), 0);
  EXPECT_EQ(run.RunWords({"decay.grf", "missing.grf", "power.grf", "spline.grf", "--output",
                          "figs", "--format", "eps"}),
            1);
  EXPECT_EQ(run.Stderr(), "missing.grf: file not found\n");
  EXPECT_EQ(Listing(run, "figs"), "decay.eps power.eps spline.eps ");
  EXPECT_EQ(run.ReadFile("figs/power.eps").substr(0, 23), "%!PS-Adobe-3.0 EPSF-3.0");
}

// Every format opens in a reader that is not printgl's; standard output carries the same bytes.
TEST(Figure, EachFormatOpensInAnIndependentReader) {
  VelgraRun run;
  run.WriteFile("decay.grf", Example("decay.grf"));
  for (const char* f : {"pgl", "eps", "ps", "pdf", "svg", "png", "pcx"}) {
    const std::string out = std::string("fig.") + f;
    ASSERT_EQ(run.RunWords({"decay.grf", "--output", out}), 0) << out << ": " << run.Stderr();
  }
  ASSERT_EQ(run.RunWords({"decay.grf", "--output", "-", "--format", "hpgl"}), 0) << run.Stderr();
  EXPECT_TRUE(run.ReadFile("stdout.txt") == run.ReadFile("fig.pgl"));
  ASSERT_EQ(run.RunWords({"decay.grf", "--output", "-", "--format", "pcx"}), 0) << run.Stderr();
  EXPECT_TRUE(run.ReadFile("stdout.txt") == run.ReadFile("fig.pcx"));

  auto opens = [&](const std::string& command, const std::string& output = "reader.txt") {
    return std::system(("cd '" + run.Dir() + "' && " + command + " >" + output + " 2>reader.txt").c_str()) == 0;
  };
  std::string missing;
  if (Installed("gs")) {
    for (const char* f : {"fig.eps", "fig.ps", "fig.pdf"})
      EXPECT_TRUE(opens(std::string("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage ") + f))
          << f << ": " << run.ReadFile("reader.txt");
  } else {
    missing += "gs ";
  }
  if (Installed("rsvg-convert"))
    EXPECT_TRUE(opens("rsvg-convert -o svg.png fig.svg")) << run.ReadFile("reader.txt");
  else if (Installed("xmllint"))
    EXPECT_TRUE(opens("xmllint --noout fig.svg")) << run.ReadFile("reader.txt");
  else
    missing += "rsvg-convert ";
  // netpbm: the bitmaps come back at 300 dots per inch of the drawing's size.
  if (Installed("pcxtoppm") && Installed("pngtopnm")) {
    for (const std::string command : {"pcxtoppm fig.pcx", "pngtopnm fig.png"}) {
      ASSERT_TRUE(opens(command, "pnm.txt")) << command << ": " << run.ReadFile("reader.txt");
      std::istringstream pnm(run.ReadFile("pnm.txt"));
      std::string magic;
      int width = 0, height = 0;
      pnm >> magic >> width >> height;
      EXPECT_EQ(magic.substr(0, 1), "P") << command;
      EXPECT_GT(width, 1000) << command;  // more than 3.3 inches
      EXPECT_GT(height, 1000) << command;
    }
  } else {
    missing += "netpbm ";
  }
  if (!missing.empty()) GTEST_SKIP() << "not installed: " << missing;
}

// PNG, PDF and SVG get the trimmed EPS's window, margins and all, so nothing at the drawing's edge
// (the title's superscript, the last tic label) is cut: the page sizes agree and a PNG's outer
// pixels are paper.
TEST(Figure, PngPdfAndSvgHaveTheTrimmedEpsWindow) {
  VelgraRun run;
  run.WriteFile("power.grf", Example("power.grf"));
  for (const char* f : {"eps", "pdf", "svg", "png"}) {
    const std::string out = std::string("fig.") + f;
    ASSERT_EQ(run.RunWords({"power.grf", "--output", out, "--dpi", "100"}), 0) << out << ": " << run.Stderr();
  }
  // The number after `label` in `text`.
  auto after = [](const std::string& text, const std::string& label, double& v) {
    const auto at = text.find(label);
    return at != std::string::npos && std::sscanf(text.c_str() + at + label.size(), "%lf", &v) == 1;
  };
  const std::string eps = run.ReadFile("fig.eps"), svg = run.ReadFile("fig.svg"), pdf = run.ReadFile("fig.pdf");
  double w = 0, h = 0, sw = 0, sh = 0, pw = 0, ph = 0;
  ASSERT_TRUE(after(eps, "%%HiResBoundingBox: 0 0", w) && std::sscanf(eps.c_str() + eps.find("%%HiRes") + 26, "%*f %lf", &h) == 1);
  ASSERT_TRUE(after(svg, "width=\"", sw) && after(svg, "height=\"", sh));
  ASSERT_TRUE(after(pdf, "/MediaBox [ 0 0", pw) && std::sscanf(pdf.c_str() + pdf.find("/MediaBox") + 16, "%*f %lf", &ph) == 1);
  EXPECT_GT(w, 100);
  EXPECT_NEAR(sw, w, 0.01);
  EXPECT_NEAR(sh, h, 0.01);
  EXPECT_NEAR(pw, w, 0.01);
  EXPECT_NEAR(ph, h, 0.01);

  if (!Installed("pngtopnm")) GTEST_SKIP() << "not installed: netpbm";
  ASSERT_EQ(std::system(("cd '" + run.Dir() + "' && pngtopnm fig.png >fig.ppm 2>/dev/null").c_str()), 0);
  const std::string ppm = run.ReadFile("fig.ppm");
  int width = 0, height = 0, max = 0, used = 0;
  ASSERT_EQ(std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &max, &used), 3);
  ASSERT_EQ(max, 255);
  const std::size_t pixels = static_cast<std::size_t>(used) + 1;
  ASSERT_EQ(ppm.size(), pixels + 3u * static_cast<std::size_t>(width * height));
  EXPECT_NEAR(width, w / 72 * 100, 1);
  EXPECT_NEAR(height, h / 72 * 100, 1);
  // 0.05 inch of margin is 5 pixels; the outer 4 hold no ink.
  int inked = 0, inkedInside = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::size_t at = pixels + 3u * static_cast<std::size_t>(y * width + x);
      const bool ink = ppm.compare(at, 3, "\xff\xff\xff") != 0;
      if (std::min({x, y, width - 1 - x, height - 1 - y}) < 4) inked += ink;
      else inkedInside += ink;
    }
  EXPECT_EQ(inked, 0);
  EXPECT_GT(inkedInside, 1000);
}

// The printgl runs: F9's whole-page run with the format switch, --trim for a window round the
// drawing, the colours and the paper as asked.
TEST(Figure, PrintglCommandLines) {
  FigureOptions o;
  EXPECT_EQ(FigureCommand(FigureFormat::Eps, o, "/d/", "out.eps", "/WABCDEFGH", "t.pgl"),
            (std::vector<std::string>{"/d/printgl", "/FS", "/Dout.eps", "/M1", "/O3", "/CKKKKKKKK", "/S00000000",
                                      "/WABCDEFGH", "/Pt.pgl", "--title", "QORTAVEX.PGL", "--trim", "/XS"}));
  EXPECT_EQ(FigureCommand(FigureFormat::Pcx, o, "/d/", "o.pcx", "/WABCDEFGH", "t.pgl"),
            (std::vector<std::string>{"/d/printgl", "/FZ300,300", "/Do.pcx", "/M1", "/O3", "/CKKKKKKKK",
                                      "/S00000000", "/WABCDEFGH", "/Pt.pgl", "--trim", "/XS"}));
  o.colour = true;
  o.paper = "a4";
  o.page = true;
  o.dpi = 150;
  EXPECT_EQ(FigureCommand(FigureFormat::Png, o, "/d/", "o.png", "/WABCDEFGH", "t.pgl"),
            (std::vector<std::string>{"/d/printgl", "/FPNG150,150", "/Do.png", "/M1", "/O3", "/S00000000",
                                      "/WABCDEFGH", "/Pt.pgl", "--colour", "--paper", "a4", "/XS"}));
  EXPECT_FALSE(FigureTrimmed(FigureFormat::Ps, FigureOptions{}));
  EXPECT_TRUE(FigureTrimmed(FigureFormat::Svg, FigureOptions{}));
}

}  // namespace
}  // namespace velgra::e2e
