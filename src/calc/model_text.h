#pragma once
// The model holds texts in Windows-1252, a byte a character, so that the
// library's text functions (which count bytes) count characters; the
// workbook's texts hold no other characters. The request and the answer
// hold them in UTF-8.
#include <cstdint>
#include <string>
#include <string_view>

namespace qel::calc {

std::string ModelText(const std::string& utf8);
std::string WorkbookText(std::string_view model);
// The length of a model's text in UTF-8, without writing it out.
std::uint64_t WorkbookTextBytes(std::string_view model);

}  // namespace qel::calc
