#pragma once
// What the person is told when the calculation helper could not be run at
// all: the formulas it would have calculated, why it could not run, and
// where the program looks for it, so that it can be mended.
#include <filesystem>
#include <string>

#include "numerics/vb_types.h"

namespace qel {

inline constexpr const char* kCalcHelperNotRunTitle = "Formulas not calculated";

// The box's text: the workbook, the read's warning about the helper (UTF-8)
// and the mend; programFolder is where the helper is looked for first
// (empty when it cannot be read).
Text CalcHelperNotRunMessage(const std::filesystem::path& workbook, const std::string& warning,
                             const std::filesystem::path& programFolder);

}  // namespace qel
