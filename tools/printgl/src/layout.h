#pragma once
// Where the drawing lands on the output: the page orientation, the view of the sheet in inches
// (y up, origin at the page's lower left corner), the drawing's ink extent, and the part of the
// view that is written out (the page, or the window of /L with its margins).
#include "options.h"
#include "plotter.h"

namespace printgl {

struct Box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  double Width() const { return x1 - x0; }
  double Height() const { return y1 - y0; }
};

struct Layout {
  bool portrait = false;       // the output page
  double pageWidth = 0, pageHeight = 0;  // inches
  double ax = 0, bx = 0, cx = 0;  // view x = ax * sheet x + bx * sheet y + cx
  double ay = 0, by = 0, cy = 0;  // view y = ay * sheet x + by * sheet y + cy
  bool hasInk = false;
  Box ink;              // with the pen widths
  bool offPage = false;  // ink beyond the page (whole-page output grows to hold it)
  bool windowed = false;
  Box window;           // the /L window
  double marginX = 0, marginY = 0;
  Box frame;            // what is written out

  double ViewX(double sx, double sy) const { return ax * sx + bx * sy + cx; }
  double ViewY(double sx, double sy) const { return ay * sx + by * sy + cy; }
};

// Throws UsageError when --trim makes a window beyond the /L limits.
Layout MakeLayout(const Drawing& drawing, const Options& options);

// The window --trim gives: the one VELGRA's trimmed EPS and PCX get from the measuring run's
// report, the extent plus 0.05 inch each way, with margins of 0.05 inch (none for a PCX on a
// landscape page). `inked` is a layout with the drawing's extent.
Window TrimmedWindow(const Layout& inked, Format format);

}  // namespace printgl
