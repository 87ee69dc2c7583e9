#pragma once
// Reading data files into the graph: the three layouts (X..X,Y..Y / X,Y,X,Y / one point per line
// from given columns, optionally with error bars), the number splitter shared with keyboard
// entry, and the sort and equal-x check that a cubic spline needs.
#include <array>
#include <string>
#include <string_view>

#include "forms/colour_roles.h"
#include "model/graph.h"
#include "platform/os.h"
#include "platform/text_screen.h"

namespace velgra {

// A line holds at most this many numbers; later ones are not kept.
inline constexpr int MaxLineNumbers = 99;

// Work vector of the number splitter. Entries 1..MaxLineNumbers take the numbers of the line just
// split; entries past that line's count keep what earlier lines left there, and entry 0 stays 0
// (column 0 reads as 0). Start it zeroed and keep it for a whole file or entry screen.
using LineNumbers = std::array<float, MaxLineNumbers + 1>;

struct SplitLine {
  int count = 0;         // numbers stored, in entries 1..count
  bool bad = false;      // the line is empty after trimming, or a token fails CheckNumber
  bool tooMany = false;  // text was left after the 99th number (not checked)
};

// Splits a line at commas and blanks (tabs count as blanks) into numbers; stops after `wanted` numbers when wanted > 0,
// else (and at most) after MaxLineNumbers. Stops at the first bad token.
SplitLine ParseNumberLine(std::string_view line, int wanted, LineNumbers& values);

// One line "X(-xm,xp),Y(-ym,yp)": deviations ending in "%" are percentages of the value, signs
// of deviations are ignored, a missing pair means no bar (lower = upper = the value).
struct ErrorBarLine {
  float x = 0, y = 0;
  float lowerX = 0, upperX = 0, lowerY = 0, upperY = 0;
  int code = 0;  // 0 valid, 4 invalid
};
ErrorBarLine ParseErrorBarLine(std::string_view line);
// The same read without the one-pass reading of the usual line, which must agree with it.
ErrorBarLine ParseErrorBarLineGeneral(std::string_view line);

namespace data_status {
inline constexpr int Complete = 0;
inline constexpr int Cut = 1;              // more data than free space: the part that fit is added
inline constexpr int OddCount = 2;         // X..X,Y..Y or X,Y,X,Y with an odd count of numbers
inline constexpr int BadColumnLine = 3;    // a bad number in a one-point-per-line file
inline constexpr int BadErrorBarLine = 4;  // an error-bar line that does not parse
inline constexpr int BadListLine = 5;      // a bad number (or more than 99) in a list-layout line
}  // namespace data_status

// Reads the file of record DataSetCount + 1 in the layout of its columns and structure text and,
// on Complete or Cut, stores the points (and error-bar limits) and commits the set. Any other
// status leaves the model as it was. Shows "Processing data . . ." while it works.
// Open and read failures of the file system are RuntimeErrors (the model is then unchanged too).
// A line with a NUL byte (not a text file) or of more than MaxDataLineLength characters makes the
// file bad with the layout's bad-line status. When not even an empty set fits (no record left,
// or no room left in the PointStore) the status is Cut and nothing is added.
// A file that fits only in part is cut to the free space less the two entries every set takes
// beside its points, so the free count never goes below zero.
// `fault`, when given, is set to where and why on any status but Complete.
inline constexpr std::size_t MaxDataLineLength = 32767;
struct DataFileFault {
  int line = 0;  // the file line at fault, counted from 1; 0 when it is the file as a whole
  std::string reason;
};
int ReadDataFile(Graph& graph, Os& os, TextScreen& screen, const ColourRoles& colours,
                 DataFileFault* fault = nullptr);

// For a cubic spline through set `set`: sorts its points by x when they are not in order
// (each y moving with its x) and tells whether two neighbouring x values are equal.
bool CheckEqualX(Graph& graph, int set);

}  // namespace velgra
