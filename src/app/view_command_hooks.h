#pragma once
// What the toolbar's commands and the movie texts of a drawn frame need of
// the menus, the movie and the options panel: the program calls each when
// it is set and does without it otherwise.
#include <functional>

#include "app/movie_texts.h"
#include "numerics/vb_types.h"

namespace qel::app {

struct ViewCommandHooks {
  // File, "SaveImage&WithTimeStamp" (the key "imagespot").
  std::function<void()> saveImageWithTimeStamp;
  // File, "&MovieFrames" (the key "movieframes"): prepares a movie or
  // stops the one recording.
  std::function<void()> movieFramesCommand;
  // The movie's recording flag, its counters, and the movie dialog's boxes.
  std::function<double()> movieRecording;
  std::function<void(double)> setMovieRecording;
  std::function<MovieCounters()> movieCounters;
  std::function<void(MovieBox, const BoxTexts&)> writeMovieDialogBox;
  // The options panel's image folder box.
  std::function<Text()> imageFolderBox;
};

}  // namespace qel::app
