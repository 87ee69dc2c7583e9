#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/number_format.h"
#include "entry/check_settings.h"
#include "model/graph_file.h"
#include "render/data_set_draw.h"
#include "render/device.h"
#include "support/graph_files.h"

namespace velgra {
namespace {

namespace fs = std::filesystem;

// The examples a new user can open.

struct Example {
  std::string name;  // examples/NAME.grf and examples/NAME.dat
  Graph graph;
  std::string data;  // the data file's text
};

// The settings as a user types them, put through the settings check and the screen layout.
void Setup(Graph& g, int xType, int yType, const char* xMin, const char* xMax, const char* xInc,
           const char* yMin, const char* yMax, const char* yInc) {
  GraphSetup& s = g.setup;
  s.xAxisType = static_cast<std::int16_t>(xType);
  s.yAxisType = static_cast<std::int16_t>(yType);
  s.xMinText = xMin, s.xMaxText = xMax, s.xIncText = xInc;
  s.yMinText = yMin, s.yMaxText = yMax, s.yIncText = yInc;
  s.xMin = std::stof(xMin), s.xMax = std::stof(xMax), s.xInc = *xInc ? std::stof(xInc) : 0;
  s.yMin = std::stof(yMin), s.yMax = std::stof(yMax), s.yInc = *yInc ? std::stof(yInc) : 0;
  TextScreen screen;
  QueueKeyboard keys;
  bool defined = false;
  EXPECT_EQ(CheckSettings(screen, keys, ColourRoles::Colour(), g, defined), 0);
  Display display;
  ApplyScreenLayout(display, s);
}

// Points as the data file's lines "x,y" give them.
std::string PointLines(const std::vector<std::pair<float, float>>& points) {
  std::string out;
  for (const auto& [x, y] : points) out += RealText(x) + "," + RealText(y) + "\r\n";
  return out;
}

DataSet& AddFileSet(Graph& g, const std::string& file, std::int16_t lineCode, std::int16_t curve,
                    std::int16_t pen, const std::vector<std::pair<float, float>>& points,
                    std::string_view structure = "1,2") {
  DataSet& d = AddSet(g, data_source::File, pen, lineCode, curve, structure, "examples/" + file, points);
  d.sizeA = IsSymbol(lineCode) ? 1.5f : 0;
  d.sizeB = 0;
  d.sizeText = IsSymbol(lineCode) ? "1.5%" : "";
  return d;
}

Caption& AddCaption(Graph& g, int pen, float x, float y, std::string_view just, std::string_view text) {
  Caption& c = g.NewCaptionRecord();
  c.pen = static_cast<std::int16_t>(pen);
  c.anchorX = x, c.anchorY = y;
  c.justification = just;
  c.text = text;
  g.CommitCaption();
  return c;
}

std::vector<Example> Examples() {
  std::vector<Example> out;
  {  // counts of a decaying source on a logarithmic axis, with error bars
    Example e{"decay", Graph{}, "# Counts of a decaying source: days, counts per second (-sigma,+sigma)\r\n"};
    Graph& g = e.graph;
    Setup(g, 1, 2, "0", "48", "8", "10", "1000", "");
    g.setup.xLabel = "Time t (d)";
    g.setup.yLabel = "Count rate (s^-1`)";
    g.setup.topTitle = "Decay of ^131`I";
    g.setup.bottomTitle = "Error bars: 1 \\s";
    std::vector<std::pair<float, float>> points;
    for (int t = 0; t <= 48; t += 4) {
      const float n = std::round(820.0f * std::exp2(-t / 8.02f));
      const float sigma = std::round(std::sqrt(n));
      points.emplace_back(static_cast<float>(t), n);
      e.data += std::to_string(t) + ", " + RealText(n) + "(-" + RealText(sigma) + "," + RealText(sigma) + ")\r\n";
    }
    AddFileSet(g, "decay.dat", line_code::Circle, curve_code::None, 2, points, "+-y");
    for (std::size_t i = 0; i < points.size(); ++i) {
      const float n = points[i].second, sigma = std::round(std::sqrt(n));
      g.limits.lowerX[i + 1] = g.limits.upperX[i + 1] = points[i].first;
      g.limits.lowerY[i + 1] = n - sigma;
      g.limits.upperY[i + 1] = n + sigma;
    }
    AddCaption(g, 3, 22, 500, "LB", "Half-life t^1/2` = 8.02 d");
    out.push_back(std::move(e));
  }
  {  // a cubic spline through measured points
    Example e{"spline", Graph{}, "# Absorbance of a dye solution: wavelength (nm), absorbance\r\n"};
    Graph& g = e.graph;
    Setup(g, 1, 1, "400", "700", "50", "0", "1.2", ".2");
    g.setup.xLabel = "Wavelength \\l (nm)";
    g.setup.yLabel = "Absorbance";
    g.setup.topTitle = "Cubic spline through the measured points";
    const std::vector<std::pair<float, float>> points = {
        {400, .112f}, {430, .185f}, {460, .342f}, {490, .611f}, {510, .874f}, {530, 1.02f},
        {550, .958f}, {570, .703f}, {600, .362f}, {640, .141f}, {680, .063f}};
    e.data += PointLines(points);
    AddFileSet(g, "spline.dat", line_code::Square, curve_code::None, 2, points);
    AddFileSet(g, "spline.dat", line_code::Solid, curve_code::CubicSpline, 3, points);
    AddCaption(g, 4, 540, 1.07f, "LB", "\\l`max^ = 530 nm");
    out.push_back(std::move(e));
  }
  {  // a least-squares polynomial of degree 2
    Example e{"polyfit", Graph{}, "# Height of a thrown ball: time (s), height (m)\r\n"};
    Graph& g = e.graph;
    Setup(g, 1, 1, "0", "4", "1", "0", "20", "5");
    g.setup.xLabel = "Time t (s)";
    g.setup.yLabel = "Height h (m)";
    g.setup.topTitle = "Least squares:  h = a + bt + ct^2`";
    const std::vector<std::pair<float, float>> points = {
        {0, 1.7f}, {.4f, 7.6f}, {.8f, 12.9f}, {1.2f, 16.4f}, {1.6f, 17.6f},
        {2, 18.2f}, {2.4f, 16.4f}, {2.8f, 13.1f}, {3.2f, 9.1f}, {3.6f, 2.7f}};
    e.data += PointLines(points);
    AddFileSet(g, "polyfit.dat", line_code::Triangle, curve_code::None, 2, points);
    AddFileSet(g, "polyfit.dat", line_code::Solid, -2, 5, points);
    AddCaption(g, 4, 1.1f, 2, "LB", "Degree 2 fit,  \\s = 0.3 m");
    out.push_back(std::move(e));
  }
  {  // a power law on two logarithmic axes, with an arrow
    Example e{"power", Graph{}, "# Power law y = 1000 x^-1.5\r\n"};
    Graph& g = e.graph;
    Setup(g, 2, 2, "1", "100", "", ".1", "1000", "");
    g.setup.xLabel = "Frequency \\n (Hz)";
    g.setup.yLabel = "Power density";
    g.setup.topTitle = "Spectrum  S(\\n) \\a \\n^-3/2`";
    std::vector<std::pair<float, float>> points;
    for (float x : {1.0f, 1.5f, 2.0f, 3.0f, 5.0f, 7.0f, 10.0f, 15.0f, 20.0f, 30.0f, 50.0f, 70.0f, 100.0f})
      points.emplace_back(x, std::stof(RealText(static_cast<float>(std::round(1000 * std::pow(x, -1.5) * 100) / 100))));
    e.data += PointLines(points);
    AddFileSet(g, "power.dat", line_code::Diamond, curve_code::None, 2, points);
    AddFileSet(g, "power.dat", 3, curve_code::BSpline, 3, points);
    DataSet& arrow = AddSet(g, data_source::Keyboard, 4, line_code::Solid, curve_code::Arrow, "kybd",
                            "*", {{25, 100}, {10.5f, 36}, {0, 0}, {0, 0}});
    arrow.sizeA = 3, arrow.sizeText = "3";
    ArrowHead(g, g.DataSetCount, 3);
    AddCaption(g, 4, 27, 100, "LM", "slope -3/2");
    out.push_back(std::move(e));
  }
  return out;
}

const std::string kExamples = std::string(VELGRA_SOURCE_DIR) + "/examples/";

TEST(Examples, AreTheWritersOutput) {
  const bool write = std::getenv("VELGRA_WRITE_EXAMPLES") != nullptr;
  for (const Example& e : Examples()) {
    const std::string graphFile = kExamples + e.name + ".grf", dataFile = kExamples + e.name + ".dat";
    if (write) {
      fs::create_directories(kExamples);
      PosixOs os;
      SaveGraphFile(os, graphFile, e.graph);
      Spit(dataFile, e.data);
    }
    EXPECT_EQ(Slurp(graphFile), Written(e.graph)) << graphFile << " (VELGRA_WRITE_EXAMPLES=1 writes it)";
    EXPECT_EQ(Slurp(dataFile), e.data) << dataFile;
  }
}

TEST(Examples, EveryExampleLoads) {
  PosixOs os;
  int loaded = 0;
  for (const auto& entry : fs::directory_iterator(kExamples)) {
    if (entry.path().extension() != ".grf") continue;
    Graph g;
    ASSERT_NO_THROW(RetrieveGraphFile(os, entry.path().string(), g)) << entry.path();
    EXPECT_TRUE(HasGraphHeader(Slurp(entry.path().string()))) << entry.path();
    EXPECT_GT(g.DataSetCount, 0) << entry.path();
    for (int k = 1; k <= g.DataSetCount; ++k) {
      const DataSet& d = g.dataSet(k);
      if (d.source != data_source::File) continue;
      // The data files sit where `velgra examples/NAME.grf`, run from the top directory, finds them.
      EXPECT_TRUE(fs::exists(std::string(VELGRA_SOURCE_DIR) + "/" + std::string(d.fileName.Trimmed())))
          << entry.path() << ": " << d.fileName.str();
    }
    ++loaded;
  }
  EXPECT_GE(loaded, 4);
}

}  // namespace
}  // namespace velgra
