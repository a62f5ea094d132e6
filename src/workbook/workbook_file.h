#pragma once
// Reading a workbook file into memory: .xlsx and .ods, and .csv as a workbook
// of one sheet named after the file.
#include <filesystem>
#include <stdexcept>

#include "workbook/sheet_model.h"

namespace qel {

class WorkbookFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Texts become engine text; formula cells keep the result saved in the file,
// and only those saved without one are calculated. The active sheet and the
// active cell of each sheet are those saved in the file, else the first
// sheet and A1. Throws WorkbookFileError when the file cannot be read.
WorkbookModel LoadWorkbookFile(const std::filesystem::path& file);

}  // namespace qel
