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

class LineLeadPort final : public UserPort {
 public:
  explicit LineLeadPort(UserPort& port) : port_(port) {}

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
    return port_.messageBox(led(prompt), title, buttons, icon);
  }
  void prependWarning(const Text& entry) override { port_.prependWarning(entry); }
  Text inputBox(const Text& prompt, const Text& title, const Text& defaultText) override {
    return port_.inputBox(prompt, title, defaultText);
  }
  void setStatusText(const Text& text) override { port_.setStatusText(text); }
  void pumpEvents() override { port_.pumpEvents(); }
  double now() override { return port_.now(); }
  double timer() override { return port_.timer(); }
  LocaleSeparators localeSeparators() override { return port_.localeSeparators(); }

 private:
  UserPort& port_;
  Text lead_;
};

}  // namespace qel
