#pragma once
// Run-time errors of the engine. Each carries the number and description the
// handlers test (a subscript error is recognised by "ubsc" in its description).
#include <stdexcept>
#include <string>

namespace qel {

class VbError : public std::runtime_error {
 public:
  VbError(int number, const std::string& description)
      : std::runtime_error(description), number_(number) {}
  int number() const { return number_; }
  std::string description() const { return what(); }

 private:
  int number_;
};

namespace err {
constexpr int InvalidProcedureCall = 5;
constexpr int Overflow = 6;
constexpr int OutOfMemory = 7;
constexpr int SubscriptOutOfRange = 9;
constexpr int DivisionByZero = 11;
constexpr int TypeMismatch = 13;
constexpr int FileNotFound = 53;
constexpr int FileAlreadyOpen = 55;
constexpr int BadFileNameOrNumber = 52;
constexpr int PermissionDenied = 70;
constexpr int PathFileAccessError = 75;
}  // namespace err

VbError SubscriptError();
VbError OverflowError();
VbError OutOfMemoryError();
VbError DivisionByZeroError();
VbError TypeMismatchError();
VbError InvalidProcedureCallError();

// True when the error is the subscript error, by the test the handlers use.
bool IsSubscriptError(const std::exception& e);

// Thrown when the person answers Abort. Deliberately not a std::exception, so
// that no handler for run-time errors can swallow it: it unwinds to main,
// which ends the process.
struct AbortRequested {};

}  // namespace qel
