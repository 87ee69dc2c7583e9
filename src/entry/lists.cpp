#include "entry/lists.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "base/checked.h"
#include "base/number_format.h"
#include "entry/line_codes.h"
#include "forms/field_editor.h"

namespace velgra {
namespace {

constexpr char kDoubleLine = static_cast<char>(205);
constexpr int kSetsPerPage = 20;
constexpr int kChoiceColumn = 70;

std::string Lines(int n) { return std::string(static_cast<std::size_t>(n), kDoubleLine); }

void Show(TextScreen& screen, int row, int column, int colour, std::string_view text) {
  screen.SetColour(colour, 0);
  screen.PrintAt(row, column, text);
}

void Refuse(TextScreen& screen, Keyboard& keyboard, int column, int colour, std::string_view text) {
  screen.SetPlainColours();
  screen.Clear();
  Show(screen, 10, column, colour, text);
  screen.Beep();
  keyboard.Wait();
}

// The number typed in the two-column field at the end of the prompt row: 0 .. count, 0 also for
// F10 and for an empty field.
int ChooseNumber(TextScreen& screen, Keyboard& keyboard, const ColourRoles& colours, int row,
                 int count) {
  for (;;) {
    const FieldEdit edit = EditField(screen, keyboard, colours, row, kChoiceColumn, 2, NumericMode);
    if (edit.endKey == scan::F10) return 0;
    if (edit.endKey != 0) {
      screen.Beep();
      continue;
    }
    const NumberCheck number = CheckNumber(edit.text);
    if (number.status == -1 || edit.text.empty()) return 0;
    if (number.status > 0) {
      const double n = std::nearbyint(number.value);
      if (n >= 0 && n <= count) return static_cast<int>(n);
    }
    screen.PrintAt(row, kChoiceColumn, "  ");
    screen.Beep();
  }
}

// The F1 / F2 / F10 question about item n, whose screen the caller has drawn down to row 10.
int Confirm(TextScreen& screen, Keyboard& keyboard, const ColourRoles& colours, int n,
            std::string_view deleteLine, std::string_view modifyLine) {
  screen.SetColour(colours.key, 0);
  screen.PrintAt(13, 16, deleteLine);
  screen.PrintAt(14, 16, modifyLine);
  screen.PrintAt(15, 16, "Press F10 to abort and return to Options Menu");
  for (;;) {
    const FieldEdit edit = EditField(screen, keyboard, colours, 15, kChoiceColumn, 0, TextMode);
    if (edit.endKey == scan::F1) return n;
    if (edit.endKey == scan::F2) return -n;
    if (edit.endKey == scan::F10) return 0;
    screen.Beep();
  }
}

float PointAt(const StoreVector& v, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < v.size()
             ? v[static_cast<std::size_t>(index)]
             : 0.0f;
}

void ShowDataSetLine(TextScreen& screen, const ColourRoles& colours, const Display& display,
                     const Graph& graph, int k, int row) {
  const DataSet& set = graph.dataSet(k);
  std::string name(set.fileName.Trimmed());
  std::string structure(set.structureText.Trimmed());
  if (set.fileName == "*") {
    name = IsArrow(set.curveCode) ? "arrow from keyboard" : "keyboard entered data";
    structure.clear();
  }
  Show(screen, row, 1, colours.input,
       FormatUsing(" ##.  \\                         \\  \\   \\    \\  \\  ###  ", k, name,
                   structure, LineCodeText(true, set.lineCode).text, set.pointCount));
  if (display.adapterCode == adapter::Ega && display.colourCapable)
    screen.SetColour(PenColour(display, set.pen), 2);
  screen.Print(FormatUsing("#.####^^^^  #.####^^^^", PointAt(graph.points.X, set.firstPoint),
                           PointAt(graph.points.Y, set.firstPoint)));
  screen.SetColour(colours.input, 0);
}

void ListHeading(TextScreen& screen, const ColourRoles& colours, int before,
                 std::string_view title, int after, std::string_view columns) {
  screen.SetPlainColours();
  screen.Clear();
  Show(screen, 1, 1, colours.heading, Lines(before) + std::string(title) + Lines(after));
  Show(screen, 2, 1, colours.prompt, columns);
}

[[noreturn]] void BadRemoval(const char* what) {
  throw RuntimeError(errc::SubscriptOutOfRange, what);
}

}  // namespace

int DataSetList(TextScreen& screen, Keyboard& keyboard, const ColourRoles& colours,
                const Display& display, const Graph& graph) {
  const int count = graph.DataSetCount;
  if (count <= 0) {
    Refuse(screen, keyboard, 6, colours.error,
           "No data sets are defined -- Press any key to return to Options Menu");
    return 0;
  }
  int n = 0;
  for (int first = 1;; first += kSetsPerPage) {
    const int last = std::min(count, first + kSetsPerPage - 1);
    ListHeading(screen, colours, 26, " DELETE/MODIFY A DATA SET ", 26,
                " Set   Data File Specification   x,y-col. Sym/Lin npts    X(1)        Y(1)");
    int row = 3;
    for (int k = first; k <= last; ++k) ShowDataSetLine(screen, colours, display, graph, k, row++);
    Show(screen, row, 1, colours.heading, Lines(80));
    screen.SetColour(colours.key, 0);
    if (last < count) {
      screen.PrintAt(row + 1, 20, "Press any key to see remaining data sets");
      keyboard.Wait();
      continue;
    }
    screen.PrintAt(row + 1, 7, "Enter number of Set to be modified/deleted (F10 to abort) ===> ");
    n = ChooseNumber(screen, keyboard, colours, row + 1, count);
    break;
  }
  if (n == 0) return 0;

  screen.Clear();
  Show(screen, 10, 25, colours.prompt, "Selected Data Set No. ===>");
  screen.SetColour(colours.input, 0);
  screen.Print(PrintInteger(n));
  return Confirm(screen, keyboard, colours, n, "Press F1  to delete this data set",
                 "Press F2  to modify attribute of this data set");
}

int CaptionList(TextScreen& screen, Keyboard& keyboard, const ColourRoles& colours,
                const Graph& graph) {
  const int m = graph.CaptionCount;
  if (m <= 0) {
    Refuse(screen, keyboard, 7, colours.error,
           "No captions are defined -- Press any key to return to Options Menu");
    return 0;
  }
  ListHeading(screen, colours, 27, " DELETE/MODIFY A CAPTION ", 28,
              "     No.  Caption String                    No.  Caption String");
  constexpr std::string_view pattern =
      "     ##.  \\                         \\       ##.  \\                         \\";
  auto text = [&](int k) { return graph.caption(k).text.str(); };
  const int h = (m + 1) / 2;
  int row = 3;
  screen.SetColour(colours.input, 0);
  for (int e = 1; e <= m / 2; ++e)
    screen.PrintAt(row++, 1, FormatUsing(pattern, e, text(e), e + h, text(e + h)));
  if (m % 2 != 0) screen.PrintAt(row++, 1, FormatUsing(pattern, h, text(h)));
  Show(screen, row, 1, colours.heading, Lines(80));
  Show(screen, row + 1, 5, colours.key,
       "Enter no. of Caption to be modified/deleted (F-10 to abort) ===> ");
  const int n = ChooseNumber(screen, keyboard, colours, row + 1, m);
  if (n == 0) return 0;

  screen.Clear();
  Show(screen, 10, 5, colours.prompt, "Caption: ");
  Show(screen, 10, 14, colours.input, graph.caption(n).text.str());
  return Confirm(screen, keyboard, colours, n, "Press F1  to delete this caption",
                 "Press F2  to modify caption (or its attributes)");
}

int RemoveDataSet(Graph& graph, int n) {
  const int count = graph.DataSetCount;
  if (n < 1 || n > count) BadRemoval("no such data set");
  const DataSet& removed = graph.dataSet(n);
  const int q = removed.pointCount;
  const int g = q + 2;  // its points and its two working entries
  const bool err = HasErrorBars(removed);
  const int firstLimit = removed.firstLimit;

  // Everything is checked before anything moves, so a bad layout leaves the model as it was.
  const int pointEnd = static_cast<int>(std::min(graph.points.X.size(), graph.points.Y.size()));
  int moveFrom = 0, moveTo = -1;  // PointStore entries of the later sets
  if (n < count) {
    const DataSet& last = graph.dataSet(count);
    moveFrom = graph.dataSet(n + 1).firstPoint;
    moveTo = last.firstPoint + last.pointCount + 1;
    if (moveFrom - g < 0 || moveTo >= pointEnd || moveTo < moveFrom - 1)
      BadRemoval("data sets outside the PointStore");
  }
  if (err && (q < 0 || firstLimit < 1 || firstLimit + q - 1 > graph.LimitCount ||
              graph.LimitCount > graph.MaxLimits))
    BadRemoval("error bars outside the LimitStore");

  if (n < count) {
    for (auto* v : {&graph.points.X, &graph.points.Y})
      std::copy(v->begin() + moveFrom, v->begin() + moveTo + 1, v->begin() + (moveFrom - g));
    if (err)
      for (auto* v : {&graph.limits.lowerX, &graph.limits.upperX, &graph.limits.lowerY,
                      &graph.limits.upperY})
        std::copy(v->begin() + firstLimit + q, v->begin() + graph.LimitCount + 1,
                  v->begin() + firstLimit);
    for (int k = n; k < count; ++k) {
      DataSet& moved = graph.dataSet(k);
      moved = graph.dataSet(k + 1);
      moved.firstPoint = CheckedInt16(moved.firstPoint - g);
      if (err && HasErrorBars(moved)) moved.firstLimit = CheckedInt16(moved.firstLimit - q);
    }
  }
  --graph.DataSetCount;
  graph.FreePoints += g;
  if (!err) return 0;
  graph.LimitCount -= q;
  graph.FreeLimits += q;
  return q;
}

void RemoveCaption(Graph& graph, int n) {
  if (n < 1 || n > graph.CaptionCount) BadRemoval("no such caption");
  for (int k = n; k < graph.CaptionCount; ++k) graph.caption(k) = graph.caption(k + 1);
  --graph.CaptionCount;
}

}  // namespace velgra
