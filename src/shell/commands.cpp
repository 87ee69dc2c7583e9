#include "shell/commands.h"

#include "entry/data_reader.h"
#include "entry/caption_form.h"
#include "entry/data_set_form.h"
#include "entry/function_form.h"
#include "entry/graph_file_dialog.h"
#include "entry/keyboard_entry.h"
#include "entry/lists.h"
#include "entry/settings_form.h"
#include "output/plot_menu.h"
#include "render/caption_text.h"
#include "render/cross_hairs.h"
#include "render/curves.h"
#include "render/data_set_draw.h"
#include "render/screen_graph.h"
#include "shell/music.h"

namespace velgra {

void GraphSetupCommand(Program& p) {
  Machine& m = p.machine;
  const int key = RunSettingsCommand(m.text, m.keyboard, p.colours, p.graph, p.GraphDefined);
  if (key != scan::F1 && key != scan::F2) return;
  // A new setup always puts up a fresh screen graph, with the kept data sets redrawn on it.
  ScreenGraph(m.graphics, p.display, p.graph.setup);
  p.GraphDefined = true;
  DrawAllItems(p);
  SwitchScreen(p, true);
  p.GraphSaved = false;
}

namespace {

void Message(Program& p, int row, int col, int colour, std::string_view text) {
  p.machine.text.SetColour(colour, 0);
  p.machine.text.PrintAt(row, col, text);
}

// The spline check: equal x values cannot take a cubic spline, so the set is drawn without it.
void SplineCheck(Program& p, int set) {
  DataSet& d = p.graph.dataSet(set);
  if (d.curveCode != curve_code::CubicSpline) return;
  // Sorted by x first; the spline itself compares axis units, where distinct x may meet.
  if (!CheckEqualX(p.graph, set) && !SplineXRepeats(p.graph, set)) return;
  ClearText(p);
  Message(p, 10, 16, p.colours.error, "At least two x-values equal -- cannot spline fit");
  Message(p, 12, 23, p.colours.error, "Will plot data without spline fit");
  Message(p, 16, 27, p.colours.prompt, "Press any key to continue");
  p.machine.text.Beep();
  d.curveCode = curve_code::None;
  WaitKey(p);
}

// The show-fit flag for one drawing; a run-time error in a fit must not leave it set for the
// drawings after the error trap.
class ShowFitScope {
 public:
  explicit ShowFitScope(Program& p) : p_(p) { p_.ShowFit = true; }
  ~ShowFitScope() { p_.ShowFit = false; }
  ShowFitScope(const ShowFitScope&) = delete;
  ShowFitScope& operator=(const ShowFitScope&) = delete;

 private:
  Program& p_;
};

}  // namespace

bool DataSetRoomLeft(Program& p, std::string_view lastLine) {
  if (p.graph.DataSetCount < p.graph.MaxDataSets) return true;
  ClearText(p);
  p.machine.text.Beep();
  Message(p, 10, 16, 15, "Cannot add another data set -- Start a new plot");
  Message(p, 12, 18, 15, lastLine);
  WaitKey(p);
  return false;
}

void ShowNewDataSet(Program& p, int set) {
  SplineCheck(p, set);
  // The set is drawn below, over everything; where that drawing only sets pixels, drawing it
  // with the rest first would be work nobody sees.
  const bool fitShown = p.ShowFit;
  SwitchScreen(p, false, !fitShown && DrawsOnlyPixels(p.graph, set) ? set : 0);
  {
    ShowFitScope fit(p);
    ScreenCanvas canvas{p.machine.graphics, p.display, p.machine.sound};
    DrawDataSetScreen(canvas, p.graph, set, false, &p.machine.keyboard);
    SwitchScreen(p, true);
  }
  p.GraphSaved = false;
}

void SaveCommand(Program& p) {
  Machine& m = p.machine;
  const bool failed = SaveOrRetrieve(m.text, m.keyboard, p.colours, m.os, p.graph, p.graphFile,
                                     false, p.CommandFileGiven);
  if (!failed) p.GraphSaved = true;
}

void RetrieveCommand(Program& p) {
  Machine& m = p.machine;
  if (SaveOrRetrieve(m.text, m.keyboard, p.colours, m.os, p.graph, p.graphFile, true,
                     p.CommandFileGiven))
    return;
  ScreenGraph(m.graphics, p.display, p.graph.setup);
  p.GraphDefined = true;
  p.ShowFit = false;
  p.GraphSaved = true;
  DrawAllItems(p);
  SwitchScreen(p, true);
}

void PlotCommand(Program& p) {
  PlotSession session{p.machine,       p.colours,    p.graph,
                      p.GraphDefined,  p.ProgramDir, p.PenWidthOption,
                      p.graphFile,     p.plot,       ParseMusic(PlotterTune)};
  PlotOutput(session);
}

namespace {

// The data-set form on a work copy of the next record; false when nothing is to be read.
bool NewDataSetForm(Program& p, bool keyboard) {
  Machine& m = p.machine;
  if (!DataSetRoomLeft(p, "Press any key to return to Options Menu . . .")) return false;
  DataSet work = p.graph.NewDataSetRecord();
  const DataSetFormResult form = DataSetForm(m.text, m.keyboard, p.colours, m.os, p.graph.setup,
                                             work, keyboard, p.graph.MaxPen);
  p.graph.dataSet(p.graph.DataSetCount + 1) = work;
  if (form.errors >= 1) {
    ClearText(p);
    m.text.Beep();
    Message(p, 10, 28, p.colours.error, "Entry error in Data Menu");
    Message(p, 14, 21, p.colours.prompt, "Press any key to return to Options Menu");
    WaitKey(p);
    return false;
  }
  return form.endKey != scan::F10;
}

}  // namespace

void KeyboardDataCommand(Program& p) {
  Machine& m = p.machine;
  if (!NewDataSetForm(p, true)) return;
  const int before = p.graph.DataSetCount;
  if (p.graph.dataSet(before + 1).curveCode == curve_code::Arrow) {
    ArrowCommand(p);
    return;
  }
  const int status = KeyboardDataEntry(m.text, m.keyboard, p.colours, m.os, p.graph);
  if (status >= 1) {
    ClearText(p);
    m.text.Beep();
    Message(p, 10, 10, p.colours.error,
            "Data input error -- Press any key to return to Options Menu");
    WaitKey(p);
    return;
  }
  // No pairs typed: nothing was added.
  if (p.graph.DataSetCount > before) ShowNewDataSet(p, p.graph.DataSetCount);
}

void ArrowCommand(Program& p) {
  Machine& m = p.machine;
  ScreenCanvas canvas{m.graphics, p.display, m.sound};
  const int errors =
      DefineArrow(canvas, m.text, m.keyboard, CrossHairColours{p.colours.key, p.colours.input},
                  p.graph, [&p] { SwitchScreen(p, false); });
  if (errors >= 1) return;
  ShowNewDataSet(p, p.graph.DataSetCount);
}

void CaptionCommand(Program& p) {
  Machine& m = p.machine;
  Graph& g = p.graph;
  if (g.CaptionCount >= g.MaxCaptions) {
    ClearText(p);
    m.text.Beep();
    Message(p, 10, 8, p.colours.error,
            "Cannot add another caption -- Erase old caption or start a new plot");
    Message(p, 12, 18, p.colours.prompt, "Press and key to return to Options Menu . . .");
    WaitKey(p);
    return;
  }
  ScreenCanvas canvas{m.graphics, p.display, m.sound};
  const int key = CaptionEntry(m.text, m.keyboard, p.colours, canvas, g, g.CaptionCount + 1, 0,
                               [&p] { SwitchScreen(p, false); });
  if (key != scan::F1) return;
  g.CommitCaption();
  SwitchScreen(p, false);
  DrawCaptionScreen(m.graphics, p.display, g.setup, g.caption(g.CaptionCount), false);
  SwitchScreen(p, true);
  p.GraphSaved = false;
}

void CaptionListCommand(Program& p) {
  Machine& m = p.machine;
  Graph& g = p.graph;
  const int n = CaptionList(m.text, m.keyboard, p.colours, g);
  if (n >= 1) {
    SwitchScreen(p, false);
    DrawCaptionScreen(m.graphics, p.display, g.setup, g.caption(n), true);
    RemoveCaption(g, n);
    p.GraphSaved = false;
    SwitchScreen(p, true);
    return;
  }
  if (n == 0) return;
  // F10 puts the caption back as it was, its anchor included.
  ScreenCanvas canvas{m.graphics, p.display, m.sound};
  const int key = CaptionEntry(m.text, m.keyboard, p.colours, canvas, g, -n, scan::F3,
                               [&p] { SwitchScreen(p, false); });
  if (key != scan::F1) return;
  RedrawGraph(p);
  p.GraphSaved = false;
}

void FunctionCommand(Program& p) {
  Machine& m = p.machine;
  if (!DataSetRoomLeft(p, "Press and key to return to Options Menu . . .")) return;
  const FunctionFormResult form = FunctionPlotForm(m.text, m.keyboard, p.colours, p.graph);
  if (form.errors >= 1) {
    ClearText(p);
    m.text.Beep();
    Message(p, 10, 29, p.colours.error, "Error in Function Menu");
    Message(p, 14, 21, p.colours.prompt, "Press any key to return to Options Menu");
    WaitKey(p);
    return;
  }
  if (form.endKey == scan::F10) return;
  // Function curves show no fit report.
  SwitchScreen(p, false);
  ScreenCanvas canvas{m.graphics, p.display, m.sound};
  DrawDataSetScreen(canvas, p.graph, p.graph.DataSetCount, false);
  SwitchScreen(p, true);
  p.GraphSaved = false;
}

void DataSetListCommand(Program& p) {
  Machine& m = p.machine;
  const int n = DataSetList(m.text, m.keyboard, p.colours, p.display, p.graph);
  if (n >= 1) {
    SwitchScreen(p, false);
    ScreenCanvas canvas{m.graphics, p.display, m.sound};
    DrawDataSetScreen(canvas, p.graph, n, true);
    RemoveDataSet(p.graph, n);
    SwitchScreen(p, true);
    p.GraphSaved = false;
    return;
  }
  if (n == 0) return;
  const int set = -n;
  DataSet work = p.graph.dataSet(set);
  const DataSetFormResult form =
      ChangeDataSetForm(m.text, m.keyboard, p.colours, p.graph, work, set);
  p.graph.dataSet(set) = work;
  if (form.endKey != scan::F1) return;
  if (form.errors >= 1) {
    ClearText(p);
    Message(p, 10, 10, p.colours.error, "Bad entry in Data Edit Menu -- Returning to Options Menu");
    Message(p, 16, 27, p.colours.prompt, "Press any key to continue");
    m.text.Beep();
    WaitKey(p);
    return;
  }
  SplineCheck(p, set);
  {
    ShowFitScope fit(p);
    RedrawGraph(p);
  }
  p.GraphSaved = false;
}

void DataFileCommand(Program& p) {
  Machine& m = p.machine;
  if (!NewDataSetForm(p, false)) return;

  const int before = p.graph.DataSetCount;
  DataFileFault fault;
  const int status = ReadDataFile(p.graph, m.os, m.text, p.colours, &fault);
  const bool added = p.graph.DataSetCount > before;
  if (status >= 1) {
    ClearText(p);
    m.text.Beep();
    Message(p, 10, 9, p.colours.error,
            "Error in Data File -- Press any key to return to Options Menu");
    // Where and why, centred on the row below.
    std::string cause = (fault.line > 0 ? "Line " + std::to_string(fault.line) + ": " : "") + fault.reason;
    if (cause.size() > 78) cause.resize(78);
    Message(p, 12, 41 - static_cast<int>(cause.size()) / 2, p.colours.prompt, cause);
    WaitKey(p);
    // A file cut to the free space is in the graph all the same: show it like any new set.
    if (!added) return;
  }
  ShowNewDataSet(p, p.graph.DataSetCount);
}

}  // namespace velgra
