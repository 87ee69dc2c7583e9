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

constexpr int kGridField = 30;
constexpr int kFirstLabelField = 14, kLastLabelField = 29;

// Row, column, width and edit mode of fields 1 to 30 (index 0 unused).
constexpr std::array<FormField, 31> kFields = [] {
  std::array<FormField, 31> f{};
  auto set = [&](int n, int row, int column, int width, int mode) {
    f[n] = FormField{row, column, width, mode, true};
  };
  set(1, 3, 36, 4, NumericMode);
  set(2, 3, 49, 4, NumericMode);
  set(30, 3, 68, 1, UpperMode);
  set(3, 4, 49, 1, NumericMode);
  set(4, 4, 68, 1, NumericMode);
  set(5, 5, 49, 1, NumericMode);
  set(6, 5, 68, 1, NumericMode);
  set(7, 6, 31, 10, NumericMode);
  set(8, 6, 49, 10, NumericMode);
  set(9, 6, 68, 10, NumericMode);
  set(10, 7, 31, 10, NumericMode);
  set(11, 7, 49, 10, NumericMode);
  set(12, 7, 68, 10, NumericMode);
  set(13, 9, 60, 1, UpperMode);
  set(14, 10, 21, 1, NumericMode);
  set(15, 10, 39, 2, NumericMode);
  set(16, 10, 52, 1, NumericMode);
  set(17, 10, 70, 2, NumericMode);
  set(18, 11, 35, 1, NumericMode);
  set(19, 11, 45, 1, NumericMode);
  set(20, 11, 60, 1, NumericMode);
  set(21, 11, 75, 1, NumericMode);
  set(22, 13, 12, 12, TextMode);
  set(23, 13, 31, 12, TextMode);
  set(24, 13, 49, 12, TextMode);
  set(25, 13, 67, 12, TextMode);
  for (int n = 26; n <= 29; ++n) set(n, 14 + (n - 26), 14, 65, TextMode);
  return f;
}();

// The order of Enter and Down; Up walks it backwards, and both wrap round.
constexpr std::array<int, 30> kOrder = {1,  2,  30, 3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                        15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};

bool Logarithmic(std::int16_t axisType) { return axisType == 2; }
bool LabelPartShown(const GraphSetup& s) { return s.labelChoice == "Y"; }

bool FieldExists(const GraphSetup& s, int n) {
  if (n == 9) return !Logarithmic(s.xAxisType);
  if (n == 12) return !Logarithmic(s.yAxisType);
  if (n >= kFirstLabelField && n <= kLastLabelField) return LabelPartShown(s);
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

// The character size of the labels and titles edited in fields 22 to 25.
struct SizeRef {
  float& width;
  float& height;
  std::string& text;
};
SizeRef SizeOf(GraphSetup& s, int n) {
  switch (n) {
    case 22: return {s.scaleCharWidth, s.scaleCharHeight, s.scaleSizeText};
    case 23: return {s.axisCharWidth, s.axisCharHeight, s.axisSizeText};
    case 24: return {s.topCharWidth, s.topCharHeight, s.topSizeText};
    default: return {s.bottomCharWidth, s.bottomCharHeight, s.bottomSizeText};
  }
}

std::string& LabelOf(GraphSetup& s, int n) {
  switch (n) {
    case 26: return s.xLabel;
    case 27: return s.yLabel;
    case 28: return s.topTitle;
    default: return s.bottomTitle;
  }
}

// The pen table entry of a pen field.
int PenRole(int n) {
  switch (n) {
    case 3: return pen_role::Frame;
    case 4: return pen_role::Tics;
    case 18: return pen_role::Scales;
    case 19: return pen_role::AxisLabels;
    case 20: return pen_role::TopTitle;
    default: return pen_role::BottomTitle;
  }
}

bool IsPenField(int n) { return n == 3 || n == 4 || (n >= 18 && n <= 21); }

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
      if (n >= 26 && n <= 29) ShowLengthMark(n);
      return n;
    };
    loop.leave = [this](int n) {
      if (n >= 26 && n <= 29) HideLengthMark(n);
    };
    loop.check = [this](int n, const std::string& text) { return Check(n, text); };
    loop.help = [this](int n) { HelpGraphTopic(screen_, keyboard_, n); };
    loop.extraEndKey = [](int, int scanCode) { return scanCode == scan::F2; };
    loop.checkBeforeExtraEnd = true;

    const FieldLoopResult result = RunFieldLoop(screen_, keyboard_, colours_, loop, 1);
    if (result.endKey == scan::F10) CopyFormFields(s_, entry);
    screen_.SetColour(7, 0);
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
    screen_.SetColour(7, 0);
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

    InputSize(1, s_.frameWidth);
    InputSize(2, s_.frameHeight);
    InputText(kGridField, s_.gridChoice);
    InputInteger(3, s_.pens[pen_role::Frame]);
    InputInteger(4, s_.pens[pen_role::Tics]);
    InputInteger(5, s_.xAxisType);
    InputInteger(6, s_.yAxisType);
    InputText(7, s_.xMinText);
    InputText(8, s_.xMaxText);
    InputText(10, s_.yMinText);
    InputText(11, s_.yMaxText);
    ShowIncrement(true);
    ShowIncrement(false);
    InputText(13, s_.labelChoice);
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
    if (!Logarithmic(xAxis ? s_.xAxisType : s_.yAxisType)) {
      Prompt(row, 63, xAxis ? "xinc " : "yinc ");
      InputText(xAxis ? 9 : 12, xAxis ? s_.xIncText : s_.yIncText);
    } else {
      // Up to the end of the increment field, so no digit of a long increment is left behind.
      Prompt(row, 63, std::string(15, ' '));
    }
  }

  void DrawLabelRow(int row) {
    static constexpr std::array<std::string_view, 4> kNames = {" X-label:    ", " Y-label:    ",
                                                               " Top Title : ", " Bot. Title: "};
    const int n = 26 + (row - 14);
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
    InputInteger(14, s_.xTicFigures);
    InputInteger(15, s_.xLabelStep);
    InputInteger(16, s_.yTicFigures);
    InputInteger(17, s_.yLabelStep);
    for (int n = 18; n <= 21; ++n) InputInteger(n, s_.pens[static_cast<std::size_t>(PenRole(n))]);
    for (int n = 22; n <= 25; ++n) InputText(n, SizeOf(s_, n).text);
    for (int row = 14; row <= 17; ++row) DrawLabelRow(row);
  }

  void BlankLabelPart() {
    for (int row = 10; row <= 17; ++row) Prompt(row, 2, std::string(78, ' '));
  }

  // Where the longest text of widest letters that fits the frame ends, under a label field.
  int LengthMarkColumn(int n) const {
    double k = 0;
    switch (n) {
      case 26: k = 67.0f / s_.axisCharWidth; break;
      case 27: k = 67.0f * s_.frameHeight / (s_.axisCharWidth * s_.frameWidth); break;
      case 28: k = 67.0f / s_.topCharWidth; break;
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

  // Fields 1 to 6 and 14 to 21 take the number the text begins with.
  bool Check(int n, const std::string& text) {
    if (n == kGridField || n == 13) {
      if (text != "Y" && text != "N") return false;
      if (n == kGridField) {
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
    if (n >= 7 && n <= 12) {
      const NumberCheck c = CheckNumber(text);
      if (c.status <= 0) return false;
      std::string* texts[] = {&s_.xMinText, &s_.xMaxText, &s_.xIncText,
                              &s_.yMinText, &s_.yMaxText, &s_.yIncText};
      float* values[] = {&s_.xMin, &s_.xMax, &s_.xInc, &s_.yMin, &s_.yMax, &s_.yInc};
      *texts[n - 7] = text;
      *values[n - 7] = c.value;
      return true;
    }
    if (n >= 22 && n <= 25) {
      const SizePair pair = ParseSizePair(text, s_.frameWidth, s_.frameHeight);
      if (pair.bad) return false;
      SizeRef size = SizeOf(s_, n);
      size.width = pair.width;
      size.height = pair.height;
      size.text = text;
      return true;
    }
    if (n >= 26 && n <= 29) {
      LabelOf(s_, n) = text;
      return true;
    }

    const double v = LeadingValue(text);
    if (n == 1 || n == 2) {
      if (!IsFrameSize(v)) return false;
      (n == 1 ? s_.frameWidth : s_.frameHeight) = static_cast<float>(v);
      return true;
    }
    if (IsPenField(n)) {
      if (!IsPen(v, maxPen_)) return false;
      s_.pens[static_cast<std::size_t>(PenRole(n))] = RoundToInt16(v);
      return true;
    }
    if (n == 5 || n == 6) {
      if (!IsAxisType(v)) return false;
      (n == 5 ? s_.xAxisType : s_.yAxisType) = RoundToInt16(v);
      ShowIncrement(n == 5);
      return true;
    }
    const bool figures = n == 14 || n == 16;
    if (!(figures ? IsTicFigures(v) : IsLabelStep(v))) return false;
    std::int16_t* targets[] = {&s_.xTicFigures, &s_.xLabelStep, &s_.yTicFigures, &s_.yLabelStep};
    *targets[n - 14] = RoundToInt16(v);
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
