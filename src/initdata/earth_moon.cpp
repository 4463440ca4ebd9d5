#include "initdata/earth_moon.h"

#include <cmath>

#include "core/angles.h"
#include "core/ettime.h"
#include "core/kepler.h"
#include "core/masses.h"
#include "core/passage_windows.h"
#include "core/rotations.h"
#include "core/state.h"
#include "core/theories.h"
#include "platform/errors.h"
#include "platform/numtext.h"

namespace orv {

void SetMoonEarthMasses(MoonSource source) {
  SetMassesQel0();
  if (source == MoonSource::New0) SetMassesNew0();
}

double MoonDeltaT() {
  S.JDut = S.JD;
  S.DeltaT = DeltaTQuadratic();
  return S.DeltaT;
}

void MoonElementsOfDate(MoonSource source) {
  // New0 is a theory in ephemeris time, Qel0 takes the date in universal time.
  S.JDet1 = S.JDut + S.DeltaT / 24 / 3600;
  S.JD = S.JDet1;
  if (source == MoonSource::New0) ElementsNew0();
  S.JD = S.JDut;
  if (source == MoonSource::Qel0) ElementsQel0();
  S.AlfaL[11] = ReduceRadians(S.AlfaL[11]);
  S.AlfaP[11] = ReduceRadians(S.AlfaP[11]);
  S.AlfaU[11] = ReduceRadians(S.AlfaU[11]);
}

void MoonEarthStates(const MoonSplitFormulas& f) {
  S.BodyIndex = 11;
  ElementsToPosition();
  S.X[3] = S.Y[3] = S.Z[3] = 0;
  S.kodMoon = 1;
  ElementsToVelocity();
  S.VX[3] = S.VY[3] = S.VZ[3] = 0;

  const double mz = S.Mass[13], ml = S.Mass[11];
  // Positions and velocities have arrays of different bounds; one lambda per kind keeps the
  // order of the formulas visible.
  auto positions = [&](auto&& apply) {
    apply(S.X);
    apply(S.Y);
    apply(S.Z);
  };
  auto velocities = [&](auto&& apply) {
    apply(S.VX);
    apply(S.VY);
    apply(S.VZ);
  };
  if (f.earthByEarthMass) positions([&](auto& a) { a[3] = Div(-a[11] * ml, mz); });
  if (f.earthByPairMass) positions([&](auto& a) { a[3] = Div(-a[11] * ml, ml + mz); });
  if (f.moonPlusEarth) positions([&](auto& a) { a[11] = a[11] + a[3]; });
  if (f.moonVelocityReduced) velocities([&](auto& a) { a[11] = Div(a[11], 1 + Div(ml, mz)); });
  if (f.earthVelocityByEarthMass) velocities([&](auto& a) { a[3] = Div(-a[11] * ml, mz); });
  if (f.earthVelocityByPairMass) velocities([&](auto& a) { a[3] = Div(-a[11] * ml, ml + mz); });
  if (f.moonVelocityPlusEarth) velocities([&](auto& a) { a[11] = a[11] + a[3]; });

  S.X0[0] = S.X[3];
  S.Y0[0] = S.Y[3];
  S.Z0[0] = S.Z[3];
  S.VX0[0] = S.VX[3];
  S.VY0[0] = S.VY[3];
  S.VZ0[0] = S.VZ[3];
  StateToInitial(11);
}

void EarthMoonSetUpState(EarthMoonCheck& check) {
  S.RevolutionCount = 0;
  S.Ipl = 11;
  S.CentreBody = 13;
  for (int s : {0, 11}) {
    S.X[s] = S.X0[s];
    S.VX[s] = S.VX0[s];
    S.Y[s] = S.Y0[s];
    S.VY[s] = S.VY0[s] + check.VYsysMs;
    S.Z[s] = S.Z0[s];
    S.VZ[s] = S.VZ0[s];
    S.Xsled[s] = S.X[s];
    S.Ysled[s] = S.Y[s];
    S.Zsled[s] = S.Z[s];
  }
  const double M = S.Mass[13], m = S.Mass[11];
  S.Xsled[14] = Div(S.X[0] * M + S.X[11] * m, M + m);
  S.Ysled[14] = Div(S.Y[0] * M + S.Y[11] * m, M + m);
  S.Zsled[14] = Div(S.Z[0] * M + S.Z[11] * m, M + m);
  S.X[14] = S.Xsled[14];
  S.Y[14] = S.Ysled[14];
  S.Z[14] = S.Zsled[14];
  S.X[15] = S.Y[15] = S.Z[15] = 0;

  S.Zpl0 = S.Z[11] - S.Z[check.MoonOrbCentre];
  RelativeSpherical(check.MoonOrbCentre, 11);
  S.RplPrev = S.Rpl;

  PairToStateVector(11);
  const auto& Y = S.StateVector;

  S.Rpl = std::sqrt((Y[4] - Y[1]) * (Y[4] - Y[1]) + (Y[5] - Y[2]) * (Y[5] - Y[2]) + (Y[6] - Y[3]) * (Y[6] - Y[3]));
  S.Vcentr = std::sqrt(Y[7] * Y[7] + Y[8] * Y[8] + Y[9] * Y[9]);
  S.Vpl = std::sqrt(Y[10] * Y[10] + Y[11] * Y[11] + Y[12] * Y[12]);
  S.Rpl0 = S.Rpl;

  S.E0sys = Finite(S.Vcentr * M * S.Vcentr / 2 + S.Vpl * m * S.Vpl / 2);
  S.MKD0sys = Finite(((S.VY[11] - S.VY[0]) * (S.X[11] - S.X[0]) - (S.VX[11] - S.VX[0]) * (S.Y[11] - S.Y[0])) * m);
  check.KD0sysY = Finite(M * S.VY[0] + m * S.VY[11]);

  S.Lmin = 2 * S.Rpl;
  S.Lmax = S.Rpl / 2;
  S.Tint = 0;
  S.tPass = 0;
  S.BettaPl = S.Betta[11];
  S.StopFlag = 0;
  S.WindowState = 2;
}

void EarthMoonDerivatives() {
  auto& Y = S.StateVector;
  auto& F = S.DerivVector;
  for (int n = 1; n <= 6; ++n) F[n] = Y[n + 6];
  const double M = S.Mass[S.CentreBody], m = S.Mass[S.Ipl];
  const double dx = Y[4] - Y[1], dy = Y[5] - Y[2], dz = Y[6] - Y[3];
  const double r = Finite(std::sqrt(dx * dx + dy * dy + dz * dz));
  const double rxy = std::sqrt(dx * dx + dy * dy);
  const double force = Div(M * m * S.gamma, r * r);
  const double alfa = PullAzimuth(dx, dy);
  const Components f = PullTowardCentre(alfa, PullElevation(dz, rxy), force, dx, dy, dz);
  PullAccelerations(f, M, m);
}

namespace {

void EarthMoonPerigeePassage(double lambda, double b, double r, const CheckDisplay& display) {
  const double raw = LongitudeBetween(S.AlfaMark, lambda);
  S.ArgPeri = AddTurnIfNotPositive(raw - S.AlfaUpl, 360);
  S.AlfaPpl = IntoTurnOnce(S.AlfaUpl + AngleInOrbitPlane(S.ArgPeri, b * S.kUgol, r), 360);

  SetPerihelionWindow(raw, S.dAlfa);

  S.Plast = Div(S.Tint - S.tPass, S.SekDay);
  // The first passage closes the part of an orbit since the start, the second the first
  // whole revolution; the third gives the reference period.
  if (S.RevolutionCount == 2) S.Period = S.Plast;
  S.Rsr[11] = (S.Lmin + S.Lmax) / 2;
  S.EksPl = 1 - Div(S.Lmin, S.Rsr[11]);

  display.perihelionPassage();

  S.Lmin = 2 * S.Lmin;
  S.Lmax = S.Lmax / 2;
  S.BettaPl = 0;
  S.tPass = S.Tint;
  S.RevolutionCount = S.RevolutionCount + 1;
}

void EarthMoonPass(const EarthMoonCheck& check, const CheckDisplay& display) {
  RungeKutta12(S.CurrentStep, EarthMoonDerivatives, false, false);
  StateVectorToPair(11);

  const double M = S.Mass[S.CentreBody], m = S.Mass[S.Ipl];
  S.X[14] = Div(S.X[0] * M + S.X[11] * m, M + m);
  S.Y[14] = Div(S.Y[0] * M + S.Y[11] * m, M + m);
  S.Z[14] = Div(S.Z[0] * M + S.Z[11] * m, M + m);

  S.AlfaMark = S.AlfaEclip[11];
  RelativeSpherical(check.MoonOrbCentre, 11);
  const double lambda = S.AlfaEclip[11];
  const double r = S.Rpl;
  const double z = S.dZ12[check.MoonOrbCentre][11];

  const double b = std::fabs(S.BettaEclip) / S.kUgol;
  if (S.BettaPl < b) S.BettaPl = b;
  if (S.Lmin > r) S.Lmin = r;
  if (S.Lmax < r) S.Lmax = r;

  S.Vcentr = std::sqrt(S.VX[0] * S.VX[0] + S.VY[0] * S.VY[0] + S.VZ[0] * S.VZ[0]);
  S.Vpl = std::sqrt(S.VX[11] * S.VX[11] + S.VY[11] * S.VY[11] + S.VZ[11] * S.VZ[11]);

  NodeCrossing(lambda, z, display);
  PerihelionWindowStep(lambda, r, PassageMark::BeforeMeasuring,
                       [&] { EarthMoonPerigeePassage(lambda, b, r, display); });
  S.RplPrev = r;
  NodeWindowStep(lambda);

  S.StepCount = CInt(S.StepCount + 1.0);
  S.Tint = S.Tint + S.CurrentStep;
}

void EarthMoonOutput(EarthMoonCheck& check, const CheckDisplay& display) {
  const PreviousMarks previous{{S.Xsled[0], S.Ysled[0], S.Zsled[0]},
                               {S.Xsled[11], S.Ysled[11], S.Zsled[11]},
                               {S.Xsled[14], S.Ysled[14], S.Zsled[14]}};
  const double M = S.Mass[S.CentreBody], m = S.Mass[S.Ipl];
  const auto& Y = S.StateVector;
  const double R = std::sqrt((Y[4] - Y[1]) * (Y[4] - Y[1]) + (Y[5] - Y[2]) * (Y[5] - Y[2]) +
                             (Y[6] - Y[3]) * (Y[6] - Y[3]));
  S.Esys = Finite(S.Vcentr * M * S.Vcentr / 2 + S.Vpl * m * S.Vpl / 2 +
                  S.gamma * M * m * (Div(1, S.Rpl0) - Div(1, R)));
  S.MKDsys = Finite(((S.VY[11] - S.VY[0]) * (S.X[11] - S.X[0]) - (S.VX[11] - S.VX[0]) * (S.Y[11] - S.Y[0])) * m);
  check.KDsysY = Finite(M * S.VY[0] + m * S.VY[11]);

  S.X[14] = Div(S.X[0] * M + S.X[11] * m, M + m);
  S.Y[14] = Div(S.Y[0] * M + S.Y[11] * m, M + m);
  S.Z[14] = Div(S.Z[0] * M + S.Z[11] * m, M + m);
  for (int s : {0, 11, 14}) {
    S.Xsled[s] = S.X[s];
    S.Ysled[s] = S.Y[s];
    S.Zsled[s] = S.Z[s];
  }
  S.VX[14] = Div(S.VX[0] * M + S.VX[11] * m, M + m);
  S.VY[14] = Div(S.VY[0] * M + S.VY[11] * m, M + m);
  S.VZ[14] = Div(S.VZ[0] * M + S.VZ[11] * m, M + m);

  display.outputPoint(previous);
}

}  // namespace

void EarthMoonCheckLoop(EarthMoonCheck& check, const CheckDisplay& display) {
  for (;;) {
    EarthMoonPass(check, display);
    if (S.StepCount < S.NC0) continue;
    S.StepCount = 0;
    EarthMoonOutput(check, display);
    if (S.StopFlag == 1) return;
    if (!display.yield()) return;
  }
}

}  // namespace orv
