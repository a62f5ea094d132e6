#include "engine/core/procedure_handler.h"

#include <algorithm>
#include <array>

#include "numerics/vb_error.h"
#include "numerics/vb_text.h"
#include "numerics/warning_log.h"

namespace qel {

namespace {
// File, clipboard and automation errors that the engine's handlers pass over.
bool IsSilentError(const std::exception& e) {
  const auto* vb = dynamic_cast<const VbError*>(&e);
  if (vb == nullptr) return false;
  static const std::array<int, 8> kSilent{53, 52, 5, 50290, 91, 448, 75, 1004};
  return std::find(kSilent.begin(), kSilent.end(), vb->number()) != kSilent.end();
}
}  // namespace

ProcedureHandler::ProcedureHandler(UserPort& port, const Text& faultText)
    : port_(port), faultText_(faultText), title_(Trim(faultText)) {}

ProcedureHandler::ProcedureHandler(UserPort& port, const Text& subscriptText, SubscriptNotice notice, const Text& title)
    : port_(port), faultText_(subscriptText), perCell_(true), notice_(notice), title_(title) {}

void ProcedureHandler::report(const std::exception& e) {
  if (IsSilentError(e)) return;
  if (perCell_) {
    const auto* vb = dynamic_cast<const VbError*>(&e);
    const std::string key = std::to_string(vb != nullptr ? vb->number() : 0) + " " + e.what();
    if (!met_.insert(key).second) {
      port_.prependWarning("_" + title_ + " " + e.what());
      return;
    }
  }
  if (IsSubscriptError(e)) {
    if (notice_ == SubscriptNotice::Warning) {
      PetiteErreur(port_, faultText_);
    } else {
      port_.messageBox(faultText_, Text(), MsgButtons::OK, MsgIcon::Information);
    }
  }
  if (silenced_) return;
  MsgAnswer answer = port_.messageBox(e.what(), title_, MsgButtons::AbortRetryIgnore, MsgIcon::None);
  if (answer == MsgAnswer::Abort) throw AbortRequested{};
  if (answer == MsgAnswer::Ignore) silenced_ = true;
}

}  // namespace qel
