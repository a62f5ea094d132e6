#pragma once
// The workbook's defined names, written out in the formulas that use them.
// The library takes a name for a single cell as an invalid expression, a
// name spelled like one of its functions ("Rate") as that function, and
// recurses without end through a name that refers to itself. So before a
// formula is checked and parsed, each name it uses is replaced by what the
// name stands for (in parentheses unless a reference or a constant alone):
// as the file writes it, or moved to the formula's cell when it has
// relative references. The cells the name
// reaches then count for the formula's reach as its own references do.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <ixion/address.hpp>
#include <ixion/formula_name_resolver.hpp>
#include <ixion/formula_tokens.hpp>
#include <ixion/model_context.hpp>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc_contract/calc_protocol.h"

namespace qel::calc {

// Why a name is not written out.
enum class NameFault {
  Unreadable,  // the library cannot read what it stands for
  Deleted,     // it stands for a cell deleted (#REF!)
  Union,       // it stands for several ranges at once
  Circle,      // it refers to itself, through other names or not
  Deep,        // it refers through more than kMaxNameDepth names
  TooLong,     // written out, the formula goes beyond kMaxFormulaText
  BeyondTotal,  // written out, the formulas go beyond kMaxPendingFormulaText
};

class DefinedNames {
 public:
  // Names within one another beyond this depth are not written out.
  static constexpr int kMaxNameDepth = 16;

  // Reads each name's definition at its base cell; the first of a
  // spelling (letter case aside) in a scope counts.
  DefinedNames(const calc_contract::CalcRequest& request, ixion::model_context& cxt,
               const ixion::formula_name_resolver& resolver);

  bool empty() const { return names_.empty(); }

  // The formula (without "=") of the cell at `at` with the names it uses
  // written out; none when it uses none. An empty text when a name it uses
  // cannot be written out: the formula is not calculated (said by warn).
  std::optional<std::string> writeOut(std::string_view formula, const ixion::abs_address_t& at);

  // Why the formula last written out to an empty text is not calculated.
  std::string why() const;

  // One warning per fault met, naming the first name and cell.
  void warn(std::vector<std::string>& warnings) const;

 private:
  struct Name {
    std::string name;
    std::uint32_t scope;
    ixion::abs_address_t base;
    std::string formula;
    ixion::formula_tokens_t tokens;  // read at the base cell
    bool relative = false;
    std::optional<NameFault> fault;
  };
  struct Met {
    std::size_t count = 0;
    std::string first;  // the name and the cell
  };

  // The name of that spelling the formulas of `sheet` see (its own before
  // the workbook's), or of the workbook only when sheet is none.
  const Name* find(std::string_view name, std::optional<std::uint32_t> sheet) const;
  // Appends `text` to out with the names in it written out; false (and
  // fault_, faultName_ set) when one cannot be.
  bool expand(std::string_view text, std::optional<std::uint32_t> sheet, const ixion::abs_address_t& at, int depth,
              std::vector<const Name*>& chain, std::string& out);
  bool expandName(const Name& n, const ixion::abs_address_t& at, int depth, std::vector<const Name*>& chain,
                  std::string& out);
  // The sheet of that name, letter case aside; the count of them when none.
  std::uint32_t sheetIndex(std::string_view name) const;
  std::string where(const ixion::abs_address_t& at) const;

  const calc_contract::CalcRequest& q_;
  ixion::model_context& cxt_;
  const ixion::formula_name_resolver& resolver_;
  std::deque<Name> names_;  // its tokens cannot be copied: never moved
  std::map<std::pair<std::uint32_t, std::string>, std::size_t> byScope_;  // (scope, spelling in lower case)
  std::size_t writtenBytes_ = 0;
  NameFault fault_ = NameFault::Unreadable;
  const Name* faultName_ = nullptr;
  Met met_[7];
};

}  // namespace qel::calc
