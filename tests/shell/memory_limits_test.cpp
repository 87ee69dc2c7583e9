#include "shell/memory_limits.h"

#include <gtest/gtest.h>

#include <tuple>

#include "shell/shell_rig.h"

namespace velgra::shelltest {
namespace {

// A program whose graph holds something, so that discarding it shows.
struct Used {
  Rig rig;
  Program p{rig.machine, {}};
  Used() {
    p.GraphDefined = true;
    p.graph.DataSetCount = 2;
    p.graph.CaptionCount = 1;
    p.graph.LimitCount = 5;
    p.graph.FreePoints = 100;
    p.graph.FreeLimits = 495;
  }
  void ExpectKept() const {
    EXPECT_TRUE(p.GraphDefined);
    EXPECT_EQ(p.graph.DataSetCount, 2);
    EXPECT_EQ(p.graph.CaptionCount, 1);
    EXPECT_EQ(p.graph.LimitCount, 5);
    EXPECT_EQ(p.graph.FreePoints, 100);
    EXPECT_EQ(p.graph.MaxPoints, 5000);
    EXPECT_EQ(p.graph.MaxLimits, 500);
  }
  void ExpectDiscarded() const {
    EXPECT_FALSE(p.GraphDefined);
    EXPECT_EQ(p.graph.DataSetCount, 0);
    EXPECT_EQ(p.graph.CaptionCount, 0);
    EXPECT_EQ(p.graph.LimitCount, 0);
    EXPECT_EQ(p.graph.FreePoints, p.graph.MaxPoints);
    EXPECT_EQ(p.graph.FreeLimits, p.graph.MaxLimits);
  }
};

TEST(MemoryLimits, ShowsTheFiguresAndTheCapacities) {
  Rig rig;
  rig.Keys({AltM});
  EXPECT_EQ(rig.Run(), 1003);  // waiting for the answer to the question
  EXPECT_EQ(rig.At(3, 28, 23), "AVAILABLE UNUSED MEMORY");
  EXPECT_EQ(rig.Fg(3, 28), 10);
  const std::pair<int, std::string> labels[] = {
      {5, "Free memory for strings (bytes) ="},
      {6, "Free memory for non-string arrays (bytes) ="},
      {7, "Free Memory for stack space (bytes) ="},
      {9, "Max. no. of data = "},
      {10, "Max no. of +- limits = "},
      {11, "Max. no. of data sets = "},
      {12, "Max no. of captions = "},
  };
  for (const auto& [row, label] : labels) {
    EXPECT_EQ(rig.At(row, 15, static_cast<int>(label.size())), label);
    EXPECT_EQ(rig.Fg(row, 15), 14);
  }
  EXPECT_EQ(rig.At(5, 64, 9), " 1234567 ");
  EXPECT_EQ(rig.At(6, 64, 9), " 1234567 ");
  EXPECT_EQ(rig.At(7, 64, 7), " 65000 ");
  EXPECT_EQ(rig.Fg(5, 65), 15);
  const std::tuple<int, std::string, std::string> values[] = {
      {9, " 5000 ", " 5000 "}, {10, " 500 ", " 500 "}, {11, " 40 ", " 40 "}, {12, " 30 ", " 30 "}};
  for (const auto& [row, max, unused] : values) {
    EXPECT_EQ(rig.At(row, 40, static_cast<int>(max.size())), max) << row;
    EXPECT_EQ(rig.At(row, 55, 8), "unused =") << row;
    EXPECT_EQ(rig.At(row, 64, static_cast<int>(unused.size())), unused) << row;
    EXPECT_EQ(rig.Fg(row, 41), 15);
    EXPECT_EQ(rig.Fg(row, 55), 14);
  }
  EXPECT_EQ(rig.At(15, 12, 55), "Do you wish to change size of data vectors? (y/n) ===> ");
  EXPECT_EQ(rig.Fg(15, 12), 11);
}

TEST(MemoryLimits, UnusedCountsFollowTheGraph) {
  Rig rig;
  Program p(rig.machine, {});
  p.graph.DataSetCount = 1;
  p.graph.CaptionCount = 4;
  p.graph.FreePoints = 4990;
  EXPECT_TRUE(Rig::RanOut([&] { MemoryLimits(p); }));
  EXPECT_EQ(rig.At(11, 64, 4), " 39 ");
  EXPECT_EQ(rig.At(12, 64, 4), " 26 ");
  EXPECT_EQ(rig.At(9, 64, 6), " 4990 ");
}

TEST(MemoryLimits, NoKeepsEverything) {
  Used u;
  u.rig.Type("n");
  MemoryLimits(u.p);
  u.ExpectKept();
}

TEST(MemoryLimits, NewPointSizeKeepsTheErrorBarSizeAndEmptiesTheGraph) {
  Used u;
  u.rig.Type("y8000");
  u.rig.Keys({Enter});
  u.rig.Type("0");
  u.rig.Keys({Enter});
  MemoryLimits(u.p);
  EXPECT_EQ(u.p.graph.MaxPoints, 8000);
  EXPECT_EQ(u.p.graph.points.X.size(), 8003u);
  EXPECT_EQ(u.p.graph.points.Y.size(), 8003u);
  EXPECT_EQ(u.p.graph.MaxLimits, 500);
  EXPECT_EQ(u.p.graph.limits.lowerX.size(), 501u);
  u.ExpectDiscarded();
  EXPECT_EQ(u.p.graph.FreePoints, 8000);
  EXPECT_EQ(u.rig.At(17, 9, 59), "Enter new size for data vector (<16000; =0 no change) ===> ");
  EXPECT_EQ(u.rig.At(19, 9, 59), "Enter new size for +- vector (<16000; =0 no change)   ===> ");
  EXPECT_EQ(u.rig.At(17, 68, 5), "8000 ");
}

TEST(MemoryLimits, ZeroTwiceChangesNothing) {
  for (const bool saved : {true, false}) {
    SCOPED_TRACE(saved);
    Used u;
    u.p.GraphSaved = saved;
    u.rig.Type("Y");
    u.rig.Keys({Enter, Enter});
    MemoryLimits(u.p);
    u.ExpectKept();
    EXPECT_EQ(u.p.graph.points.X.size(), 5003u);
    EXPECT_EQ(u.p.GraphSaved, saved);
    EXPECT_EQ(u.rig.text.BeepCount(), 0);
  }
}

// An unsaved graph is discarded for new sizes only after the quit command's warning.
TEST(MemoryLimits, UnsavedGraphIsDiscardedOnlyWhenTheUserAgrees) {
  for (const char* answer : {"n", "y"}) {
    SCOPED_TRACE(answer);
    Used u;
    u.p.GraphSaved = false;
    u.rig.Type("y8000");
    u.rig.Keys({Enter, Enter});
    u.rig.Type(answer);
    MemoryLimits(u.p);
    EXPECT_EQ(u.rig.At(10, 20, 41), "WARNING: present graph has not been saved");
    EXPECT_EQ(u.rig.Fg(10, 20), 12);
    EXPECT_EQ(u.rig.At(13, 20, 41), "Discard it for the new sizes? (y/n) ===> ");
    EXPECT_EQ(u.rig.text.BeepCount(), 1);
    if (std::string(answer) == "n") {
      u.ExpectKept();
      EXPECT_EQ(u.p.graph.points.X.size(), 5003u);
    } else {
      u.ExpectDiscarded();
      EXPECT_EQ(u.p.graph.MaxPoints, 8000);
    }
  }
}

TEST(MemoryLimits, SavedGraphIsDiscardedWithoutAQuestion) {
  Used u;
  u.rig.Type("y0");
  u.rig.Keys({Enter});
  u.rig.Type("20");
  u.rig.Keys({Enter});
  MemoryLimits(u.p);
  EXPECT_EQ(u.p.graph.MaxLimits, 20);
  u.ExpectDiscarded();
  EXPECT_EQ(u.rig.keyboard.Pending(), 0u);
  EXPECT_EQ(u.rig.text.BeepCount(), 0);
}

TEST(MemoryLimits, ErrorBarSizeIsRoundedAndApplied) {
  Used u;
  u.rig.Type("y0");
  u.rig.Keys({Enter});
  u.rig.Type("12.5");  // rounds to even
  u.rig.Keys({Enter});
  MemoryLimits(u.p);
  EXPECT_EQ(u.p.graph.MaxPoints, 5000);
  EXPECT_EQ(u.p.graph.MaxLimits, 12);
  EXPECT_EQ(u.p.graph.limits.upperY.size(), 13u);
  u.ExpectDiscarded();
}

TEST(MemoryLimits, SizesOf16000OrMoreAreRefusedBeforeAnythingIsDiscarded) {
  for (const auto& [points, limits] : {std::pair{"16000", "0"}, std::pair{"8000", "20000"},
                                      std::pair{"1E9", "5"}}) {
    SCOPED_TRACE(std::string(points) + " " + limits);
    Used u;
    u.rig.Type("y");
    u.rig.Type(points);
    u.rig.Keys({Enter});
    u.rig.Type(limits);
    u.rig.Keys({Enter});
    EXPECT_TRUE(Rig::RanOut([&] { MemoryLimits(u.p); }));  // the refusal waits for a key
    EXPECT_EQ(u.rig.At(21, 9, 25), "Sizes must be below 16000");
    EXPECT_EQ(u.rig.Fg(21, 9), 12);
    EXPECT_EQ(u.rig.text.BeepCount(), 1);
    u.ExpectKept();
    EXPECT_EQ(u.p.graph.points.X.size(), 5003u);
  }
}

TEST(MemoryLimits, SizeFieldValues) {
  EXPECT_EQ(SizeFromField(""), 0);
  EXPECT_EQ(SizeFromField("  "), 0);
  EXPECT_EQ(SizeFromField("8000"), 8000);
  EXPECT_EQ(SizeFromField(" 80 0"), 800);
  EXPECT_EQ(SizeFromField("2.5"), 2);
  EXPECT_EQ(SizeFromField("3.5"), 4);
  EXPECT_EQ(SizeFromField("1E4"), 10000);
  EXPECT_EQ(SizeFromField("-5"), -5);
  EXPECT_EQ(SizeFromField("12-3"), 12);
  EXPECT_EQ(SizeFromField("E"), 0);
  EXPECT_GE(SizeFromField("9E999"), 16000);
}

}  // namespace
}  // namespace velgra::shelltest
