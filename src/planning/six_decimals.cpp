#include "planning/six_decimals.h"

#include <cmath>

#include "platform/errors.h"
#include "platform/numtext.h"

namespace orv {

std::string SixDecimals(double x) { return CStr(Finite(Fix6(x))); }

std::string SixDecimalsOrAsIs(double x) {
  const double cut = Fix6(x);
  return CStr(std::isfinite(cut) ? cut : x);
}

std::string SixDecimalsInFile(double x) { return WithPoint(CStr(Finite(Fix6Scaled(x)))); }

std::string WholeInFile(double x) { return WithPoint(CStr(Fix(Finite(x)))); }

}  // namespace orv
