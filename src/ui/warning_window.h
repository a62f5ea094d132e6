#pragma once
// The warnings window: one read-only box that keeps the warning log,
// newest first. A press on the main window's warnings memo shows it (not
// modally) and marks it "Shown"; from then on new warnings only reach it
// and the memo stays hidden.
#include <QString>
#include <QStringList>
#include <QWidget>

class QPlainTextEdit;

namespace qel::ui {

inline constexpr const char* kWarningsShownTag = "Shown";

class WarningWindow : public QWidget {
 public:
  explicit WarningWindow(QWidget* parent = nullptr);
  QPlainTextEdit* warning() const { return warning_; }
  // The window's mark: "Shown" once the memo's press showed it.
  QString Tag;

 private:
  QPlainTextEdit* warning_;
};

// The memo under the 3D view and the window, kept together.
class WarningsMemo : public QObject {
 public:
  // memo: the main window's memo; memoFrame: what shows and hides it.
  WarningsMemo(QPlainTextEdit* memo, QWidget* memoFrame, QWidget* parent);

  // The whole log, newest first, into both boxes; the memo shows while the
  // window is not marked "Shown".
  void showLog(const QStringList& newestFirst);
  // A press on the memo.
  void warning_MouseDown();

  WarningWindow* frmWarning() const { return window_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QPlainTextEdit* memo_;
  QWidget* viewport_;
  QWidget* memoFrame_;
  WarningWindow* window_;
};

}  // namespace qel::ui
