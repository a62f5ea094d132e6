#pragma once
// The workbook's first read, started once the window is made so that the
// file is read while it is shown and its 3D view made: the link's first
// read takes it when it asks for the same file and the file has not changed
// since, and reads anew otherwise.
#include <filesystem>
#include <memory>

#include "app/background_read.h"
#include "numerics/vb_types.h"

namespace qel::app {

class EarlyRead {
 public:
  // Starts reading the file on a worker thread.
  void Start(WorkbookFileReader read, const std::filesystem::path& file);
  // The read started for this file, if its change stamp is still the one
  // it had when the read started; a read of another file, or of one since
  // changed, is dropped. Either way nothing is held afterwards.
  std::unique_ptr<BackgroundRead> Claim(const std::filesystem::path& file);
  // Drops the reads nobody claimed (waits for their workers).
  void Drop() {
    read_.reset();
    unclaimed_.reset();
  }
  bool pending() const { return read_ != nullptr; }

 private:
  std::unique_ptr<BackgroundRead> read_;
  std::unique_ptr<BackgroundRead> unclaimed_;
  Text stamp_;
};

}  // namespace qel::app
