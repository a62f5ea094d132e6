#pragma once
// The person's port as the workbook link and its runs see it: once the main
// window is gone, no box is shown. The box's question ends the run as an
// Abort would, and the program ends with its window; the answer of the read
// that asked is dropped, as a close during the read drops it. A box already
// standing when the window is closed is the box's to answer.
#include <functional>

#include "numerics/user_port.h"

namespace qel::app {

class WindowBoundPort : public ForwardingPort {
 public:
  WindowBoundPort(UserPort& inner, std::function<bool()> windowGone);

  // Both throw AbortRequested once the window is gone.
  MsgAnswer messageBox(const Text& prompt, const Text& title, MsgButtons buttons, MsgIcon icon) override;
  Text inputBox(const Text& prompt, const Text& title, const Text& defaultText) override;

 private:
  void endIfWindowGone() const;

  std::function<bool()> windowGone_;
};

}  // namespace qel::app
