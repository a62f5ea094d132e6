#include "app/unattended.h"

#include <QByteArray>

#include "numerics/locale_parse.h"
#include "ui/plot_chooser.h"

namespace qel::app {

Unattended Unattended::FromEnvironment() {
  Unattended u;
  const QByteArray plot = qgetenv("QELOMBIX_DEMO_PLOT");
  if (!plot.isEmpty()) {
    const double p = LeadingNumber(plot.toStdString());
    if (p != 0) u.plot = p;
  }
  u.screenshot = QString::fromLocal8Bit(qgetenv("QELOMBIX_SCREENSHOT"));
  u.throughChooser = !qgetenv("QELOMBIX_DEMO_CHOOSER").isEmpty();
  return u;
}

QString Unattended::chooserPicture() const {
  QString picture = screenshot;
  if (picture.endsWith(".png", Qt::CaseInsensitive)) picture.chop(4);
  return picture.isEmpty() ? QString() : picture + "-chooser.png";
}

PlotChoice AnswerPlotChoice(const Unattended& unattended, ui::PlotChooser& chooser, const Text& caption) {
  if (unattended.plot && !unattended.throughChooser) return PlotChoice{*unattended.plot, Text()};
  if (unattended.plot) chooser.AnswerNextShowWith(*unattended.plot, unattended.chooserPicture());
  return chooser.Choose(caption);
}

}  // namespace qel::app
