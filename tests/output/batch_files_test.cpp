// The site batch files we ship, run as VELGRA runs them, with a stand-in printgl that records its
// arguments and a stand-in lp.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os.h"

namespace velgra {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream s(text);
  for (std::string l; std::getline(s, l);) out.push_back(l);
  return out;
}

struct BatchFiles : ::testing::Test {
  fs::path dir, prog, bin;
  std::string oldPath, oldTmp;

  BatchFiles() {
    std::string tmpl = (fs::temp_directory_path() / "velgra-batch-XXXXXX").string();
    dir = mkdtemp(tmpl.data());
    prog = dir / "prog";
    bin = dir / "bin";
    fs::create_directories(prog);
    fs::create_directories(bin);
    for (const char* f : {"VELGRAPR.BAT", "VELGRASC.BAT"})
      fs::copy_file(fs::path(VELGRA_SOURCE_DIR) / "data" / f, prog / f);
    // printgl writes its arguments one a line, and a PostScript file for /D.
    Script(prog / "printgl",
           "for a; do echo \"$a\"; done > \"$(dirname \"$0\")/printgl.args\"\n"
           "for a; do case $a in /D*) echo '%!PS' > \"${a#/D}\";; esac; done\n");
    // Only the tools the batch files need, so that an lp elsewhere on the machine stays out.
    for (const char* tool : {"sh", "dirname", "head", "tr", "rm", "cat", "mktemp"})
      fs::create_symlink(fs::path("/usr/bin") / tool, bin / tool);
    oldPath = getenv("PATH") ? getenv("PATH") : "";
    oldTmp = getenv("TMPDIR") ? getenv("TMPDIR") : "";
    setenv("PATH", bin.c_str(), 1);
    setenv("TMPDIR", dir.c_str(), 1);
  }
  ~BatchFiles() override {
    setenv("PATH", oldPath.c_str(), 1);
    if (oldTmp.empty())
      unsetenv("TMPDIR");
    else
      setenv("TMPDIR", oldTmp.c_str(), 1);
    fs::remove_all(dir);
  }
  static void Script(const fs::path& p, const std::string& body) {
    std::ofstream(p) << "#!/bin/sh\n" << body;
    fs::permissions(p, fs::perms::owner_all);
  }
  int Run(const char* batch, const fs::path& output) {
    PosixOs os;
    return os.Run({(prog / batch).string(), "QORTAVEX.PGL"}, output.string());
  }
  std::vector<std::string> PrintglArgs() { return Lines(Slurp(prog / "printgl.args")); }
};

TEST_F(BatchFiles, PrinterConvertsToPostScriptAndSpools) {
  Script(bin / "lp", "cat \"$1\" > \"$(dirname \"$0\")/printed\"\n");
  EXPECT_EQ(Run("VELGRAPR.BAT", dir / "out"), 0) << Slurp(dir / "out");
  const std::vector<std::string> args = PrintglArgs();
  ASSERT_EQ(args.size(), 9u);
  EXPECT_EQ(args[0], "/FS");
  EXPECT_TRUE(args[1].starts_with("/D" + dir.string() + "/velgra-print-")) << args[1];
  EXPECT_EQ(std::vector<std::string>(args.begin() + 2, args.end()),
            (std::vector<std::string>{"/M1", "/O3", "/CKKKKKKKK", "/S00000000", "/WABCDEFGH",
                                      "/PQORTAVEX.PGL", "/XS"}));
  EXPECT_EQ(Slurp(bin / "printed"), "%!PS\n");
  EXPECT_FALSE(fs::exists(args[1].substr(2)));  // the PostScript is cleaned up after spooling
}

TEST_F(BatchFiles, PrinterWithoutLpSaysWhereThePostScriptIs) {
  EXPECT_EQ(Run("VELGRAPR.BAT", dir / "out"), 1);
  const std::string said = Slurp(dir / "out");
  EXPECT_NE(said.find("there is no lp command"), std::string::npos) << said;
  const std::string ps = PrintglArgs()[1].substr(2);
  EXPECT_NE(said.find(ps), std::string::npos);
  EXPECT_TRUE(fs::exists(ps));
  // Made by mktemp: owner only, where a name from the process number would follow the umask.
  EXPECT_EQ(fs::status(ps).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(BatchFiles, PreviewUsesTheSitePenWidths) {
  std::ofstream(prog / "VELGRAWD.PEN") << "/WHHHHHHHH\r\n";
  EXPECT_EQ(Run("VELGRASC.BAT", dir / "out"), 0) << Slurp(dir / "out");
  EXPECT_EQ(PrintglArgs(), (std::vector<std::string>{"/FT", "/M1", "/O3", "/WHHHHHHHH",
                                                      "/PQORTAVEX.PGL", "/XK"}));
}

}  // namespace
}  // namespace velgra
