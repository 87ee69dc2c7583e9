#include "shell/command_line.h"

#include <algorithm>
#include <cmath>

namespace velgra {

std::optional<GraphFileName> FileFromCommandLine(const std::vector<std::string>& words) {
  for (const std::string& word : words) {
    GraphFileName f = SplitGraphFileName(word);
    if (f.name.size() == word.size()) continue;  // no "." in the last path component
    // A last component of "." or ".." names a directory.
    const bool directory = (f.name.empty() || f.name.back() == '/') && (f.extension.empty() || f.extension == ".");
    if (directory) continue;
    f.extension.resize(std::min<std::size_t>(f.extension.size(), 3));
    f.spec = f.name + "." + f.extension;
    return f;
  }
  return std::nullopt;
}

bool CommandLineFile(Program& p) {
  const auto file = FileFromCommandLine(p.commandWords);
  if (!file) return false;
  p.graphFile = *file;
  if (p.machine.os.FileExists(file->spec)) return true;

  TextScreen& t = p.machine.text;
  t.Beep();
  ClearText(p);
  t.SetColour(p.colours.error, 0);
  t.PrintAt(10, 14, "The following command-line specified file not found");
  const double column = std::nearbyint((80.0 - static_cast<double>(file->spec.size())) / 2.0 - 1.0);
  t.PrintAt(11, std::max(1, static_cast<int>(column)), file->spec);
  t.PrintAt(13, 24, "Press any key to go to Main Menu");
  WaitKey(p);
  return false;
}

}  // namespace velgra
