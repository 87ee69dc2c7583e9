// printgl: turns an HP-GL plot into EPS, PCX, PNG, SVG or PDF, or shows it on the terminal. This
// one writes EPS and measures; the formats drawn through cairo go on to printgl-cairo, so that
// the runs VELGRA makes most often start without loading cairo and what it pulls in.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cairo_steps.h"
#include "printgl.h"

namespace {

// printgl-cairo beside this program (a build tree) or in its libexec directory (installed).
std::vector<std::string> CairoPrograms() {
  char self[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return {};
  std::string dir(self, static_cast<std::size_t>(n));
  dir.erase(dir.rfind('/') + 1);
  return {dir + "printgl-cairo", dir + "../libexec/velgra/printgl-cairo"};
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const int status = printgl::RunPrintglWith(args, stdout, stderr, nullptr);
  if (status != printgl::HandOff) return status;
  int why = ENOENT;
  for (const std::string& program : CairoPrograms()) {
    ::execv(program.c_str(), argv);
    if (errno != ENOENT) why = errno;
  }
  std::fprintf(stderr, "printgl: cannot run printgl-cairo: %s\n", std::strerror(why));
  return printgl::ExitOutput;
}
