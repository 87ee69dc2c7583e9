#pragma once
// Graph files for tests: in-memory files, the small graph that holds every line kind, and a
// directory of its own for each test.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/runtime_error.h"
#include "model/graph.h"
#include "model/graph_file.h"
#include "platform/os.h"
#include "support/memory_text.h"

namespace velgra {

// ---- in-memory files ----

inline std::string Written(const Graph& g) {
  StringWriter w;
  WriteGraphFile(w, g);
  return w.text;
}

inline Graph ReadInto(Graph staging, const std::string& text) {
  StringReader r(text);
  ReadGraphFile(r, staging);
  return staging;
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

inline std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

// The text with line n (from 1) replaced.
inline std::string WithLine(const std::string& text, std::size_t n, const std::string& line) {
  std::vector<std::string> lines = Lines(text);
  lines.at(n - 1) = line;
  return Joined(lines);
}

inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void Spit(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Every part of the model the file restores, field by field.
inline ::testing::AssertionResult SameModel(const Graph& a, const Graph& b) {
  auto fail = [] { return ::testing::AssertionFailure(); };
  if (!(a.setup == b.setup)) return fail() << "settings differ";
  if (a.DataSetCount != b.DataSetCount || a.CaptionCount != b.CaptionCount ||
      a.LimitCount != b.LimitCount || a.FreePoints != b.FreePoints || a.FreeLimits != b.FreeLimits)
    return fail() << "counts differ";
  for (int k = 0; k <= a.MaxDataSets; ++k)
    if (!(a.dataSet(k) == b.dataSet(k))) return fail() << "data set " << k << " differs";
  for (int k = 0; k <= a.MaxCaptions; ++k)
    if (!(a.caption(k) == b.caption(k))) return fail() << "caption " << k << " differs";
  for (std::size_t i = 0; i < a.points.X.size(); ++i)
    if (a.points.X[i] != b.points.X[i] || a.points.Y[i] != b.points.Y[i]) return fail() << "point " << i << " differs";
  const LimitStore &p = a.limits, &q = b.limits;
  for (std::size_t i = 0; i < p.lowerX.size(); ++i)
    if (p.lowerX[i] != q.lowerX[i] || p.upperX[i] != q.upperX[i] || p.lowerY[i] != q.lowerY[i] ||
        p.upperY[i] != q.upperY[i])
      return fail() << "limit " << i << " differs";
  return ::testing::AssertionSuccess();
}

// ---- the small graph with every line kind ----

inline DataSet& AddSet(Graph& g, std::int16_t source, std::int16_t pen, std::int16_t lineCode,
                std::int16_t curve, std::string_view structure, std::string_view file,
                const std::vector<std::pair<float, float>>& points) {
  DataSet& d = g.NewDataSetRecord();
  d.source = source;
  d.pen = pen;
  d.lineCode = lineCode;
  d.curveCode = curve;
  d.structureText = structure;
  d.fileName = file;
  const int s = g.NextPointIndex();
  for (std::size_t i = 0; i < points.size(); ++i) {
    g.points.X[static_cast<std::size_t>(s) + i] = points[i].first;
    g.points.Y[static_cast<std::size_t>(s) + i] = points[i].second;
  }
  g.CommitDataSet(static_cast<int>(points.size()));
  return g.dataSet(g.DataSetCount);
}

inline Graph SmallGraph() {
  Graph g;
  GraphSetup& s = g.setup;
  s.frameWidth = 15;
  s.frameHeight = 12.5f;
  s.gridChoice = "Y";
  s.pens = {0, 3, 2, 4, 5, 6, 7};
  s.yAxisType = 2;
  s.yTicFigures = 2;
  s.yLabelStep = 2;
  s.xMin = 0, s.xMax = 10, s.yMin = 1, s.yMax = 1000, s.xInc = 2, s.yInc = 0;
  s.xMinText = "0", s.xMaxText = "10", s.yMinText = "1", s.yMaxText = "1000", s.xIncText = "2";
  s.topCharWidth = 2, s.topCharHeight = 3.5f, s.topSizeText = "2%,3.5%";
  s.xLabel = "Time (\\m s)";
  s.yLabel = "Counts ^3_";
  s.topTitle = "Decay of \"A\"";
  s.bottomTitle = "run 7";
  s.axisWindow = s.pickWindow = AxisWindow{0, 10, 0, 3};
  s.screenFrame = FrameCorners{80, 600, 40, 440};
  s.UnitScaleX = 1.0f / 3.0f;  // needs nine digits
  s.UnitScaleY = 2.5f;
  s.UserWindow = UserWindowRect{0, 7500, -300, 6000};

  DataSet& bars = AddSet(g, data_source::File, 2, line_code::Circle, curve_code::None, "+-y",
                         "decay.dat", {{1, 900}, {2, 400}, {3, 170}});
  bars.sizeA = 1.5f, bars.sizeB = 0, bars.sizeText = "1.5%";
  g.limits.lowerX[1] = 1, g.limits.upperX[1] = 1, g.limits.lowerY[1] = 870, g.limits.upperY[1] = 930;
  g.limits.lowerX[2] = 2, g.limits.upperX[2] = 2, g.limits.lowerY[2] = 380, g.limits.upperY[2] = 420;
  g.limits.lowerX[3] = 3, g.limits.upperX[3] = 3, g.limits.lowerY[3] = 157, g.limits.upperY[3] = 183;
  // A copy of the set before: its firstLimit stays, unused, as the forms leave it.
  AddSet(g, data_source::Keyboard, 3, line_code::Solid, curve_code::CubicSpline, "kybd", "*",
         {{1.5f, 600}, {4.5f, 80}});
  DataSet& arrow = AddSet(g, data_source::Keyboard, 2, line_code::Solid, curve_code::Arrow, "kybd",
                          "*", {{6, 500}, {4, 200}, {4.25f, 260}, {3.75f, 250}});
  arrow.sizeA = 3, arrow.sizeText = "3";
  AddSet(g, data_source::Function, 5, 2, curve_code::None, "eqn", "1000/3^(X/5)",
         {{0, 1000}, {5, 1000.0f / 3}, {10, 1000.0f / 9}});

  Caption& c1 = g.NewCaptionRecord();
  c1.pen = 4, c1.anchorX = 5, c1.anchorY = 300, c1.justification = "LB";
  c1.text = "\\t = \"1.2 s\"";
  g.CommitCaption();
  Caption& c2 = g.NewCaptionRecord();
  c2.pen = 2, c2.charWidth = 2, c2.charHeight = 3, c2.widthText = "2%", c2.heightText = "3%";
  c2.anchorX = .5f, c2.anchorY = 2, c2.justification = "RT", c2.text = "Counts \\a^2_";
  g.CommitCaption();
  return g;
}

// A directory of its own for each test.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "velgra-grf-XXXXXX").string();
    path = std::string(mkdtemp(tmpl.data())) + "/";
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path, ec);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(path)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  std::string path;
};

}  // namespace velgra
