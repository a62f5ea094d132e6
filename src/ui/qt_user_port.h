#pragma once
// The person, reached through Qt: message boxes, the input box, the status
// bar, the warning log, the event pump and the clocks.
#include <QStringList>
#include <functional>

#include "numerics/user_port.h"

class QWidget;

namespace qel::ui {

class QtUserPort : public UserPort {
 public:
  // parent: the window the boxes belong to (none before it exists).
  explicit QtUserPort(QWidget* parent = nullptr) : parent_(parent) {}
  void setParent(QWidget* parent) { parent_ = parent; }

  // Where the status text and the whole warning log (newest first) go.
  std::function<void(const QString&)> onStatus;
  std::function<void(const QStringList&)> onWarnings;

  MsgAnswer messageBox(const Text& prompt, const Text& title, MsgButtons buttons, MsgIcon icon) override;
  void prependWarning(const Text& entry) override;
  void prependWholeWarning(const std::string& utf8) override;
  Text inputBox(const Text& prompt, const Text& title, const Text& defaultText) override;
  void setStatusText(const Text& text) override;
  void pumpEvents() override;
  double now() override;
  double timer() override;
  LocaleSeparators localeSeparators() override;
  // The clipboard emptied, then this plain text put on it.
  void setClipboardText(const Text& text);

  const QStringList& warnings() const { return warnings_; }

 private:
  QWidget* parent_;
  QStringList warnings_;  // newest first
};

// The title a box gets when the caller gives none.
inline constexpr const char* kDefaultBoxTitle = "QelOmbix";

}  // namespace qel::ui
