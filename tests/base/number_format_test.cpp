#include "base/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "base/fixed_text.h"
#include "base/runtime_error.h"

namespace velgra {
namespace {

std::string Blanks(std::size_t n) { return std::string(n, ' '); }

int CodeOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const RuntimeError& e) {
    return e.code();
  }
  return 0;
}

struct FloatCase {
  float value;
  const char* text;
};

TEST(RealText, ZeroAndSign) {
  const FloatCase cases[] = {
      {0.0f, "0"},   {-0.0f, "0"},     {1.0f, "1"},       {-1.0f, "-1"},
      {.25f, ".25"}, {-.5f, "-.5"},    {120.5f, "120.5"}, {-300.0f, "-300"},
      {7500, "7500"}, {-7500, "-7500"}, {15000, "15000"}, {-2.25f, "-2.25"},
  };
  for (const auto& c : cases) EXPECT_EQ(RealText(c.value), c.text) << c.value;
}

TEST(RealText, SevenSignificantDigits) {
  const FloatCase cases[] = {
      {1.0f / 3, ".3333333"},         {2.0f / 3, ".6666667"},  {-1.0f / 3, "-.3333333"},
      {1234567.0f, "1234567"},        {9999999.0f, "9999999"}, {123456.78f, "123456.8"},
      {1.0000001f, "1"},              {.1235f, ".1235"},       {.1f, ".1"},
      {2142.857f, "2142.857"},        {.001234567f, ".001234567"},
      // exact ties at the eighth digit go to the even digit
      {1234567.5f, "1234568"},        {1234568.5f, "1234568"},
  };
  for (const auto& c : cases) EXPECT_EQ(RealText(c.value), c.text) << c.value;
}

TEST(RealText, ExponentForm) {
  const FloatCase cases[] = {
      {1e7f, "1E+07"},
      {-1e7f, "-1E+07"},
      {12345678.0f, "1.234568E+07"},
      {16777216.0f, "1.677722E+07"},
      {99999992.0f, "9.999999E+07"},
      {1e38f, "1E+38"},
      {std::numeric_limits<float>::max(), "3.402823E+38"},
      {1e-4f, "1E-04"},
      {-1e-4f, "-1E-04"},
      {.00015f, "1.5E-04"},
      {1.5e-8f, "1.5E-08"},
      {-1.5e-10f, "-1.5E-10"},
      {std::nextafter(.001f, 0.0f), "9.999999E-04"},
      {std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
  };
  for (const auto& c : cases) EXPECT_EQ(RealText(c.value), c.text) << c.value;
}

TEST(RealText, FixedFormLimits) {
  const FloatCase cases[] = {
      {.001f, ".001"},
      {-.001f, "-.001"},
      {.0015f, ".0015"},
      {std::nextafter(1e7f, 0.0f), "9999999"},
      {1000000.0f, "1000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(RealText(c.value), c.text) << c.value;
}

TEST(PrintNumber, SignPositionAndTrailingBlank) {
  const FloatCase cases[] = {
      {0.0f, " 0 "},      {-0.0f, " 0 "},   {.25f, " .25 "},        {-.5f, "-.5 "},
      {-300, "-300 "},    {120.5f, " 120.5 "}, {1e-4f, " 1E-04 "}, {-1.5e-8f, "-1.5E-08 "},
      {1e7f, " 1E+07 "},
  };
  for (const auto& c : cases) EXPECT_EQ(PrintNumber(c.value), c.text) << c.value;
}

TEST(PrintInteger, SignPositionAndTrailingBlank) {
  EXPECT_EQ(PrintInteger(3), " 3 ");
  EXPECT_EQ(PrintInteger(0), " 0 ");
  EXPECT_EQ(PrintInteger(-12), "-12 ");
  EXPECT_EQ(PrintInteger(32767), " 32767 ");
  EXPECT_EQ(PrintInteger(-32768), "-32768 ");
  EXPECT_EQ(IntegerText(3), "3");
  EXPECT_EQ(IntegerText(0), "0");
  EXPECT_EQ(IntegerText(-7500), "-7500");
}

TEST(ShortestSingle, Examples) {
  const FloatCase cases[] = {
      {0.0f, "0"},
      {.1f, ".1"},
      {-.5f, "-.5"},
      {5.0f, "5"},
      {123456.79f, "123456.79"},
      {16777216.0f, "1.6777216E+07"},
      {1e-4f, "1E-04"},
      {std::numeric_limits<float>::max(), "3.4028235E+38"},
      {std::numeric_limits<float>::denorm_min(), "1E-45"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShortestSingle(c.value), c.text) << c.value;
}

// Where seven digits are not enough to give the float back, the shortest text is longer.
TEST(ShortestSingle, KeepsTheSingleWhereSevenDigitsDoNot) {
  const float value = 123456.79f;
  EXPECT_NE(std::strtof(RealText(value).c_str(), nullptr), value);
  EXPECT_EQ(std::strtof(ShortestSingle(value).c_str(), nullptr), value);
}

std::size_t SignificantDigits(const std::string& text) {
  std::size_t n = 0;
  bool leading = true;
  for (char c : text) {
    if (c == 'E' || c == 'D') break;
    if (c < '0' || c > '9') continue;
    if (c == '0' && leading) continue;
    leading = false;
    ++n;
  }
  return n;
}

TEST(ShortestSingle, ReadsBackAndRealTextStaysWithinSevenDigits) {
  int checked = 0;
  for (std::uint32_t bits = 1; bits < 0x7F800000u; bits += 8191) {
    for (std::uint32_t sign : {0u, 0x80000000u}) {
      float v;
      const std::uint32_t b = bits | sign;
      std::memcpy(&v, &b, sizeof v);
      const std::string shortest = ShortestSingle(v);
      ASSERT_EQ(std::strtof(shortest.c_str(), nullptr), v) << shortest;
      ASSERT_LE(SignificantDigits(shortest), 9u) << shortest;
      const std::string real = RealText(v);
      ASSERT_LE(SignificantDigits(real), 7u) << real;
      ASSERT_LE(std::fabs(std::strtod(real.c_str(), nullptr) - v), 5e-7 * std::fabs(v)) << real;
      ++checked;
    }
  }
  EXPECT_GT(checked, 500000);
}

// RealText laid out afresh from the seven digits that UsingArg takes through printf.
std::string ReferenceReal(float v) {
  const UsingArg a(v);
  const std::string& d = a.digits();
  if (d.empty()) return "0";
  std::string out = a.negative() ? "-" : "";
  const int n = static_cast<int>(d.size()), point = a.point(), x = point - 1;
  if (x < -3 || x > 6) {
    out += d.substr(0, 1) + (n > 1 ? "." + d.substr(1) : "") + "E" + (x < 0 ? "-" : "+");
    out += (std::abs(x) < 10 ? "0" : "") + std::to_string(std::abs(x));
  } else if (point <= 0) {
    out += "." + std::string(-point, '0') + d;
  } else if (point >= n) {
    out += d + std::string(point - n, '0');
  } else {
    out += d.substr(0, point) + "." + d.substr(point);
  }
  return out;
}

// Every kind of single the plot writes: a sweep of all exponents, every float around each power
// of ten and the decade roll-overs, plotter coordinates and their four-decimal roundings.
TEST(RealText, AgreesWithPrintfDigitsOverManyValues) {
  std::vector<float> values;
  for (std::uint32_t bits = 1; bits < 0x7F800000u; bits += 4099) {
    float v;
    std::memcpy(&v, &bits, sizeof v);
    values.push_back(v);
  }
  for (int e = -40; e <= 38; ++e) {
    for (const double mantissa : {1.0, 9.9999995, 9.999999, 5.0, 2.5}) {
      float v = static_cast<float>(mantissa * std::pow(10.0, e));
      for (int k = 0; k < 300; ++k) v = std::nextafter(v, 0.0f);
      for (int k = 0; k < 600 && std::isfinite(v); ++k, v = std::nextafter(v, INFINITY)) values.push_back(v);
    }
  }
  for (int i = -32000; i <= 32000; ++i) {
    values.push_back(static_cast<float>(i) + 0.5f);
    values.push_back(static_cast<float>(i) * 0.37f);
    values.push_back(std::nearbyint(static_cast<float>(i) * 0.3f) / 10000.0f);
  }
  std::mt19937 rng(12);
  std::uniform_real_distribution<float> plotter(-32000, 32000);
  for (int i = 0; i < 200000; ++i) values.push_back(plotter(rng));
  for (const float v : values) {
    ASSERT_EQ(RealText(v), ReferenceReal(v)) << std::hexfloat << v;
    ASSERT_EQ(RealText(-v), ReferenceReal(-v)) << std::hexfloat << -v;
  }
}

struct DoubleCase {
  double value;
  const char* text;
};

TEST(NumberText, Examples) {
  const DoubleCase cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {14, "14"},
      {4000, "4000"},
      {120, "120"},
      {.5, ".5"},
      {-2.5, "-2.5"},
      {1.0015, "1.0015"},
      {-.0015, "-.0015"},
      {3.14159274101258, "3.14159274101258"},
      {.1 + .2, ".30000000000000004"},
      {1.0 / 3, ".3333333333333333"},
      {1e15, "1000000000000000"},
      {1e16, "1D+16"},
      {123456789012345680.0, "1.2345678901234568D+17"},
      {1e-4, "1D-04"},
      {-1.5e-10, "-1.5D-10"},
      {1e300, "1D+300"},
      {-1e-300, "-1D-300"},
      {std::numeric_limits<double>::denorm_min(), "5D-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157D+308"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.value;
}

TEST(NumberText, ReadsBackAsTheSameDouble) {
  std::mt19937_64 random(20240611);
  int checked = 0;
  while (checked < 200000) {
    const std::uint64_t bits = random();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v)) continue;
    std::string text = NumberText(v);
    ASSERT_EQ(text.find(' '), std::string::npos);
    ASSERT_TRUE(text.front() != '-' || v < 0) << text;
    for (char& c : text)
      if (c == 'D') c = 'E';
    ASSERT_EQ(std::strtod(text.c_str(), nullptr), v) << text;
    ++checked;
  }
}

TEST(NumberFormat, NonFiniteValuesAreRunTimeFaults) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(CodeOf([&] { RealText(nan); }), errc::IllegalFunctionCall);
  EXPECT_EQ(CodeOf([&] { RealText(inf); }), errc::Overflow);
  EXPECT_EQ(CodeOf([&] { PrintNumber(-inf); }), errc::Overflow);
  EXPECT_EQ(CodeOf([&] { ShortestSingle(nan); }), errc::IllegalFunctionCall);
  EXPECT_EQ(CodeOf([&] { NumberText(std::sqrt(-1.0)); }), errc::IllegalFunctionCall);
  EXPECT_EQ(CodeOf([&] { NumberText(std::exp(1000.0)); }), errc::Overflow);
  EXPECT_EQ(CodeOf([&] { FormatUsing("##.#", inf); }), errc::Overflow);
  EXPECT_EQ(CodeOf([&] { PlotLine().Real(nan); }), errc::IllegalFunctionCall);
}

TEST(PlotLine, Items) {
  EXPECT_EQ(PlotLine().Item("PA").Real(120.5f).Real(-300).Item("PD;").Text(), "PA 120.5 -300 PD;");
  EXPECT_EQ(PlotLine().Item("SP").Int(3).Item(";PU").Text(), "SP 3 ;PU");
  EXPECT_EQ(PlotLine()
                .Item("IN;CS 10;")
                .Item("SP").Int(2)
                .Item("VS").Int(50)
                .Item("IP").Int(3136).Int(1422).Int(8736).Int(7022)
                .Item("\x03")
                .Text(),
            "IN;CS 10;SP 2 VS 50 IP 3136  1422  8736  7022 \x03");
  EXPECT_EQ(PlotLine().Item("SC").Real(-7500).Real(15000).Real(0).Real(.1235f).Text(),
            "SC-7500  15000  0  .1235 ");
  EXPECT_EQ(PlotLine().Item("PU; PR").Real(-1.5f).Int(0).Item("\x03").Text(), "PU; PR-1.5  0 \x03");
  EXPECT_EQ(PlotLine().Item("PA").Real(1e-4f).Real(-2.5e9f).Text(), "PA 1E-04 -2.5E+09 ");
}

TEST(PlotLine, ZoneSeparator) {
  EXPECT_EQ(PlotLine().Item("LT").Zone().Int(3).Zone().Real(4).Item(";").Text(),
            "LT" + Blanks(12) + " 3 " + Blanks(11) + " 4 ;");
  EXPECT_EQ(PlotLine().Item("LBA\x03").Zone().Item("PU;").Text(), "LBA\x03" + Blanks(10) + "PU;");
  EXPECT_EQ(PlotLine().Item("CP 0").Real(.35f).Item("").Zone().Text(), "CP 0 .35 " + Blanks(5));
  // "PA 2 -15000 CP" fills a zone exactly, so the separator adds a whole zone.
  EXPECT_EQ(PlotLine().Item("PA").Int(2).Real(-15000).Item("CP").Zone().Real(-1.2f).Text(),
            "PA 2 -15000 CP" + Blanks(14) + "-1.2 ");
}

// Lines longer than the room kept in place go on whole, whatever item passes the end.
TEST(PlotLine, LongLinesKeepEveryItem) {
  for (std::size_t lead = 0; lead < 120; lead += 7) {
    PlotLine line;
    std::string expected(lead, 'x');
    line.Item(expected);
    for (int k = 0; k < 12; ++k) {
      const float v = k % 3 == 0 ? -1.234567e-9f * static_cast<float>(k + 1) : 1234.567f * static_cast<float>(k);
      line.Real(v).Int(-k).Item(";");
      expected += PrintNumber(v) + (k == 0 ? " 0 " : std::to_string(-k) + " ") + ";";
      if (k % 4 == 3) {
        line.Zone();
        PadToNextZone(expected);
      }
      ASSERT_EQ(line.Text(), expected) << lead << " " << k;
    }
  }
  PlotLine failed;
  failed.Item(std::string(90, 'y'));
  EXPECT_THROW(failed.Real(std::numeric_limits<float>::quiet_NaN()), RuntimeError);
  EXPECT_EQ(failed.Item("PU;").Text(), std::string(90, 'y') + "PU;");
}

TEST(PadToNextZone, Widths) {
  const std::pair<std::size_t, std::size_t> cases[] = {
      {0, 14}, {1, 14}, {13, 14}, {14, 28}, {15, 28}, {27, 28}, {28, 42}, {40, 42},
  };
  for (auto [before, after] : cases) {
    std::string line(before, 'x');
    PadToNextZone(line);
    EXPECT_EQ(line.size(), after) << before;
    EXPECT_EQ(line.find_first_not_of('x'), before);
  }
}

struct UsingCase {
  const char* pattern;
  UsingArg value;
  const char* text;
};

void ExpectUsing(const UsingCase* begin, const UsingCase* end) {
  for (auto c = begin; c != end; ++c) EXPECT_EQ(FormatUsing(c->pattern, c->value), c->text) << c->pattern;
}

TEST(FormatUsing, WholeNumberFields) {
  const UsingCase cases[] = {
      {"##.", 1, " 1."},   {"##.", 40, "40."},  {"##.", 123, "%123."},
      {"###", 7, "  7"},   {"###", 0, "  0"},   {"###", 250, "250"},   {"###", 5000, "%5000"},
      {"###", -7, " -7"},  {"###", -42, "-42"}, {"###", -100, "%-100"},
      {"###", std::int16_t{-5}, " -5"},         {"###", std::size_t{12}, " 12"},
      {"#", .5f, "1"},     {"#", 2.5, "3"},     {"#", -.4f, "0"},      {"#", -2.5, "%-3"},
  };
  ExpectUsing(std::begin(cases), std::end(cases));
}

TEST(FormatUsing, DecimalFields) {
  const UsingCase cases[] = {
      {"##.#", 14.0f, "14.0"},   {"##.#", 14.2f, "14.2"},    {"##.#", 22.0f, "22.0"},
      {"##.#", 8.25f, " 8.3"},   {"##.#", .5f, " 0.5"},      {"##.#", 1.15f, " 1.2"},
      {"##.#", -.04f, " 0.0"},   {"##.#", -3.25f, "-3.3"},   {"##.#", 99.96f, "%100.0"},
      {"#.##", .5f, "0.50"},     {"#.##", -.5f, "-.50"},     {"##.##", -.5f, "-0.50"},
      {".##", .5f, ".50"},       {".##", -.5f, "%-.50"},     {".##", .999f, "%1.00"},
      {"##.##", 111.22f, "%111.22"},                         {"##.##", 1.005, " 1.01"},
      {"###.##", 1e-9, "  0.00"},
  };
  ExpectUsing(std::begin(cases), std::end(cases));
}

TEST(FormatUsing, SignOptions) {
  const UsingCase cases[] = {
      {"+##", 5, " +5"},       {"+##", -5, " -5"},      {"+##.##", 1, " +1.00"},
      {"+.##", .5, "+.50"},    {"###-", -1, "  1-"},    {"###-", 1, "  1 "},
      {"###+", 1, "  1+"},     {"###+", -1, "  1-"},    {"##.#-", -2.25f, " 2.3-"},
  };
  ExpectUsing(std::begin(cases), std::end(cases));
}

TEST(FormatUsing, ExponentFields) {
  const UsingCase cases[] = {
      {"#.####^^^^", 1.5f, "0.1500E+01"},
      {"#.####^^^^", -1.5f, "-.1500E+01"},
      {"#.####^^^^", 0, "0.0000E+00"},
      {"#.####^^^^", 12345.678f, "0.1235E+05"},
      {"#.####^^^^", -.00012345f, "-.1235E-03"},
      {"#.####^^^^", 1e-10f, "0.1000E-09"},
      {"#.####^^^^", .99999f, "0.1000E+01"},
      {" #.###^^^^ ", 12.34f, " 0.123E+02 "},
      {" #.###^^^^ ", -12.34f, " -.123E+02 "},
      {"#.##^^^^", .00123f, "0.12E-02"},
      {"##.##^^^^", 234.56f, " 2.35E+02"},
      {"##.##^^^^", -234.56f, "-2.35E+02"},
      {"##.##^^^^", 0, " 0.00E+00"},
      {"+.##^^^^", 123, "+.12E+03"},
      {".####^^^^-", -888888, ".8889E+06-"},
      {".####^^^^-", 888888, ".8889E+06 "},
      {"#.##^^^^^", 1.5, "0.15E+001"},
      {"#.#^^^^", 1e-100, "0.1E-99"},
      {"#.#^^^^", 1e-101, "%0.1E-100"},
      {"#^^^^", 5, "5E+00"},
      {"#^^^^", -5, "%-5E+00"},
      {"#.##^^^", 1.5, "1.50^^^"},  // three carets are no exponent
  };
  ExpectUsing(std::begin(cases), std::end(cases));
}

TEST(FormatUsing, TextFields) {
  const UsingCase cases[] = {
      {"\\  \\", "abcdef", "abcd"}, {"\\  \\", "ab", "ab  "}, {"\\\\", "abc", "ab"},
      {"!", "xyz", "x"},            {"!", "", " "},           {"&", "whole text", "whole text"},
      {"[&]", "", "[]"},
  };
  ExpectUsing(std::begin(cases), std::end(cases));
}

TEST(FormatUsing, LiteralsRepeatsAndEscapes) {
  EXPECT_EQ(FormatUsing("(##)", 5), "( 5)");
  EXPECT_EQ(FormatUsing("##", 1, 2, 3), " 1 2 3");
  EXPECT_EQ(FormatUsing("x=## ", 1, 2), "x= 1 x= 2 ");
  EXPECT_EQ(FormatUsing("## and ##", 5), " 5 and ");
  EXPECT_EQ(FormatUsing("_##_!", 5), "#5!");
  EXPECT_EQ(FormatUsing("a\\b ##", 5), "a\\b  5");
  EXPECT_EQ(FormatUsing("no field"), "no field");
  EXPECT_EQ(FormatUsing("end_"), "end_");
}

TEST(FormatUsing, WrongPatternsAreRunTimeErrors) {
  EXPECT_EQ(CodeOf([] { FormatUsing("no field", 5); }), errc::IllegalFunctionCall);
  EXPECT_EQ(CodeOf([] { FormatUsing("", "x"); }), errc::IllegalFunctionCall);
  EXPECT_EQ(CodeOf([] { FormatUsing("##", "text"); }), 13);
  EXPECT_EQ(CodeOf([] { FormatUsing("\\  \\", 5); }), 13);
}

// The data-set list line: number, file name, structure, line type, point count, first point.
TEST(FormatUsing, DataSetListLine) {
  const std::string pattern = " ##.  \\" + Blanks(25) + "\\  \\   \\    \\  \\  ###  " +
                              "#.####^^^^  #.####^^^^";
  EXPECT_EQ(FormatUsing(pattern, 1, "DATA.XY", "1,1", "dots", 25, 1.5f, -2.25f),
            "  1.  " + FixedText("DATA.XY", 27) + "  1,1      dots   25  0.1500E+01  -.2250E+01");
  EXPECT_EQ(FormatUsing(pattern, 12, "a_file_name_longer_than_27_chars", "", "x", 1200, 0.0f, 1e-4f),
            " 12.  a_file_name_longer_than_27_" + Blanks(11) + "x     %1200  0.0000E+00  0.1000E-03");
}

// The caption list: two captions to a line, the last one alone when their count is odd.
TEST(FormatUsing, CaptionListLines) {
  const std::string field = "\\" + Blanks(25) + "\\";
  const std::string pattern = "     ##.  " + field + "       ##.  " + field;
  EXPECT_EQ(FormatUsing(pattern, 1, "First caption", 3, "Third"),
            "      1.  " + FixedText("First caption", 27) + "        3.  " + FixedText("Third", 27));
  EXPECT_EQ(FormatUsing(pattern, 2, "Second"), "      2.  " + FixedText("Second", 27) + Blanks(7));
}

}  // namespace
}  // namespace velgra
