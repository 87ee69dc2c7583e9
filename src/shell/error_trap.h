#pragma once
// The one place run-time errors end up: a plain-words report and back to the options menu, or
// the end of the program.
#include "base/runtime_error.h"
#include "shell/program.h"

namespace velgra {

// Shows the report of error `code` and waits for a key. true: resume at the options menu;
// false: the error is fatal and the program must end.
bool ErrorTrap(Program& p, int code);

}  // namespace velgra
