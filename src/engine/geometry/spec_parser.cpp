#include "engine/geometry/spec_parser.h"

#include "numerics/cell_tokens.h"
#include "numerics/vb_error.h"
#include "numerics/vb_text.h"

namespace qel {

namespace {

// Cuts the first word of t (up to its first blank) and leaves the rest,
// trimmed, in t. A text with no blank cannot be cut.
Text CutWord(Text& t) {
  const std::size_t p = InStr(t, " ");
  if (p == 0) throw InvalidProcedureCallError();
  Text word = Left(t, p - 1);
  t = Trim(Mid(t, p));
  return word;
}

// Drops everything up to and including the first occurrence of word.
void SkipPast(Text& t, const Text& word) {
  const std::size_t p = InStr(t, word);
  if (p > 0) t = Trim(Mid(t, p + word.size()));
}

// Reads the sizes of the type; returns how many values it read.
std::size_t ReadSizes(Env& env, Text& t, ParsedSpec& s) {
  const Text& k = s.primType;
  auto x = [&](int i) -> double& { return s.sizeExtra(i); };
  if (k == "RECTORIENTED") {
    Extract12(env, t, x(1), x(2), x(3), x(4), x(5), x(6), x(7), x(8), x(9), x(10), x(11), x(12));
    return 12;
  }
  if (k == "CYLSHAPEX6B" || k == "CYLSCREENX6B") {
    Extract10(env, t, s.sizeX, s.sizeY, s.percent, x(-1), x(0), x(1), x(2), x(3), x(4), x(5));
    return 10;
  }
  if (k == "RECT" || k == "THR") {
    Extract2(env, t, s.sizeX, s.sizeY);
    return 2;
  }
  if (k == "RECTFREE") {
    Extract4Check(env, t, s.sizeE1, s.sizeE2, s.sizeE3, s.sizeE4);
    return 4;
  }
  if (k == "RECT2SIDES") {
    Extract7(env, t, s.sizeE1, s.sizeE2, s.sizeE3, s.sizeE4, x(1), x(2), x(3));
    return 7;
  }
  if (k == "CON" || k == "SPH" || k == "PAR") {
    Extract3(env, t, s.sizeX, s.sizeY, s.percent);
    return 3;
  }
  if (k == "CON2" || k == "ELLI" || k == "CYLELLIPSE") {
    Extract4Check(env, t, s.sizeX, s.sizeY, s.percent, x(1));
    return 4;
  }
  if (k == "CYLFREE") {
    Extract5(env, t, s.sizeE1, s.sizeE2, s.sizeE3, s.sizeE4, s.percent);
    return 5;
  }
  // Every other family, and words that name no type (the builder reports those).
  Extract3(env, t, s.sizeX, s.sizeY, s.percent);
  return 3;
}

}  // namespace

void ParsePrimSpecification(Env& env, const VbArray<Text, 2>& modelTable, Long row, Long column,
                            VbArray<Text, 1>& primNames, ParsedSpec& spec) {
  Text t = Trim(modelTable(row, column));
  primNames(row) = CutWord(t);
  t = LCase(t);
  spec.primType = UTrim(CutWord(t));

  SkipPast(t, "size");
  const Text sizesText = t;
  spec.sizeWords = WordsOfRead(env.state, sizesText, ReadSizes(env, t, spec));

  // Without the word cells the two tokens after the sizes are the counts.
  SkipPast(t, "cells");
  spec.countWords = WordsOfRead(env.state, t, 2);
  Extract2(env, t, spec.cellsNx, spec.cellsNy);
  spec.specRest = t;
}

Text PrimSpecificationAfterType(const VbArray<Text, 2>& modelTable, Long row, Long column) {
  Text t = Trim(modelTable(row, column));
  if (InStr(t, " ") == 0) return Text();
  CutWord(t);
  if (InStr(t, " ") == 0) return Text();
  CutWord(t);
  return t;
}

Text GetPrimTypeKeyword(const VbArray<Text, 2>& modelTable, Long row, Long column) {
  Text t = Trim(modelTable(row, column));
  CutWord(t);
  t = LCase(t);
  return UTrim(CutWord(t));
}

}  // namespace qel
