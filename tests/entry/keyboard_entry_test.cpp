#include "entry/keyboard_entry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "base/runtime_error.h"
#include "entry/data_reader.h"
#include "support/keys.h"
#include "support/recording_keyboard.h"

namespace velgra {
namespace {

using namespace testkeys;


// Real files in a scratch directory; relative names are taken inside it. A name starting with
// "full:" opens a writer that fails like a full disk.
class ScratchOs : public PosixOs {
 public:
  explicit ScratchOs(const std::string& dir) : dir_(dir) {}
  bool FileExists(const std::string& path) override { return PosixOs::FileExists(Full(path)); }
  std::unique_ptr<TextReader> OpenRead(const std::string& path) override {
    return PosixOs::OpenRead(Full(path));
  }
  std::unique_ptr<TextWriter> OpenWrite(const std::string& path, bool append) override {
    if (path.starts_with("full:")) return std::make_unique<FullDisk>();
    return PosixOs::OpenWrite(Full(path), append);
  }

 private:
  struct FullDisk : TextWriter {
    void Write(const std::string&) override { throw RuntimeError(errc::DiskFull, "test"); }
    void Close() override {}
  };
  std::string Full(const std::string& path) const { return path.starts_with('/') ? path : dir_ + path; }
  const std::string& dir_;
};


std::string Text(const TextScreen& s, int row, int col, int width) { return s.ReadText(row, col, width); }
int Fg(const TextScreen& s, int row, int col) { return s.At(row, col).attr & 15; }

struct Point {
  float x, y;
  friend bool operator==(const Point&, const Point&) = default;
};
std::ostream& operator<<(std::ostream& out, const Point& p) { return out << "(" << p.x << "," << p.y << ")"; }

std::vector<Point> PointsOf(const Graph& g, int set) {
  const DataSet& d = g.dataSet(set);
  std::vector<Point> p;
  for (int i = 0; i < d.pointCount; ++i)
    p.push_back({g.points.X[static_cast<std::size_t>(d.firstPoint + i)],
                 g.points.Y[static_cast<std::size_t>(d.firstPoint + i)]});
  return p;
}

class KeyboardEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/velgra-kbd-XXXXXX";
    dir_ = mkdtemp(tmpl);
    dir_ += "/";
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

  // The record as the keyboard data form leaves it.
  static void PrepareRecord(Graph& g) {
    DataSet& rec = g.NewDataSetRecord();
    rec.source = data_source::Keyboard;
    rec.fileName = "*";
    rec.structureText = "kybd";
    rec.curveCode = curve_code::None;
  }
  int Run(Graph& g) {
    PrepareRecord(g);
    return KeyboardDataEntry(screen, keys, colours, os, g);
  }
  int Run() { return Run(graph); }

  // Typed pairs, the empty entry, then no review and no file.
  void TypePairs(const std::vector<std::string>& pairs) {
    for (const std::string& p : pairs) keys.Line(p);
    keys.Push(Enter);
  }
  void NoReviewNoSave() { keys.Type("nn"); }

  std::string File(const std::string& name) {
    std::ifstream in(dir_ + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void WriteFile(const std::string& name, const std::string& content) {
    std::ofstream(dir_ + name, std::ios::binary) << content;
  }
  const TextScreen& At(std::size_t k) const { return keys.screens.at(k); }

  std::string dir_;
  ScratchOs os{dir_};
  TextScreen screen;
  RecordingKeyboard keys{screen};
  ColourRoles colours;
  Graph graph;
};

TEST_F(KeyboardEntryTest, PairsInEveryFormFollowThePreviousSet) {
  // A first set of 10 points: the typed set starts at 13.
  graph.NewDataSetRecord();
  graph.CommitDataSet(10);
  struct Case {
    const char* entry;
    Point stored;
  } cases[] = {
      {"4", {4, 0}},  // one number: y is what the previous entry left, 0 at first
      {"1.5,2.5", {1.5f, 2.5f}},
      {"1.5 2.5", {1.5f, 2.5f}},
      {"1.5 , 2.5", {1.5f, 2.5f}},
      {"1,2,3", {1, 2}},  // further numbers are ignored
      {"7", {7, 2}},
      {"-1e2,.5", {-100, .5f}},
  };
  std::vector<Point> expected;
  for (const Case& c : cases) {
    keys.Line(c.entry);
    expected.push_back(c.stored);
  }
  keys.Push(Enter);
  NoReviewNoSave();
  const int freeBefore = graph.FreePoints;

  EXPECT_EQ(Run(), keyboard_status::Done);
  ASSERT_EQ(graph.DataSetCount, 2);
  const DataSet& set = graph.dataSet(2);
  EXPECT_EQ(set.firstPoint, 13);
  EXPECT_EQ(set.pointCount, 7);
  EXPECT_EQ(set.fileName, "*");
  EXPECT_EQ(set.structureText, "kybd");
  EXPECT_EQ(PointsOf(graph, 2), expected);
  EXPECT_EQ(graph.FreePoints, freeBefore - 9);
  EXPECT_EQ(graph.LimitCount, 0);
  EXPECT_EQ(keys.Pending(), 0u);
}

TEST_F(KeyboardEntryTest, EntryScreenAndRefusedEntries) {
  keys.Line("abc");   // not a number
  keys.Line(",");     // no number at all
  keys.Type("3,4");
  keys.Push(F1);      // not a key of this field: beeps, the text stays
  keys.Push(Enter);
  keys.Push(Enter);
  NoReviewNoSave();
  EXPECT_EQ(Run(), keyboard_status::Done);
  EXPECT_EQ(PointsOf(graph, 1), (std::vector<Point>{{3, 4}}));

  const TextScreen& first = At(0);
  EXPECT_EQ(Text(first, 3, 31, 19), "KEYBOARD DATA ENTRY");
  EXPECT_EQ(Fg(first, 3, 31), colours.prompt);
  EXPECT_EQ(Text(first, 6, 18, 45), " The data is to be enter as X,Y pairs.   Data");
  EXPECT_EQ(Text(first, 10, 18, 45), " Be sure to place a comma between  X,Y pairs.");
  EXPECT_EQ(Fg(first, 8, 20), colours.heading);
  EXPECT_EQ(Text(first, 23, 14, 51), "Press F10 to abort entry and return to Options Menu");
  EXPECT_EQ(Text(first, 15, 20, 17), "X( 1 ), Y( 1 ) = ");
  EXPECT_EQ(Fg(first, 15, 20), colours.prompt);
  EXPECT_EQ(Fg(first, 15, 23), colours.input);
  EXPECT_EQ(first.CursorRow(), 15);
  EXPECT_EQ(first.CursorCol(), 41);

  // After "abc" and Enter: the field is blank again, still for point 1.
  const TextScreen& refused = At(4);
  EXPECT_EQ(Text(refused, 15, 41, 20), std::string(20, ' '));
  EXPECT_EQ(Text(refused, 15, 20, 17), "X( 1 ), Y( 1 ) = ");
  // After F1: the text is still there.
  EXPECT_EQ(Text(At(10), 15, 41, 4), "3,4 ");
  // The next point is asked for with its number.
  EXPECT_EQ(Text(At(11), 15, 20, 17), "X( 2 ), Y( 2 ) = ");
  // abc, the comma and F1 beep; the end of entry and the save question beep once each.
  EXPECT_EQ(screen.BeepCount(), 5);
  // The end of entry.
  const TextScreen& ended = At(12);
  EXPECT_EQ(Text(ended, 15, 41, 26), "Data entry ended          ");
  EXPECT_EQ(Fg(ended, 15, 41), colours.input);
  EXPECT_EQ(Text(ended, 23, 1, 79), std::string(79, ' '));
  EXPECT_EQ(Text(ended, 17, 18, 49), "Do you wish to review and correct entries? (y/n) ");
  EXPECT_FALSE(ended.CursorVisible());
}

TEST_F(KeyboardEntryTest, F10WhileTypingAddsNothing) {
  for (const bool withText : {false, true}) {
    Graph g;
    keys.Line("1,2");
    keys.Line("3,4");
    if (withText) keys.Type("5,6");
    keys.Push(F10);
    const Graph before = g;
    EXPECT_EQ(Run(g), keyboard_status::Aborted);
    EXPECT_EQ(g.DataSetCount, 0);
    EXPECT_EQ(g.FreePoints, before.FreePoints);
    EXPECT_EQ(g.dataSet(0), before.dataSet(0));
    EXPECT_EQ(keys.Pending(), 0u);
  }
}

TEST_F(KeyboardEntryTest, EmptyFirstEntryAddsNothing) {
  keys.Push(Enter);
  keys.Push(Key::Char('x'));  // the key after the message
  EXPECT_EQ(Run(), keyboard_status::Done);
  EXPECT_EQ(graph.DataSetCount, 0);
  EXPECT_EQ(graph.FreePoints, graph.MaxPoints);
  const TextScreen& s = At(1);
  EXPECT_EQ(Text(s, 17, 8, 63), "No data were entered -- Press any key to return to Options menu");
  EXPECT_EQ(Fg(s, 17, 8), colours.error);
  EXPECT_FALSE(s.CursorVisible());
  EXPECT_EQ(screen.Foreground(), 7);
  EXPECT_EQ(keys.Pending(), 0u);
}

TEST_F(KeyboardEntryTest, ReviewCorrectsPairs) {
  TypePairs({"1,2", "3,4"});
  keys.Push(Key::Char('y'));  // review
  keys.Push(Key::Char('n'));  // point 1 is wrong
  keys.Line("5,6");
  keys.Push(Key::Char('y'));  // point 1 again, now right
  keys.Push(Key::Char('N'));  // point 2
  keys.Push(Enter);           // an empty field keeps the pair
  keys.Push(Key::Char('n'));  // point 2 again
  keys.Line("7,8", F10);      // F10 takes the entry like Enter
  keys.Push(Key::Char('Y'));
  keys.Push(Key::Char('n'));  // no file
  EXPECT_EQ(Run(), keyboard_status::Done);
  EXPECT_EQ(PointsOf(graph, 1), (std::vector<Point>{{5, 6}, {7, 8}}));
  EXPECT_EQ(keys.Pending(), 0u);

  // The first review question: keys 0..9 were the two pairs, the empty entry and "y".
  const TextScreen& ask = At(10);
  EXPECT_EQ(Text(ask, 1, 28, 23), "REVIEW AND CORRECT DATA");
  EXPECT_EQ(Fg(ask, 1, 28), colours.heading);
  EXPECT_EQ(Text(ask, 5, 1, 79),
            std::string(9, ' ') + "X( 1 ), Y( 1 ) =     1 , 2     OK? (y/n)" + std::string(30, ' '));
  EXPECT_EQ(Fg(ask, 5, 10), colours.heading);
  EXPECT_EQ(Fg(ask, 5, 13), colours.input);
  EXPECT_EQ(Fg(ask, 5, 31), colours.input);
  EXPECT_EQ(Fg(ask, 5, 35), colours.input);
  EXPECT_EQ(Fg(ask, 5, 41), colours.heading);
  EXPECT_EQ(ask.CursorCol(), 70);
  // "n": the correction field.
  const TextScreen& change = At(11);
  EXPECT_EQ(Text(change, 5, 70, 1), "N");
  EXPECT_EQ(Text(change, 6, 5, 10), "change to:");
  EXPECT_EQ(Fg(change, 6, 5), colours.prompt);
  EXPECT_EQ(Text(change, 7, 10, 17), "X( 1 ), Y( 1 ) = ");
  EXPECT_EQ(Fg(change, 7, 13), colours.heading);
  EXPECT_EQ(change.CursorRow(), 7);
  EXPECT_EQ(change.CursorCol(), 30);
  // Point 1 shown again with the new pair, the correction rows blank.
  const TextScreen& again = At(15);
  EXPECT_EQ(Text(again, 5, 10, 35), "X( 1 ), Y( 1 ) =     5 , 6     OK? ");
  EXPECT_EQ(Text(again, 6, 1, 78), std::string(78, ' '));
  EXPECT_EQ(Text(again, 7, 1, 78), std::string(78, ' '));
  // Point 2 unchanged after the empty correction.
  EXPECT_EQ(Text(At(18), 5, 10, 35), "X( 2 ), Y( 2 ) =     3 , 4     OK? ");
}

TEST_F(KeyboardEntryTest, SavedFileIsReadBackByTheReader) {
  TypePairs({"1,2", "3.5,-4", "1e-4,1.5e7", ".1,1.0000001"});
  keys.Push(Key::Char('n'));  // no review
  keys.Push(Key::Char('y'));  // save
  keys.Line("Pairs.dta");
  EXPECT_EQ(Run(), keyboard_status::Done);
  ASSERT_EQ(graph.DataSetCount, 1);
  const std::vector<Point> typed = PointsOf(graph, 1);
  ASSERT_EQ(typed.size(), 4u);
  EXPECT_TRUE(File("Pairs.dta").starts_with("1,2\r\n3.5,-4\r\n1E-04,1.5E+07\r\n.1,"));

  const TextScreen& question = At(keys.screens.size() - 11);
  EXPECT_EQ(Text(question, 3, 20, 40), "Do you wish to save data on disk? (y/n) ");
  EXPECT_EQ(Fg(question, 3, 20), colours.prompt);
  const TextScreen& name = At(keys.screens.size() - 10);
  EXPECT_EQ(Text(name, 5, 13, 55), " Enter complete filespec for data file (e.g. b:new.dta)");
  EXPECT_EQ(Fg(name, 5, 13), colours.heading);
  EXPECT_EQ(Text(name, 20, 16, 47), "Press F10 to accept data without saving on disk");
  EXPECT_EQ(Fg(name, 20, 16), colours.key);
  EXPECT_EQ(Text(name, 7, 15, 4), "===>");
  EXPECT_EQ(name.CursorCol(), 20);
  EXPECT_EQ(Text(screen, 10, 28, 26), "Writing data to disk . . .");

  // The file in the X,Y,X,Y layout and one pair per line: the same points, bit for bit.
  for (const auto& [x, y, structure] : {std::tuple{1, 1, "1,1"}, std::tuple{1, 2, "1,2"}}) {
    Graph back;
    DataSet& rec = back.NewDataSetRecord();
    rec.fileName = "Pairs.dta";
    rec.xColumn = static_cast<std::int16_t>(x);
    rec.yColumn = static_cast<std::int16_t>(y);
    rec.structureText = structure;
    EXPECT_EQ(ReadDataFile(back, os, screen, colours), data_status::Complete) << structure;
    EXPECT_EQ(PointsOf(back, 1), typed) << structure;
  }
}

TEST_F(KeyboardEntryTest, ExistingFileIsReplacedOnlyWhenAllowed) {
  WriteFile("old.dta", "keep\r\n");
  TypePairs({"1,2"});
  keys.Type("ny");
  keys.Line("old.dta");
  keys.Push(Key::Char('n'));  // keep it
  keys.Push(Esc);
  keys.Line("new.dta");
  EXPECT_EQ(Run(), keyboard_status::Done);
  EXPECT_EQ(File("old.dta"), "keep\r\n");
  EXPECT_EQ(File("new.dta"), "1,2\r\n");

  // The question: the name centred on row 10 ((64 - 7) / 2 rounds to 28).
  const std::size_t ask = keys.screens.size() - 10;
  const TextScreen& s = At(ask);
  EXPECT_EQ(Text(s, 10, 28, 23), "old.dta already exists.");
  EXPECT_EQ(Fg(s, 10, 28), 15);
  EXPECT_EQ(Fg(s, 10, 35), colours.error);
  EXPECT_EQ(Text(s, 11, 25, 30), "May file be overwritten? (Y/N)");
  EXPECT_EQ(s.CursorRow(), 11);
  EXPECT_EQ(s.CursorCol(), 56);
  // "n": asked for a name again, the question gone.
  const TextScreen& again = At(ask + 1);
  EXPECT_EQ(Text(again, 17, 14, 53), " Replace diskette (if desired) and re-enter filename ");
  EXPECT_EQ(again.At(17, 14).attr, colours.prompt * 16);
  EXPECT_EQ(Text(again, 10, 1, 79), std::string(79, ' '));
  EXPECT_EQ(Text(again, 11, 1, 79), std::string(79, ' '));
  EXPECT_EQ(again.CursorRow(), 7);

  // "y" replaces it.
  Graph second;
  TypePairs({"3,4"});
  keys.Type("ny");
  keys.Line("old.dta");
  keys.Push(Key::Char('Y'));
  EXPECT_EQ(Run(second), keyboard_status::Done);
  EXPECT_EQ(File("old.dta"), "3,4\r\n");
}

TEST_F(KeyboardEntryTest, F10AtTheFileNameAddsTheSetWithoutAFile) {
  TypePairs({"1,2"});
  keys.Type("ny");
  keys.Push(Enter);  // no name: beeps
  keys.Type("x.dta");
  keys.Push(F1);     // not taken: beeps
  keys.Push(F10);
  const int beepsBefore = screen.BeepCount();
  EXPECT_EQ(Run(), keyboard_status::Done);
  EXPECT_EQ(graph.DataSetCount, 1);
  EXPECT_FALSE(os.FileExists("x.dta"));
  // End of entry, the save question, and the two refusals.
  EXPECT_EQ(screen.BeepCount() - beepsBefore, 4);
}

TEST_F(KeyboardEntryTest, AFailedWriteIsReportedAndTheNameAskedAgain) {
  struct Case {
    std::string name;
    std::string message;  // as the error trap words the code
    int column;
    std::string retry;  // empty: add the set without a file
  } cases[] = {
      {"no-such-dir/a.dta", "No files found on the Data Directory", 22, ""},
      {"no-such-dir/a.dta", "No files found on the Data Directory", 22, "good.dta"},
      {"full:a.dta", "Data disk is full -- use another disk", 20, "good.dta"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " then \"" + c.retry + "\"");
    std::remove((dir_ + "good.dta").c_str());
    keys.Reset();
    Graph g;
    TypePairs({"1,2", "3.5,-4", "5,6"});
    keys.Type("ny");
    keys.Line(c.name);
    const std::size_t retry = keys.Pending();  // the key that starts the second name
    keys.Enter(c.retry);
    const int beepsBefore = screen.BeepCount();

    EXPECT_EQ(Run(g), keyboard_status::Done);
    ASSERT_EQ(g.DataSetCount, 1);
    EXPECT_EQ(PointsOf(g, 1), (std::vector<Point>{{1, 2}, {3.5f, -4}, {5, 6}}));
    EXPECT_EQ(g.FreePoints, g.MaxPoints - 5);
    EXPECT_EQ(keys.Pending(), 0u);
    if (c.retry.empty()) {
      EXPECT_FALSE(os.FileExists("good.dta"));
    } else {
      EXPECT_EQ(File("good.dta"), "1,2\r\n3.5,-4\r\n5,6\r\n");
    }
    // End of entry, the save question and the error.
    EXPECT_EQ(screen.BeepCount() - beepsBefore, 3);

    const TextScreen& s = At(retry);
    EXPECT_EQ(Text(s, 10, 1, 79), std::string(static_cast<std::size_t>(c.column) - 1, ' ') +
                                      c.message +
                                      std::string(80 - c.column - c.message.size(), ' '));
    EXPECT_EQ(Fg(s, 10, c.column), colours.error);
    EXPECT_EQ(Text(s, 17, 14, 53), " Replace diskette (if desired) and re-enter filename ");
    EXPECT_EQ(Text(s, 5, 13, 55), " Enter complete filespec for data file (e.g. b:new.dta)");
    EXPECT_EQ(Text(s, 7, 20, static_cast<int>(c.name.size())), c.name);  // kept for correcting
    EXPECT_EQ(s.CursorRow(), 7);
    EXPECT_TRUE(s.CursorVisible());
  }
}

TEST_F(KeyboardEntryTest, SetTakesAtMostFreePointsLessTwo) {
  // Five free entries: three points and their two working entries.
  Graph small{GraphLimits{.MaxPoints = 5}};
  keys.Line("1,1");
  keys.Line("2,2");
  keys.Line("3,3");  // the entry ends here without an empty line
  NoReviewNoSave();
  EXPECT_EQ(Run(small), keyboard_status::Done);
  EXPECT_EQ(small.dataSet(1).pointCount, 3);
  EXPECT_EQ(small.FreePoints, 0);
  EXPECT_EQ(keys.Pending(), 0u);

  // Two free entries hold no point: nothing is asked.
  Graph full{GraphLimits{.MaxPoints = 5}};
  full.NewDataSetRecord();
  full.CommitDataSet(1);
  keys.Push(Key::Char('x'));
  EXPECT_EQ(Run(full), keyboard_status::Done);
  EXPECT_EQ(full.DataSetCount, 1);
  EXPECT_EQ(Text(screen, 17, 8, 20), "No data were entered");
}

TEST_F(KeyboardEntryTest, FromPointThousandTheFieldStillStartsEmpty) {
  keys.record = false;
  for (int i = 1; i < 1000; ++i) keys.Line("1,1");
  keys.Push(Enter);  // point 1000: an empty entry ends the data
  NoReviewNoSave();
  EXPECT_EQ(Run(), keyboard_status::Done);
  EXPECT_EQ(graph.dataSet(1).pointCount, 999);
}

}  // namespace
}  // namespace velgra
