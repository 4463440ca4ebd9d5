/*
 * Builds the message of each run-time error and throws it as a VbError: Raise joins the code's
 * standard text from DefaultText with an optional detail through ErrorMessage. The checked array
 * subscripts and the arithmetic wrappers below end in Raise instead of giving bad memory, an
 * infinity or a NaN.
 */
#include "platform/errors.h"

#include <cmath>

#include "platform/arrays.h"

namespace orv {

namespace {
// A code without a text of its own reads as its number, e.g. 7 gives "Run-time error 7".
std::string DefaultText(int code) {
  switch (code) {
    case kErrInvalidCall:
      return "Invalid procedure call or argument";
    case kErrOverflow:
      return "Overflow";
    case kErrSubscript:
      return "Subscript out of range";
    case kErrDivisionByZero:
      return "Division by zero";
    case kErrTypeMismatch:
      return "Type mismatch";
    case kErrBadFileNumber:
      return "Bad file name or number";
    case kErrFileNotFound:
      return "File not found";
    case kErrFileAlreadyOpen:
      return "File already open";
    case kErrDeviceIo:
      return "Device I/O error";
    case kErrInputPastEnd:
      return "Input past end of file";
    case kErrPathFileAccess:
      return "Path/File access error";
    case kErrPathNotFound:
      return "Path not found";
    case kErrInvalidPropertyValue:
      return "Invalid property value";
    case kErrNoApplication:
      return "ActiveX component can't create object";
    case kErrInvalidFileFormat:
      return "Invalid file format";
    default:
      return "Run-time error " + std::to_string(code);
  }
}
}  // namespace

std::string ErrorMessage(int code, const std::string& detail) {
  std::string what = DefaultText(code);
  if (!detail.empty()) what += ": " + detail;
  return what;
}

void Raise(int code, const std::string& detail) { throw VbError(code, ErrorMessage(code, detail)); }

void RaiseSubscriptOutOfRange() { Raise(kErrSubscript); }

// A zero divisor is error 11; a quotient that overflows, such as 1e308 / 1e-10, becomes an
// infinity that Finite turns into error 6.
double Div(double a, double b) {
  if (b == 0.0) Raise(kErrDivisionByZero);
  return Finite(a / b);
}

// The negated test also refuses a NaN, since every comparison with one is false; Log's test does
// the same.
double Sqr(double x) {
  if (!(x >= 0.0)) Raise(kErrInvalidCall, "Sqr of a negative number");
  return std::sqrt(x);
}

double Log(double x) {
  if (!(x > 0.0)) Raise(kErrInvalidCall, "Log of a number not above 0");
  return std::log(x);
}

double Finite(double x) {
  if (!std::isfinite(x)) Raise(kErrOverflow);
  return x;
}

// An infinite argument is accepted (its arc tangent is plus or minus pi/2); only a NaN raises.
double Atn(double x) {
  if (std::isnan(x)) Raise(kErrOverflow);
  return std::atan(x);
}

}  // namespace orv
