#pragma once
// The spectrum file: per spectrum step its angle and the sputtering summary
// table, written while the spectrum runs.
#include "engine/driver/result_context.h"
#include "engine/driver/run_stamp.h"
#include "numerics/result_file.h"

namespace qel {

class SpectrumFile {
 public:
  explicit SpectrumFile(ResultFilesContext& ctx);

  // Forms the name from the stamp and takes it (TakeResultName) into
  // currentFileName, opens the file and writes the trace header.
  void open(const RunStamp& stamp);
  // "SPECTRUM for angle" and the summary table of quantity 19 of this step.
  void step(double angle);
  // "SPECTRUM completed at angle": the step repeated the previous angle.
  void completed(double angle);
  void close();

 private:
  ResultFilesContext& ctx_;
  ResultFileOutput file_;
  OutputSink sink_;
};

}  // namespace qel
