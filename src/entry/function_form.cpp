/*
 * Runs a four-field form that turns a typed formula into a new data set over the graph's x range.
 * Checking the function field calculates the points at once into xs_ and ys_, while the other
 * checks store pen, count and line type. Each field keeps an error code, and F1 adds the set only
 * when all the codes are zero. Accepting a different count makes calculated points stale, so the
 * function must be calculated again before F1 can add it. Until then the graph is only read.
 */
#include "entry/function_form.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/number_format.h"
#include "forms/field_editor.h"
#include "forms/help.h"
#include "numerics/evaluator.h"
#include "numerics/leading_value.h"

namespace velgra {
namespace {

constexpr char kDoubleLine = static_cast<char>(205);

constexpr int kPenField = 1, kCountField = 2, kLineField = 3, kFunctionField = 4;
// Error codes of the fields; the function's is 1 until it has been calculated.
constexpr int kBadPen = 1, kBadCount = 2, kBadLine = 3, kNotCalculated = 1, kBadFunction = 4;

constexpr std::string_view kAddHint = "Press F1  to add function to current graph";
constexpr std::string_view kFunctionError = "Error in function or overflow: correct";

// The supported functions as the form lists them, one screen row each.
constexpr std::array<std::array<std::string_view, 6>, 5> kFunctionRows = {{
    {"SIN", "COS", "TAN", "CSC", "SEC", "COT"},
    {"ARCSIN", "ARCCOS", "ARCTAN", "ARCCSC", "ARCSEC", "ARCCOT"},
    {"SINH", "COSH", "TANH", "CSCH", "SECH", "COTH"},
    {"ARCSINH", "ARCCOSH", "ARCTANH", "ARCCSCH", "ARCSECH", "ARCCOTH"},
    {"ABS", "LN", "EXP", "CLG", "SQR", ""},
}};

std::string Lines(int n) { return std::string(static_cast<std::size_t>(n), kDoubleLine); }
std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// A numeric field's value: the text read as a number, rounded.
double FieldValue(const std::string& text) { return std::nearbyint(LeadingValue(text)); }

// Collects everything in its own members, so F10 or a failed F1 needs no undoing.
class FunctionForm {
 public:
  FunctionForm(TextScreen& screen, Keyboard& keyboard, const ColourRoles& colours, Graph& graph)
      : screen_(screen), keyboard_(keyboard), colours_(colours), graph_(graph) {
    if (graph.DataSetCount > 0) {
      const DataSet& last = graph.dataSet(graph.DataSetCount);
      pen_ = last.pen;
      // Symbols have codes above 7, but this form draws a spline line of type 1 to 7, so such a
      // set hands on its pen and the line becomes solid.
      lineType_ = last.lineCode > 7 ? std::int16_t{7} : last.lineCode;
    }
    // Up from the first field reaches the function without passing the count: a count the
    // store cannot take must still stop F1.
    if (!CountFits(count_)) codes_[kCountField] = kBadCount;
  }

  FunctionFormResult Run() {
    Draw();
    FieldLoop loop;
    loop.count = 4;
    loop.field = [](int n) {
      switch (n) {
        case kPenField:
          return FormField{3, 65, 1, NumericMode, true};
        case kCountField:
          return FormField{4, 65, 4, TextMode, false};
        case kLineField:
          return FormField{5, 65, 2, TextMode, true};
        default:
          return FormField{10, 1, 79, TextMode, false};
      }
    };
    loop.check = [this](int n, const std::string& text) { return Check(n, text); };
    loop.help = [this](int n) { HelpFunctionForm(screen_, keyboard_, n); };

    const FieldLoopResult result = RunFieldLoop(screen_, keyboard_, colours_, loop, kPenField);
    if (result.endKey == scan::F10) return FunctionFormResult{scan::F10, 0};
    // One open error is enough, and the result is 1 however many fields are at fault. The
    // function's code starts nonzero, so F1 on an untouched form adds nothing.
    for (int code : codes_)
      if (code != 0) return FunctionFormResult{scan::F1, 1};
    AddDataSet();
    return FunctionFormResult{scan::F1, 0};
  }

 private:
  // The 2 stands for the entries a set takes beside its points. The default count of 50 needs more
  // than 52 free: with 53 it passes, with 52 it is refused. At least two points are required.
  bool CountFits(double n) const { return n > 1 && n + 2 < graph_.FreePoints; }

  // ---- drawing ----

  void Text(int row, int column, int colour, std::string_view text, int background = 0) {
    screen_.SetColour(colour, background);
    screen_.PrintAt(row, column, text);
  }

  void Draw() {
    screen_.SetPlainColours();
    screen_.Clear();
    Text(1, 1, colours_.heading, Lines(32) + " PLOT FUNCTION " + Lines(33));
    Text(3, 1, colours_.prompt, " Pen width for data (1-8):");
    Text(4, 1, colours_.prompt,
         " No. of equi-distant x-values (max =" + PrintInteger(graph_.FreePoints - 2) + "):");
    Text(5, 1, colours_.prompt, " Type of spline line through calculated points (1-7): ");
    Text(6, 1, colours_.prompt, "   (=1 dots   =2 dash   =3 lng dash   =4 dash-dot)");
    Text(7, 1, colours_.prompt, "   (=5 lng-shrt    =6 lng-shrt-shrt   =7 solid   )");
    Text(9, 1, colours_.prompt, "Enter function y(x)=");
    Text(12, 1, colours_.heading,
         "Allowed operators:    + - * / ^ !(factorial);  subgroups in parentheses () ");
    for (std::size_t r = 0; r < kFunctionRows.size(); ++r) {
      std::string line = r == 0 ? "Supported functions:  " : Blanks(22);
      // Each name is padded to 8 columns, so six names after the 22-column lead end at column 70.
      // A name longer than 8 would make the blank count negative, which Blanks cannot take.
      for (std::string_view name : kFunctionRows[r])
        if (!name.empty()) line += std::string(name) + Blanks(8 - static_cast<int>(name.size()));
      Text(13 + static_cast<int>(r), 1, colours_.heading, line);
    }
    Text(18, 1, colours_.heading,
         "Use upper or lower case; use E for exponential (scientific) notation");
    Text(20, 1, colours_.heading, Lines(80));
    Text(20, 28, 0, " Use cursor and edit data ", colours_.heading);
    Text(23, 20, colours_.key, "Press F10 to abort & return to Options Menu ");
    Text(25, 1, colours_.key, "Alt-h/HELP");
    Text(3, 64, colours_.input, PrintInteger(pen_));
    Text(4, 64, colours_.input, PrintInteger(count_));
    Text(5, 64, colours_.input, PrintInteger(lineType_));
  }

  // ---- checks ----

  bool Check(int n, const std::string& text) {
    switch (n) {
      case kPenField: {
        const double v = FieldValue(text);
        const bool ok = v >= 1 && v <= graph_.MaxPen;
        // A refused value leaves the last good one in the member; the code, not the member, is
        // what stops F1.
        if (ok) pen_ = static_cast<std::int16_t>(v);
        codes_[kPenField] = ok ? 0 : kBadPen;
        return ok;
      }
      case kCountField:
        // FieldValue has already rounded, so "49.6" is tested and stored as 50.
        return CheckCount(FieldValue(text));
      case kLineField: {
        const double v = FieldValue(text);
        const bool ok = v >= 1 && v <= 7;
        if (ok) lineType_ = static_cast<std::int16_t>(v);
        codes_[kLineField] = ok ? 0 : kBadLine;
        return ok;
      }
      default:
        return Calculate(text);
    }
  }

  bool CheckCount(double v) {
    if (!CountFits(v)) {
      Text(4, 50, colours_.error, "too many pts");
      codes_[kCountField] = kBadCount;
      return false;
    }
    count_ = static_cast<std::int16_t>(v);
    codes_[kCountField] = 0;
    Text(4, 50, colours_.error, Blanks(13));
    // The points calculated for another count are not the ones F1 would add.
    if (codes_[kFunctionField] == 0 && count_ != calculatedCount_) {
      codes_[kFunctionField] = kNotCalculated;
      Text(22, 20, colours_.key, Blanks(static_cast<int>(kAddHint.size())));
    }
    return true;
  }

  bool Calculate(const std::string& text) {
    screen_.PrintAt(9, 30, Blanks(49));
    bool ok = false;
    if (!text.empty()) {
      // Keeps the formula as typed for the data set's name, while TabulateFunction works on a
      // separate copy.
      typed_ = text;
      std::string work = text;
      // The count less one is passed, 49 for 50 points; AddDataSet then takes entries 1 to 50 of
      // xs_ and ys_, entry 0 being unused.
      ok = TabulateFunction(
          work, graph_.setup.xMin, graph_.setup.xMax, IsLogAxis(graph_.setup.xAxisType), count_ - 1,
          xs_, ys_,
          [this](int i) { screen_.PrintAt(9, 30, "Calculating point" + PrintInteger(i)); });
      screen_.PrintAt(9, 30, Blanks(49));
    }
    if (ok) {
      Text(22, 20, colours_.key, kAddHint);
      codes_[kFunctionField] = 0;
      // Remembers which count the points belong to, as count_ may still be edited before F1.
      calculatedCount_ = count_;
    } else {
      Text(9, 30, colours_.error, kFunctionError);
      codes_[kFunctionField] = kBadFunction;
    }
    return ok;
  }

  // ---- the new data set ----

  void AddDataSet() {
    // Reached only with every code zero, so calculatedCount_ equals count_ and CountFits has held
    // it to the free space.
    DataSet& set = graph_.NewDataSetRecord();
    set.source = data_source::Function;
    set.pen = pen_;
    set.lineCode = lineType_;
    set.xColumn = 0;
    set.yColumn = 0;
    set.curveCode = curve_code::CubicSpline;
    // Marks computed points, which have no file columns; the file form replaces this text by "1,2"
    // when it starts from such a set.
    set.structureText = "eqn";
    set.fileName = typed_;
    graph_.CommitDataSet(calculatedCount_);
    // The points are copied after the commit, to the place firstPoint gives: entry 1 goes to X[s]
    // and entry 50 to X[s + 49].
    const auto s = static_cast<std::size_t>(set.firstPoint);
    for (std::size_t i = 1; i <= static_cast<std::size_t>(calculatedCount_); ++i) {
      graph_.points.X[s + i - 1] = xs_[i];
      graph_.points.Y[s + i - 1] = ys_[i];
    }
  }

  TextScreen& screen_;
  Keyboard& keyboard_;
  const ColourRoles& colours_;
  Graph& graph_;
  std::int16_t pen_ = 1;
  std::int16_t count_ = 50;
  std::int16_t lineType_ = 7;
  std::string typed_;
  std::vector<float> xs_, ys_;
  int calculatedCount_ = 0;
  // Indexed by field number, entry 0 staying zero. Run and CheckCount look only at zero or
  // nonzero.
  std::array<int, 5> codes_{0, 0, 0, 0, kNotCalculated};  // fields 1..4
};

}  // namespace

FunctionFormResult FunctionPlotForm(TextScreen& screen, Keyboard& keyboard,
                                    const ColourRoles& colours, Graph& graph) {
  return FunctionForm(screen, keyboard, colours, graph).Run();
}

}  // namespace velgra
