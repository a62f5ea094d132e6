#include "workbook/calc_helper_notice.h"

#include "calc_contract/calc_limits.h"
#include "numerics/vb_text.h"

namespace qel {

Text CalcHelperNotRunMessage(const std::filesystem::path& workbook, const std::string& warning,
                             const std::filesystem::path& programFolder) {
  const std::string helper = calc_contract::kCalcHelperName;
  const std::string variable = calc_contract::kCalcHelperEnvironmentVariable;
  const std::string beside = programFolder.empty() ? std::string("beside itself (its folder cannot be read here)")
                                                   : "beside itself, in " + programFolder.string();
  return ToCp1252("The workbook " + workbook.string() + ": " + warning + ".\r\rThe program looks for " + helper +
                  " " + beside + ", else at the path that " + variable +
                  " names, which must be an absolute path (one that begins with \"/\"). Put " + helper +
                  " beside the program, or set " + variable +
                  " to its absolute path; the formulas are calculated when the workbook is next read from its file "
                  "(once it is saved again, or at the program's next start).");
}

}  // namespace qel
