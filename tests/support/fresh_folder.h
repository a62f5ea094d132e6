#pragma once
// Fresh folders in the temporary folder for the runs that write result files
// beside their workbook.
#include <unistd.h>

#include <filesystem>
#include <string>

namespace qel::test {

// A fresh folder, its name the tag, the process and a count of the
// process's folders.
inline std::filesystem::path FreshFolder(const std::string& tag) {
  static int count = 0;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       (tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(++count));
  std::filesystem::create_directories(folder);
  return folder;
}

// A fresh folder holding a copy of the workbook file under its own name.
inline std::filesystem::path FolderWithCopyOf(const std::filesystem::path& workbook, const std::string& tag) {
  const std::filesystem::path folder = FreshFolder(tag);
  std::filesystem::copy_file(workbook, folder / workbook.filename(), std::filesystem::copy_options::overwrite_existing);
  return folder;
}

}  // namespace qel::test
