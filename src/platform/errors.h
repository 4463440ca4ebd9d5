#pragma once
// Run-time errors. A procedure that meets a run-time error (division by zero, overflow, a bad
// argument, a subscript out of range, a file error) throws VbError with the error's number;
// the window handler that traps errors catches it and shows its own message.
#include <stdexcept>
#include <string>

namespace orv {

enum ErrCode : int {
  kErrInvalidCall = 5,
  kErrOverflow = 6,
  kErrSubscript = 9,
  kErrDivisionByZero = 11,
  kErrTypeMismatch = 13,
  kErrBadFileNumber = 52,
  kErrFileNotFound = 53,
  kErrFileAlreadyOpen = 55,
  kErrDeviceIo = 57,
  kErrInputPastEnd = 62,
  kErrPathFileAccess = 75,
  kErrPathNotFound = 76,
  kErrInvalidFileFormat = 321,
  kErrInvalidPropertyValue = 380,
  kErrNoApplication = 429,
};

class VbError : public std::runtime_error {
 public:
  VbError(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

// The message of a run-time error: its text, then ": " and the detail where there is one.
std::string ErrorMessage(int code, const std::string& detail = {});
[[noreturn]] void Raise(int code, const std::string& detail = {});

// Arithmetic that raises instead of giving an infinity or a NaN.
double Div(double a, double b);  // error 11 when b = 0, 6 when the quotient overflows
double Sqr(double x);            // error 5 when x < 0
double Log(double x);            // error 5 when x <= 0
double Finite(double x);         // error 6 when x is an infinity or a NaN
double Atn(double x);            // arc tangent; error 6 on a NaN argument

}  // namespace orv
