#include "entry/graph_file_dialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/fixed_text.h"
#include "base/runtime_error.h"
#include "model/graph_file.h"
#include "support/graph_files.h"
#include "support/keys.h"

namespace velgra {
namespace {

using namespace testkeys;

struct DialogRig {
  TextScreen screen;
  QueueKeyboard keys;
  ColourRoles colours = ColourRoles::Colour();
  PosixOs posix;
  Os* os = &posix;
  GraphFileName file;
  bool commandFileGiven = false;
  TempDir dir;

  void Type(std::string_view s) { keys.PushText(s); }
  void Press(Key k) { keys.Push(k); }
  bool Run(Graph& g, bool retrieve) {
    return SaveOrRetrieve(screen, keys, colours, *os, g, file, retrieve, commandFileGiven);
  }
  std::string Row(int row, int col = 1, int width = 80) const { return std::string(TrimRight(screen.ReadText(row, col, width))); }
  std::string Field() const { return Row(10, 35, 40); }
};

TEST(GraphFileDialog, ProposalsFollowTheCurrentName) {
  const struct {
    GraphFileName file;
    std::string save, retrieve;
  } cases[] = {
      {{"TEST.GRF", "TEST", "GRF"}, "TEST.GRF", "TEST.GRF"},
      {{"FIG1.GRF", "FIG1", "GRF"}, "FIG1.GRF", "FIG1.GRF"},  // as a plot to FIG1.PCX leaves it
      {{"data/run1.dat", "data/run1", "dat"}, "data/run1.dat", "data/run1.GRF"},
      {{"plots/run.grf", "plots/run", "grf"}, "plots/run.grf", "plots/run.grf"},
      {{"notes", "notes", ""}, "notes", "notes.GRF"},
      {{}, "", ""},
      {{std::string(41, 'a') + ".GRF", std::string(41, 'a'), "GRF"}, "", ""},  // wider than the field
  };
  for (const auto& c : cases) {
    for (const bool retrieve : {false, true}) {
      DialogRig rig;
      rig.file = c.file;
      Graph g;
      rig.Press(F10);
      EXPECT_TRUE(rig.Run(g, retrieve));
      EXPECT_EQ(rig.Field(), retrieve ? c.retrieve : c.save) << c.file.spec;
      EXPECT_EQ(rig.Row(8, 25, 31), retrieve ? "RETRIEVE GRAPH FROM A DISK FILE" : "   SAVE GRAPH IN A DISK FILE");
      EXPECT_EQ(rig.Row(10, 5, 30), "Enter file specification ===>");
      EXPECT_EQ(rig.Row(20, 17), "Press F10 to abort and return to Options Menu");
      EXPECT_EQ(rig.file.spec, c.file.spec);  // F10 keeps the name
    }
  }
}

TEST(GraphFileDialog, SaveKeepsTheTypedCaseAndSetsTheName) {
  DialogRig rig;
  Graph g = SmallGraph();
  rig.Type(rig.dir.path + "Run2.grf");
  rig.Press(Enter);
  EXPECT_FALSE(rig.Run(g, false));
  EXPECT_EQ(rig.file.spec, rig.dir.path + "Run2.grf");
  EXPECT_EQ(rig.file.name, rig.dir.path + "Run2");
  EXPECT_EQ(rig.file.extension, "grf");
  EXPECT_EQ(rig.dir.Names(), std::vector<std::string>{"Run2.grf"});
  EXPECT_EQ(Slurp(rig.file.spec), Written(g));
  EXPECT_EQ(rig.Row(14, 28, 23), "Saving Graph Data . . .");

}

TEST(GraphFileDialog, SavingAnEmptyGraphDropsTheLeftOverErrorBars) {
  DialogRig rig;
  Graph g;
  g.LimitCount = 4;
  g.FreeLimits = 496;
  rig.Type(rig.dir.path + "EMPTY.GRF");
  rig.Press(Enter);
  EXPECT_FALSE(rig.Run(g, false));
  EXPECT_EQ(g.LimitCount, 0);
  EXPECT_EQ(g.FreeLimits, 500);
  EXPECT_EQ(Lines(Slurp(rig.file.spec)).size(), 10u);
}

TEST(GraphFileDialog, AsksBeforeOverwritingAndRefusesMissingFiles) {
  DialogRig rig;
  Graph g = SmallGraph();
  const std::string a = rig.dir.path + "A.GRF", b = rig.dir.path + "B.GRF";
  Spit(a, "old contents\r\n");
  // Enter on an empty field and F1 only beep; "n" keeps the file; another name is saved.
  rig.Press(Enter);
  rig.Press(F1);
  rig.Type(a);
  rig.Press(Enter);
  rig.Type("n");
  rig.Press(Esc);
  rig.Type(b);
  rig.Press(Enter);
  const int beeps = rig.screen.BeepCount();
  EXPECT_FALSE(rig.Run(g, false));
  EXPECT_EQ(rig.screen.BeepCount() - beeps, 3);
  EXPECT_EQ(rig.Row(12, 13), "");  // blanked once a new name was taken
  EXPECT_EQ(Slurp(a), "old contents\r\n");
  EXPECT_EQ(Slurp(b), Written(g));
  EXPECT_EQ(rig.file.spec, b);

  // The question, and "y" replaces the file.
  rig.Press(Esc);
  rig.Type(a);
  rig.Press(Enter);
  rig.Type("x");  // only y and n are taken
  rig.Type("y");
  EXPECT_FALSE(rig.Run(g, false));
  EXPECT_EQ(rig.Row(12, 13), "File already exists  -- may it be overwritten? (y/n)   Y");
  EXPECT_EQ(Slurp(a), Written(g));
  EXPECT_EQ(rig.dir.Names(), (std::vector<std::string>{"A.GRF", "B.GRF"}));

  // "n" shows the hint to type another name.
  rig.Press(Enter);
  rig.Type("n");
  rig.Press(F10);
  EXPECT_TRUE(rig.Run(g, false));
  EXPECT_EQ(rig.Row(12, 13), "       Reenter file specification or press F10");
  EXPECT_EQ(rig.screen.At(12, 20).attr, rig.colours.key);

  // A retrieve of a file that is not there.
  rig.Press(Esc);
  rig.Type(rig.dir.path + "a.grf");  // the case counts
  rig.Press(Enter);
  rig.Press(F10);
  EXPECT_TRUE(rig.Run(g, true));
  EXPECT_EQ(rig.Row(12, 13), "File not found --- reenter specification or press F-10");
  EXPECT_EQ(rig.screen.At(12, 13).attr, rig.colours.error);
}

TEST(GraphFileDialog, RetrieveReplacesTheGraphAndResetsTheGrid) {
  DialogRig rig;
  Graph grid = SmallGraph();
  Graph tics = SmallGraph();
  tics.setup.gridChoice = "N";
  tics.caption(1).text = "second file";
  const std::string one = rig.dir.path + "ONE.GRF", two = rig.dir.path + "TWO.GRF";
  Spit(one, Written(grid));
  Spit(two, Written(tics));
  Graph g;
  rig.Type(one);
  rig.Press(Enter);
  EXPECT_FALSE(rig.Run(g, true));
  EXPECT_TRUE(SameModel(g, grid));
  EXPECT_EQ(rig.Row(14, 28, 24), "Reading Graph Data . . .");
  rig.Press(Esc);
  rig.Type(two);
  rig.Press(Enter);
  EXPECT_FALSE(rig.Run(g, true));
  EXPECT_EQ(g.setup.gridChoice, "N");
  EXPECT_TRUE(SameModel(g, tics));
  EXPECT_EQ(rig.file.spec, two);
}

TEST(GraphFileDialog, HeaderlessFileIsReadAfterYes) {
  std::vector<std::string> lines = Lines(Written(SmallGraph()));
  lines.erase(lines.begin());
  for (const char answer : {'n', 'y'}) {
    DialogRig rig;
    const std::string old = rig.dir.path + "OLD.GRF";
    Spit(old, Joined(lines));
    Graph g;
    const Graph before = g;
    rig.Type(old);
    rig.Press(Enter);
    rig.Type(std::string(1, answer));
    const bool failed = rig.Run(g, true);
    if (answer == 'y') {
      EXPECT_FALSE(failed);
      EXPECT_TRUE(SameModel(g, SmallGraph()));
      EXPECT_EQ(rig.Row(14, 28, 24), "Reading Graph Data . . .");
    } else {
      EXPECT_TRUE(failed);
      EXPECT_TRUE(SameModel(g, before));
      EXPECT_EQ(rig.Row(7, 31), "**** WARNING ****");
      const int column = static_cast<int>(std::nearbyint(40 - old.size() / 2.0));
      EXPECT_EQ(rig.Row(10, column), old);
      EXPECT_EQ(rig.Row(11, 19), "may not be a proper Graph Definition File");
      EXPECT_EQ(rig.Row(12, 14), "or may be one created by an earlier version of VELGRA");
      EXPECT_EQ(rig.Row(15, 15), "Do you want to continue and read file? (Y/N) ===> N");
      EXPECT_EQ(rig.screen.At(15, 65).attr, rig.colours.input);
    }
  }
}

TEST(GraphFileDialog, CommandLineFileIsRetrievedWithoutAsking) {
  DialogRig rig;
  const std::string path = rig.dir.path + "Start.grf";
  Spit(path, Written(SmallGraph()));
  rig.file = {path, rig.dir.path + "Start", "grf"};
  rig.commandFileGiven = true;
  Graph g;
  EXPECT_FALSE(rig.Run(g, true));  // no key is needed
  EXPECT_FALSE(rig.commandFileGiven);
  EXPECT_TRUE(SameModel(g, SmallGraph()));
}

TEST(GraphFileDialog, CutShortFileShowsWhyAndKeepsTheGraph) {
  DialogRig rig;
  const std::string text = Written(SmallGraph());
  const std::string path = rig.dir.path + "CUT.GRF";
  Spit(path, text.substr(0, text.find("0,1000\r\n")));
  Graph g = SmallGraph();
  g.setup.topTitle = "present";
  g.points.X[3] = 42;
  const Graph before = g;
  rig.Type(path);
  rig.Press(Enter);
  rig.Press(Enter);  // the key that returns to the menu
  EXPECT_TRUE(rig.Run(g, true));
  EXPECT_EQ(rig.keys.Pending(), 0u);
  EXPECT_TRUE(SameModel(g, before));
  std::string shown;
  for (int row = 1; row <= 25; ++row) shown += rig.Row(row) + "\n";
  EXPECT_NE(shown.find("cannot be read as a Graph Definition File"), std::string::npos) << shown;
  EXPECT_NE(shown.find("The file ends after line 25, before the graph is complete"), std::string::npos) << shown;
  EXPECT_NE(shown.find("The present graph has not been changed"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Press any key to return to Options Menu"), std::string::npos) << shown;
}

TEST(GraphFileDialog, FileLargerThanTheStoresEnlargesThemAndSaysSo) {
  DialogRig rig;
  const std::string path = rig.dir.path + "BIG.GRF";
  Spit(path, Written(SmallGraph()));
  Graph g(GraphLimits{19, 500});
  rig.Type(path);
  rig.Press(Enter);
  rig.Press(Enter);  // the key that ends the notice
  EXPECT_FALSE(rig.Run(g, true));
  EXPECT_EQ(rig.keys.Pending(), 0u);
  EXPECT_EQ(g.DataSetCount, 4);
  EXPECT_EQ(g.MaxPoints, 20);
  std::string shown;
  for (int row = 1; row <= 25; ++row) shown += rig.Row(row) + "\n";
  EXPECT_NE(shown.find("The memory limits have been enlarged to fit this graph"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Max. no. of data = 20    Max no. of +- limits = 500"), std::string::npos) << shown;
}

TEST(GraphFileDialog, FileBeyondTheLargestStoreShowsTheLimit) {
  DialogRig rig;
  const std::string path = rig.dir.path + "HUGE.GRF";
  Spit(path, WithLine(Written(SmallGraph()), 10, "4980,4,3,497,2,16000"));
  Graph g;
  g.setup.topTitle = "present";
  const Graph before = g;
  rig.Type(path);
  rig.Press(Enter);
  rig.Press(Enter);
  EXPECT_TRUE(rig.Run(g, true));
  EXPECT_TRUE(SameModel(g, before));
  EXPECT_EQ(g.MaxPoints, 5000);
  std::string shown;
  for (int row = 1; row <= 25; ++row) shown += rig.Row(row) + "\n";
  EXPECT_NE(shown.find("It needs room for 16002 points -- the largest limit is 15999"), std::string::npos) << shown;
}

// A pipe would block the open with no key to end it, and a device would be replaced: the dialog
// refuses both before anything is opened and asks again.
TEST(GraphFileDialog, NameThatIsNoRegularFileIsRefused) {
  for (const bool retrieve : {false, true}) {
    DialogRig rig;
    const std::string fifo = rig.dir.path + "PIPE.GRF";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    Graph g = SmallGraph();
    const Graph before = g;
    rig.Type(fifo);
    rig.Press(Enter);
    rig.Press(F10);
    EXPECT_TRUE(rig.Run(g, retrieve));
    EXPECT_EQ(rig.Row(12), std::string(12, ' ') + "Not a regular file --- reenter specification or press F-10");
    EXPECT_TRUE(SameModel(g, before));
    EXPECT_TRUE(rig.file.spec.empty());
    EXPECT_EQ(rig.dir.Names(), std::vector<std::string>{"PIPE.GRF"});
  }
}


// ---- saving safely ----

// Writes go through to the disk, but closing the file fails as on a full disk before it is put
// in place; or the write of a given chunk fails.
class FailingOs : public PosixOs {
 public:
  int failingWrite = -1;  // the chunk (from 0) whose write fails; -1: the close fails
  std::unique_ptr<TextWriter> OpenReplace(const std::string& path) override {
    class Writer : public TextWriter {
     public:
      Writer(std::unique_ptr<TextWriter> real, int failAt) : real_(std::move(real)), failAt_(failAt) {}
      void Write(const std::string& text) override {
        if (writes_++ == failAt_) throw RuntimeError(errc::DiskFull, "injected");
        real_->Write(text);
      }
      void Close() override {
        if (failAt_ < 0) throw RuntimeError(errc::DiskFull, "injected");
        real_->Close();
      }

     private:
      std::unique_ptr<TextWriter> real_;
      int failAt_;
      int writes_ = 0;
    };
    auto real = PosixOs::OpenReplace(path);
    return std::make_unique<Writer>(std::move(real), failingWrite);
  }
};

TEST(GraphFileSave, FailedWriteLeavesTheOldFile) {
  Graph big;
  std::vector<std::pair<float, float>> many;
  for (int i = 0; i < 4000; ++i) many.emplace_back(i * .001f, std::sin(i * .001f));
  AddSet(big, data_source::File, 2, 7, 0, "1,2", "many.dat", many);
  for (const int failAt : {-1, 0, 1}) {
    DialogRig rig;
    FailingOs failing;
    failing.failingWrite = failAt;
    rig.os = &failing;
    const std::string keep = rig.dir.path + "KEEP.GRF";
    const std::string old = Written(SmallGraph());
    Spit(keep, old);
    rig.Type(keep);
    rig.Press(Enter);
    rig.Type("y");
    try {
      rig.Run(big, false);
      ADD_FAILURE() << "the save went through";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.code(), errc::DiskFull);
    }
    EXPECT_EQ(Slurp(keep), old) << failAt;
    EXPECT_EQ(rig.dir.Names(), std::vector<std::string>{"KEEP.GRF"}) << failAt;
  }
}

}  // namespace
}  // namespace velgra
