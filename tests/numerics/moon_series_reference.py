#!/usr/bin/python3
"""The Moon's low-precision series evaluated on its own, for the reference
table of tests/numerics/planet_positions_test.cpp.

Written from the series' published form (mean elements, 13 longitude terms,
7 latitude terms, the parallax), not from the program's code. Prints, per
date T (days from 1900-12-31 0 h), the geocentric ecliptic longitude and
latitude (radians, reduced to 0..2 pi for the longitude) and the distance
(metres), then how far one unit in the last written digit of any single
constant moves the Moon at the worst of these dates, so that the test's
tolerances can be seen to catch such a change.

Run: python3 tests/numerics/moon_series_reference.py
"""
import math

DATES = [-20000.5, 0.0, 12345.678, 36525.0, 45000.25, 58000.75]

CONSTANTS = {
    # the Sun's mean elements (radians, radians per day)
    "L0": 4.8689, "n": 0.0172027914, "P0": 4.9085, "Pdot": 8.1856e-07,
    # the Moon's mean elements
    "Lm0": 0.57999, "Lm1": 0.229971503, "Mm0": 0.3193, "Mm1": 0.228027133,
    "Nm0": 4.1867, "Nm1": 0.00092422,
    # parallax in degrees
    "p0": 0.9508, "p1": 0.0518,
}
# (coefficient, multiples of D, Mm, Ms, F)
LONGITUDE = [
    (0.1098, 0, 1, 0, 0), (0.003728, 0, 2, 0, 0), (0.01149, 2, 0, 0, 0),
    (-0.003329, 0, 0, 1, 0), (0.02224, 2, -1, 0, 0), (-0.001945, 0, 0, 0, 2),
    (0.001026, 2, -2, 0, 0), (0.0009983, 2, -1, -1, 0), (0.0009903, 2, 1, 0, 0),
    (0.0008011, 2, 0, -1, 0), (0.0007156, 0, 1, -1, 0), (-0.0005323, 0, 1, 1, 0),
    (-0.0006074, 1, 0, 0, 0),
]
LATITUDE = [
    (0.08995, 0, 0, 0, 1), (0.0049, 0, 1, 0, 1), (0.00485, 0, 1, 0, -1),
    (0.003, 2, 0, 0, -1), (0.00097, 2, -1, 0, 1), (0.0008, 2, -1, 0, -1),
    (0.00057, 2, 0, 0, 1),
]
EARTH_RADIUS = 6378137.0


def moon(T, c=CONSTANTS, lon_terms=LONGITUDE, lat_terms=LATITUDE):
    Lm = c["Lm0"] + c["Lm1"] * T
    Mm = c["Mm0"] + c["Mm1"] * T
    Nm = c["Nm0"] - c["Nm1"] * T
    Ls = c["L0"] + c["n"] * T
    Ms = Ls - (c["P0"] + c["Pdot"] * T)
    D = Lm - Ls
    F = Lm - Nm

    def arg(t):
        return t[1] * D + t[2] * Mm + t[3] * Ms + t[4] * F

    lon = Lm
    for t in lon_terms:
        lon += t[0] * math.sin(arg(t))
    lat = 0.0
    for t in lat_terms:
        lat += t[0] * math.sin(arg(t))
    p = math.radians(c["p0"] + c["p1"] * math.cos(Mm))
    return lon % (2 * math.pi), lat, EARTH_RADIUS / math.sin(p)


def position(lon, lat, r):
    return (r * math.cos(lat) * math.cos(lon), r * math.cos(lat) * math.sin(lon), r * math.sin(lat))


def last_digit(value):
    """One unit in the last digit written of a constant."""
    text = "%.10g" % abs(value)
    mantissa, _, exponent = text.partition("e")
    decimals = len(mantissa.partition(".")[2])
    return 10.0 ** (-decimals + (int(exponent) if exponent else 0))


def worst_shift(change):
    """The largest distance (m) the Moon moves over the dates."""
    worst = 0.0
    for T in DATES:
        a = position(*moon(T))
        b = position(*change(T))
        worst = max(worst, math.dist(a, b))
    return worst


if __name__ == "__main__":
    for T in DATES:
        lon, lat, r = moon(T)
        print("{%r, %.17g, %.17g, %.17g}," % (T, lon, lat, r))
    shifts = []
    for name, value in CONSTANTS.items():
        changed = dict(CONSTANTS)
        changed[name] = value + last_digit(value)
        shifts.append((worst_shift(lambda T: moon(T, c=changed)), name))
    for table, label in ((LONGITUDE, "lon"), (LATITUDE, "lat")):
        for k, term in enumerate(table):
            changed = list(table)
            changed[k] = (term[0] + last_digit(term[0]),) + term[1:]
            if label == "lon":
                shifts.append((worst_shift(lambda T: moon(T, lon_terms=changed)), "%s %g" % (label, term[0])))
            else:
                shifts.append((worst_shift(lambda T: moon(T, lat_terms=changed)), "%s %g" % (label, term[0])))
    shifts.sort()
    print("smallest moves of the Moon (m) for one unit in a constant's last digit:")
    for shift, name in shifts[:5]:
        print("  %-12s %.3g" % (name, shift))
