#pragma once
// The calculation of a request of the program (calc_protocol.h) inside
// the helper: the shared formulas' texts moved to their followers, then
// the formulas saved without a result, each read by the helper's own
// reader and checked against the bounds before it runs, calculated by the
// helper's evaluator, its result text counted against the request's budget.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calc_contract/calc_protocol.h"

namespace qel::calc {

// What stops a calculation before its end: a limit of the process that
// calculates (its processor time, its memory) come near. It is asked
// before each formula and inside every loop whose work grows with the
// workbook (cells walked, texts read, matched or built), told the work
// done since; the formulas calculated by then keep their values, and those
// not reached are left out with the limit as their reason.
class CalculationCap {
 public:
  virtual ~CalculationCap() = default;
  // The limit come near, in the words of a reason ("10 s of processor
  // time"); none while there is room. `work`: the units of work done since
  // the last asking (a cell read, a character or byte handled).
  virtual std::optional<std::string> neared(std::uint64_t work) = 0;
};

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
  // The results; `cap`, if given, is asked as the calculation goes.
  calc_contract::CalcResponse finish(CalculationCap* cap = nullptr);

 private:
  class Model;
  std::unique_ptr<Model> model_;
  calc_contract::CalcResponse answer_;
};

// The whole calculation of a request whose cells are all at hand.
calc_contract::CalcResponse Calculate(const calc_contract::CalcRequest& request, const std::vector<calc_contract::CalcValueCell>& cells);

}  // namespace qel::calc
