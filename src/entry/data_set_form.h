#pragma once
// The forms that set a data set's drawing attributes: PLOT FILE DATA and PLOT KEYBOARD DATA OR
// ADD ARROW for a new set, and CHANGE DATA SET CHARACTERISITICS for an existing one.
#include "forms/colour_roles.h"
#include "model/graph.h"
#include "platform/keyboard.h"
#include "platform/os.h"
#include "platform/text_screen.h"

namespace velgra {

struct DataSetFormResult {
  int endKey = 0;  // scan::F1 (accept) or scan::F10 (abort)
  int errors =
      0;  // fields whose last check failed; 0 after F10 in DataSetForm, 1 in ChangeDataSetForm
};

// Edits the new record `work`, which the caller starts as a copy of the last data set (the
// template when there is none; Graph::NewDataSetRecord). keyboard: the keyboard data / arrow
// form, which sets the record up for typed points ("*", "kybd", no curve); otherwise the file
// form, which asks for a data file that exists and its structure. On F10 `work` is as on entry.
DataSetFormResult DataSetForm(TextScreen& screen, Keyboard& keys, const ColourRoles& colours,
                              Os& os, const GraphSetup& setup, DataSet& work, bool keyboard,
                              int maxPen = MaxPenNumber);

// Edits pen, line code, size and curve of `work`, a copy of data set n of graph. On F1 an
// arrow's head is recomputed in the graph's points from the new size (the caller copies `work`
// back into record n). On F10 `work` is as on entry.
DataSetFormResult ChangeDataSetForm(TextScreen& screen, Keyboard& keyboard,
                                    const ColourRoles& colours, Graph& graph, DataSet& work, int n);

}  // namespace velgra
