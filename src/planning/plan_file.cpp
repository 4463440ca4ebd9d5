#include "planning/plan_file.h"

#include <memory>

#include "core/state.h"
#include "planning/six_decimals.h"
#include "platform/errors.h"
#include "platform/numtext.h"
#include "platform/stages.h"

namespace orv {

const char* const kPlanWeightsTitle = "весовые коэффициенты смещений параметров орбит планет";

namespace {
std::string N(int16_t plan) { return CStr(plan); }
}  // namespace

DataPath PlanFilePath(int16_t plan) { return DataPath{"Plan" + N(plan), "OrvenaPlan" + N(plan) + ".dat"}; }

namespace {
// Lines 1, 2, the factor rows and line 10 in the order of the file, each line handed on as soon
// as it is read, so that a read that fails keeps what came before it. A line holds exactly its
// items: a number written with a decimal comma is two items and refuses the line.
template <class Title, class Row>
void ReadHead(DataTextReader& in, Title title, Row row) {
  title(1, in.InputTextLine());
  title(2, in.InputTextLine());
  for (int i = 1; i <= 7; ++i) {
    double v[4];
    in.InputLine(v);
    for (double& x : v) x /= S.MK;
    row(i, v);
  }
  title(3, in.InputTextLine());
}
}  // namespace

void ReadPlanFile(DataTextReader& in) {
  ReadHead(
      in, [](int k, const std::string& text) { S.PlanTitleLines[k] = text; },
      [](int i, const double(&v)[4]) {
        S.ZeroLevel[i] = v[0];
        S.VariationInterval[i] = v[1];
        S.Xopt[i] = v[2];
        S.XoptNat[i] = v[3];
      });
  for (int p = 1; p <= 10; ++p) {
    double w[6];
    in.InputLine(w);
    for (int j = 1; j <= 6; ++j) S.ShiftWeight[p][j] = w[j - 1];
  }
}

PlanFileHead ReadPlanFileHead(DataTextReader& in) {
  PlanFileHead head;
  ReadHead(
      in, [&](int k, const std::string& text) { head.titles[k] = text; },
      [&](int i, const double(&v)[4]) {
        for (int c = 1; c <= 4; ++c) head.factors[i][c] = v[c - 1];
      });
  return head;
}

bool LoadTypedPlanFile(const std::string& typedNumber, const std::string& title,
                       const std::function<void(int16_t)>& numberTaken) {
  Stages stages(title);
  int16_t n = 0;
  if (!stages.Run("Задайте правильно данные", [&] { n = WholeNumberPart(typedNumber); })) return false;
  if (numberTaken) numberTaken(n);
  const DataPath path = PlanFilePath(n);
  std::unique_ptr<DataTextReader> in;
  stages.Run("Не могу найти файл " + path.Display(), [&] { in = std::make_unique<DataTextReader>(path.Full()); });
  stages.Run("Ошибка при чтении данных из файла " + path.Display(), [&] { ReadPlanFile(*in); });
  return stages.ok();
}

std::string WeightFileText(double w) { return WithPoint(CStr(w)); }

Arr2<double, 7, 4> PlanFactorsInMemory() {
  Arr2<double, 7, 4> rows{};
  for (int i = 1; i <= 7; ++i) {
    rows[i][1] = S.ZeroLevel[i];
    rows[i][2] = S.VariationInterval[i];
    rows[i][3] = S.Xopt[i];
    rows[i][4] = S.XoptNat[i];
  }
  return rows;
}

void WritePlanFile(int16_t plan, const std::string& line1, const std::string& line2, const std::string& line10,
                   const Arr2<double, 7, 4>& factors) {
  DataTextWriter out(PlanFilePath(plan).Full());
  // The titles are read back as text items.
  out.PrintLine(TextItemInFile(line1));
  out.PrintLine(TextItemInFile(line2));
  for (int i = 1; i <= 7; ++i)
    out.PrintLine(SixDecimalsInFile(factors[i][1]) + " " + SixDecimalsInFile(factors[i][2]) + " " +
                  SixDecimalsInFile(factors[i][3]) + " " + SixDecimalsInFile(factors[i][4]));
  out.PrintLine(TextItemInFile(line10));
  for (int p = 1; p <= 10; ++p) {
    std::string line;
    for (int j = 1; j <= 6; ++j) line += (j > 1 ? " " : "") + WeightFileText(S.ShiftWeight[p][j]);
    out.PrintLine(line);
  }
  out.Commit();
}

std::string PlanLevelsTitle(int16_t plan) { return "Уровни варьирования плана № " + N(plan); }

std::string PlanKindLine(bool rotatable, int16_t factorCount) {
  return std::string(rotatable ? "Roto" : "Orto") + " - для  " + CStr(factorCount) + "  факторов ";
}

std::vector<std::string> PlanFactorListing() {
  std::vector<std::string> lines;
  const std::string b13(13, ' '), b10(10, ' ');
  for (int i = 1; i <= 7; ++i)
    lines.push_back("X" + CStr(static_cast<int64_t>(i)) + b13 + SixDecimals(S.ZeroLevel[i]) + b10 +
                    SixDecimals(S.VariationInterval[i]) + "            Xopt" + CStr(static_cast<int64_t>(i)) + b13 +
                    SixDecimals(S.Xopt[i]) + b10 + SixDecimals(S.XoptNat[i]));
  return lines;
}

std::vector<std::string> PlanWeightListing() {
  std::vector<std::string> lines;
  for (int p = 1; p <= 10; ++p) {
    std::string line = "планета  " + CStr(static_cast<int64_t>(p)) + std::string(11, ' ');
    for (int j = 1; j <= 6; ++j) line += (j > 1 ? "    " : "") + CStr(S.ShiftWeight[p][j]);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace orv
