#!/usr/bin/env python3
"""Sets two folders of cell_values_dump files side by side: per file, how many
Singles differ and the largest difference in units in the last place."""
import math
import pathlib
import struct
import sys


def ulps(a, b):
    """Units in the last place between two floats of one sign (their bit
    patterns as ordered integers)."""
    def key(x):
        i = struct.unpack("<i", struct.pack("<f", x))[0]
        return i if i >= 0 else -(i & 0x7FFFFFFF)
    return abs(key(a) - key(b))


def main():
    before, after = map(pathlib.Path, sys.argv[1:3])
    worst_all = 0
    for old in sorted(before.glob("*.f32")):
        new = after / old.name
        a = struct.unpack(f"<{old.stat().st_size // 4}f", old.read_bytes())
        b = struct.unpack(f"<{new.stat().st_size // 4}f", new.read_bytes())
        if len(a) != len(b):
            print(f"{old.name}: sizes differ")
            return 1
        moved = [(ulps(x, y), k) for k, (x, y) in enumerate(zip(a, b))
                 if struct.pack("<f", x) != struct.pack("<f", y) and not (math.isnan(x) and math.isnan(y))]
        worst = max((m for m, _ in moved), default=0)
        worst_all = max(worst_all, worst)
        print(f"{old.name}: {len(a)} Singles, {len(moved)} moved, largest move {worst} ulp")
    return 0 if worst_all <= 1 else 1


if __name__ == "__main__":
    sys.exit(main())
