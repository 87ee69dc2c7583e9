#pragma once
// The graph model: settings, data-set and caption records, point and error-bar stores.
// A plain value: tests build one with `Graph g;` (or Graph{GraphLimits{...}} for small capacities).
#include <any>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/checked.h"
#include "base/fixed_text.h"
#include "base/zeroed_allocator.h"

namespace velgra {

// A record text held at exactly N characters: shorter values are padded with blanks, longer ones cut.
// Files read and write str() with its blanks; comparisons ignore trailing blanks.
template <std::size_t N>
class FixedString {
 public:
  static constexpr std::size_t width = N;

  FixedString() : text_(N, ' ') {}
  FixedString(std::string_view text) : text_(FixedText(text, N)) {}  // NOLINT: implicit on purpose
  FixedString& operator=(std::string_view text) {
    text_ = FixedText(text, N);
    return *this;
  }

  const std::string& str() const { return text_; }
  operator std::string_view() const { return text_; }  // NOLINT
  std::string_view Trimmed() const { return TrimRight(text_); }
  bool StartsWith(std::string_view prefix) const { return std::string_view(text_).starts_with(prefix); }
  char operator[](std::size_t i) const { return text_[i]; }

  friend bool operator==(const FixedString& a, const FixedString& b) = default;
  friend bool operator==(const FixedString& a, std::string_view b) { return a.Trimmed() == TrimRight(b); }

 private:
  std::string text_;
};

// ---- line codes: how the points of a set are drawn ----
namespace line_code {
inline constexpr int Dots = 1;
inline constexpr int Solid = 7;            // line types 1 dots .. 7 solid
inline constexpr int HistogramBase = 10;   // 11..17: histogram with line type code - 10
inline constexpr int SymbolBase = 1000;    // 1000 + c: character c as the symbol
inline constexpr int Square = 1001, Diamond = 1002, Triangle = 1003, Wedge = 1004, Circle = 1005;
inline constexpr int OpenSymbolBase = 1010;  // 1011..1015: the same symbols in their "o" form
inline constexpr int FirstPairSize = 1016;   // codes from here on take a "w,h" size pair
}  // namespace line_code

constexpr bool IsLineType(int code) { return code >= 1 && code <= 7; }
constexpr bool IsHistogram(int code) { return code >= 11 && code <= 17; }
constexpr int HistogramLineType(int code) { return code - line_code::HistogramBase; }
// Square, diamond, triangle, wedge or circle, filled (1001..1005) or "o" form (1011..1015).
constexpr bool IsShapeSymbol(int code) { return (code >= 1001 && code <= 1005) || (code >= 1011 && code <= 1015); }
constexpr bool IsOpenSymbol(int code) { return code >= 1011 && code <= 1015; }
// 1..5 (square .. circle) for a shape symbol.
constexpr int SymbolShape(int code) { return IsOpenSymbol(code) ? code - 1010 : code - 1000; }
// 1000 + c for a character c (1..255) that is not one of the shape codes.
constexpr bool IsCharacterSymbol(int code) { return code > 1000 && code <= 1255 && !IsShapeSymbol(code); }
constexpr int SymbolCharacter(int code) { return code - line_code::SymbolBase; }
constexpr bool IsSymbol(int code) { return IsShapeSymbol(code) || IsCharacterSymbol(code); }
constexpr bool IsValidLineCode(int code) { return IsLineType(code) || IsHistogram(code) || IsSymbol(code); }

// ---- curve codes: the curve drawn through the points ----
namespace curve_code {
inline constexpr int None = 0;
inline constexpr int CubicSpline = 3;  // 1 and 2 are older spline codes, shown as "S"
inline constexpr int BSpline = 4;      // 5 is an older B-spline code, shown as "B"
inline constexpr int Arrow = 6;
inline constexpr int OldBSpline = 5;   // read from graph files as CubicSpline
}  // namespace curve_code

constexpr bool IsCubicSpline(int code) { return code >= 1 && code <= 3; }
constexpr bool IsBSpline(int code) { return code == 4 || code == 5; }
constexpr bool IsArrow(int code) { return code == curve_code::Arrow; }
constexpr bool IsPolynomial(int code) { return code >= -9 && code <= -1; }
constexpr int PolynomialDegree(int code) { return -code; }
constexpr bool IsValidCurveCode(int code) { return code >= -9 && code <= 6; }

// ---- records ----

struct AxisWindow {
  float xLo = 0, xHi = 0, yLo = 0, yHi = 0;
  friend bool operator==(const AxisWindow&, const AxisWindow&) = default;
};

struct FrameCorners {
  std::int16_t frameLeft = 0, frameRight = 0, frameTop = 0, frameBottom = 0;
  friend bool operator==(const FrameCorners&, const FrameCorners&) = default;
};

struct UserWindowRect {
  float uxMin = 0, uxMax = 0, uyMin = 0, uyMax = 0;
  friend bool operator==(const UserWindowRect&, const UserWindowRect&) = default;
};

// Pen roles in GraphSetup::pens (entry 0 unused).
namespace pen_role {
inline constexpr int Frame = 1, Tics = 2, Scales = 3, AxisLabels = 4, TopTitle = 5, BottomTitle = 6;
}

// Global settings of the graph; the member initialisers are the defaults.
struct GraphSetup {
  float frameWidth = 14;
  float frameHeight = 14;
  std::string gridChoice = "N";
  std::array<std::int16_t, 7> pens{0, 2, 2, 2, 2, 2, 2};
  std::int16_t xAxisType = 1;  // 1 linear, 2 logarithmic
  std::int16_t yAxisType = 1;
  float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  float xInc = 0, yInc = 0;
  std::string xMinText, xMaxText, yMinText, yMaxText, xIncText, yIncText;
  std::string labelChoice = "Y";
  std::int16_t xTicFigures = 3, yTicFigures = 3;
  std::int16_t xLabelStep = 1, yLabelStep = 1;
  float scaleCharWidth = 1.5f, scaleCharHeight = 2.5f;
  std::string scaleSizeText = "1.50%, 2.5%";
  float axisCharWidth = 1.5f, axisCharHeight = 2.5f;
  std::string axisSizeText = "1.50%, 2.5%";
  float topCharWidth = 1.5f, topCharHeight = 2.5f;
  std::string topSizeText = "1.50%, 2.5%";
  float bottomCharWidth = 1.5f, bottomCharHeight = 2.5f;
  std::string bottomSizeText = "1.50%, 2.5%";
  std::string xLabel, yLabel, topTitle, bottomTitle;
  AxisWindow axisWindow;
  AxisWindow pickWindow;  // always set together with axisWindow
  FrameCorners screenFrame;
  float UnitScaleX = 0, UnitScaleY = 0;
  UserWindowRect UserWindow;
  bool Portrait = false;  // not stored in graph files
  std::int16_t penSpeed = 50;

  friend bool operator==(const GraphSetup&, const GraphSetup&) = default;
};

// Axis type 1 is linear; anything else is drawn as a logarithmic axis.
constexpr bool IsLogAxis(int axisType) { return axisType != 1; }

// What the settings form takes and the settings check demands; a graph file is held to the same.
// Each is written to fail on a NaN too.
constexpr bool IsFrameSize(double cm) { return cm > 0 && cm <= 22; }
constexpr bool IsPen(double pen, int maxPen) { return pen >= 1 && pen <= maxPen; }
constexpr bool IsAxisType(double type) { return type >= 1 && type <= 2; }
constexpr bool IsTicFigures(double n) { return n >= 0 && n <= 4; }
constexpr bool IsLabelStep(double n) { return n >= 0 && n <= 99; }
// A character or symbol size in percent of the frame length.
constexpr bool IsSizePercent(double p) { return p > 0 && p <= 20; }
constexpr bool IsAxisOrdered(float min, float max) { return min < max; }
constexpr bool IsLinearIncrement(float inc) { return inc >= 0; }
constexpr bool IsLogMinimum(float min) { return min > 0; }

// The settings a graph file holds on one line, in the order of the file.
enum class SetupLine { Frame, Sizes, Ranges, Window, Texts, Labels, Pens, ScaleSize };
// Why the settings of one file line are not what the form and the check let through, or "".
// Sizes: frame, axis types, tic labels; Ranges: ranges, increments, character sizes; Labels:
// the label choice; Pens; ScaleSize. The other lines have nothing to check here.
std::string SetupFault(const GraphSetup& s, SetupLine line, int maxPen);

// The tests that the labels and titles fit the frame, each with its message.
struct LabelWidth {
  bool fits;
  std::string_view message;
};
std::array<LabelWidth, 4> LabelWidths(const GraphSetup& s);

namespace data_source {
inline constexpr std::int16_t File = 0, Keyboard = -1, Function = 1;  // Keyboard also covers arrows
}

struct DataSet {
  std::int16_t source = 0;
  std::int16_t pen = 0;
  std::int16_t lineCode = 0;
  std::int16_t xColumn = 0;
  std::int16_t yColumn = 0;
  std::int16_t pointCount = 0;
  std::int16_t firstPoint = 0;
  std::int16_t curveCode = 0;
  std::int16_t firstLimit = 0;  // meaningful only with error bars
  float sizeA = 0;
  float sizeB = 0;
  FixedString<12> sizeText;
  FixedString<5> structureText;
  FixedString<25> fileName;

  friend bool operator==(const DataSet&, const DataSet&) = default;
};

// The set owns LimitStore entries: its structure text begins with "+-".
inline bool HasErrorBars(const DataSet& set) { return set.structureText.StartsWith("+-"); }

// What the data-set forms make of a record; a graph file is held to the same.
constexpr bool IsDataSource(int source) {
  return source == data_source::File || source == data_source::Keyboard || source == data_source::Function;
}
// A curve (or arrow) through the points is drawn as a line, which histograms and symbols lack.
constexpr bool CurveLacksLine(int curveCode, int lineCode) {
  return (curveCode >= 2 || curveCode <= -2) && lineCode >= line_code::HistogramBase + 1;
}
// The size of a symbol or arrow: a pair of percentages for codes from FirstPairSize on, below
// them a single size that is a finite number other than 0 (sizeB unused).
bool IsSymbolSize(int lineCode, float sizeA, float sizeB);
// Why the record is not one the forms make, or "": codes (pen, line, curve, columns, source)
// from the record's first file line, sizes from its second.
std::string DataSetCodeFault(const DataSet& d, int maxPen);
std::string DataSetSizeFault(const DataSet& d);

struct Caption {
  std::int16_t pen = 0;
  float charWidth = 0;
  float charHeight = 0;
  float anchorX = 0;
  float anchorY = 0;
  FixedString<6> widthText;
  FixedString<6> heightText;
  FixedString<2> justification;
  FixedString<65> text;

  friend bool operator==(const Caption&, const Caption&) = default;
};

// The caption form's justification test.
bool IsJustification(std::string_view text);
// Why the caption is not one the caption form makes, or "".
std::string CaptionFault(const Caption& c, int maxPen);

DataSet TemplateDataSet();
Caption TemplateCaption();

// ---- stores ----

// Points of all sets back to back; valid indices 0 .. MaxPoints + 2.
// The stores are made zeroed, so the part of a large store no set uses takes no memory.
using StoreVector = std::vector<float, ZeroedAllocator<float>>;

struct PointStore {
  StoreVector X, Y;
};

// Absolute error-bar coordinates; valid indices 0 .. MaxLimits.
struct LimitStore {
  StoreVector lowerX, upperX, lowerY, upperY;
};

// Start-up capacities; the last three are fixed for a run, MaxPoints and MaxLimits change by resizing.
struct GraphLimits {
  int MaxPoints = 5000;
  int MaxLimits = 500;
  int MaxDataSets = 40;
  int MaxCaptions = 30;
  int MaxPickPoints = 100;
};

inline constexpr int MaxPenNumber = 8;
// The largest PointStore and LimitStore the memory limits screen sets up.
inline constexpr int MaxStoreSize = 15999;

class Graph {
 public:
  explicit Graph(GraphLimits caps = {});

  // Settings defaults and the two templates (records 0).
  void WriteDefaults();
  // A new, empty graph in the same vectors; settings, templates and old records stay.
  void ResetGraph();
  // First PointStore index for the next data set.
  int NextPointIndex() const;
  // Counts record DataSetCount + 1 with n points at NextPointIndex(); error bars per HasErrorBars.
  // Throws RuntimeError 9 when the set would not fit the records or the stores.
  void CommitDataSet(int n);
  // As above; withLimits must agree with HasErrorBars of the record (std::invalid_argument otherwise).
  void CommitDataSet(int n, bool withLimits);
  // Record DataSetCount + 1 as a copy of the last set (the template when there is none).
  DataSet& NewDataSetRecord();
  // Record CaptionCount + 1 as a copy of the last caption (the template when there is none).
  Caption& NewCaptionRecord();
  // Counts record CaptionCount + 1.
  void CommitCaption();
  // Recomputes FreePoints and FreeLimits from records 1 .. DataSetCount.
  void RecountFreeSpace();
  // New vectors of newMax + 3 (points) or newMax + 1 (limits) entries; contents are lost and the
  // graph is reset. RuntimeError 7 when memory fails (the old vectors then stay), 6 for sizes outside 1..16-bit.
  void ResizePoints(int newMax);
  void ResizeLimits(int newMax);

  // The record of data set k (0 = template) / caption k.
  DataSet& dataSet(int k) { return dataSets.at(static_cast<std::size_t>(k)); }
  const DataSet& dataSet(int k) const { return dataSets.at(static_cast<std::size_t>(k)); }
  Caption& caption(int k) { return captions.at(static_cast<std::size_t>(k)); }
  const Caption& caption(int k) const { return captions.at(static_cast<std::size_t>(k)); }

  // Capacities.
  int MaxPoints;
  int MaxLimits;
  int MaxDataSets;
  int MaxCaptions;
  int MaxPickPoints;
  int MaxPen = MaxPenNumber;
  // Counters.
  int DataSetCount = 0;
  int CaptionCount = 0;
  int FreePoints;
  int LimitCount = 0;
  int FreeLimits;

  GraphSetup setup;
  std::vector<DataSet> dataSets;  // 0 .. MaxDataSets, 0 the template
  std::vector<Caption> captions;  // 0 .. MaxCaptions, 0 the template
  PointStore points;
  LimitStore limits;
  StoreVector pickX, pickY;  // 0 .. MaxPickPoints
  // What the curve drawing keeps between drawings to reuse (its fits and spline curves). Each
  // result is found by comparing its full inputs on use, so no change to the sets or axes can
  // leave it stale.
  std::any curveMemo;
};

}  // namespace velgra
