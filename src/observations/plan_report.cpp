#include "observations/plan_report.h"

#include "core/state.h"
#include "observations/obs_reports.h"
#include "observations/obs_window_state.h"
#include "platform/numtext.h"

namespace orv {

std::string PlanReportPeriod() {
  return "Данные оптимизированы с " + CStr(S.Day0) + "." + CStr(S.Month0) + "." + CStr(S.Year0) + " по " +
         CStr(S.YearEnd);
}

std::string PlanReportFactorRow(int i) {
  const std::string b10(10, ' '), b13(13, ' ');
  if (i == 1) {
    return "X1          " + CStr(Fix6(S.ZeroLevel[1] / S.MK)) + b10 + CStr(Fix6(S.VariationInterval[1] / S.MK)) +
           "            Xopt1" + b13 + CStr(Fix6(S.Xopt[1])) + b10 + CStr(Fix6(S.XoptNat[1] / S.MK));
  }
  const std::string n = std::to_string(i);
  return "X" + n + b13 + CStr(Fix6(S.ZeroLevel[i])) + b10 + CStr(Fix6(S.VariationInterval[i])) + "            Xopt" +
         n + b13 + CStr(Fix6(S.Xopt[i])) + b10 + CStr(Fix6(S.XoptNat[i]));
}

std::string PlanReportVelocityLine() {
  return PrintNumber(Fix(S.VXsys) / 1000) + PrintNumber(Fix(S.VYsys) / 1000) + PrintNumber(Fix(S.VZsys) / 1000) +
         PrintNumber(Fix6(S.Precess)) + PrintNumber(Fix6(PointWeight()));
}

std::string PlanReportCoefficient(int i) { return "b" + std::to_string(i) + "  =  " + CStr(Fix6(S.b[i])); }

}  // namespace orv
