#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "platform/os.h"

namespace velgra {
namespace {

class OsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/velgra-os-XXXXXX";
    dir_ = mkdtemp(tmpl);
    dir_ += "/";
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  int CodeOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const RuntimeError& e) {
      return e.code();
    }
    return 0;
  }
  PosixOs os_;
  std::string dir_;
};

TEST_F(OsTest, WritesCrLfAndReadsBothLineEnds) {
  auto w = os_.OpenWrite(dir_ + "a.txt");
  w->WriteLine("one");
  w->WriteLine(" two ");
  w->Close();
  EXPECT_EQ(Slurp(dir_ + "a.txt"), "one\r\n two \r\n");

  std::ofstream(dir_ + "b.txt", std::ios::binary) << "x\r\ny\nlast";
  auto r = os_.OpenRead(dir_ + "b.txt");
  EXPECT_EQ(r->ReadLine(), "x");
  EXPECT_EQ(r->ReadLine(), "y");
  EXPECT_FALSE(r->AtEnd());
  EXPECT_EQ(r->ReadLine(), "last");
  EXPECT_TRUE(r->AtEnd());
  EXPECT_EQ(CodeOf([&] { r->ReadLine(); }), errc::InputPastEnd);
}

TEST_F(OsTest, FailuresBecomeClassicCodes) {
  EXPECT_EQ(CodeOf([&] { os_.OpenRead(dir_ + "missing.dat"); }), errc::FileNotFound);
  EXPECT_EQ(CodeOf([&] { os_.OpenRead(dir_); }), errc::PathFileAccess);
  EXPECT_EQ(CodeOf([&] { os_.OpenRead(""); }), errc::BadFileName);
  EXPECT_EQ(CodeOf([&] { os_.DeleteFile(dir_ + "missing.dat"); }), errc::FileNotFound);
  EXPECT_EQ(CodeOf([&] { os_.OpenWrite(dir_ + "no/such/dir/x"); }), errc::FileNotFound);
  if (geteuid() != 0) {  // root writes anywhere
    mkdir((dir_ + "ro").c_str(), 0555);
    EXPECT_EQ(CodeOf([&] { os_.OpenWrite(dir_ + "ro/x.grf"); }), errc::PermissionDenied);
  }
}

TEST_F(OsTest, DiskFullIsReportedAtTheLatestOnClose) {
  if (!os_.FileExists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  EXPECT_EQ(CodeOf([&] {
              auto w = os_.OpenWrite("/dev/full");
              w->WriteLine("data");
              w->Close();
            }),
            errc::DiskFull);
}

// Texts to a regular file are gathered into blocks: what arrives is every text in order, across
// block edges and with texts larger than a block, and a file that cannot grow (here: a size
// limit) is still reported, at the latest on Close.
TEST_F(OsTest, GatheredWritesKeepEveryByteAndTheirFailures) {
  std::string expected;
  {
    auto w = os_.OpenWrite(dir_ + "big.txt");
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
      const std::string text = i == 9000 ? std::string(150000, 'L') : std::to_string(random());
      w->Write(text);
      expected += text;
    }
    w->Close();
  }
  EXPECT_EQ(Slurp(dir_ + "big.txt"), expected);

  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 100000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const int code = CodeOf([&] {
    auto w = os_.OpenWrite(dir_ + "limited.txt");
    for (int i = 0; i < 30000; ++i) w->WriteLine("0123456789");
    w->Close();
  });
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(code, errc::DiskFull);
}

TEST_F(OsTest, FileExistsDeleteAndRename) {
  std::ofstream(dir_ + "f") << "1";
  EXPECT_TRUE(os_.FileExists(dir_ + "f"));
  EXPECT_FALSE(os_.FileExists(dir_));  // a directory is not a file
  os_.RenameFile(dir_ + "f", dir_ + "g");
  EXPECT_FALSE(os_.FileExists(dir_ + "f"));
  os_.DeleteFile(dir_ + "g");
  EXPECT_FALSE(os_.FileExists(dir_ + "g"));
}

TEST_F(OsTest, RunsArgumentVectorsWithoutAShell) {
  // A shell would expand the ";" and the "$"; an argument vector hands them over as they are.
  int rc = os_.Run({"printf", "%s|", "a b;echo hacked", "$HOME"}, dir_ + "out.txt");
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(Slurp(dir_ + "out.txt"), "a b;echo hacked|$HOME|");
  EXPECT_EQ(os_.Run({"false"}), 1);
  EXPECT_EQ(os_.Run({dir_ + "no-such-program"}), 127);
}

// A work file or a program's output file is emptied only when it holds something: truncating an
// empty file made ext4 write it out at its close, on every plot. The time stamp shows a truncation.
TEST_F(OsTest, WorkAndOutputFilesAreEmptiedOnlyWhenTheyHoldSomething) {
  const std::vector<std::function<void(const std::string&)>> opens = {
      [&](const std::string& path) { os_.OpenWorkFile(path)->Close(); },
      [&](const std::string& path) { ASSERT_EQ(os_.Run({"true"}, path), 0); }};
  for (const auto& open : opens) {
    const std::string empty = dir_ + "empty", full = dir_ + "full";
    std::ofstream(empty).close();
    std::ofstream(full) << "an old report that is longer";
    const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, empty.c_str(), past, 0), 0);
    open(empty);
    open(full);
    struct stat st {};
    ASSERT_EQ(stat(empty.c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
    EXPECT_EQ(Slurp(full), "");
  }
  // What the program writes replaces all of a longer old text.
  std::ofstream(dir_ + "out.txt") << "0123456789 an old report";
  ASSERT_EQ(os_.Run({"printf", "new"}, dir_ + "out.txt"), 0);
  EXPECT_EQ(Slurp(dir_ + "out.txt"), "new");
}

// The output file is never followed through a link, and a pipe nobody reads does not hold the
// program up: the run is refused (127).
TEST_F(OsTest, OutputThroughALinkOrIntoAnUnreadPipeIsRefused) {
  std::ofstream(dir_ + "victim") << "kept";
  ASSERT_EQ(symlink((dir_ + "victim").c_str(), (dir_ + "link").c_str()), 0);
  EXPECT_EQ(os_.Run({"printf", "x"}, dir_ + "link"), 127);
  EXPECT_EQ(Slurp(dir_ + "victim"), "kept");
  ASSERT_EQ(mkfifo((dir_ + "fifo").c_str(), 0600), 0);
  EXPECT_EQ(os_.Run({"printf", "x"}, dir_ + "fifo"), 127);
}

TEST_F(OsTest, ProgramDirEndsInSlashAndMemoryFiguresArePositive) {
  std::string d = os_.ProgramDir();
  ASSERT_FALSE(d.empty());
  EXPECT_EQ(d.back(), '/');
  EXPECT_EQ(os_.CurrentDir().back(), '/');
  auto m = os_.Memory();
  EXPECT_GT(m.available, 0);
  EXPECT_GT(m.freeStack, 0);
}

}  // namespace
}  // namespace velgra

namespace velgra {
namespace {

TEST_F(OsTest, OnlyRegularFilesAreReadAndLongLinesAreCapped) {
  int code = 0;
  try {
    os_.OpenRead("/dev/zero");
  } catch (const RuntimeError& e) {
    code = e.code();
  }
  EXPECT_EQ(code, errc::PathFileAccess);
  {
    std::ofstream out(dir_ + "long.txt", std::ios::binary);
    out << std::string(TextReader::MaxLineLength + 10, 'x') << "\nnext\n";
  }
  auto r = os_.OpenRead(dir_ + "long.txt");
  EXPECT_EQ(r->ReadLine().size(), TextReader::MaxLineLength);
  EXPECT_EQ(r->ReadLine(), "next");
}

// Lines of every length and both line ends, read by blocks: a CR LF split between two blocks, a
// line across several blocks, a lone CR inside a line, an empty last line and one without an end.
TEST_F(OsTest, ReadsLinesAcrossBlockBoundaries) {
  std::vector<std::string> lines = {std::string((1 << 16) - 1, 'a'), "", std::string(70000, 'b')};
  std::mt19937 random(5);
  for (int i = 0; i < 3000; ++i) {
    std::string line(random() % 200, 'c');
    for (char& ch : line) ch = static_cast<char>('0' + random() % 40);
    if (i % 97 == 0 && !line.empty()) line[line.size() / 2] = '\r';
    lines.push_back(line);
  }
  lines.push_back("");
  lines.push_back("last");
  std::string content;
  for (std::size_t i = 0; i < lines.size(); ++i)
    content += lines[i] + (i + 1 == lines.size() ? "" : i % 3 == 0 ? "\r\n" : "\n");
  std::ofstream(dir_ + "blocks.txt", std::ios::binary) << content;

  auto r = os_.OpenRead(dir_ + "blocks.txt");
  std::string line = "left over";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i % 2 == 0) {
      ASSERT_TRUE(r->NextLine(line)) << i;
    } else {
      ASSERT_FALSE(r->AtEnd()) << i;
      line = r->ReadLine();
    }
    ASSERT_EQ(line, lines[i]) << i;
  }
  EXPECT_TRUE(r->AtEnd());
  EXPECT_FALSE(r->NextLine(line));
  EXPECT_EQ(CodeOf([&] { r->ReadLine(); }), errc::InputPastEnd);

  // The same through views, mixed with copies: a view into the block and one of the spare line
  // (a line that crosses a block) both read as the copy does.
  auto viewed = os_.OpenRead(dir_ + "blocks.txt");
  std::string spare = "left over";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view view;
    if (i % 5 == 4) {
      ASSERT_TRUE(viewed->NextLine(line)) << i;
      view = line;
    } else {
      ASSERT_TRUE(viewed->NextLineView(view, spare)) << i;
    }
    ASSERT_EQ(view, lines[i]) << i;
  }
  std::string_view view;
  EXPECT_FALSE(viewed->NextLineView(view, spare));

  std::ofstream(dir_ + "lf.txt", std::ios::binary) << "one\r\n";
  auto ended = os_.OpenRead(dir_ + "lf.txt");
  EXPECT_TRUE(ended->NextLine(line));
  EXPECT_EQ(line, "one");
  EXPECT_TRUE(ended->AtEnd());  // a line end closing the file starts no empty line
}

}  // namespace
}  // namespace velgra
