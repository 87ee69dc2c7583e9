/*
 * Runs one on-screen form, in three variants, that edits a data set's pen, line or symbol, size
 * and curve and, for a plot file, its name and structure. Both public functions build an
 * AttributeForm and call Run, which draws the form and gives RunFieldLoop callbacks for field
 * positions, movement and checks. An accepted entry goes straight into the caller's record, so the
 * size area, the movement between fields and later checks follow the values stored so far. F10
 * puts back a copy taken at the start. F1 returns the number of fields whose last check failed,
 * once any curve has a line to draw it.
 */
#include "entry/data_set_form.h"

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/checked.h"
#include "base/fixed_text.h"
#include "base/number_format.h"
#include "entry/line_codes.h"
#include "forms/field_editor.h"
#include "forms/help.h"
#include "numerics/leading_value.h"
#include "render/data_set_draw.h"

namespace velgra {
namespace {

constexpr char kDoubleLine = static_cast<char>(205);

// These numbers also index failed_, which therefore has seven entries with entry 0 unused; a new
// field needs a larger array as well as cases in Field, Next and Check.
constexpr int kPenField = 1, kLineField = 2, kSizeField = 3, kCurveField = 4, kFileField = 5,
              kStructureField = 6;

constexpr std::string_view kLineNotice =
    "Must specify a line (1-7) if curve fit or arrow is desired -- correct";
constexpr std::string_view kFileNotFound = "file not found -- correct";

// Change has no file fields, no help and no record preparation, and its fields lie two rows lower.
// Keyboard may choose an arrow, File may not.
enum class FormKind { File, Keyboard, Change };

// Holds the caller's record by reference and serves a single Run: entryIsArrow_, sizeEntered_ and
// the failure flags are not reset, so each form shown needs a new object.
class AttributeForm {
 public:
  // `os` may be null for the Change form, because os_ is used only while preparing a file record
  // and checking the file field, and Next never leads the Change form to that field.
  AttributeForm(TextScreen& screen, Keyboard& keyboard, const ColourRoles& colours,
                const GraphSetup& setup, DataSet& work, FormKind kind, int maxPen, Os* os)
      : screen_(screen),
        keyboard_(keyboard),
        colours_(colours),
        setup_(setup),
        w_(work),
        kind_(kind),
        maxPen_(maxPen),
        os_(os),
        shift_(kind == FormKind::Change ? 2 : 0),
        entryIsArrow_(IsArrow(work.curveCode)) {}

  DataSetFormResult Run() {
    // Taken before PrepareNewRecord, which already alters the record; a later copy would make F10
    // hand back the prepared record instead of the one passed in.
    const DataSet entry = w_;
    if (kind_ == FormKind::Change)
      DrawChangeForm();
    else {
      PrepareNewRecord();
      DrawNewForm();
    }

    FieldLoop loop;
    loop.field = [this](int n) { return Field(n); };
    loop.next = [this](int n, int direction) { return Next(n, direction); };
    loop.leave = [this](int n) {
      // The line notice stays up while the user corrects the field it sent them to.
      if (n == kCurveField || (kind_ == FormKind::Change && n == kLineField)) BlankNoticeRow();
    };
    // Keeps just the latest verdict per field, so a field that failed and was then corrected no
    // longer counts. A field never visited counts as good, except the file field, which
    // PrepareNewRecord marks beforehand.
    loop.check = [this](int n, const std::string& text) {
      const bool valid = Check(n, text);
      failed_[static_cast<std::size_t>(n)] = !valid;
      return valid;
    };
    if (kind_ != FormKind::Change)
      loop.help = [this](int n) {
        HelpDataTopic(screen_, keyboard_, n, kind_ == FormKind::Keyboard);
      };

    int first = kPenField;
    // F1 ends the field loop but not always the form: while the stored curve has no line to draw
    // it, the notice is shown and the fields run again with everything entered so far kept.
    for (;;) {
      const FieldLoopResult result = RunFieldLoop(screen_, keyboard_, colours_, loop, first);
      if (result.endKey == scan::F10) {
        w_ = entry;
        return DataSetFormResult{scan::F10, kind_ == FormKind::Change ? 1 : 0};
      }
      if (!CurveNeedsLineRefused()) break;
      screen_.SetColour(colours_.error, 0);
      screen_.PrintAt(24, 5, kLineNotice);
      screen_.Beep();
      // Next skips the curve field when an arrow is being changed, so the Change form restarts at
      // the line field, which can be reached for every kind of set.
      first = kind_ == FormKind::Change ? kLineField : kCurveField;
    }
    int errors = 0;
    // Failed fields do not hold back F1; the caller gets their number. For pen, line, size and
    // curve the record then still has the last accepted value.
    for (bool f : failed_) errors += f ? 1 : 0;
    return DataSetFormResult{scan::F1, errors};
  }

 private:
  bool FileForm() const { return kind_ == FormKind::File; }
  bool Arrow() const { return IsArrow(w_.curveCode); }
  bool SymbolOrArrow() const { return LineCodeText(true, w_.lineCode).isSymbol || Arrow(); }

  // A curve through the points (or an arrow) needs a line to draw it.
  bool CurveNeedsLineRefused() const { return CurveLacksLine(w_.curveCode, w_.lineCode); }

  // Must agree with the rows the drawing methods print to. With the Change form's shift of 2 the
  // pen field moves from row 3 to row 5; the file and structure fields belong to the File form
  // alone and take no shift.
  FormField Field(int n) const {
    switch (n) {
      case kPenField:
        return FormField{3 + shift_, 65, 1, NumericMode, true};
      case kLineField:
        return FormField{5 + shift_, 65, 2, TextMode, true};
      case kSizeField:
        return FormField{9 + shift_, 65, 12, TextMode, true};
      case kCurveField:
        return FormField{11 + shift_, 65, 3, UpperMode, true};
      // The name stays on show next to its message so that it can be corrected.
      case kFileField:
        return FormField{14, 50, 25, TextMode, false};
      default:
        return FormField{16, 65, 5, TextMode, false};  // blanked by the check when fit
    }
  }

  // Movement is a ring that depends on the record: the size field is visited only for a symbol or
  // an arrow, and the last two fields only in the File form. The two directions must mirror each
  // other, so a change in one switch needs its counterpart in the other.
  int Next(int n, int direction) const {
    if (direction > 0) {
      switch (n) {
        case kPenField:
          return kLineField;
        case kLineField:
          return SymbolOrArrow() ? kSizeField : kCurveField;
        case kSizeField:
          // For an arrow in the Change form the ring is pen, line, size and back to pen. The curve
          // field is left out, so an arrow cannot be turned into another curve there.
          return kind_ == FormKind::Change && Arrow() ? kPenField : kCurveField;
        case kCurveField:
          return FileForm() ? kFileField : kPenField;
        case kFileField:
          return kStructureField;
        default:
          return kPenField;
      }
    }
    switch (n) {
      case kPenField:
        if (FileForm()) return kStructureField;
        return kind_ == FormKind::Change && Arrow() ? kSizeField : kCurveField;
      case kLineField:
        return kPenField;
      case kSizeField:
        return kLineField;
      case kCurveField:
        return SymbolOrArrow() ? kSizeField : kLineField;
      case kFileField:
        return kCurveField;
      default:
        return kFileField;
    }
  }

  // ---- the record ----

  void PrepareNewRecord() {
    if (kind_ == FormKind::Keyboard) {
      w_.source = data_source::Keyboard;
      w_.curveCode = curve_code::None;
      w_.fileName = "*";
      w_.structureText = "kybd";
      return;
    }
    // The new record starts as a copy of the last set, which may be an arrow, and Check refuses an
    // arrow in the File form.
    if (IsArrow(w_.curveCode)) w_.curveCode = curve_code::None;
    w_.source = data_source::File;
    const std::string_view name = w_.fileName.Trimmed();
    // "*" marks typed points, not a file, so it is cleared instead of being offered as a name. The
    // field starts out in error, and DrawNewForm leaves the message away while the name is empty.
    if (name.empty() || name == "*") {
      w_.fileName = "";
      fileError_ = true;
    } else if (!os_->FileExists(std::string(name))) {
      // The reader is only ever given a file that exists, also when the remembered one has gone
      // (or is a function's text) and the user accepts without visiting the file field.
      fileError_ = true;
    }
    // Without this, F1 pressed before the file field was visited would report no errors for a name
    // that is empty or not found.
    failed_[kFileField] = fileError_;
    // Typed or computed points name no columns; the structure shown is the one the reader uses.
    if (w_.structureText == "kybd" || w_.structureText == "eqn") {
      w_.structureText = "1,2";
      w_.xColumn = 1;
      w_.yColumn = 2;
    }
  }

  // ---- drawing ----

  void Prompt(int row, int column, std::string_view text) {
    screen_.SetColour(colours_.prompt, 0);
    screen_.PrintAt(row, column, text);
  }
  void Input(int row, int column, std::string_view text) {
    screen_.SetColour(colours_.input, 0);
    screen_.PrintAt(row, column, text);
  }

  // `before` and `after` are counts of line characters chosen so that row 1 fills 80 columns: "
  // PLOT FILE DATA " has 16 characters, and 32 + 16 + 32 = 80. A new title needs new counts.
  void Heading(int before, std::string_view title, int after) {
    screen_.SetPlainColours();
    screen_.Clear();
    screen_.SetColour(colours_.heading, 0);
    screen_.PrintAt(1, 1,
                    std::string(static_cast<std::size_t>(before), kDoubleLine) +
                        std::string(title) +
                        std::string(static_cast<std::size_t>(after), kDoubleLine));
  }

  // The pen, line type and symbol prompts from `row` on, with their current values.
  void DrawPenAndLine(int row) {
    Prompt(row, 1, " Pen width for data (1-8):");
    Prompt(row + 2, 1, " Line type or symbol for data point: ");
    Prompt(row + 3, 1, "  (=1 dots  =2 dash  =3 lng dash  =4 dash-dot)");
    Prompt(row + 4, 1, "  (=5 lng-shrt   =6 lng-shrt-shrt  =7 solid  )");
    Prompt(row + 5, 1, "  (=h histogrm  =s square  =c circ  =d diamnd)");
    Prompt(row + 6, 1, "  (=t tringle  =w wedge  =&x x is data symbol)");
    Input(row, 64, PrintInteger(w_.pen));
    Input(row + 2, 65, LineCodeText(true, w_.lineCode).text);
    ShowSizeArea();
  }

  // Written one column right of the field; the editor takes the field as the screen shows it.
  void DrawCurveValue() {
    Input(Field(kCurveField).row, 66, CurveCodeText(true, w_.curveCode).text);
  }

  // Takes four rows from `row` on; the label is printed over the line in swapped colours, so the
  // line has to be drawn first.
  void DrawKeyBox(int row, std::string_view acceptHint) {
    screen_.SetColour(colours_.heading, 0);
    screen_.PrintAt(row, 1, std::string(80, kDoubleLine));
    screen_.SetColour(0, colours_.heading);
    screen_.PrintAt(row, 28, " Use cursor and edit data ");
    screen_.SetColour(colours_.key, 0);
    screen_.PrintAt(row + 2, 20, acceptHint);
    screen_.PrintAt(row + 3, 20, "Press F10 to abort & return to Options Menu ");
  }

  void DrawNewForm() {
    const bool file = FileForm();
    if (file)
      Heading(32, " PLOT FILE DATA ", 32);
    else
      Heading(23, " PLOT KEYBOARD DATA OR ADD ARROW ", 24);
    DrawPenAndLine(3);
    Prompt(11, 1, " Type of curve through data (only for lines types 1-7):");
    Prompt(12, 1,
           file ? "  (=0 no fit; =S or B (B)Spline; =Pm m-degree Polynomial)"
                : "  (=0 no fit; =S or B (B)Spline; =Pm m-deg Poly; =A Arrow)");
    DrawCurveValue();
    if (file) {
      Prompt(14, 1, " Data file specification (e.g. b:\\sub\\data.ext):");
      Prompt(16, 1, " Data file structure:      (= x-data col.,y-data col.)");
      Prompt(17, 1, "  (= 0,0 for X,X,X...Y,Y,Y; = 1,1 for X,Y,X,Y,X,Y,...)");
      Prompt(18, 1, "  (= +-xy for data w error bars  X(-xm,xp),Y(-ym,yp) )");
      Input(14, 50, w_.fileName.Trimmed());
      Input(16, 65, w_.structureText.Trimmed());
      if (fileError_ && !w_.fileName.Trimmed().empty()) ShowFileNotFound();
      DrawKeyBox(20, "Press F1  to add data to the current graph");
    } else {
      DrawKeyBox(14, "Press F1  to enter keyboard data or arrow");
    }
    screen_.SetColour(colours_.key, 0);
    screen_.PrintAt(25, 1, "Alt-h/HELP");
  }

  void DrawChangeForm() {
    Heading(23, " CHANGE DATA SET CHARACTERISITICS ", 23);
    Prompt(3, 1, " Selected Data Set: ");
    // Read from the stored name, since the keyboard form saves "*" for points and arrows alike.
    // That is why entryIsArrow_ is tested first below; otherwise an arrow would be shown as
    // keyboard data.
    const bool typed = w_.fileName == "*";
    std::string name(w_.fileName.Trimmed());
    if (entryIsArrow_)
      name = "Keyboard Arrow";
    else if (typed)
      name = "Keyboard Data";
    screen_.SetColour(colours_.input, 0);
    screen_.Print(name);
    screen_.SetColour(colours_.prompt, 0);
    screen_.Print("   Columns: ");
    screen_.SetColour(colours_.input, 0);
    if (!typed) screen_.Print(w_.structureText.Trimmed());
    DrawPenAndLine(5);
    Prompt(13, 1, " Type of curve through data (only for lines types 1-7):");
    Prompt(14, 1, "  (=0 no fit; =S or B (B)Spline; =Pm m-degree Polynomial)");
    DrawCurveValue();
    DrawKeyBox(16, "Press F1  to use new data attributes");
  }

  // Label and value of the size of a symbol or an arrow; blank for a line.
  void ShowSizeArea() {
    // The size field's row is one below this: 8 and 9 on the new-set forms, 10 and 11 on the
    // Change form. Both rows are blanked before anything is printed, so a label left by an earlier
    // symbol or arrow goes away when a plain line is chosen.
    const int top = 8 + shift_;
    Prompt(top, 49, std::string(18, ' '));
    Prompt(top + 1, 48, std::string(30, ' '));
    if (!(w_.lineCode > 999 || Arrow())) return;
    if (Arrow()) {
      Prompt(top, 49, " Arrow Size:");
      Prompt(top + 1, 48, " (% of x-axis)");
    } else {
      Prompt(top, 49, "Symbol Size:");
      // Codes above 1019 take a width and a height, other symbols one size; an arrow was handled
      // above whatever its line code.
      Prompt(top + 1, 48, w_.lineCode > 1019 ? "(width,height)" : "  (x% or cm)  ");
    }
    Input(top + 1, 65, w_.sizeText.Trimmed());
  }

  void BlankNoticeRow() { Prompt(24, 1, std::string(78, ' ')); }

  void ShowFileNotFound() {
    screen_.SetColour(colours_.error, 0);
    screen_.PrintAt(15, 50, kFileNotFound);
  }

  // ---- checks ----

  bool Check(int n, const std::string& text) {
    switch (n) {
      case kPenField: {
        const double v = LeadingValue(text);
        if (!IsPen(v, maxPen_)) return false;
        w_.pen = RoundToInt16(v);
        return true;
      }
      case kLineField: {
        // The first argument gives the direction: false reads typed text into a code, true, as in
        // the drawing methods, turns the stored code into text.
        const LineCodeConversion line = LineCodeText(false, w_.lineCode, text);
        if (line.bad) return false;
        // An arrow is drawn as lines; its points make no sense as symbols.
        if (kind_ == FormKind::Change && Arrow() && line.isSymbol) return false;
        w_.lineCode = CheckedInt16(line.code);
        // Has to follow the assignment, because the area is drawn from the stored code. Outside an
        // arrow, going from a symbol to line type 1 clears the size label and value.
        ShowSizeArea();
        return true;
      }
      case kSizeField: {
        // The text is read for the line code stored at this moment and the frame's measures, so
        // the line field has to be settled first; Next keeps that order going forward.
        const SymbolSize size =
            ReadSymbolSize(text, w_.lineCode, setup_.frameWidth, setup_.frameHeight);
        if (size.bad) return false;
        w_.sizeA = size.sizeA;
        w_.sizeB = size.sizeB;
        w_.sizeText = text;
        sizeEntered_ = true;
        return true;
      }
      case kCurveField: {
        const CurveCodeConversion curve = CurveCodeText(false, w_.curveCode, text);
        if (curve.bad) return false;
        // An arrow can be chosen in the keyboard form, or kept in the Change form when the set
        // came in as one. Turning an existing set into an arrow is refused.
        if (IsArrow(curve.code) && (FileForm() || (kind_ == FormKind::Change && !entryIsArrow_)))
          return false;
        w_.curveCode = CheckedInt16(curve.code);
        // A new arrow starts at 2% unless a size was already accepted in this form; the size
        // copied from the previous set does not count. It is set before ShowSizeArea so that the
        // new value is the one shown.
        if (kind_ == FormKind::Keyboard && Arrow() && !sizeEntered_) {
          w_.sizeA = 2;
          w_.sizeB = 0;
          w_.sizeText = "2%";
        }
        ShowSizeArea();
        return true;
      }
      case kFileField:
        return CheckFile(text);
      default:
        return CheckStructure(text);
    }
  }

  bool CheckFile(const std::string& text) {
    const std::string_view entry = TrimLeft(text);
    // An unchanged name that was found before is not looked up again. After an error even the same
    // name is tried once more, so a file that has appeared since is accepted.
    if (entry == w_.fileName.Trimmed() && !fileError_) return true;
    // Stored even when the file is missing, unlike the other fields' values; fileError_ tells the
    // two cases apart.
    w_.fileName = entry;
    fileError_ = !os_->FileExists(std::string(entry));
    if (fileError_)
      ShowFileNotFound();
    else
      Prompt(15, 50, std::string(29, ' '));
    return !fileError_;
  }

  bool CheckStructure(const std::string& text) {
    // A comma means two column numbers: "1,2" stores x column 1 and y column 2, and "0,0" passes
    // since only negative numbers are refused. Nothing is stored unless both halves are good.
    if (const auto comma = text.find(','); comma != std::string::npos) {
      const NumberCheck x = CheckNumber(std::string_view(text).substr(0, comma));
      const NumberCheck y = CheckNumber(std::string_view(text).substr(comma + 1));
      if (x.status != 2 || y.status != 2 || x.whole < 0 || y.whole < 0) return false;
      w_.xColumn = CheckedInt16(x.whole);
      w_.yColumn = CheckedInt16(y.whole);
      w_.structureText = text;
      return true;
    }
    const std::string_view entry = TrimLeft(text);
    // Without a comma only the error-bar form starting with "+-" is accepted. It leaves xColumn
    // and yColumn as they were.
    if (!entry.starts_with("+-")) {
      const FormField f = Field(kStructureField);
      screen_.PrintAt(f.row, f.column, std::string(static_cast<std::size_t>(f.width), ' '));
      return false;
    }
    w_.structureText = entry;
    return true;
  }

  TextScreen& screen_;
  Keyboard& keyboard_;
  const ColourRoles& colours_;
  const GraphSetup& setup_;
  DataSet& w_;
  FormKind kind_;
  int maxPen_;
  Os* os_;
  int shift_;          // rows the change form's fields lie below the new-set forms' fields
  bool entryIsArrow_;  // the set was an arrow when the form began
  bool sizeEntered_ = false;
  bool fileError_ = false;
  // Also set for the file field by PrepareNewRecord, before any check has run.
  std::array<bool, 7> failed_{};  // the last check of fields 1..6 failed
};

}  // namespace

DataSetFormResult DataSetForm(TextScreen& screen, Keyboard& keys, const ColourRoles& colours,
                              Os& os, const GraphSetup& setup, DataSet& work, bool keyboard,
                              int maxPen) {
  return AttributeForm(screen, keys, colours, setup, work,
                       keyboard ? FormKind::Keyboard : FormKind::File, maxPen, &os)
      .Run();
}

DataSetFormResult ChangeDataSetForm(TextScreen& screen, Keyboard& keyboard,
                                    const ColourRoles& colours, Graph& graph, DataSet& work,
                                    int n) {
  const DataSetFormResult result = AttributeForm(screen, keyboard, colours, graph.setup, work,
                                                 FormKind::Change, graph.MaxPen, nullptr)
                                       .Run();
  // Alters the graph's points directly, so it waits for F1: restoring `work` on F10 would not undo
  // it. After a refused size, sizeA is still the last accepted one.
  if (result.endKey == scan::F1 && IsArrow(work.curveCode)) ArrowHead(graph, n, work.sizeA);
  return result;
}

}  // namespace velgra
