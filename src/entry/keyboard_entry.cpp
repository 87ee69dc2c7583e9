#include "entry/keyboard_entry.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "base/fixed_text.h"
#include "base/number_format.h"
#include "base/runtime_error.h"
#include "entry/data_reader.h"
#include "forms/field_editor.h"
#include "model/graph_file.h"

namespace velgra {
namespace {

constexpr int kPairWidth = 20;
constexpr int kNameWidth = 40;

std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

class KeyboardEntry {
 public:
  KeyboardEntry(TextScreen& screen, Keyboard& keyboard, const ColourRoles& colours, Os& os,
                Graph& graph)
      : screen_(screen),
        keyboard_(keyboard),
        colours_(colours),
        os_(os),
        graph_(graph),
        first_(graph.NextPointIndex()),
        // Points plus the two working entries must fit the free space and the store.
        room_(std::min(graph.FreePoints - 2, graph.MaxPoints + 2 - first_)) {}

  int Run() {
    DrawEntryScreen();
    int n = 0;
    if (!EnterPoints(n)) return keyboard_status::Aborted;

    screen_.SetPlainColours();
    screen_.PrintAt(23, 1, Blanks(79));
    Show(15, 41, colours_.input, "Data entry ended          ");
    screen_.Beep();
    if (n == 0) {
      screen_.SetCursorVisible(false);
      Show(17, 8, colours_.error, "No data were entered -- Press any key to return to Options menu");
      keyboard_.Wait();
      screen_.SetPlainColours();
      return keyboard_status::Done;
    }
    screen_.SetCursorVisible(false);
    Show(17, 18, colours_.prompt, "Do you wish to review and correct entries? (y/n) ");
    screen_.SetColour(colours_.input, 0);
    if (AskYesNo(screen_, keyboard_) == 'Y') Review(n);

    Save(n);
    graph_.CommitDataSet(n);
    return keyboard_status::Done;
  }

 private:
  enum class Entry { Pair, Empty, Abort };

  float& X(int i) { return graph_.points.X[static_cast<std::size_t>(first_ + i - 1)]; }
  float& Y(int i) { return graph_.points.Y[static_cast<std::size_t>(first_ + i - 1)]; }

  void Show(int row, int column, int colour, std::string_view text) {
    screen_.SetColour(colour, 0);
    screen_.PrintAt(row, column, text);
  }
  void Append(int colour, std::string_view text) {
    screen_.SetColour(colour, 0);
    screen_.Print(text);
  }

  void DrawEntryScreen() {
    screen_.SetPlainColours();
    screen_.Clear();
    Show(3, 31, colours_.prompt, "KEYBOARD DATA ENTRY");
    screen_.SetColour(colours_.heading, 0);
    screen_.PrintAt(6, 18, " The data is to be enter as X,Y pairs.   Data");
    screen_.PrintAt(7, 18, " entry is terminated by entering a null line.");
    screen_.PrintAt(8, 18, " After entering all the data pairs,  you will");
    screen_.PrintAt(9, 18, " be given an opportunity to make corrections.");
    screen_.PrintAt(10, 18, " Be sure to place a comma between  X,Y pairs.");
    Show(23, 14, colours_.prompt, "Press F10 to abort entry and return to Options Menu");
  }

  // "X( i ), Y( i ) = " from (row, column): labels in one colour, the numbers in another.
  void PointLabel(int row, int column, int labelColour, int numberColour, int i,
                  std::string_view end) {
    screen_.Locate(row, column);
    Append(labelColour, "X(");
    Append(numberColour, PrintInteger(i));
    Append(labelColour, "), Y(");
    Append(numberColour, PrintInteger(i));
    Append(labelColour, end);
  }

  // From point 1000 on the label reaches into the field; the field must start empty all the same.
  void BlankField(int row, int column, int width) {
    screen_.SetPlainColours();
    screen_.PrintAt(row, column, Blanks(width));
  }

  // One X,Y entry: at most two numbers, the second kept from the entry before when only one is
  // typed. Malformed entries are blanked and asked again. finishOnF10: F10 ends like Enter.
  Entry ReadPair(int row, int column, bool finishOnF10, float& x, float& y) {
    for (;;) {
      const FieldEdit edit =
          EditField(screen_, keyboard_, colours_, row, column, kPairWidth, UpperMode);
      if (edit.endKey == scan::F10 && !finishOnF10) return Entry::Abort;
      if (edit.endKey != 0 && edit.endKey != scan::F10) {
        screen_.Beep();
        continue;
      }
      if (TrimLeft(edit.text).empty()) return Entry::Empty;
      const SplitLine split = ParseNumberLine(edit.text, 2, values_);
      if (split.bad || split.count == 0) {
        BlankField(row, column, kPairWidth);
        screen_.Beep();
        continue;
      }
      x = values_[1];
      y = values_[2];
      return Entry::Pair;
    }
  }

  // false after F10. n: the points stored.
  bool EnterPoints(int& n) {
    n = 0;
    while (n < room_) {
      const int i = n + 1;
      BlankField(15, 20, 50);
      PointLabel(15, 20, colours_.prompt, colours_.input, i, ") = ");
      BlankField(15, 41, kPairWidth);
      float x = 0, y = 0;
      const Entry entry = ReadPair(15, 41, false, x, y);
      if (entry == Entry::Abort) return false;
      if (entry == Entry::Empty) break;
      X(i) = x;
      Y(i) = y;
      n = i;
    }
    return true;
  }

  void Review(int n) {
    screen_.SetPlainColours();
    screen_.Clear();
    Show(1, 28, colours_.heading, "REVIEW AND CORRECT DATA");
    for (int i = 1; i <= n; ++i) {
      for (;;) {
        BlankField(5, 1, 79);
        PointLabel(5, 10, colours_.heading, colours_.input, i, ") =    ");
        Append(colours_.input, PrintNumber(X(i)) + "," + PrintNumber(Y(i)));
        Append(colours_.heading, "    OK? (y/n)");
        screen_.Locate(5, 70);
        if (AskYesNo(screen_, keyboard_) == 'Y') break;

        Show(6, 5, colours_.prompt, "change to:");
        PointLabel(7, 10, colours_.heading, colours_.heading, i, ") = ");
        BlankField(7, 30, kPairWidth);
        float x = 0, y = 0;
        if (ReadPair(7, 30, true, x, y) == Entry::Pair) {
          X(i) = x;
          Y(i) = y;
        }
        BlankField(6, 1, 78);
        BlankField(7, 1, 78);
      }
    }
  }

  void Save(int n) {
    screen_.SetPlainColours();
    screen_.Clear();
    Show(3, 20, colours_.prompt, "Do you wish to save data on disk? (y/n) ");
    screen_.Beep();
    screen_.SetCursorVisible(false);
    if (AskYesNo(screen_, keyboard_) != 'Y') return;

    screen_.Clear();
    // After a failed write an empty name gives up the file, so the typed pairs are never lost.
    bool failed = false;
    for (;;) {
      Show(5, 13, colours_.heading, " Enter complete filespec for data file (e.g. b:new.dta)");
      Show(20, 16, colours_.key, "Press F10 to accept data without saving on disk");
      screen_.PrintAt(7, 15, "===>");
      const FieldEdit edit = EditField(screen_, keyboard_, colours_, 7, 20, kNameWidth, TextMode);
      if (edit.endKey == scan::F10) return;
      const std::string name(TrimLeft(edit.text));
      if (edit.endKey == 0 && name.empty() && failed) return;
      if (edit.endKey != 0 || name.empty()) {
        screen_.Beep();
        continue;
      }
      if (!os_.FileExists(name) || MayOverwrite(name)) {
        try {
          WriteFile(name, n);
          return;
        } catch (const RuntimeError& e) {
          const RecoverableError* report = FindRecoverable(e.code());
          if (!report) throw;
          ShowWriteError(*report);
          failed = true;
          continue;
        }
      }
      AskNameAgain();
      screen_.SetPlainColours();
      screen_.PrintAt(10, 1, Blanks(79));
      screen_.PrintAt(11, 1, Blanks(79));
    }
  }

  void AskNameAgain() {
    screen_.SetColour(0, colours_.prompt);
    screen_.PrintAt(17, 14, " Replace diskette (if desired) and re-enter filename ");
  }

  // Worded as the error trap words it, on the row the trap uses.
  void ShowWriteError(const RecoverableError& report) {
    screen_.SetPlainColours();
    screen_.PrintAt(10, 1, Blanks(79));
    screen_.PrintAt(11, 1, Blanks(79));
    Show(10, report.column, colours_.error, report.message);
    screen_.Beep();
    AskNameAgain();
  }

  bool MayOverwrite(const std::string& name) {
    const int column =
        static_cast<int>(std::nearbyint((64.0 - static_cast<double>(name.size())) / 2.0));
    Show(10, std::max(1, column), 15, name);
    screen_.Beep();
    Append(colours_.error, " already exists.");
    screen_.PrintAt(11, 25, "May file be overwritten? (Y/N)");
    screen_.Locate(11, 56);
    screen_.SetColour(colours_.input, 0);
    return AskYesNo(screen_, keyboard_) == 'Y';
  }

  void WriteFile(const std::string& name, int n) {
    const std::unique_ptr<TextWriter> out = os_.OpenWrite(name);
    screen_.SetPlainColours();
    screen_.PrintAt(10, 1, Blanks(79));
    screen_.PrintAt(11, 1, Blanks(79));
    Show(10, 28, colours_.input, "Writing data to disk . . .");
    screen_.SetCursorVisible(false);
    for (int i = 1; i <= n; ++i) out->WriteLine(FileReal(X(i)) + "," + FileReal(Y(i)));
    out->Close();
  }

  TextScreen& screen_;
  Keyboard& keyboard_;
  const ColourRoles& colours_;
  Os& os_;
  Graph& graph_;
  int first_;  // PointStore index of point 1
  int room_;   // the most points the set may take
  LineNumbers values_{};
};

}  // namespace

int KeyboardDataEntry(TextScreen& screen, Keyboard& keyboard, const ColourRoles& colours, Os& os,
                      Graph& graph) {
  return KeyboardEntry(screen, keyboard, colours, os, graph).Run();
}

}  // namespace velgra
