#include "planning/plan_builder.h"

#include <cmath>

#include "core/state.h"
#include "planning/criterion.h"
#include "platform/errors.h"
#include "platform/numtext.h"

namespace orv {

double BuilderColumnX(int j) {
  const int k = S.FactorCount, ic = S.InteractionCount;
  if (j <= k) return 1.2 * (j - 1);
  if (j <= k + ic) return 1.2 * (k - 1) + 0.5 * (j - k + 1);
  return 1.2 * (k - 1) + 0.5 * ic + 1.2 * (j - k - ic) + 0.5;
}

std::string CalculatedConstantsLine() {
  const double k[8] = {0, S.k1, S.k2, S.k3, S.k4, S.k5, S.k6, S.k7};
  std::string line = "расчетные коэффициенты";
  for (int i = 1; i <= 7; ++i)
    line += "  k" + CStr(static_cast<int64_t>(i)) + "= " + CStr(Fix(Finite(10000 * k[i])) / 10000);
  return line;
}

void Form8TestValue(int option) {
  const int u = S.CurrentRun;
  const double x1 = S.PlanValues[1][u], x2 = S.PlanValues[2][u], x3 = S.PlanValues[3][u], x4 = S.PlanValues[4][u];
  double y = 0, yopt = 0;
  switch (option) {
    case 1:
      y = u;
      yopt = 10;
      break;
    case 2:
      y = x1 + x1 * x1;
      yopt = 2;
      break;
    case 3:
      y = x1 + x2 + x3 + x4;
      yopt = 4;
      break;
    case 4:
      y = x1 * x2 * x3 * x4;
      yopt = 1;
      break;
    case 5:
      y = Div(x1 * x2 * x3, x4 * x4);
      yopt = 1;
      break;
    case 6:
      y = x1 * x2 + x1 * x3 + x1 * x4 + x2 * x3 + x2 * x4 + x3 * x4;
      yopt = 6;
      break;
    case 7:
      y = x1 * x1 * x2 * x2;
      yopt = 1;
      break;
    case 8:
      y = x1 * x1 + x2 * x2 + x3 * x3 + x4 * x4;
      yopt = 4;
      break;
    default:
      y = x1 + x2 + x3 + x4 + x1 * x4 + x2 * x4 + x3 * x4 + x4 * x4;
      yopt = 8;
      break;
  }
  S.Yexp[u] = Finite(y);
  S.Yopt = yopt;
}

double BuilderCriterionForm(double y, double d, int form) {
  switch (form) {
    case kFormY:
      return Div(y, d);
    case kFormDY:
      return Div(y - S.Yopt, d);
    case kFormDY2:
      return Div(Finite((y - S.Yopt) * (y - S.Yopt)), d);
    default:
      return Div(std::fabs(y - S.Yopt), d);
  }
}

DataPath NabPlanPath(int16_t factorCount) { return DataPath{"Dat", "NabPlan" + CStr(factorCount) + ".txt"}; }

// Each line holds exactly the items its layout gives it, so that an item more, an item less or
// a decimal comma refuses the file instead of shifting every value after it.
bool ReadNabPlanHead(DataTextReader& in) {
  in.InputTextLine();
  double counts[3];
  in.InputLine(counts);
  S.Yopt = counts[2] / S.MK;
  return counts[0] == S.FactorCount && counts[1] == S.RunCount;
}

void ReadNabPlanLevels(DataTextReader& in, int j) {
  double levels[2];
  in.InputLine(levels);
  S.ZeroLevel[j] = levels[0] / S.MK;
  S.VariationInterval[j] = levels[1] / S.MK;
}

void ReadNabPlanRecords(DataTextReader& in) {
  // The separator, whatever text it is; a file without it is out of step at its first record.
  in.InputTextLine();
  for (int u = 1; u <= S.RunCount; ++u) {
    double record[2];
    in.InputLine(record);
    if (record[0] != u)
      Raise(kErrInvalidFileFormat, "the record of experiment " + std::to_string(u) + " is out of step");
    S.Yexp[u] = record[1] / S.MK;
  }
}

}  // namespace orv
