// printgl-cairo: printgl with the formats drawn through cairo, which printgl hands on to it.
#include <cstdio>
#include <string>
#include <vector>

#include "printgl.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return printgl::RunPrintgl(args, stdout, stderr);
}
