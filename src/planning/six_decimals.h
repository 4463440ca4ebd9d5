#pragma once
// Numbers of the plan windows and their files, cut toward zero to six decimals. A value too
// large to scale is an overflow (VbError), never a text of an infinity.
#include <string>

namespace orv {

// As a box or a listing shows it: "0,123456".
std::string SixDecimals(double x);
// The same, but a value too large to scale is shown as it is.
std::string SixDecimalsOrAsIs(double x);
// As a data file holds it: the whole number 10^6 x, with the point the files are read with.
std::string SixDecimalsInFile(double x);
// A whole number of a data file: x cut toward zero.
std::string WholeInFile(double x);

}  // namespace orv
