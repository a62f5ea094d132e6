#pragma once
// The port as a model line's build sees it: every box shown while the line is
// read or built begins with the line's name ("line 4 (BusPlusX): "), so the
// person knows which line of the sheet it speaks of. The abort prompt that
// follows a box is the question about it and stays as it is; the warning log
// and everything else pass through unchanged.
#include <utility>

#include "numerics/user_port.h"
#include "numerics/warning_log.h"

namespace qel {

class LineLeadPort final : public ForwardingPort {
 public:
  explicit LineLeadPort(UserPort& port) : ForwardingPort(port) {}

  // The text the boxes begin with ("line 4 (BusPlusX):"), one blank between
  // it and the box's own text; empty while no line is built.
  void setLead(Text lead) { lead_ = std::move(lead); }
  const Text& lead() const { return lead_; }

  // The prompt as a box shows it.
  Text led(const Text& prompt) const {
    if (lead_.empty() || prompt == kAbortPromptText) return prompt;
    const bool blank = !prompt.empty() && prompt[0] == ' ';
    return lead_ + (blank ? Text() : Text(" ")) + prompt;
  }

  MsgAnswer messageBox(const Text& prompt, const Text& title, MsgButtons buttons, MsgIcon icon) override {
    return inner().messageBox(led(prompt), title, buttons, icon);
  }

 private:
  Text lead_;
};

}  // namespace qel
