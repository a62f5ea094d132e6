// Feeds arbitrary bytes to the readers of the calculation helper's input (a
// request, then pieces of cells): anything but a message of ours must end
// in its one refusal, never in a crash, a hang or an allocation the bytes
// chose. A message read is written again and must read back the same. The
// first byte chooses the reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "calc_contract/calc_protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    if (data[0] % 2 == 0) {
      const qel::calc_contract::CalcRequest request = qel::calc_contract::DecodeCalcRequest(bytes);
      if (qel::calc_contract::EncodeCalcRequest(request) != bytes) std::abort();
    } else {
      qel::calc_contract::CalcRequest request;
      request.columns = 1024;
      request.sheetNames = {"S", "T"};
      const std::vector<qel::calc_contract::CalcValueCell> piece = qel::calc_contract::DecodeCalcCells(bytes, request);
      if (qel::calc_contract::EncodeCalcCells(piece) != bytes) std::abort();
    }
  } catch (const qel::calc_contract::CalcProtocolError&) {
  }
  return 0;
}
