#pragma once
// The ADD/MODIFY PLOT CAPTION form: pen, character size, anchor point, justification and text of
// one caption, with F2 in the anchor fields to pick the anchor on the graph screen instead.
#include <functional>

#include "forms/colour_roles.h"
#include "model/graph.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "render/data_set_draw.h"

namespace velgra {

struct CaptionFormResult {
  int endKey = 0;  // scan::F1 accept, scan::F2 pick the anchor with the cross hairs, scan::F10 abort
};

// Edits `work`, a copy of a caption record of graph. key: 0 for a new caption (work becomes a copy
// of the last caption, or of the template with the anchor at (xMin, yMin) and "LB" when there is
// none), scan::F2 when the form comes back after the cross hairs (it starts at the anchor), anything
// else for an existing caption. F1 ends the form only when the field it was pressed in is valid.
// On F10 `work` is as it was when the form began (after the new-caption set-up).
CaptionFormResult CaptionForm(TextScreen& screen, Keyboard& keyboard, const ColourRoles& colours,
                              const Graph& graph, Caption& work, int key);

// The caption commands' loop round the form: record `index` of graph is edited (key 0 for a new
// caption in record CaptionCount + 1, scan::F3 to modify an existing one) until F1 or F10. F2 shows the
// graph screen (showGraphScreen, the shell's screen switch) and runs the cross hairs in caption
// mode: the picked point becomes the anchor and the form comes back at the anchor; no pick ends
// as F10. On F10 the record is put back as it was before the loop. Returns scan::F1 or scan::F10; the caller
// counts a new caption and draws it.
int CaptionEntry(TextScreen& screen, Keyboard& keyboard, const ColourRoles& colours,
                 ScreenCanvas& canvas, Graph& graph, int index, int key,
                 const std::function<void()>& showGraphScreen);

}  // namespace velgra
