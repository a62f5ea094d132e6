#pragma once
// Scalar types of the engine, with the widths the stored tables and files rely on.
#include <cstdint>
#include <string>

namespace qel {

using Single = float;
using Double = double;
using Integer = std::int16_t;
using Long = std::int32_t;

// Engine text: Windows-1252 bytes, one byte a character. Converted to and
// from UTF-8 only at the workbook and GUI edges (see cp1252.h).
using Text = std::string;

// Round half to even, then range-check, as the 16- and 32-bit conversions do.
// Out of range raises the overflow error (number 6).
Integer CInt(double v);
Long CLng(double v);

// The nearest Single; a finite value beyond the Single range raises the
// overflow error (number 6). Infinities and NaN stay what they are.
Single CSng(double v);

}  // namespace qel
