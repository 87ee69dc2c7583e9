#pragma once
// The one routine that edits a field of the text screen, the strict number check, and the
// field loop that every fill-in form runs around them.
#include <functional>
#include <string>
#include <string_view>

#include "forms/colour_roles.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"

namespace velgra {

enum FieldMode { TextMode = 0, NumericMode = 1, UpperMode = -1 };

struct FieldEdit {
  std::string text;  // the field's characters, trailing blanks removed, leading blanks kept
  int endKey = 0;    // 0 Enter, else the scan code of the exit key (scan::F1, scan::F10, scan::Up, ...)
};

// Edits what the screen shows at (row, column .. column + width - 1).
FieldEdit EditField(TextScreen& screen, Keyboard& keyboard, const ColourRoles& colours, int row,
                    int column, int width, int mode);

struct NumberCheck {
  int status = 0;  // 2 whole, 1 other valid number, -1 blank, -2 exponent out of range, 0 not a number
  float value = 0;
  int whole = 0;
};
NumberCheck CheckNumber(std::string_view text);

// One field of a form for the field loop.
struct FormField {
  int row = 1, column = 1, width = 1, mode = TextMode;
  // false: an invalid entry stays on show (the form prints its own message next to it).
  bool blankWhenInvalid = true;
};

// The field loop of the forms. The form supplies its fields and callbacks; the loop edits the
// current field until an accepted key, checks it, moves on or stays, and ends on F1 or F10
// (or an extra accepted key such as F2) after the current field has been checked.
// Accepted keys: Enter, Down (next field), Up (previous field), F1, F10 and the extra keys;
// Alt-H shows the help and edits the field again; any other ending key beeps.
struct FieldLoop {
  // Field n (from 1) of the form; asked each time the field is begun, so it may change.
  std::function<FormField(int n)> field;
  // The next field after n in the given direction (+1 down, -1 up). When empty, the fields run
  // 1 .. count in order and wrap round.
  std::function<int(int n, int direction)> next;
  int count = 0;
  // Optional. Called each time field n is begun (also after an invalid entry, not after help):
  // shows what goes with the field and returns the field to edit, n or another one to go to.
  std::function<int(int n)> enter;
  // Optional. Called when the edit of field n has ended with an accepted key, before the check.
  std::function<void(int n)> leave;
  // Checks and stores the text of field n; false when invalid (the loop blanks the field unless
  // the field says otherwise, beeps and stays). Empty: every text is valid.
  std::function<bool(int n, const std::string& text)> check;
  // Alt-H on field n. Empty: Alt-H beeps like any other key the form does not take.
  std::function<void(int n)> help;
  // Extra keys (scan codes) that end the loop on field n besides F1 and F10, for example F2.
  std::function<bool(int n, int scanCode)> extraEndKey;
  // false: an extra key ends the loop at once, without checking the field.
  bool checkBeforeExtraEnd = true;
};

struct FieldLoopResult {
  int endKey = 0;              // scan::F1, scan::F10, or an extra key
  int lastField = 0;           // the field that was current at the end
  bool lastFieldValid = true;  // its check passed (true when an extra key skipped the check)
};

FieldLoopResult RunFieldLoop(TextScreen& screen, Keyboard& keyboard, const ColourRoles& colours,
                             const FieldLoop& loop, int firstField);

// Reads keys until y, Y, n or N (others beep), prints the upper-case answer at the cursor in the
// current colour, and returns 'Y' or 'N'.
char AskYesNo(TextScreen& screen, Keyboard& keyboard);

}  // namespace velgra
