// The movie texts a drawn frame writes: the dialog's counts while a movie
// records, the main window's boxes kept at its first frame and put back at
// the first frame after it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/movie_texts.h"

namespace qel::app {
namespace {

struct Windows {
  MovieCounters movie;
  std::map<MovieBox, BoxTexts> main{{MovieBox::Text3, {"Redraw  1000", "redraw tip"}},
                                    {MovieBox::Text2, {"Redraw speed 512", "speed tip"}}};
  std::map<MovieBox, BoxTexts> dialog;
  std::vector<std::string> restored;
  int dialogWrites = 0;

  MovieTextActions actions() {
    MovieTextActions a;
    a.counters = [this] { return movie; };
    a.readMainBox = [this](MovieBox b) { return main[b]; };
    a.restoreMainBox = [this](MovieBox b, const BoxTexts& t) {
      main[b] = t;
      restored.push_back(t.text);
    };
    a.writeDialogBox = [this](MovieBox b, const BoxTexts& t) {
      dialog[b] = t;
      ++dialogWrites;
    };
    return a;
  }
};

TEST(MovieTexts, CountsWhileRecordingAndTheBoxesPutBackAfter) {
  Windows w;
  MovieTextState st;
  const MovieTextActions act = w.actions();
  // No movie: nothing is written.
  glxCtl1_DrawMovieTexts(st, act);
  EXPECT_EQ(w.dialogWrites, 0);
  EXPECT_TRUE(w.restored.empty());

  w.movie = {3, 20, 1.5};
  glxCtl1_DrawMovieTexts(st, act);
  EXPECT_EQ(w.dialog[MovieBox::Text3].text, "2 / 20 Frames ");
  EXPECT_EQ(w.dialog[MovieBox::Text3].tip, kMovieFramesTip);
  EXPECT_EQ(w.dialog[MovieBox::Text2].text, "1.5 seconds between Frames");
  EXPECT_EQ(w.dialog[MovieBox::Text2].tip, kMovieIntervalTip);
  EXPECT_EQ(st.LastMovieFrame, 3);
  EXPECT_EQ(st.MovieTextState, 2);

  // Later frames keep what was kept at the first one.
  w.main[MovieBox::Text3] = {"Redraw  40", "changed"};
  w.movie = {21, 20, 0.25};
  glxCtl1_DrawMovieTexts(st, act);
  EXPECT_EQ(w.dialog[MovieBox::Text3].text, "20 / 20 Frames ");
  EXPECT_EQ(w.dialog[MovieBox::Text2].text, ".25 seconds between Frames");

  // The movie ended: both boxes as they were at its first frame, once.
  w.movie = {0, 20, 0.25};
  glxCtl1_DrawMovieTexts(st, act);
  EXPECT_EQ(w.main[MovieBox::Text3].text, "Redraw  1000");
  EXPECT_EQ(w.main[MovieBox::Text3].tip, "redraw tip");
  EXPECT_EQ(w.main[MovieBox::Text2].text, "Redraw speed 512");
  EXPECT_EQ(st.LastMovieFrame, 0);
  EXPECT_EQ(st.MovieTextState, 0);
  glxCtl1_DrawMovieTexts(st, act);
  EXPECT_EQ(w.restored.size(), 2u);

  // A second movie keeps the boxes anew.
  w.main[MovieBox::Text3] = {"Redraw  7", "t"};
  w.movie = {1, 5, 2};
  glxCtl1_DrawMovieTexts(st, act);
  EXPECT_EQ(w.dialog[MovieBox::Text3].text, " / 5 Frames ");
  EXPECT_EQ(w.dialog[MovieBox::Text2].text, "2. seconds between Frames");
  w.movie = {};
  glxCtl1_DrawMovieTexts(st, act);
  EXPECT_EQ(w.main[MovieBox::Text3].text, "Redraw  7");
}

TEST(MovieTexts, PeriodInTheUsersDecimalMark) {
  Windows w;
  MovieTextState st;
  MovieTextActions act = w.actions();
  act.decimalMark = ",";
  w.movie = {2, 20, 1.5};
  glxCtl1_DrawMovieTexts(st, act);
  EXPECT_EQ(w.dialog[MovieBox::Text2].text, "1,5 seconds between Frames");
}

}  // namespace
}  // namespace qel::app
