// Writes the dictionary of the formula fuzz target (calc_request_fuzz, its
// formulas) on its standard output, in libFuzzer's format: each function of
// the table with its parenthesis, then the operators, references and
// values a formula is made of.
#include <cstdio>
#include <string>

#include "calc/function_table.h"

int main() {
  for (const qel::calc::FunctionRow& row : qel::calc::FunctionRows())
    std::printf("\"%s(\"\n", std::string(row.name).c_str());
  for (const char* piece : {"_xlfn.", "+", "-", "*", "/", "^", "&", "=", "<>", "<=", ">=", "<", ">", "%", ",", ";",
                            ")", ":", "$", "!", "'", "B1", "B2:B13", "C:C", "2:2", "T!A1:A3", "S:T!A1", "One", "Col",
                            "Half", "Loop", "TRUE", "FALSE", "#N/A", "#DIV/0!", "#REF!", "1E308", "-1E308", "2^31",
                            "0.001", "\\\"\\\"", "\\\"a*\\\"", "\\\"<=1\\\"", "\\\"~*\\\"", "{1,2;3,4}", "\\x0A"})
    std::printf("\"%s\"\n", piece);
  return 0;
}
