#include "app/movie_texts.h"

#include "numerics/number_picture.h"

namespace qel::app {

void glxCtl1_DrawMovieTexts(MovieTextState& st, const MovieTextActions& act) {
  const MovieCounters c = act.counters ? act.counters() : MovieCounters{};
  if (c.MovieFrame > 0) {
    if (st.MovieTextState < 1) st.MovieTextState = 1;
    if (st.MovieTextState == 1) {
      if (act.readMainBox) {
        st.keptText2 = act.readMainBox(MovieBox::Text2);
        st.keptText3 = act.readMainBox(MovieBox::Text3);
      }
      st.MovieTextState = 2;
    }
    st.LastMovieFrame = c.MovieFrame;
    if (act.writeDialogBox) {
      const Text mark = act.decimalMark;
      act.writeDialogBox(MovieBox::Text3, {FormatPicture(st.LastMovieFrame - 1, "#", mark) + " / " +
                                               FormatPicture(c.MovieFrames, "#", mark) + " Frames ",
                                           kMovieFramesTip});
      act.writeDialogBox(MovieBox::Text2,
                         {FormatPicture(c.MovieInterval, "#.##", mark) + " seconds between Frames", kMovieIntervalTip});
    }
  } else if (st.LastMovieFrame > 0) {
    // The movie has just ended.
    if (act.restoreMainBox) {
      act.restoreMainBox(MovieBox::Text3, st.keptText3);
      act.restoreMainBox(MovieBox::Text2, st.keptText2);
    }
    st.LastMovieFrame = 0;
    st.MovieTextState = 0;
  }
}

}  // namespace qel::app
