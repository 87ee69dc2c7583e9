/*
 * Feeds HP-GL text held in memory to HpglReader and checks the commands, numbers and errors that
 * come back. Next fills one Command per call and returns false at the end of the text, while
 * damaged text surfaces as an HpglError. Most tests drain the reader through ReadAll and compare
 * the collected list; those that need the reader afterwards, for its device control count or for
 * Position, run the loop themselves.
 */
#include "hpgl_reader.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace printgl {
namespace {

// One Command is reused for each call, so the list keeps copies. An HpglError passes through to
// the caller, and the commands read before it are lost with the list.
std::vector<Command> ReadAll(const std::string& text) {
  HpglReader reader(text);
  std::vector<Command> out;
  Command c;
  while (reader.Next(c)) out.push_back(c);
  return out;
}

// Blanks and line ends separate commands as well as semicolons do, and a stray ETX between items
// yields no command of its own, which is why the count is 13.
TEST(HpglReader, ReadsTheItemsVelgraWrites) {
  const std::string etx(1, ETX);
  const std::string text = "IN;CS 10;RO 90 SP 2 VS 50 IP 3136  1422  8736  7022 " + etx +
                           "\r\nPA 120.5 -300 PD;\r\nCP 0          -.35          \r\nPR-9 -14 " + etx +
                           ";PD\r\nPA 1E-04 -1.5E+03 pu;";
  const auto c = ReadAll(text);
  ASSERT_EQ(c.size(), 13u);
  EXPECT_STREQ(c[2].name, "RO");
  EXPECT_EQ(c[5].params, (std::vector<double>{3136, 1422, 8736, 7022}));
  EXPECT_EQ(c[6].params, (std::vector<double>{120.5, -300}));
  EXPECT_STREQ(c[7].name, "PD");
  EXPECT_EQ(c[8].params, (std::vector<double>{0, -0.35}));
  EXPECT_EQ(c[9].params, (std::vector<double>{-9, -14}));
  EXPECT_EQ(c[11].params, (std::vector<double>{1e-4, -1500}));
  EXPECT_STREQ(c.back().name, "PU");  // lower case is accepted
}

// Every number reads as the nearest double to its text, whether short enough for the quick
// conversion or not, and wherever it ends: at a blank, a letter, ";" or the end of the text.
TEST(HpglReader, NumbersReadAsTheNearestDouble) {
  const std::vector<std::string> numbers = {
      "7.031399", "-7129.89", "+3", "-0", ".5", "5.", "000000000000000000000001.25", "12345.6789012345",
      "1234567.890123456", "99999999999.99999999", "0.1234567890123456789", "1E-22", "1.5E+11", "12e-0", "2.5e-23",
      "0.000000000000000000000000001", "999999999999", "1e12"};
  for (const std::string& n : numbers) {
    const double want = std::strtod(n.c_str(), nullptr);
    for (const std::string& after : {std::string(" PD;"), std::string("PD"), std::string(";"), std::string()}) {
      SCOPED_TRACE("PA " + n + after);
      const auto c = ReadAll("PA 1," + n + after);
      ASSERT_FALSE(c.empty());
      ASSERT_EQ(c[0].params.size(), 2u);
      EXPECT_EQ(c[0].params[1], want);
      // Only the two endings that contain PD add a second command. "PD" directly after the digits
      // also checks that a letter ends the number.
      EXPECT_EQ(c.size(), after.find("PD") == std::string::npos ? 1u : 2u);
    }
  }
}

// The quick conversion against the general one (from_chars) on borderline numbers, at the end of
// the text and before each separator (the digit runs are read unbounded only where the text
// cannot end in one): the same bits, or an error for what is no number or out of range.
TEST(HpglReader, QuickNumbersAgreeWithTheGeneralConversion) {
  std::vector<std::string> tokens = {
      "0", "-0", "+0", "00000", "-000.000", ".5", "5.", "-.5", "+.5", "0.1", "0.3", "-8105.074", "14699.7",
      "123456789012345", "1234567890123456", "12345678.9012345", "1234567.89012345", "0.000000000000001",
      "999999999999.9", "1000000000000", "999999999999.99999", "4503599627370497", "9007199254740993",
      "1e5", "1E-5", "2.5e+3", "1e22", "1e-22", "1.5e-23", "3e23", "9e11", "12e-0", "1e+0", "0e99", "1e12",
      "1.e5", ".5e1", "7e-400", "1.2.3", "-", "+", ".", "+.", "-.", "--1", "+-1", "1..2", "1e13", "1e999",
      "1.5.", "-.e5", "1e309"};
  // The fixed seed lets a failing token come up again on the next run.
  std::mt19937 random(11);
  for (int i = 0; i < 4000; ++i) {
    std::string t = random() % 5 == 0 ? "-" : random() % 9 == 0 ? "+" : "";
    if (random() % 6 == 0) t += std::string(1 + random() % 3, '0');
    const int digits = 1 + static_cast<int>(random() % 18);
    // With 3 digits, point 0 gives ".ddd", 3 gives "ddd." through the check after the loop, and 4
    // leaves the point out.
    const int point = static_cast<int>(random() % (digits + 2));  // digits + 1: none
    for (int k = 0; k < digits; ++k) {
      if (k == point) t += '.';
      t += static_cast<char>('0' + random() % 10);
    }
    if (point == digits) t += '.';
    // Exponents run from -30 to 19. The cast to int comes before the subtraction because the
    // generator's unsigned result would wrap below zero.
    if (random() % 8 == 0) t += (random() % 2 ? "e" : "E") + std::to_string(static_cast<int>(random() % 50) - 30);
    tokens.push_back(t);
  }
  const std::string etx(1, ETX);
  for (const std::string& t : tokens) {
    // The reader's number: a sign, digits with at most one point among them, an exponent.
    static const std::regex kNumber(R"([+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?)");
    const bool negative = t[0] == '-';
    // from_chars takes no leading plus, so either sign is skipped here and a minus is applied to
    // the result afterwards.
    const std::size_t from = t[0] == '-' || t[0] == '+';
    double want = 0;
    const auto r = std::from_chars(t.data() + from, t.data() + t.size(), want);
    // The pattern is needed besides from_chars: for "+-1" the sign is skipped and from_chars would
    // accept the remaining "-1". The limit is checked on the magnitude, before the sign returns,
    // so 1234567890123456 is a proper number but counts as out of range.
    const bool valid = std::regex_match(t, kNumber) && r.ec == std::errc() && r.ptr == t.data() + t.size() &&
                       std::isfinite(want) && want <= MaxParameter;
    if (negative) want = -want;
    for (const std::string& after : {std::string(), std::string(" PD;"), std::string(","), etx, std::string("\r\n"),
                                     std::string(";"), std::string("PU")}) {
      SCOPED_TRACE("PA 1," + t + after);
      // Both outcomes are checked: a token that reads must be valid, and one that throws must not
      // be.
      try {
        const auto c = ReadAll("PA 1," + t + after);
        ASSERT_TRUE(valid) << "read as " << c[0].params.back();
        ASSERT_EQ(c[0].params.size(), 2u);
        // Comparing bits tells -0 from 0, which == treats as equal.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(c[0].params[1]), std::bit_cast<std::uint64_t>(want))
            << c[0].params[1] << " for " << want;
      } catch (const HpglError& e) {
        EXPECT_FALSE(valid) << e.what();
      }
    }
  }
}

// A long PD comes a chunk at a time, every chunk under the command's own name and place.
TEST(HpglReader, ALongCoordinateListComesInChunks) {
  // Two full chunks and a rest of three, so PD arrives as three commands between IN and CI.
  const std::size_t n = 2 * CoordinateChunk + 3;
  std::string text = "IN;PD";
  for (std::size_t i = 0; i < n; ++i) text += (i ? "," : " ") + std::to_string(i);
  text += ";CI 5;IP 1,2,3,4";
  const auto c = ReadAll(text);
  ASSERT_EQ(c.size(), 6u);
  std::size_t next = 0;
  for (std::size_t k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_STREQ(c[k].name, "PD");
    EXPECT_EQ(c[k].offset, 3u);
    // before is the number of coordinates handed out in earlier chunks: 0, then CoordinateChunk,
    // then twice that. It is compared before the loop below advances next.
    EXPECT_EQ(c[k].before, next);
    EXPECT_EQ(c[k].params.size(), k < 3 ? CoordinateChunk : 3u);
    for (const double v : c[k].params) EXPECT_EQ(v, static_cast<double>(next++));
  }
  EXPECT_EQ(next, n);
  EXPECT_STREQ(c[4].name, "CI");
  EXPECT_EQ(c[4].before, 0u);
  // Other commands are read whole, however long.
  std::string many = "IP";
  for (std::size_t i = 0; i < CoordinateChunk + 2; ++i) many += " 1";
  const auto m = ReadAll(many);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].params.size(), CoordinateChunk + 2);
}

TEST(HpglReader, LabelsSymbolsAndTerminators) {
  // DT# makes # the label terminator, and the bare DT; brings ETX back, so "LBz" ends at \x03
  // again. The semicolon inside the first label is plain text.
  const std::string text = "LBx^2, a;b\x03PU;SM*PA 1,2;SM;DT#LBabc#LB\x03#DT;LBz\x03SM\r\n";
  const auto c = ReadAll(text);
  ASSERT_EQ(c.size(), 11u);
  EXPECT_EQ(c[0].text, "x^2, a;b");
  EXPECT_EQ(c[2].text, "*");
  EXPECT_TRUE(c[4].text.empty());  // SM; is symbol mode off
  EXPECT_EQ(c[6].text, "abc");
  EXPECT_EQ(c[7].text, "\x03");  // ETX is an ordinary character under DT#
  EXPECT_EQ(c[9].text, "z");
  EXPECT_STREQ(c.back().name, "SM");
}

TEST(HpglReader, StopsAtADosEndOfFileAndPassesOverDeviceControls) {
  // Each device control runs to its colon, so the semicolons inside it end nothing. Reading stops
  // at \x1a; the \x01 behind it would otherwise be an error.
  HpglReader reader("\x1b.N;19:\x1b.I81;;17:IN;PA 1,1;\x1a garbage \x01\x02");
  Command c;
  int n = 0;
  while (reader.Next(c)) ++n;
  EXPECT_EQ(n, 2);
  EXPECT_EQ(reader.deviceControls(), 2);
}

struct Damage {
  std::string text;
  std::string message;  // part of the error
  // Both count from 1, and "\r\n" is one line break.
  int line, column;
};

TEST(HpglReader, DamagedTextIsAnErrorAtItsPlace) {
  // A malformed or out of range number is reported at its first character, and an unterminated
  // label at its LB. The text with a zero byte is built with an explicit length, since a plain
  // literal would end at that byte.
  const std::vector<Damage> cases = {
      {"IN;\r\nPA 10,2#0;", "unexpected character '#' in the parameters of PA", 2, 8},
      {"IN;PA 10,2x0;", "a lone letter 'x'", 1, 11},
      {"IN;PA 1e999,0;", "out of range", 1, 7},
      {"IN;PA 1e13,0;", "out of range", 1, 7},
      {"IN;LBno end", "does not end", 1, 4},
      {"PA 1.2.3;", "malformed number", 1, 4},
      {"PA -,3;", "malformed number", 1, 4},
      {"PA 1;2 3;", "a number where an HP-GL command should begin", 1, 6},
      {"IN;P 1;", "a lone letter 'P'", 1, 4},
      {std::string("IN;\x00\x01", 5), "unexpected character code 0", 1, 4},
      {"IN;\xff\xfe", "code 255", 1, 4},
      {"\x1bZ", "not a device control", 1, 1},
      {"IN;#", "unexpected character '#'", 1, 4},
  };
  for (const auto& d : cases) {
    SCOPED_TRACE(d.text);
    HpglReader reader(d.text);
    Command c;
    try {
      while (reader.Next(c)) {
      }
      // Without this, text that reads to its end with no error would pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const HpglError& e) {
      EXPECT_NE(std::string(e.what()).find(d.message), std::string::npos) << e.what();
      // The error carries an offset, which the reader turns into line and column, so the reader is
      // declared outside the try block to be still alive here.
      const auto [line, column] = reader.Position(e.offset());
      EXPECT_EQ(line, d.line);
      EXPECT_EQ(column, d.column);
    }
  }
}

}  // namespace
}  // namespace printgl
