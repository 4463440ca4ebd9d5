#include "initdata/orbit_file.h"

#include <cmath>
#include <vector>

#include "core/calendar.h"
#include "core/state.h"
#include "platform/datatext.h"
#include "platform/errors.h"
#include "platform/numtext.h"

namespace orv {

namespace {
const char* const kLine1Text = "               MK=1 000 000         kUgol=180 град/pi       sekG = 31557600 сек";
const char* const kLine2 = "mSol / 10^25____gamma * 10^16____Lae";
const char* const kLine4 =
    "№ объкта_MK * AlfaL * kUgol__R0sr / 1000__MK * W0sr * sekG__MK * Eks0__MK * Betta0 * kUgol__MK * AlfaP0 * "
    "kUgol__MK * AlfaU0 * kUgol__X / 1000__Y / 1000__Z / 1000__MK * VX___MK * VY___MK * VZ_____MK * km";

std::string Whole(double v) { return Format(v, "0"); }
}  // namespace

DataPath OrbitDataPath(int16_t n) { return DataPath{"Dat", "Orvena" + std::to_string(n) + ".dat"}; }

std::vector<std::string> OrbitDataLines(double day, int32_t month, int32_t year) {
  std::vector<std::string> lines;
  lines.push_back(Whole(Fix(1000 * day)) + " " + std::to_string(month) + " " + std::to_string(year) + " " +
                  kLine1Text);
  lines.push_back(kLine2);
  lines.push_back(Whole(Fix(S.mSol / 1e25)) + " " + Whole(Fix(1e16 * S.gamma)) + " " + Whole(Fix(S.Lae)));
  lines.push_back(kLine4);
  const double ku = S.kUgol;
  for (int b = 0; b <= S.NT; ++b) {
    const double items[14] = {
        Fix6Scaled(S.AlfaL[b] * ku), Fix(S.R0sr[b]) / 1000,       Fix6Scaled(S.W0sr[b] * S.sekG),
        Fix6Scaled(S.Eks[b]),        Fix6Scaled(S.Betta[b] * ku), Fix6Scaled(S.AlfaP[b] * ku),
        Fix6Scaled(S.AlfaU[b] * ku), Fix(S.X[b] / 1000),          Fix(S.Y[b]) / 1000,
        Fix(S.Z[b] / 1000),          Fix6Scaled(S.VX[b]),         Fix6Scaled(S.VY[b]),
        Fix6Scaled(S.VZ[b]),         Fix6Scaled(S.km[b])};
    std::string line = Format(b, "00");
    for (double v : items) line += " " + Whole(Finite(v));
    lines.push_back(line);
  }
  return lines;
}

void WriteOrbitDataFile(int16_t n, double day, int32_t month, int32_t year) {
  // Every value is formed before the file is touched, so a bad value leaves the old file.
  std::vector<std::string> lines = OrbitDataLines(day, month, year);
  DataTextWriter w(OrbitDataPath(n).Full());
  for (const auto& l : lines) w.PrintLine(l);
  w.Commit();
}

void ReadOrbitDataFile(DataTextReader& r, const std::function<void(const FileDate&)>& onDate) {
  FileDate d;
  d.day = r.InputNumber() / 1000;
  d.month = CLng(r.InputNumber());
  d.year = CLng(r.InputNumber());
  if (onDate) onDate(d);
  S.Year0 = d.year;
  S.Month0 = d.month;
  S.Day0 = d.day;
  S.JD = DmyToJd(d.day, d.month, d.year);
  S.JD0 = S.JD;
  S.JDepoch = S.JD0;
  S.JD0i = S.JD;

  r.InputText();
  r.InputText();
  S.mSol = r.InputNumber() * 1e25;
  S.gamma = r.InputNumber() / 1e16;
  S.Lae = r.InputNumber();
  r.InputText();
  const double mk = S.MK, ku = S.kUgol;
  for (int b = 0; b <= S.NT; ++b) {
    // The lines are taken in order. The body number is read past: reading a file must not
    // change which body the window has selected.
    r.InputNumber();
    S.AlfaL[b] = r.InputNumber() / mk / ku;
    S.R0sr[b] = r.InputNumber() * 1000;
    S.W0sr[b] = r.InputNumber() / mk / S.sekG;
    S.Eks[b] = r.InputNumber() / mk;
    S.Betta[b] = r.InputNumber() / mk / ku;
    S.AlfaP[b] = r.InputNumber() / mk / ku;
    S.AlfaU[b] = r.InputNumber() / mk / ku;
    S.X[b] = r.InputNumber() * 1000;
    S.X0[b] = S.X[b];
    S.Y[b] = r.InputNumber() * 1000;
    S.Y0[b] = S.Y[b];
    S.Z[b] = r.InputNumber() * 1000;
    S.Z0[b] = S.Z[b];
    S.VX[b] = r.InputNumber() / mk;
    S.VX0[b] = S.VX[b];
    S.VY[b] = r.InputNumber() / mk;
    S.VY0[b] = S.VY[b];
    S.VZ[b] = r.InputNumber() / mk;
    S.VZ0[b] = S.VZ[b];
    S.km[b] = r.InputNumber() / mk;
    S.Mass[b] = Div(S.mSol, S.km[b]);
  }
}

}  // namespace orv
