#include "app/open_dialog_folder.h"

#include <system_error>

namespace qel::app {

std::optional<std::filesystem::path> OpenDialogFolder(const std::filesystem::path& held,
                                                      const std::filesystem::path& remembered) {
  const std::filesystem::path& last = held.empty() ? remembered : held;
  std::error_code ec;
  if (!last.empty() && std::filesystem::is_directory(last.parent_path(), ec)) return last.parent_path();
  return std::nullopt;
}

}  // namespace qel::app
