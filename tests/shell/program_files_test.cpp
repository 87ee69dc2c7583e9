// Where the program's files are found: beside the program (a build tree), else in
// ../share/velgra (an installed program); the user's copies in $XDG_CONFIG_HOME/velgra/ (by
// default ~/.config/velgra/) come first for the pen widths and the batch files.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "shell_rig.h"

namespace velgra::shelltest {
namespace {

namespace fs = std::filesystem;

class TreeOs : public PosixOs {
 public:
  std::string program;
  std::map<std::string, std::string> env;
  std::string ProgramPath() override { return program; }
  std::optional<std::string> Environment(const std::string& name) override {
    auto it = env.find(name);
    if (it == env.end()) return std::nullopt;
    return it->second;
  }
};

struct Tree {
  std::string root;
  Tree() {
    std::string tmpl = (fs::temp_directory_path() / "velgra-files-XXXXXX").string();
    root = std::string(mkdtemp(tmpl.data())) + "/";
  }
  ~Tree() { fs::remove_all(root); }
  void Write(const std::string& name, const std::string& text = "x") const {
    fs::create_directories(fs::path(root + name).parent_path());
    std::ofstream(root + name, std::ios::binary) << text;
  }
};

TEST(ProgramFiles, BesideTheProgramElseShareVelgraBesideItsDirectory) {
  struct Case {
    const char* what;
    std::string program;  // below the tree's root
    std::vector<std::string> files;
    std::string expected;  // below the tree's root
  };
  const Case cases[] = {
      {"a build tree", "build/velgra", {"build/sgreek.xy", "build/VELGRAWD.PEN"}, "build/"},
      {"a build tree without the pen file", "build/velgra", {"build/sgreek.xy"}, "build/"},
      {"an installed program", "prefix/bin/velgra", {"prefix/share/velgra/sgreek.xy", "prefix/share/velgra/VELGRAWD.PEN"},
       "prefix/share/velgra/"},
      {"files beside it win over share/", "prefix/bin/velgra", {"prefix/bin/VELGRAWD.PEN", "prefix/share/velgra/VELGRAWD.PEN"},
       "prefix/bin/"},
      {"neither: its own directory", "prefix/bin/velgra", {"elsewhere/x"}, "prefix/bin/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tree tree;
    for (const std::string& f : c.files) tree.Write(f);
    TreeOs os;
    os.program = tree.root + c.program;
    fs::create_directories(fs::path(os.program).parent_path());
    EXPECT_EQ(os.ProgramDir(), tree.root + c.expected);
  }
}

TEST(ProgramFiles, TheConfigDirectoryFromXdgConfigHomeElseHome) {
  const std::pair<std::map<std::string, std::string>, std::string> cases[] = {
      {{{"XDG_CONFIG_HOME", "/xdg"}, {"HOME", "/home/u"}}, "/xdg/velgra/"},
      {{{"XDG_CONFIG_HOME", "/xdg/"}}, "/xdg/velgra/"},
      {{{"HOME", "/home/u"}}, "/home/u/.config/velgra/"},
      {{{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/u"}}, "/home/u/.config/velgra/"},
      {{{"XDG_CONFIG_HOME", "rel/dir"}, {"HOME", "/home/u"}}, "/home/u/.config/velgra/"},  // ignored
      {{}, ""},
  };
  for (const auto& [env, expected] : cases) {
    TreeOs os;
    os.env = env;
    EXPECT_EQ(os.ConfigDir(), expected);
  }
}

// The start-up reads the user's VELGRAWD.PEN and looks for the batch files in the user's
// directory, whichever variable names it; without them the installed ones count.
TEST(ProgramFiles, TheUsersPenWidthsAndBatchFilesComeFirst) {
  struct Case {
    bool xdg;             // XDG_CONFIG_HOME set, else HOME's .config
    bool userPen, userBatch;
    std::string pen, batchDir;  // batchDir below the tree's root; "" leaves it to the plot menu
  };
  const Case cases[] = {
      {true, true, true, "/WHHHHHHHH", "xdg/velgra/"},
      {false, true, false, "/WHHHHHHHH", ""},
      {true, false, true, "/WABCDEFGA", "xdg/velgra/"},
      {false, false, false, "/WABCDEFGA", ""},
  };
  for (const Case& c : cases) {
    Rig rig;
    Tree tree;
    rig.WriteFile("VELGRAWD.PEN", "/WABCDEFGA\r\n");
    const std::string user = c.xdg ? "xdg/velgra/" : "home/.config/velgra/";
    if (c.userPen) tree.Write(user + "VELGRAWD.PEN", "/WHHHHHHHH\r\n");
    if (c.userBatch) tree.Write(user + "VELGRAPR.BAT", "#!/bin/sh\n");
    tree.Write("home/.keep");
    // The rig's Os reads the real environment.
    const char* oldXdg = getenv("XDG_CONFIG_HOME");
    const char* oldHome = getenv("HOME");
    const std::optional<std::string> savedXdg = oldXdg ? std::optional<std::string>(oldXdg) : std::nullopt;
    const std::optional<std::string> savedHome = oldHome ? std::optional<std::string>(oldHome) : std::nullopt;
    if (c.xdg)
      setenv("XDG_CONFIG_HOME", (tree.root + "xdg").c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", (tree.root + "home").c_str(), 1);
    Program p(rig.machine, {});
    ASSERT_FALSE(StartUp(p));
    EXPECT_TRUE(Rig::RanOut([&] { MainLoop(p); }));
    if (savedXdg) setenv("XDG_CONFIG_HOME", savedXdg->c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
    if (savedHome) setenv("HOME", savedHome->c_str(), 1); else unsetenv("HOME");
    EXPECT_EQ(p.ProgramDir, rig.os.dir);
    EXPECT_EQ(p.PenWidthOption, c.pen);
    EXPECT_EQ(p.plot.BatchDir, c.batchDir.empty() ? "" : tree.root + c.batchDir);
  }
}

}  // namespace
}  // namespace velgra::shelltest
