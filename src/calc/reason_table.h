#pragma once
// The reasons of an answer (CalcResponse::reasons), each text once: the
// many formulas left out for one reason share its index.
#include <cstdint>
#include <string>
#include <vector>

namespace qel::calc {

class ReasonTable {
 public:
  explicit ReasonTable(std::vector<std::string>& reasons) : reasons_(reasons) {}
  // The index of that reason, added when new. A text beyond the bound is
  // cut at a character; beyond the bound of reasons the last one stands for
  // the rest, in general words.
  std::uint32_t index(std::string reason);

 private:
  std::vector<std::string>& reasons_;
};

}  // namespace qel::calc
