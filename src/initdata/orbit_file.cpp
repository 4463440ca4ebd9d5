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

OrbitData ReadOrbitDataFile(DataTextReader& r) {
  OrbitData d;
  r.InputRecord([&] {
    d.date.day = r.InputNumber() / 1000;
    d.date.month = CLng(r.InputNumber());
    d.date.year = CLng(r.InputNumber());
    r.LineInput();  // the constants of the scales, as a text
  });
  // A date the window could not take back from its boxes is no date of a file.
  d.jd = DmyToJdUnreported(d.date.day, d.date.month, d.date.year);

  r.LineInput();  // the titles of the next line
  double constants[3];
  r.InputLine(constants);
  d.mSol = Finite(constants[0] * 1e25);
  d.gamma = constants[1] / 1e16;
  d.Lae = constants[2];
  r.LineInput();  // the column titles
  const double mk = S.MK, ku = S.kUgol;
  for (int b = 0; b <= S.NT; ++b) {
    // The lines are taken in order; the body number that starts each is read past.
    double v[15];
    r.InputLine(v);
    OrbitData::Body body;
    body.alfaL = v[1] / mk / ku;
    body.r0sr = Finite(v[2] * 1000);
    body.w0sr = v[3] / mk / S.sekG;
    body.eks = v[4] / mk;
    body.betta = v[5] / mk / ku;
    body.alfaP = v[6] / mk / ku;
    body.alfaU = v[7] / mk / ku;
    body.x = Finite(v[8] * 1000);
    body.y = Finite(v[9] * 1000);
    body.z = Finite(v[10] * 1000);
    body.vx = v[11] / mk;
    body.vy = v[12] / mk;
    body.vz = v[13] / mk;
    body.km = v[14] / mk;
    body.mass = Div(d.mSol, body.km);
    d.bodies.push_back(body);
  }
  return d;
}

void TakeOrbitData(const OrbitData& d) {
  S.Year0 = d.date.year;
  S.Month0 = d.date.month;
  S.Day0 = d.date.day;
  S.JD = d.jd;
  S.JD0 = S.JD;
  S.JDepoch = S.JD0;
  S.JD0i = S.JD;
  S.mSol = d.mSol;
  S.gamma = d.gamma;
  S.Lae = d.Lae;
  for (size_t b = 0; b < d.bodies.size(); ++b) {
    const OrbitData::Body& body = d.bodies[b];
    S.AlfaL[b] = body.alfaL;
    S.R0sr[b] = body.r0sr;
    S.W0sr[b] = body.w0sr;
    S.Eks[b] = body.eks;
    S.Betta[b] = body.betta;
    S.AlfaP[b] = body.alfaP;
    S.AlfaU[b] = body.alfaU;
    S.X[b] = S.X0[b] = body.x;
    S.Y[b] = S.Y0[b] = body.y;
    S.Z[b] = S.Z0[b] = body.z;
    S.VX[b] = S.VX0[b] = body.vx;
    S.VY[b] = S.VY0[b] = body.vy;
    S.VZ[b] = S.VZ0[b] = body.vz;
    S.km[b] = body.km;
    S.Mass[b] = body.mass;
  }
}

}  // namespace orv
