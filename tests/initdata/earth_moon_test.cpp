#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/startup.h"
#include "core/state.h"
#include "initdata/earth_moon.h"
#include "platform/errors.h"

namespace orv {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSiderealMonth = 27.321661;  // days

// The window's designer data: screen source, mean longitude 0, perigee 180, node 270, and the
// ratio 81.300585, which puts the Moon at its apogee.
void LoadScreenElements() {
  ResetState();
  StartupWithoutWindow();
  S.gamma = 66.7259e-12;
  SetMoonEarthMasses(MoonSource::Screen);
  S.AlfaL[11] = 0;
  S.Eks[11] = 0.054838;
  S.AlfaP[11] = 180 / S.kUgol;
  S.AlfaU[11] = 270 / S.kUgol;
  S.R0sr[11] = 384.402 * S.MK;
  S.Betta[11] = 5.140155 / S.kUgol;
  S.km[11] = 81.300585;
  S.Mass[11] = S.Mass[13] / S.km[11];
}

MoonSplitFormulas Geocentric() {
  MoonSplitFormulas f;
  f.earthByEarthMass = f.moonPlusEarth = f.moonVelocityReduced = f.earthVelocityByEarthMass = true;
  return f;
}

struct Vec3 {
  double x, y, z;
};
Vec3 Pos(int k) { return {S.X[k], S.Y[k], S.Z[k]}; }
Vec3 Vel(int k) { return {S.VX[k], S.VY[k], S.VZ[k]}; }

TEST(MoonEarthStates, FormulasSplitTheElementStateAsTheirCaptionsSay) {
  LoadScreenElements();
  S.kodBary = 1;
  MoonEarthStates({});
  // No formula: the Earth at the focus at rest, the Moon at its apogee on the element orbit.
  const Vec3 r = Pos(11), v = Vel(11);
  EXPECT_NEAR(std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z), 384402e3 * (1 + 0.054838), 1e-3);
  EXPECT_NEAR(r.y, 0, 1e-3);
  EXPECT_GT(r.x, 0);
  EXPECT_GT(r.z, 0);
  // Speed at apogee of the orbit under G (mz + ml): sqrt(mu (1 - e) / (a (1 + e))).
  const double mz = S.Mass[13], ml = S.Mass[11], mu = S.gamma * (mz + ml);
  EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), std::sqrt(mu * (1 - 0.054838) / (384402e3 * 1.054838)),
              1e-9);
  EXPECT_EQ(S.X[3], 0);
  EXPECT_EQ(S.VY[3], 0);
  EXPECT_EQ(S.kodMoon, 1);
  EXPECT_EQ(S.CentreBody, 13);

  const double q = ml / mz;
  EXPECT_DOUBLE_EQ(q, 1 / 81.300585);

  struct Case {
    const char* name;
    MoonSplitFormulas f;
  };
  MoonSplitFormulas bary;
  bary.earthByEarthMass = bary.earthVelocityByEarthMass = true;
  MoonSplitFormulas exact;
  exact.earthByPairMass = exact.moonPlusEarth = exact.earthVelocityByPairMass = exact.moonVelocityPlusEarth = true;
  for (const Case& c : {Case{"geocentric", Geocentric()}, Case{"barycentric", bary}, Case{"exact", exact}}) {
    LoadScreenElements();
    S.kodBary = 1;
    MoonEarthStates(c.f);
    const Vec3 e = Pos(3), m = Pos(11), ve = Vel(3), vm = Vel(11);
    auto dot = [](Vec3 a, double ka, Vec3 b, double kb) {
      return std::fabs(a.x * ka + b.x * kb) + std::fabs(a.y * ka + b.y * kb) + std::fabs(a.z * ka + b.z * kb);
    };
    const double mass = mz + ml;
    // Momentum sum (kg m/s) against the Moon's momentum scale.
    EXPECT_LT(dot(ve, mz, vm, ml), 1e-9 * ml * 1000) << c.name;
    const Vec3 rel{m.x - e.x, m.y - e.y, m.z - e.z};
    const double dist = std::sqrt(rel.x * rel.x + rel.y * rel.y + rel.z * rel.z);
    if (std::string(c.name) == "geocentric") {
      // Relative state is the element state; the centre of mass lies off the origin by
      // -r ml^2 / (mz (mz + ml)).
      EXPECT_NEAR(dist, 384402e3 * 1.054838, 1e-3);
      EXPECT_NEAR(e.x, -r.x * q, 1e-6);
      EXPECT_NEAR(m.x, r.x * (1 - q), 1e-6);
      EXPECT_NEAR((mz * e.x + ml * m.x) / mass, -r.x * ml * ml / (mz * mass), 1e-6);
    } else if (std::string(c.name) == "barycentric") {
      // The Moon keeps its element state; the Earth balances it.
      EXPECT_LT(dot(e, mz, m, ml), 1e-6 * ml);
      EXPECT_EQ(m.x, r.x);
      EXPECT_EQ(vm.y, v.y);
    } else {
      EXPECT_LT(dot(e, mz, m, ml), 1e-6 * ml);
      EXPECT_NEAR(dist, 384402e3 * 1.054838, 1e-3);
    }
    // The result is the initial state of the pair: the Earth in slot 0, the Moon in 11.
    EXPECT_EQ(S.X0[0], e.x);
    EXPECT_EQ(S.VZ0[0], ve.z);
    EXPECT_EQ(S.Y0[11], m.y);
    EXPECT_EQ(S.VX0[11], vm.x);
  }
}

TEST(MoonEarthStates, LaterFormulaOfAPairWins) {
  LoadScreenElements();
  S.kodBary = 1;
  MoonEarthStates({});
  const Vec3 r = Pos(11), v = Vel(11);
  const double mz = S.Mass[13], ml = S.Mass[11];
  MoonSplitFormulas f;
  f.earthByEarthMass = f.earthByPairMass = true;
  f.moonVelocityReduced = f.earthVelocityByEarthMass = f.earthVelocityByPairMass = true;
  MoonEarthStates(f);
  EXPECT_DOUBLE_EQ(S.X[3], -r.x * ml / (ml + mz));
  // From the Moon's velocity as the reduction left it.
  EXPECT_DOUBLE_EQ(S.VX[3], -(v.x / (1 + ml / mz)) * ml / (ml + mz));
}

struct MoonRun {
  std::vector<double> nodes, plast, periodAtPassage, rsr, eks, alfaP, betta;
  double energyDrift = 0, momentDrift = 0;
};

EarthMoonCheck SetUpMoonCheck(int16_t orbCentre) {
  EarthMoonCheck check;
  check.MoonOrbCentre = orbCentre;
  EarthMoonSetUpState(check);
  S.NC0 = 100;
  S.BaseStep = S.CurrentStep = 360;
  S.StepDivisor = 10;
  S.dAlfa = 1;
  SetReferenceLongitudes(11);
  SetPassageWindows();
  return check;
}

MoonRun RunMoonCheck(int16_t orbCentre, int revolutions) {
  EarthMoonCheck check = SetUpMoonCheck(orbCentre);
  MoonRun run;
  CheckDisplay d;
  d.nodePassage = [&] { run.nodes.push_back(S.AlfaUpl); };
  d.perihelionPassage = [&] {
    run.periodAtPassage.push_back(S.Period);
    run.plast.push_back(S.Plast);
    run.rsr.push_back(S.Rsr[11]);
    run.eks.push_back(S.EksPl);
    run.alfaP.push_back(S.AlfaPpl);
    run.betta.push_back(S.BettaPl * S.kUgol);
    if (S.RevolutionCount + 1 >= revolutions) S.StopFlag = 1;
  };
  d.outputPoint = [&](const PreviousMarks&) {
    run.energyDrift = std::max(run.energyDrift, std::fabs((S.Esys - S.E0sys) / S.E0sys));
    run.momentDrift = std::max(run.momentDrift, std::fabs((S.MKDsys - S.MKD0sys) / S.MKD0sys));
  };
  d.yield = [] { return true; };
  EarthMoonCheckLoop(check, d);
  return run;
}

TEST(EarthMoonCheck, GivesBackTheMoonsOrbitAndItsTwoBodyMonth) {
  LoadScreenElements();
  S.kodBary = 1;
  MoonEarthStates(Geocentric());
  const MoonRun run = RunMoonCheck(0, 4);
  ASSERT_EQ(run.plast.size(), 4u);
  // Only the third passage gives the reference period.
  EXPECT_EQ(run.periodAtPassage[0], 0);
  EXPECT_EQ(run.periodAtPassage[1], 0);
  EXPECT_EQ(run.periodAtPassage[2], run.plast[2]);
  EXPECT_EQ(S.Period, run.plast[2]);
  EXPECT_EQ(S.RevolutionCount, 4);

  // Kepler's third law for the pair, within a reduced step of 36 s; the Sun's pull that the
  // two-body model leaves out lengthens the real sidereal month by about 0.15 %.
  const double kepler = 2 * kPi * std::sqrt(std::pow(384402e3, 3) / (S.gamma * (S.Mass[13] + S.Mass[11]))) / 86400;
  for (size_t i = 1; i < 4; ++i) EXPECT_NEAR(run.plast[i], kepler, 36 / 86400.0 * 1.01);
  EXPECT_NEAR(S.Period / kSiderealMonth, 1, 0.002);
  for (size_t i = 1; i < 4; ++i) {
    EXPECT_NEAR(run.rsr[i], 384402e3, 1);
    EXPECT_NEAR(run.eks[i], 0.054838, 1e-8);
    EXPECT_NEAR(run.alfaP[i], 180, 0.01);  // the Moon covers 0.006 degrees in a reduced step
    EXPECT_NEAR(run.betta[i], 5.140155, 1e-6);
  }
  for (double n : run.nodes) EXPECT_NEAR(n, 270, 0.01);
  EXPECT_LT(run.energyDrift, 1e-12);
  EXPECT_LT(run.momentDrift, 1e-12);
}

TEST(EarthMoonCheck, FromTheCentreOfMassTheMoonsDistanceShrinksByTheMassShare) {
  LoadScreenElements();
  S.kodBary = 1;
  MoonEarthStates(Geocentric());
  const MoonRun run = RunMoonCheck(14, 2);
  ASSERT_EQ(run.rsr.size(), 2u);
  const double share = S.Mass[13] / (S.Mass[13] + S.Mass[11]);
  // The geocentric split leaves the centre of mass slightly off the origin (and slot 14
  // follows the pair), so the distance is the relative one times the Earth's mass share.
  EXPECT_NEAR(run.rsr[1] / (384402e3 * share), 1, 1e-6);
}

// The passage is marked as taken before the display shows it: a check continued after the
// display failed there measures the next perigee, a month later, not the same one again.
TEST(EarthMoonCheck, APerigeeWhoseDisplayFailedIsNotMeasuredAgainWhenTheCheckGoesOn) {
  LoadScreenElements();
  S.kodBary = 1;
  MoonEarthStates(Geocentric());
  EarthMoonCheck check = SetUpMoonCheck(0);
  std::vector<double> passages;
  CheckDisplay d;
  d.nodePassage = [] {};
  d.perihelionPassage = [&] {
    passages.push_back(S.Tint);
    if (passages.size() == 1) Raise(kErrDivisionByZero);
    S.StopFlag = 1;
  };
  d.outputPoint = [](const PreviousMarks&) {};
  d.yield = [] { return true; };
  EXPECT_THROW(EarthMoonCheckLoop(check, d), VbError);
  EarthMoonCheckLoop(check, d);
  ASSERT_EQ(passages.size(), 2u);
  EXPECT_NEAR((passages[1] - passages[0]) / 86400 / kSiderealMonth, 1, 0.01);
}

}  // namespace
}  // namespace orv
