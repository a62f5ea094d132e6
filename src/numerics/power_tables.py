#!/usr/bin/env python3
"""Writes power_tables.inc, the tables of the lane-wise power (power_run.cpp).

Every value is worked out in 60-digit decimal arithmetic and then rounded to
doubles as the kernel needs them; the script checks the properties the
kernel's exactness arguments rest on. `--check` says whether the file beside
it is what the script writes.

Logarithm: a positive normal x is 2^k z with z in [OFF, 2 OFF), OFF = 0.6875.
That range is cut into 128 pieces by the 7 bits after the field of
(bits(z) - bits(OFF)); piece i has its own invc = 1/c, a short number (a
multiple of 1/128 where z < 1, of 1/256 where z >= 1, and exactly 1 on the
two pieces next to 1), so that r = z invc - 1 is a multiple of 2^-60 below
2^-7 in size and therefore exactly a double, and log(c) as logc_hi (a
multiple of 2^-42, so that k ln2_hi + logc_hi is exact) plus logc_lo.

Exponential: 2^(j/128), j = 0..127, as hi plus lo.
"""
import decimal
import fractions
import math
import pathlib
import struct
import sys

D = decimal.Decimal
decimal.getcontext().prec = 60
F = fractions.Fraction

N = 128
OFF_BITS = 0x3FE6000000000000
LN2 = D(2).ln()


def bits(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


def from_bits(b):
    return struct.unpack("<d", struct.pack("<Q", b))[0]


def frac(d):
    """A decimal as an exact fraction."""
    return F(d)


def to_double(q):
    """The double nearest the fraction q (round half to even)."""
    return float(q)  # Fraction.__float__ rounds correctly


def multiple(q, step):
    """q rounded to the nearest multiple of step (a power of two)."""
    return F(round(q / step)) * step


def hexf(x):
    return float.hex(x)


def log_table():
    rows = []
    for i in range(N):
        lo_bits = OFF_BITS + (i << 45)
        a = from_bits(lo_bits)
        b = from_bits(lo_bits + (1 << 45))
        centre = (F(a) + F(b)) / 2
        if a == 1.0 or b == 1.0:
            invc = F(1)
        else:
            step = F(1, 128) if b <= 1.0 else F(1, 256)
            invc = multiple(1 / centre, step)
        # r = z invc - 1 must stay below 2^-7 over [a, b).
        assert abs(F(a) * invc - 1) < F(1, 128) and abs(F(b) * invc - 1) <= F(1, 128), i
        assert to_double(invc) == invc
        logc = -D(invc.numerator).ln() + D(invc.denominator).ln()
        # The kernel adds r to k ln2 + log(c) and then -r^2/2 by Dekker's sum:
        # log(c) is 0 or beyond every r of its piece, by more than r^2/2.
        r_max = max(abs(F(a) * invc - 1), abs(F(b) * invc - 1))
        assert invc == 1 or abs(frac(logc)) - r_max > F(1, 2**14), i
        hi = multiple(frac(logc), F(1, 2**42))
        assert to_double(hi) == hi
        lo = to_double(frac(logc) - hi)
        rows.append((to_double(invc), to_double(hi), lo))
    return rows


def exp_table():
    rows = []
    for j in range(N):
        t = (D(j) / N * LN2).exp()
        hi = to_double(frac(t))
        lo = to_double(frac(t) - F(hi))
        rows.append((hi, lo))
    return rows


def constants():
    ln2 = frac(LN2)
    ln2_hi = multiple(ln2, F(1, 2**42))
    ln2n = ln2 / N
    ln2n_hi = multiple(ln2n, F(1, 2**43))
    return [
        ("kLn2Hi", to_double(ln2_hi)),
        ("kLn2Lo", to_double(ln2 - ln2_hi)),
        ("kInvLn2N", to_double(N / ln2)),
        ("kLn2NHi", to_double(ln2n_hi)),
        ("kLn2NLo", to_double(ln2n - ln2n_hi)),
    ]


def text():
    out = [
        "// Written by power_tables.py beside this file; run it rather than edit.",
        "// clang-format off",
    ]
    for name, value in constants():
        out.append(f"constexpr double {name} = {hexf(value)};")
    out.append("// Per piece of [0.6875, 1.375): 1/c, log(c) as a multiple of 2^-42 and the rest.")
    out.append("constexpr LogEntry kLogTable[128] = {")
    for invc, hi, lo in log_table():
        out.append(f"    {{{hexf(invc)}, {hexf(hi)}, {hexf(lo)}}},")
    out.append("};")
    out.append("// 2^(j/128) as hi + lo.")
    out.append("constexpr ExpEntry kExpTable[128] = {")
    for hi, lo in exp_table():
        out.append(f"    {{{hexf(hi)}, {hexf(lo)}}},")
    out.append("};")
    out.append("// clang-format on")
    return "\n".join(out) + "\n"


def main():
    target = pathlib.Path(__file__).with_name("power_tables.inc")
    content = text()
    if len(sys.argv) > 1 and sys.argv[1] == "--check":
        if not target.exists() or target.read_text() != content:
            print(f"{target} is not what {pathlib.Path(__file__).name} writes", file=sys.stderr)
            return 1
        return 0
    target.write_text(content)
    return 0


if __name__ == "__main__":
    sys.exit(main())
