#include "planning/obs_plan.h"

#include <cmath>

#include "core/state.h"
#include "core/theories.h"
#include "planning/six_decimals.h"
#include "platform/errors.h"
#include "platform/numtext.h"

namespace orv {

double& ObservedPointWeight() { return S.ZeroLevel[10]; }

void ReadFactorRow(int i, const FactorRowTexts& t) {
  const double scale = i == 1 ? S.MK : 1.0;
  S.ZeroLevel[i] = Finite(CDbl(t.zero) * scale);
  S.VariationInterval[i] = Finite(CDbl(t.interval) * scale);
  S.Xopt[i] = CDbl(t.coded);
  S.XoptNat[i] = Finite(CDbl(t.natural) * scale);
}

FactorRowTexts ShownFactorRow(int i) {
  const double mk = S.MK;
  if (i == 1)
    return {CStr(Fix6(S.ZeroLevel[1] / mk)), CStr(Fix6(S.VariationInterval[1] / mk)), SixDecimalsOrAsIs(S.Xopt[1]),
            CStr(Fix6(S.XoptNat[1] / mk))};
  const double zero = std::isfinite(1000 * mk * S.ZeroLevel[i]) ? Fix(1000 * mk * S.ZeroLevel[i]) / 1000 / mk
                                                                : S.ZeroLevel[i];
  return {CStr(zero), CStr(S.VariationInterval[i]), SixDecimalsOrAsIs(S.Xopt[i]), SixDecimalsOrAsIs(S.XoptNat[i])};
}

void ObsPlanTemplate(int32_t ipl, bool j2000, bool jd) {
  double P = 0, U = 0;
  if (ipl == 11) {
    P = 4069.037111 / S.kUgol;
    U = -1934.136185 / S.kUgol;
  }
  S.BodyIndex = static_cast<int16_t>(ipl == 0 ? 3 : ipl);
  if (j2000) {
    ElementsJPL0();
    if (S.BodyIndex == 11) PrecessMoonElements();
    P -= 5029.0 / 3600 / S.kUgol;
    U -= 5029.0 / 3600 / S.kUgol;
  }
  if (jd) ElementsNew0();
  S.TxtLines[2] = "шаблон файла данных плана эксперимента";
  const int b = S.BodyIndex;
  const double zero[10] = {0,
                           S.R0sr[b],
                           S.Eks[b],
                           S.kUgol * S.Betta[b],
                           S.kUgol * S.AlfaP[b],
                           S.kUgol * S.AlfaU[b],
                           100 * S.W0sr[b] * S.sekG,
                           S.kUgol * S.AlfaL[b],
                           P,
                           U};
  const double interval[10] = {0, 10 * S.MK, 0.0001, 0.01, 0.1, 0.1, 0.001, 0.01, 0.1, 0.1};
  for (int i = 1; i <= 9; ++i) {
    S.ZeroLevel[i] = Finite(zero[i]);
    S.VariationInterval[i] = interval[i];
  }
  for (int i = 1; i <= 9; ++i) {
    S.Xopt[i] = 0;
    S.XoptNat[i] = S.ZeroLevel[i];
  }
  S.VXsys = S.VYsys = S.VZsys = 0;
  S.Precess = 5029;
  ObservedPointWeight() = 1;
}

DataPath ObsPlanFilePath(const ObsPlanFileName& n) {
  std::string file = NamePart(n.source) + CStr(n.body);
  if (n.withObsFile) file += "_" + CStr(n.obsFile);
  file += "_" + CStr(n.experiment) + ".dat";
  return DataPath{NamePart(n.kind), "Plan" + CStr(n.plan), file};
}

std::string ObsPlanTitle(const ObsPlanFileName& n, const std::string& epoch, const std::string& criterion,
                         const std::string& date) {
  return "план № " + CStr(n.plan) + " опыт № " + CStr(n.experiment) + " по планете № " + CStr(n.body) + " для " +
         n.source + " в эпохе " + epoch + " по " + criterion + " от " + date;
}

void WriteObsPlanFile(const DataPath& path, const std::string& title, double uncorrectedCriterion) {
  const double mk = S.MK;
  DataTextWriter out(path.Full());
  out.PrintLine(title);
  out.PrintLine("Начальная дата оптимизации и год окончания");
  out.PrintLine(SixDecimalsInFile(S.Day0) + " " + CStr(S.Month0) + " " + CStr(S.Year0) + " " + CStr(S.YearEnd) + " " +
                SixDecimalsInFile(S.JDsr));
  out.PrintLine("Нулевые уровни и интервалы варьирования параметров и оптимальные значения");
  out.PrintLine("1 " + WholeInFile(S.ZeroLevel[1] / 1000) + " " + WholeInFile(S.VariationInterval[1] / 1000) + " " +
                SixDecimalsInFile(S.Xopt[1]) + " " + WholeInFile(S.XoptNat[1] / 1000));
  for (int i = 2; i <= 9; ++i) {
    const std::string zero = i == 7 ? SixDecimalsInFile(S.ZeroLevel[7]) : WholeInFile(1000 * mk * S.ZeroLevel[i]);
    out.PrintLine(CStr(static_cast<int64_t>(i)) + " " + zero + " " + SixDecimalsInFile(S.VariationInterval[i]) + " " +
                  SixDecimalsInFile(S.Xopt[i]) + " " + SixDecimalsInFile(S.XoptNat[i]));
  }
  out.PrintLine("Скорость Солнечной системы по осям X Y Z и прецессия и вес ");
  out.PrintLine(WholeInFile(S.VXsys) + " " + WholeInFile(S.VYsys) + " " + WholeInFile(S.VZsys) + " " +
                SixDecimalsInFile(S.Precess) + " " + SixDecimalsInFile(ObservedPointWeight()));
  out.PrintLine("№ эксперимента  закодированные уровни и экспериментальное и расчетное значение критерия");
  for (int u = 1; u <= S.RunCount; ++u) {
    std::string line = CStr(static_cast<int64_t>(u)) + "    ";
    for (int j = 1; j <= S.FactorCount; ++j) line += CStr(Fix(1000 * S.DesignMatrix[j][u])) + "       ";
    out.PrintLine(line + SixDecimalsInFile(S.Yexp[u]) + " " + SixDecimalsInFile(S.Ycalc[u]));
  }
  out.PrintLine(
      "№ коэффициента и его значение для закодированного уравнения регрессии и экспериментальный критерий без "
      "поправок= " +
      CStr(Finite(Fix6Scaled(uncorrectedCriterion))));
  for (int j = 0; j <= 27; ++j) out.PrintLine(CStr(static_cast<int64_t>(j)) + " " + SixDecimalsInFile(S.b[j]));
  out.Commit();
}

void ReadObsPlanHead(DataTextReader& in) {
  const double mk = S.MK;
  // The title is its whole line: the name of a source the user typed may hold a comma. The
  // blanks older files have after it are not part of it.
  std::string title = in.LineInput();
  while (!title.empty() && (title.back() == ' ' || title.back() == '\t')) title.pop_back();
  S.TxtLines[2] = title;
  in.LineInput();
  double dates[5];
  in.InputLine(dates);
  S.CurDay = dates[0];
  S.CurMonth = CLng(dates[1]);
  S.CurYear = CLng(dates[2]);
  S.YearEnd = CLng(dates[3]);
  S.JDsr = dates[4];
  in.LineInput();
  for (int i = 1; i <= 9; ++i) {
    // The row number is read past. Row 1 is stored in km, row 7 at the scale MK, the other
    // zero levels at 1000 MK; a row is kept only in the units of the table.
    double row[5];
    in.InputLine(row);
    double zero = row[1] / mk, interval = row[2] / mk, natural = row[4] / mk;
    if (i == 1) {
      zero = Finite(zero * 1000 * mk);
      interval = Finite(interval * 1000 * mk);
      natural = Finite(natural * 1000 * mk);
    } else {
      zero /= 1000;
      if (i == 7) zero *= 1000;
    }
    S.ZeroLevel[i] = zero;
    S.VariationInterval[i] = interval;
    S.Xopt[i] = row[3] / mk;
    S.XoptNat[i] = natural;
  }
  in.LineInput();
  double velocity[5];
  in.InputLine(velocity);
  S.VXsys = velocity[0];
  S.VYsys = velocity[1];
  S.VZsys = velocity[2];
  S.Precess = velocity[3] / mk;
  ObservedPointWeight() = velocity[4] / mk;
}

}  // namespace orv
