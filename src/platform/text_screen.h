#pragma once
// The 80x25 PC text screen: CP437 characters with attributes (background*16 + foreground).
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace velgra {

class TextScreen {
 public:
  static constexpr int Rows = 25;
  static constexpr int Cols = 80;
  // The screen's own colours, light grey on black: it starts in them, and a form sets them back
  // before it clears the screen or hands it on.
  static constexpr int PlainForeground = 7, PlainBackground = 0;

  struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = PlainBackground * 16 + PlainForeground;
  };

  TextScreen();

  // Rows and columns count from 1.
  void Locate(int row, int col);
  int CursorRow() const { return row_; }
  int CursorCol() const { return col_; }
  void SetCursorVisible(bool visible) { cursorVisible_ = visible; }
  bool CursorVisible() const { return cursorVisible_; }
  // Scan lines of the cursor: 7-8 overwrite, 7-10 insert.
  void SetCursorShape(int startLine, int endLine);
  int CursorStart() const { return cursorStart_; }
  int CursorEnd() const { return cursorEnd_; }

  void SetColour(int foreground, int background = 0);
  void SetPlainColours() { SetColour(PlainForeground, PlainBackground); }
  int Foreground() const { return fg_; }
  int Background() const { return bg_; }
  std::uint8_t Attribute() const { return static_cast<std::uint8_t>(bg_ * 16 + fg_); }

  // Prints CP437 text at the cursor in the current colours. Past column 80 the text continues
  // on the next row; past row 25 the screen scrolls up one row.
  void Print(std::string_view text);
  void PrintAt(int row, int col, std::string_view text);
  // Moves the cursor to column 1 of the next row (scrolling at the bottom), like a line end.
  void NewLine();
  void Clear();  // blanks in the current colours, cursor to (1, 1)

  Cell At(int row, int col) const;
  void Put(int row, int col, Cell cell);
  // The characters of row from col, width cells (cut at column 80).
  std::string ReadText(int row, int col, int width) const;

  // A beep request; the front end makes the sound.
  void Beep();
  int BeepCount() const { return beeps_; }
  void SetBeepHandler(std::function<void()> handler) { onBeep_ = std::move(handler); }

  // Counts every change, so a front end can tell when to repaint.
  std::uint64_t Version() const { return version_; }

 private:
  void PutChar(std::uint8_t ch);
  void ScrollUp();

  std::array<Cell, Rows * Cols> cells_{};
  int row_ = 1, col_ = 1;
  int fg_ = PlainForeground, bg_ = PlainBackground;
  bool cursorVisible_ = true;
  int cursorStart_ = 7, cursorEnd_ = 8;
  int beeps_ = 0;
  std::function<void()> onBeep_;
  std::uint64_t version_ = 0;
};

}  // namespace velgra
