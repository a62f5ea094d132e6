#pragma once
// The message a workbook file gives when read, "" when it reads.
#include <filesystem>
#include <string>

#include "workbook/workbook_file.h"

namespace qel::test {

inline std::string ReadFailure(const std::filesystem::path& file) {
  try {
    LoadWorkbookFile(file);
  } catch (const WorkbookFileError& e) {
    return e.what();
  }
  return "";
}

}  // namespace qel::test
