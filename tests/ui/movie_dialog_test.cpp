// The movie dialog on Qt's offscreen platform: its texts, the bars' values
// as frame count and period, start, pause, restart and end, and the
// counters' boxes.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "qt_app.h"
#include "ui/movie_dialog.h"

namespace qel::ui::test {
namespace {

// Base classes are built before members, so listing this as a base runs EnsureApplication before
// the dialog member is constructed; the widgets need the application to exist first.
struct WithApplication {
  WithApplication() { EnsureApplication(); }
};

class MovieDialogTest : public ::testing::Test, WithApplication {
 protected:
  // Declared before the dialog so both exist when it is built. The dialog takes movie by reference
  // and reads the clock through the lambda, which captures this, so a later change to now is seen
  // at the next click.
  MovieState movie;
  double now = 500;
  MovieDialog dialog{movie, [this] { return now; }, "."};
};

// Construction alone pushes the bars' start values into the movie: the frames bar gives 900 and
// period bar 5 gives 0.6 seconds.
TEST_F(MovieDialogTest, ShowsItsTextsAtLoad) {
  EXPECT_EQ(dialog.windowTitle(), "Movie sequence");
  EXPECT_FALSE(dialog.isModal());
  EXPECT_EQ(dialog.Command1->text(), "Start Video");
  EXPECT_EQ(dialog.Command2->text(), "Pause Video");
  EXPECT_EQ(dialog.Command3->text(), "End Video");
  EXPECT_EQ(dialog.Label2->text(), "Number of frames");
  EXPECT_EQ(dialog.Label1->text(), "Period ");
  EXPECT_EQ(dialog.HScroll1->maximum(), 1023);
  EXPECT_EQ(dialog.HScroll1->value(), 900);
  EXPECT_EQ(dialog.HScroll2->maximum(), 16);
  EXPECT_EQ(dialog.HScroll2->value(), 5);
  // No movie yet: counter 0.
  EXPECT_EQ(dialog.Text3->text(), "-1 / 900 Frames ");
  EXPECT_EQ(dialog.Text2->text(), ".6 seconds between Frames");
  EXPECT_EQ(dialog.Text3->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
  EXPECT_EQ(dialog.Text3->toolTip(),
            "Before or During a movie process, use this scrollbar to increase the number of Frames (default is 20)");
  EXPECT_EQ(dialog.Text2->toolTip(),
            "Before or During a movie process, use this scrollbar to change the rate of the Frames (in seconds), "
            "default is 1 s");
  EXPECT_EQ(movie.MovieFrames, 900);
  EXPECT_DOUBLE_EQ(movie.MovieInterval, 0.6);
}

TEST_F(MovieDialogTest, TheBarsSetTheFramesAndThePeriod) {
  struct Case {
    int frames, period;
    double MovieFrames, MovieInterval;
    const char* text3;
    const char* text2;
  };
  // The cases bear out the period as (bar + 1) / 10 seconds: 0 gives 0.1, 9 gives 1.0 and 16 gives
  // 1.7. A frames bar of 0 gives 20 frames, and 3 or 1023 are taken as they are.
  for (const Case c : {Case{0, 0, 20, 0.1, "-1 / 20 Frames ", ".1 seconds between Frames"},
                       Case{3, 16, 3, 1.7, "-1 / 3 Frames ", "1.7 seconds between Frames"},
                       Case{1023, 9, 1023, 1.0, "-1 / 1023 Frames ", "1. seconds between Frames"}}) {
    dialog.HScroll1->setValue(c.frames);
    dialog.HScroll2->setValue(c.period);
    EXPECT_EQ(movie.MovieFrames, c.MovieFrames);
    EXPECT_DOUBLE_EQ(movie.MovieInterval, c.MovieInterval);
    EXPECT_EQ(dialog.Text3->text(), c.text3);
    EXPECT_EQ(dialog.Text2->text(), c.text2);
  }
}

// The counter shows MovieFrame minus one. A start sets frame 1 and start time 0, and a second
// start during the movie goes back to frame 1 with the bar's new count.
TEST_F(MovieDialogTest, StartsAMovieFromFrameOneAlsoDuringOne) {
  dialog.HScroll1->setValue(20);
  dialog.Command1->click();
  EXPECT_EQ(movie.MovieFrame, 1);
  EXPECT_EQ(movie.MovieStartTime, 0);
  EXPECT_EQ(movie.MovieFrames, 20);
  EXPECT_EQ(dialog.Text3->text(), " / 20 Frames ");  // frame 0 written by "#" is empty
  movie.MovieFrame = 5;
  dialog.update();
  EXPECT_EQ(dialog.Text3->text(), "4 / 20 Frames ");
  dialog.HScroll1->setValue(40);
  dialog.Command1->click();
  EXPECT_EQ(movie.MovieFrame, 1);
  EXPECT_EQ(movie.MovieFrames, 40);
}

TEST_F(MovieDialogTest, PauseRestartAndEnd) {
  dialog.Command1->click();
  movie.MovieFrame = 3;
  // Set apart from now (500) so the pause can be seen replacing it with now plus kMoviePause.
  movie.MovieStartTime = 499;
  dialog.Command2->click();
  EXPECT_EQ(movie.MovieStartTime, 500 + kMoviePause);
  EXPECT_EQ(dialog.Command1Tag, "ReStart");
  EXPECT_EQ(dialog.Command1->text(), "Restart Video");
  // Moved on so the restart's start time, read from the clock, differs from the one the pause set.
  now = 530;
  dialog.Command1->click();  // goes on: the next frame one period later
  EXPECT_EQ(movie.MovieStartTime, 530);
  EXPECT_EQ(movie.MovieFrame, 3);
  EXPECT_TRUE(dialog.Command1Tag.empty());
  EXPECT_EQ(dialog.Command1->text(), "Start Video");
  // Shown first so that End hiding the dialog can be observed. End also brings MovieFrames down to
  // the current frame, 3.
  dialog.show();
  dialog.Command3->click();
  EXPECT_EQ(movie.MovieFrames, 3);  // at most one more frame
  EXPECT_FALSE(dialog.isVisible());
}

// A pause with no movie leaves frame 0 but sets the restart mark. The next start then only sets
// the start time to now, and only the start after that begins at frame 1.
TEST_F(MovieDialogTest, APauseBeforeAnyStartOnlyMarksTheButton) {
  dialog.Command2->click();
  EXPECT_EQ(movie.MovieFrame, 0);
  dialog.Command1->click();  // the timing restarts, no movie
  EXPECT_EQ(movie.MovieFrame, 0);
  EXPECT_EQ(movie.MovieStartTime, 500);
  dialog.Command1->click();  // now one starts
  EXPECT_EQ(movie.MovieFrame, 1);
  EXPECT_EQ(movie.MovieStartTime, 0);
}

// Form_Activate reads both bars again and overrides values written straight into the movie: bar 50
// gives 50 frames, and the untouched period bar 5 gives 0.6.
TEST_F(MovieDialogTest, EachActivationTakesTheBarsAgain) {
  dialog.HScroll1->setValue(50);
  movie.MovieFrames = 7;
  movie.MovieInterval = 3;
  dialog.Form_Activate();
  EXPECT_EQ(movie.MovieFrames, 50);
  EXPECT_DOUBLE_EQ(movie.MovieInterval, 0.6);
}

}  // namespace
}  // namespace qel::ui::test
