#pragma once
// The workbook's first read, started once the window is made so that the
// file is read while it is shown and its 3D view made: the link's first
// read takes it when it asks for the same file and the file has not changed
// since, and reads anew otherwise.
#include <filesystem>
#include <memory>
#include <vector>

#include "app/background_read.h"
#include "numerics/vb_types.h"

namespace qel::app {

class EarlyRead {
 public:
  // Starts reading the file on a worker thread.
  void Start(StoppableFileReader read, const std::filesystem::path& file);
  // The read started for this file, if its change stamp is still the one
  // it had when the read started; a read of another file, or of one since
  // changed, is dropped. Either way nothing is held afterwards.
  std::unique_ptr<BackgroundRead> Claim(const std::filesystem::path& file);
  // Drops the reads nobody claimed: each is stopped and let go without a
  // wait; its worker, which ends at once, is joined at a later drop or
  // when this goes.
  void Drop();
  bool pending() const { return read_ != nullptr; }
  // Dropped reads whose workers have not been joined yet.
  std::size_t stopping() const { return stopping_.size(); }

 private:
  std::unique_ptr<BackgroundRead> read_;
  std::unique_ptr<BackgroundRead> unclaimed_;
  std::vector<std::unique_ptr<BackgroundRead>> stopping_;
  Text stamp_;
};

}  // namespace qel::app
