#pragma once
// A workbook file the readers refuse, and why.
#include <stdexcept>

namespace qel::wbfile {

// What is wrong with a file, without its name (the caller adds it).
class BadWorkbook : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace qel::wbfile
