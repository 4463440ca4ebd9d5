#include "initdata/orbit_check.h"

#include <cmath>
#include <numbers>

#include "core/angles.h"
#include "core/passage_windows.h"
#include "core/rotations.h"
#include "core/state.h"
#include "platform/errors.h"
#include "platform/numtext.h"

namespace orv {

namespace {

int Sgn(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

// Step counters are 16-bit: running past the top is an overflow, never a wrap.
int16_t Incremented(int16_t n) { return CInt(n + 1.0); }

}  // namespace

double LongitudeBetween(double before, double after) {
  double mean = (before + after) / 2;
  if (std::fabs(after - before) > 5) mean = mean - 180;
  return mean;
}

void SetReferenceLongitudes(int body) {
  S.AlfaPpl0 = S.kUgol * S.AlfaP[body];
  S.AlfaUpl0 = S.kUgol * S.AlfaU[body];
  S.AlfaUpl = S.AlfaUpl0;
  S.AlfaPpl = S.AlfaPpl0;
}

void SetPerihelionWindow(double longitude, double halfWidth) {
  S.AlfaPmax = SubtractTurnIfAbove(longitude + halfWidth, 360);
  S.AlfaPmin = AddTurnIfNegative(longitude - halfWidth, 360);
}

void SetPassageWindows() {
  SetPerihelionWindow(S.AlfaPpl0, 45);
  S.AlfaUmax = SubtractTurnIfAtLeast(S.AlfaUpl0 + S.dAlfa, 360);
  S.AlfaUmin = AddTurnIfNegative(S.AlfaUpl0 - S.dAlfa, 360);
}

void PairToStateVector(int body) {
  auto& Y = S.StateVector;
  Y[1] = S.X[0];
  Y[2] = S.Y[0];
  Y[3] = S.Z[0];
  Y[4] = S.X[body];
  Y[5] = S.Y[body];
  Y[6] = S.Z[body];
  Y[7] = S.VX[0];
  Y[8] = S.VY[0];
  Y[9] = S.VZ[0];
  Y[10] = S.VX[body];
  Y[11] = S.VY[body];
  Y[12] = S.VZ[body];
}

void StateVectorToPair(int body) {
  const auto& Y = S.StateVector;
  S.X[0] = Y[1];
  S.Y[0] = Y[2];
  S.Z[0] = Y[3];
  S.X[body] = Y[4];
  S.Y[body] = Y[5];
  S.Z[body] = Y[6];
  S.VX[0] = Y[7];
  S.VY[0] = Y[8];
  S.VZ[0] = Y[9];
  S.VX[body] = Y[10];
  S.VY[body] = Y[11];
  S.VZ[body] = Y[12];
}

void NodeCrossing(double L, double z, const CheckDisplay& display) {
  if (Sgn(S.Zpl0) != Sgn(z) && Sgn(S.Zpl0) <= 0) {
    S.AlfaUpl = LongitudeBetween(S.AlfaMark, L);
    display.nodePassage();
  }
  S.Zpl0 = z;
}

double AngleInOrbitPlane(double argPeri, double bDeg, double r) {
  S.BodyIndex = 12;
  SphericalToCartesian(12, argPeri, bDeg, r);
  ShearIntoInclinedPlane(S.BettaPl);
  RelativeSpherical(15, 12);
  return S.AlfaEclip[12];
}

void RungeKutta12(double h, const std::function<void()>& derivatives, bool stageTimes, bool twoBodySum) {
  auto& Y = S.StateVector;
  auto& Y0 = S.StateVector0;
  auto& F = S.DerivVector;
  auto &K1 = S.StageK1, &K2 = S.StageK2, &K3 = S.StageK3, &K4 = S.StageK4;

  if (stageTimes) S.Tstage = S.Tint;
  for (int n = 1; n <= 12; ++n) Y0[n] = Y[n];
  derivatives();
  for (int n = 1; n <= 12; ++n) {
    K1[n] = h * F[n];
    Y[n] = Finite(Y0[n] + K1[n] / 2);
  }
  if (stageTimes) S.Tstage = S.Tint + h / 2;
  derivatives();
  for (int n = 1; n <= 12; ++n) {
    K2[n] = h * F[n];
    Y[n] = Finite(Y0[n] + K2[n] / 2);
  }
  derivatives();
  for (int n = 1; n <= 12; ++n) {
    K3[n] = h * F[n];
    Y[n] = Finite(Y0[n] + K3[n]);
  }
  if (stageTimes) S.Tstage = S.Tint + h;
  derivatives();
  for (int n = 1; n <= 12; ++n) {
    K4[n] = h * F[n];
    const double sum = twoBodySum ? 2 * K2[n] + K1[n] + 2 * K3[n] + K4[n] : K1[n] + 2 * K2[n] + 2 * K3[n] + K4[n];
    Y[n] = Finite(Y0[n] + sum / 6);
  }
}

double PullAzimuth(double dx, double dy) { return dx != 0 ? std::fabs(Atn(Div(dy, dx))) : std::numbers::pi / 2; }

double PullElevation(double dz, double rxy) { return std::fabs(Atn(Div(dz, rxy))); }

Components PullTowardCentre(double alfa, double betta, double force, double dx, double dy, double dz) {
  return TowardSource(std::cos(alfa) * force * std::cos(betta), std::sin(alfa) * force * std::cos(betta),
                      std::sin(betta) * force, dx, dy, dz);
}

void PullAccelerations(const Components& f, double mCentre, double mBody) {
  auto& F = S.DerivVector;
  F[7] = Div(-f.x, mCentre);
  F[8] = Div(-f.y, mCentre);
  F[9] = Div(-f.z, mCentre);
  F[10] = Div(f.x, mBody);
  F[11] = Div(f.y, mBody);
  F[12] = Div(f.z, mBody);
}

void TwoBodyDerivatives() {
  auto& Y = S.StateVector;
  auto& F = S.DerivVector;
  for (int n = 1; n <= 6; ++n) F[n] = Y[n + 6];
  const int ipl = S.Ipl;
  const double dx = Y[4] - Y[1], dy = Y[5] - Y[2], dz = Y[6] - Y[3];
  S.Rpl = Finite(std::sqrt(dx * dx + dy * dy + dz * dz));
  const double rxy = std::sqrt(dx * dx + dy * dy);
  S.Rxy[0][ipl] = rxy;
  const double force = Div(S.Mass[S.CentreBody] * S.Mass[ipl] * S.gamma, S.Rpl * S.Rpl);
  S.Fik[0][ipl] = force;
  const double alfa = PullAzimuth(dx, dy);
  S.Alfa12[0][ipl] = alfa;
  const double betta = PullElevation(dz, rxy);
  S.BettaEclip = betta;
  const Components f = PullTowardCentre(alfa, betta, force, dx, dy, dz);
  S.FXik[0][ipl] = f.x;
  S.FYik[0][ipl] = f.y;
  S.FZik[0][ipl] = f.z;

  PullAccelerations(f, S.Mass[S.CentreBody], S.Mass[S.IplDat]);
}

void TwoBodySetUpState() {
  const int c = S.CentreBody, b = S.IplDat, ipl = S.Ipl;
  S.X[0] = S.X0[c];
  S.Y[0] = S.Y0[c];
  S.Z[0] = S.Z0[c];
  S.X[ipl] = S.X0[b];
  S.Y[ipl] = S.Y0[b];
  S.Z[ipl] = S.Z0[b];
  S.VX[0] = S.VX0[c] + 1000 * S.VXsys;
  S.VX[ipl] = S.VX0[b] + 1000 * S.VXsys;
  S.VY[0] = S.VY0[c] + 1000 * S.VYsys;
  S.VY[ipl] = S.VY0[b] + 1000 * S.VYsys;
  S.VZ[0] = S.VZ0[c] + 1000 * S.VZsys;
  S.VZ[ipl] = S.VZ0[b] + 1000 * S.VZsys;

  const double mc = S.Mass[c], mb = S.Mass[b];
  S.X[14] = Div(S.X[0] * mc + S.X[ipl] * mb, mc + mb);
  S.Y[14] = Div(S.Y[0] * mc + S.Y[ipl] * mb, mc + mb);
  S.Z[14] = Div(S.Z[0] * mc + S.Z[ipl] * mb, mc + mb);
  S.X[15] = S.Y[15] = S.Z[15] = 0;

  for (int s : {0, ipl, 14}) {
    S.Xsled[s] = S.X[s];
    S.Ysled[s] = S.Y[s];
    S.Zsled[s] = S.Z[s];
  }

  S.Zpl0 = S.Z[ipl] - S.Z[S.OrbCentre];
  RelativeSpherical(S.OrbCentre, static_cast<int16_t>(ipl));
  S.RplPrev = S.Rpl;

  PairToStateVector(ipl);
  const auto& Y = S.StateVector;

  S.Rpl = std::sqrt((Y[4] - Y[1]) * (Y[4] - Y[1]) + (Y[5] - Y[2]) * (Y[5] - Y[2]) + (Y[6] - Y[3]) * (Y[6] - Y[3]));
  S.Rpl0 = S.Rpl;
  S.Vcentr = std::sqrt(Y[7] * Y[7] + Y[8] * Y[8] + Y[9] * Y[9]);
  S.Vpl = std::sqrt(Y[10] * Y[10] + Y[11] * Y[11] + Y[12] * Y[12]);
  S.E0sys = Finite(S.Vcentr * mc * S.Vcentr / 2 + S.Vpl * mb * S.Vpl / 2);

  S.Lmin = 2 * S.Rpl;
  S.Lmax = S.Rpl / 2;
  S.Vmin = 2 * S.Vpl;
  S.Vmax = S.Vpl / 2;
  S.Tint = 0;
  S.tPass = 0;
  S.BettaPl = S.Betta[b];
  S.StopFlag = 0;
  S.WindowState = 2;
}

namespace {

void TwoBodyPerihelionPassage(double L, const CheckDisplay& display) {
  const int ipl = S.Ipl;
  S.AlfaPpl = LongitudeBetween(S.AlfaMark, L);
  const double direction = S.AlfaPpl;
  S.ArgPeri = AddTurnIfNotPositive(S.AlfaPpl - S.AlfaUpl, 360);

  S.AlfaPpl = S.AlfaUpl + AngleInOrbitPlane(S.ArgPeri, std::fabs(S.BettaEclip) * S.kUgol, S.Rpl);
  S.AlfaPpl = SubtractTurnIfAbove(S.AlfaPpl, 360);

  SetPerihelionWindow(direction, S.dAlfa);

  S.Plast = Div(S.Tint - S.tPass, S.SekDay);
  S.tPass = S.Tint;
  S.Rsr[ipl] = (S.Lmin + S.Lmax) / 2;
  S.EksPl = 1 - Div(S.Lmin, S.Rsr[ipl]);

  display.perihelionPassage();

  S.Lmin = 2 * S.Lmin;
  S.Lmax = S.Lmax / 2;
  S.Vmin = 2 * S.Vmin;
  S.Vmax = S.Vmax / 2;
  S.BettaPl = 0;
}

void TwoBodyPass(const CheckDisplay& display) {
  const int ipl = S.Ipl;
  RungeKutta12(S.CurrentStep, TwoBodyDerivatives, true, true);
  StateVectorToPair(ipl);

  // Slot 14 stays where the last output point put the centre of mass.
  S.dX12[0][ipl] = S.X[ipl] - S.X[0];
  S.dY12[0][ipl] = S.Y[ipl] - S.Y[0];
  S.dZ12[0][ipl] = S.Z[ipl] - S.Z[0];
  S.dX12[14][ipl] = S.X[ipl] - S.X[14];
  S.dY12[14][ipl] = S.Y[ipl] - S.Y[14];
  S.dZ12[14][ipl] = S.Z[ipl] - S.Z[14];

  S.AlfaMark = S.AlfaEclip[ipl];
  RelativeSpherical(S.OrbCentre, static_cast<int16_t>(ipl));
  const double L = S.AlfaEclip[ipl];

  S.BettaEclip = std::fabs(S.BettaEclip / S.kUgol);
  if (S.BettaPl < S.BettaEclip) S.BettaPl = S.BettaEclip;

  if (S.Lmin > S.Rpl) S.Lmin = S.Rpl;
  if (S.Lmax < S.Rpl) S.Lmax = S.Rpl;

  S.Vcentr = std::sqrt(S.VX[0] * S.VX[0] + S.VY[0] * S.VY[0] + S.VZ[0] * S.VZ[0]);
  S.Vpl = std::sqrt(S.VX[ipl] * S.VX[ipl] + S.VY[ipl] * S.VY[ipl] + S.VZ[ipl] * S.VZ[ipl]);
  if (S.Vmin > S.Vpl) S.Vmin = S.Vpl;
  if (S.Vmax < S.Vpl) S.Vmax = S.Vpl;

  NodeCrossing(L, S.dZ12[S.OrbCentre][ipl], display);
  PerihelionWindowStep(L, S.Rpl, PassageMark::BeforeMeasuring, [&] { TwoBodyPerihelionPassage(L, display); });
  S.RplPrev = S.Rpl;
  NodeWindowStep(L);

  S.StepCount = Incremented(S.StepCount);
  S.Tint = S.Tint + S.CurrentStep;
}

void TwoBodyOutput(const CheckDisplay& display) {
  const int ipl = S.Ipl;
  const PreviousMarks previous{{S.Xsled[0], S.Ysled[0], S.Zsled[0]},
                               {S.Xsled[ipl], S.Ysled[ipl], S.Zsled[ipl]},
                               {S.Xsled[14], S.Ysled[14], S.Zsled[14]}};
  const double mc = S.Mass[S.CentreBody], mb = S.Mass[S.IplDat];
  S.X[14] = Div(S.X[0] * mc + S.X[ipl] * mb, mc + mb);
  S.Y[14] = Div(S.Y[0] * mc + S.Y[ipl] * mb, mc + mb);
  S.Z[14] = Div(S.Z[0] * mc + S.Z[ipl] * mb, mc + mb);
  for (int s : {0, ipl, 14}) {
    S.Xsled[s] = S.X[s];
    S.Ysled[s] = S.Y[s];
    S.Zsled[s] = S.Z[s];
  }

  const double dx = S.dX12[0][ipl], dy = S.dY12[0][ipl], dz = S.dZ12[0][ipl];
  S.Rpl = std::sqrt(dx * dx + dy * dy + dz * dz);
  S.Esys = Finite(S.Vcentr * mc * S.Vcentr / 2 + S.Vpl * mb * S.Vpl / 2 +
                  S.gamma * mc * mb * (Div(1, S.Rpl0) - Div(1, S.Rpl)));

  display.outputPoint(previous);
}

}  // namespace

void TwoBodyCheckLoop(const CheckDisplay& display) {
  for (;;) {
    TwoBodyPass(display);
    if (S.StepCount < S.NC0) continue;
    S.StepCount = 0;
    TwoBodyOutput(display);
    if (S.StopFlag == 1) return;
    if (!display.yield()) return;
  }
}

}  // namespace orv
