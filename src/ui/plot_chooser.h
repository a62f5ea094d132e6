#pragma once
// The plot chooser as the program keeps it: the dialog is created at its
// first use and kept between uses (its list, memories, selection and
// directive stay as they are); the "&UpdateExcel" command unloads it, and
// the next use loads it afresh. The driver's run and the status-bar re-plot
// show it modally; the re-plot also reads and marks its memories, which the
// chooser keeps and every load reads again from the settings.
#include <QString>
#include <functional>
#include <memory>

#include "ui/plot_chooser_dialog.h"
#include "ui/plot_memory.h"

namespace qel::ui {

class PlotChooser {
 public:
  PlotChooser(SettingsStore& settings, Env env, QWidget* parent);
  ~PlotChooser();

  PlotChooserHost host;

  // Shows the chooser modally and gives IndexPlot (0: no plot). A
  // non-empty caption becomes the window's title. The directive box is
  // hidden again afterwards.
  double ShowModal(const Text& caption = Text());
  // The same with the directive, as the driver asks for it.
  PlotChoice Choose(const Text& caption);
  // Gives the dialog up (nothing to do when it was never created).
  void Unload();
  bool loaded() const { return dialog_ != nullptr; }
  // The dialog, created (initialised and loaded) when needed.
  PlotChooserDialog& dialog();
  // The log option of the boxes and the typed directive (64 characters).
  double logScale() { return dialog().LogScale; }
  const Text& directive() const { return kept_.PlotsUsedDirective; }
  void setDirective(const Text& directive) { kept_.PlotsUsedDirective = directive; }

  // The next show is answered by the dialog itself, as a person would:
  // the list takes the plot's item (or the number typed when it has none)
  // and "Go Plot" is pressed; with a file name the dialog's picture is
  // saved there first.
  void AnswerNextShowWith(double plot, const QString& picture = QString());

  // The remembered plots, as the dialog (loaded when needed) shows them.
  PlotMemory& memory();

 private:
  SettingsStore& settings_;
  Env env_;
  QWidget* parent_;
  PlotChooserKept kept_;
  PlotMemory memory_;
  std::unique_ptr<PlotChooserDialog> dialog_;
};

// Finds the shown chooser among the top-level widgets and answers it as a
// person would; false when no chooser is shown.
bool AnswerShownChooser(double plot, const QString& picture);

}  // namespace qel::ui
