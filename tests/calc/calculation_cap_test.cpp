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
  std::optional<std::string> neared(std::uint64_t) override {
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

// The helper's own cap on the process's real readings: its memory limit
// near at once for a limit of 1 MiB (a test process holds more), never for
// 2^40 MiB (2^60 bytes, beyond the 2^57 that the widest paging of a 64-bit
// processor addresses, so beyond what any process holds, even under a
// sanitizer whose shadow memory takes tens of TiB) nor where none is
// watched (0); its processor time near in time.
TEST(HelperCap, ItSaysWhichLimitCameNear) {
  const test::Watchdog watchdog(std::chrono::seconds(60), "the processor time never came near its limit");
  EXPECT_EQ(HelperCap(1, 1000).neared(1), "1 MiB of memory");
  EXPECT_EQ(HelperCap(std::uint64_t{1} << 40, 1000).neared(1), std::nullopt);
  EXPECT_EQ(HelperCap(0, 1000).neared(1), std::nullopt);
  HelperCap cap(0, 1);
  std::optional<std::string> neared;
  volatile double spent = 0;
  while (!(neared = cap.neared(1))) spent = spent + 1;
  EXPECT_EQ(neared, "1 s of processor time");
  EXPECT_GE(ProcessorSeconds(), 0.9);
}

// Readings the test sets, counting how often they are taken.
struct SetReadings {
  double seconds = 0;
  std::uint64_t bytes = 0;
  std::size_t looks = 0;
  CapReadings readings() {
    return CapReadings{[this] {
                         ++looks;
                         return seconds;
                       },
                       [this] { return bytes; }};
  }
};

// The soft stop at nine tenths of the processor limit and seven eighths of
// the memory limit, not a hair later: what is left is the answer's room.
TEST(HelperCap, StopsAtNineTenthsOfItsProcessorTimeAndSevenEighthsOfItsMemory) {
  constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
  const struct {
    unsigned long memoryMiB, cpuSeconds;
    double seconds;
    std::uint64_t bytes;
    std::optional<std::string> near;
  } cases[] = {
      {1024, 10, 8.999, 0, std::nullopt},
      {1024, 10, 9.0, 0, "10 s of processor time"},
      {1024, 20, 17.99, 0, std::nullopt},
      {1024, 20, 18.0, 0, "20 s of processor time"},
      {1024, 10, 0, kGiB / 8 * 7 - 1, std::nullopt},
      {1024, 10, 0, kGiB / 8 * 7, "1024 MiB of memory"},
      {256, 10, 0, kGiB / 32 * 7, "256 MiB of memory"},
      {0, 10, 0, kGiB * 1024, std::nullopt},             // no memory watched
      {1024, 10, 9.5, kGiB, "10 s of processor time"},  // both: the processor time said
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.seconds) + " s, " + std::to_string(c.bytes) + " bytes");
    SetReadings set{c.seconds, c.bytes};
    HelperCap cap(c.memoryMiB, c.cpuSeconds, set.readings());
    EXPECT_EQ(cap.neared(1), c.near);
  }
}

// The readings are taken once a kWorkPerLook units of work, however the
// work is told: a limit reached is seen within that much more work, and
// the clocks are not read at every asking.
TEST(HelperCap, LooksOnceEveryKWorkPerLookUnitsOfWork) {
  for (const std::uint64_t asking : {std::uint64_t{1}, std::uint64_t{3}, std::uint64_t{1000}, kWorkPerLook - 1,
                                     kWorkPerLook, 5 * kWorkPerLook + 7}) {
    SCOPED_TRACE("askings of " + std::to_string(asking));
    SetReadings set;
    HelperCap cap(1024, 10, set.readings());
    // Plenty of room: looked at as the work adds up, not each time.
    std::uint64_t work = 0;
    while (work < 16 * kWorkPerLook) {
      ASSERT_EQ(cap.neared(asking), std::nullopt);
      work += asking;
    }
    // At least once a kWorkPerLook units and the asking that went beyond.
    EXPECT_GE(set.looks, work / (kWorkPerLook + asking - 1)) << "looked too seldom";
    EXPECT_LE(set.looks, work / kWorkPerLook + 1) << "looked too often";
    // The limit reached: seen within kWorkPerLook more.
    set.seconds = 9.5;
    std::uint64_t after = 0;
    while (!cap.neared(asking)) {
      after += asking;
      ASSERT_LE(after, kWorkPerLook) << "the limit not seen";
    }
  }
}

}  // namespace
}  // namespace qel::calc
