#include "calc/range_index.h"

#include <algorithm>
#include <cmath>

#include "calc/call_arguments.h"
#include "calc/criteria.h"
#include "calc/spreadsheet_rounding.h"
#include "calc/unicode_text.h"
#include "calc/value_coercion.h"

namespace qel::calc {
namespace {

// Two numbers equal within their last bits lie closer than this part of
// either (ApproxEqual's tolerance, with room to spare).
constexpr double kNear = 2 * kApproxTolerance;

// The numbers of `sorted` near enough to x to be equal to it.
template <class Map, class F>
void EachNear(const Map& sorted, double x, F&& f) {
  const double spread = std::fabs(x) * kNear;
  for (auto it = sorted.lower_bound(x - spread); it != sorted.end() && it->first <= x + spread; ++it) f(*it);
}

}  // namespace

RangeValues::RangeValues(CallArguments& a, const CellRange& r, bool places) : hasPlaces_(places) {
  std::unordered_map<double, std::uint32_t> numberGroup;
  std::unordered_map<std::string, std::uint32_t> textGroup;
  std::map<std::pair<Value::Kind, double>, std::uint32_t> otherGroup;  // truth values; errors by their code
  std::vector<std::uint32_t> groupOf;
  std::uint64_t held = 0;
  const auto group = [&](auto& index, const auto& key, const Value& v) {
    const auto [it, added] = index.try_emplace(key, static_cast<std::uint32_t>(groups_.size()));
    if (added) {
      groups_.push_back(v);
      held_.push_back(0);
    }
    return it->second;
  };
  a.eachCell(r, [&](const Value& v, std::uint32_t sheet, std::int32_t row, std::int32_t column) {
    std::uint32_t g = 0;
    if (v.kind == Value::Kind::Number)
      g = group(numberGroup, v.number == 0 ? 0.0 : v.number, v);
    else if (v.kind == Value::Kind::Text)
      g = group(textGroup, v.text, v);
    else
      g = group(otherGroup,
                std::pair(v.kind, v.kind == Value::Kind::Error ? static_cast<double>(v.error) : v.number), v);
    ++held_[g];
    ++held;
    if (hasPlaces_) {
      places_.push_back({sheet, row, column});
      groupOf.push_back(g);
    }
    return true;
  });
  empty_ = r.cells() - held;
  for (const auto& [x, g] : numberGroup) numbers_.emplace(x, g);
  for (const auto& [text, g] : textGroup) texts_[FoldedCharacters(text)].push_back(g);
  for (const auto& [key, g] : otherGroup) others_.push_back(g);
  if (!hasPlaces_) return;
  // The positions of each group's cells, in the walk's order.
  firstMember_.assign(groups_.size() + 1, 0);
  for (std::size_t g = 0; g < groups_.size(); ++g)
    firstMember_[g + 1] = firstMember_[g] + static_cast<std::uint32_t>(held_[g]);
  std::vector<std::uint32_t> next(firstMember_.begin(), firstMember_.end() - 1);
  members_.resize(groupOf.size());
  for (std::size_t k = 0; k < groupOf.size(); ++k) members_[next[groupOf[k]]++] = static_cast<std::uint32_t>(k);
}

std::vector<std::uint32_t> RangeValues::matching(const Criterion& c) const {
  std::vector<std::uint32_t> candidates;
  if (c.plainEquality()) {
    if (c.number()) EachNear(numbers_, *c.number(), [&](const auto& entry) { candidates.push_back(entry.second); });
    if (const auto it = texts_.find(FoldedCharacters(c.text())); it != texts_.end())
      candidates.insert(candidates.end(), it->second.begin(), it->second.end());
    candidates.insert(candidates.end(), others_.begin(), others_.end());
  } else {
    for (std::uint32_t g = 0; g < groups_.size(); ++g) candidates.push_back(g);
  }
  std::vector<std::uint32_t> matched;
  for (std::uint32_t g : candidates)
    if (c.matches(groups_[g])) matched.push_back(g);
  return matched;
}

std::uint64_t RangeValues::count(const Criterion& c) const {
  std::uint64_t n = c.matches(Value{}) ? empty_ : 0;
  for (std::uint32_t g : matching(c)) n += held_[g];
  return n;
}

void RangeValues::eachMatch(const Criterion& c,
                            const std::function<void(std::uint32_t, std::int32_t, std::int32_t)>& f) const {
  std::vector<std::uint32_t> positions;
  for (std::uint32_t g : matching(c))
    positions.insert(positions.end(), members_.begin() + firstMember_[g], members_.begin() + firstMember_[g + 1]);
  std::sort(positions.begin(), positions.end());
  for (std::uint32_t k : positions) f(places_[k].sheet, places_[k].row, places_[k].column);
}

bool IndexedLookup(const Value& looked) {
  return looked.kind == Value::Kind::Number || looked.kind == Value::Kind::Boolean ||
         (looked.kind == Value::Kind::Text && looked.text.find_first_of("*?~") == std::string::npos);
}

std::optional<std::int64_t> LineValues::foundSoFar(const Value& looked) const {
  std::optional<std::int64_t> first;
  switch (looked.kind) {
    case Value::Kind::Number:
      EachNear(numbers_, looked.number, [&](const auto& entry) {
        if (CompareValues(looked, Value::Of(entry.first)) == 0 && (!first || entry.second < *first))
          first = entry.second;
      });
      break;
    case Value::Kind::Text:
      if (const auto it = texts_.find(FoldedCharacters(looked.text)); it != texts_.end()) first = it->second;
      break;
    case Value::Kind::Boolean:
      first = truths_[looked.number != 0 ? 1 : 0];
      break;
    default:
      break;
  }
  return first;
}

bool LineValues::findExact(const Value& looked, std::int64_t count, const std::function<Value(std::int64_t)>& at,
                           std::uint64_t& entriesLeft, std::optional<std::int64_t>& found) {
  found.reset();
  // Every cell before read_ was read: the first match there is the first.
  if (const std::optional<std::int64_t> k = foundSoFar(looked)) {
    if (*k < count) found = k;
    return true;
  }
  const std::u32string folded = looked.kind == Value::Kind::Text ? FoldedCharacters(looked.text) : std::u32string();
  while (read_ < count) {
    if (entriesLeft == 0) return false;  // the rest is walked by the caller
    const std::int64_t k = read_;
    const Value v = at(k);
    read_ = k + 1;  // only once read: a cell that throws is read again next time
    bool match = false, kept = false;
    switch (v.kind) {
      case Value::Kind::Number:
        kept = numbers_.emplace(v.number == 0 ? 0.0 : v.number, k).second;
        match = looked.kind == Value::Kind::Number && CompareValues(looked, v) == 0;
        break;
      case Value::Kind::Text: {
        std::u32string key = FoldedCharacters(v.text);
        match = looked.kind == Value::Kind::Text && key == folded;
        kept = texts_.emplace(std::move(key), k).second;
        break;
      }
      case Value::Kind::Boolean: {
        auto& first = truths_[v.number != 0 ? 1 : 0];
        kept = !first;
        if (kept) first = k;
        match = looked.kind == Value::Kind::Boolean && (looked.number != 0) == (v.number != 0);
        break;
      }
      default:
        break;
    }
    if (kept) --entriesLeft;
    if (match) {
      found = k;
      return true;
    }
  }
  return true;
}

const RangeValues* RangeIndexes::values(CallArguments& a, const CellRange& r, bool places) {
  const CellRange& key = r;
  if (walked_.count(key) > 0) return nullptr;
  Range& range = ranges_[key];
  std::uint8_t& asked = places ? range.sums : range.counts;
  if (asked < 2) ++asked;
  if (range.values && (!places || range.values->hasPlaces())) return range.values.get();
  if (asked < 2) return nullptr;  // asked once for this: walked
  // Built (anew where the places are wanted and were not kept); a walk
  // that throws leaves no index behind.
  auto built = std::make_unique<RangeValues>(a, r, places);
  if (range.values) entriesLeft_ += range.values->entries();
  range.values.reset();
  if (built->entries() > entriesLeft_) {
    ranges_.erase(key);
    walked_.insert(key);
    lastBeyond_ = std::move(built);
    return lastBeyond_.get();
  }
  entriesLeft_ -= built->entries();
  range.values = std::move(built);
  return range.values.get();
}

bool RangeIndexes::findExact(std::uint32_t sheet, std::int32_t row, std::int32_t column, bool down,
                             const Value& looked, std::int64_t count, const std::function<Value(std::int64_t)>& at,
                             std::optional<std::int64_t>& found) {
  const auto [slot, first] = lines_.try_emplace(LineKey{sheet, down ? column : row, down ? row : column, down});
  if (first) return false;  // asked once: walked
  if (!slot->second) slot->second = std::make_unique<LineValues>();
  return slot->second->findExact(looked, count, at, entriesLeft_, found);
}

}  // namespace qel::calc
