#include "shell/error_trap.h"

#include "base/number_format.h"

namespace velgra {

bool ErrorTrap(Program& p, int code) {
  TextScreen& t = p.machine.text;
  const ColourRoles& c = p.colours;
  p.machine.graphics.SetShowing(false);
  ClearText(p);
  p.ErrorCode = code;
  t.SetColour(c.error, 0);
  t.Beep();
  t.Beep();

  if (const RecoverableError* e = FindRecoverable(code)) {
    t.Clear();
    t.Beep();
    t.Clear();
    t.SetColour(c.error, 0);
    t.PrintAt(10, e->column, e->message);
    t.PrintAt(12, 10, "Correct Error Condition and Retry -- Returning to Main Menu");
    t.SetColour(0, c.prompt);
    t.PrintAt(15, 27, " Press any key when ready ");
    t.SetColour(c.prompt, 0);
    WaitKey(p);
    return true;
  }

  t.PrintAt(10, 10, "FATAL ERROR -- program not able to continue -- job abandoned");
  t.PrintAt(12, 33, "Error Code =" + PrintInteger(code));
  t.SetColour(0, c.prompt);
  t.PrintAt(16, 24, " Press any key to return to DOS ");
  t.SetColour(c.prompt, 0);
  WaitKey(p);
  return false;
}

}  // namespace velgra
