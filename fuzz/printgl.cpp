// printgl's HP-GL reader and plotter on a plot file, then the layout, the report and a writer:
// EPS, or by the file's size a small PCX, PNG or SVG.
#include <cstdio>

#include "cairo_render.h"
#include "cairo_steps.h"
#include "eps_writer.h"
#include "hpgl_reader.h"
#include "layout.h"
#include "options.h"
#include "pcx_writer.h"
#include "plotter.h"
#include "printgl.h"
#include "report.h"

using namespace printgl;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::FILE* sink = std::fopen("/dev/null", "w");
  const std::string text(reinterpret_cast<const char*>(data), size);
  Drawing drawing;
  try {
    drawing = RunPlot(text);
  } catch (const HpglError& e) {
    HpglReader(text).Position(e.offset());
    return 0;
  }
  if (drawing.commands == 0) return 0;
  Options o;
  o.plotFile = "FUZZ.PGL";
  o.dpiX = o.dpiY = 10;  // small pictures: the drawing is the point, not the pixels
  const Layout layout = MakeLayout(drawing, o);
  switch (size % 4) {
    case 0:
      WriteEps(sink, drawing, layout, o, o.plotFile);
      break;
    case 1:
    case 2: {
      int width = 0, height = 0;
      std::string why;
      if (!BitmapSize(layout, o, width, height, why)) break;
      o.format = size % 4 == 1 ? Format::Pcx : Format::Png;
      // The bitmap is drawn from a second run of the plot, as printgl draws it.
      kCairoSteps.writeBitmap(sink, drawing, layout, o, width, height, [&](InkSink& ink) {
        RunPlot(text, ink);
        return true;
      });
      break;
    }
    case 3:
      WriteVectorPage(sink, drawing, layout, o, false);
      break;
  }
  Report(drawing, layout, o, "FUZZ.EPS");
  return 0;
}
