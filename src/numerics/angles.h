#pragma once
// Angle helpers: arc cosines that survive rounding, arc tangents over a full
// turn, an angle key for ordering directions, and degree/radian conversions.
// Every arc tangent here takes the abscissa x first, the ordinate y second.
#include "numerics/library_state.h"
#include "numerics/user_port.h"
#include "numerics/variant.h"
#include "numerics/vb_types.h"

namespace qel {

// 0 from 1 up, pi from -1 down, the arc cosine between; never warns.
Variant ArcCos(const Variant& x);
// The same on a Double, for the inner loops.
double ArcCos(double x);

// Arc cosine of a cosine that rounding may have pushed past +-1: rounded
// silently up to 4E-16 beyond, with a log-only note up to 9E-16, silently
// again up to 0.1, and after a warning box beyond that.
double Acos(UserPort& port, double cc);
// True when Acos(port, cc) neither logs nor warns (so leaves the port alone).
bool AcosIsQuiet(double cc);

// Angle of (x, y) in (-pi, pi], in single precision.
Single Atan2(Single x, Single y);
// Angle of (x, y) in [0, 2pi); the origin gives pi/2.
double Atn2(UserPort& port, double x, double y);
// atan(t) moved into [0, 2pi).
double AtnPos(double t);
// Angle of (x, y) in (-pi, pi].
double Atan2Signed(double x, double y);
// A number that rises with the angle of (x, y) over [0, 2pi), from -1E11 on
// the positive x axis to 3E11: orders directions without trigonometry.
Variant Atn2Key(UserPort& port, const Variant& x, const Variant& y);

// Radians to degrees in [0, 360), checking its own result.
double deg(Env& env, double x);
double RadToDeg(double x);
double DegToRad(double x);
Variant DegToRadV(const Variant& d);

}  // namespace qel
