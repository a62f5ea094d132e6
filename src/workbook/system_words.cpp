#include "workbook/system_words.h"

#include <cctype>
#include <system_error>

namespace qel::wbfile {

std::string SystemWords(int error) {
  std::string words = std::generic_category().message(error);
  if (!words.empty()) words[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(words[0])));
  return words;
}

}  // namespace qel::wbfile
