#include "shell/memory_limits.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/number_format.h"
#include "forms/field_editor.h"

namespace velgra {
namespace {

void ShowFigures(Program& p) {
  TextScreen& t = p.machine.text;
  const ColourRoles& c = p.colours;
  const Graph& g = p.graph;
  const MemoryFigures m = p.machine.os.Memory();

  ClearText(p);
  t.SetColour(c.heading, 0);
  t.PrintAt(3, 28, "AVAILABLE UNUSED MEMORY");
  t.SetColour(c.prompt, 0);
  t.PrintAt(5, 15, "Free memory for strings (bytes) =");
  t.PrintAt(6, 15, "Free memory for non-string arrays (bytes) =");
  t.PrintAt(7, 15, "Free Memory for stack space (bytes) =");
  const struct {
    const char* label;
    long max, unused;
  } rows[] = {
      {"Max. no. of data = ", g.MaxPoints, g.FreePoints},
      {"Max no. of +- limits = ", g.MaxLimits, g.FreeLimits},
      {"Max. no. of data sets = ", g.MaxDataSets, g.MaxDataSets - g.DataSetCount},
      {"Max no. of captions = ", g.MaxCaptions, g.MaxCaptions - g.CaptionCount},
  };
  for (int i = 0; i < 4; ++i) {
    t.PrintAt(9 + i, 15, rows[i].label);
    t.PrintAt(9 + i, 55, "unused =");
  }
  t.SetColour(c.input, 0);
  t.PrintAt(5, 64, PrintInteger(static_cast<long>(m.available)));
  t.PrintAt(6, 64, PrintInteger(static_cast<long>(m.available)));
  t.PrintAt(7, 64, PrintInteger(static_cast<long>(m.freeStack)));
  for (int i = 0; i < 4; ++i) {
    t.PrintAt(9 + i, 64, PrintInteger(rows[i].unused));
    t.PrintAt(9 + i, 40, PrintInteger(rows[i].max));
  }
}

// Whether the new vectors can be had, tried before the old ones are given up. Only asked for,
// never written (the stores are made afterwards), and by calls, which unlike new-expressions the
// compiler may not leave out.
bool CanAllocate(int points, int limits) {
  struct Release {
    void operator()(void* block) const { ::operator delete(block); }
  };
  using Block = std::unique_ptr<void, Release>;
  auto floats = [](std::size_t n) { return Block(::operator new(n * sizeof(float))); };
  try {
    Block x, y, l;
    if (points > 0) {
      x = floats(static_cast<std::size_t>(points) + 3);
      y = floats(static_cast<std::size_t>(points) + 3);
    }
    if (limits > 0) l = floats((static_cast<std::size_t>(limits) + 1) * 4);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void Refuse(Program& p, std::string_view message) {
  TextScreen& t = p.machine.text;
  t.Beep();
  t.SetColour(p.colours.error, 0);
  t.PrintAt(21, 9, message);
  t.SetColour(p.colours.prompt, 0);
  t.PrintAt(23, 9, "Nothing has been changed -- Press any key to return to Options Menu");
  WaitKey(p);
}


}  // namespace

double SizeFromField(std::string_view text) {
  std::string digits;
  for (char ch : text)
    if (ch != ' ') digits += ch == 'd' || ch == 'D' ? 'E' : ch;
  const double v = std::strtod(digits.c_str(), nullptr);
  if (!std::isfinite(v)) return v > 0 ? HUGE_VAL : -HUGE_VAL;
  return std::nearbyint(v);
}

void MemoryLimits(Program& p) {
  TextScreen& t = p.machine.text;
  Keyboard& keys = p.machine.keyboard;
  const ColourRoles& c = p.colours;
  ShowFigures(p);

  t.SetColour(c.key, 0);
  t.PrintAt(15, 12, "Do you wish to change size of data vectors? (y/n) ===> ");
  if (AskYesNo(t, keys) == 'N') return;

  t.SetColour(c.key, 0);
  t.PrintAt(17, 9, "Enter new size for data vector (<16000; =0 no change) ===> ");
  const double points = SizeFromField(EditField(t, keys, c, 17, 68, 5, NumericMode).text);
  t.SetColour(c.key, 0);
  t.PrintAt(19, 9, "Enter new size for +- vector (<16000; =0 no change)   ===> ");
  const double limits = SizeFromField(EditField(t, keys, c, 19, 68, 5, NumericMode).text);

  if (points >= SizeLimit || limits >= SizeLimit) {
    Refuse(p, "Sizes must be below 16000");
    return;
  }
  const int newPoints = points > 0 ? static_cast<int>(points) : 0;
  const int newLimits = limits > 0 ? static_cast<int>(limits) : 0;
  if (!CanAllocate(newPoints, newLimits)) {
    Refuse(p, "Not enough memory for vectors of these sizes");
    return;
  }
  if (newPoints == 0 && newLimits == 0) return;
  if (!MayDiscardGraph(p, "Discard it for the new sizes? (y/n) ===> ")) return;

  Graph& g = p.graph;
  if (newPoints > 0) g.ResizePoints(newPoints);
  if (newLimits > 0) g.ResizeLimits(newLimits);
  p.GraphDefined = false;
  g.ResetGraph();
}

}  // namespace velgra
