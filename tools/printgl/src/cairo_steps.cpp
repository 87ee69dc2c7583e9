/*
 * Supplies the cairo drawing steps and runs printgl with them; a bitmap is first recorded as
 * strokes, then drawn and written band by band.
 */
#include "cairo_steps.h"

#include "cairo_render.h"
#include "pcx_writer.h"
#include "png_writer.h"
#include "preview.h"
#include "printgl.h"

namespace printgl {
namespace {

bool WriteBitmap(std::FILE* f, const Drawing& d, const Layout& l, const Options& o, int width, int height,
                 const std::function<bool(InkSink&)>& run) {
  InkRecording ink(l, o, width, height);
  if (!run(ink)) return false;
  // The recording holds back the newest point until it knows whether it is the last, so the final
  // stroke is complete only after this.
  ink.Finish();
  if (o.format == Format::Png) {
    PngWriter png(f, width, height);
    return DrawBands(ink, CAIRO_FORMAT_RGB24, true,
                     [&](const Surface& band, int first, int rows) { return png.AddRows(band, first, rows); }) &&
           png.Finish();
  }
  const std::vector<Rgb> colours = PenColours(o, d);
  // Rounds to whole dots an inch: 299.7 becomes 300.
  const int dx = static_cast<int>(o.dpiX + 0.5), dy = static_cast<int>(o.dpiY + 0.5);
  const bool mono = IsMonochrome(colours);
  PcxWriter pcx(f, width, height, dx, dy, mono ? std::vector<Rgb>{} : ColourPalette(colours));
  // With antialiasing off no blended shades arise that would need palette entries.
  return DrawBands(ink, mono ? CAIRO_FORMAT_A1 : CAIRO_FORMAT_RGB24, false,
                   [&](const Surface& band, int first, int rows) { return pcx.AddRows(band, first, rows); }) &&
         pcx.Finish();
}

}  // namespace

// Filled by position, so the order must match the struct's members.
const CairoSteps kCairoSteps = {BitmapSize, WriteBitmap, WriteVectorPage, ShowPreview};

int RunPrintgl(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  return RunPrintglWith(args, out, err, &kCairoSteps);
}

}  // namespace printgl
