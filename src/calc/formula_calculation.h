#pragma once
// The calculation of a request of the program (calc_protocol.h) inside
// the helper: the shared formulas' texts moved to their followers, then
// the formulas saved without a result, each read by the helper's own
// reader and checked against the bounds before it runs, calculated by the
// helper's evaluator (or, one of numbers alone, by the calculation
// library), its result text counted against the request's budget.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "calc_contract/calc_protocol.h"

namespace qel::calc {

// One request's calculation, in the order the messages come: the
// followers' formulas written and the reach found from the formulas alone,
// then the cells of the reach taken piece by piece, then the results.
class Calculation {
 public:
  explicit Calculation(const calc_contract::CalcRequest& request);
  ~Calculation();
  Calculation(const Calculation&) = delete;
  Calculation& operator=(const Calculation&) = delete;

  // The cells that the formulas within their bounds can reach.
  calc_contract::CalcReach reach();
  // Cells standing with their values (saved results included).
  void take(const std::vector<calc_contract::CalcValueCell>& piece);
  // The pending formulas on which the calculation library failed before
  // are left out; `beforeLibrary` is told each one just before the library
  // is given it.
  void keepFromLibrary(const std::set<std::uint32_t>& failed, std::function<void(std::uint32_t)> beforeLibrary);
  calc_contract::CalcResponse finish();

 private:
  class Model;
  std::unique_ptr<Model> model_;
  calc_contract::CalcResponse answer_;
};

// The whole calculation of a request whose cells are all at hand.
calc_contract::CalcResponse Calculate(const calc_contract::CalcRequest& request, const std::vector<calc_contract::CalcValueCell>& cells);

}  // namespace qel::calc
