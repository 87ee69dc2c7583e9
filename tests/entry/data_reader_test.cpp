/*
 * Runs the data-file reader on real files in a scratch directory and calls its line parsers and
 * the equal-x check directly. A test fills the pending record of a graph; the reader then either
 * commits it as a new set or leaves the model as it was, and returns a status. Points and limits
 * lie in stores shared by the sets, and a set takes two working entries besides its points. The
 * parsers are tested with tables of expected values and then, on random text, against CheckNumber
 * and ParseErrorBarLineGeneral.
 */
#include "entry/data_reader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "forms/field_editor.h"
#include "model/graph_file.h"

namespace velgra {
namespace {

// Real files in a scratch directory under short names (the record keeps 25 characters).
class ScratchOs : public PosixOs {
 public:
  explicit ScratchOs(const std::string& dir) : dir_(dir) {}
  std::unique_ptr<TextReader> OpenRead(const std::string& path) override {
    // An absolute path goes through unchanged; the file-system failure test needs that for
    // /proc/self/mem.
    return PosixOs::OpenRead(path.starts_with('/') ? path : dir_ + path);
  }

 private:
  // A reference, not a copy: the fixture builds this object before SetUp fills dir_, so a copy
  // would stay empty.
  const std::string& dir_;
};

struct Point {
  float x, y;
  friend bool operator==(const Point&, const Point&) = default;
};
struct Bar {
  float lowerX, upperX, lowerY, upperY;
};

std::ostream& operator<<(std::ostream& out, const Point& p) { return out << "(" << p.x << "," << p.y << ")"; }

// The bits of a float: -0 and 0 differ, as do neighbouring values.
std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// Two error-bar readings agree to the bit and in the code.
bool SameBars(const ErrorBarLine& a, const ErrorBarLine& b) {
  // The values are compared even when the codes report a bad line, so two readings that refuse a
  // line must also leave the same numbers behind.
  return a.code == b.code && Bits(a.x) == Bits(b.x) && Bits(a.y) == Bits(b.y) &&
         Bits(a.lowerX) == Bits(b.lowerX) && Bits(a.upperX) == Bits(b.upperX) &&
         Bits(a.lowerY) == Bits(b.lowerY) && Bits(a.upperY) == Bits(b.upperY);
}

// What a failed read must leave alone.
struct ModelState {
  int dataSets, freePoints, limitCount, freeLimits;
  // Whole stores, not just the entries in use, so a failed read that writes beyond the counts and
  // does not undo it is noticed too.
  StoreVector x, y, lowerX;
  friend bool operator==(const ModelState&, const ModelState&) = default;
};
ModelState StateOf(const Graph& g) {
  return {g.DataSetCount, g.FreePoints, g.LimitCount, g.FreeLimits, g.points.X, g.points.Y, g.limits.lowerX};
}

class DataReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An array and not a pointer to a literal, because mkdtemp writes the final name into it.
    char tmpl[] = "/tmp/velgra-reader-XXXXXX";
    dir_ = mkdtemp(tmpl);
    dir_ += "/";
  }
  // Also runs after a failed ASSERT in the test body.
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

  void Write(const std::string& name, const std::string& content) {
    // Binary mode keeps CR LF and NUL bytes as given. The temporary stream closes at the end of
    // the statement, so the content is in the file before the reader opens it.
    std::ofstream(dir_ + name, std::ios::binary) << content;
  }

  // Prepares the next record as the data-set form leaves it and runs the reader.
  int Read(Graph& g, const std::string& name, int xColumn, int yColumn, std::string_view structure) {
    // The record is pending: it does not count as a data set until the reader commits it, which is
    // why a refused file leaves DataSetCount as it was.
    DataSet& rec = g.NewDataSetRecord();
    rec.fileName = name;
    rec.xColumn = static_cast<std::int16_t>(xColumn);
    rec.yColumn = static_cast<std::int16_t>(yColumn);
    rec.structureText = structure;
    return ReadDataFile(g, os_, screen_, colours_);
  }
  // Mind the second argument: here it is the content and the name comes last, while the
  // five-argument form takes the name there and writes no file.
  int Read(Graph& g, const std::string& content, int xColumn, int yColumn, std::string_view structure,
           const std::string& name) {
    Write(name, content);
    return Read(g, name, xColumn, yColumn, structure);
  }

  // Walks the shared store from the set's first entry, so the working entries around the set stay
  // out.
  static std::vector<Point> PointsOf(const Graph& g, int set) {
    const DataSet& d = g.dataSet(set);
    std::vector<Point> p;
    for (int i = 0; i < d.pointCount; ++i) p.push_back({g.points.X[d.firstPoint + i], g.points.Y[d.firstPoint + i]});
    return p;
  }

  std::string dir_;
  ScratchOs os_{dir_};
  TextScreen screen_;
  ColourRoles colours_;
};

struct LayoutCase {
  const char* what;
  std::string content;
  int xColumn, yColumn;
  const char* structure;
  // 0 read whole, 1 cut for want of room, 2 odd count in a list, 3 bad line in the column layout,
  // 4 bad error-bar line, 5 bad line in a list layout.
  int status;
  std::vector<Point> points;  // the set when status is 0 or 1
};

TEST_F(DataReaderTest, LayoutsAndStatuses) {
  const std::string header = "Time  Temp\n1 2\n3 4\n";
  // Columns 0 and 0 mean a list of the x values followed by the y values, 1 and 1 a list of
  // alternating pairs; otherwise a data line is one point. The numbers 1 2 3 4 of the header file
  // thus give (1,3) (2,4) in the first layout and (1,2) (3,4) in the second. A file without data
  // lines is no error: it gives a set of no points.
  const std::vector<LayoutCase> cases = {
      // a header line is skipped in every layout
      {"header 0,0", header, 0, 0, "0,0", 0, {{1, 3}, {2, 4}}},
      {"header 1,1", header, 1, 1, "1,1", 0, {{1, 2}, {3, 4}}},
      {"header 1,2", header, 1, 2, "1,2", 0, {{1, 2}, {3, 4}}},
      {"header +-", header, 1, 2, "+-xy", 0, {{1, 2}, {3, 4}}},
      {"comments, blanks, CR LF", "# run 4\r\n\r\n  1,2\r\n(x) 9\r\n3,4\r\n", 1, 2, "1,2", 0, {{1, 2}, {3, 4}}},
      // the two list layouts over lines
      {"X..X,Y..Y", "1 2 3\n10 20 30\n", 0, 0, "0,0", 0, {{1, 10}, {2, 20}, {3, 30}}},
      {"X,Y,X,Y", "1 2 3\n10 20 30\n", 1, 1, "1,1", 0, {{1, 2}, {3, 10}, {20, 30}}},
      {"list layout from the columns, not the text", "1 2 3 4\n", 1, 1, "+-xy", 0, {{1, 2}, {3, 4}}},
      {"odd count 0,0", "1 2 3\n4 5\n", 0, 0, "0,0", 2, {}},
      {"odd count 1,1", "1 2 3 4 5\n", 1, 1, "1,1", 2, {}},
      {"bad number in a list", "1 2\n3 4x\n", 0, 0, "0,0", 5, {}},
      {"bad number beats odd count", "1 2 3\n4 x\n", 1, 1, "1,1", 5, {}},
      {"empty file 0,0", "", 0, 0, "0,0", 0, {}},
      {"empty file 1,1", "", 1, 1, "1,1", 0, {}},
      {"no data lines", "title\n\n", 1, 2, "1,2", 0, {}},
      // columns
      {"columns 2,3", "5, 6 7\n", 2, 3, "2,3", 0, {{6, 7}}},
      {"exponent and sign", "1.5e3,-2\n", 1, 2, "1,2", 0, {{1500, -2}}},
      {"column 0 reads 0", "4 5\n6 7\n", 0, 2, "0,2", 0, {{0, 5}, {0, 7}}},
      {"short line keeps the column's last value", "1 2 3\n4 5\n7\n", 1, 3, "1,3", 0, {{1, 3}, {4, 3}, {7, 3}}},
      {"short first line reads 0", "1\n4 5\n", 1, 2, "1,2", 0, {{1, 0}, {4, 5}}},
      {"text after the wanted columns", "1 2 junk\n", 1, 2, "1,2", 0, {{1, 2}}},
      {"bad number in a wanted column", "1 2\n3 x\n", 1, 2, "1,2", 3, {}},
      {"tabs separate", "1\t2\n\t3\t4\n", 1, 2, "1,2", 0, {{1, 2}, {3, 4}}},
      {"exponent beyond single precision", "1 1E39\n", 1, 2, "1,2", 3, {}},
      // error bars
      {"error bars", "2(10%,1) 5(0.5,0.5)\n2 5\n", 1, 2, "+-xy", 0, {{2, 5}, {2, 5}}},
      {"bad error-bar line", "2 5\n2(1) 5\n", 1, 2, "+-xy", 4, {}},
  };
  for (const LayoutCase& c : cases) {
    Graph g;
    const ModelState before = StateOf(g);
    const int status = Read(g, c.content, c.xColumn, c.yColumn, c.structure, "case.dat");
    EXPECT_EQ(status, c.status) << c.what;
    if (c.status <= 1) {
      ASSERT_EQ(g.DataSetCount, 1) << c.what;
      EXPECT_EQ(g.dataSet(1).firstPoint, 1) << c.what;
      EXPECT_EQ(PointsOf(g, 1), c.points) << c.what;
      // The points plus two working entries: two points leave 4996, an empty file 4998.
      EXPECT_EQ(g.FreePoints, 5000 - static_cast<int>(c.points.size()) - 2) << c.what;
    } else {
      EXPECT_TRUE(StateOf(g) == before) << c.what << ": the model changed";
    }
  }
}

TEST_F(DataReaderTest, ErrorBarLimitsAreAbsoluteAndFollowTheLimitCount) {
  Graph g;
  ASSERT_EQ(Read(g, "1 2\n3 4\n", 1, 2, "1,2", "plain.dat"), 0);  // no error bars: no limits
  EXPECT_EQ(g.LimitCount, 0);
  ASSERT_EQ(Read(g, "x y\n2(10%,1) 5(0.5,0.5)\n2 5\n-2(10%,10%) 5 (-1,-2)\n", 1, 2, "+-xy", "bars.dat"), 0);
  const DataSet& set = g.dataSet(2);
  // The first set holds entries 0 to 3 and entry 4 is a working entry, so the second set's points
  // begin at 5. Limits have no working entries and begin at 1.
  EXPECT_EQ(set.firstPoint, 5);
  EXPECT_EQ(set.firstLimit, 1);
  EXPECT_EQ(g.LimitCount, 3);
  EXPECT_EQ(g.FreeLimits, 497);
  // For 2(10%,1) the x bar runs from 2 - 0.2 to 2 + 1. A percentage is taken of the absolute
  // value, so -2(10%,10%) gives -2.2 and -1.8, and signs on deviations are dropped, so 5 (-1,-2)
  // gives 4 and 7. A point without brackets gets limits equal to itself.
  const std::vector<Bar> expected = {{1.8f, 3, 4.5f, 5.5f}, {2, 2, 5, 5}, {-2.2f, -1.8f, 4, 7}};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_FLOAT_EQ(g.limits.lowerX[1 + k], expected[k].lowerX);
    EXPECT_FLOAT_EQ(g.limits.upperX[1 + k], expected[k].upperX);
    EXPECT_FLOAT_EQ(g.limits.lowerY[1 + k], expected[k].lowerY);
    EXPECT_FLOAT_EQ(g.limits.upperY[1 + k], expected[k].upperY);
  }
  // A second set with error bars takes the next run of limit entries.
  ASSERT_EQ(Read(g, "7(1 1) 8\n", 1, 2, "+-", "more.dat"), 0);
  EXPECT_EQ(g.dataSet(3).firstLimit, 4);
  EXPECT_EQ(g.limits.lowerX[4], 6);
  EXPECT_EQ(g.limits.upperX[4], 8);
}

TEST_F(DataReaderTest, ErrorBarStructureInAListLayoutGetsBarlessLimits) {
  // Six numbers make three points, but two limit entries leave room for two, hence status 1. The
  // columns choose the list layout; the structure text still asks for limits.
  Graph g{GraphLimits{.MaxPoints = 100, .MaxLimits = 2}};
  g.limits.lowerX.assign(3, 99.0f);  // stale entries must not show up as bars
  EXPECT_EQ(Read(g, "1 2 3 4 5 6\n", 1, 1, "+-xy", "list.dat"), 1);
  EXPECT_EQ(PointsOf(g, 1), (std::vector<Point>{{1, 2}, {3, 4}}));
  EXPECT_EQ(g.LimitCount, 2);
  EXPECT_EQ(g.limits.lowerX[1], 1);
  EXPECT_EQ(g.limits.upperY[2], 4);
}

// Ten free entries hold a set of eight points and its two working entries.
TEST_F(DataReaderTest, TenFreePointsCutAListFileToEight) {
  std::string numbers;
  for (int i = 1; i <= 30; ++i) numbers += std::to_string(i) + (i % 7 == 0 ? "\n" : " ");
  Graph g{GraphLimits{.MaxPoints = 10}};
  EXPECT_EQ(Read(g, numbers, 0, 0, "0,0", "thirty.dat"), 1);
  ASSERT_EQ(g.DataSetCount, 1);
  const std::vector<Point> p = PointsOf(g, 1);
  ASSERT_EQ(p.size(), 8u);
  // The reader pairs the halves of what it keeps, not of the whole file: eight points take the
  // first 16 numbers, so the first y is 9 and not 16.
  for (int k = 0; k < 8; ++k) EXPECT_EQ(p[k], (Point{float(k + 1), float(k + 9)})) << k;
  EXPECT_EQ(g.FreePoints, 0);
}

TEST_F(DataReaderTest, LineLayoutsCutOnlyWhenADataLineIsLeft) {
  struct Case {
    const char* what;
    std::string content;
    const char* structure;
    int maxLimits;
    int status;
    int points;
  };
  // A cut is reported when a further data line exists, not when the room is exactly used up; the
  // header and trailing blank lines do not count. The reader stops at the cut, so a bad line after
  // it does not turn status 1 into 3. With error bars the smaller of the point and limit room
  // decides.
  const std::vector<Case> cases = {
      {"exactly the room, header and trailing blank lines", "t\n1 1\n2 2\n3 3\n\n\n", "1,2", 500, 0, 3},
      {"one line more than the room", "1 1\n2 2\n3 3\n4 4\n", "1,2", 500, 1, 3},
      {"bad line beyond the cut is not read", "1 1\n2 2\n3 3\nx\n4 x\n", "1,2", 500, 1, 3},
      {"bad line within the room", "1 1\n2 x\n3 3\n4 4\n", "1,2", 500, 3, 0},
      {"error bars: the limit store is smaller", "1 1\n2 2\n3 3\n", "+-", 2, 1, 2},
      {"error bars: exactly the room", "1 1\n2 2\n", "+-", 2, 0, 2},
  };
  for (const Case& c : cases) {
    Graph g{GraphLimits{.MaxPoints = 5, .MaxLimits = c.maxLimits}};  // room for 3 points
    const int status = Read(g, c.content, 1, 2, c.structure, "cut.dat");
    EXPECT_EQ(status, c.status) << c.what;
    if (status <= 1) {
      ASSERT_EQ(g.DataSetCount, 1) << c.what;
      EXPECT_EQ(g.dataSet(1).pointCount, c.points) << c.what;
      EXPECT_GE(g.FreePoints, 0) << c.what;
    } else {
      EXPECT_EQ(g.DataSetCount, 0) << c.what;
    }
  }
}

TEST_F(DataReaderTest, AFullStoreAddsNothingInsteadOfFailing) {
  Graph g{GraphLimits{.MaxPoints = 4}};
  ASSERT_EQ(Read(g, "1 1\n2 2\n3 3\n4 4\n5 5\n", 1, 2, "1,2", "a.dat"), 1);
  EXPECT_EQ(g.dataSet(1).pointCount, 2);
  EXPECT_EQ(g.FreePoints, 0);  // the set and its working entries took every free entry
  const ModelState before = StateOf(g);
  // Columns 0,0 with an empty file, then 1,2 with one point. Even a set of no points needs its two
  // working entries, so both come back as cut, here without a new set: a caller cannot take status
  // 1 as proof that one was added.
  for (const auto& [columns, content] : {std::pair{0, ""}, std::pair{1, "1 2\n"}}) {
    EXPECT_EQ(Read(g, content, columns, 2 * columns, "1,2", "b.dat"), 1);
    EXPECT_TRUE(StateOf(g) == before);
  }
}

TEST_F(DataReaderTest, SecondSetStartsAfterTheFirstAndItsWorkingEntries) {
  Graph g;
  ASSERT_EQ(Read(g, "1 2\n3 4\n", 1, 2, "1,2", "one.dat"), 0);
  ASSERT_EQ(Read(g, "5 6\n", 1, 2, "1,2", "two.dat"), 0);
  EXPECT_EQ(g.dataSet(2).firstPoint, 5);
  EXPECT_EQ(PointsOf(g, 2), (std::vector<Point>{{5, 6}}));
  EXPECT_EQ(g.FreePoints, 5000 - 4 - 3);
}

TEST_F(DataReaderTest, LongLinesKeepNinetyNineNumbers) {
  auto numbers = [](int from, int to) {
    std::string s;
    for (int i = from; i <= to; ++i) s += std::to_string(i) + " ";
    return s;
  };
  {
    Graph g;  // 99 + 1 numbers over two lines are 50 points
    EXPECT_EQ(Read(g, numbers(1, 99) + "\n100\n", 1, 1, "1,1", "l.dat"), 0);
    ASSERT_EQ(g.dataSet(1).pointCount, 50);
    EXPECT_EQ(PointsOf(g, 1).back(), (Point{99, 100}));
  }
  {
    Graph g;  // a list line of 100 numbers is refused
    EXPECT_EQ(Read(g, numbers(1, 100) + "\n", 0, 0, "0,0", "l.dat"), 5);
    EXPECT_EQ(g.DataSetCount, 0);
  }
  {
    Graph g;  // column 99 is there, column 100 never is
    // The column layout ignores numbers past the ninety-ninth where a list layout refuses the
    // line; a column that is not there reads as 0.
    EXPECT_EQ(Read(g, numbers(1, 120) + "\n", 99, 100, "99,100", "l.dat"), 0);
    EXPECT_EQ(PointsOf(g, 1), (std::vector<Point>{{99, 0}}));
  }
}

TEST_F(DataReaderTest, FilesThatAreNotTextGiveTheBadLineStatus) {
  // The length is given because the text holds NUL characters, which would otherwise end it.
  const std::string binary("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x02\x80", 20);
  // The long line starts with # and would be skipped as a comment if it were short; its length
  // alone makes it bad.
  const std::string longLine = "1 2\n#" + std::string(40000, 'x') + "\n3 4\n";
  struct Case {
    int xColumn, yColumn;
    const char* structure;
    int status;
  };
  // The same fault has a status for each kind of layout: 5 for lists, 3 for columns, 4 for error
  // bars.
  for (const Case& c : {Case{0, 0, "0,0", 5}, Case{1, 1, "1,1", 5}, Case{1, 2, "1,2", 3}, Case{1, 2, "+-", 4}}) {
    for (const std::string& content : {binary, longLine, std::string("1 2\n3\0 4\n", 9)}) {
      Graph g;
      EXPECT_EQ(Read(g, content, c.xColumn, c.yColumn, c.structure, "junk.bin"), c.status) << c.structure;
      EXPECT_EQ(g.DataSetCount, 0);
    }
  }
}

TEST_F(DataReaderTest, FileSystemFailuresAreRunTimeErrorsAndChangeNothing) {
  ASSERT_EQ(mkdir((dir_ + "sub").c_str(), 0755), 0);
  struct Case {
    const char* name;
    int code;
  };
  // /proc/self/mem opens but every read at its start fails.
  for (const Case& c : {Case{"sub", errc::PathFileAccess}, Case{"missing.dat", errc::FileNotFound},
                        Case{"/proc/self/mem", errc::MediaError}}) {
    Graph g;
    const ModelState before = StateOf(g);
    // Stays 0 if the read returns normally, which then shows as a mismatch.
    int code = 0;
    try {
      Read(g, c.name, 1, 2, "1,2");
    } catch (const RuntimeError& e) {
      code = e.code();
    }
    EXPECT_EQ(code, c.code) << c.name;
    EXPECT_TRUE(StateOf(g) == before) << c.name;
  }
}

// A file as large as the store is cut so that the saved graph fits the store it came from.
TEST_F(DataReaderTest, AFileAsLargeAsTheStoreSavesAndComesBack) {
  std::string content;
  // One point a line with y twice x; 5000 lines against a store of 5000 entries leave the last two
  // out.
  for (int i = 1; i <= 5000; ++i) content += std::to_string(i) + " " + std::to_string(2 * i) + "\n";
  Graph g;
  GraphSetup& s = g.setup;
  s.xMin = 0, s.xMax = 5000, s.yMin = 0, s.yMax = 10000;
  s.axisWindow = s.pickWindow = AxisWindow{0, 5000, 0, 10000};
  DataFileFault fault;
  DataSet& rec = g.NewDataSetRecord();
  rec.fileName = "big.dat";
  Write("big.dat", content);
  // A cut file also fills in the fault: its line is the first that found no room, 4999, one past
  // the 4998 kept.
  EXPECT_EQ(ReadDataFile(g, os_, screen_, colours_, &fault), data_status::Cut);
  EXPECT_EQ(g.dataSet(1).pointCount, 4998);
  EXPECT_EQ(g.FreePoints, 0);
  EXPECT_EQ(fault.line, 4999);
  EXPECT_EQ(fault.reason, "no room for all its points -- the first 4998 were kept");

  PosixOs os;
  const std::string path = dir_ + "BIG.GRF";
  SaveGraphFile(os, path, g);
  Graph back;
  // 4998 points and two working entries fill the default store of the new graph exactly, so
  // reading the saved file must not enlarge it.
  EXPECT_FALSE(RetrieveGraphFile(os, path, back).storesEnlarged);
  EXPECT_EQ(back.DataSetCount, 1);
  EXPECT_EQ(back.dataSet(1).pointCount, 4998);
  EXPECT_EQ(back.points.Y[4998], 9996);
  EXPECT_EQ(back.FreePoints, 0);
}

// A file of many read blocks, lines crossing their borders: every point and limit is what its
// line alone reads as, in order, in the limit entries after those of an earlier set.
TEST_F(DataReaderTest, ALargeErrorBarFileReadsAsItsLines) {
  std::mt19937 random(3);
  // Each form takes exactly two doubles, x and y, to match the snprintf call below; a doubled
  // percent sign prints one.
  const std::vector<std::string> forms = {"%.2f(0.01,0.01) %.5f(5%%,5%%)", "%.3f %.4f", "%.1f (1e-2 2%%) %.6f",
                                          "%.4f,%.2f(0.5,-0.25)"};
  std::string content = "Time  Signal\r\n";
  std::vector<std::string> lines;
  char buf[96];
  for (int i = 0; i < 12000; ++i) {
    std::snprintf(buf, sizeof buf, forms[random() % forms.size()].c_str(), i * 0.01, std::sin(i * 0.01) * 1e3);
    lines.push_back(buf);
    // Line ends are mixed within the file: two in three are CR LF.
    content += lines.back() + (i % 3 ? "\r\n" : "\n");
  }
  Graph g{GraphLimits{.MaxPoints = 20000, .MaxLimits = 20000}};
  // Uses limit entry 1, so the large set must start at 2 and a missing offset would show.
  ASSERT_EQ(Read(g, "1(1 1) 2\n", 1, 2, "+-", "first.dat"), 0);
  ASSERT_EQ(Read(g, content, 1, 2, "+-xy", "large.dat"), 0);
  const DataSet& set = g.dataSet(2);
  ASSERT_EQ(set.pointCount, 12000);
  ASSERT_EQ(set.firstLimit, 2);
  for (int k = 0; k < 12000; ++k) {
    const ErrorBarLine p = ParseErrorBarLineGeneral(lines[k]);
    // The code is left out of the braces and takes its default, which has to equal the 0 of a good
    // line for SameBars to hold.
    const ErrorBarLine read{g.points.X[set.firstPoint + k], g.points.Y[set.firstPoint + k],
                            g.limits.lowerX[2 + k],         g.limits.upperX[2 + k],
                            g.limits.lowerY[2 + k],         g.limits.upperY[2 + k]};
    ASSERT_TRUE(p.code == 0 && SameBars(read, p)) << lines[k];
  }
}

// Each refusal says where and why.
TEST_F(DataReaderTest, FaultsNameTheLineAndTheCause) {
  const std::string hundred = [] {
    std::string s;
    for (int i = 1; i <= 100; ++i) s += std::to_string(i) + " ";
    return s;
  }();
  struct Case {
    const char* what;
    std::string content;
    int xColumn, yColumn;
    const char* structure;
    // The line counts from 1 and includes headers and blank lines; it is 0 when no single line is
    // at fault, as with an odd count over the whole file.
    int status, line;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"bad number, columns", "title\n1 2\n3 4.5.6\n", 1, 2, "1,2", 3, 3, "\"4.5.6\" is not a number"},
      {"bad number, list", "1 2\n\n3 x4\n", 0, 0, "0,0", 5, 3, "\"x4\" is not a number"},
      {"too many numbers", "1 2\n" + hundred + "\n", 1, 1, "1,1", 5, 2, "more than 99 numbers on the line"},
      {"odd count", "1 2 3\n\n4 5\n", 0, 0, "0,0", 2, 0,
       "an odd count of numbers (5) -- x and y values must pair up"},
      {"line too long", "1 2\n3" + std::string(40000, '0') + "\n", 1, 2, "1,2", 3, 2,
       "the line is longer than 32767 characters"},
      {"NUL byte", std::string("1 2\n3\0 4\n", 9), 0, 0, "0,0", 5, 2,
       "the line holds a NUL byte -- not a text file"},
      {"bad error-bar line", "1(-1 1),2\n2(1),3\n", 1, 2, "+-", 4, 2,
       "a bad error-bar line -- X(-xm,xp),Y(-ym,yp) expected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Graph g;
    DataSet& rec = g.NewDataSetRecord();
    rec.fileName = "fault.dat";
    rec.xColumn = static_cast<std::int16_t>(c.xColumn);
    rec.yColumn = static_cast<std::int16_t>(c.yColumn);
    rec.structureText = c.structure;
    Write("fault.dat", c.content);
    DataFileFault fault;
    EXPECT_EQ(ReadDataFile(g, os_, screen_, colours_, &fault), c.status);
    EXPECT_EQ(fault.line, c.line);
    EXPECT_EQ(fault.reason, c.reason);
    EXPECT_EQ(g.DataSetCount, 0);
  }
}

TEST_F(DataReaderTest, ShowsProcessingWithTheCursorHidden) {
  Graph g;
  screen_.PrintAt(1, 1, "old menu");
  Read(g, "1 2\n", 1, 2, "1,2", "s.dat");
  EXPECT_EQ(screen_.ReadText(10, 31, 21), "Processing data . . .");
  EXPECT_EQ(screen_.At(10, 31).attr, colours_.prompt);
  EXPECT_EQ(screen_.ReadText(1, 1, 8), "        ");
  // The cursor is still hidden after the read has ended, so whoever needs it next has to show it
  // again.
  EXPECT_FALSE(screen_.CursorVisible());
  EXPECT_EQ(screen_.Attribute(), 7);
}

// ---- the number splitter ----

TEST(ParseNumberLine, SplitsAndChecks) {
  struct Case {
    const char* line;
    int wanted;
    int count;
    bool bad;
    std::vector<float> values;
  };
  // Wanted 0 takes the whole line; otherwise reading stops after that many numbers and what
  // follows is not looked at, so a bad token there does no harm. A run of separators counts as
  // one, so 1,,2 has two numbers and no empty field. A line without a number is bad.
  const std::vector<Case> cases = {
      {"1.5,2.5", 2, 2, false, {1.5f, 2.5f}},
      {"1.5 2.5", 2, 2, false, {1.5f, 2.5f}},
      {"  1.5 , 2.5  ", 2, 2, false, {1.5f, 2.5f}},
      {"1,,2", 0, 2, false, {1, 2}},
      {"1,2,3", 2, 2, false, {1, 2}},
      {"1,2,x", 2, 2, false, {1, 2}},  // stops before the bad token
      {"1,2,3", 0, 3, false, {1, 2, 3}},
      {"-.5 +3 1E-3 2e+2", 0, 4, false, {-0.5f, 3, 1e-3f, 200}},
      {"", 0, 0, true, {}},
      {" , ,", 2, 0, true, {}},
      {"1 x", 2, 1, true, {}},
      {"1 2a", 0, 1, true, {}},
      {"1E38", 1, 0, true, {}},
      {"1.2.3", 1, 0, true, {}},
  };
  for (const Case& c : cases) {
    LineNumbers v{};
    const SplitLine r = ParseNumberLine(c.line, c.wanted, v);
    EXPECT_EQ(r.bad, c.bad) << c.line;
    // For a bad line the count and the values are not compared, so the counts in those rows are
    // not checked.
    if (c.bad) continue;
    EXPECT_EQ(r.count, c.count) << c.line;
    // Numbers are stored from index 1; entry 0 is not used.
    for (std::size_t i = 0; i < c.values.size(); ++i) EXPECT_FLOAT_EQ(v[i + 1], c.values[i]) << c.line;
  }
}

// One token per line: what the splitter accepts and the value it keeps.
TEST(ParseNumberLine, BorderlineTokens) {
  struct Case {
    std::string token;
    bool accepted;
    float value = 0;
  };
  const std::string tiny = "0." + std::string(50, '0') + "1";
  // A sign or point alone reads as 0, and an exponent without digits counts as 0. Values from 1e38
  // upwards are refused. Small ones depend on the spelling: 1e-39 and 0.01e-37 are refused,
  // 100e-40 is just large enough, while a plain decimal too small for a float is accepted and
  // becomes zero. 16777217 lies midway between two floats and goes to the even one, 16777216.
  const std::vector<Case> cases = {
      {"1d3", false},
      {"1E", true, 1},
      {"1e+", true, 1},
      {".5", true, 0.5f},
      {"5.", true, 5},
      {"-.5e-3", true, -0.5e-3f},
      {"+3", true, 3},
      {"-0", true, 0},   // a positive zero
      {"-", true, 0},
      {"+", true, 0},
      {".", true, 0},
      {".E5", true, 0},
      {"E5", false},
      {"1.2.3", false},
      {"0x10", false},
      {"inf", false},
      {"nan", false},
      {"--1", false},
      {"+-1", false},
      {"1-", false},
      {"1e--5", false},
      {"1e5e", false},
      {"1e5.5", true, 1e5f},  // a point after the exponent: the exponent's digits before it count
      {"1e.5", true, 1},
      {"1e37", true, 1e37f},
      {"9.9e37", true, 9.9e37f},
      {"1e38", false},
      {"100e-40", true, 1e-38f},
      {"1e-38", true, 1e-38f},
      {"1e-39", false},
      {"0.01e-37", false},
      {"1e-60", false},
      {tiny, true, 0},
      {"-" + tiny, true, -0.0f},  // too small for a float, keeps its sign
      {std::string(42, '1'), false},
      {"16777217", true, 16777216},
      // just above the float halfway between 1 and the next: the double rounds to the halfway
      // point, the float then to even
      {"1.0000000596046447753906250001", true, 1},
      {"1e00005", true, 1e5f},
      // either side of the digits and powers of ten a double takes exactly
      {"123456789012345", true, 123456789012345.0f},
      {"0001234567890123456", true, 1234567890123456.0f},
      {"12345678.9012345e14", true, 1.23456789012345e21f},
      {"1e22", true, 1e22f},
      {"1e23", true, 1e23f},
      {"3.4028235e38", false},
      {"0.0000000000000000000000012", true, 1.2e-24f},
  };
  for (const Case& c : cases) {
    LineNumbers v{};
    const SplitLine r = ParseNumberLine(c.token, 1, v);
    EXPECT_EQ(!r.bad, c.accepted) << c.token;
    if (c.accepted) {
      // Bits, because the sign of zero matters here: -0 reads as +0, but the tiny negative decimal
      // as -0.
      EXPECT_EQ(Bits(v[1]), Bits(c.value)) << c.token << " read as " << v[1];
    }
  }
}

// The splitter and the strict number check of the forms take the same numbers to the same value.
TEST(ParseNumberLine, AgreesWithTheNumberCheck) {
  std::mt19937 random(12);
  std::vector<std::string> tokens;
  // Digits fill 40 of the 47 places, so many random tokens are numbers or nearly so.
  const std::string alphabet = "0123456789012345678901234567890123456789..eE+-x";
  for (int i = 0; i < 20000; ++i) {
    std::string t(1 + random() % 12, ' ');
    for (char& ch : t) ch = alphabet[random() % alphabet.size()];
    tokens.push_back(t);
  }
  std::uniform_real_distribution<double> mantissa(-10, 10);
  // Decades beyond 38 on both sides cross the limits of the accepted range.
  std::uniform_int_distribution<int> decade(-45, 45), digits(1, 20);
  char buf[64];
  for (int i = 0; i < 20000; ++i) {
    const double x = mantissa(random) * std::pow(10.0, decade(random));
    const char* format = i % 3 == 0 ? "%.*e" : i % 3 == 1 ? "%.*g" : "%.*f";
    // The fixed format gets at most 7 decimals so that it fits the buffer: just below 1e46 a
    // number has 46 digits, with sign, point and decimals 55 characters, where 20 decimals would
    // be cut off.
    std::snprintf(buf, sizeof buf, format, i % 3 == 2 ? digits(random) % 8 : digits(random), x);
    tokens.push_back(buf);
  }
  for (const std::string& t : tokens) {
    LineNumbers v{};
    const SplitLine r = ParseNumberLine(t, 1, v);
    const NumberCheck c = CheckNumber(t);
    ASSERT_EQ(!r.bad, c.status > 0) << t;
    if (!r.bad) {
      ASSERT_EQ(Bits(v[1]), Bits(c.value)) << t;
    }
  }
}

// Numbers inside a line, between any separators, take the values they take alone, whatever
// characters follow them: a token's end is found in the pass that reads its digits.
TEST(ParseNumberLine, NumbersInALineReadAsAlone) {
  std::mt19937 random(7);
  // Digit runs of 7, 8 and 9 and of 15 and 16 are among these, together with a bare sign, a bare
  // point and one token, 1e38, that is refused.
  const std::vector<std::string> tokens = {
      "0.000625", "-4.661630", "123456789012345", "1234567890123456", "+.5", "7.", "-0",
      "00000000.00000001", "12345678", "1234567", "123456789", "9.99999999", "3e5", "-2.5E-3",
      "1e38", "0.1234567890123", ".", "-", "1e", "98765432.1", "5"};
  const std::vector<std::string> separators = {" ", ",", "\t", ", ", "  ", " ,\t"};
  for (int n = 0; n < 2000; ++n) {
    std::string line = random() % 2 ? "" : separators[random() % separators.size()];
    std::vector<float> expected;
    const int count = 1 + static_cast<int>(random() % 6);
    for (int k = 0; k < count; ++k) {
      const std::string& t = tokens[random() % tokens.size()];
      // The expected value comes from the check of the token alone; a refused token is left out,
      // so the line may hold fewer numbers than were drawn.
      const NumberCheck c = CheckNumber(t);
      if (c.status <= 0) continue;
      if (!expected.empty()) line += separators[random() % separators.size()];
      line += t;
      expected.push_back(c.value);
    }
    // With nothing but refused tokens the line holds no number, which the splitter reports as bad.
    if (expected.empty()) continue;
    if (random() % 2) line += separators[random() % separators.size()];
    LineNumbers v{};
    const SplitLine r = ParseNumberLine(line, 0, v);
    ASSERT_FALSE(r.bad) << line;
    ASSERT_EQ(r.count, static_cast<int>(expected.size())) << line;
    for (std::size_t k = 0; k < expected.size(); ++k)
      ASSERT_EQ(Bits(v[k + 1]), Bits(expected[k])) << line << " number " << k + 1;
  }
  // A token that is no number stays bad however it starts.
  for (const char* line : {"12345678x 1", "1 0.12345678q", "123456789012-3", "1,23456789.1.2"}) {
    LineNumbers v{};
    EXPECT_TRUE(ParseNumberLine(line, 0, v).bad) << line;
  }
}

TEST(ParseNumberLine, SeparatorsAroundTheNumbers) {
  for (const char* line : {",1,2,", "\t1\t2\t", " ,1 ,\t2, ", "1,2 ,,"}) {
    LineNumbers v{};
    const SplitLine r = ParseNumberLine(line, 0, v);
    EXPECT_FALSE(r.bad) << line;
    EXPECT_EQ(r.count, 2) << line;
    EXPECT_EQ(v[1], 1) << line;
    EXPECT_EQ(v[2], 2) << line;
  }
}

TEST(ParseNumberLine, EntriesBeyondTheCountKeepEarlierNumbers) {
  LineNumbers v{};
  ASSERT_FALSE(ParseNumberLine("1 2", 2, v).bad);
  // A line shorter than wanted is not bad and does not touch the entries past its count. A caller
  // that reuses the array therefore sees the earlier line's numbers there, the result
  // LayoutsAndStatuses expects when a short line repeats a column's last value.
  const SplitLine r = ParseNumberLine("7", 2, v);
  EXPECT_EQ(r.count, 1);
  EXPECT_EQ(v[1], 7);
  EXPECT_EQ(v[2], 2);
  EXPECT_EQ(v[0], 0);
}

TEST(ParseNumberLine, NinetyNineNumbersAtMost) {
  std::string line;
  for (int i = 1; i <= 120; ++i) line += std::to_string(i) + ",";
  // Both ask for more than 99; the surplus is dropped and reported through tooMany, not bad, which
  // leaves it to the caller whether to refuse the line.
  for (int wanted : {0, 150}) {
    LineNumbers v{};
    const SplitLine r = ParseNumberLine(line, wanted, v);
    EXPECT_EQ(r.count, 99);
    EXPECT_TRUE(r.tooMany);
    EXPECT_FALSE(r.bad);
    EXPECT_EQ(v[99], 99);
  }
  LineNumbers v{};
  const SplitLine exact = ParseNumberLine(line, 99, v);  // wanted 99 stops, nothing is cut
  EXPECT_EQ(exact.count, 99);
  EXPECT_FALSE(exact.tooMany);
}

// ---- error-bar lines ----

TEST(ParseErrorBarLine, Forms) {
  struct Case {
    const char* line;
    int code;
    float x = 0, y = 0, lowerX = 0, upperX = 0, lowerY = 0, upperY = 0;
  };
  // Code 0 is a good line and 4 a bad one, for which the values are not compared. The bars are
  // absolute ends, so 2(-1,-2) gives 1 and 4. Brackets may follow after a blank or be missing for
  // either value; text after the y part is ignored, but an unclosed or half-filled pair is bad.
  const std::vector<Case> cases = {
      {"2(10%,1) 5(0.5,0.5)", 0, 2, 5, 1.8f, 3, 4.5f, 5.5f},
      {"2 5", 0, 2, 5, 2, 2, 5, 5},
      {"2,5", 0, 2, 5, 2, 2, 5, 5},
      {"  2 , 5  ", 0, 2, 5, 2, 2, 5, 5},
      {"2 (1,1) 5", 0, 2, 5, 1, 3, 5, 5},
      {"2(1 1)5", 0, 2, 5, 1, 3, 5, 5},
      {"2(-1,-2) 5", 0, 2, 5, 1, 4, 5, 5},  // signs of deviations are ignored
      {"2 5 (10%,20%)", 0, 2, 5, 2, 2, 4.5f, 6},
      {"2 5(1,1) junk", 0, 2, 5, 2, 2, 4, 6},
      {"2 5 comment", 0, 2, 5, 2, 2, 5, 5},
      {"-2(10%,10%) -5(20%,20%)", 0, -2, -5, -2.2f, -1.8f, -6, -4},  // percentages of |value|
      {"1e1( 1 , 2 ) 3", 0, 10, 3, 9, 12, 3, 3},
      {"(1 2) 3", 4},      // starts with "("
      {"5", 4},            // no y
      {"2 (1 1)", 4},      // nothing after the x pair
      {"2(1) 5", 4},       // one deviation
      {"2(12) 5", 4},      // ")" before position 5
      {"2(1 2 3) 5", 4},   // three deviations
      {"2 5(1 2", 4},      // no ")"
      {"2 5(1)", 4},       // ")" too early in the y pair
      {"x 5", 4},          // bad x
      {"2 y", 4},          // bad y
      {"2(1 z) 5", 4},     // bad deviation
      {"2(% 1) 5", 4},     // a percent sign alone
      {"2 (1 1) (2 2)", 4},  // no y between the pairs
  };
  // Also padded with separators to a line longer than any on-stack copy.
  std::string pad;
  // Gives 300 characters before and after the line, which must not change the result.
  for (int k = 0; k < 100; ++k) pad += " \t,";
  for (const Case& c : cases) {
    for (const std::string& line : {std::string(c.line), " \t" + pad + c.line + pad}) {
      const ErrorBarLine p = ParseErrorBarLine(line);
      EXPECT_EQ(p.code, c.code) << line;
      if (c.code != 0) continue;
      EXPECT_FLOAT_EQ(p.x, c.x) << line;
      EXPECT_FLOAT_EQ(p.y, c.y) << line;
      EXPECT_FLOAT_EQ(p.lowerX, c.lowerX) << line;
      EXPECT_FLOAT_EQ(p.upperX, c.upperX) << line;
      EXPECT_FLOAT_EQ(p.lowerY, c.lowerY) << line;
      EXPECT_FLOAT_EQ(p.upperY, c.upperY) << line;
    }
  }
}

// The one-pass reading of the usual line and the general reading agree on every line, whichever
// of them takes it.
TEST(ParseErrorBarLine, AgreesWithTheGeneralReading) {
  // The list states no expected values: it shows only that the two readings agree, while Forms
  // above fixes what is right.
  const std::vector<std::string> lines = {
      // percentages and absolute limits, signs
      "0.01(0.01,0.01) 4.03000(5%,5%)", "-3.25(12.5%,0.1%) -0.7(-5%,+5%)", "2(10%,1) 5(0.5,0.5)",
      "1.1(33.3%,66.7%) 0.3(0.1,0.2)", "-0(1,1) -0(50%,50%)", "+.5(.5%,5.%) 5.(+0,-0)",
      "16777217(1,1) 0.1(0.1,0.1)", "123456789012345(1,1) 2", "1234567890123456(1,1) 2",
      "2(100%,100%) 3", "2(1 1) 3(200% 0%)", "2(0.0000000000001 1) 3",
      // missing or empty brackets, brackets out of place
      "2 5", "2,5", "2(1,1) 5", "2() 5", "2( ) 5", "2(1) 5", "2(1 ) 5", "2( 1) 5", "2(,1) 5", "2(1,) 5",
      "2 5()", "2 5( )", "2 5(1)", "2 5(1 2", "2 5 (1 2", "2(1 2 5", "2)1 2( 5", "2((1 1) 5",
      "2(1 1)) 5", "2 (1 1) (2 2)", "(1 2) 3", "2 (1 1)", "2(1 1)", "2 5(1 1)(2 2)", "2 5(1 1) junk",
      "2 5 (1 1)x", "2 5) 7", "2(12) 5", "2(1 2 3) 5", "2 5(1 2 3)",
      // blanks, commas and tabs inside the brackets and around
      "2( 1 , 2 ) 5", "2(\t1\t2\t) 5", "2(1,,2) 5", "2(1, ,2)5", " \t,2 ,\t(1 1) ,5, ", "2\t5\t(1\t1)",
      "2 5 ", "2 ", "2", "", "   ", ",", "2,(1,1),5,(2,2),", "2(1-1) 5", "2(5%-3) 5", "2(1.5.5) 5",
      "2(1+1) 5", "2 5(1%2)", "2(1%,2%)5(3 4)",
      // exponents, which only the general reading takes
      "1e1( 1 , 2 ) 3", "2(1e-1,1E1) 3(1e2%,1e+0%)", "2 5e3(1,1)", "1E38 2", "1e37(1e37,1e37) 2",
      "2 1e-39", "1e(1 1) 2", "2(1e 1) 3",
      // signs and points alone, and other odd numbers
      "- 5", "+ .", ". (1 1) 5", "2(- +) 3", "2(. .) 3", "2(-% +%) 3", "--2 5", "2 5-", "2(1- 1) 3",
      "1.2.3 5", "2(1.2.3 1) 3", "0x10 5", "2 inf", "nan 5",
      // bad tokens and stray characters
      "x 5", "2 y", "2(1 z) 5", "2(% 1) 5", "2(1%% 1) 5", "2(1 1%%) 5", "2(%1 1) 5", "2%(1 1) 5",
      "2 5%", "2 5 comment", "2(1 1)5x", "2 5\r", "2(1 1)\t\t5\t(3%\t4%)\tmore",
  };
  std::string pad;
  for (int k = 0; k < 100; ++k) pad += " \t,";
  for (const std::string& text : lines) {
    for (const std::string& line : {text, pad + text + pad}) {
      EXPECT_TRUE(SameBars(ParseErrorBarLine(line), ParseErrorBarLineGeneral(line))) << "\"" << line << "\"";
    }
  }

  // Lines put together at random in the shape "x(minus plus) y(minus plus)", each part now and
  // then missing, doubled or replaced by something close to it.
  std::mt19937 random(5);
  // Captures the generator by reference so that each draw moves the one sequence on.
  auto pick = [&random](const std::vector<std::string>& from) { return from[random() % from.size()]; };
  const std::vector<std::string> numbers = {
      "0", "7", "-3", "+2.5", ".5", "5.", "-0", "0.01", "4.03000", "-12.5", "123456789012345",
      "1234567890123456", "0.000000000000001", "3", "0.25", "-1.5", "99.99", "1e3", "2.5E-2", "1e40", "-",
      ".", "", "x", "1.2.3", "5-"};
  const std::vector<std::string> separators = {"", " ", " ", ",", "\t", ", ", " ,\t"};
  const std::vector<std::string> ends = {"%", "%", "", "", "", "", "%%", ")"};
  auto deviation = [&] { return pick(numbers) + pick(ends); };
  auto pair = [&] {
    // Seven in ten pairs have the full shape; the others are missing, hold one deviation or lack
    // the closing bracket.
    switch (random() % 10) {
      case 0: return std::string();
      case 1: return "(" + deviation() + ")";
      case 2: return "(" + pick(separators) + deviation() + pick(separators) + deviation() + pick(separators);
      default:
        return "(" + pick(separators) + deviation() + pick(separators) + deviation() + pick(separators) + ")";
    }
  };
  const std::vector<std::string> tails = {"", "", "", " junk", "(", ")", "x", " (1 1)", "5"};
  for (int n = 0; n < 30000; ++n) {
    // C++ leaves the order of these picks open, so the same seed can give other lines in another
    // build; the failure message therefore has to show the line itself.
    const std::string line = pick(separators) + pick(numbers) + pick(separators) + pair() + pick(separators) +
                             pick(numbers) + pick(separators) + pair() + pick(tails) + pick(separators);
    ASSERT_TRUE(SameBars(ParseErrorBarLine(line), ParseErrorBarLineGeneral(line))) << "\"" << line << "\"";
  }
}

// ---- the equal-x check ----

// A graph with one set of the given points, at index 1 with working entries 0 and n + 1 marked.
Graph WithSet(const std::vector<Point>& points) {
  Graph g;
  DataSet& rec = g.NewDataSetRecord();
  rec.curveCode = curve_code::CubicSpline;
  for (std::size_t i = 0; i < points.size(); ++i) {
    g.points.X[1 + i] = points[i].x;
    g.points.Y[1 + i] = points[i].y;
  }
  // Both neighbours of the set get a value that no case uses, so a sort that runs over either end
  // shows. With no points they are entries 0 and 1.
  g.points.X[0] = g.points.X[points.size() + 1] = -99;
  g.CommitDataSet(static_cast<int>(points.size()));
  return g;
}

TEST(CheckEqualX, SortsAndReports) {
  struct Case {
    const char* what;
    std::vector<Point> points, sorted;
    bool equal;
  };
  // The check sorts in place, keeps each y with its x and returns true when two x values are
  // equal, wherever they stood: 1, 3, 1 becomes 1, 1, 3. Points with equal x may change their
  // order.
  const std::vector<Case> cases = {
      {"1, 3, 1", {{1, 10}, {3, 30}, {1, 11}}, {{1, 10}, {1, 11}, {3, 30}}, true},
      {"unsorted, distinct", {{3, 30}, {1, 10}, {2, 20}}, {{1, 10}, {2, 20}, {3, 30}}, false},
      {"sorted, distinct", {{1, 3}, {2, 1}, {5, 2}}, {{1, 3}, {2, 1}, {5, 2}}, false},
      {"sorted with a tie", {{1, 3}, {2, 1}, {2, 2}}, {{1, 3}, {2, 1}, {2, 2}}, true},
      // the exchange sort swaps the 1 into first place, which puts the first 2 last
      {"tie order", {{2, 1}, {2, 2}, {1, 3}}, {{1, 3}, {2, 2}, {2, 1}}, true},
      {"one point", {{4, 4}}, {{4, 4}}, false},
      {"no points", {}, {}, false},
  };
  for (const Case& c : cases) {
    Graph g = WithSet(c.points);
    EXPECT_EQ(CheckEqualX(g, 1), c.equal) << c.what;
    std::vector<Point> after;
    for (std::size_t i = 0; i < c.points.size(); ++i) after.push_back({g.points.X[1 + i], g.points.Y[1 + i]});
    EXPECT_EQ(after, c.sorted) << c.what;
    EXPECT_EQ(g.points.X[0], -99) << c.what;
    EXPECT_EQ(g.points.X[c.points.size() + 1], -99) << c.what;
  }
}

TEST(CheckEqualX, LargeReversedSetSorts) {
  std::vector<Point> p;
  for (int i = 0; i < 4000; ++i) p.push_back({float(4000 - i), float(i)});
  Graph g = WithSet(p);
  EXPECT_FALSE(CheckEqualX(g, 1));
  for (int i = 0; i < 4000; ++i) {
    // The point with x = i + 1 stood at position 3999 - i before the sort, and its y is that
    // position. Whole numbers of this size are exact in a float, so plain equality will do.
    ASSERT_EQ(g.points.X[1 + i], float(i + 1));
    ASSERT_EQ(g.points.Y[1 + i], float(3999 - i));
  }
}

}  // namespace
}  // namespace velgra
