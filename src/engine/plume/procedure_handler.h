#pragma once
// The error report of the database procedures that own a handler: a few
// run-time errors pass silently, a subscript error is announced first, and
// the error box can be silenced for the rest of the call with Ignore.
#include <exception>

#include "numerics/user_port.h"
#include "numerics/vb_types.h"

namespace qel {

class ProcedureHandler {
 public:
  // faultText is the procedure's error text with its trailing blank
  // ("Error fautea_... "); the error box's title is the same text trimmed.
  ProcedureHandler(UserPort& port, const Text& faultText);

  // Reports one caught error. Abort throws AbortRequested.
  void report(const std::exception& e);

 private:
  UserPort& port_;
  Text faultText_;
  bool silenced_ = false;
};

}  // namespace qel
