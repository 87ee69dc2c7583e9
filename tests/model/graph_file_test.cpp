#include "model/graph_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/fixed_text.h"
#include "base/number_format.h"
#include "base/runtime_error.h"
#include "model/check_settings.h"
#include "platform/keyboard.h"
#include "platform/sound.h"
#include "render/data_set_draw.h"
#include "render/device.h"
#include "render/plot_channel.h"
#include "support/keys.h"

namespace velgra {
namespace {

using namespace testkeys;

namespace fs = std::filesystem;


// ---- in-memory files ----

class StringReader : public TextReader {
 public:
  explicit StringReader(std::string text) : text_(std::move(text)) {}
  bool AtEnd() override { return pos_ >= text_.size(); }
  std::string ReadLine() override {
    if (AtEnd()) throw RuntimeError(errc::InputPastEnd, "memory file");
    const std::size_t nl = text_.find('\n', pos_);
    std::string line = text_.substr(pos_, nl == std::string::npos ? std::string::npos : nl - pos_);
    pos_ = nl == std::string::npos ? text_.size() : nl + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }

 private:
  std::string text_;
  std::size_t pos_ = 0;
};

class StringWriter : public TextWriter {
 public:
  void Write(const std::string& s) override { text += s; }
  void Close() override {}
  std::string text;
};

std::string Written(const Graph& g) {
  StringWriter w;
  WriteGraphFile(w, g);
  return w.text;
}

Graph ReadInto(Graph staging, const std::string& text) {
  StringReader r(text);
  ReadGraphFile(r, staging);
  return staging;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

// The text with line n (from 1) replaced.
std::string WithLine(const std::string& text, std::size_t n, const std::string& line) {
  std::vector<std::string> lines = Lines(text);
  lines.at(n - 1) = line;
  return Joined(lines);
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void Spit(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

GraphFileError::Kind ReadFailure(const Graph& staging, const std::string& text) {
  try {
    (void)ReadInto(staging, text);
  } catch (const GraphFileError& e) {
    return e.kind;
  }
  ADD_FAILURE() << "the file was taken";
  return GraphFileError::Damaged;
}

// The retrieve of a file with this text into g, as Ctrl-F6 does it.
GraphFileError::Kind RetrieveFailure(Graph& g, const std::string& text) {
  const std::string path = (fs::temp_directory_path() / ("velgra-grf-" + std::to_string(getpid()) + ".GRF")).string();
  Spit(path, text);
  PosixOs os;
  GraphFileError::Kind kind = GraphFileError::Damaged;
  try {
    RetrieveGraphFile(os, path, g);
    ADD_FAILURE() << "the file was taken";
  } catch (const GraphFileError& e) {
    kind = e.kind;
  }
  fs::remove(path);
  return kind;
}

// Every part of the model the file restores, field by field.
::testing::AssertionResult SameModel(const Graph& a, const Graph& b) {
  auto fail = [] { return ::testing::AssertionFailure(); };
  if (!(a.setup == b.setup)) return fail() << "settings differ";
  if (a.DataSetCount != b.DataSetCount || a.CaptionCount != b.CaptionCount ||
      a.LimitCount != b.LimitCount || a.FreePoints != b.FreePoints || a.FreeLimits != b.FreeLimits)
    return fail() << "counts differ";
  for (int k = 0; k <= a.MaxDataSets; ++k)
    if (!(a.dataSet(k) == b.dataSet(k))) return fail() << "data set " << k << " differs";
  for (int k = 0; k <= a.MaxCaptions; ++k)
    if (!(a.caption(k) == b.caption(k))) return fail() << "caption " << k << " differs";
  for (std::size_t i = 0; i < a.points.X.size(); ++i)
    if (a.points.X[i] != b.points.X[i] || a.points.Y[i] != b.points.Y[i]) return fail() << "point " << i << " differs";
  const LimitStore &p = a.limits, &q = b.limits;
  for (std::size_t i = 0; i < p.lowerX.size(); ++i)
    if (p.lowerX[i] != q.lowerX[i] || p.upperX[i] != q.upperX[i] || p.lowerY[i] != q.lowerY[i] ||
        p.upperY[i] != q.upperY[i])
      return fail() << "limit " << i << " differs";
  return ::testing::AssertionSuccess();
}

// ---- the small graph with every line kind ----

DataSet& AddSet(Graph& g, std::int16_t source, std::int16_t pen, std::int16_t lineCode,
                std::int16_t curve, std::string_view structure, std::string_view file,
                const std::vector<std::pair<float, float>>& points) {
  DataSet& d = g.NewDataSetRecord();
  d.source = source;
  d.pen = pen;
  d.lineCode = lineCode;
  d.curveCode = curve;
  d.structureText = structure;
  d.fileName = file;
  const int s = g.NextPointIndex();
  for (std::size_t i = 0; i < points.size(); ++i) {
    g.points.X[static_cast<std::size_t>(s) + i] = points[i].first;
    g.points.Y[static_cast<std::size_t>(s) + i] = points[i].second;
  }
  g.CommitDataSet(static_cast<int>(points.size()));
  return g.dataSet(g.DataSetCount);
}

Graph SmallGraph() {
  Graph g;
  GraphSetup& s = g.setup;
  s.frameWidth = 15;
  s.frameHeight = 12.5f;
  s.gridChoice = "Y";
  s.pens = {0, 3, 2, 4, 5, 6, 7};
  s.yAxisType = 2;
  s.yTicFigures = 2;
  s.yLabelStep = 2;
  s.xMin = 0, s.xMax = 10, s.yMin = 1, s.yMax = 1000, s.xInc = 2, s.yInc = 0;
  s.xMinText = "0", s.xMaxText = "10", s.yMinText = "1", s.yMaxText = "1000", s.xIncText = "2";
  s.topCharWidth = 2, s.topCharHeight = 3.5f, s.topSizeText = "2%,3.5%";
  s.xLabel = "Time (\\m s)";
  s.yLabel = "Counts ^3_";
  s.topTitle = "Decay of \"A\"";
  s.bottomTitle = "run 7";
  s.axisWindow = s.pickWindow = AxisWindow{0, 10, 0, 3};
  s.screenFrame = FrameCorners{80, 600, 40, 440};
  s.UnitScaleX = 1.0f / 3.0f;  // needs nine digits
  s.UnitScaleY = 2.5f;
  s.UserWindow = UserWindowRect{0, 7500, -300, 6000};

  DataSet& bars = AddSet(g, data_source::File, 2, line_code::Circle, curve_code::None, "+-y",
                         "decay.dat", {{1, 900}, {2, 400}, {3, 170}});
  bars.sizeA = 1.5f, bars.sizeB = 0, bars.sizeText = "1.5%";
  g.limits.lowerX[1] = 1, g.limits.upperX[1] = 1, g.limits.lowerY[1] = 870, g.limits.upperY[1] = 930;
  g.limits.lowerX[2] = 2, g.limits.upperX[2] = 2, g.limits.lowerY[2] = 380, g.limits.upperY[2] = 420;
  g.limits.lowerX[3] = 3, g.limits.upperX[3] = 3, g.limits.lowerY[3] = 157, g.limits.upperY[3] = 183;
  // A copy of the set before: its firstLimit stays, unused, as the forms leave it.
  AddSet(g, data_source::Keyboard, 3, line_code::Solid, curve_code::CubicSpline, "kybd", "*",
         {{1.5f, 600}, {4.5f, 80}});
  DataSet& arrow = AddSet(g, data_source::Keyboard, 2, line_code::Solid, curve_code::Arrow, "kybd",
                          "*", {{6, 500}, {4, 200}, {4.25f, 260}, {3.75f, 250}});
  arrow.sizeA = 3, arrow.sizeText = "3";
  AddSet(g, data_source::Function, 5, 2, curve_code::None, "eqn", "1000/3^(X/5)",
         {{0, 1000}, {5, 1000.0f / 3}, {10, 1000.0f / 9}});

  Caption& c1 = g.NewCaptionRecord();
  c1.pen = 4, c1.anchorX = 5, c1.anchorY = 300, c1.justification = "LB";
  c1.text = "\\t = \"1.2 s\"";
  g.CommitCaption();
  Caption& c2 = g.NewCaptionRecord();
  c2.pen = 2, c2.charWidth = 2, c2.charHeight = 3, c2.widthText = "2%", c2.heightText = "3%";
  c2.anchorX = .5f, c2.anchorY = 2, c2.justification = "RT", c2.text = "Counts \\a^2_";
  g.CommitCaption();
  return g;
}

std::string Q(std::string_view text, std::size_t width) { return "\"" + FixedText(text, width) + "\""; }

const std::string kQuote(1, FileQuote);

TEST(GraphFileFormat, GoldenFileHoldsEveryLineKind) {
  const std::vector<std::string> expected = {
      "\"VELGRA (v. 6) Graph Definition File\"",
      "80,600,40,440,0,10,0,3",
      "15,12.5,1,2,3,2,1,2",
      "0,10,1,1000,2,0,1.5,2.5,2,3.5,1.5,2.5",
      ".33333334,2.5,0,7500,-300,6000,0,10,0,3",
      "\"0\",\"10\",\"1\",\"1000\",\"2\",\"\",\"1.50%, 2.5%\",\"2%,3.5%\",\"1.50%, 2.5%\"",
      "\"Y\",\"Time (\\m s)\",\"Counts ^3_\",\"Decay of " + kQuote + "A" + kQuote + "\",\"run 7\"",
      "-3,2,4,5,6,7",  // the grid choice "Y" as a negative frame pen
      "1.5,2.5,\"1.50%, 2.5%\"",
      "4980,4,3,497,2,18",
      // points 1..18, with the working entries around each set
      "1,900", "2,400", "3,170", "0,0",
      "0,0", "1.5,600", "4.5,80", "0,0",
      "0,0", "6,500", "4,200", "4.25,260", "3.75,250", "0,0",
      "0,0", "0,1000", "5,333.33334", "10,111.111115",
      // limits
      "1,1,870,930", "2,2,380,420", "3,3,157,183",
      // data sets
      "0,2,1005,1,2,3,1,0,1", "1.5,0," + Q("1.5%", 12) + "," + Q("+-y", 5) + "," + Q("decay.dat", 25),
      "-1,3,7,1,2,2,6,3,1", "1.5,0," + Q("1.5%", 12) + "," + Q("kybd", 5) + "," + Q("*", 25),
      "-1,2,7,1,2,4,10,6,1", "3,0," + Q("3", 12) + "," + Q("kybd", 5) + "," + Q("*", 25),
      "1,5,2,1,2,3,16,0,1", "3,0," + Q("3", 12) + "," + Q("eqn", 5) + "," + Q("1000/3^(X/5)", 25),
      // captions
      "4,1.5,2.5,5,300," + Q("1.50%", 6) + "," + Q("2.5%", 6) + "," +
          Q("\\t = " + kQuote + "1.2 s" + kQuote, 65) + "," + Q("LB", 2),
      "2,2,3,.5,2," + Q("2%", 6) + "," + Q("3%", 6) + "," + Q("Counts \\a^2_", 65) + "," + Q("RT", 2),
  };
  const Graph g = SmallGraph();
  const std::string text = Written(g);
  EXPECT_EQ(Lines(text), expected);
  EXPECT_EQ(text, Joined(expected));  // every line ends in CR LF
  EXPECT_EQ(g.setup.pens[pen_role::Frame], 3);
}

TEST(GraphFileFormat, RealsAreTheClassicTextUnlessItLosesBits) {
  const struct {
    float v;
    const char* text;
  } cases[] = {
      {.5f, ".5"},       {-7500, "-7500"},         {1e-4f, "1E-04"},      {.001f, ".001"},
      {1.5e8f, "1.5E+08"}, {9999999, "9999999"},   {1e7f, "1E+07"},       {-0.0f, "0"},
      {0.1f, ".1"},      {123456.7f, "123456.7"},  {1.0f / 3, ".33333334"},
      {1000.0f / 9, "111.111115"}, {16777215, "1.6777215E+07"},  // 1.677722E+07 is another single
      {3.4028235e38f, "3.4028235E+38"}, {1e-45f, "1.401298E-45"},
  };
  for (const auto& c : cases) EXPECT_EQ(FileReal(c.v), c.text) << c.v;
}

TEST(GraphFileFormat, RoundTripRestoresTheModelAndGivesTheSameBytes) {
  const Graph g = SmallGraph();
  const std::string first = Written(g);
  const Graph back = ReadInto(Graph{}, first);
  EXPECT_TRUE(SameModel(back, g));
  EXPECT_EQ(back.setup.topTitle, "Decay of \"A\"");
  EXPECT_EQ(back.caption(1).text, "\\t = \"1.2 s\"");
  EXPECT_EQ(Written(back), first);

  // Any single the model can hold comes back bit for bit.
  Graph wide;
  std::mt19937 random(7);
  std::vector<float> values = {1.0f / 3, 8.589973e9f, 1e-40f, -1.17549435e-38f, 3.4028235e38f,
                               16777217.0f, 0.1f + 1e-9f, 2.7182817f, -9.999999e-4f};
  while (values.size() < 2000) {
    const float v = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (std::isfinite(v)) values.push_back(v);
  }
  std::vector<std::pair<float, float>> points;
  for (std::size_t i = 0; i + 1 < values.size(); i += 2) points.emplace_back(values[i], values[i + 1]);
  wide.setup.axisWindow = wide.setup.pickWindow = AxisWindow{-1, 1, -1, 1};
  wide.setup.xMin = wide.setup.yMin = -1;
  wide.setup.xMax = wide.setup.yMax = 1;
  AddSet(wide, data_source::File, 2, 7, 0, "1,2", "random.dat", points);
  const std::string text = Written(wide);
  const Graph wideBack = ReadInto(Graph{}, text);
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(wideBack.points.X[i + 1]), std::bit_cast<std::uint32_t>(points[i].first)) << i;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(wideBack.points.Y[i + 1]), std::bit_cast<std::uint32_t>(points[i].second)) << i;
  }
  EXPECT_EQ(Written(wideBack), text);
}

TEST(GraphFileFormat, RoundTripDrawsTheSameScreenAndPlot) {
  Graph original = SmallGraph();
  Graph back = ReadInto(Graph{}, Written(original));
  auto draw = [](Graph& g) {
    GraphicsScreen screen;
    Display display;
    SilentSound sound;
    ApplyScreenLayout(display, g.setup);
    screen.SetMode(display.layout.mode);
    ScreenCanvas canvas{screen, display, sound};
    PlotChannel plot;
    for (int k = 1; k <= g.DataSetCount; ++k) {
      DrawDataSetScreen(canvas, g, k, false);
      DrawDataSetPlot(plot, g, k);
    }
    return std::make_pair(screen.CopyOut(0, 0, screen.Width() - 1, screen.Height() - 1).pixels, plot.Text());
  };
  const auto a = draw(original), b = draw(back);
  EXPECT_TRUE(std::any_of(a.first.begin(), a.first.end(), [](auto p) { return p != 0; }));
  EXPECT_EQ(a.first, b.first);
  EXPECT_FALSE(a.second.empty());
  EXPECT_EQ(a.second, b.second);
}

TEST(GraphFileFormat, EmptyGraphHasOnlyTheTenLines) {
  Graph g;
  g.LimitCount = 4;  // left over; no data set owns it
  const std::vector<std::string> lines = Lines(Written(g));
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[9], "5000,0,0,500,0,0");
  EXPECT_EQ(lines[7], "2,2,2,2,2,2");
}

// ---- the reader ----

TEST(GraphFileReader, NormalisesWhatTheFileStores) {
  std::string text = Written(SmallGraph());
  text = WithLine(text, 10, "1,4,3,2,2,18");                       // stale free counts
  text = WithLine(text, 34, "-1,3,7,1,2,2,6,5,1");                 // the old B-spline code
  text = WithLine(text, 5, " +.33333334 , 2.5D+00,0,75E2,-3E2,6000,0,10,0,3");  // other number forms
  const Graph g = ReadInto(Graph{}, text);
  EXPECT_EQ(g.FreePoints, 4980);
  EXPECT_EQ(g.FreeLimits, 497);
  EXPECT_EQ(g.dataSet(2).curveCode, curve_code::CubicSpline);
  EXPECT_EQ(g.setup.UnitScaleX, 1.0f / 3);
  EXPECT_EQ(g.setup.UserWindow, (UserWindowRect{0, 7500, -300, 6000}));
  // Record texts are held at their width whatever the file has.
  EXPECT_EQ(ReadInto(Graph{}, WithLine(Written(SmallGraph()), 33, "1.5,0,\"1.5%\",\"+-y\",\"decay.dat\""))
                .dataSet(1).fileName.str(),
            FixedText("decay.dat", 25));
}

TEST(GraphFileReader, GridChoiceFollowsTheFramePenOfEachFile) {
  Graph withGrid = SmallGraph();
  Graph withTics = SmallGraph();
  withTics.setup.gridChoice = "N";
  Graph g;
  g = ReadInto(g, Written(withGrid));
  EXPECT_EQ(g.setup.gridChoice, "Y");
  EXPECT_EQ(g.setup.pens[pen_role::Frame], 3);
  g = ReadInto(g, Written(withTics));
  EXPECT_EQ(g.setup.gridChoice, "N");
  EXPECT_EQ(g.setup.pens[pen_role::Frame], 3);
}

TEST(GraphFileReader, RefusesCountsBeyondThePresentLimits) {
  const std::string text = Written(SmallGraph());
  using K = GraphFileError::Kind;
  const struct {
    GraphLimits limits;
    std::string line10;
    K kind;
  } cases[] = {
      {{}, "4980,41,3,497,2,18", K::TooLarge},
      {{}, "4980,4,3,497,31,18", K::TooLarge},
      // The stores grow to take these counts; then the lines do not match them.
      {{}, "4980,4,501,497,2,18", K::Damaged},
      {{}, "4980,4,3,497,2,5001", K::Damaged},
      {{}, "4980,4,3,497,2,15998", K::TooLarge},  // 16000 entries: beyond the largest store
      {{}, "4980,4,16000,497,2,18", K::TooLarge},
      {{}, "4980,4,3,497,2,32767", K::TooLarge},
      {{}, "4980,-1,3,497,2,18", K::Damaged},
      {{}, "4980,0,3,497,2,18", K::Damaged},
      {{}, "4980,4,3,497,2,17", K::Damaged},   // a set's points beyond the point lines
      {{}, "4980,4,3,497,2,19", K::Damaged},   // point lines the sets do not account for
      {{}, "4980,4,2,497,2,18", K::Damaged},
      {{5000, 500, 3}, "4980,4,3,497,2,18", K::TooLarge},
      {{5000, 500, 40, 1}, "4980,4,3,497,2,18", K::TooLarge},
  };
  for (const auto& c : cases) {
    Graph g(c.limits);
    g.setup.topTitle = "present";
    const Graph before = g;
    EXPECT_EQ(RetrieveFailure(g, WithLine(text, 10, c.line10)), c.kind) << c.line10;
    EXPECT_TRUE(SameModel(g, before)) << c.line10;
  }
  // Exactly full is fine.
  Graph exact(GraphLimits{20, 3, 4, 2});
  EXPECT_EQ(ReadInto(exact, text).FreePoints, 0);
  EXPECT_EQ(ReadInto(exact, text).FreeLimits, 0);
}

TEST(GraphFileReader, RefusesRecordsThatContradictTheStores) {
  const std::string text = Written(SmallGraph());
  const struct {
    std::size_t line;
    std::string content;
  } cases[] = {
      {32, "0,2,1005,1,2,3,2,0,1"},        // first set not at 1
      {34, "-1,3,7,1,2,2,7,3,1"},          // second set not after the first
      {38, "1,5,2,1,2,4,16,0,1"},          // last set beyond P
      {32, "0,2,1005,1,2,3,1,0,2"},        // error bars not from 1
      {32, "0,2,1005,1,2,-3,1,0,1"},
      {33, "1.5,0,\"1.5%\",\"1,2\",\"decay.dat\""},  // limits nobody owns
      {2, "80,600,40,440,0,0,0,3"},        // an empty axis window
      {3, "0,12.5,1,2,3,2,1,2"},           // no frame
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadFailure(Graph{}, WithLine(text, c.line, c.content)), GraphFileError::Damaged) << c.content;
  }
}

// Every setting and record a file holds is held to what the forms and the settings check take.
TEST(GraphFileReader, OutOfRangeSettingsAndCodesAreRefusedWithTheirLine) {
  const std::vector<std::string> lines = Lines(Written(SmallGraph()));
  const std::string wide(60, 'W');
  const struct {
    const char* field;
    std::size_t line;
    std::string content;
  } cases[] = {
      {"x-axis type 0", 3, "15,12.5,0,2,3,2,1,2"},
      {"y-axis type 3", 3, "15,12.5,1,3,3,2,1,2"},
      {"frame width 23", 3, "23,12.5,1,2,3,2,1,2"},
      {"frame height -1", 3, "15,-1,1,2,3,2,1,2"},
      {"x tic figures 5", 3, "15,12.5,1,2,5,2,1,2"},
      {"y tic figures -1", 3, "15,12.5,1,2,3,-1,1,2"},
      {"x label step 100", 3, "15,12.5,1,2,3,2,100,2"},
      {"xmin > xmax", 4, "10,0,1,1000,2,0,1.5,2.5,2,3.5,1.5,2.5"},
      {"ymin = ymax", 4, "0,10,1000,1000,2,0,1.5,2.5,2,3.5,1.5,2.5"},
      {"log ymin 0", 4, "0,10,0,1000,2,0,1.5,2.5,2,3.5,1.5,2.5"},
      {"log ymin negative", 4, "0,10,-1,1000,2,0,1.5,2.5,2,3.5,1.5,2.5"},
      {"xinc negative", 4, "0,10,1,1000,-2,0,1.5,2.5,2,3.5,1.5,2.5"},
      {"axis character width 0", 4, "0,10,1,1000,2,0,0,2.5,2,3.5,1.5,2.5"},
      {"bottom character height 21", 4, "0,10,1,1000,2,0,1.5,2.5,2,3.5,1.5,21"},
      {"label choice X", 7, "\"X\",\"\",\"\",\"\",\"\""},
      {"x label too wide", 7, "\"Y\",\"" + wide + "\",\"\",\"\",\"\""},
      {"tic pen 9", 8, "-3,9,4,5,6,7"},
      {"frame pen 0", 8, "0,2,4,5,6,7"},
      {"grid frame pen -9", 8, "-9,2,4,5,6,7"},
      {"scale character width 0", 9, "0,2.5,\"1.50%, 2.5%\""},
      {"source 2", 32, "2,2,1005,1,2,3,1,0,1"},
      {"set pen 0", 32, "0,0,1005,1,2,3,1,0,1"},
      {"set pen 9", 32, "0,9,1005,1,2,3,1,0,1"},
      {"line code 8", 32, "0,2,8,1,2,3,1,0,1"},
      {"line code 1000", 32, "0,2,1000,1,2,3,1,0,1"},
      {"line code 1256", 32, "0,2,1256,1,2,3,1,0,1"},
      {"curve code 7", 32, "0,2,1005,1,2,3,1,7,1"},
      {"curve code -10", 32, "0,2,1005,1,2,3,1,-10,1"},
      {"spline on symbols", 32, "0,2,1005,1,2,3,1,3,1"},
      {"column -1", 32, "0,2,1005,-1,2,3,1,0,1"},
      {"symbol size 0", 33, "0,0,\"1.5%\",\"+-y\",\"decay.dat\""},
      {"arrow size 0", 37, "0,0,\"3\",\"kybd\",\"*\""},
      {"caption pen 9", 40, "9,1.5,2.5,5,300,\"1.50%\",\"2.5%\",\"x\",\"LB\""},
      {"caption justification XX", 41, "2,2,3,.5,2,\"2%\",\"3%\",\"x\",\"XX\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    std::vector<std::string> damaged = lines;
    damaged.at(c.line - 1) = c.content;
    const std::string path = (fs::temp_directory_path() / ("velgra-range-" + std::to_string(getpid()) + ".GRF")).string();
    Spit(path, Joined(damaged));
    Graph g;
    g.setup.topTitle = "present";
    const Graph before = g;
    PosixOs os;
    try {
      RetrieveGraphFile(os, path, g);
      ADD_FAILURE() << "the file was taken";
    } catch (const GraphFileError& e) {
      EXPECT_EQ(e.kind, GraphFileError::Damaged);
      EXPECT_EQ(e.line, static_cast<int>(c.line));
      EXPECT_EQ(std::string(e.what()).rfind("Line " + std::to_string(c.line) + ": ", 0), 0u) << e.what();
    }
    EXPECT_TRUE(SameModel(g, before));
    fs::remove(path);
  }
  // A character symbol takes a "w,h" pair: a size of 1.5,0 will not do for it.
  std::vector<std::string> pair = lines;
  pair[31] = "0,2,1065,1,2,3,1,0,1";
  try {
    (void)ReadInto(Graph{}, Joined(pair));
    ADD_FAILURE() << "the file was taken";
  } catch (const GraphFileError& e) {
    EXPECT_EQ(e.line, 33);
  }
  pair[32] = "1.5,2.5,\"1.5%,2.5%\",\"+-y\",\"decay.dat\"";
  EXPECT_EQ(ReadInto(Graph{}, Joined(pair)).dataSet(1).lineCode, 1065);
}

TEST(GraphFileReader, EveryCutShortFileIsRefused) {
  const std::string text = Written(SmallGraph());
  const Graph present;
  for (std::size_t n = 0; n + 2 < text.size(); ++n) {
    Graph g = present;
    StringReader r(text.substr(0, n));
    EXPECT_THROW(ReadGraphFile(r, g), GraphFileError) << n;
  }
  // Without its last line end the file is complete.
  EXPECT_TRUE(SameModel(ReadInto(Graph{}, text.substr(0, text.size() - 2)), SmallGraph()));
  EXPECT_EQ(ReadFailure(Graph{}, text.substr(0, text.find("\"0\",\"10\""))), GraphFileError::CutShort);
}

TEST(GraphFileReader, ForeignFilesAreRefused) {
  const std::string text = Written(SmallGraph());
  const std::string binary("\x7f" "ELF\x02\x01\x01\0\0\0\r\n\x03\0>\0", 16);
  for (const std::string& foreign :
       {std::string("1,2\r\n3,4\r\n5,6\r\n"), std::string("Some notes\nabout, nothing\n"), binary,
        std::string(), WithLine(text, 7, "\"Y\",\"Time"), WithLine(text, 4, "0,10,1,inf,2,0,1.5,2.5,2,3.5,1.5,2.5"),
        WithLine(text, 4, "0,10,1,1E+39,2,0,1.5,2.5,2,3.5,1.5,2.5"), WithLine(text, 8, "-3,2,4,5,6,7,8"),
        WithLine(text, 8, "-3,2,4,5,6"), text + "1,2\r\n"}) {
    EXPECT_THROW((void)ReadInto(Graph{}, foreign), GraphFileError) << foreign.substr(0, 40);
  }
  // Spare blank lines and a DOS end-of-file mark after the last caption are no harm.
  EXPECT_TRUE(SameModel(ReadInto(Graph{}, text + "\r\n  \r\n\x1A"), SmallGraph()));
}

TEST(GraphFileReader, HeaderIsFoundInTheFirstItem) {
  EXPECT_TRUE(HasGraphHeader("\"VELGRA (v. 6) Graph Definition File\""));
  EXPECT_TRUE(HasGraphHeader("\"VELGRA (v. 5) Graph Definition File\""));
  EXPECT_TRUE(HasGraphHeader("VELGRA file,1,2"));
  EXPECT_FALSE(HasGraphHeader("80,600,40,440,0,10,0,3"));
  EXPECT_FALSE(HasGraphHeader("x,VELGRA"));
  EXPECT_FALSE(HasGraphHeader("\"velgra\""));
  // A file without the header is read from its first line.
  std::vector<std::string> lines = Lines(Written(SmallGraph()));
  lines.erase(lines.begin());
  EXPECT_TRUE(SameModel(ReadInto(Graph{}, Joined(lines)), SmallGraph()));
}

// ---- the dialogs ----

// A directory of its own for each test.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "velgra-grf-XXXXXX").string();
    path = std::string(mkdtemp(tmpl.data())) + "/";
  }
  ~TempDir() {
    std::error_code ec;
    fs::permissions(path, fs::perms::owner_all, ec);
    fs::remove_all(path, ec);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(path)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  std::string path;
};

struct CurrentName {
  std::string spec, name, extension;
};

struct DialogRig {
  TextScreen screen;
  QueueKeyboard keys;
  ColourRoles colours = ColourRoles::Colour();
  PosixOs posix;
  Os* os = &posix;
  CurrentName file;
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
    CurrentName file;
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

  const struct {
    std::string spec, name, extension;
  } splits[] = {
      {"TEST.GRF", "TEST", "GRF"}, {"a.b.c", "a", "b.c"}, {"notes", "notes", ""},
      {"../my.plots/Fig.grf", "../my.plots/Fig", "grf"}, {"./run", "./run", ""}, {".hidden", "", "hidden"},
  };
  for (const auto& s : splits) {
    std::string name, extension;
    SplitGraphFileName(s.spec, name, extension);
    EXPECT_EQ(name, s.name) << s.spec;
    EXPECT_EQ(extension, s.extension) << s.spec;
  }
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

TEST(GraphFileReader, StoresTooSmallAreEnlargedToFit) {
  const std::string text = Written(SmallGraph());
  // The sets take 5 + 4 + 6 + 5 point entries and 3 error-bar entries.
  for (const GraphLimits limits : {GraphLimits{19, 500}, GraphLimits{20, 2}, GraphLimits{1, 1}}) {
    Graph g(limits);
    StringReader r(text);
    EXPECT_TRUE(ReadGraphFile(r, g).storesEnlarged);
    EXPECT_EQ(g.MaxPoints, std::max(limits.MaxPoints, 20));
    EXPECT_EQ(g.MaxLimits, std::max(limits.MaxLimits, 3));
    EXPECT_EQ(g.points.X.size(), static_cast<std::size_t>(g.MaxPoints) + 3);
    EXPECT_EQ(g.limits.upperY.size(), static_cast<std::size_t>(g.MaxLimits) + 1);
    Graph expected = SmallGraph();
    EXPECT_EQ(g.DataSetCount, 4);
    for (int k = 1; k <= 18; ++k) EXPECT_EQ(g.points.Y[static_cast<std::size_t>(k)], expected.points.Y[static_cast<std::size_t>(k)]);
    // The same graph, now with the free counts of the new stores.
    EXPECT_EQ(Written(g), WithLine(text, 10, std::to_string(g.MaxPoints - 20) + ",4,3," +
                                                 std::to_string(g.MaxLimits - 3) + ",2,18"));
  }
  Graph roomy;
  StringReader r(text);
  EXPECT_FALSE(ReadGraphFile(r, roomy).storesEnlarged);
  EXPECT_EQ(roomy.MaxPoints, 5000);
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

// ---- saving safely ----

// Writes go through to the disk, but closing the file fails as on a full disk; or the write of
// a given chunk fails.
class FailingOs : public PosixOs {
 public:
  int failingWrite = -1;  // the chunk (from 0) whose write fails; -1: the close fails
  std::unique_ptr<TextWriter> OpenWrite(const std::string& path, bool append) override {
    class Writer : public TextWriter {
     public:
      Writer(std::unique_ptr<TextWriter> real, int failAt) : real_(std::move(real)), failAt_(failAt) {}
      void Write(const std::string& text) override {
        if (writes_++ == failAt_) throw RuntimeError(errc::DiskFull, "injected");
        real_->Write(text);
      }
      void Close() override {
        real_->Close();
        if (failAt_ < 0) throw RuntimeError(errc::DiskFull, "injected");
      }

     private:
      std::unique_ptr<TextWriter> real_;
      int failAt_;
      int writes_ = 0;
    };
    auto real = PosixOs::OpenWrite(path, append);
    if (append) return real;  // the write-protection probe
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

TEST(GraphFileSave, WriteProtectionIsKept) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes through any protection";
  TempDir dir;
  PosixOs os;
  const std::string old = Written(SmallGraph());
  const std::string file = dir.path + "RO.GRF";
  Spit(file, old);
  chmod(file.c_str(), 0444);
  try {
    SaveGraphFile(os, file, Graph{});
    ADD_FAILURE() << "a protected file was replaced";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.code(), errc::PermissionDenied);
  }
  chmod(file.c_str(), 0644);
  chmod(dir.path.c_str(), 0555);
  try {
    SaveGraphFile(os, file, Graph{});
    ADD_FAILURE() << "saved into a read-only directory";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.code(), errc::PermissionDenied);
  }
  chmod(dir.path.c_str(), 0755);
  EXPECT_EQ(Slurp(file), old);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"RO.GRF"});
}

// ---- the examples a new user can open ----

struct Example {
  std::string name;  // examples/NAME.grf and examples/NAME.dat
  Graph graph;
  std::string data;  // the data file's text
};

// The settings as a user types them, put through the settings check and the screen layout.
void Setup(Graph& g, int xType, int yType, const char* xMin, const char* xMax, const char* xInc,
           const char* yMin, const char* yMax, const char* yInc) {
  GraphSetup& s = g.setup;
  s.xAxisType = static_cast<std::int16_t>(xType);
  s.yAxisType = static_cast<std::int16_t>(yType);
  s.xMinText = xMin, s.xMaxText = xMax, s.xIncText = xInc;
  s.yMinText = yMin, s.yMaxText = yMax, s.yIncText = yInc;
  s.xMin = std::stof(xMin), s.xMax = std::stof(xMax), s.xInc = *xInc ? std::stof(xInc) : 0;
  s.yMin = std::stof(yMin), s.yMax = std::stof(yMax), s.yInc = *yInc ? std::stof(yInc) : 0;
  TextScreen screen;
  QueueKeyboard keys;
  bool defined = false;
  EXPECT_EQ(CheckSettings(screen, keys, ColourRoles::Colour(), g, defined), 0);
  Display display;
  ApplyScreenLayout(display, s);
}

// Points as the data file's lines "x,y" give them.
std::string PointLines(const std::vector<std::pair<float, float>>& points) {
  std::string out;
  for (const auto& [x, y] : points) out += RealText(x) + "," + RealText(y) + "\r\n";
  return out;
}

DataSet& AddFileSet(Graph& g, const std::string& file, std::int16_t lineCode, std::int16_t curve,
                    std::int16_t pen, const std::vector<std::pair<float, float>>& points,
                    std::string_view structure = "1,2") {
  DataSet& d = AddSet(g, data_source::File, pen, lineCode, curve, structure, "examples/" + file, points);
  d.sizeA = IsSymbol(lineCode) ? 1.5f : 0;
  d.sizeB = 0;
  d.sizeText = IsSymbol(lineCode) ? "1.5%" : "";
  return d;
}

Caption& AddCaption(Graph& g, int pen, float x, float y, std::string_view just, std::string_view text) {
  Caption& c = g.NewCaptionRecord();
  c.pen = static_cast<std::int16_t>(pen);
  c.anchorX = x, c.anchorY = y;
  c.justification = just;
  c.text = text;
  g.CommitCaption();
  return c;
}

std::vector<Example> Examples() {
  std::vector<Example> out;
  {  // counts of a decaying source on a logarithmic axis, with error bars
    Example e{"decay", Graph{}, "# Counts of a decaying source: days, counts per second (-sigma,+sigma)\r\n"};
    Graph& g = e.graph;
    Setup(g, 1, 2, "0", "48", "8", "10", "1000", "");
    g.setup.xLabel = "Time t (d)";
    g.setup.yLabel = "Count rate (s^-1`)";
    g.setup.topTitle = "Decay of ^131`I";
    g.setup.bottomTitle = "Error bars: 1 \\s";
    std::vector<std::pair<float, float>> points;
    for (int t = 0; t <= 48; t += 4) {
      const float n = std::round(820.0f * std::exp2(-t / 8.02f));
      const float sigma = std::round(std::sqrt(n));
      points.emplace_back(static_cast<float>(t), n);
      e.data += std::to_string(t) + ", " + RealText(n) + "(-" + RealText(sigma) + "," + RealText(sigma) + ")\r\n";
    }
    AddFileSet(g, "decay.dat", line_code::Circle, curve_code::None, 2, points, "+-y");
    for (std::size_t i = 0; i < points.size(); ++i) {
      const float n = points[i].second, sigma = std::round(std::sqrt(n));
      g.limits.lowerX[i + 1] = g.limits.upperX[i + 1] = points[i].first;
      g.limits.lowerY[i + 1] = n - sigma;
      g.limits.upperY[i + 1] = n + sigma;
    }
    AddCaption(g, 3, 22, 500, "LB", "Half-life t^1/2` = 8.02 d");
    out.push_back(std::move(e));
  }
  {  // a cubic spline through measured points
    Example e{"spline", Graph{}, "# Absorbance of a dye solution: wavelength (nm), absorbance\r\n"};
    Graph& g = e.graph;
    Setup(g, 1, 1, "400", "700", "50", "0", "1.2", ".2");
    g.setup.xLabel = "Wavelength \\l (nm)";
    g.setup.yLabel = "Absorbance";
    g.setup.topTitle = "Cubic spline through the measured points";
    const std::vector<std::pair<float, float>> points = {
        {400, .112f}, {430, .185f}, {460, .342f}, {490, .611f}, {510, .874f}, {530, 1.02f},
        {550, .958f}, {570, .703f}, {600, .362f}, {640, .141f}, {680, .063f}};
    e.data += PointLines(points);
    AddFileSet(g, "spline.dat", line_code::Square, curve_code::None, 2, points);
    AddFileSet(g, "spline.dat", line_code::Solid, curve_code::CubicSpline, 3, points);
    AddCaption(g, 4, 540, 1.07f, "LB", "\\l`max^ = 530 nm");
    out.push_back(std::move(e));
  }
  {  // a least-squares polynomial of degree 2
    Example e{"polyfit", Graph{}, "# Height of a thrown ball: time (s), height (m)\r\n"};
    Graph& g = e.graph;
    Setup(g, 1, 1, "0", "4", "1", "0", "20", "5");
    g.setup.xLabel = "Time t (s)";
    g.setup.yLabel = "Height h (m)";
    g.setup.topTitle = "Least squares:  h = a + bt + ct^2`";
    const std::vector<std::pair<float, float>> points = {
        {0, 1.7f}, {.4f, 7.6f}, {.8f, 12.9f}, {1.2f, 16.4f}, {1.6f, 17.6f},
        {2, 18.2f}, {2.4f, 16.4f}, {2.8f, 13.1f}, {3.2f, 9.1f}, {3.6f, 2.7f}};
    e.data += PointLines(points);
    AddFileSet(g, "polyfit.dat", line_code::Triangle, curve_code::None, 2, points);
    AddFileSet(g, "polyfit.dat", line_code::Solid, -2, 5, points);
    AddCaption(g, 4, 1.1f, 2, "LB", "Degree 2 fit,  \\s = 0.3 m");
    out.push_back(std::move(e));
  }
  {  // a power law on two logarithmic axes, with an arrow
    Example e{"power", Graph{}, "# Power law y = 1000 x^-1.5\r\n"};
    Graph& g = e.graph;
    Setup(g, 2, 2, "1", "100", "", ".1", "1000", "");
    g.setup.xLabel = "Frequency \\n (Hz)";
    g.setup.yLabel = "Power density";
    g.setup.topTitle = "Spectrum  S(\\n) \\a \\n^-3/2`";
    std::vector<std::pair<float, float>> points;
    for (float x : {1.0f, 1.5f, 2.0f, 3.0f, 5.0f, 7.0f, 10.0f, 15.0f, 20.0f, 30.0f, 50.0f, 70.0f, 100.0f})
      points.emplace_back(x, std::stof(RealText(static_cast<float>(std::round(1000 * std::pow(x, -1.5) * 100) / 100))));
    e.data += PointLines(points);
    AddFileSet(g, "power.dat", line_code::Diamond, curve_code::None, 2, points);
    AddFileSet(g, "power.dat", 3, curve_code::BSpline, 3, points);
    DataSet& arrow = AddSet(g, data_source::Keyboard, 4, line_code::Solid, curve_code::Arrow, "kybd",
                            "*", {{25, 100}, {10.5f, 36}, {0, 0}, {0, 0}});
    arrow.sizeA = 3, arrow.sizeText = "3";
    ArrowHead(g, g.DataSetCount, 3);
    AddCaption(g, 4, 27, 100, "LM", "slope -3/2");
    out.push_back(std::move(e));
  }
  return out;
}

const std::string kExamples = std::string(VELGRA_SOURCE_DIR) + "/examples/";

TEST(Examples, AreTheWritersOutput) {
  const bool write = std::getenv("VELGRA_WRITE_EXAMPLES") != nullptr;
  for (const Example& e : Examples()) {
    const std::string graphFile = kExamples + e.name + ".grf", dataFile = kExamples + e.name + ".dat";
    if (write) {
      fs::create_directories(kExamples);
      PosixOs os;
      SaveGraphFile(os, graphFile, e.graph);
      Spit(dataFile, e.data);
    }
    EXPECT_EQ(Slurp(graphFile), Written(e.graph)) << graphFile << " (VELGRA_WRITE_EXAMPLES=1 writes it)";
    EXPECT_EQ(Slurp(dataFile), e.data) << dataFile;
  }
}

TEST(Examples, EveryExampleLoads) {
  PosixOs os;
  int loaded = 0;
  for (const auto& entry : fs::directory_iterator(kExamples)) {
    if (entry.path().extension() != ".grf") continue;
    Graph g;
    ASSERT_NO_THROW(RetrieveGraphFile(os, entry.path().string(), g)) << entry.path();
    EXPECT_TRUE(HasGraphHeader(Slurp(entry.path().string()))) << entry.path();
    EXPECT_GT(g.DataSetCount, 0) << entry.path();
    for (int k = 1; k <= g.DataSetCount; ++k) {
      const DataSet& d = g.dataSet(k);
      if (d.source != data_source::File) continue;
      // The data files sit where `velgra examples/NAME.grf`, run from the top directory, finds them.
      EXPECT_TRUE(fs::exists(std::string(VELGRA_SOURCE_DIR) + "/" + std::string(d.fileName.Trimmed())))
          << entry.path() << ": " << d.fileName.str();
    }
    ++loaded;
  }
  EXPECT_GE(loaded, 4);
}

}  // namespace
}  // namespace velgra
