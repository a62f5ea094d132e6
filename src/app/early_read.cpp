#include "app/early_read.h"

#include <algorithm>
#include <utility>

namespace qel::app {

void EarlyRead::Start(StoppableFileReader read, const std::filesystem::path& file) {
  // The stamp is taken before the read begins: a file written during the
  // read shows a newer stamp at the claim, and is read again then.
  stamp_ = FileChangeStamp(file);
  read_ = stamp_.empty() ? nullptr : std::make_unique<BackgroundRead>(std::move(read), file);
}

std::unique_ptr<BackgroundRead> EarlyRead::Claim(const std::filesystem::path& file) {
  std::unique_ptr<BackgroundRead> read = std::move(read_);
  if (read != nullptr && (read->file() != file || FileChangeStamp(file) != stamp_)) {
    // Kept until dropped, so that the GUI thread does not wait here for a
    // read nobody wants.
    unclaimed_ = std::move(read);
    return nullptr;
  }
  return read;
}

void EarlyRead::Drop() {
  // Those already ended are joined at no cost; the others are only stopped.
  std::erase_if(stopping_, [](const std::unique_ptr<BackgroundRead>& r) { return r->done(); });
  for (std::unique_ptr<BackgroundRead>* r : {&read_, &unclaimed_}) {
    if (*r == nullptr) continue;
    (*r)->Stop();
    stopping_.push_back(std::move(*r));
  }
}

}  // namespace qel::app
