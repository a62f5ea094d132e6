#pragma once
// The folder the file dialog that opens a workbook starts in.
#include <filesystem>
#include <optional>

namespace qel::app {

// The folder of the workbook held, else, with none held, of the one the
// settings remember from the last session; none when there is neither or
// that folder is gone (the dialog starts in the working folder then).
std::optional<std::filesystem::path> OpenDialogFolder(const std::filesystem::path& held,
                                                      const std::filesystem::path& remembered);

}  // namespace qel::app
