// The plot chooser's first form: its title, its list with the density
// preselected, the answer it gives and the one of a cancel.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>

#include "ui/modal_driver.h"
#include "ui/plot_chooser_dialog.h"
#include "ui/qt_app.h"

namespace qel::ui {
namespace {

using test::EnsureApplication;
using test::WhenModalShows;

TEST(PlotChooser, OffersTheDensityFirstAndGivesTheChosenPlotAndDirective) {
  EnsureApplication();
  WhenModalShows([](QWidget* w) {
    auto* d = dynamic_cast<PlotChooserDialog*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Selection To Plot");
    ASSERT_NE(d->list()->currentItem(), nullptr);
    // As it first shows, saved beside the test program to look at.
    EXPECT_TRUE(d->grab().save("plot_chooser.png"));
    EXPECT_EQ(d->list()->currentItem()->text(), "13 Density (m-3)");
    const auto found = d->list()->findItems("19 Sputtering (m/s)", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    d->list()->setCurrentItem(found[0]);
    d->directive()->setText("L 7");
    d->accept();
  });
  const PlotChoice c = RunPlotChooser("Choose the quantity to plot", nullptr);
  EXPECT_EQ(c.plot, 19);
  EXPECT_EQ(c.directive, "L 7");
}

TEST(PlotChooser, CancelGivesPlotZero) {
  EnsureApplication();
  WhenModalShows([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
  EXPECT_EQ(RunPlotChooser("Choose", nullptr).plot, 0);
}

}  // namespace
}  // namespace qel::ui
