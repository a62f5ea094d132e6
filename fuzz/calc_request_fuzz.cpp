// Feeds arbitrary bytes to the calculation helper's input: the first byte
// chooses what reads the rest.
//  - 0: the reader of a request. Anything but a message of ours must end in
//    its one refusal, never in a crash, a hang or an allocation the bytes
//    chose; a message read is written again and must read back the same.
//  - 1: the reader of a piece of cells, alike.
//  - 2: formulas, one a line, calculated whole as the helper calculates a
//    request: down column A of sheet S, over cells of every kind in
//    columns B and C, a second sheet and defined names. Every formula ends
//    with a value or left out with a reason, never in a crash, undefined
//    behaviour or a hang. formula.dict (beside the target) names the
//    functions of the table and the operators.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "calc/formula_calculation.h"
#include "calc_contract/calc_protocol.h"

namespace {

using qel::calc_contract::CalcRequest;
using qel::calc_contract::CalcResponse;
using qel::calc_contract::CalcResultKind;
using qel::calc_contract::CalcValueCell;
using qel::calc_contract::CalcValueKind;

void Codec(std::uint8_t mode, std::string_view bytes) {
  try {
    if (mode == 0) {
      const CalcRequest request = qel::calc_contract::DecodeCalcRequest(bytes);
      if (qel::calc_contract::EncodeCalcRequest(request) != bytes) std::abort();
    } else {
      CalcRequest request;
      request.columns = 1024;
      request.sheetNames = {"S", "T"};
      const std::vector<CalcValueCell> piece = qel::calc_contract::DecodeCalcCells(bytes, request);
      if (qel::calc_contract::EncodeCalcCells(piece) != bytes) std::abort();
    }
  } catch (const qel::calc_contract::CalcProtocolError&) {
  }
}

// Column B holds numbers (a large one, a negative one, a fraction), texts
// (one that reads as a number, an empty one, one beyond Windows-1252), truth
// values and errors, with an empty cell among them; column C a few numbers;
// sheet T numbers. Names: one cell, one range, a constant and one circle.
std::vector<CalcValueCell> Cells() {
  std::vector<CalcValueCell> cells;
  const auto number = [&](std::uint32_t sheet, std::int32_t row, std::int32_t column, double v) {
    cells.push_back({sheet, row, column, CalcValueKind::Number, v, ""});
  };
  const auto of = [&](std::int32_t row, CalcValueKind kind, double v, std::string text) {
    cells.push_back({0, row, 2, kind, v, std::move(text)});
  };
  number(0, 1, 2, 1);
  number(0, 2, 2, -2.5);
  number(0, 3, 2, 1e300);
  of(4, CalcValueKind::Text, 0, "12");
  of(5, CalcValueKind::Text, 0, "");
  of(6, CalcValueKind::Text, 0, "a*b?~");
  of(7, CalcValueKind::Text, 0, "\xCE\xB1\xE2\x82\xAC");
  of(8, CalcValueKind::Boolean, 1, "");
  of(9, CalcValueKind::Boolean, 0, "");
  of(10, CalcValueKind::Error, 0, "#DIV/0!");
  of(11, CalcValueKind::Error, 0, "#N/A");
  number(0, 13, 2, 0.1);
  for (std::int32_t r = 1; r <= 5; ++r) number(0, r, 3, r);
  for (std::int32_t r = 1; r <= 3; ++r) number(1, r, 1, 10 * r);
  return cells;
}

void Formulas(std::string_view bytes) {
  CalcRequest q;
  q.resultTextBudget = std::uint64_t{1} << 20;
  q.sharedTextBudget = std::uint64_t{1} << 20;
  q.columns = 1024;
  q.sheetNames = {"S", "T"};
  q.names = {{"One", qel::calc_contract::kCalcWorkbookScope, 0, 1, 1, "S!$B$1"},
             {"Col", qel::calc_contract::kCalcWorkbookScope, 0, 1, 1, "S!$C$1:$C$5"},
             {"Half", qel::calc_contract::kCalcWorkbookScope, 0, 1, 1, "0.5"},
             {"Loop", qel::calc_contract::kCalcWorkbookScope, 0, 1, 1, "Loop+1"}};
  std::int32_t row = 1;
  while (!bytes.empty() && row <= 64) {
    const std::size_t end = bytes.find('\n');
    q.pending.push_back({0, row++, 1, std::string(bytes.substr(0, end))});
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
  }
  const CalcResponse a = qel::calc::Calculate(q, Cells());
  if (a.results.size() != q.pending.size()) std::abort();
  for (const auto& r : a.results) {
    if (r.kind == CalcResultKind::NotCalculated && r.reason >= a.reasons.size()) std::abort();
    if (r.kind == CalcResultKind::Text && r.text.size() > q.resultTextBudget) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0:
    case 1: Codec(data[0] % 3, bytes); break;
    default: Formulas(bytes); break;
  }
  return 0;
}
