/*
 * Runs the full-screen form for one plot caption and the round trip to the graph for picking its
 * anchor. CaptionEntry calls CaptionForm on a copy of the stored caption and writes the copy back,
 * until the key is F1 or F10. Inside, CaptionFormRun draws the fields and hands its callbacks to
 * RunFieldLoop; Check puts accepted values straight into the caption being edited. The text field
 * depends on the others, since its room follows from the character width, anchor and
 * justification.
 */
#include "entry/caption_form.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/checked.h"
#include "base/number_format.h"
#include "forms/field_editor.h"
#include "forms/help.h"
#include "numerics/leading_value.h"
#include "render/caption_text.h"
#include "render/cross_hairs.h"
#include "render/device.h"

namespace velgra {
namespace {

constexpr char kDoubleLine = static_cast<char>(205);
constexpr char kUpArrow = static_cast<char>(24);

// These numbers tie Field, Enter and Check together, and loop.count must equal the highest. Enter
// also relies on height and justification lying just before and just after the two anchors.
constexpr int kPenField = 1, kWidthField = 2, kHeightField = 3, kAnchorXField = 4,
              kAnchorYField = 5, kJustificationField = 6, kTextField = 7;

constexpr std::string_view kPickHint = " Press F2  to pick caption coordinates from graph";
constexpr std::string_view kPlotEdge = "At plot edge -- no room for caption";
constexpr std::string_view kBeyondEdge = "String will extend beyond graph edge";

// Widest letters across the whole x axis at a character width of 1 percent.
constexpr float kLettersPerPercent = 67;
// Equals the length of the text field, so the arrow under it stays within the field: at most
// column 65 + 9 = 74, where 65 characters begun at column 10 end.
constexpr int kMostLetters = 65;

class CaptionFormRun {
 public:
  CaptionFormRun(TextScreen& screen, Keyboard& keyboard, const ColourRoles& colours,
                 const Graph& graph, Caption& work)
      : screen_(screen), keyboard_(keyboard), colours_(colours), graph_(graph),
        setup_(graph.setup), w_(work) {}

  // Key 0 overwrites the caller's caption with starting values; with another key it is edited as
  // it stands, F2 beginning at the X anchor instead of the pen.
  CaptionFormResult Run(int key) {
    if (key == 0) StartNewCaption();
    // Taken after StartNewCaption, so F10 goes back to what the form first showed, not to what the
    // caller passed in.
    const Caption entry = w_;
    Draw();

    FieldLoop loop;
    loop.count = 7;
    loop.field = [](int n) { return Field(n); };
    loop.enter = [this](int n) { return Enter(n); };
    loop.check = [this](int n, const std::string& text) { return Check(n, text); };
    loop.help = [this](int n) { HelpCaptionForm(screen_, keyboard_, n); };
    loop.extraEndKey = [](int n, int scanCode) {
      return scanCode == scan::F2 && (n == kAnchorXField || n == kAnchorYField);
    };
    loop.checkBeforeExtraEnd = false;

    int first = key == scan::F2 ? kAnchorXField : kPenField;
    FieldLoopResult result;
    for (;;) {
      result = RunFieldLoop(screen_, keyboard_, colours_, loop, first);
      // Accepting with a field that has just been refused would keep a value the user never
      // had accepted (a pen of 9, an empty caption): the field is asked again instead.
      if (result.endKey != scan::F1 || result.lastFieldValid) break;
      first = result.lastField;
    }
    if (result.endKey == scan::F10) w_ = entry;
    screen_.SetPlainColours();
    return CaptionFormResult{result.endKey};
  }

 private:
  static FormField Field(int n) {
    switch (n) {
      case kPenField: return FormField{3, 65, 1, NumericMode};
      case kWidthField: return FormField{5, 65, 6, TextMode};
      case kHeightField: return FormField{6, 65, 6, TextMode};
      case kAnchorXField: return FormField{8, 65, 14, NumericMode};
      case kAnchorYField: return FormField{9, 65, 14, UpperMode};
      case kJustificationField: return FormField{11, 65, 2, UpperMode};
      default: return FormField{13, 10, 65, TextMode};
    }
  }

  // The start is a copy of the caption numbered CaptionCount, so its pen, sizes and text carry
  // over. With a count of 0 the copy comes from slot 0, and the anchor and justification are
  // replaced by the low corner of the axes and "LB".
  void StartNewCaption() {
    w_ = graph_.caption(graph_.CaptionCount);
    if (graph_.CaptionCount == 0) {
      w_.anchorX = setup_.xMin;
      w_.anchorY = setup_.yMin;
      w_.justification = "LB";
    }
  }

  // ---- drawing ----

  void At(int row, int column, int colour, std::string_view text) {
    screen_.SetColour(colour, 0);
    screen_.PrintAt(row, column, text);
  }

  void Draw() {
    screen_.SetPlainColours();
    screen_.Clear();
    At(1, 1, colours_.heading,
       std::string(27, kDoubleLine) + " ADD/MODIFY PLOT CAPTION " + std::string(27, kDoubleLine));
    const int p = colours_.prompt, in = colours_.input;
    At(3, 1, p, " Pen width for caption (1-8):");
    At(5, 1, p, " Character size for caption:  width[%]  (cm or %):");
    At(6, 31, p, "height[%] (cm or %):");
    At(8, 1, p, " Caption coords. (justification point in graph's units):   X:");
    At(9, 60, p, "Y:");
    At(11, 1, p, " Caption justification (Left|Right, Top|Middle:Bottom)");
    At(13, 1, p, " Caption");

    // PrintInteger puts a sign blank in front, so printing at column 64 brings the digit to column
    // 65, where the one-character field lies.
    At(3, 64, in, PrintInteger(w_.pen));
    At(5, 65, in, w_.widthText.str());
    At(6, 65, in, w_.heightText.str());
    At(8, 65, in, PrintNumber(w_.anchorX));
    At(9, 65, in, PrintNumber(w_.anchorY));
    At(11, 65, in, w_.justification.str());
    At(13, 10, in, w_.text.str());
    // The initials of the justification words stand out in the prompt.
    At(11, 25, in, "L");
    At(11, 30, in, "R");
    At(11, 37, in, "T");
    At(11, 41, in, "M");
    At(11, 48, in, "B");

    At(15, 1, colours_.heading, std::string(79, kDoubleLine));
    screen_.SetColour(0, colours_.heading);
    screen_.PrintAt(15, 28, " Use cursor and edit data ");
    At(17, 16, colours_.key, " Press F1  to add this label to the current graph");
    At(18, 16, colours_.key, " Press F10 to abort & return to the Options Menu");
    At(25, 1, colours_.key, "Alt-h/HELP");
  }

  // ---- entering a field ----

  int Enter(int n) {
    switch (n) {
      case kAnchorXField:
      case kAnchorYField: At(20, 16, colours_.key, kPickHint); break;
      case kHeightField:
      // Stepping off the anchors in either direction enters one of these fields, which wipes the
      // F2 hint; 55 blanks cover its 49 characters.
      case kJustificationField: At(20, 16, colours_.key, std::string(55, ' ')); break;
      case kTextField: return EnterText();
      default: break;
    }
    return n;
  }

  // How many widest letters fit between the anchor and the frame edge the text runs towards.
  int Room() const {
    const AxisWindow& win = setup_.axisWindow;
    const float o = AxisUnitX(setup_, w_.anchorX);
    const float span = w_.charWidth * (win.xHi - win.xLo);
    // Left-justified text runs towards xHi, other text towards xLo. On a linear axis from 0 to 10
    // with width 2 and the anchor at 5, span is 20, room .25 and letters 16.75, so 16 fit.
    const float room = w_.justification[0] == 'L' ? (win.xHi - o) / span : (o - win.xLo) / span;
    const float letters = room * kLettersPerPercent;
    // Written so that a NaN (a zero width at the very edge) counts as no room.
    if (!(letters >= 1)) return 0;
    // The cap must come before the cast: a zero width away from the edge gives infinity, which no
    // int can hold.
    if (letters >= kMostLetters) return kMostLetters;
    return static_cast<int>(std::floor(letters));
  }

  // The room is worked out anew at each entry, since width, anchor or justification may have
  // changed. Without room the result is the X anchor field instead of the text field, because
  // moving the anchor can make room.
  int EnterText() {
    room_ = Room();
    if (room_ > 0) At(14, room_ + 9, colours_.error, std::string(1, kUpArrow));
    At(21, 22, colours_.error, std::string(36, ' '));
    if (room_ > 0) return kTextField;
    screen_.Beep();
    At(21, 22, colours_.error, kPlotEdge);
    return kAnchorXField;
  }

  // ---- checks ----

  bool Check(int n, const std::string& text) {
    switch (n) {
      case kPenField: {
        // Rounding comes before the range test, so "2.6" counts as pen 3 and the 16-bit conversion
        // sees only a value that IsPen accepted.
        const double pen = std::nearbyint(LeadingValue(text));
        if (!IsPen(pen, graph_.MaxPen)) return false;
        w_.pen = RoundToInt16(pen);
        return true;
      }
      case kWidthField: return CheckSize(text, setup_.frameWidth, w_.charWidth, w_.widthText);
      case kHeightField: return CheckSize(text, setup_.frameHeight, w_.charHeight, w_.heightText);
      case kAnchorXField:
        return CheckAnchor(text, setup_.xAxisType, setup_.xMin, setup_.xMax,
                           setup_.axisWindow.xLo, w_.anchorX);
      case kAnchorYField:
        return CheckAnchor(text, setup_.yAxisType, setup_.yMin, setup_.yMax,
                           setup_.axisWindow.yLo, w_.anchorY);
      case kJustificationField:
        if (!IsJustification(text)) return false;
        w_.justification = text;
        return true;
      default: return CheckText(text);
    }
  }

  // "x%" is a percentage of the frame length, a plain number centimetres.
  static bool CheckSize(const std::string& text, float frameLength, float& size,
                        FixedString<6>& sizeText) {
    const std::size_t percent = text.find('%');
    const bool isPercent = percent != std::string::npos;
    const NumberCheck number =
        CheckNumber(isPercent ? std::string_view(text).substr(0, percent) : text);
    if (number.status <= 0) return false;
    // The size is held as a percentage however it was typed: "1.5" on a frame of 15 cm becomes 10,
    // and "10%" is 10 too. The typed text is stored beside it for Draw to show again.
    size = isPercent ? number.value : number.value / frameLength * 100;
    sizeText = text;
    return true;
  }

  // An anchor outside the axis range goes back to the low end of the axis and is asked again;
  // on a log axis that end is the decade 10^lo, a data value like every anchor.
  static bool CheckAnchor(const std::string& text, int axisType, float min, float max, float lo,
                          float& anchor) {
    const NumberCheck number = CheckNumber(text);
    if (number.status <= 0) return false;
    if (IsLogAxis(axisType) && number.value == 0) return false;
    anchor = number.value;
    // Negated so that a NaN would count as outside too. For a lo of -2 the anchor becomes .01 on a
    // log axis and -2 on a linear one, whereas the refusals above leave it unchanged.
    if (!(anchor >= min && anchor <= max)) {
      anchor = IsLogAxis(axisType) ? static_cast<float>(std::pow(10.0, lo)) : lo;
      return false;
    }
    return true;
  }

  // Only an empty text is refused. One that is too wide is stored all the same, with a beep and a
  // warning that EnterText wipes at the next entry.
  bool CheckText(const std::string& text) {
    if (room_ > 0) At(14, room_ + 9, colours_.error, " ");
    if (text.empty()) return false;
    w_.text = text;
    if (MeasureCaption(text).width > static_cast<float>(room_)) {
      screen_.Beep();
      At(21, 22, colours_.error, kBeyondEdge);
    }
    return true;
  }

  TextScreen& screen_;
  Keyboard& keyboard_;
  const ColourRoles& colours_;
  const Graph& graph_;
  const GraphSetup& setup_;
  Caption& w_;
  int room_ = 0;  // widest letters that fit, found when the text field is begun
};

}  // namespace

CaptionFormResult CaptionForm(TextScreen& screen, Keyboard& keyboard, const ColourRoles& colours,
                              const Graph& graph, Caption& work, int key) {
  return CaptionFormRun(screen, keyboard, colours, graph, work).Run(key);
}

int CaptionEntry(TextScreen& screen, Keyboard& keyboard, const ColourRoles& colours,
                 ScreenCanvas& canvas, Graph& graph, int index, int key,
                 const std::function<void()>& showGraphScreen) {
  // Kept from before the first form, because the undo inside CaptionForm reaches back only to its
  // own latest start.
  const Caption before = graph.caption(index);
  while (key != scan::F1 && key != scan::F10) {
    Caption work = graph.caption(index);
    key = CaptionForm(screen, keyboard, colours, graph, work, key).endKey;
    // Must be stored before the cross hairs run, so that what was typed survives the trip. After a
    // pick the key is still F2, so the next round reads this caption with its new anchor and does
    // not start a new one.
    graph.caption(index) = work;
    if (key != scan::F2) continue;
    showGraphScreen();
    const int picked = CrossHairs(canvas, screen, keyboard,
                                  CrossHairColours{colours.key, colours.input}, graph, true);
    // Leaving the cross hairs without a point counts as F10: the loop ends and the whole edit is
    // dropped.
    if (picked == 0) {
      key = scan::F10;
    } else {
      graph.caption(index).anchorX = graph.pickX[1];
      graph.caption(index).anchorY = graph.pickY[1];
    }
  }
  // An abort leaves nothing of the edit behind, also when the cross hairs came in between.
  if (key == scan::F10) graph.caption(index) = before;
  return key;
}

}  // namespace velgra
