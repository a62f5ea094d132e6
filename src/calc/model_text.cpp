#include "calc/model_text.h"

#include <algorithm>

#include "numerics/vb_text.h"

namespace qel::calc {

namespace {

// An ASCII text (most are) is the same in both.
bool Ascii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::string ModelText(const std::string& utf8) { return Ascii(utf8) ? utf8 : ToCp1252(utf8); }
std::string WorkbookText(std::string_view model) {
  return Ascii(model) ? std::string(model) : FromCp1252(std::string(model));
}
std::uint64_t WorkbookTextBytes(std::string_view model) {
  return Ascii(model) ? model.size() : FromCp1252(std::string(model)).size();
}

}  // namespace qel::calc
