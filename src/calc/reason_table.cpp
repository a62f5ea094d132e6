#include "calc/reason_table.h"

#include <algorithm>

#include "calc_contract/calc_protocol.h"

namespace qel::calc {

std::uint32_t ReasonTable::index(std::string reason) {
  if (reason.size() > calc_contract::kMaxCalcReasonBytes) {
    std::size_t end = calc_contract::kMaxCalcReasonBytes;
    while (end > 0 && (static_cast<unsigned char>(reason[end]) & 0xC0) == 0x80) --end;  // not within a character
    reason.resize(end);
  }
  if (reason.empty()) reason = "the calculation cannot evaluate it";
  const auto known = std::find(reasons_.begin(), reasons_.end(), reason);
  if (known != reasons_.end()) return static_cast<std::uint32_t>(known - reasons_.begin());
  if (reasons_.size() + 1 >= calc_contract::kMaxCalcReasons) {
    if (reasons_.size() + 1 == calc_contract::kMaxCalcReasons)
      reasons_.push_back("the calculation cannot evaluate it, for one of many reasons its warnings give");
    return static_cast<std::uint32_t>(reasons_.size() - 1);
  }
  reasons_.push_back(std::move(reason));
  return static_cast<std::uint32_t>(reasons_.size() - 1);
}

}  // namespace qel::calc
