#include "observations/plan_report.h"

#include "core/state.h"
#include "observations/obs_reports.h"
#include "observations/obs_window_state.h"
#include "platform/numtext.h"

namespace orv {

namespace {
double Six(double v) { return Fix6(v); }
}  // namespace

std::string PlanReportPeriod() {
  return "Данные оптимизированы с " + CStr(S.Day0) + "." + CStr(S.Month0) + "." + CStr(S.Year0) + " по " +
         CStr(S.YearEnd);
}

std::string PlanReportFactorRow(int i) {
  const std::string b10(10, ' '), b13(13, ' ');
  if (i == 1) {
    return "X1          " + CStr(Six(S.ZeroLevel[1] / S.MK)) + b10 + CStr(Six(S.VariationInterval[1] / S.MK)) +
           "            Xopt1" + b13 + CStr(Six(S.Xopt[1])) + b10 + CStr(Six(S.XoptNat[1] / S.MK));
  }
  const std::string n = std::to_string(i);
  return "X" + n + b13 + CStr(Six(S.ZeroLevel[i])) + b10 + CStr(Six(S.VariationInterval[i])) + "            Xopt" +
         n + b13 + CStr(Six(S.Xopt[i])) + b10 + CStr(Six(S.XoptNat[i]));
}

std::string PlanReportVelocityLine() {
  return PrintNumber(Fix(S.VXsys) / 1000) + PrintNumber(Fix(S.VYsys) / 1000) + PrintNumber(Fix(S.VZsys) / 1000) +
         PrintNumber(Six(S.Precess)) + PrintNumber(Six(PointWeight()));
}

std::string PlanReportCoefficient(int i) { return "b" + std::to_string(i) + "  =  " + CStr(Six(S.b[i])); }

}  // namespace orv
