#include "entry/settings_form.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "base/checked.h"
#include "base/number_format.h"
#include "forms/field_editor.h"
#include "forms/help.h"
#include "entry/check_settings.h"
#include "numerics/leading_value.h"

namespace velgra {
namespace {

constexpr char kDoubleLine = static_cast<char>(205);
constexpr char kUpArrow = static_cast<char>(24);

// The form's field numbers, which are also its help topics. The grid question came last, so it
// is numbered last although it is edited third.
namespace field {
constexpr int FrameWidth = 1, FrameHeight = 2;
constexpr int FramePen = 3, TicsPen = 4;
constexpr int XAxisType = 5, YAxisType = 6;
constexpr int XMin = 7, XMax = 8, XInc = 9;
constexpr int YMin = 10, YMax = 11, YInc = 12;
constexpr int LabelChoice = 13;
// The label part, shown only when LabelChoice is Y.
constexpr int XTicFigures = 14, XLabelStep = 15, YTicFigures = 16, YLabelStep = 17;
constexpr int ScalesPen = 18, AxisLabelsPen = 19, TopTitlePen = 20, BottomTitlePen = 21;
constexpr int ScaleSize = 22, AxisSize = 23, TopSize = 24, BottomSize = 25;
constexpr int XLabel = 26, YLabel = 27, TopTitle = 28, BottomTitle = 29;
constexpr int Grid = 30;
constexpr int FirstLabelPart = XTicFigures, LastLabelPart = BottomTitle;
}  // namespace field

constexpr bool IsRangeField(int n) { return n >= field::XMin && n <= field::YInc; }
constexpr bool IsSizeField(int n) { return n >= field::ScaleSize && n <= field::BottomSize; }
constexpr bool IsLabelField(int n) { return n >= field::XLabel && n <= field::BottomTitle; }

// Row, column, width and edit mode of fields 1 to 30 (index 0 unused).
constexpr std::array<FormField, 31> kFields = [] {
  std::array<FormField, 31> f{};
  auto set = [&](int n, int row, int column, int width, int mode) {
    f[n] = FormField{row, column, width, mode, true};
  };
  set(field::FrameWidth, 3, 36, 4, NumericMode);
  set(field::FrameHeight, 3, 49, 4, NumericMode);
  set(field::Grid, 3, 68, 1, UpperMode);
  set(field::FramePen, 4, 49, 1, NumericMode);
  set(field::TicsPen, 4, 68, 1, NumericMode);
  set(field::XAxisType, 5, 49, 1, NumericMode);
  set(field::YAxisType, 5, 68, 1, NumericMode);
  set(field::XMin, 6, 31, 10, NumericMode);
  set(field::XMax, 6, 49, 10, NumericMode);
  set(field::XInc, 6, 68, 10, NumericMode);
  set(field::YMin, 7, 31, 10, NumericMode);
  set(field::YMax, 7, 49, 10, NumericMode);
  set(field::YInc, 7, 68, 10, NumericMode);
  set(field::LabelChoice, 9, 60, 1, UpperMode);
  set(field::XTicFigures, 10, 21, 1, NumericMode);
  set(field::XLabelStep, 10, 39, 2, NumericMode);
  set(field::YTicFigures, 10, 52, 1, NumericMode);
  set(field::YLabelStep, 10, 70, 2, NumericMode);
  set(field::ScalesPen, 11, 35, 1, NumericMode);
  set(field::AxisLabelsPen, 11, 45, 1, NumericMode);
  set(field::TopTitlePen, 11, 60, 1, NumericMode);
  set(field::BottomTitlePen, 11, 75, 1, NumericMode);
  set(field::ScaleSize, 13, 12, 12, TextMode);
  set(field::AxisSize, 13, 31, 12, TextMode);
  set(field::TopSize, 13, 49, 12, TextMode);
  set(field::BottomSize, 13, 67, 12, TextMode);
  for (int n = field::XLabel; n <= field::BottomTitle; ++n)
    set(n, 14 + (n - field::XLabel), 14, 65, TextMode);
  return f;
}();

// The order of Enter and Down; Up walks it backwards, and both wrap round.
constexpr std::array<int, 30> kOrder = {
    field::FrameWidth,  field::FrameHeight,    field::Grid,        field::FramePen,
    field::TicsPen,     field::XAxisType,      field::YAxisType,   field::XMin,
    field::XMax,        field::XInc,           field::YMin,        field::YMax,
    field::YInc,        field::LabelChoice,    field::XTicFigures, field::XLabelStep,
    field::YTicFigures, field::YLabelStep,     field::ScalesPen,   field::AxisLabelsPen,
    field::TopTitlePen, field::BottomTitlePen, field::ScaleSize,   field::AxisSize,
    field::TopSize,     field::BottomSize,     field::XLabel,      field::YLabel,
    field::TopTitle,    field::BottomTitle};

bool LabelPartShown(const GraphSetup& s) { return s.labelChoice == "Y"; }

bool FieldExists(const GraphSetup& s, int n) {
  if (n == field::XInc) return !IsLogAxis(s.xAxisType);
  if (n == field::YInc) return !IsLogAxis(s.yAxisType);
  if (n >= field::FirstLabelPart && n <= field::LastLabelPart) return LabelPartShown(s);
  return true;
}

int NextField(const GraphSetup& s, int n, int direction) {
  const int size = static_cast<int>(kOrder.size());
  int i = static_cast<int>(std::find(kOrder.begin(), kOrder.end(), n) - kOrder.begin());
  do {
    i = (i + direction + size) % size;
  } while (!FieldExists(s, kOrder[static_cast<std::size_t>(i)]));
  return kOrder[static_cast<std::size_t>(i)];
}

// The character size of the labels and titles edited in the size fields.
struct SizeRef {
  float& width;
  float& height;
  std::string& text;
};
SizeRef SizeOf(GraphSetup& s, int n) {
  switch (n) {
    case field::ScaleSize: return {s.scaleCharWidth, s.scaleCharHeight, s.scaleSizeText};
    case field::AxisSize: return {s.axisCharWidth, s.axisCharHeight, s.axisSizeText};
    case field::TopSize: return {s.topCharWidth, s.topCharHeight, s.topSizeText};
    default: return {s.bottomCharWidth, s.bottomCharHeight, s.bottomSizeText};
  }
}

std::string& LabelOf(GraphSetup& s, int n) {
  switch (n) {
    case field::XLabel: return s.xLabel;
    case field::YLabel: return s.yLabel;
    case field::TopTitle: return s.topTitle;
    default: return s.bottomTitle;
  }
}

// The pen table entry of a pen field.
int PenRole(int n) {
  switch (n) {
    case field::FramePen: return pen_role::Frame;
    case field::TicsPen: return pen_role::Tics;
    case field::ScalesPen: return pen_role::Scales;
    case field::AxisLabelsPen: return pen_role::AxisLabels;
    case field::TopTitlePen: return pen_role::TopTitle;
    default: return pen_role::BottomTitle;
  }
}

bool IsPenField(int n) {
  return n == field::FramePen || n == field::TicsPen ||
         (n >= field::ScalesPen && n <= field::BottomTitlePen);
}

// Every setting the form can change, so that F10 can put them all back.
void CopyFormFields(GraphSetup& to, const GraphSetup& from) {
  to.frameWidth = from.frameWidth;
  to.frameHeight = from.frameHeight;
  to.gridChoice = from.gridChoice;
  to.pens = from.pens;
  to.xAxisType = from.xAxisType;
  to.yAxisType = from.yAxisType;
  to.xMin = from.xMin;
  to.xMax = from.xMax;
  to.xInc = from.xInc;
  to.yMin = from.yMin;
  to.yMax = from.yMax;
  to.yInc = from.yInc;
  to.xMinText = from.xMinText;
  to.xMaxText = from.xMaxText;
  to.xIncText = from.xIncText;
  to.yMinText = from.yMinText;
  to.yMaxText = from.yMaxText;
  to.yIncText = from.yIncText;
  to.labelChoice = from.labelChoice;
  to.xTicFigures = from.xTicFigures;
  to.xLabelStep = from.xLabelStep;
  to.yTicFigures = from.yTicFigures;
  to.yLabelStep = from.yLabelStep;
  to.scaleCharWidth = from.scaleCharWidth;
  to.scaleCharHeight = from.scaleCharHeight;
  to.scaleSizeText = from.scaleSizeText;
  to.axisCharWidth = from.axisCharWidth;
  to.axisCharHeight = from.axisCharHeight;
  to.axisSizeText = from.axisSizeText;
  to.topCharWidth = from.topCharWidth;
  to.topCharHeight = from.topCharHeight;
  to.topSizeText = from.topSizeText;
  to.bottomCharWidth = from.bottomCharWidth;
  to.bottomCharHeight = from.bottomCharHeight;
  to.bottomSizeText = from.bottomSizeText;
  to.xLabel = from.xLabel;
  to.yLabel = from.yLabel;
  to.topTitle = from.topTitle;
  to.bottomTitle = from.bottomTitle;
}

class SettingsForm {
 public:
  SettingsForm(TextScreen& screen, Keyboard& keyboard, const ColourRoles& colours,
               GraphSetup& setup, int maxPen)
      : screen_(screen), keyboard_(keyboard), colours_(colours), s_(setup), maxPen_(maxPen) {}

  int Run() {
    GraphSetup entry = s_;
    DrawForm();

    FieldLoop loop;
    loop.field = [](int n) { return kFields[static_cast<std::size_t>(n)]; };
    loop.next = [this](int n, int direction) { return NextField(s_, n, direction); };
    loop.enter = [this](int n) {
      if (IsLabelField(n)) ShowLengthMark(n);
      return n;
    };
    loop.leave = [this](int n) {
      if (IsLabelField(n)) HideLengthMark(n);
    };
    loop.check = [this](int n, const std::string& text) { return Check(n, text); };
    loop.help = [this](int n) { HelpGraphTopic(screen_, keyboard_, n); };
    loop.extraEndKey = [](int, int scanCode) { return scanCode == scan::F2; };
    loop.checkBeforeExtraEnd = true;

    const FieldLoopResult result = RunFieldLoop(screen_, keyboard_, colours_, loop, field::FrameWidth);
    if (result.endKey == scan::F10) CopyFormFields(s_, entry);
    screen_.SetPlainColours();
    return result.endKey;
  }

 private:
  void Prompt(int row, int column, std::string_view text) {
    screen_.SetColour(colours_.prompt, 0);
    screen_.PrintAt(row, column, text);
  }
  void Input(int row, int column, std::string_view text) {
    screen_.SetColour(colours_.input, 0);
    screen_.PrintAt(row, column, text);
  }
  // A text value in its field, cut to the field so that it never runs into the next one.
  void InputText(int n, std::string_view text) {
    const FormField& f = kFields[static_cast<std::size_t>(n)];
    Input(f.row, f.column, text.substr(0, static_cast<std::size_t>(f.width)));
  }
  // An integer printed with its sign position one column before the field.
  void InputInteger(int n, int value) {
    const FormField& f = kFields[static_cast<std::size_t>(n)];
    Input(f.row, f.column - 1, PrintInteger(value));
  }
  void InputSize(int n, float value) {
    const FormField& f = kFields[static_cast<std::size_t>(n)];
    Input(f.row, f.column, FormatUsing("##.#", value));
  }

  void DrawForm() {
    screen_.SetPlainColours();
    screen_.Clear();
    screen_.SetColour(colours_.heading, 0);
    screen_.PrintAt(1, 1,
                    std::string(24, kDoubleLine) + " DEFINE/MODIFY GRAPH SETTINGS " +
                        std::string(25, kDoubleLine));
    Prompt(3, 1, " Size (max 22x16 16x22 cm):  width       height         Grid (Y/N)");
    Prompt(4, 1, " Select pen width (1-8):                 border");
    Prompt(4, 63, "tics");
    Prompt(5, 1, " Plot type (=1 linear; =2 log):          x-axis");
    Prompt(5, 61, "y-axis ");
    Prompt(6, 1, " X-axis range:           xmin ");
    Prompt(6, 44, "xmax ");
    Prompt(7, 1, " Y-axis range:           ymin ");
    Prompt(7, 44, "ymax ");
    Prompt(9, 1, " Include axis labels and plot titles? (y/n) ");

    InputSize(field::FrameWidth, s_.frameWidth);
    InputSize(field::FrameHeight, s_.frameHeight);
    InputText(field::Grid, s_.gridChoice);
    InputInteger(field::FramePen, s_.pens[pen_role::Frame]);
    InputInteger(field::TicsPen, s_.pens[pen_role::Tics]);
    InputInteger(field::XAxisType, s_.xAxisType);
    InputInteger(field::YAxisType, s_.yAxisType);
    InputText(field::XMin, s_.xMinText);
    InputText(field::XMax, s_.xMaxText);
    InputText(field::YMin, s_.yMinText);
    InputText(field::YMax, s_.yMaxText);
    ShowIncrement(true);
    ShowIncrement(false);
    InputText(field::LabelChoice, s_.labelChoice);
    if (LabelPartShown(s_)) DrawLabelPart();

    screen_.SetColour(colours_.heading, 0);
    screen_.PrintAt(19, 1, std::string(79, kDoubleLine));
    screen_.SetColour(0, colours_.heading);
    screen_.PrintAt(19, 29, " Use cursor and edit data ");
    screen_.SetColour(colours_.key, 0);
    screen_.PrintAt(21, 25, "Press F1  to start a new graph");
    screen_.PrintAt(22, 25, "Press F2  to use existing graph data");
    screen_.PrintAt(23, 25, "Press F10 to abort & return to Options Menu");
    screen_.PrintAt(25, 1, "Alt-h/HELP");
  }

  // The increment's label and value exist only on a linear axis.
  void ShowIncrement(bool xAxis) {
    const int row = xAxis ? 6 : 7;
    if (!IsLogAxis(xAxis ? s_.xAxisType : s_.yAxisType)) {
      Prompt(row, 63, xAxis ? "xinc " : "yinc ");
      InputText(xAxis ? field::XInc : field::YInc, xAxis ? s_.xIncText : s_.yIncText);
    } else {
      // Up to the end of the increment field, so no digit of a long increment is left behind.
      Prompt(row, 63, std::string(15, ' '));
    }
  }

  void DrawLabelRow(int row) {
    static constexpr std::array<std::string_view, 4> kNames = {" X-label:    ", " Y-label:    ",
                                                               " Top Title : ", " Bot. Title: "};
    const int n = field::XLabel + (row - 14);
    Prompt(row, 1, kNames[static_cast<std::size_t>(row - 14)]);
    InputText(n, LabelOf(s_, n));
  }

  void DrawLabelPart() {
    Prompt(10, 1, " Tic Labels:  (1-4)");
    Prompt(10, 23, "sign figs every");
    Prompt(10, 42, "x-tics;");
    Prompt(10, 54, "sign figs every");
    Prompt(10, 73, "y-tics");
    Prompt(11, 1, " Pen Widths (1-8):");
    Prompt(11, 28, "scales");
    Prompt(11, 40, "axes");
    Prompt(11, 50, "top title");
    Prompt(11, 65, "bot title");
    Prompt(12, 1, " Character Sizes (width[%],height[%]):");
    Prompt(13, 1, "    scales");
    Prompt(13, 26, "axes");
    Prompt(13, 45, "top");
    Prompt(13, 63, "bot");
    InputInteger(field::XTicFigures, s_.xTicFigures);
    InputInteger(field::XLabelStep, s_.xLabelStep);
    InputInteger(field::YTicFigures, s_.yTicFigures);
    InputInteger(field::YLabelStep, s_.yLabelStep);
    for (int n = field::ScalesPen; n <= field::BottomTitlePen; ++n)
      InputInteger(n, s_.pens[static_cast<std::size_t>(PenRole(n))]);
    for (int n = field::ScaleSize; n <= field::BottomSize; ++n) InputText(n, SizeOf(s_, n).text);
    for (int row = 14; row <= 17; ++row) DrawLabelRow(row);
  }

  void BlankLabelPart() {
    for (int row = 10; row <= 17; ++row) Prompt(row, 2, std::string(78, ' '));
  }

  // Where the longest text of widest letters that fits the frame ends, under a label field.
  int LengthMarkColumn(int n) const {
    double k = 0;
    switch (n) {
      case field::XLabel: k = 67.0f / s_.axisCharWidth; break;
      case field::YLabel: k = 67.0f * s_.frameHeight / (s_.axisCharWidth * s_.frameWidth); break;
      case field::TopTitle: k = 67.0f / s_.topCharWidth; break;
      default: k = 67.0f / s_.bottomCharWidth; break;
    }
    if (!(k < 65)) return 79;  // also a size read as 0 from a file
    return std::max(14, 14 + static_cast<int>(std::floor(k)));
  }

  void ShowLengthMark(int n) {
    screen_.SetColour(colours_.error, 0);
    screen_.PrintAt(kFields[static_cast<std::size_t>(n)].row + 1, LengthMarkColumn(n),
                    std::string(1, kUpArrow));
  }

  void HideLengthMark(int n) {
    const int below = kFields[static_cast<std::size_t>(n)].row + 1;
    Prompt(below, LengthMarkColumn(n), " ");
    if (below <= 17 && LabelPartShown(s_)) DrawLabelRow(below);
  }

  // The size, pen, axis type and tic label fields take the number the text begins with.
  bool Check(int n, const std::string& text) {
    if (n == field::Grid || n == field::LabelChoice) {
      if (text != "Y" && text != "N") return false;
      if (n == field::Grid) {
        s_.gridChoice = text;
        return true;
      }
      s_.labelChoice = text;
      if (text == "N")
        BlankLabelPart();
      else
        DrawLabelPart();
      return true;
    }
    if (IsRangeField(n)) {
      const NumberCheck c = CheckNumber(text);
      if (c.status <= 0) return false;
      std::string* texts[] = {&s_.xMinText, &s_.xMaxText, &s_.xIncText,
                              &s_.yMinText, &s_.yMaxText, &s_.yIncText};
      float* values[] = {&s_.xMin, &s_.xMax, &s_.xInc, &s_.yMin, &s_.yMax, &s_.yInc};
      *texts[n - field::XMin] = text;
      *values[n - field::XMin] = c.value;
      return true;
    }
    if (IsSizeField(n)) {
      const SizePair pair = ParseSizePair(text, s_.frameWidth, s_.frameHeight);
      if (pair.bad) return false;
      SizeRef size = SizeOf(s_, n);
      size.width = pair.width;
      size.height = pair.height;
      size.text = text;
      return true;
    }
    if (IsLabelField(n)) {
      LabelOf(s_, n) = text;
      return true;
    }

    const double v = LeadingValue(text);
    if (n == field::FrameWidth || n == field::FrameHeight) {
      if (!IsFrameSize(v)) return false;
      (n == field::FrameWidth ? s_.frameWidth : s_.frameHeight) = static_cast<float>(v);
      return true;
    }
    if (IsPenField(n)) {
      if (!IsPen(v, maxPen_)) return false;
      s_.pens[static_cast<std::size_t>(PenRole(n))] = RoundToInt16(v);
      return true;
    }
    if (n == field::XAxisType || n == field::YAxisType) {
      if (!IsAxisType(v)) return false;
      (n == field::XAxisType ? s_.xAxisType : s_.yAxisType) = RoundToInt16(v);
      ShowIncrement(n == field::XAxisType);
      return true;
    }
    const bool figures = n == field::XTicFigures || n == field::YTicFigures;
    if (!(figures ? IsTicFigures(v) : IsLabelStep(v))) return false;
    std::int16_t* targets[] = {&s_.xTicFigures, &s_.xLabelStep, &s_.yTicFigures, &s_.yLabelStep};
    *targets[n - field::XTicFigures] = RoundToInt16(v);
    return true;
  }

  TextScreen& screen_;
  Keyboard& keyboard_;
  const ColourRoles& colours_;
  GraphSetup& s_;
  int maxPen_;
};

}  // namespace

int GraphSettingsForm(TextScreen& screen, Keyboard& keyboard, const ColourRoles& colours,
                      GraphSetup& setup, int maxPen) {
  return SettingsForm(screen, keyboard, colours, setup, maxPen).Run();
}

int RunSettingsCommand(TextScreen& screen, Keyboard& keyboard, const ColourRoles& colours,
                       Graph& graph, bool& graphDefined) {
  for (;;) {
    const int key = GraphSettingsForm(screen, keyboard, colours, graph.setup, graph.MaxPen);
    if (key == scan::F10) return key;
    CheckSettings(screen, keyboard, colours, graph, graphDefined);
    if (!graphDefined) continue;
    if (key == scan::F1) graph.ResetGraph();
    return key;
  }
}

}  // namespace velgra
