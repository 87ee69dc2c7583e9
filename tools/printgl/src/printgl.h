#pragma once
// The whole program: switches, plot, output, report.
#include <cstdio>
#include <string>
#include <vector>

#include "options.h"
#include "plotter.h"

namespace printgl {

enum ExitStatus { ExitDone = 0, ExitUsage = 1, ExitPlotFile = 2, ExitOutput = 3 };

// Runs printgl with its arguments (without the program name); the report and the usage text go
// to `out`, errors and warnings to `err`.
int RunPrintgl(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

// The colours of the pens the plot used, in pen order: the palette of a PCX.
std::vector<Rgb> PenColours(const Options& o, const Drawing& d);

// Waits for one key from the controlling terminal; returns at once when there is none.
void WaitForKey();

}  // namespace printgl
