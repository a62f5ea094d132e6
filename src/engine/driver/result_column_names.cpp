#include "engine/driver/result_column_names.h"

#include <charconv>
#include <utility>
#include <vector>

#include "engine/core/cell_fields.h"
#include "engine/core/plot_kind.h"
#include "numerics/vb_text.h"

namespace qel {

static_assert(kMaxRedepMaterial <= kMaxLabel / 3.0,
              "Warning : MaxRedepMaterial10 is too high or MaxLabel32 too low , please see tavrin");

namespace {

// The material count of slot 0: its leading number, 0 when it holds none.
double MaterialCount(const Text& slot0) {
  Text t = Trim(slot0);
  double n = 0;
  const char* first = t.data();
  if (!t.empty() && t[0] == '+') ++first;
  std::from_chars(first, t.data() + t.size(), n);
  return n;
}

}  // namespace

void SetResultColumnNames(const VbArray<Text, 1>& materials, VbArray<Text, 1>& names) {
  for (const auto& [field, name] : kFieldNames) names(field) = ToCp1252(name);

  const double n = MaterialCount(materials(0));
  if (n <= 0) {
    for (int k = 1; k <= kMaxRedepMaterial; ++k) {
      names(plotkind::RedepositionPlot(k)) = "Redeposition (m/s)";
      names(plotkind::CleaningPlot(k)) = "SputteringCleaning (m/s)";
      names(plotkind::NetRedepositionPlot(k)) = "NetRedeposition (m/s)";
    }
    return;
  }
  for (int k = 1; k <= kMaxRedepMaterial && k <= n; ++k) {
    const Text m = Replace(materials(k), "Tbl", "");
    names(plotkind::RedepositionPlot(k)) = "Redeposition " + m + "(m/s)";
    names(plotkind::CleaningPlot(k)) = "SputtClean. " + m + "(m/s)";
    names(plotkind::NetRedepositionPlot(k)) = "NetRedep. " + m + "(m/s)";
  }
}

}  // namespace qel
