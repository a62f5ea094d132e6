#pragma once
// The bounds on a workbook's content that the program's readers and the
// calculation helper both apply: the helper checks a request against them
// before it allocates, and the reader never sends beyond them.
#include <cstddef>
#include <cstdint>
#include <string>

namespace qel::calc_contract {

// The sheet limits of the workbook format; no cell lies beyond them.
inline constexpr std::int32_t kSheetRows = 1048576;
inline constexpr std::int32_t kSheetColumns = 16384;

// The stored cells of a workbook (repeated cells counted one by one), and
// the bytes of their texts and formulas together (the formula model may
// hold a second copy of them). A model workbook holds a few thousand cells;
// each stored one costs 12 bytes, and each distinct content once.
inline constexpr std::size_t kMaxCells = std::size_t{1} << 20;
inline constexpr std::size_t kMaxTextBytes = std::size_t{64} << 20;
// Of those, at most this much the results of formulas calculated on
// reading: the program holds a read's texts while the last good read's
// stay, and each comes over from the calculation helper once.
inline constexpr std::size_t kMaxResultTextBytes = std::size_t{32} << 20;
// A budget or limit in whole MiB, as the warnings name it.
inline std::string WholeMiB(std::uint64_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }
// The longest text a cell holds, as the spreadsheet programs have it; a
// longer one is cut to it (said once per read).
inline constexpr std::size_t kMaxCellText = 32767;
// A cell's text as a file writes it is collected up to this many bytes:
// room for its longest text in UTF-8 and escapes ("_x000D_"); beyond it
// the text runs past what a cell holds anyway.
inline constexpr std::size_t kMaxCollectedText = 8 * kMaxCellText;

// The sheets of a workbook, and the longest sheet name (the spreadsheet
// programs keep names of a few dozen characters): each sheet costs the
// reader and the formula model a store of its own, whether it holds cells
// or not.
inline constexpr std::size_t kMaxSheetCount = 4096;
inline constexpr std::size_t kMaxSheetName = 1024;

// The longest formula that is calculated or written out for the followers
// of a shared formula (the spreadsheet programs write at most 8,192
// characters); the texts of the followers' formulas together; of the
// formulas saved without a result, their texts together, the elements
// nested in one, and the cells that their references reach together.
inline constexpr std::size_t kMaxFormulaText = 8192;
inline constexpr std::size_t kMaxSharedFormulaText = std::size_t{4} << 20;
inline constexpr std::size_t kMaxPendingFormulaText = std::size_t{1} << 20;
inline constexpr std::size_t kMaxFormulaNesting = 100;
inline constexpr std::uint64_t kMaxReachedCells = std::uint64_t{1} << 21;

// The defined names of a workbook that the calculation is given (a
// workbook holds a few dozen; the spreadsheet programs keep a name to 255
// characters, in UTF-8 up to three bytes each), and the bytes of their
// names and definitions together; each definition is a formula
// (kMaxFormulaText). A name beyond these bounds is left out, said once.
inline constexpr std::size_t kMaxDefinedNames = 4096;
inline constexpr std::size_t kMaxDefinedNameBytes = 3 * 255;
inline constexpr std::size_t kMaxDefinedNameText = std::size_t{1} << 20;

// The formula model of the calculation costs every sheet a column store
// per column used; beyond this many sheets no model is made.
inline constexpr std::size_t kMaxCalcSheets = 32;

// The formula cells saved without a result that are calculated; beyond
// this many none is (the calculation's cost, and its depth along a chain of
// formulas, grows with their number).
inline constexpr std::size_t kMaxCalculatedFormulas = 10'000;

}  // namespace qel::calc_contract
