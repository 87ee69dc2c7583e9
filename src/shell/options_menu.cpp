#include "shell/options_menu.h"

#include <string>

#include "forms/field_editor.h"

namespace velgra {
namespace {

struct MenuLine {
  int keyColumn;  // 0: an empty line
  const char* key;
  const char* text;
};

// The entries from the line under the heading down to F10.
constexpr MenuLine kLines[] = {
    {0, "", ""},
    {21, "F1 ", " Plot data in a disk file"},
    {21, "F2 ", " Add a caption to the graph"},
    {21, "F3 ", " Plot keyboard entered data or arrow"},
    {21, "F4 ", " Plot a function on the graph"},
    {16, "Ctrl-F1 ", " Erase/modify a set of graph data"},
    {16, "Ctrl-F2 ", " Erase/modify a caption"},
    {0, "", ""},
    {21, "F5 ", " Define/modify a graph setup"},
    {21, "F6 ", " Save graph on disk for later recall"},
    {16, "Ctrl-F6 ", " Retrieve a graph from a disk file"},
    {0, "", ""},
    {21, "F7 ", " View the current screen graph"},
    {16, "Ctrl-F7 ", " Redraw the screen graph"},
    {21, "F8 ", " Exit temporarily to DOS Shell"},
    {0, "", ""},
    {21, "F9 ", " Send to plotter/printer or preview"},
    {20, "F10 ", " QUIT the program and return to DOS"},
};

const char* AdapterText(int adapterCode) {
  switch (adapterCode) {
    case adapter::Cga: return " Change video display (now CGA) ";
    case adapter::Ega: return " Change video display (now EGA) ";
    case adapter::Hercules: return " Change video display (now HERC)";
    default: return " Change video display (now VGA) ";
  }
}

void DrawMenu(Program& p) {
  TextScreen& t = p.machine.text;
  const ColourRoles& c = p.colours;
  auto entry = [&](int row, int column, const char* key, const char* text) {
    t.SetColour(c.key, 0);
    t.PrintAt(row, column, key);
    t.SetColour(c.prompt, 0);
    t.Print(text);
  };

  ClearText(p);
  t.SetColour(c.heading, 0);
  const std::string half(21, static_cast<char>(205));
  int row = p.GraphDefined ? 3 : 1;
  t.PrintAt(row, 11, half + " OPTIONS MENU " + half);
  for (const MenuLine& line : kLines) {
    ++row;
    if (line.keyColumn != 0) entry(row, line.keyColumn, line.key, line.text);
  }
  if (!p.GraphDefined) {
    ++row;
    entry(row, 17, "Alt-F1 ", p.display.colourCapable ? " Toggle color off" : " Toggle color on ");
    entry(row, 43, "Alt-m ", " Memory limits");
    ++row;
    if (p.display.adapterCode >= adapter::Cga && p.display.adapterCode <= adapter::Vga)
      entry(row, 17, "Alt-F2 ", AdapterText(p.display.adapterCode));
  }
  t.SetColour(c.heading, 0);
  t.PrintAt(23, 11, std::string(56, static_cast<char>(205)));
  t.SetColour(c.key, 0);
  t.PrintAt(24, 20, " Press function key for desired option ");
}

}  // namespace

MenuDecision DecodeMenuKey(int k, bool graphDefined) {
  constexpr Command kFKeys[] = {Command::DataFile, Command::Caption,    Command::KeyboardData,
                                Command::Function, Command::GraphSetup, Command::Save,
                                Command::View,     Command::Shell,      Command::Plot,
                                Command::Quit};
  if (k >= scan::F1 && k <= scan::F10) return {kFKeys[k - scan::F1], false};
  if (k == scan::CtrlFn(1)) return {Command::DataSetList, false};
  if (k == scan::CtrlFn(2)) return {Command::CaptionList, false};
  if (k == scan::CtrlFn(6)) return {Command::Retrieve, false};
  if (k == scan::CtrlFn(7)) return {Command::Redraw, false};
  if (k == scan::AltFn(1) || k == scan::AltFn(2)) {
    if (graphDefined) return {std::nullopt, true};
    return {k == scan::AltFn(1) ? Command::ToggleColour : Command::ChangeAdapter, false};
  }
  if (k == scan::AltM) return {Command::MemoryLimits, false};
  if (k == 0) return {std::nullopt, false};
  return {std::nullopt, true};
}

Command OptionsMenu(Program& p) {
  DrawMenu(p);
  TextScreen& t = p.machine.text;
  for (;;) {
    const FieldEdit edit = EditField(t, p.machine.keyboard, p.colours, 20, 1, 0, NumericMode);
    const MenuDecision d = DecodeMenuKey(edit.endKey, p.GraphDefined);
    if (d.beep) t.Beep();
    if (d.command) return *d.command;
  }
}

}  // namespace velgra
