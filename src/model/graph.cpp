#include "model/graph.h"

#include <cmath>
#include <new>
#include <stdexcept>

#include "model/caption_measure.h"

namespace velgra {

namespace {

// Zeroed vectors for one store; memory failure becomes the out-of-memory run-time error.
StoreVector NewVector(int maxIndex) {
  try {
    return StoreVector(static_cast<std::size_t>(maxIndex) + 1);
  } catch (const std::bad_alloc&) {
    throw RuntimeError(errc::OutOfMemory, "store allocation");
  } catch (const std::length_error&) {
    throw RuntimeError(errc::OutOfMemory, "store allocation");
  }
}

// Store sizes must be positive and every index must fit a record integer.
void CheckCapacity(int value, int extra, const char* what) {
  if (value < 1) throw RuntimeError(errc::IllegalFunctionCall, what);
  CheckedInt16(static_cast<long>(value) + extra);
}

[[noreturn]] void NoRoom(const char* what) { throw RuntimeError(errc::SubscriptOutOfRange, what); }

// The widest a label may be, in percent of the frame length it runs along.
constexpr float kLabelRoom = 68;

}  // namespace

std::string SetupFault(const GraphSetup& s, SetupLine line, int maxPen) {
  auto axis = [](char name, std::int16_t type, float min, float max, float inc) -> std::string {
    const std::string n(1, name);
    if (!IsAxisOrdered(min, max)) return n + "min is not below " + n + "max";
    if (IsLogAxis(type) && !IsLogMinimum(min)) return "the log scale of the " + n + "-axis has limits that are not positive";
    if (!IsLogAxis(type) && !IsLinearIncrement(inc)) return n + "inc is negative";
    return {};
  };
  switch (line) {
    case SetupLine::Sizes:
      if (!IsFrameSize(s.frameWidth) || !IsFrameSize(s.frameHeight)) return "the frame size is not above 0 and at most 22 cm";
      if (!IsAxisType(s.xAxisType)) return "the x-axis type is " + std::to_string(s.xAxisType) + " (1 or 2 expected)";
      if (!IsAxisType(s.yAxisType)) return "the y-axis type is " + std::to_string(s.yAxisType) + " (1 or 2 expected)";
      if (!IsTicFigures(s.xTicFigures) || !IsTicFigures(s.yTicFigures)) return "a tic label has a number of figures outside 0 to 4";
      if (!IsLabelStep(s.xLabelStep) || !IsLabelStep(s.yLabelStep)) return "a tic label step is outside 0 to 99";
      return {};
    case SetupLine::Ranges: {
      if (std::string f = axis('x', s.xAxisType, s.xMin, s.xMax, s.xInc); !f.empty()) return f;
      if (std::string f = axis('y', s.yAxisType, s.yMin, s.yMax, s.yInc); !f.empty()) return f;
      for (float p : {s.axisCharWidth, s.axisCharHeight, s.topCharWidth, s.topCharHeight,
                      s.bottomCharWidth, s.bottomCharHeight})
        if (!IsSizePercent(p)) return "a character size is outside 0 to 20 %";
      return {};
    }
    case SetupLine::Labels:
      if (s.labelChoice != "Y" && s.labelChoice != "N") return "the label choice is not Y or N";
      return {};
    case SetupLine::Pens:
      for (int role = pen_role::Frame; role <= pen_role::BottomTitle; ++role)
        if (!IsPen(s.pens[static_cast<std::size_t>(role)], maxPen))
          return "pen " + std::to_string(s.pens[static_cast<std::size_t>(role)]) + " is outside 1 to " + std::to_string(maxPen);
      return {};
    case SetupLine::ScaleSize:
      if (!IsSizePercent(s.scaleCharWidth) || !IsSizePercent(s.scaleCharHeight)) return "the scale character size is outside 0 to 20 %";
      return {};
    default:
      return {};
  }
}

std::array<LabelWidth, 4> LabelWidths(const GraphSetup& s) {
  auto width = [](const std::string& text) { return MeasureCaption(text).width; };
  // Each test is written to fail on a NaN too.
  return {{
      {width(s.xLabel) * s.axisCharWidth <= kLabelRoom, "X-axis label exceeds plot width"},
      {width(s.yLabel) * s.axisCharWidth * s.frameWidth / s.frameHeight <= kLabelRoom,
       "Y-axis label exceeds plot height"},
      {width(s.topTitle) * s.topCharWidth <= kLabelRoom, "Top title exceeds plot width"},
      {width(s.bottomTitle) * s.bottomCharWidth <= kLabelRoom, "Bottom title exceeds plot width"},
  }};
}

bool IsSymbolSize(int lineCode, float sizeA, float sizeB) {
  if (lineCode >= line_code::FirstPairSize) return IsSizePercent(sizeA) && IsSizePercent(sizeB);
  return sizeA != 0 && std::isfinite(sizeA);
}

std::string DataSetCodeFault(const DataSet& d, int maxPen) {
  if (!IsDataSource(d.source)) return "the source code " + std::to_string(d.source) + " is not -1, 0 or 1";
  if (!IsPen(d.pen, maxPen)) return "pen " + std::to_string(d.pen) + " is outside 1 to " + std::to_string(maxPen);
  if (!IsValidLineCode(d.lineCode)) return "the line code " + std::to_string(d.lineCode) + " is not one of the line codes";
  if (!IsValidCurveCode(d.curveCode)) return "the curve code " + std::to_string(d.curveCode) + " is not one of the curve codes";
  if (CurveLacksLine(d.curveCode, d.lineCode)) return "a curve or arrow is asked for without a line";
  if (d.xColumn < 0 || d.yColumn < 0) return "a column number is negative";
  return {};
}

std::string DataSetSizeFault(const DataSet& d) {
  const bool sized = IsSymbol(d.lineCode) || IsArrow(d.curveCode);
  if (sized && !IsSymbolSize(d.lineCode, d.sizeA, d.sizeB)) return "the symbol or arrow size is not one the data-set forms take";
  return {};
}

bool IsJustification(std::string_view text) {
  return text.size() == 2 && std::string_view("LBLMLTRBRMRT").find(text) != std::string_view::npos;
}

std::string CaptionFault(const Caption& c, int maxPen) {
  if (!IsPen(c.pen, maxPen)) return "pen " + std::to_string(c.pen) + " is outside 1 to " + std::to_string(maxPen);
  if (!IsJustification(c.justification.str())) return "the justification \"" + c.justification.str() + "\" is not one of LB LM LT RB RM RT";
  return {};
}

DataSet TemplateDataSet() {
  DataSet d;
  d.pen = 2;
  d.lineCode = line_code::Solid;
  d.xColumn = 1;
  d.yColumn = 2;
  d.firstPoint = 1;
  d.curveCode = curve_code::None;
  d.sizeA = 1.25f;
  d.sizeB = 2.5f;
  d.sizeText = "1.25%,2.5%  ";
  d.structureText = "1,2";
  return d;
}

Caption TemplateCaption() {
  Caption c;
  c.pen = 2;
  c.charWidth = 1.5f;
  c.charHeight = 2.5f;
  c.widthText = "1.50%";
  c.heightText = "2.5%";
  return c;
}

Graph::Graph(GraphLimits caps)
    : MaxPoints(caps.MaxPoints),
      MaxLimits(caps.MaxLimits),
      MaxDataSets(caps.MaxDataSets),
      MaxCaptions(caps.MaxCaptions),
      MaxPickPoints(caps.MaxPickPoints),
      FreePoints(caps.MaxPoints),
      FreeLimits(caps.MaxLimits) {
  CheckCapacity(MaxPoints, 2, "MaxPoints");
  CheckCapacity(MaxLimits, 0, "MaxLimits");
  CheckCapacity(MaxDataSets, 0, "MaxDataSets");
  CheckCapacity(MaxCaptions, 0, "MaxCaptions");
  CheckCapacity(MaxPickPoints, 0, "MaxPickPoints");
  dataSets.resize(static_cast<std::size_t>(MaxDataSets) + 1);
  captions.resize(static_cast<std::size_t>(MaxCaptions) + 1);
  limits.lowerX = NewVector(MaxLimits);
  limits.upperX = NewVector(MaxLimits);
  limits.lowerY = NewVector(MaxLimits);
  limits.upperY = NewVector(MaxLimits);
  points.X = NewVector(MaxPoints + 2);
  points.Y = NewVector(MaxPoints + 2);
  pickX = NewVector(MaxPickPoints);
  pickY = NewVector(MaxPickPoints);
  WriteDefaults();
}

void Graph::WriteDefaults() {
  setup = GraphSetup{};
  dataSets[0] = TemplateDataSet();
  captions[0] = TemplateCaption();
}

void Graph::ResetGraph() {
  DataSetCount = 0;
  CaptionCount = 0;
  LimitCount = 0;
  FreePoints = MaxPoints;
  FreeLimits = MaxLimits;
  curveMemo.reset();
}

int Graph::NextPointIndex() const {
  if (DataSetCount == 0) return 1;
  const DataSet& last = dataSet(DataSetCount);
  return last.firstPoint + last.pointCount + 2;
}

void Graph::CommitDataSet(int n) {
  if (DataSetCount >= MaxDataSets) NoRoom("no data-set record left");
  if (n < 0) NoRoom("negative point count");
  DataSet& set = dataSet(DataSetCount + 1);
  const int s = NextPointIndex();
  // The set uses s - 1 .. s + n as working entries around its points.
  if (s < 1 || s + n > MaxPoints + 2) NoRoom("points beyond the PointStore");
  const bool withLimits = HasErrorBars(set);
  if (withLimits && LimitCount + n > MaxLimits) NoRoom("error bars beyond the LimitStore");

  set.pointCount = CheckedInt16(n);
  set.firstPoint = CheckedInt16(s);
  ++DataSetCount;
  FreePoints -= n + 2;
  if (withLimits) {
    set.firstLimit = CheckedInt16(LimitCount + 1);
    LimitCount += n;
    FreeLimits -= n;
  }
}

void Graph::CommitDataSet(int n, bool withLimits) {
  if (DataSetCount < MaxDataSets && withLimits != HasErrorBars(dataSet(DataSetCount + 1)))
    throw std::invalid_argument("withLimits disagrees with the structure text");
  CommitDataSet(n);
}

DataSet& Graph::NewDataSetRecord() {
  if (DataSetCount >= MaxDataSets) NoRoom("no data-set record left");
  DataSet& next = dataSet(DataSetCount + 1);
  next = dataSet(DataSetCount);
  return next;
}

Caption& Graph::NewCaptionRecord() {
  if (CaptionCount >= MaxCaptions) NoRoom("no caption record left");
  Caption& next = caption(CaptionCount + 1);
  next = caption(CaptionCount);
  return next;
}

void Graph::CommitCaption() {
  if (CaptionCount >= MaxCaptions) NoRoom("no caption record left");
  ++CaptionCount;
}

void Graph::RecountFreeSpace() {
  FreePoints = MaxPoints;
  FreeLimits = MaxLimits;
  for (int k = 1; k <= DataSetCount; ++k) {
    const DataSet& set = dataSet(k);
    FreePoints -= set.pointCount + 2;
    if (HasErrorBars(set)) FreeLimits -= set.pointCount;
  }
}

void Graph::ResizePoints(int newMax) {
  CheckCapacity(newMax, 2, "new MaxPoints");
  StoreVector x = NewVector(newMax + 2);
  StoreVector y = NewVector(newMax + 2);
  points.X = std::move(x);
  points.Y = std::move(y);
  MaxPoints = newMax;
  ResetGraph();
}

void Graph::ResizeLimits(int newMax) {
  CheckCapacity(newMax, 0, "new MaxLimits");
  LimitStore fresh{NewVector(newMax), NewVector(newMax), NewVector(newMax), NewVector(newMax)};
  limits = std::move(fresh);
  MaxLimits = newMax;
  ResetGraph();
}

}  // namespace velgra
