// SDL2 is loaded only when a window opens: the program itself does not name it (nor what it
// brings) among the libraries loaded at start, and says in one line when it cannot be loaded.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

#ifdef VELGRA_BINARY
std::string Output(const std::string& command, int* status) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  *status = pclose(p);
  return out;
}

TEST(WindowLibrary, IsNotAmongTheProgramsNeededLibraries) {
  int status = -1;
  const std::string dynamic = Output("readelf -d '" VELGRA_BINARY "' 2>&1", &status);
  ASSERT_EQ(status, 0) << dynamic;
  std::vector<std::string> needed;
  std::istringstream lines(dynamic);
  for (std::string line; std::getline(lines, line);)
    if (line.find("(NEEDED)") != std::string::npos) needed.push_back(line);
  ASSERT_FALSE(needed.empty()) << "no NEEDED entries read from\n" << dynamic;
  for (const std::string& line : needed)
    for (const char* name : {"SDL", "X11", "xcb", "wayland", "pulse", "dbus", "asound"})
      EXPECT_EQ(line.find(name), std::string::npos) << line;
}

TEST(WindowLibrary, MissingLibraryIsOneLineAndStatusOne) {
  int status = -1;
  const std::string out =
      Output("DISPLAY=:0 VELGRA_SDL2_LIBRARY=/nonexistent/libSDL2-missing.so '" VELGRA_BINARY
             "' --window 2>&1 </dev/null",
             &status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(out.find('\n'), out.size() - 1) << out;
  EXPECT_EQ(
      out.rfind("velgra: --window needs SDL2 (libSDL2-2.0.so.0, Debian package libsdl2-2.0-0): ",
                0),
      0u)
      << out;
  EXPECT_NE(out.find("/nonexistent/libSDL2-missing.so"), std::string::npos) << out;  // dlerror's
}
#endif

}  // namespace
