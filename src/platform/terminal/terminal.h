#pragma once
// The front end for people: VELGRA on a real terminal (text screen, keys, graph screen).
#include <functional>
#include <optional>
#include <string_view>

#include "platform/machine.h"

namespace velgra::terminal {

// How the graph screen is shown: Auto picks kitty graphics under TERM=xterm-kitty, sixel when
// the terminal announces it (outside tmux), braille cells otherwise.
enum class GraphView { Auto, Braille, Quadrant, Sixel, Kitty };

struct Options {
  GraphView view = GraphView::Auto;
};

// "auto", "braille", "quadrant", "sixel", "kitty"; nothing for any other text.
std::optional<GraphView> ParseGraphView(std::string_view text);

// Runs program on a machine made of this terminal's devices and returns its exit status
// (ProgramExit{status} counts as returning status). The terminal is restored on every way out:
// return, exception, SIGQUIT and SIGSEGV/SIGABRT/SIGBUS/SIGFPE/SIGILL (the signal is raised again
// after the terminal is restored), and SIGINT/SIGTERM/SIGHUP, which end the program at its next
// keyboard wait as EndSignal (status 128 + signal) or, a second time, at once.
int RunOnTerminal(const Options& options, const std::function<int(Machine&)>& program);

// `velgra --key-test`: shows each key as VELGRA decodes it, and the bytes of sequences it does
// not know. Esc pressed three times in a row leaves it.
int RunKeyTest(const Options& options);

}  // namespace velgra::terminal
