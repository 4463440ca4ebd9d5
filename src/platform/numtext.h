#pragma once
// The program's numeric conversions and number texts. The interface shows numbers with a
// decimal comma whatever the system locale; typed numbers may use a comma or a point.
#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

double Fix(double x);  // toward zero
double Int(double x);  // down

// Truncation toward zero to six decimals, the form in which boxes show and data files store
// numbers (a file holds the whole number 10^6 x). A value written with six decimals is held
// as the nearest double, which may lie just below it (1047.35 is 1047.3499999999999), so a
// product 10^6 x within a few ulps of a whole number counts as that number: such a value
// comes back unchanged through any number of loads and saves. Infinities and NaN pass
// through as Fix passes them.
double Fix6(double x);        // Fix(10^6 x) / 10^6
double Fix6Scaled(double x);  // Fix(10^6 x), the whole number a data file holds
// Integer division a \ b: both operands rounded to whole numbers first (halves to even),
// quotient truncated toward zero; error 11 when the divisor rounds to 0.
int32_t IDiv(double a, double b);

// Rounding conversions, halves to even; error 6 outside the type's range or not finite.
int16_t CInt(double x);
int32_t CLng(double x);
float CSng(double x);  // error 6 outside the single range

// Typed numbers: blanks around are trimmed; a sign, digits with one decimal comma or point,
// and an optional exponent (E or e) are accepted; anything else is error 13.
double CDbl(const std::string& text);
int16_t CInt(const std::string& text);
int32_t CLng(const std::string& text);
float CSng(const std::string& text);
// True when the text is a number CDbl accepts.
bool IsNumeric(const std::string& text);
// The double nearest to a decimal number written with a point: an optional sign, digits with
// at most one point, and an optional exponent after e or E, nothing else around it. False for
// anything else and for a value beyond the range of a double; one too small for the range
// reads as 0 or the nearest subnormal.
bool DecimalValue(std::string_view text, double& out);

// General number format with a decimal comma: up to 15 significant digits, plain for
// 1e-4 <= |x| < 1e15, exponent form ("1,5E-05", "1E+15") otherwise.
std::string CStr(double x);
std::string CStr(int64_t x);
inline std::string CStr(int32_t x) { return CStr(static_cast<int64_t>(x)); }
inline std::string CStr(int16_t x) { return CStr(static_cast<int64_t>(x)); }
// The same for single precision: 7 significant digits, plain below 1e7.
std::string CStrSingle(float x);

// Format with a mask of zeros and at most one point ("0", "00", "0000.0000"): at least as many
// integer digits as zeros before the point, exactly as many decimals as zeros after it,
// rounded half away from zero, leading "-" when negative, decimal comma. A "#" before the
// point is an optional digit.
std::string Format(double x, const std::string& mask);

// The same number text with a decimal point: for data files that are read back.
std::string WithPoint(std::string text);

}  // namespace orv
