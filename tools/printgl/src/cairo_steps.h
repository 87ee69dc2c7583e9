#pragma once
// The outputs drawn through cairo (PCX, PNG, SVG, PDF and the terminal preview), as steps the run
// of printgl calls. They live apart so that the printgl most runs start (EPS and measuring runs)
// loads no cairo: it hands these formats to printgl-cairo, which holds them.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "layout.h"
#include "options.h"
#include "plotter.h"

namespace printgl {

struct CairoSteps {
  bool (*bitmapSize)(const Layout& l, const Options& o, int& width, int& height, std::string& why);
  // Writes a PCX or PNG of width x height pixels; `run` runs the plot again into the sink given
  // (false when it could not) and comes before any pixel is drawn.
  bool (*writeBitmap)(std::FILE* f, const Drawing& d, const Layout& l, const Options& o, int width, int height,
                      const std::function<bool(InkSink&)>& run);
  bool (*writeVectorPage)(std::FILE* f, const Drawing& d, const Layout& l, const Options& o, bool pdf);
  bool (*showPreview)(const Drawing& d, const Layout& l, const Options& o, bool wait, const std::string& png);
};

// The steps, in the library that links cairo.
extern const CairoSteps kCairoSteps;

// Whether the run these options ask for needs cairo.
bool NeedsCairo(const Options& o);

// Runs printgl as RunPrintgl does; without `cairo` a format that needs it returns HandOff, for the
// caller to pass the run on to a printgl that has cairo.
inline constexpr int HandOff = -1;
int RunPrintglWith(const std::vector<std::string>& args, std::FILE* out, std::FILE* err, const CairoSteps* cairo);

}  // namespace printgl
