// Feeds arbitrary bytes to the .ods reader: a file it cannot read must end in
// its one message, never in a crash, a hang or unbounded memory.
#include <cstddef>
#include <cstdint>

#include "workbook/workbook_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    qel::LoadWorkbookBytes(data, size, "fuzz.ods");
  } catch (const qel::WorkbookFileError&) {
  }
  return 0;
}
