// Feeds arbitrary bytes to the reader of the calculation helper's requests
// (the helper's only input): anything but a request of ours must end in its
// one refusal, never in a crash, a hang or an allocation the bytes chose. A
// request read is written again and must read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "calc_contract/calc_protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    const qel::wbfile::CalcRequest request = qel::wbfile::DecodeCalcRequest(bytes);
    if (qel::wbfile::EncodeCalcRequest(request) != bytes) std::abort();
  } catch (const qel::wbfile::CalcProtocolError&) {
  }
  return 0;
}
