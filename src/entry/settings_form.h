#pragma once
// The DEFINE/MODIFY GRAPH SETTINGS form and the settings command around it.
#include "forms/colour_roles.h"
#include "model/graph.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"

namespace velgra {

// Shows the form and edits setup in place; an invalid entry is blanked with a beep and the old
// value kept. Returns the key that ended it: 59 F1 (start a new graph), 60 F2 (keep the existing
// data) or 68 F10 (aborted: every setting the form can change is put back as on entry).
int GraphSettingsForm(TextScreen& screen, Keyboard& keyboard, const ColourRoles& colours,
                      GraphSetup& setup, int maxPen = MaxPenNumber);

// The settings command: the form and CheckSettings in turn until the setup passes or the user
// aborts; a setup that passes after F1 starts a new graph (ResetGraph). Returns 68 when aborted
// (graphDefined then tells whether an earlier check failed), else 59 or 60 with graphDefined true;
// the caller then redraws the screen graph with the data sets and captions that remain.
int RunSettingsCommand(TextScreen& screen, Keyboard& keyboard, const ColourRoles& colours,
                       Graph& graph, bool& graphDefined);

}  // namespace velgra
