// Feeds arbitrary bytes to the program's readers of the calculation
// helper's messages, as the program reads them (the reach it asks for, its
// answer): the first four bytes shape
// the request it answers (its pending formulas, its followers, its two
// budgets), the rest is the answer. A header not of ours or an answer
// longer than the request allows is refused before it is read; anything
// else but an answer of ours must end in its one refusal, never in a
// crash, a hang or an allocation the bytes chose. An answer read is written
// again and must read back the same, and its warnings and reasons, checked
// as the program logs them, must hold only engine text's characters, no
// control character, within their bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "calc_contract/calc_protocol.h"
#include "numerics/vb_text.h"
#include "workbook/helper_warning.h"

namespace {

using qel::calc_contract::CalcMessage;
using qel::calc_contract::CalcProtocolError;
using qel::calc_contract::CalcReach;
using qel::calc_contract::CalcRequest;
using qel::calc_contract::CalcResponse;
using qel::calc_contract::CalcResponseBound;
using qel::calc_contract::CalcResult;
using qel::calc_contract::CalcResultKind;
using qel::calc_contract::DecodeCalcHeader;
using qel::calc_contract::DecodeCalcReach;
using qel::calc_contract::DecodeCalcResponse;
using qel::calc_contract::EncodeCalcReach;
using qel::calc_contract::EncodeCalcResponse;
using qel::calc_contract::kCalcHeaderBytes;
using qel::wbfile::CheckedHelperWarning;
using qel::wbfile::kMaxHelperWarningCharacters;

CalcRequest Shaped(const std::uint8_t* shape) {
  CalcRequest q;
  q.columns = 1024;
  q.sheetNames = {"S"};
  for (std::int32_t k = 0; k < shape[0]; ++k) q.pending.push_back({0, k + 1, 1, ""});
  if (shape[1] > 0) q.masters.push_back({0, 1, 2, "A1"});
  for (std::int32_t k = 0; k < shape[1]; ++k) q.followers.push_back({0, k + 2, 2});
  q.resultTextBudget = std::uint64_t{shape[2]} * 64;
  q.sharedTextBudget = std::uint64_t{shape[3]} * 64;
  return q;
}

bool LogFit(const std::string& warning) {
  for (const char c : warning) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) return false;
  }
  // The C1 controls in UTF-8 (U+0080 to U+009F).
  for (std::size_t i = 0; i + 1 < warning.size(); ++i)
    if (warning[i] == '\xC2' && static_cast<unsigned char>(warning[i + 1]) <= 0x9F) return false;
  const qel::Text engine = qel::ToCp1252(warning);
  // Well-formed UTF-8 of Windows-1252 characters reads back the same.
  return qel::FromCp1252(engine) == warning && engine.size() <= kMaxHelperWarningCharacters + 1 &&
         CheckedHelperWarning(warning) == warning;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const CalcRequest request = Shaped(data);
  const std::string_view answer(reinterpret_cast<const char*>(data) + 4, size - 4);
  try {
    if (answer.size() < kCalcHeaderBytes) return 0;  // the program waits for the rest
    // The reach the helper asks for first is read as the program reads it
    // too; a header of the other kind is refused by one reader or the other.
    try {
      DecodeCalcHeader(answer.substr(0, kCalcHeaderBytes), CalcMessage::Reach);
      const CalcReach reach = DecodeCalcReach(answer, request);
      if (EncodeCalcReach(reach) != answer) std::abort();
      return 0;
    } catch (const CalcProtocolError&) {
    }
    const std::uint64_t length = DecodeCalcHeader(answer.substr(0, kCalcHeaderBytes), CalcMessage::Response);
    if (length > CalcResponseBound(request) - kCalcHeaderBytes) return 0;  // refused unread
    const CalcResponse a = DecodeCalcResponse(answer, request);
    if (a.results.size() != request.pending.size() || a.followerFormulas.size() != request.followers.size())
      std::abort();
    if (EncodeCalcResponse(a) != answer) std::abort();
    for (const CalcResult& r : a.results) {
      (void)qel::ToCp1252(r.text);
      // A formula not calculated names a reason the answer holds.
      if (r.kind == CalcResultKind::NotCalculated && r.reason >= a.reasons.size()) std::abort();
    }
    // The reasons are logged and shown as the warnings are.
    for (const std::string& w : a.warnings)
      if (!LogFit(CheckedHelperWarning(w))) std::abort();
    for (const std::string& w : a.reasons)
      if (!LogFit(CheckedHelperWarning(w))) std::abort();
  } catch (const CalcProtocolError&) {
  }
  return 0;
}
