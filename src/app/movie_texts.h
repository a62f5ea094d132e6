#pragma once
// What a drawn frame writes while a movie records: the movie dialog's two
// boxes show the frame count and the period, and the main window's
// "Redraw" and "Redraw speed" boxes are kept at the movie's first frame and
// put back at the first frame after it ends. Free of widgets.
#include <functional>

#include "numerics/vb_types.h"

namespace qel::app {

// The movie's counters: the next frame's number (0 when no movie runs),
// the last frame's number and the seconds between frames.
struct MovieCounters {
  double MovieFrame = 0;
  double MovieFrames = 0;
  double MovieInterval = 0;
};

// A box's text and its tip.
struct BoxTexts {
  Text text;
  Text tip;
};

// The two boxes of each window: Text3 counts, Text2 times.
enum class MovieBox { Text3, Text2 };

// Kept from one drawn frame to the next.
struct MovieTextState {
  double MovieTextState = 0;  // 0, 1, then 2 once the boxes are kept
  double LastMovieFrame = 0;  // the frame counter at the last drawn frame
  BoxTexts keptText3;
  BoxTexts keptText2;
};

struct MovieTextActions {
  std::function<MovieCounters()> counters;
  // The main window's boxes: read, and put back (text, tip, centred).
  std::function<BoxTexts(MovieBox)> readMainBox;
  std::function<void(MovieBox, const BoxTexts&)> restoreMainBox;
  // The movie dialog's boxes, left-aligned (the dialog made when needed).
  std::function<void(MovieBox, const BoxTexts&)> writeDialogBox;
  // The user's decimal mark for the period.
  Text decimalMark = ".";
};

inline constexpr const char* kMovieFramesTip =
    "Before or During a movie process, use this scrollbar to increase the number of Frames (default is 20)";
inline constexpr const char* kMovieIntervalTip =
    "Before or During a movie process, use this scrollbar to change the rate of the Frames (in seconds), default "
    "is 1 s";

// Runs before the view object draws the frame.
void glxCtl1_DrawMovieTexts(MovieTextState& st, const MovieTextActions& act);

}  // namespace qel::app
