#pragma once
// The save and retrieve dialogs for graph files (F6 and Ctrl-F6).
#include "forms/colour_roles.h"
#include "model/graph.h"
#include "model/graph_file_name.h"
#include "platform/keyboard.h"
#include "platform/os.h"
#include "platform/text_screen.h"

namespace velgra {

// F6 (retrieve false) and Ctrl-F6 (retrieve true). Returns failed: true when the user aborted
// (F10, "N" to the header warning) or the file could not be read as a graph (a message has been
// shown and the graph is untouched); false when the graph was saved or replaced. A successful
// dialog makes the typed file name the current name. With commandFileGiven a retrieve takes
// the current name without a dialog, and commandFileGiven becomes false. File system failures
// are RuntimeErrors for the error trap.
bool SaveOrRetrieve(TextScreen& screen, Keyboard& keyboard, const ColourRoles& colours, Os& os,
                    Graph& graph, GraphFileName& file, bool retrieve, bool& commandFileGiven);

}  // namespace velgra
