#pragma once
// The PLOT FUNCTION form: pen, number of x values, line type and a function y(x), sampled
// between the x-axis limits and added to the graph as a data set drawn as a cubic spline.
#include "forms/colour_roles.h"
#include "model/graph.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"

namespace velgra {

struct FunctionFormResult {
  int endKey = 0;  // scan::F1 (accept) or scan::F10 (abort)
  int errors = 0;  // 1: F1 while a field was in error or the function had no good calculation
};

// Runs the form on graph (the caller has checked that a data-set record is free). Leaving the
// function field calculates the points; F1 with every field valid and the points calculated
// for the count shown adds one data set (source 1, "eqn", cubic spline) after the last one.
// F10 adds nothing. A fault in the calculation (RuntimeError 5 or 6) leaves the form at once
// and adds nothing.
FunctionFormResult FunctionPlotForm(TextScreen& screen, Keyboard& keyboard,
                                    const ColourRoles& colours, Graph& graph);

}  // namespace velgra
