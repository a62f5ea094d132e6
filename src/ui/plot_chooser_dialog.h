#pragma once
// The plot chooser in its first, small form: the result quantities by
// number and name, a directive box, "Go Plot" and "Cancel". The quantity
// first offered is the density.
#include <QDialog>

#include "numerics/user_port.h"

class QListWidget;
class QLineEdit;

namespace qel::ui {

// The window title and the first-start preselection.
inline constexpr const char* kChooserTitle = "Selection To Plot";
inline constexpr double kFirstStartPlot = 13;

class PlotChooserDialog : public QDialog {
 public:
  PlotChooserDialog(const QString& caption, QWidget* parent = nullptr);

  // The plot of the selected line and the directive typed; plot 0 when the
  // dialog was cancelled.
  PlotChoice choice() const;

  QListWidget* list() const { return list_; }
  QLineEdit* directive() const { return directive_; }

 private:
  QListWidget* list_;
  QLineEdit* directive_;
};

// Shows the chooser modally and gives its answer.
PlotChoice RunPlotChooser(const QString& caption, QWidget* parent);

}  // namespace qel::ui
