#include "entry/graph_file_dialog.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/fixed_text.h"
#include "forms/field_editor.h"
#include "model/graph_file.h"

namespace velgra {
namespace {

constexpr int kFieldRow = 10, kFieldColumn = 35, kFieldWidth = 40;

struct Dialog {
  TextScreen& t;
  Keyboard& k;
  const ColourRoles& c;
  Os& os;
};

// Column where a text of this length starts when centred on the screen.
int CentredColumn(std::size_t length) {
  const double column = std::nearbyint(40.0 - static_cast<double>(length) / 2.0);
  return column < 1 ? 1 : static_cast<int>(column);
}

void BlankMessageRow(Dialog& d) {
  d.t.SetColour(d.c.prompt, 0);
  d.t.PrintAt(12, 13, std::string(65, ' '));
}

// The file name typed, or nothing after F10.
std::optional<std::string> AskFileName(Dialog& d, const std::string& proposal, bool retrieve) {
  TextScreen& t = d.t;
  t.SetColour(d.c.prompt, 0);
  t.Clear();
  t.SetColour(d.c.key, 0);
  t.PrintAt(20, 17, "Press F10 to abort and return to Options Menu");
  t.SetColour(d.c.prompt, 0);
  t.PrintAt(8, 25, retrieve ? "RETRIEVE GRAPH FROM A DISK FILE" : "   SAVE GRAPH IN A DISK FILE");
  t.SetColour(d.c.heading, 0);
  t.PrintAt(kFieldRow, 5, "Enter file specification ===> ");
  // A proposal wider than the field could only be taken cut short.
  if (proposal.size() <= static_cast<std::size_t>(kFieldWidth)) t.Print(proposal);

  for (;;) {
    // File names keep the case they are typed in.
    const FieldEdit e = EditField(t, d.k, d.c, kFieldRow, kFieldColumn, kFieldWidth, TextMode);
    if (e.endKey == scan::F10) return std::nullopt;
    const std::string spec(TrimLeft(e.text));
    if (e.endKey != 0 || spec.empty()) {
      t.Beep();
      continue;
    }
    const FileType type = d.os.TypeOf(spec);
    // A pipe would hang the open and a device would be replaced: only plain files are taken.
    if (type == FileType::Directory || type == FileType::Other) {
      t.Beep();
      t.SetColour(d.c.error, 0);
      t.PrintAt(12, 13, "Not a regular file --- reenter specification or press F-10");
      continue;
    }
    const bool exists = type == FileType::Regular;
    if (retrieve) {
      if (exists) {
        BlankMessageRow(d);
        return spec;
      }
      t.Beep();
      t.SetColour(d.c.error, 0);
      t.PrintAt(12, 13, "File not found --- reenter specification or press F-10");
      continue;
    }
    if (!exists) {
      BlankMessageRow(d);
      return spec;
    }
    t.Beep();
    t.SetColour(d.c.error, 0);
    t.PrintAt(12, 13, "File already exists  -- may it be overwritten? (y/n)");
    t.Locate(12, 68);
    if (AskYesNo(t, d.k) == 'Y') return spec;
    t.SetColour(d.c.key, 0);
    t.PrintAt(12, 13, "       Reenter file specification or press F10             ");
  }
}

// The first item of the file lacks "VELGRA": true when the user wants it read all the same.
bool ReadWithoutHeader(Dialog& d, const std::string& spec) {
  TextScreen& t = d.t;
  t.SetColour(d.c.error, 0);
  t.Clear();
  t.Beep();
  t.PrintAt(7, 31, "**** WARNING ****");
  t.PrintAt(10, CentredColumn(spec.size()), spec);
  t.PrintAt(11, 19, "may not be a proper Graph Definition File");
  t.PrintAt(12, 14, "or may be one created by an earlier version of VELGRA");
  t.SetColour(d.c.key, 0);
  t.PrintAt(15, 15, "Do you want to continue and read file? (Y/N) ===> ");
  t.SetColour(d.c.input, 0);
  t.Locate(15, 65);
  return AskYesNo(t, d.k) == 'Y';
}

std::string FirstLineOf(Os& os, const std::string& spec) {
  const std::unique_ptr<TextReader> in = os.OpenRead(spec);
  return in->AtEnd() ? std::string() : in->ReadLine();
}

void PrintCentred(TextScreen& t, int row, std::string_view text) {
  t.PrintAt(row, CentredColumn(text.size()), text.substr(0, 80));
}

// The file could not be taken: why, and that the graph in memory is as it was.
void ShowUnreadable(Dialog& d, const std::string& spec, const GraphFileError& e) {
  TextScreen& t = d.t;
  t.SetColour(d.c.error, 0);
  t.Clear();
  t.Beep();
  PrintCentred(t, 8, e.kind == GraphFileError::TooLarge ? "This graph does not fit the present memory limits"
                                                : "This file cannot be read as a Graph Definition File");
  PrintCentred(t, 10, spec);
  PrintCentred(t, 12, e.what());
  if (e.kind == GraphFileError::TooLarge) PrintCentred(t, 13, "(Alt-M shows the memory limits)");
  PrintCentred(t, 15, "The present graph has not been changed");
  t.SetColour(d.c.prompt, 0);
  t.PrintAt(18, 21, "Press any key to return to Options Menu");
  (void)d.k.Wait();
}

// The stores were made larger to take the file.
void ShowEnlarged(Dialog& d, const std::string& spec, const Graph& graph) {
  TextScreen& t = d.t;
  t.SetColour(d.c.prompt, 0);
  t.Clear();
  PrintCentred(t, 8, "The memory limits have been enlarged to fit this graph");
  PrintCentred(t, 10, spec);
  PrintCentred(t, 12, "Max. no. of data = " + std::to_string(graph.MaxPoints) +
                          "    Max no. of +- limits = " + std::to_string(graph.MaxLimits));
  t.SetColour(d.c.key, 0);
  t.PrintAt(18, 28, "Press any key to continue");
  (void)d.k.Wait();
}

}  // namespace

bool SaveOrRetrieve(TextScreen& screen, Keyboard& keyboard, const ColourRoles& colours, Os& os,
                    Graph& graph, GraphFileName& file, bool retrieve, bool& commandFileGiven) {
  Dialog d{screen, keyboard, colours, os};
  if (!(retrieve && commandFileGiven)) {
    const std::string proposal = file.spec.empty() ? std::string() : ProposedSpec(file, retrieve);
    const std::optional<std::string> typed = AskFileName(d, proposal, retrieve);
    if (!typed) return true;
    file = SplitGraphFileName(*typed);
  }
  const std::string& spec = file.spec;
  if (retrieve) commandFileGiven = false;

  if (!retrieve) {
    screen.SetColour(colours.prompt, 0);
    screen.PrintAt(14, 28, "Saving Graph Data . . .");
    if (graph.DataSetCount == 0) {
      graph.LimitCount = 0;
      graph.FreeLimits = graph.MaxLimits;
    }
    SaveGraphFile(os, spec, graph);
    return false;
  }

  if (!HasGraphHeader(FirstLineOf(os, spec)) && !ReadWithoutHeader(d, spec)) return true;
  screen.SetColour(colours.prompt, 0);
  screen.Clear();
  screen.PrintAt(14, 28, "Reading Graph Data . . .");
  try {
    if (RetrieveGraphFile(os, spec, graph).storesEnlarged) ShowEnlarged(d, spec, graph);
  } catch (const GraphFileError& e) {
    ShowUnreadable(d, spec, e);
    return true;
  }
  return false;
}

}  // namespace velgra
