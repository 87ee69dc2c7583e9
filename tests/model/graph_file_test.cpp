#include "model/graph_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/fixed_text.h"
#include "base/number_format.h"
#include "base/runtime_error.h"
#include "support/graph_files.h"

namespace velgra {
namespace {

namespace fs = std::filesystem;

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

// The number reader as it was when every item became a string of its own: what the in-place
// reader must still take, to the same value.
namespace earlier {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string NormalNumber(std::string_view s) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  std::string out;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') out += '-';
    ++i;
  }
  int digits = 0;
  while (i < s.size() && digit(s[i])) out += s[i++], ++digits;
  if (i < s.size() && s[i] == '.') {
    out += s[i++];
    while (i < s.size() && digit(s[i])) out += s[i++], ++digits;
  }
  if (digits == 0) return {};
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    out += 'e';
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) out += s[i++];
    int exponentDigits = 0;
    while (i < s.size() && digit(s[i])) out += s[i++], ++exponentDigits;
    if (exponentDigits == 0) return {};
  }
  if (i != s.size()) return {};
  return out;
}

bool Single(std::string_view text, float& v) {
  const std::string n = NormalNumber(Trim(text));
  if (n.empty()) return false;
  float f = 0;
  const auto r = std::from_chars(n.data(), n.data() + n.size(), f);
  if (r.ec == std::errc::result_out_of_range) {
    const double d = std::strtod(n.c_str(), nullptr);
    if (!(std::fabs(d) < 1)) return false;
    f = n.front() == '-' ? -0.0f : 0.0f;
  } else if (r.ec != std::errc{} || r.ptr != n.data() + n.size()) {
    return false;
  }
  v = f;
  return true;
}

bool Int16(std::string_view text) {
  const std::string n = NormalNumber(Trim(text));
  if (n.empty()) return false;
  double d = 0;
  const auto r = std::from_chars(n.data(), n.data() + n.size(), d);
  if (r.ec != std::errc{} || !std::isfinite(d)) return false;
  const double rounded = std::nearbyint(d);
  return rounded >= -32768 && rounded <= 32767;
}

}  // namespace earlier

// Borderline number items, random and printed, in a point line and in the count line: taken
// exactly when the earlier reader took them, to the same bits.
TEST(GraphFileReader, NumbersAgreeWithTheEarlierReader) {
  std::mt19937 random(12);
  std::vector<std::string> tokens = {"+", "-", ".", "+.", "-.e1", ".e1", "1e", "1e+", "1D", "1d-",
                                     "+1", "-0", "+0.", "1.5D+03", "1.5d3", "1e-46", "-1e-46",
                                     "1e-400", "-1e-400", "3.4028235e38", "3.4028236e38", "1e39",
                                     "0e999999", "9e-999999", "1.4e-45", "7e-46", "1e+0300",
                                     " 1", "1\t", "1 2", "1..2", "1.2.", "++1", "+-1", "1e2e3",
                                     "32767.5", "32768.5", "-32768.5", "-32767.5", "32766.5",
                                     "00000000000000000000000000001", ".000000000000000000000000000000000000000000001401298",
                                     std::string(400, '9'), "0x10", "1f", "inf", "nan", "1,",
                                     // digits read eight at a time: runs across the eights, and
                                     // bytes just outside '0'..'9' and above 0x7F after them
                                     "12345678", "123456789", "1234567890123456", "12345678901234567",
                                     "123456789012345678", "1234567890123456789", ".12345678", "-1.234567891",
                                     "16777216", "16777217", "1677721.6", "99999999e-8", "1/", "1:",
                                     "12345678/", "7\x80", "7\xB9", "7\xBA", "7\xFF", "\xB9" "0"};
  const std::string alphabet = "0123456789012345678901234567890123456789..eEdD+- \tx";
  for (int i = 0; i < 12000; ++i) {
    std::string t(1 + random() % 10, ' ');
    for (char& ch : t) ch = alphabet[random() % alphabet.size()];
    tokens.push_back(t);
  }
  std::uniform_real_distribution<double> mantissa(-10, 10);
  std::uniform_int_distribution<int> decade(-50, 42), digits(1, 20);
  char buf[64];
  for (int i = 0; i < 12000; ++i) {
    const double x = mantissa(random) * std::pow(10.0, decade(random));
    const char* format = i % 3 == 0 ? "%.*E" : i % 3 == 1 ? "%+.*g" : "%.*f";
    std::snprintf(buf, sizeof buf, format, i % 3 == 2 ? digits(random) % 8 : digits(random), x);
    std::string t = buf;
    if (i % 5 == 0 && t.find('E') != std::string::npos) t[t.find('E')] = 'D';
    tokens.push_back(t);
  }

  std::vector<std::string> lines = Lines(Written(SmallGraph()));
  const auto around = [&](std::size_t n) {
    std::vector<std::string> before(lines.begin(), lines.begin() + static_cast<long>(n - 1));
    std::vector<std::string> after(lines.begin() + static_cast<long>(n), lines.end());
    return std::pair{Joined(before), Joined(after)};
  };
  const auto [beforePoint, afterPoint] = around(11);  // "1,900": point 1
  const auto [beforeCounts, afterCounts] = around(10);  // "4980,...": the free count, not kept
  const Graph staging;
  int taken = 0;
  for (const std::string& t : tokens) {
    float expected = 0;
    const bool real = earlier::Single(t, expected);
    Graph g = staging;
    StringReader point(beforePoint + t + ",900\r\n" + afterPoint);
    bool read = true;
    try {
      ReadGraphFile(point, g);
    } catch (const GraphFileError&) {
      read = false;
    }
    ASSERT_EQ(read, real) << "[" << t << "]";
    if (real) {
      ++taken;
      ASSERT_EQ(std::bit_cast<std::uint32_t>(g.points.X[1]), std::bit_cast<std::uint32_t>(expected)) << "[" << t << "]";
    }

    // The same as the second item of the point line.
    g = staging;
    StringReader pointY(beforePoint + "1," + t + "\r\n" + afterPoint);
    read = true;
    try {
      ReadGraphFile(pointY, g);
    } catch (const GraphFileError&) {
      read = false;
    }
    ASSERT_EQ(read, real) << "[1," << t << "]";
    if (real) {
      ASSERT_EQ(std::bit_cast<std::uint32_t>(g.points.Y[1]), std::bit_cast<std::uint32_t>(expected)) << "[1," << t << "]";
    }

    g = staging;
    StringReader counts(beforeCounts + t + ",4,3,497,2,18\r\n" + afterCounts);
    read = true;
    try {
      ReadGraphFile(counts, g);
    } catch (const GraphFileError&) {
      read = false;
    }
    ASSERT_EQ(read, earlier::Int16(t)) << "[" << t << "]";
  }
  EXPECT_GT(taken, 12000);  // the table reaches both sides
}

// A reader that hands out lines only, so that every point line is read one at a time.
class LinesOnly : public TextReader {
 public:
  explicit LinesOnly(std::string text) : in_(std::move(text)) {}
  bool AtEnd() override { return in_.AtEnd(); }
  std::string ReadLine() override { return in_.ReadLine(); }

 private:
  StringReader in_;
};

// Point lines are read in place from the file's read blocks: across the blocks' edges, in every
// form (the quick "x,y" and those that need the full reading: blanks, exponents, long fractions,
// LF or CR LF ends, a lone CR) and up to a damaged line, the same as read line by line.
TEST(GraphFileReader, PointLinesReadInPlaceAsLineByLine) {
  constexpr int kPoints = 9000;  // about 130 KB of point lines: two edges of the 64 KiB blocks
  Graph big{GraphLimits{.MaxPoints = kPoints + 2}};
  big.setup = SmallGraph().setup;
  std::vector<std::pair<float, float>> points;
  std::mt19937 random(3);
  for (int i = 0; i < kPoints; ++i)
    points.emplace_back(static_cast<float>(i) / 7, static_cast<float>(random() % 200000) / 1000 - 100);
  AddSet(big, data_source::File, 2, line_code::Solid, curve_code::None, "1,2", "many.dat", points);
  std::vector<std::string> lines = Lines(Written(big));
  // The point lines follow the count line, which ends in the number of points.
  const auto counts = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.ends_with(",9000"); });
  ASSERT_NE(counts, lines.end());
  const auto first = static_cast<std::size_t>(counts - lines.begin()) + 1;
  const std::vector<std::string> forms = {"1.5,2", "-0.25,+7", "1e2,3", "1,2.5D-1", " 1,2", "1, 2",
                                          "0.123456789,1", "12345678.5,1", "1,0.000000001", "+.5,-.5",
                                          "16777217,1", "7,8\t"};
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    const std::size_t k = i - first;
    if (i >= first && k < kPoints && k % 97 == 5) line = forms[(k / 97) % forms.size()];
    text += line + (i % 3 == 0 ? "\n" : "\r\n");
  }
  const std::string path = (fs::temp_directory_path() / ("velgra-many-" + std::to_string(getpid()) + ".GRF")).string();
  PosixOs os;
  const auto viaFile = [&](const std::string& t) {
    Spit(path, t);
    Graph g;
    std::unique_ptr<TextReader> in = os.OpenRead(path);
    ReadGraphFile(*in, g);
    return g;
  };
  const auto lineByLine = [](const std::string& t) {
    Graph g;
    LinesOnly in(t);
    ReadGraphFile(in, g);
    return g;
  };
  const Graph inPlace = viaFile(text), expected = lineByLine(text);
  ASSERT_EQ(inPlace.dataSet(1).pointCount, kPoints);
  for (std::size_t k = 1; k <= kPoints; ++k) {
    ASSERT_EQ(std::bit_cast<std::uint32_t>(inPlace.points.X[k]), std::bit_cast<std::uint32_t>(expected.points.X[k])) << k;
    ASSERT_EQ(std::bit_cast<std::uint32_t>(inPlace.points.Y[k]), std::bit_cast<std::uint32_t>(expected.points.Y[k])) << k;
  }
  EXPECT_EQ(inPlace.points.X[6], 1.5f);  // the first replaced line
  EXPECT_EQ(inPlace.points.Y[6 + 97 * 5], 2);  // " 1,2", read the full way

  // A damaged point line past the first block edge is reported at its own line.
  for (const char* wrong : {"1,2x", "1,2\r"}) {
    std::vector<std::string> damaged = Lines(text);
    const std::size_t bad = first + 5000;
    damaged[bad] = wrong;
    try {
      (void)viaFile(Joined(damaged));
      ADD_FAILURE() << "the file was taken";
    } catch (const GraphFileError& e) {
      EXPECT_EQ(e.kind, GraphFileError::Damaged);
      EXPECT_EQ(e.line, static_cast<int>(bad + 1));
    }
  }
  fs::remove(path);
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

// ---- saving safely ----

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

// Whatever is planted at the temporary file's name is neither followed nor overwritten: a
// dangling link (which would make the graph file a link to a file of the planter's choosing) and
// a link to a file of the user's (which a link slipped in after a test would overwrite).
TEST(GraphFileSave, PlantedTemporaryNamesAreNotFollowed) {
  for (const bool dangling : {true, false}) {
    SCOPED_TRACE(dangling ? "dangling link" : "link to a file");
    TempDir dir;
    PosixOs os;
    const std::string file = dir.path + "G.GRF", victim = dir.path + "victim";
    if (!dangling) Spit(victim, "precious");
    for (const std::string suffix : {"", "1", "2"})
      ASSERT_EQ(symlink(victim.c_str(), (file + ".velgra-tmp" + suffix).c_str()), 0);
    const Graph g = SmallGraph();
    SaveGraphFile(os, file, g);
    struct stat st {};
    ASSERT_EQ(lstat(file.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(Slurp(file), Written(g));
    if (dangling)
      EXPECT_FALSE(fs::exists(victim));
    else
      EXPECT_EQ(Slurp(victim), "precious");
    for (const std::string suffix : {"", "1", "2"})
      EXPECT_TRUE(fs::is_symlink(file + ".velgra-tmp" + suffix));  // left as found
    EXPECT_EQ(dir.Names().size(), dangling ? 4u : 5u);  // no temporary file of ours stays
  }
}

TEST(GraphFileSave, AWriterDroppedUnclosedLeavesNothing) {
  TempDir dir;
  PosixOs os;
  Spit(dir.path + "G.GRF", "old");
  {
    auto out = os.OpenReplace(dir.path + "G.GRF");
    out->WriteLine("half a graph");
  }
  EXPECT_EQ(Slurp(dir.path + "G.GRF"), "old");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"G.GRF"});
}

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

// The saved file is the user's file as before: its mode, owner and group, its symbolic link and
// its other hard links.
TEST(GraphFileSave, ModeOwnerLinksAreKept) {
  const Graph g = SmallGraph();
  const std::string expected = Written(g);
  PosixOs os;
  for (const mode_t mode : {0600, 0640, 0604}) {
    TempDir dir;
    const std::string file = dir.path + "P.GRF";
    Spit(file, "old");
    chmod(file.c_str(), mode);
    SaveGraphFile(os, file, g);
    EXPECT_EQ(ModeOf(file), mode);
    EXPECT_EQ(Slurp(file), expected);
  }
  {
    // A new file takes what the umask leaves, as any new file would.
    TempDir dir;
    const mode_t mask = umask(027);
    SaveGraphFile(os, dir.path + "NEW.GRF", g);
    umask(mask);
    EXPECT_EQ(ModeOf(dir.path + "NEW.GRF"), 0640u);
  }
  if (geteuid() == 0) {
    // Root saving a user's file leaves it the user's.
    TempDir dir;
    const std::string file = dir.path + "U.GRF";
    Spit(file, "old");
    ASSERT_EQ(chown(file.c_str(), 4321, 8765), 0);
    SaveGraphFile(os, file, g);
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 8765u);
  }
  {
    // Through a symbolic link (relative, into another directory): the file it leads to is
    // replaced and the link stays a link.
    TempDir dir;
    fs::create_directory(dir.path + "real");
    const std::string real = dir.path + "real/R.GRF", link = dir.path + "L.GRF";
    Spit(real, "old");
    chmod(real.c_str(), 0600);
    ASSERT_EQ(symlink("real/R.GRF", link.c_str()), 0);
    SaveGraphFile(os, link, g);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "real/R.GRF");
    EXPECT_EQ(Slurp(real), expected);
    EXPECT_EQ(ModeOf(real), 0600u);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"L.GRF", "real"}));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path + "real"), fs::directory_iterator{}), 1);
  }
  {
    // A file with a second hard link: both names see the new graph, still one file.
    TempDir dir;
    const std::string a = dir.path + "A.GRF", b = dir.path + "B.GRF";
    Spit(a, std::string(5000, 'x'));  // longer than the graph: the rest must go
    ASSERT_EQ(link(a.c_str(), b.c_str()), 0);
    SaveGraphFile(os, a, g);
    EXPECT_EQ(Slurp(a), expected);
    EXPECT_EQ(Slurp(b), expected);
    EXPECT_TRUE(fs::equivalent(a, b));
    EXPECT_EQ(fs::hard_link_count(a), 2u);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"A.GRF", "B.GRF"}));
  }
}

// A pipe would block the save for ever and a device would become a plain file: both are refused
// before anything is opened, and so is a link to one.
TEST(GraphFileSave, OnlyRegularFilesAreReplaced) {
  TempDir dir;
  PosixOs os;
  const std::string fifo = dir.path + "PIPE.GRF";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  std::vector<std::string> targets = {fifo, dir.path + "sub"};
  fs::create_directory(dir.path + "sub");
  ASSERT_EQ(symlink("PIPE.GRF", (dir.path + "TOPIPE.GRF").c_str()), 0);
  targets.push_back(dir.path + "TOPIPE.GRF");
  const std::string device = dir.path + "NULL.GRF";
  if (geteuid() == 0 && mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) targets.push_back(device);
  for (const std::string& target : targets) {
    try {
      SaveGraphFile(os, target, SmallGraph());
      ADD_FAILURE() << target << " was saved";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.code(), errc::PathFileAccess) << target;
      EXPECT_NE(e.detail().find("not a regular file"), std::string::npos) << e.detail();
    }
  }
  EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
  if (targets.back() == device) {
    EXPECT_EQ(fs::status(device).type(), fs::file_type::character);
  }
  EXPECT_EQ(dir.Names().size(), targets.size());
}

}  // namespace
}  // namespace velgra
