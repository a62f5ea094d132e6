#pragma once
// The error handler of an engine procedure: the passed-over run-time errors
// pass silently, a subscript error is announced first, then the error box
// offers Abort, Retry or Ignore, and Ignore silences the box for the rest of
// the call.
#include <exception>
#include <set>
#include <string>

#include "numerics/user_port.h"
#include "numerics/vb_error.h"
#include "numerics/vb_types.h"

namespace qel {

class ProcedureHandler {
 public:
  // How a subscript error is announced before the error box: an information
  // box, a box without icon, or the warning routine.
  enum class SubscriptNotice { InfoBox, PlainBox, Warning };

  struct Options {
    Text subscriptText;  // the subscript notice
    SubscriptNotice notice = SubscriptNotice::InfoBox;
    Text title;  // the error box's title
    // For procedures that loop over cells: an error met again in the same
    // call (same number and description) is only logged, so one bad input
    // does not bring up a box for every cell.
    bool perCell = false;
    // Abort un-silences the box and hands over to the warning routine with
    // an empty text, whose own Abort ends the run.
    bool abortThroughWarning = false;
  };

  ProcedureHandler(UserPort& port, Options options);

  // The database procedures' handler: faultText is the procedure's error text
  // with its trailing blank ("Error fautea_... "), shown in an information box
  // for a subscript error; the error box's title is the same text trimmed.
  ProcedureHandler(UserPort& port, const Text& faultText);

  // Reports one caught error; the error box shows lead followed by the
  // error's description. Abort throws AbortRequested.
  void report(const std::exception& e, const Text& lead = Text());

  // Runs f; a run-time error it raises is reported here and the caller goes
  // on with its next step.
  template <class F>
  void guard(F&& f) {
    try {
      f();
    } catch (const VbError& e) {
      report(e);
    }
  }

  // Ignore's silence, which a procedure may share with a check of its own.
  bool silenced() const { return silenced_; }
  void setSilenced(bool silenced) { silenced_ = silenced; }

 private:
  UserPort& port_;
  Options options_;
  bool silenced_ = false;
  std::set<std::string> met_;
};

}  // namespace qel
