#include "numerics/result_name.h"

#include "numerics/result_lines.h"

namespace qel {

Text NumberedResultName(const Text& fileName, int n) {
  const std::size_t folder = fileName.find_last_of("/\\");
  const std::size_t start = folder == Text::npos ? 0 : folder + 1;
  std::size_t at = fileName.rfind('.');
  if (at == Text::npos || at <= start) at = fileName.size();
  if (at > start && fileName[at - 1] == '_') --at;
  return fileName.substr(0, at) + "-" + std::to_string(n) + fileName.substr(at);
}

TakenResultName TakeResultName(UserPort& port, ResultFileSystem& files, const Text& fileName) {
  TakenResultName taken;
  if (fileName.empty()) return taken;
  for (int n = 1; n <= kResultNameTries; ++n) {
    taken.name = n == 1 ? fileName : NumberedResultName(fileName, n);
    const std::error_code ec = files.createNew(ResultPath(taken.name), taken.file);
    if (!ec) return taken;
    if (ec != std::errc::file_exists) {
      taken.name = fileName;
      return taken;
    }
  }
  port.messageBox("The result file " + fileName + " could not be written: it and its " +
                      std::to_string(kResultNameTries - 1) + " numbered names are all taken by other files.",
                  Text(), MsgButtons::OK, MsgIcon::Critical);
  return TakenResultName();
}

}  // namespace qel
