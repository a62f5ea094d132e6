#pragma once
// A port for the benchmarks: answers every box with Ignore, keeps nothing but
// counts, so a stray prompt shows in the results instead of stopping the run.
#include "numerics/user_port.h"

namespace qel::bench {

class SilentPort : public UserPort {
 public:
  MsgAnswer messageBox(const Text&, const Text&, MsgButtons, MsgIcon) override {
    ++boxes;
    return MsgAnswer::Ignore;
  }
  void prependWarning(const Text&) override { ++warnings; }
  Text inputBox(const Text&, const Text&, const Text& defaultText) override { return defaultText; }
  void setStatusText(const Text&) override {}
  void pumpEvents() override {}
  double now() override { return 0; }
  double timer() override { return 0; }
  LocaleSeparators localeSeparators() override { return {".", ""}; }
  long boxes = 0, warnings = 0;
};

}  // namespace qel::bench
