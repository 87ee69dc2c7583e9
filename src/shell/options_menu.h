#pragma once
// The options menu: the hub of the command loop.
#include <optional>

#include "shell/program.h"

namespace velgra {

// Draws the menu and reads keys until one gives a command.
Command OptionsMenu(Program& p);

// The command of a key the menu's field returned (its scan code, 0 for Enter), if it gives one.
// beep tells whether the key is refused with a beep.
struct MenuDecision {
  std::optional<Command> command;
  bool beep = false;
  friend bool operator==(const MenuDecision&, const MenuDecision&) = default;
};
MenuDecision DecodeMenuKey(int scanCode, bool graphDefined);

}  // namespace velgra
