// The velocity-dependent force laws, by their limits and their effects on an orbit, and the
// velocity terms they read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/state.h"
#include "platform/errors.h"
#include "sim_fixture.h"
#include "simulator/fast_rhs.h"
#include "simulator/force_law.h"
#include "simulator/rhs.h"
#include "simulator/run.h"

namespace orv {
namespace {

using test::BareSystem;
using test::PairOnBoth;
using test::Place;
using enum ForceLaw;

// Every ordered pair gets the same Newtonian force and velocity terms, as the laws see them.
struct PairValues {
  double f0 = 1e20, r = 1e11, drdt = 0, d2 = 0, dv1 = 0, dv2 = 0;
};
void FillPairs(const PairValues& p) {
  for (int i = 0; i <= 10; ++i)
    for (int k = 0; k <= 10; ++k) {
      if (i == k) continue;
      S.Fik[i][k] = p.f0;
      S.Rik[i][k] = p.r;
      S.dRdt[i][k] = p.drdt;
      S.d2Rdt2[i][k] = p.d2;
      S.dV1[i][k] = p.dv1;
      S.dV2[i][k] = p.dv2;
      S.Alfa12[i][k] = 0.3;
      S.Betta12[i][k] = -0.2;
      S.FXik[i][k] = -1;
      S.FYik[i][k] = 1;
      S.FZik[i][k] = 0;
    }
}

// A bare system whose every pair has the values p, under the law with its coefficients.
void PairsUnderLaw(ForceLaw law, double k1, double k2, const PairValues& p) {
  BareSystem();
  S.kodPgr = KodPgrOf(law);
  S.kPgr1 = k1;
  S.kPgr2 = k2;
  FillPairs(p);
}

// The limits in which a law is Newton's (or, for Weber's at the speed of gravity, none).
TEST(ForceLaws, LimitsOfEachLaw) {
  const double c = 2.997925e8;
  const struct {
    ForceLaw law;
    double k1, k2;
    PairValues p;
    double factor;  // of the Newtonian force
  } cases[] = {
      // With zero coefficients the series laws are Newton's.
      {Weber, 0, 0, {1e20, 1e11, 3e4, 2e-3}, 1},
      {GerberSeries, 0, 0, {1e20, 1e11, 3e4, 2e-3, 1e4}, 1},
      {Tiren, 0, 0, {1e20, 1e11, 0, 0, 1e4, -2e4}, 1},
      {GerberClosedForm, 0, 0, {1e20, 1e11, 0, 0, 1e4}, 1},
      // Weber at the speed of gravity itself: no force.
      {Weber, 1, 0, {1e20, 1e11, c}, 0},
      {Tiren, 1, 1, {1e20, 1e11, 0, 0, 2e4, 2e4}, 1},
      {Tiren, 0.5, 2, {1e20, 1e11, 0, 0, 1e4, 4e4}, 1},  // k1 with dV2, k2 with dV1
      {Olvinov, 0, 0, {1e20, 1e11}, 1},
      {Unlisted, 0.7, 0.2, {1e20, 1e11, 3e4, 1}, 1},
  };
  for (const auto& cs : cases) {
    PairsUnderLaw(cs.law, cs.k1, cs.k2, cs.p);
    ApplyForceLaws();
    const double f = cs.factor * cs.p.f0;
    EXPECT_NEAR(S.Fik[2][7], f, 1e-13 * cs.p.f0) << "law " << KodPgrOf(cs.law) << " k1 " << cs.k1;
    // The components follow the new magnitude with the signs they had.
    EXPECT_NEAR(S.FXik[2][7], -f * std::fabs(std::cos(0.3) * std::cos(-0.2)), 1e-13 * cs.p.f0);
    EXPECT_NEAR(S.FYik[2][7], f * std::fabs(std::sin(0.3) * std::cos(-0.2)), 1e-13 * cs.p.f0);
    EXPECT_EQ(S.FZik[2][7], 0.0);
  }
}

// Gerber's closed form expands into his series: with x = dR/dt / Ve and y = R d2R/dt2 / Ve^2,
// (1 - 4x + 3x^2 + 6y) / (1 - x)^4 = 1 - 3x^2 + 6y - 8x^3 + 24xy + O(x^4, x^2 y), so the two agree
// to second order, the terms of the first cancelling.
TEST(ForceLaws, GerbersClosedFormIsHisSeriesToSecondOrder) {
  const double c = 2.997925e8, dv1 = 5e3, ve = c + dv1, r = 1e11, f0 = 1e20;
  for (const double x : {1e-2, -1e-2, 1e-3}) {
    for (const double y : {0.0, x * x, -x * x}) {
      double f[2];
      for (const ForceLaw law : {GerberSeries, GerberClosedForm}) {
        PairsUnderLaw(law, 3, 6, {f0, r, x * ve, y * ve * ve / r, dv1});
        ApplyForceLaws();
        f[law == GerberClosedForm] = S.Fik[2][7];
      }
      EXPECT_NEAR(f[0], f0 * (1 - 3 * x * x + 6 * y), 2e-13 * f0) << x << " " << y;
      const double remainder = 20 * std::pow(x, 4) + 80 * x * x * std::fabs(y);
      EXPECT_NEAR((f[1] - f[0]) / f0, -8 * x * x * x + 24 * x * y, remainder) << x << " " << y;
    }
  }
}

// Ольвинов's factor takes the current speeds of the two bodies, the receiver's above and the
// source's below: with the same projections both ways, the pulls of 4 on 9 and of 9 on 4 are
// the Newtonian one times a factor and times its inverse, and the slower body is pulled less.
TEST(ForceLaws, OlvinovGivesTheTwoBodiesOfAPairInverseFactors) {
  PairsUnderLaw(Olvinov, 0, 0, {1e20, 1e11, 0, 0, 2e4, 2e4});
  S.Vgr = 1e5;  // (slow enough that the speeds tell)
  Place(4, 1e13, 2e13, 3e13, 3e4, 0, 4e4);
  Place(9, 4e13, 1e13, 2e13, 0, 1e4, 0);
  ApplyForceLaws();
  EXPECT_LT(S.Fik[4][9], 0.9 * 1e20);  // 9 is the slower
  EXPECT_NEAR(S.Fik[4][9] / 1e20 * (S.Fik[9][4] / 1e20), 1, 1e-15);
  EXPECT_NEAR(S.Fik[2][7], 1e20, 1e5);  // both at rest
}

// Mercury about the Sun, the centre of mass at rest, under a law with a speed of gravity of a
// hundredth of light's (so that the effects of order (v / Vgr)^2 are ten thousand times those at
// the speed of light), in steps of an hour with the pair kinematics of a run between them, for
// a number of revolutions from its first perihelion on.
struct MercuryRun {
  double mu = 0, a = 5.7909e10, e = 0.2056, vgr = 0;
  // At each perihelion, of the relative orbit: the longitude of the perihelion (of the
  // Laplace-Runge-Lenz vector), the Newtonian energy per unit of reduced mass, the eccentricity
  // and the parameter p = a (1 - e^2).
  std::vector<double> longitude, energy, eccentricity, parameter;
  // The largest relative change of the angular momentum, of the Newtonian energy and of Weber's
  // energy 1/2 v^2 - mu / r (1 - (dr/dt)^2 / (2 Vgr^2)) over the run.
  double momentumChange = 0, newtonEnergyChange = 0, weberEnergyChange = 0;
};

MercuryRun RunMercury(ForceLaw law, double k1, double k2, int revolutions) {
  BareSystem();
  PairOnBoth(0, 1);
  MercuryRun m;
  m.mu = S.gamma * (S.Mass[0] + S.Mass[1]);
  const double rp = m.a * (1 - m.e), vp = std::sqrt(m.mu / m.a * (1 + m.e) / (1 - m.e));
  Place(0, 0, 0, 0, 0, -vp * S.Mass[1] / S.Mass[0], 0);
  Place(1, rp, 0, 0, 0, vp, 0);
  S.RetardOn = 1;
  S.kodPgr = KodPgrOf(law);
  S.kodDRdt = 1;
  S.kPgr1 = k1;
  S.kPgr2 = k2;
  S.Vgr = m.vgr = S.Vsv / 100;
  S.CurrentStep = S.BaseStep = S.BaseStep0 = 3600;
  struct Relative {
    double longitude, eccentricity, momentum, newton, weber, r;
  };
  auto relative = [&m] {
    const double x = S.X[1] - S.X[0], y = S.Y[1] - S.Y[0], vx = S.VX[1] - S.VX[0], vy = S.VY[1] - S.VY[0];
    const double r = std::hypot(x, y), h = x * vy - y * vx, rdot = (x * vx + y * vy) / r, v2 = vx * vx + vy * vy;
    const double lx = vy * h - m.mu * x / r, ly = -vx * h - m.mu * y / r;
    return Relative{std::atan2(ly, lx),
                    std::hypot(lx, ly) / m.mu,
                    h,
                    v2 / 2 - m.mu / r,
                    v2 / 2 - m.mu / r * (1 - rdot * rdot / (2 * m.vgr * m.vgr)),
                    r};
  };
  const Relative start = relative();
  PairKinematics();
  Relative before = start, last = start;
  while (static_cast<int>(m.longitude.size()) <= revolutions) {
    RungeKuttaStep();
    if (!sim::FastPairKinematics()) PairKinematics();
    const Relative now = relative();
    if (last.r < before.r && last.r < now.r) {
      m.longitude.push_back(last.longitude);
      m.energy.push_back(last.newton);
      m.eccentricity.push_back(last.eccentricity);
      m.parameter.push_back(last.momentum * last.momentum / m.mu);
    }
    m.momentumChange = std::max(m.momentumChange, std::fabs(now.momentum / start.momentum - 1));
    m.newtonEnergyChange = std::max(m.newtonEnergyChange, std::fabs(now.newton / start.newton - 1));
    m.weberEnergyChange = std::max(m.weberEnergyChange, std::fabs(now.weber / start.weber - 1));
    before = last;
    last = now;
  }
  return m;
}

// To first order in 1 / Vgr^2 the perihelion of a force F0 (1 - k1 (dr/dt)^2 / Vgr^2 +
// k2 r d2r/dt2 / Vgr^2) advances by pi k2 mu / (Vgr^2 a (1 - e^2)) a revolution, whatever k1 (the
// Gauss equation of the argument of perihelion over one orbit). Weber's law (k1 = 1/2, k2 = 1)
// thus gives a sixth of the relativistic advance, and Gerber's (k1 = 3, k2 = 6, the series, and
// the closed form that agrees with it to that order) the whole of it. Every law of one factor
// pulls along the line, so the angular momentum stays; Weber's law keeps Weber's energy, where
// the Newtonian energy swings with dr/dt.
TEST(ForceLaws, WeberAndGerberAdvanceThePerihelion) {
  const struct {
    ForceLaw law;
    double k1, k2;
  } cases[] = {{Newton, 0, 0}, {Weber, 0.5, 1},      {Weber, 1, 0},
               {Weber, 0, 1},  {GerberSeries, 3, 6}, {GerberClosedForm, 3, 6}};
  const int revolutions = 4;
  for (const auto& cs : cases) {
    const MercuryRun m = RunMercury(cs.law, cs.k1, cs.k2, revolutions);
    const double perRevolution = M_PI * cs.k2 * m.mu / (m.vgr * m.vgr * m.a * (1 - m.e * m.e));
    const double unit = M_PI * m.mu / (m.vgr * m.vgr * m.a * (1 - m.e * m.e));  // 8.4e-4 rad
    EXPECT_NEAR((m.longitude.back() - m.longitude.front()) / revolutions, perRevolution, 0.01 * unit)
        << "law " << KodPgrOf(cs.law) << " k1 " << cs.k1 << " k2 " << cs.k2;
    EXPECT_LT(m.momentumChange, 1e-10) << "law " << KodPgrOf(cs.law);
    if (cs.law == Weber && cs.k2 == 2 * cs.k1) {
      EXPECT_LT(m.weberEnergyChange, m.newtonEnergyChange / 10);
    }
  }
}

// Тирэн's law with the source at rest, F0 (1 - k1 (dr/dt) / Vgr), and Ольвинов's, whose factor
// is 1 - (dr/dt) / Vgr to first order, pull a receding body less than an approaching one. By the
// Gauss equations over one orbit (p = a (1 - e^2)), the orbit gains the work of the difference,
// k1 pi e^2 mu^(3/2) / (Vgr p^(3/2)), while its eccentricity grows by k1 pi e sqrt(mu / p) / Vgr
// (a twentieth of itself for Mercury at this Vgr: its logarithm grows by that over e), and the
// elements are taken as the mean of the revolution's. (The pull on the Sun, Mercury's source,
// has the inverse factor, of the same first order in k2.)
TEST(ForceLaws, TirenAndOlvinovFeedTheOrbitWhileTheBodiesRecede) {
  const struct {
    ForceLaw law;
    double k1, k2, effective;  // the factor's first-order coefficient
  } cases[] = {{Tiren, 1, 1, 1}, {Tiren, 0.5, 0.5, 0.5}, {Olvinov, 0, 0, 1}, {Weber, 0.5, 1, 0}};
  for (const auto& cs : cases) {
    const MercuryRun m = RunMercury(cs.law, cs.k1, cs.k2, 2);
    const double e = (m.eccentricity[0] + m.eccentricity[1]) / 2, p = (m.parameter[0] + m.parameter[1]) / 2;
    const double unit = M_PI * e * e * std::pow(m.mu, 1.5) / (m.vgr * std::pow(p, 1.5));
    EXPECT_NEAR(m.energy[1] - m.energy[0], cs.effective * unit, 0.01 * unit)
        << "law " << KodPgrOf(cs.law) << " k1 " << cs.k1;
    const double growth = cs.effective * M_PI * std::sqrt(m.mu / p) / m.vgr;
    EXPECT_NEAR(std::log(m.eccentricity[1] / m.eccentricity[0]), growth, 0.005 * std::max(growth, 0.01))
        << "law " << KodPgrOf(cs.law) << " k1 " << cs.k1;
    EXPECT_LT(m.momentumChange, 1e-10) << "law " << KodPgrOf(cs.law);
  }
}

TEST(ForceLaws, SingularLawsEndTheCall) {
  const double c = 2.997925e8;
  struct Case {
    ForceLaw law;
    double k1, k2;
    PairValues p;
  } cases[] = {
      {GerberClosedForm, 3, 6, {1e20, 1e11, c + 1e4, 0, 1e4}},  // Ve = dR/dt
      {Tiren, 1, 1, {1e20, 1e11, 0, 0, c, 0}},                  // k2 Vi = Vgr
      {Olvinov, 0, 0, {1e20, 1e11, 0, 0, 0, c}},                // a negative radicand
  };
  for (const Case& cs : cases) {
    PairsUnderLaw(cs.law, cs.k1, cs.k2, cs.p);
    if (cs.law == Olvinov) Place(3, 1e13, 1e13, 1e13, c, 0, 0);
    EXPECT_THROW(ApplyForceLaws(), VbError) << "law " << KodPgrOf(cs.law);
  }
}

// A Sun at rest and one planet, with the retarded velocity-dependent law switched on.
void SunAndPlanet(ForceLaw law) {
  BareSystem();
  Place(0, 0, 0, 0);
  Place(1, 4e10, -3e10, 5e9, 1e4, 4e4, 2e3);
  PairOnBoth(0, 1);
  S.RetardOn = 1;
  S.kodDX = 1;
  S.kodPgr = KodPgrOf(law);
  S.kodDRdt = 1;
  S.CurrentStep = 3600;
}

TEST(ForceLaws, LienardWiechertFromASourceAtRestIsNewtonsInverseSquare) {
  for (int lw = 0; lw <= 1; ++lw) {
    SunAndPlanet(LienardWiechert);
    S.kodLW = static_cast<int16_t>(lw);
    S.ForceExponent = 2.5;  // the law takes the cube of Rf whatever the exponent
    Diffur(false);
    const double dx = 4e10, dy = -3e10, dz = 5e9, r = std::sqrt(dx * dx + dy * dy + dz * dz);
    const double gmm = S.gamma * S.Mass[0] * S.Mass[1];
    EXPECT_NEAR(S.FXik[0][1], -gmm * dx / (r * r * r), 1e-12 * gmm / (r * r)) << "kodLW " << lw;
    EXPECT_NEAR(S.FYik[0][1], -gmm * dy / (r * r * r), 1e-12 * gmm / (r * r));
    EXPECT_NEAR(S.Fik[0][1], -gmm / (r * r * r * S.Vgr * S.Vgr), 1e-12 * gmm / (r * r * r * S.Vgr * S.Vgr));
  }
}

TEST(VelocityTerms, FullCircleAnglesAndProjectionsOnTheLine) {
  SunAndPlanet(Unlisted);           // a law without a row: the terms are computed, the forces stay Newton's
  Place(1, 6e10, 0, 0, 1e4, 0, 0);  // receding straight along +X
  Place(2, -5e10, -1e10, 0);
  S.PairOn[0][2] = S.PairOn[2][0] = 1;
  Diffur(false);
  EXPECT_EQ(S.StageCounter, 1);
  EXPECT_DOUBLE_EQ(S.Alfa12[0][1], 2 * S.Pi);  // +X: 2 Pi, not 0
  EXPECT_DOUBLE_EQ(S.Alfa12[1][0], S.Pi);
  EXPECT_GT(S.Alfa12[0][2], S.Pi);
  EXPECT_LT(S.Alfa12[0][2], 1.5 * S.Pi);
  EXPECT_NEAR(S.dV2[0][1], 1e4, 1e-9);
  EXPECT_NEAR(S.dRdt[0][1], 1e4, 1e-9);
  EXPECT_NEAR(S.dRdt[0][2], 0, 1e-9);  // two bodies at rest
  // The force is Newton's: law 1 has no formula.
  const double r = 6e10, f = S.gamma * S.Mass[0] * S.Mass[1] / (r * r);
  EXPECT_NEAR(S.Fik[0][1], f, 1e-13 * f);

  // A source whose retarded X velocity has turned negative enters with its present sign.
  SunAndPlanet(Unlisted);
  Place(0, 0, 0, 0, 50, 0, 0);
  Place(1, 6e10, 0, 0);
  S.AX[0] = 1;  // 200 s back the source moved at 50 - 200 = -150 m/s
  Diffur(false);
  EXPECT_LT(S.VXzap[0][1], 0);
  EXPECT_NEAR(S.dVX1[0][1], std::fabs(S.VXzap[0][1]), 1e-9);

  // With kodDRdt = 0 nothing of the terms changes inside the step, though the stages count.
  SunAndPlanet(Weber);
  S.kodDRdt = 0;
  S.dV1[0][1] = 123;
  S.CurrentStep = 60;
  RungeKuttaStep();
  EXPECT_EQ(S.StageCounter, 4);
  EXPECT_EQ(S.dV1[0][1], 123);
  S.kodPgr = KodPgrOf(Newton);
  RungeKuttaStep();
  EXPECT_EQ(S.StageCounter, 0);
}

TEST(VelocityTerms, SecondDerivativeOfTheDistanceByStage) {
  SunAndPlanet(Weber);
  S.kodA2 = 0;
  S.d2Rdt2[0][1] = 77;
  S.dV10[0][1] = S.dV20[0][1] = 0;
  Diffur(false);  // stage 1 keeps the run loop's value
  EXPECT_EQ(S.d2Rdt2[0][1], 77);
  Diffur(false);  // stage 2: the change since the start of the step over h/2
  EXPECT_DOUBLE_EQ(S.d2Rdt2[0][1], 2 * (S.dV2[0][1] - S.dV1[0][1]) / 3600);
  S.StageCounter = 3;
  Diffur(false);  // stage 4: over h
  EXPECT_DOUBLE_EQ(S.d2Rdt2[0][1], (S.dV2[0][1] - S.dV1[0][1]) / 3600);

  S.kodA2 = 1;
  S.AV10[0][1] = 2;
  S.AV20[0][1] = 5;
  S.dAV1[0][1] = S.dAV2[0][1] = 0;
  S.StageCounter = 1;
  Diffur(false);
  EXPECT_EQ(S.d2Rdt2[0][1], 3);
}

}  // namespace
}  // namespace orv
