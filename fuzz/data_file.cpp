// A data file read into a set as the data-set form leaves its record, the spline check, and the
// set drawn on the screen and as a plot. The first line picks the record: x column, y column,
// structure text, line code, curve code (blanks between); the rest is the file.
#include <cstdio>
#include <sstream>

#include "entry/data_reader.h"
#include "fuzz_support.h"

using namespace velgra;

namespace {

class OneFileOs : public PosixOs {
 public:
  std::string text;
  std::unique_ptr<TextReader> OpenRead(const std::string&) override {
    return std::make_unique<StringReader>(text);
  }
  bool FileExists(const std::string&) override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Graph fresh;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t nl = input.find('\n');
  std::istringstream head(input.substr(0, nl));
  int xColumn = 1, yColumn = 2, lineCode = 7, curveCode = 0;
  std::string structure = "1,2";
  head >> xColumn >> yColumn >> structure >> lineCode >> curveCode;

  Graph graph = fresh;
  DataSet& rec = graph.NewDataSetRecord();
  rec.fileName = "DATA.DAT";
  rec.pen = 1;
  rec.xColumn = static_cast<std::int16_t>(xColumn);
  rec.yColumn = static_cast<std::int16_t>(yColumn);
  rec.structureText = structure;
  rec.lineCode = static_cast<std::int16_t>(lineCode);
  rec.curveCode = static_cast<std::int16_t>(curveCode);
  if (rec.lineCode > 0 && !IsSymbolSize(rec.lineCode, rec.sizeA, rec.sizeB)) rec.sizeA = 1, rec.sizeB = 1;
  // Only records the form lets through.
  if (!DataSetCodeFault(rec, graph.MaxPen).empty() || !DataSetSizeFault(rec).empty()) return 0;

  OneFileOs os;
  os.text = nl == std::string::npos ? std::string() : input.substr(nl + 1);
  TextScreen screen;
  ColourRoles colours;
  int status = 0;
  try {
    status = ReadDataFile(graph, os, screen, colours);
  } catch (const RuntimeError&) {
    return 0;
  }
  if (status != data_status::Complete && status != data_status::Cut) return 0;
  const int set = graph.DataSetCount;
  if (set < 1) return 0;
  const DataSet& d = graph.dataSet(set);
  if (d.curveCode == 1 || d.curveCode == -1 || d.curveCode == 3) CheckEqualX(graph, set);
  fuzz::DrawScreen(graph);
  fuzz::DrawPlot(graph);
  return 0;
}
