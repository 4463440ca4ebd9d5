// The right-hand sides against closed-form physics: Newton's inverse square, the exact
// retarded time of a uniformly moving source, and the post-Newtonian two-body equations.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "core/state.h"
#include "platform/errors.h"
#include "platform/numtext.h"
#include "sim_fixture.h"
#include "simulator/force_law.h"
#include "simulator/rhs.h"
#include "simulator/run.h"

namespace orv {
namespace {

using test::BareSystem;
using test::PairOnBoth;
using test::Place;

double Acc(int body, int axis) { return S.DerivVector[33 + 11 * axis + body]; }

TEST(Diffur, NewtonPairMatchesInverseSquareAndLeavesSilentBodiesAlone) {
  BareSystem();
  const double d[3] = {4e10, -3e10, 1.2e10};
  Place(0, 1e9, 2e9, -1e9, 10, 20, 30);
  Place(1, 1e9 + d[0], 2e9 + d[1], -1e9 + d[2], -4e4, 2e4, 1e3);
  PairOnBoth(0, 1);
  Diffur(false);

  const double r = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  const double g = S.gamma, m0 = S.Mass[0], m1 = S.Mass[1];
  EXPECT_NEAR(S.Fik[0][1], g * m0 * m1 / (r * r), 1e-13 * S.Fik[0][1]);
  EXPECT_DOUBLE_EQ(S.Tik[0][1], r / S.Vsv);
  for (int c = 0; c < 3; ++c) {
    // Each body falls toward the other: a = -G m_other (r_self - r_other) / r^3.
    EXPECT_NEAR(Acc(1, c), -g * m0 * d[c] / (r * r * r), 1e-13 * g * m0 / (r * r));
    EXPECT_NEAR(Acc(0, c), g * m1 * d[c] / (r * r * r), 1e-13 * g * m1 / (r * r));
  }
  // The derivative of the positions is the state's velocity.
  EXPECT_EQ(S.DerivVector[1], -4e4);
  EXPECT_EQ(S.DerivVector[11], 20);
  for (int b = 2; b <= 10; ++b)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(Acc(b, c), 0.0) << "body " << b;
}

TEST(Diffur, SymmetricPairsConserveMomentumAndOneWayPairsDoNot) {
  BareSystem();
  for (int b = 0; b <= 10; ++b) {
    Place(b, 7e10 * std::cos(1.3 * b) * (b + 1), 5e10 * std::sin(2.1 * b + 0.3) * (b + 1), 3e9 * (b - 5.5), 1e4 * b,
          -2e3 * b, 50.0 * b);
    for (int k = 0; k <= 10; ++k) S.PairOn[b][k] = b != k;
  }
  Diffur(false);
  for (int c = 0; c < 3; ++c) {
    double sum = 0, scale = 0;
    for (int b = 0; b <= 10; ++b) {
      sum += S.Mass[b] * Acc(b, c);
      scale += std::fabs(S.Mass[b] * Acc(b, c));
    }
    EXPECT_LT(std::fabs(sum), 1e-13 * scale) << "axis " << c;
  }
  EXPECT_DOUBLE_EQ(S.Fik[3][7], S.Fik[7][3]);
  EXPECT_DOUBLE_EQ(S.FXik[3][7], -S.FXik[7][3]);

  // The Sun attracts body 1 but does not feel it; body 1 then moves as in a fixed field.
  BareSystem();
  Place(0, 0, 0, 0);
  Place(1, 5e10, 2e10, 0);
  S.PairOn[0][1] = 1;
  Diffur(false);
  EXPECT_EQ(Acc(0, 0), 0.0);
  EXPECT_EQ(Acc(0, 1), 0.0);
  EXPECT_LT(Acc(1, 0), 0.0);
}

TEST(Diffur, ForceLawShapeAndTheLineAlongY) {
  BareSystem();
  S.ForceExponent = 3;
  Place(0, 0, 0, 0);
  Place(1, 0, 6e10, 0);  // straight along +Y from the Sun: dX12 = 0
  PairOnBoth(0, 1);
  Diffur(true);
  const double r = 6e10, f = S.gamma * S.Mass[0] * S.Mass[1] / (r * r * r);
  EXPECT_NEAR(S.Fik[0][1], f, 1e-13 * f);
  EXPECT_EQ(S.Alfa12[0][1], S.Pi / 2);
  EXPECT_EQ(S.Alfa12[1][0], 3 * S.Pi / 2);
  // The program's Pi is not quite pi, so the X component is a hair of the force, not 0.
  EXPECT_GT(S.FXik[0][1], 0);
  EXPECT_LT(S.FXik[0][1], 1e-12 * f);
  EXPECT_NEAR(S.FYik[0][1], -f, 1e-13 * f);
}

TEST(Diffur, FailsOnCoincidentOrVerticalPairsMasslessBodiesAndZeroGravitySpeed) {
  const std::function<void()> cases[] = {
      [] { Place(4, S.X[3], S.Y[3], S.Z[3]); },        // two bodies at one point, pair switched off
      [] { Place(4, S.X[3], S.Y[3], S.Z[3] + 1e9); },  // one above the other
      [] { S.Mass[6] = 0; },
      [] { S.Vgr = 0; },
  };
  int n = 0;
  for (const auto& spoil : cases) {
    BareSystem();
    spoil();
    EXPECT_THROW(Diffur(false), VbError) << "case " << n++;
  }
}

TEST(Diffur, TestLinesShowInstantaneousAndRetardedPairAndSnapshotTheState) {
  BareSystem();
  Place(1, 0, 0, 0, 4e4, -1e4, 0);
  Place(2, 8e10, 3e10, 1e9);
  PairOnBoth(1, 2);
  S.AX[1] = 0.03;
  S.PairFirst = 1;
  S.PairSecond = 2;
  S.RetardOn = 1;
  S.kodDX = 1;
  S.TxtLines[1] = "unchanged";
  Diffur(false);
  EXPECT_EQ(S.TxtLines[1], "unchanged");
  EXPECT_EQ(S.TxtLines[9], " число итераций DX=  2");

  const double t0 = std::sqrt(8e10 * 8e10 + 3e10 * 3e10 + 1e9 * 1e9) / S.Vsv;
  Diffur(true);
  EXPECT_EQ(S.TxtLines[10].substr(0, 7), "F12=   ");
  EXPECT_NE(S.TxtLines[10].find("    T12=   " + CStr(t0)), std::string::npos) << S.TxtLines[10];
  EXPECT_EQ(S.TxtLines[5],
            "F12=   " + CStr(S.Fik[1][2]) + "    R12=   " + CStr(S.Rik[1][2]) + "    T12=   " + CStr(S.Tik[1][2]));
  EXPECT_NE(S.Tik[1][2], t0);
  EXPECT_EQ(S.TxtLines[1], "X1=  0       Y1=  0       Z1=  0");
  EXPECT_EQ(S.TxtLines[2], "X1zap=  " + CStr(8e10 - S.dX12[1][2]) + "     Y1zap=  " + CStr(3e10 - S.dY12[1][2]) +
                               "     Z1zap=  " + CStr(1e9 - S.dZ12[1][2]));
  EXPECT_EQ(S.Xbuf[2], 8e10);
  EXPECT_EQ(S.VXbuf[1], 4e4);
  EXPECT_EQ(S.Xbuf[12], 0.03);
}

// The exact propagation time T of a source moving uniformly with v, seen by a receiver at d
// from the source's present position: |d + v T| = c T.
double ExactRetardation(const double d[3], const double v[3], double c) {
  const double vv = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
  const double dv = d[0] * v[0] + d[1] * v[1] + d[2] * v[2];
  const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  const double a = vv - c * c;
  return (-dv - std::sqrt(dv * dv - a * dd)) / a;
}

class Retardation : public ::testing::Test {
 protected:
  void SetUp() override {
    BareSystem();
    Place(0, 0, 0, 0, v[0], v[1], v[2]);
    Place(1, d[0], d[1], d[2]);
    PairOnBoth(0, 1);
    S.RetardOn = 1;
  }
  // Uniform past of every body, as seen from the start of the step dTstage before now.
  void UniformHistory(int traceLength, double step, double dts) {
    S.TraceLength = static_cast<int16_t>(traceLength);
    S.BaseStep = step;
    S.dTstage = dts;
    for (auto* h : {&S.Xhist, &S.Yhist, &S.Zhist}) h->Resize(traceLength + 1, 11);
    for (int s = 0; s <= traceLength; ++s)
      for (int b = 0; b <= 10; ++b) {
        S.Xhist(s, b) = S.X[b] - (dts + s * step) * S.VX[b];
        S.Yhist(s, b) = S.Y[b] - (dts + s * step) * S.VY[b];
        S.Zhist(s, b) = S.Z[b] - (dts + s * step) * S.VZ[b];
      }
  }
  // Two fixed-point passes: the vector is retarded by the first pass's time, whose error is of
  // the order (v/c)^2 of the propagation time; the final time is better still.
  void ExpectSeenExactly() {
    const double t = ExactRetardation(d, v, S.Vsv);
    const double speed = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]), beta = speed / S.Vsv;
    EXPECT_NEAR(S.Tik[0][1], t, 1e-11 * t);
    const double tol = 2 * speed * t * beta * beta;
    EXPECT_NEAR(S.dX12[0][1], d[0] + v[0] * t, tol);
    EXPECT_NEAR(S.dY12[0][1], d[1] + v[1] * t, tol);
    EXPECT_NEAR(S.dZ12[0][1], d[2] + v[2] * t, tol);
  }
  const double d[3] = {5e10, 2e10, -4e9};
  const double v[3] = {-3.5e4, 2.8e4, 1.1e3};
};

TEST_F(Retardation, VelocityVariantsAndHistoryFindTheExactRetardedSource) {
  S.kodDX = 1;
  Diffur(false);
  ExpectSeenExactly();
  // Without a stored acceleration the second-order variant is the first-order one.
  const double dx1 = S.dX12[0][1];
  S.kodDX = 2;
  Diffur(false);
  EXPECT_EQ(S.dX12[0][1], dx1);
  // The history of a uniform motion interpolates it exactly, within the step (a late stage)
  // and behind it (the first stage).
  S.kodDX = 3;
  UniformHistory(5, 3600, 1800);
  Diffur(false);
  ExpectSeenExactly();
  UniformHistory(5, 100, 0);
  Diffur(false);
  ExpectSeenExactly();
}

TEST_F(Retardation, HistoryTooShortUsesAccelerationAndASampleInstantMatchesNoInterval) {
  S.AX[0] = 2e-3;
  S.kodDX = 2;
  Diffur(false);
  const double dx2 = S.dX12[0][1];
  EXPECT_NE(dx2, d[0] + v[0] * S.Tik[0][1]);
  S.kodDX = 3;
  UniformHistory(2, 10, 0);  // 20 s of history, far less than the ~180 s of propagation
  Diffur(false);
  EXPECT_EQ(S.dX12[0][1], dx2);

  // A propagation time of exactly one history step: the vector stays the instantaneous one.
  BareSystem();
  Place(0, 0, 0, 0, 3e4, 1e4, 0);
  Place(1, 3e10, 0, 0);
  PairOnBoth(0, 1);
  S.Vgr = 3e8;
  S.RetardOn = 1;
  S.kodDX = 3;
  UniformHistory(4, 100, 0);
  Diffur(false);
  EXPECT_EQ(S.Tik[0][1], 100.0);
  EXPECT_EQ(S.dX12[0][1], 3e10);
  EXPECT_EQ(S.dY12[0][1], 0.0);
}

// The interval of the history found from the propagation time is the one a search of every
// interval finds, the last that matches (both bounds strict, as written): on the bounds, a
// rounding off them, beyond the history, and where the bounds round together or the step is
// not positive.
TEST(HistoryInterval, IsTheOneEverySearchOfTheIntervalsFinds) {
  auto search = [](double t, double dts, double step, int traceLength) {
    int found = -1;
    for (int l = 0; l <= traceLength - 1; ++l)
      if (dts + l * step < t && t < dts + (l + 1) * step) found = l;
    return found;
  };
  const struct {
    double dts, step;
    int traceLength;
  } histories[] = {
      {0, 3600, 5},     {1800, 3600, 5},  {3600, 3600, 500},   {3.6, 3600, 500}, {0.1, 0.3, 40},
      {1e9, 1e-3, 300}, {1e17, 3, 30},    {0, 3600, 1},        {0, 3600, 0},     {1800, -3600, 5},
      {1800, 0, 5},     {-7200, 3600, 9}, {1e-300, 1e-310, 4},
  };
  for (const auto& h : histories) {
    std::vector<double> times = {NAN, INFINITY, -INFINITY, 0, -1, 1e300};
    for (int l = -2; l <= h.traceLength + 2; ++l) {
      const double bound = h.dts + l * h.step;
      for (const double t : {bound, std::nextafter(bound, INFINITY), std::nextafter(bound, -INFINITY),
                             bound + 0.5 * h.step, bound + 0.999 * h.step})
        times.push_back(t);
    }
    for (const double t : times)
      EXPECT_EQ(HistoryInterval(t, h.dts, h.step, h.traceLength), search(t, h.dts, h.step, h.traceLength))
          << "t " << t << ", dTstage " << h.dts << ", step " << h.step << ", " << h.traceLength << " samples";
  }
}

TEST(DiffurOto, TwoBodiesAtRestFeelTheirPotentials) {
  BareSystem();
  S.kodOTO = 1;
  S.Mass[0] = 1e30;
  S.Mass[1] = 2e30;
  Place(0, 0, 0, 0);
  Place(1, 6e8, 8e8, 0);
  PairOnBoth(0, 1);
  DiffurOto();
  const double r = 1e9, c2 = S.Vsv * S.Vsv;
  const double mu0 = S.gamma * S.Mass[0], mu1 = S.gamma * S.Mass[1];
  // a_i = mu_k (r_k - r_i) / r^3 (1 - (4 mu_k / r + mu_i / r) / c^2)
  const double a0 = mu1 / (r * r) * (1 - (4 * mu1 / r + mu0 / r) / c2);
  const double a1 = mu0 / (r * r) * (1 - (4 * mu0 / r + mu1 / r) / c2);
  EXPECT_NEAR(Acc(0, 0), a0 * 0.6, 1e-14 * a0);
  EXPECT_NEAR(Acc(0, 1), a0 * 0.8, 1e-14 * a0);
  EXPECT_NEAR(Acc(1, 0), -a1 * 0.6, 1e-14 * a1);
  EXPECT_EQ(S.FXik[0][0], 0.0);
  EXPECT_EQ(Acc(5, 0), 0.0);
  // Nothing of the Классика model enters.
  const double before = Acc(1, 1);
  S.RetardOn = 1;
  S.kodPgr = KodPgrOf(ForceLaw::LienardWiechert);
  S.Vgr = 1;
  DiffurOto();
  EXPECT_EQ(Acc(1, 1), before);
}

// Perihelion longitude of the relative orbit of body 1 about body 0 (Laplace-Runge-Lenz).
double PerihelionAngle(double mu) {
  const double x = S.X[1] - S.X[0], y = S.Y[1] - S.Y[0], vx = S.VX[1] - S.VX[0], vy = S.VY[1] - S.VY[0];
  const double r = std::hypot(x, y), h = x * vy - y * vx;
  return std::atan2(-vx * h - mu * y / r, vy * h - mu * x / r);
}

// Advance of the perihelion over n revolutions, from one passage to the n-th next.
double PerihelionAdvance(int model, int revolutions, double& a, double& e) {
  BareSystem();
  S.kodOTO = static_cast<int16_t>(model);
  PairOnBoth(0, 1);
  const double mu = S.gamma * (S.Mass[0] + S.Mass[1]);
  a = 5.7909e10;
  e = 0.2056;
  const double rp = a * (1 - e), vp = std::sqrt(mu / a * (1 + e) / (1 - e));
  Place(0, 0, 0, 0);
  Place(1, rp, 0, 0, 0, vp, 0);
  S.CurrentStep = 3600;
  double r2 = 0, r1 = 0, w1 = 0, first = 0, last = 0;
  int passages = -1;
  while (passages < revolutions) {
    const double w = PerihelionAngle(mu);
    RungeKuttaStep();
    const double r = std::hypot(S.X[1] - S.X[0], S.Y[1] - S.Y[0]);
    if (r2 > 0 && r1 < r2 && r1 < r) {
      if (++passages == 0) first = w1;
      last = w1;
    }
    r2 = r1;
    r1 = r;
    w1 = w;
  }
  (void)w1;
  return last - first;
}

TEST(DiffurOto, MercuryPerihelionAdvancesByTheRelativisticAmount) {
  double a = 0, e = 0;
  const int n = 8;
  const double relativistic = PerihelionAdvance(1, n, a, e);
  const double newtonian = PerihelionAdvance(0, n, a, e);
  const double mu = S.gamma * (S.Mass[0] + S.Mass[1]);
  const double perRevolution = 6 * M_PI * mu / (S.Vsv * S.Vsv * a * (1 - e * e));
  const double arcsec = 180 / M_PI * 3600;
  EXPECT_NEAR(perRevolution * arcsec, 0.1035, 0.0005);
  EXPECT_NEAR((relativistic - newtonian) / n, perRevolution, 0.001 * perRevolution)
      << (relativistic - newtonian) / n * arcsec << "\" per revolution";
}

}  // namespace
}  // namespace orv
