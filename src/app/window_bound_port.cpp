#include "app/window_bound_port.h"

#include <utility>

#include "numerics/vb_error.h"

namespace qel::app {

WindowBoundPort::WindowBoundPort(UserPort& inner, std::function<bool()> windowGone)
    : ForwardingPort(inner), windowGone_(std::move(windowGone)) {}

void WindowBoundPort::endIfWindowGone() const {
  if (windowGone_ && windowGone_()) throw AbortRequested{};
}

MsgAnswer WindowBoundPort::messageBox(const Text& prompt, const Text& title, MsgButtons buttons, MsgIcon icon) {
  endIfWindowGone();
  return ForwardingPort::messageBox(prompt, title, buttons, icon);
}

Text WindowBoundPort::inputBox(const Text& prompt, const Text& title, const Text& defaultText) {
  endIfWindowGone();
  return ForwardingPort::inputBox(prompt, title, defaultText);
}

}  // namespace qel::app
