#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "e2e/velgra_run.h"

namespace velgra::e2e {
namespace {

// F9, <G>: the proposed HPGL file is written whole, and an independent reader takes every command.
TEST(Plot, HpglFileOfAnExampleIsCompleteAndReadable) {
  VelgraRun run;
  run.WriteFile("decay.grf", Example("decay.grf"));
  EXPECT_EQ(run.Run("snap title snap graph Enter F9 \"G\" Enter Enter snap menu F10", {"decay.grf"}),
            0)
      << run.Stderr();
  ASSERT_TRUE(run.Exists("decay.PGL"));
  const std::string hpgl = run.ReadFile("decay.PGL");
  EXPECT_EQ(hpgl.substr(0, 8), "IN;CS 10");
  EXPECT_EQ(hpgl.substr(hpgl.size() - 13), "IN;PA 0, 0;\r\n");  // the closing line
  EXPECT_NE(run.Row("menu", 3).find("OPTIONS MENU"), std::string::npos);

  if (std::system("command -v hp2xx >/dev/null 2>&1") != 0) GTEST_SKIP() << "hp2xx is not installed";
  const std::string cmd = "cd '" + run.Dir() +
                          "' && hp2xx -m png -f out.png decay.PGL >hp2xx.txt 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << run.ReadFile("hp2xx.txt");
  EXPECT_NE(run.ReadFile("hp2xx.txt").find("HPGL command(s) ignored: 0"), std::string::npos)
      << run.ReadFile("hp2xx.txt");
  EXPECT_TRUE(run.Exists("out.png"));
}

}  // namespace
}  // namespace velgra::e2e
