#pragma once
// The workbook's defined names, read by the helper's own reader: each
// name's definition read once at its base cell (its relative references
// kept as offsets, so they move with the formula that uses it), and
// written out in the formulas that use it as the tree it stands for.
// A name that refers to itself, through more than kMaxNameDepth names,
// to several ranges at once or to a deleted cell leaves out the formulas
// that use it, as does writing it out beyond the bounds on a formula's
// length and on the formulas' total.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/formula_tree.h"
#include "calc_contract/calc_protocol.h"

namespace qel::calc {

// Why a name is not written out.
enum class NameFault {
  Unreadable,   // the calculation cannot read what it stands for
  Deleted,      // it stands for a cell deleted (#REF!)
  Union,        // it stands for several ranges at once
  Circle,       // it refers to itself, through other names or not
  Deep,         // it refers through more than kMaxNameDepth names
  TooLong,      // written out, the formula goes beyond kMaxFormulaText
  BeyondTotal,  // written out, the formulas go beyond kMaxPendingFormulaText
  Count         // none: the number of the faults before it
};
inline constexpr int kNameFaults = static_cast<int>(NameFault::Count);

// Thrown out of a formula's reading where a name it uses is not written out.
struct NameRefused {
  NameFault fault;
};

class DefinedNames {
 public:
  static constexpr int kMaxNameDepth = 16;

  // The first of a spelling (letter case aside) in a scope counts.
  explicit DefinedNames(const calc_contract::CalcRequest& request);

  // The lookup of names for the reader of a formula of `sheet` of `bytes`
  // bytes: each name used written out, counted against the bounds; it
  // throws NameRefused where one cannot be.
  std::function<const FormulaNode*(std::string_view, std::optional<std::uint32_t>)> lookupFor(std::uint32_t sheet,
                                                                                       std::size_t bytes);

  // The formula at that cell was left out for a name (NameRefused): why,
  // for its cell, and counted for the warnings.
  std::string leftOut(NameFault fault, const std::string& where);

  // One warning per fault met, naming the first name and cell.
  void warn(std::vector<std::string>& warnings) const;

 private:
  struct Name {
    std::string name;
    std::uint32_t scope = 0;
    std::uint32_t sheet = 0;
    std::int32_t row = 1, column = 1;
    std::string formula;
    bool reading = false;  // its definition is being read (a circle when met again)
    std::optional<NameFault> fault;
    std::optional<FormulaNode> tree;
    int depth = 0;              // the names within it, nested
    std::size_t written = 0;    // its definition's bytes with its names written out
  };
  struct Met {
    std::size_t count = 0;
    std::string first;  // the name and the cell
  };

  Name* find(std::string_view name, std::optional<std::uint32_t> sheet);
  // The name's tree, read when first asked for; throws NameRefused.
  const FormulaNode& treeOf(Name& n);

  const calc_contract::CalcRequest& q_;
  std::deque<Name> names_;
  std::map<std::pair<std::uint32_t, std::string>, std::size_t> byScope_;  // (scope, spelling in lower case)
  // The formula being read: its bytes written out so far, the name that failed.
  std::size_t formulaBytes_ = 0;
  std::size_t writtenTotal_ = 0;
  const Name* faultName_ = nullptr;
  int reading_ = 0;  // definitions being read within one another
  Met met_[kNameFaults];
};

}  // namespace qel::calc
