/*
 * Checks how a path is cut into name and extension, and how a plot file's path yields a graph
 * file's.
 */
#include "model/graph_file_name.h"

#include <gtest/gtest.h>

#include <string>

namespace velgra {
namespace {

TEST(SplitGraphFileName, NameBeforeTheFirstPointOfTheLastComponent) {
  // Points in directory names don't count: "../my.plots/Fig.grf" is cut after Fig.
  const GraphFileName splits[] = {
      {"TEST.GRF", "TEST", "GRF"}, {"a.b.c", "a", "b.c"}, {"notes", "notes", ""},
      {"../my.plots/Fig.grf", "../my.plots/Fig", "grf"}, {"./run", "./run", ""}, {".hidden", "", "hidden"},
  };
  for (const GraphFileName& s : splits) EXPECT_EQ(SplitGraphFileName(s.spec), s) << s.spec;
}

TEST(GraphNameFromPlotFile, NameBeforeTheFirstPointOfTheLastComponent) {
  // The spec gets .GRF, while the last field keeps the plot file's own extension, PGL.
  EXPECT_EQ(GraphNameFromPlotFile("plots/FIG1.PGL"), (GraphFileName{"plots/FIG1.GRF", "plots/FIG1", "PGL"}));
  EXPECT_EQ(GraphNameFromPlotFile("./v1.2/fig.eps"), (GraphFileName{"./v1.2/fig.GRF", "./v1.2/fig", "eps"}));
  EXPECT_EQ(GraphNameFromPlotFile("a.b.c"), (GraphFileName{"a.GRF", "a", "b.c"}));
  EXPECT_EQ(GraphNameFromPlotFile("out/plot"), (GraphFileName{"out/plot.GRF", "out/plot", ""}));
}

}  // namespace
}  // namespace velgra
