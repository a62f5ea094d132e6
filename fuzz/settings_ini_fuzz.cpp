// The settings file's text: whatever the bytes, the reading takes them in
// bounded time and memory, and what a save writes of what was read reads
// the same again, key for key.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "numerics/settings_ini.h"

namespace {

std::map<std::string, std::string> Read(std::string_view text) {
  const qel::IniValues values = qel::ParseIni(text);
  return {values.entries().begin(), values.entries().end()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::map<std::string, std::string> read = Read(text);
  const std::string written = qel::IniText(qel::ParseIni(text));
  if (Read(written) != read) {
    std::fprintf(stderr, "the written text reads otherwise:\n%s\n", written.c_str());
    std::abort();
  }
  return 0;
}
