#pragma once
// What unattended runs ask for, from the environment: the plot chooser's
// answer and a picture of the window saved after the first run, after which
// the program ends. The window knows nothing of them: the program answers
// the driver's plot choice here.
#include <QString>
#include <optional>

#include "numerics/user_port.h"

namespace qel::ui {
class PlotChooser;
}

namespace qel::app {

struct Unattended {
  std::optional<double> plot;  // QELOMBIX_DEMO_PLOT
  bool throughChooser = false;  // QELOMBIX_DEMO_CHOOSER: the plot is chosen in the chooser itself
  QString screenshot;          // QELOMBIX_SCREENSHOT (a PNG file)
  static Unattended FromEnvironment();
  // Where the chooser's picture goes when the plot is chosen in it: beside
  // the window's ("x.png" gives "x-chooser.png"); empty with no screenshot.
  QString chooserPicture() const;
};

// The driver's plot choice: the chooser shown to the person, or the plot an
// unattended run names (given at once, or picked in the chooser as a person
// would, its picture saved first).
PlotChoice AnswerPlotChoice(const Unattended& unattended, ui::PlotChooser& chooser, const Text& caption);

}  // namespace qel::app
