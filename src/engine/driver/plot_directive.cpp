#include "engine/driver/plot_directive.h"

#include "numerics/locale_parse.h"
#include "numerics/vb_text.h"

namespace qel {

PlotDirective ReadPlotDirective(Env& env, const Text& directive) {
  PlotDirective d;
  d.letter = UCase(Trim(Left(directive, 1)));
  d.number = ExcelVal(env, Variant(Trim(Mid(directive, 2)))).toDouble();
  return d;
}

void ApplyPlotDirective(const PlotDirective& d, DriverProcessState& process, RunState& run) {
  run.results.directiveLetter = d.letter;
  run.results.directiveNumber = d.number;
  if (d.letter == "L") {
    process.levelLinePrim = CLng(d.number);
  } else if (d.letter == "C") {
    process.compatRelease = CompatRelease(d.number);
  } else if (d.letter == "F") {
    run.results.formulationArg = d.number;
  } else if (d.letter == "G") {
    process.fullDumpFlag = 1;
  }
}

}  // namespace qel
