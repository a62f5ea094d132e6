/*
 * Keeps the plot chooser dialog between uses. dialog() creates it on demand with the chooser's
 * kept state and memories, Unload destroys it, and a modal show returns the dialog's IndexPlot.
 * kept_ and memory_ belong to PlotChooser, so the directive and the logged-once mark outlive an
 * unload. AnswerNextShowWith polls the top-level widgets until a chooser is visible, then drives
 * it as a person would.
 */
#include "ui/plot_chooser.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "numerics/general_format.h"
#include "view/png_file.h"
#include "view/qt_edge/windows_1252.h"

namespace qel::ui {

using qt_edge::ToQt;

PlotChooser::PlotChooser(SettingsStore& settings, Env env, QWidget* parent)
    : settings_(settings), env_(env), parent_(parent), memory_(settings, env) {}

PlotChooser::~PlotChooser() = default;

PlotChooserDialog& PlotChooser::dialog() {
  if (!dialog_) dialog_ = std::make_unique<PlotChooserDialog>(settings_, env_, host, kept_, memory_, parent_);
  return *dialog_;
}

void PlotChooser::Unload() { dialog_.reset(); }

// Form_Activate refills the list before each show. exec blocks until Go Plot or Cancel ends the
// dialog, and Cancel leaves IndexPlot at 0.
double PlotChooser::ShowModal(const Text& caption) {
  PlotChooserDialog& d = dialog();
  if (!caption.empty()) d.setWindowTitle(ToQt(caption));
  d.Form_Activate();
  d.exec();
  return d.IndexPlot;
}

PlotChoice PlotChooser::Choose(const Text& caption) {
  PlotChoice c;
  c.plot = ShowModal(caption);
  c.directive = kept_.PlotsUsedDirective;
  dialog().Text1()->hide();
  return c;
}

// The timer has no parent and deletes itself only after it has answered a shown chooser, so it is
// started before the modal show, whose event loop runs its ticks every 50 ms.
void PlotChooser::AnswerNextShowWith(double plot, const QString& picture) {
  // Waits for the dialog to be shown, then answers it.
  auto* timer = new QTimer;
  timer->setInterval(50);
  QObject::connect(timer, &QTimer::timeout, [timer, plot, picture] {
    if (!AnswerShownChooser(plot, picture)) return;
    timer->stop();
    timer->deleteLater();
  });
  timer->start();
}

bool AnswerShownChooser(double plot, const QString& picture) {
  PlotChooserDialog* d = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "frmToPlot" && w->isVisible()) d = dynamic_cast<PlotChooserDialog*>(w);
  if (d == nullptr) return false;
  // The list as the source of the plot, its item picked from the drop-down,
  // or the number typed when the list has none.
  d->Option2()->click();
  QComboBox* list = d->Combo2();
  // Items start with the number and a space, as in "13 name", so searching for "13 " does not
  // match "130 …".
  const int item = list->findText(ToQt(GeneralNumberText(plot)) + " ", Qt::MatchStartsWith);
  if (item >= 0) {
    list->setCurrentIndex(item);
  } else {
    list->lineEdit()->setText(ToQt(GeneralNumberText(plot)));
  }
  if (!picture.isEmpty()) view::SavePngFile(d->grab().toImage(), picture);
  d->Command10()->click();
  return true;
}

// Creating the dialog resets memory_ from the settings, so the memories returned here are current.
PlotMemory& PlotChooser::memory() {
  dialog();
  return memory_;
}

}  // namespace qel::ui
