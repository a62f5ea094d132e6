#pragma once
// The geometry's boxes over one run. The rebuild of the automatically
// rotating primitives at every rotation step meets the same faults of their
// lines again, step after step: a box shows once per run, and the times
// after only go to the warning log with a leading "_".
#include <set>

#include "engine/core/line_lead_port.h"
#include "numerics/user_port.h"

namespace qel {

class RepeatsOncePerRun final : public ForwardingPort {
 public:
  // shown: what the run's builds have shown (kept in the geometry's state; a
  // full build clears it). A full build shows everything and keeps it. A
  // rebuild shows a box (OK, OK-Cancel or Abort-Retry-Ignore) only when no
  // build of the run has shown it, numbers aside (a step's angle changes
  // them); another time it logs the box and gives the answer that goes on (OK,
  // Ignore), and the abort prompt that follows it is not asked. A warning
  // entry met again gets its "_". lead: the port that names the line, whose
  // lead is part of what tells boxes apart.
  RepeatsOncePerRun(UserPort& inner, std::set<Text>& shown, bool rebuild, const LineLeadPort& lead)
      : ForwardingPort(inner), shown_(shown), rebuild_(rebuild), lead_(lead) {}

  MsgAnswer messageBox(const Text& prompt, const Text& title, MsgButtons buttons, MsgIcon icon) override;
  void prependWarning(const Text& entry) override;

 private:
  // True the first time the run meets what the key stands for, or in a full build.
  bool firstTime(const Text& kind, const Text& text);

  std::set<Text>& shown_;
  bool rebuild_;
  const LineLeadPort& lead_;
  bool lastBoxLogged_ = false;
};

}  // namespace qel
