#include "planning/shift_listing.h"

#include "core/state.h"
#include "planning/six_decimals.h"
#include "platform/errors.h"
#include "platform/numtext.h"

namespace orv {

const char* const kObservedShiftColumns =
    "№ планеты      перигелий        угол восходящего узла       наклон орбиты"
    "               эксцентриситет    большая полуось эллипса    угловая скорость";

DataPath ObservedShiftPath(const std::string& folder) { return DataPath{folder, "OrvenaNab.dat"}; }

DataPath ModelShiftFilePath(int16_t plan, int32_t planet) {
  return DataPath{"Plan" + CStr(plan), "Orvena" + CStr(planet) + "Ras.dat"};
}

int32_t ReadObservedShiftRow(DataTextReader& in, ShiftRow& row) {
  double items[7];
  in.InputLine(items);
  const int32_t number = CLng(items[0]);
  for (int j = 1; j <= 6; ++j) row[j] = items[j] / S.MK;
  return number;
}

std::string ObservedShiftLine(int32_t number, const ShiftRow& d) {
  auto t4 = [](double x) { return Fix(10000 * x) / 10000; };
  return CStr(number) + "    dAlfaP100  = " + Format(t4(d[1]), "0000.0000") +
         "    dAlfaU100  = " + Format(t4(d[2]), "0000.0000") + "    dBetta100  = " + Format(t4(d[3]), "000.00000") +
         "    dEks100  = " + Format(t4(d[4]), "000.0000") + "    dRsr100  = " + Format(t4(d[5]), "0000.0000") +
         "    dW100  = " + Format(t4(d[6]), "000.0000");
}

void ReadModelShiftRecord(DataTextReader& in, int32_t planet, int u) {
  double items[7];
  in.InputLine(items);
  CLng(items[0]);
  for (int j = 1; j <= 6; ++j) S.DRas[planet][j][u] = items[j] / S.MK;
}

std::string ModelShiftLine(int32_t planet, int u) {
  auto d = [&](int j) { return S.DRas[planet][j][u]; };
  return std::string(u <= 9 ? "   " : " ") + CStr(static_cast<int64_t>(u)) +
         "    dAlfaP100= " + Format(d(1), "0000.0000") + "    dAlfaU100= " + Format(d(2), "0000.0000") +
         "    dBetta100= " + Format(d(3), "000.00000") + "    dEks100= " + Format(d(4), "000.00000") +
         "    dRsr100= " + Format(d(5), "0000.0000") + "    dW100= " + Format(d(6), "0000.0000");
}

void WriteModelShiftFile(int16_t plan, int32_t planet, const std::string& title, int16_t count,
                         const std::string& columns) {
  DataTextWriter out(ModelShiftFilePath(plan, planet).Full());
  out.PrintLine(TextItemInFile(title));
  out.PrintLine(CStr(count));
  out.PrintLine(TextItemInFile(columns));
  for (int u = 1; u <= count; ++u) {
    std::string line = CStr(static_cast<int64_t>(u));
    for (int j = 1; j <= 6; ++j) line += " " + SixDecimalsInFile(S.DRas[planet][j][u]);
    out.PrintLine(line);
  }
  out.Commit();
}

}  // namespace orv
