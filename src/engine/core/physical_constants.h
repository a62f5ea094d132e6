#pragma once
// The physical constants of a run. The option line chooses the set: the one
// results have long been computed with, or a more precise charge and
// Avogadro number ("Haccuracy 1").
#include <cmath>

namespace qel {

// The Boltzmann constant as the engine has always used it: the double just
// below the nearest one to 1.3806505e-23.
inline const double kBoltzmann = std::nextafter(1.3806505e-23, 0.0);

struct PhysicalConstants {
  double elemCharge = 1.6e-19;    // C
  double avogadro = 6.023e+23;    // per mol
  double boltzmann = kBoltzmann;  // J/K

  static PhysicalConstants Precise() { return {1.60218e-19, 6.02214e+23, kBoltzmann}; }
};

}  // namespace qel
