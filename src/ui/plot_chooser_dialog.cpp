#include "ui/plot_chooser_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/core/cell_fields.h"
#include "numerics/locale_parse.h"
#include "ui/text_edge.h"

namespace qel::ui {

PlotChooserDialog::PlotChooserDialog(const QString& caption, QWidget* parent) : QDialog(parent) {
  setWindowTitle(kChooserTitle);
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(caption, this);
  label->setWordWrap(true);
  layout->addWidget(label);
  list_ = new QListWidget(this);
  for (const FieldName& f : kFieldNames) {
    list_->addItem(QString::number(f.field) + " " + QString::fromUtf8(f.name));
    if (f.field == kFirstStartPlot) list_->setCurrentRow(list_->count() - 1);
  }
  layout->addWidget(list_);
  layout->addWidget(new QLabel("Directive", this));
  directive_ = new QLineEdit(this);
  layout->addWidget(directive_);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton("Go Plot", QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(QDialogButtonBox::Cancel);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  resize(420, 520);
}

PlotChoice PlotChooserDialog::choice() const {
  PlotChoice c;
  if (result() != QDialog::Accepted || list_->currentItem() == nullptr) return c;
  c.plot = LeadingNumber(FromQt(list_->currentItem()->text()));
  c.directive = FromQt(directive_->text());
  return c;
}

PlotChoice RunPlotChooser(const QString& caption, QWidget* parent) {
  PlotChooserDialog dialog(caption, parent);
  dialog.exec();
  return dialog.choice();
}

}  // namespace qel::ui
