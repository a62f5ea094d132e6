#include "engine/core/procedure_handler.h"

#include <utility>

#include "numerics/passed_over_errors.h"
#include "numerics/vb_error.h"
#include "numerics/vb_text.h"
#include "numerics/warning_log.h"

namespace qel {

ProcedureHandler::ProcedureHandler(UserPort& port, Options options) : port_(port), options_(std::move(options)) {}

ProcedureHandler::ProcedureHandler(UserPort& port, const Text& faultText)
    : ProcedureHandler(port, Options{.subscriptText = faultText, .title = Trim(faultText)}) {}

void ProcedureHandler::report(const std::exception& e, const Text& lead) {
  const auto* vb = dynamic_cast<const VbError*>(&e);
  if (vb != nullptr && IsPassedOverError(*vb)) return;
  if (options_.perCell) {
    const std::string key = std::to_string(vb != nullptr ? vb->number() : 0) + " " + e.what();
    if (!met_.insert(key).second) {
      port_.prependWarning("_" + options_.title + " " + e.what());
      return;
    }
  }
  if (IsSubscriptError(e)) {
    switch (options_.notice) {
      case SubscriptNotice::InfoBox:
        port_.messageBox(options_.subscriptText, Text(), MsgButtons::OK, MsgIcon::Information);
        break;
      case SubscriptNotice::PlainBox:
        port_.messageBox(options_.subscriptText, Text(), MsgButtons::OK, MsgIcon::None);
        break;
      case SubscriptNotice::Warning:
        PetiteErreur(port_, options_.subscriptText);
        break;
    }
  }
  if (silenced_) return;
  const MsgAnswer answer =
      port_.messageBox(lead + e.what(), options_.title, MsgButtons::AbortRetryIgnore, MsgIcon::None);
  if (answer == MsgAnswer::Abort) {
    if (!options_.abortThroughWarning) throw AbortRequested{};
    silenced_ = false;
    PetiteErreur(port_, Text());
  }
  if (answer == MsgAnswer::Ignore) silenced_ = true;
}

}  // namespace qel
