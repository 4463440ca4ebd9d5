#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/startup.h"
#include "core/state.h"
#include "initdata/earth_moon.h"
#include "initdata/initial_state.h"
#include "initdata/loading.h"
#include "initdata/orbit_check.h"
#include "platform/errors.h"

namespace orv {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kArcsec = 1.0 / 3600;

// Orbit elements of a relative state (r, v) under mu by the standard vector formulas:
// eccentricity vector e = v x h / mu - r / |r|, node from h, inclination from h_z.
struct Elements {
  double a, e, incl, node, peri;  // metres; radians; longitudes in degrees 0..360
};
Elements ElementsOfState(const double r[3], const double v[3], double mu) {
  const double h[3] = {r[1] * v[2] - r[2] * v[1], r[2] * v[0] - r[0] * v[2], r[0] * v[1] - r[1] * v[0]};
  const double rn = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
  const double v2 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
  const double hn = std::sqrt(h[0] * h[0] + h[1] * h[1] + h[2] * h[2]);
  double ev[3];
  const double vxh[3] = {v[1] * h[2] - v[2] * h[1], v[2] * h[0] - v[0] * h[2], v[0] * h[1] - v[1] * h[0]};
  for (int i = 0; i < 3; ++i) ev[i] = vxh[i] / mu - r[i] / rn;
  Elements el{};
  el.a = 1 / (2 / rn - v2 / mu);
  el.e = std::sqrt(ev[0] * ev[0] + ev[1] * ev[1] + ev[2] * ev[2]);
  el.incl = std::acos(h[2] / hn);
  const double node = std::atan2(h[0], -h[1]);
  // Argument of perihelion: angle from the node vector to e in the orbit plane.
  const double n[3] = {std::cos(node), std::sin(node), 0};
  const double hxn[3] = {h[1] * n[2] - h[2] * n[1], h[2] * n[0] - h[0] * n[2], h[0] * n[1] - h[1] * n[0]};
  const double omega = std::atan2((ev[0] * hxn[0] + ev[1] * hxn[1] + ev[2] * hxn[2]) / hn,
                                  ev[0] * n[0] + ev[1] * n[1] + ev[2] * n[2]);
  auto deg = [](double x) {
    double d = std::fmod(x * 180 / kPi, 360.0);
    return d < 0 ? d + 360 : d;
  };
  el.node = deg(node);
  el.peri = deg(node + omega);
  return el;
}

double Deg(double rad) { return rad * 180 / kPi; }

struct Passage {
  double tint, plast, eks, rsr, alfaP, betta;
};

// Runs a check loop with a recording display until `passages` perihelion passages have been
// measured (the loop then ends at its next output point).
class CheckRun {
 public:
  explicit CheckRun(size_t passages) {
    display.nodePassage = [this] { nodes.push_back(S.AlfaUpl); };
    display.perihelionPassage = [this, passages] {
      peri.push_back({S.Tint, S.Plast, S.EksPl, S.Rsr[S.Ipl], S.AlfaPpl, S.BettaPl});
      periods.push_back(S.Period);
      if (peri.size() >= passages) S.StopFlag = 1;
    };
    display.outputPoint = [this](const PreviousMarks&) {
      ++outputs;
      energyDrift = std::max(energyDrift, std::fabs((S.Esys - S.E0sys) / S.E0sys));
    };
    display.yield = [] { return true; };
  }
  CheckDisplay display;
  std::vector<double> nodes, periods;
  std::vector<Passage> peri;
  int outputs = 0;
  double energyDrift = 0;
};

// The program's start: Qel0 elements of 1801 January 1.5 and the initial state from them.
void LoadDefaultStart() {
  ResetState();
  StartupWithoutWindow();
  S.Year0 = 1801;
  S.Month0 = 1;
  S.Day0 = 1.5;
  BeginLoading(2378862.0, OrbitSource::Qel0, false);  // JD of 1801 January 1.5
  LoadTheory(OrbitSource::Qel0);
  SetMeanSpeeds();
  ComputeInitialState({});
}

// The set-up of the start window's check with its designer settings, for a planet.
void SetUpPlanetCheck(int body, int16_t divisor = 100) {
  S.Ipl = S.IplDat = body;
  S.CentreBody = 0;
  S.OrbCentre = 0;
  TwoBodySetUpState();
  S.NC0 = 1000;
  S.BaseStep = S.CurrentStep = 3600;
  S.StepDivisor = divisor;
  SetReferenceLongitudes(body);
  S.dAlfa = 1;
  SetPassageWindows();
}

Elements ReferenceOfInitialState(int body) {
  const double r[3] = {S.X[body] - S.X[0], S.Y[body] - S.Y[0], S.Z[body] - S.Z[0]};
  const double v[3] = {S.VX[body] - S.VX[0], S.VY[body] - S.VY[0], S.VZ[body] - S.VZ[0]};
  return ElementsOfState(r, v, S.gamma * (S.Mass[0] + S.Mass[body]));
}

double KeplerPeriodDays(double a, double mu) { return 2 * kPi * std::sqrt(a * a * a / mu) / 86400; }

TEST(TwoBodyCheck, MercuryGivesBackItsOrbit) {
  LoadDefaultStart();
  SetUpPlanetCheck(1);
  const Elements ref = ReferenceOfInitialState(1);
  CheckRun run(2);
  TwoBodyCheckLoop(run.display);
  ASSERT_EQ(run.peri.size(), 2u);

  // The first passage measures the time since the start; the second a whole revolution.
  EXPECT_DOUBLE_EQ(run.peri[0].plast * S.SekDay, run.peri[0].tint);
  const Passage& p = run.peri[1];
  const double mu = S.gamma * (S.Mass[0] + S.Mass[1]);
  EXPECT_NEAR(p.plast, KeplerPeriodDays(ref.a, mu), 1e-3);  // one reduced step is 36 s
  EXPECT_NEAR(p.rsr / ref.a, 1, 1e-6);
  // The given elements and the orbit of the initial state agree for a body this light.
  for (double e : {ref.e, S.Eks[1]}) EXPECT_NEAR(p.eks, e, 1e-7);
  for (double w : {ref.peri, Deg(S.AlfaP[1])}) EXPECT_NEAR(p.alfaP, w, 5 * kArcsec);
  for (double n : {ref.node, Deg(S.AlfaU[1])}) EXPECT_NEAR(run.nodes.back(), n, 1 * kArcsec);
  for (double i : {ref.incl, S.Betta[1]}) EXPECT_NEAR(p.betta, i, 1e-8);
  EXPECT_LT(run.energyDrift, 1e-10);
  EXPECT_EQ(S.StepCount, 0);
}

TEST(TwoBodyCheck, JupiterPeriodFollowsThePairsMass) {
  LoadDefaultStart();
  SetUpPlanetCheck(5, 10);
  const Elements ref = ReferenceOfInitialState(5);
  CheckRun run(2);
  TwoBodyCheckLoop(run.display);
  ASSERT_EQ(run.peri.size(), 2u);
  const Passage& p = run.peri[1];
  // Kepler's third law with the sum of the masses; the Sun's mass alone would be 2 days off.
  EXPECT_NEAR(p.plast, KeplerPeriodDays(p.rsr, S.gamma * (S.Mass[0] + S.Mass[5])), 0.005);
  EXPECT_GT(std::fabs(p.plast - KeplerPeriodDays(p.rsr, S.gamma * S.Mass[0])), 1.5);
  // The initial velocity is computed with the Sun's mass alone, so Jupiter moves on an orbit
  // a little wider than its elements say; the check measures the orbit it really moves on.
  EXPECT_NEAR(p.eks, ref.e, 1e-7);
  EXPECT_NEAR(p.alfaP, ref.peri, 5 * kArcsec);
  EXPECT_NEAR(run.nodes.back(), ref.node, 1 * kArcsec);
  EXPECT_NEAR(p.rsr / ref.a, 1, 1e-7);
  EXPECT_GT(std::fabs(p.eks - S.Eks[5]), 1e-4);
  EXPECT_LT(run.energyDrift, 1e-10);
}

TEST(TwoBodyCheck, BodyStartingAtPerihelionIsNotMeasuredUntilItReturns) {
  LoadDefaultStart();
  S.AlfaL[1] = S.AlfaP[1];  // mean anomaly 0
  ComputeInitialState({});
  SetUpPlanetCheck(1);
  CheckRun run(1);
  TwoBodyCheckLoop(run.display);
  ASSERT_EQ(run.peri.size(), 1u);
  // A whole revolution; the time runs by the step of the next pass, so a run that began
  // with whole steps reads one base step less at a passage taken with reduced ones.
  EXPECT_NEAR(run.peri[0].plast, KeplerPeriodDays(S.R0sr[1], S.gamma * (S.Mass[0] + S.Mass[1])), 3600 / 86400.0);
}

// The passage is marked as taken before the display shows it: a check continued after the
// display failed there measures the next perihelion, a revolution later, not the same one again.
TEST(TwoBodyCheck, APerihelionWhoseDisplayFailedIsNotMeasuredAgainWhenTheCheckGoesOn) {
  LoadDefaultStart();
  SetUpPlanetCheck(1);
  const Elements ref = ReferenceOfInitialState(1);
  CheckRun run(2);
  const auto record = run.display.perihelionPassage;
  run.display.perihelionPassage = [&] {
    record();
    if (run.peri.size() == 1) Raise(kErrDivisionByZero);
  };
  EXPECT_THROW(TwoBodyCheckLoop(run.display), VbError);
  TwoBodyCheckLoop(run.display);
  ASSERT_EQ(run.peri.size(), 2u);
  const double mu = S.gamma * (S.Mass[0] + S.Mass[1]);
  EXPECT_NEAR(run.peri[1].plast, KeplerPeriodDays(ref.a, mu), 1e-3);
}

TEST(TwoBodyCheck, OutputIntervalCountsOnFromWhereTheLastLoopLeftTheCounter) {
  struct Case {
    int16_t nc0, stepCount;
    int steps;  // steps made before the first output
  } cases[] = {{0, 0, 1}, {-5, 0, 1}, {1, 0, 1}, {3, 0, 3}, {3, 2, 1}, {3, 7, 1}};
  for (const auto& c : cases) {
    LoadDefaultStart();
    SetUpPlanetCheck(1);
    S.StepDivisor = 1;  // every step the same, so the time counts the steps
    S.NC0 = c.nc0;
    S.StepCount = c.stepCount;
    S.StopFlag = 1;  // as "сделать NC0 шагов": end at the first output point
    CheckRun run(99);
    TwoBodyCheckLoop(run.display);
    EXPECT_EQ(run.outputs, 1);
    EXPECT_EQ(S.Tint, c.steps * 3600.0) << c.nc0 << " " << c.stepCount;
    EXPECT_EQ(S.StepCount, 0);
  }
}

TEST(TwoBodyCheck, StartInThePlaneCountsAsBelowIt) {
  // Sun at rest at the origin, the body on the X axis moving down through the ecliptic.
  ResetState();
  StartupWithoutWindow();
  S.gamma = 66.7259e-12;
  S.Mass[0] = 1.98976e30;
  S.Mass[1] = 3.3e23;
  S.X0[1] = S.Lae;
  S.VY0[1] = 29780;
  S.VZ0[1] = -1000;
  S.AlfaP[1] = 100 / S.kUgol;
  S.AlfaU[1] = 200 / S.kUgol;
  SetUpPlanetCheck(1);
  S.NC0 = 1;
  S.StopFlag = 1;
  CheckRun run(99);
  TwoBodyCheckLoop(run.display);
  ASSERT_EQ(run.nodes.size(), 1u);
  EXPECT_LT(S.Z[1], 0);
  EXPECT_NEAR(run.nodes[0], Deg(std::atan2(S.Y[1], S.X[1])) / 2, 1e-9);
}

TEST(TwoBodyCheck, CoincidingBodiesRaiseAtTheFirstEvaluation) {
  ResetState();
  StartupWithoutWindow();
  S.Ipl = S.IplDat = 1;
  S.Mass[0] = S.Mass[1] = 1;
  S.gamma = 1;
  S.CurrentStep = 3600;
  CheckRun run(1);
  try {
    TwoBodyCheckLoop(run.display);
    FAIL() << "no error";
  } catch (const VbError& e) {
    EXPECT_EQ(e.code(), kErrDivisionByZero);
  }
}

TEST(PassageWindows, BoundsAcrossZeroAndTheCrossingLongitude) {
  EXPECT_NEAR(LongitudeBetween(359.8, 0.3), 0.05, 1e-12);
  EXPECT_EQ(LongitudeBetween(358, 1), -0.5);
  EXPECT_EQ(LongitudeBetween(10, 12), 11);

  StartupWithoutWindow();
  struct Window {
    double peri, node, dAlfa;
    double pMin, pMax, uMin, uMax;
  } windows[] = {
      {330, 100, 1, 285, 15, 99, 101},
      {315, 100, 1, 270, 360, 99, 101},
      {100, 359, 1, 55, 145, 358, 0},
      {20, 0.5, 1, 335, 65, 359.5, 1.5},
  };
  for (const auto& w : windows) {
    S.AlfaPpl0 = w.peri;
    S.AlfaUpl0 = w.node;
    S.dAlfa = w.dAlfa;
    SetPassageWindows();
    EXPECT_EQ(S.AlfaPmin, w.pMin);
    EXPECT_EQ(S.AlfaPmax, w.pMax);
    EXPECT_EQ(S.AlfaUmin, w.uMin);
    EXPECT_EQ(S.AlfaUmax, w.uMax);
  }
}

}  // namespace
}  // namespace orv
