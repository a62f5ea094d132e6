// A calculation that comes near a limit of its process stops there: the
// formulas calculated keep their values, those not reached are left out
// with the limit as their reason, said once, whenever the limit comes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calc/column_calculation.h"
#include "calc/formula_calculation.h"
#include "calc/helper_cap.h"
#include "calc/result_reading.h"
#include "workbook/watchdog.h"

namespace qel::calc {
namespace {

// Near its limit from the given asking on; counts the askings.
class NearAfter : public CalculationCap {
 public:
  explicit NearAfter(std::size_t askings) : room_(askings) {}
  std::optional<std::string> neared() override {
    ++asked;
    if (asked > room_) return "10 s of processor time";
    return std::nullopt;
  }
  std::size_t asked = 0;

 private:
  std::size_t room_;
};

// Formulas down column A over B1:B40 = 1..40: some read formulas further
// down, not yet calculated when they are reached.
calc_contract::CalcRequest Request() {
  calc_contract::CalcRequest q;
  q.resultTextBudget = std::uint64_t{1} << 20;
  q.columns = 1024;
  q.sheetNames = {"S"};
  const char* formulas[] = {"2*3", "SUM(B1:B40)", "A6+1", "COUNTIF(B1:B40,\">10\")", "A1*2", "A2+A4", "MAX(B:B)"};
  for (std::int32_t k = 0; k < 7; ++k) q.pending.push_back({0, k + 1, 1, formulas[k]});
  return q;
}

std::vector<CalcValueCell> Cells() {
  std::vector<CalcValueCell> cells;
  for (std::int32_t r = 1; r <= 40; ++r) cells.push_back(NumberAt(r, 2, r));
  return cells;
}

const std::string kReason = "the calculation had not reached it when it came near its limit of 10 s of processor time";

TEST(CalculationCap, TheFormulasCalculatedBeforeTheLimitKeepTheirValuesAndOnlyTheRestAreLeftOut) {
  const calc_contract::CalcRequest q = Request();
  const std::vector<std::string> whole = {"6", "820", "851", "30", "12", "850", "40"};
  // Room for every asking: as without a cap.
  NearAfter counting(static_cast<std::size_t>(-1));
  {
    Calculation c(q);
    c.take(Cells());
    const calc_contract::CalcResponse a = c.finish(&counting);
    for (std::size_t k = 0; k < whole.size(); ++k) EXPECT_EQ(Read(a.results[k]), whole[k]) << "A" << k + 1;
    EXPECT_TRUE(a.warnings.empty());
  }
  ASSERT_GT(counting.asked, whole.size());
  std::size_t calculatedBefore = 0;
  for (std::size_t room = 0; room <= counting.asked; ++room) {
    NearAfter cap(room);
    Calculation c(q);
    c.take(Cells());
    const calc_contract::CalcResponse a = c.finish(&cap);
    std::size_t calculated = 0;
    std::string firstLeft;
    for (std::size_t k = 0; k < whole.size(); ++k) {
      const std::string read = Read(a.results[k]);
      if (read == whole[k]) {
        ++calculated;
        continue;
      }
      EXPECT_EQ(read, "not calculated") << "A" << k + 1 << " with room for " << room;
      ASSERT_LT(a.results[k].reason, a.reasons.size());
      EXPECT_EQ(a.reasons[a.results[k].reason], kReason);
      if (firstLeft.empty()) firstLeft = "A" + std::to_string(k + 1);
    }
    // A3 reads A6, A6 reads A2 and A4: calculated only with them.
    if (Read(a.results[2]) == whole[2]) {
      EXPECT_EQ(Read(a.results[5]), whole[5]) << "room for " << room;
    }
    if (Read(a.results[5]) == whole[5]) {
      EXPECT_EQ(Read(a.results[3]), whole[3]) << "room for " << room;
    }
    EXPECT_GE(calculated, calculatedBefore) << "room for " << room;
    calculatedBefore = calculated;
    if (room == 0) {
      EXPECT_EQ(calculated, 0u);
    }
    if (calculated == whole.size()) {
      EXPECT_TRUE(a.warnings.empty());
      continue;
    }
    const std::size_t left = whole.size() - calculated;
    ASSERT_EQ(a.warnings.size(), 1u) << "room for " << room;
    EXPECT_EQ(a.warnings[0],
              left == 1 ? "its formula saved without a result that the calculation had not reached when it came "
                          "near its limit of 10 s of processor time (cell " +
                              firstLeft + " of sheet S) is not calculated and reads #VALUE!"
                        : "its " + std::to_string(left) +
                              " formulas saved without a result that the calculation had not reached when it came "
                              "near its limit of 10 s of processor time (the first cell " +
                              firstLeft + " of sheet S) are not calculated and read #VALUE!");
  }
  EXPECT_EQ(calculatedBefore, whole.size());
}

// The helper's own cap: its memory limit near once the address space
// holds seven eighths of it, unwatched at 0; its processor time at nine
// tenths. A test process holds more than 1 MiB, and less than 2^40 MiB
// (2^60 bytes, beyond the 2^57 that the widest paging of a 64-bit processor
// addresses) even under a sanitizer, whose shadow memory takes tens of TiB.
TEST(HelperCap, ItSaysWhichLimitCameNear) {
  const test::Watchdog watchdog(std::chrono::seconds(60), "the processor time never came near its limit");
  EXPECT_EQ(HelperCap(1, 1000).neared(), "1 MiB of memory");
  EXPECT_EQ(HelperCap(std::uint64_t{1} << 40, 1000).neared(), std::nullopt);
  EXPECT_EQ(HelperCap(0, 1000).neared(), std::nullopt);
  HelperCap cap(0, 1);
  std::optional<std::string> neared;
  volatile double spent = 0;
  while (!(neared = cap.neared())) spent = spent + 1;
  EXPECT_EQ(neared, "1 s of processor time");
  EXPECT_GE(ProcessorSeconds(), 0.9);
}

}  // namespace
}  // namespace qel::calc
