// A graph definition file: read, drawn on the screen and as a plot, then saved and retrieved,
// which must give the same file again.
#include <cstdio>
#include <cstdlib>

#include "fuzz_support.h"
#include "model/graph_file.h"

using namespace velgra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Graph fresh;  // the program's graph at start-up
  Graph graph = fresh;
  try {
    StringReader in(std::string(reinterpret_cast<const char*>(data), size));
    ReadGraphFile(in, graph);
  } catch (const GraphFileError&) {
    return 0;
  } catch (const RuntimeError&) {
    return 0;  // memory for larger stores
  }
  Graph saved = graph;  // the drawing may change the graph (sorting, arrow heads)

  StringWriter first;
  WriteGraphFile(first, saved);
  Graph back = fresh;
  try {
    StringReader again(first.text);
    ReadGraphFile(again, back);
  } catch (const GraphFileError& e) {
    std::fprintf(stderr, "a saved graph does not read back: line %d: %s\n", e.line, e.what());
    std::abort();
  }
  StringWriter second;
  WriteGraphFile(second, back);
  if (second.text != first.text) {
    std::fprintf(stderr, "a retrieved graph saves differently\n");
    std::abort();
  }

  fuzz::DrawScreen(graph);
  fuzz::DrawPlot(graph);
  return 0;
}
