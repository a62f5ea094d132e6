#pragma once
// What the numerics and text library remembers for the life of the process,
// in one object owned by the program (no globals), and the pair of
// references its routines take.
#include <array>
#include <cstdint>
#include <filesystem>

#include "numerics/user_port.h"
#include "numerics/vb_types.h"

namespace qel {

// One slot of the cache of tables read from a cell.
struct CachedTableSlot {
  Text key;  // the cell text exactly as received
  Long pairs = 0;
  std::array<std::array<double, 2>, 361> xy{};  // rows 1..360 used, X then Y
};

struct LibraryState {
  // The workbook file the link has attached; result files never write it.
  std::filesystem::path attachedWorkbook;

  // The workbook's decimal convention: 0 points (also "not set yet"), 1 commas.
  Integer excelDecimalComma = 0;

  // The user locale's separators, loaded on the first number parse.
  bool localeLoaded = false;
  Text decimalSep;
  Text thousandSep;

  // Commas met by the cell-text cleaner while the workbook wrote points.
  Long commaCount = 0;

  // The five-slot cache of tables in a cell; the pointer advances at every call.
  std::array<CachedTableSlot, 5> tableCache{};
  int tableCachePointer = -1;

  // The result-table line being built, and whether a number cell was ever added.
  Text elementTabLine;
  Long elementTabNumbersAdded = 0;

  // Planet positions: the last T of each kept vector, and Kepler's last E.
  bool planetSunKept = false;
  double planetSunT = 0;
  std::array<double, 3> planetSunGeo{};
  bool planetEarthKept = false;
  double planetEarthT = 0;
  std::array<double, 3> planetEarthHelio{};
  double planetKeplerE = 0;
};

// The library's routines take the port and the process state together.
struct Env {
  UserPort& port;
  LibraryState& state;
};

}  // namespace qel
