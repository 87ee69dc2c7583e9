/*
 * Splits a graph or plot file name into name part and extension and builds the names offered for
 * saving and retrieving; the name part keeps its directory.
 */
#include "model/graph_file_name.h"

#include "base/fixed_text.h"

namespace velgra {

GraphFileName SplitGraphFileName(std::string_view spec) {
  const std::size_t slash = spec.rfind('/');
  const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
  // Searching from start passes over dots in directory names: "a.b/c.d.e" gives "a.b/c" and "d.e".
  const std::size_t dot = spec.find('.', start);
  GraphFileName f;
  f.spec = std::string(spec);
  if (dot == std::string_view::npos) {
    f.name = f.spec;
  } else {
    f.name = std::string(spec.substr(0, dot));
    f.extension = std::string(spec.substr(dot + 1));
  }
  return f;
}

std::string ProposedSpec(const GraphFileName& file, bool retrieve) {
  if (!retrieve) return file.spec;
  return file.name + "." + (ToUpper(file.extension) == "GRF" ? file.extension : std::string("GRF"));
}

GraphFileName GraphNameFromPlotFile(std::string_view plotSpec) {
  GraphFileName f = SplitGraphFileName(plotSpec);
  f.spec = f.name + ".GRF";
  return f;
}

}  // namespace velgra
