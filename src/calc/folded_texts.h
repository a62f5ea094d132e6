#pragma once
// Texts folded once (FoldedCharacters of unicode_text.h) and held end to
// end, with the sorted suffixes of those indexed so far: what a pattern of
// the form "*text*" looks for among the texts of a range without going
// through each. Finding the texts that hold a text costs two halvings of
// the sorted suffixes and one step per place found, plus a plain search
// of the texts added since they were last indexed; those are indexed once
// they come to an eighth of the rest, so adding texts one at a time (a
// line read as far as its lookups go) costs a sort of each text's
// suffixes and a few merges of the whole.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qel::calc {

class FoldedTexts {
 public:
  // Told each piece of work as it is done (characters compared), so that
  // the calculation's limits are looked at within it; may throw.
  using Spend = std::function<void(std::uint64_t)>;

  // Adds a text, numbered by the count before it.
  void add(std::u32string_view folded);
  std::size_t size() const { return starts_.size(); }
  std::u32string_view text(std::size_t k) const;
  // Each text holding `needle` (a text holding it twice may come twice),
  // the texts added since the last indexing indexed first where they are
  // many.
  void eachHolding(std::u32string_view needle, const Spend& spend, const std::function<void(std::size_t)>& f);
  // The bytes held, counting the sorted suffixes of every text.
  static std::uint64_t BytesOf(std::size_t characters, std::size_t texts) {
    return (2 * sizeof(std::uint32_t) + sizeof(char32_t)) * (characters + texts) + sizeof(std::uint32_t) * texts;
  }
  std::uint64_t bytes() const { return BytesOf(chars_.size() - size(), size()); }

 private:
  void index(const Spend& spend);
  std::size_t textAt(std::uint32_t position) const;
  std::u32string chars_;               // each text, then kEnd
  std::vector<std::uint32_t> starts_;  // where each text starts in chars_
  std::vector<std::uint32_t> sorted_;  // the places in chars_ of the texts indexed, by the suffix there
  std::size_t indexed_ = 0;            // the texts whose suffixes are in sorted_
};

}  // namespace qel::calc
