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

Text TakeResultName(UserPort& port, ResultFileSystem& files, const Text& fileName) {
  if (fileName.empty()) return fileName;
  for (int n = 1; n <= kResultNameTries; ++n) {
    const Text name = n == 1 ? fileName : NumberedResultName(fileName, n);
    const std::error_code ec = files.createNew(ResultPath(name));
    if (!ec) return name;
    if (ec != std::errc::file_exists) return fileName;
  }
  port.messageBox("The result file " + fileName + " could not be written: it and its " +
                      std::to_string(kResultNameTries - 1) + " numbered names are all taken by other files.",
                  Text(), MsgButtons::OK, MsgIcon::Critical);
  return Text();
}

}  // namespace qel
