#include "engine/driver/result_column_names.h"

#include <charconv>
#include <utility>
#include <vector>

#include "numerics/vb_text.h"

namespace qel {

static_assert(kMaxRedepMaterial <= kMaxLabel / 3.0,
              "Warning : MaxRedepMaterial10 is too high or MaxLabel32 too low , please see tavrin");

namespace {

const std::vector<std::pair<int, Text>>& FixedNames() {
  static const std::vector<std::pair<int, Text>> names = {
      {1, "X (m)"},
      {2, "Y (m)"},
      {3, "Z (m)"},
      {4, ToCp1252("Area (m²)")},
      {5, "Nx (m)"},
      {6, "Ny (m)"},
      {7, "Nz (m)"},
      {8, "DistanceThrToElem (m)"},
      {9, "IncidenceOnElem (deg)"},
      {10, "IndicatrixFromThr (deg)"},
      {11, "DeclinationElem (deg)"},
      {12, "AzimuthElem (deg)"},
      {13, "Density (m-3)"},
      {14, ToCp1252("NormalizedIonCurrentDensity (A.m-²/A)")},
      {15, ToCp1252("JcurrentDensity(R) ( A/m² )")},
      {16, "EnergyIon+ (eV)"},
      {17, "Velocity1 (m/s)"},
      {18, "Zbuffer (m)"},
      {19, "Sputtering (m/s)"},
      {20, "Hidden ()"},
      {21, "notUsed ()"},
      {22, "Heatflux (W/m2)"},
      {23, "Fx (N)"},
      {24, "Fy (N)"},
      {25, "Fz (N)"},
      {26, "Mx (N.m)"},
      {27, "My (N.m)"},
      {28, "Mz (N.m)"},
      {29, "MAJORIndex"},
      {30, "MinorIndex"},
      {31, "Incidence used"},
      {33, "Density1 (m-3)"},
      {34, "Density2 (m-3)"},
      {35, "SolidAngle (sr)"},
      {36, "MxT_translated (N.m)"},
      {37, "MyT_translated (N.m)"},
      {38, "MzT_translated (N.m)"},
      {39, "Fx_WC1 (N)"},
      {40, "Fy_WC1 (N)"},
      {41, "Fz_WC1 (N)"},
      {42, "Mx_WC1 (N.m)"},
      {43, "My_WC1 (N.m)"},
      {44, "Mz_WC1 (N.m)"},
      {45, "MxT_WC1 (N.m)"},
      {46, "MyT_WC1 (N.m)"},
      {47, "MzT_WC1 (N.m)"},
      {48, "Fx_WC2 (N)"},
      {49, "Fy_WC2 (N)"},
      {50, "Fz_WC2 (N)"},
      {51, "Mx_WC2 (N.m)"},
      {52, "My_WC2 (N.m)"},
      {53, "Mz_WC2 (N.m)"},
      {54, "MxT_WC2 (N.m)"},
      {55, "MyT_WC2 (N.m)"},
      {56, "MzT_WC2 (N.m)"},
      {57, ToCp1252("HeatFlowMaxCellCorner(W/m²)")},
      {59, "SputYield (at/ion)"},
      {60, "IncidenceOnElemOld (deg)"},
      {61, "RelCurrent (-)"},
      {62, "BettaEmission(-)"},
      {63, "Potential(V)"},
      {64, "Fx_min (N)"},
      {65, "Fy_min (N)"},
      {66, "Fz_min (N)"},
      {67, "Fx_max (N)"},
      {68, "Fy_max (N)"},
      {69, "Fz_max (N)"},
      {70, "MxTmin (N.m)"},
      {71, "MyTmin (N.m)"},
      {72, "MzTmin (N.m)"},
      {73, "MxTmax (N.m)"},
      {74, "MyTmax (N.m)"},
      {75, "MzTmax (N.m)"},
      {76, "MxTneg (N.m)"},
      {77, "MyTneg (N.m)"},
      {78, "MzTneg (N.m)"},
      {79, "MxTpos (N.m)"},
      {80, "MyTpos (N.m)"},
      {81, "MzTpos (N.m)"},
  };
  return names;
}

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
  for (const auto& [slot, name] : FixedNames()) names(slot) = name;

  const double n = MaterialCount(materials(0));
  if (n <= 0) {
    for (int k = 1; k <= kMaxRedepMaterial; ++k) {
      names(89 + k) = "Redeposition (m/s)";
      names(94 + k) = "SputteringCleaning (m/s)";
      names(99 + k) = "NetRedeposition (m/s)";
    }
    return;
  }
  for (int k = 1; k <= kMaxRedepMaterial && k <= n; ++k) {
    const Text m = Replace(materials(k), "Tbl", "");
    names(89 + k) = "Redeposition " + m + "(m/s)";
    names(94 + k) = "SputtClean. " + m + "(m/s)";
    names(99 + k) = "NetRedep. " + m + "(m/s)";
  }
}

}  // namespace qel
