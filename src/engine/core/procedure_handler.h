#pragma once
// The error report of the database procedures that own a handler: a few
// run-time errors pass silently, a subscript error is announced first, and
// the error box can be silenced for the rest of the call with Ignore.
#include <exception>
#include <set>
#include <string>

#include "numerics/user_port.h"
#include "numerics/vb_types.h"

namespace qel {

class ProcedureHandler {
 public:
  // faultText is the procedure's error text with its trailing blank
  // ("Error fautea_... "); the error box's title is the same text trimmed.
  ProcedureHandler(UserPort& port, const Text& faultText);

  // How the handler of a per-cell loop announces a subscript error before its
  // error box: an information box, or the warning routine.
  enum class SubscriptNotice { InfoBox, Warning };

  // The handler of a procedure that loops over cells, with its own subscript
  // notice text and error-box title. An error met again in the same call (same
  // number and description) is only logged, so one bad input does not bring
  // up a box for every cell.
  ProcedureHandler(UserPort& port, const Text& subscriptText, SubscriptNotice notice, const Text& title);

  // Reports one caught error. Abort throws AbortRequested.
  void report(const std::exception& e);

 private:
  UserPort& port_;
  Text faultText_;
  bool silenced_ = false;
  bool perCell_ = false;
  SubscriptNotice notice_ = SubscriptNotice::InfoBox;
  Text title_;
  std::set<std::string> met_;
};

}  // namespace qel
