#pragma once
// The current graph file name: what a save proposes and a retrieve offers.
#include <string>
#include <string_view>

namespace velgra {

// The file name as typed, its name part and its extension. The name part is the text before the
// first "." of the last path component, the extension the text after it; a name without
// "." is all name part with an empty extension.
struct GraphFileName {
  std::string spec, name, extension;
  friend bool operator==(const GraphFileName&, const GraphFileName&) = default;
};

// The name as typed, with its name part and extension.
GraphFileName SplitGraphFileName(std::string_view spec);

// What the dialog offers when a current name exists: for a retrieve the name part + ".GRF"
// (keeping the case of an extension that already reads GRF), for a save the whole name as typed.
std::string ProposedSpec(const GraphFileName& file, bool retrieve);

// The name a plot file gives the graph: the plot file's name part and extension, and the name
// part + ".GRF" as the whole name.
GraphFileName GraphNameFromPlotFile(std::string_view plotSpec);

}  // namespace velgra
