// The two-body right-hand side, the run's control, its failures, and the interval of
// secular shifts, on a window stand-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/masses.h"
#include "core/startup.h"
#include "core/state.h"
#include "fakes.h"
#include "gravtest/twobody.h"
#include "platform/errors.h"
#include "platform/numtext.h"
#include "support/test_support.h"

namespace orv {
namespace {

using V3 = std::array<double, 3>;

class TwoBodyRhs : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetState();
    StartupWithoutWindow();
    S.gamma = 66.7259e-12;
    S.Mass[13] = 6e24;  // m2
    S.Mass[11] = 7e22;  // m1
    S.CentreBody = 13;
    S.Ipl = 11;
    S.Vgr = S.Vsv;
  }
  // m2 in slot 0, m1 in slot 11 of the state vector.
  void Place(V3 r2, V3 v2, V3 r1, V3 v1) {
    for (int n = 0; n < 3; ++n) {
      S.StateVector[1 + n] = r2[n];
      S.StateVector[4 + n] = r1[n];
      S.StateVector[7 + n] = v2[n];
      S.StateVector[10 + n] = v1[n];
    }
  }
  V3 Accel(int body) {  // 2: m2, 1: m1
    const int at = body == 2 ? 7 : 10;
    return {S.DerivVector[at], S.DerivVector[at + 1], S.DerivVector[at + 2]};
  }
  TwoBodyVars v;
  TwoBodyLive live;
};

double Norm(V3 a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }

TEST_F(TwoBodyRhs, InstantGravityIsNewtonAndRetardedAtRestIsToo) {
  const V3 r2{1e7, -2e7, 3e6}, r1{3.5e8, 1.2e8, -4e7};
  const V3 d{r1[0] - r2[0], r1[1] - r2[1], r1[2] - r2[2]};
  const double r = Norm(d);
  Place(r2, {10, 20, -5}, r1, {-800, 900, 30});
  RetardedTwoBodyDerivatives(v, live);
  const V3 a1 = Accel(1), a2 = Accel(2);
  for (int n = 0; n < 3; ++n) {
    EXPECT_NEAR(a1[n], -S.gamma * S.Mass[13] * d[n] / (r * r * r), 1e-12 * Norm(a1));
    EXPECT_NEAR(a2[n] * S.Mass[13], -a1[n] * S.Mass[11], 1e-12 * Norm(a1) * S.Mass[11]);
  }
  EXPECT_EQ(S.DerivVector[4], -800);  // velocities pass through

  // Both at rest: the retarded sources are where the bodies are.
  Place(r2, {0, 0, 0}, r1, {0, 0, 0});
  RetardedTwoBodyDerivatives(v, live);
  const V3 still = Accel(1);
  S.RetardOn = 1;
  RetardedTwoBodyDerivatives(v, live);
  for (int n = 0; n < 3; ++n) EXPECT_DOUBLE_EQ(Accel(1)[n], still[n]);
}

// A uniformly moving source was at r - v T when the attraction now arriving left it, T being
// the root of |D + v T| = c T. The two refinements of the travel time reach it to (v/c)^3.
TEST_F(TwoBodyRhs, RetardedAttractionComesFromWhereTheSourceWas) {
  S.RetardOn = 1;
  const V3 r2{0, 0, 0}, v2{3e5, -1e5, 2e4}, r1{1e9, 2e8, 5e7}, v1{-2e5, 1e5, 0};
  Place(r2, v2, r1, v1);
  RetardedTwoBodyDerivatives(v, live);
  auto retarded = [&](V3 d, V3 u) {
    const double c = S.Vgr;
    const double qa = u[0] * u[0] + u[1] * u[1] + u[2] * u[2] - c * c;
    const double qb = 2 * (d[0] * u[0] + d[1] * u[1] + d[2] * u[2]);
    const double qc = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    return (-qb - std::sqrt(qb * qb - 4 * qa * qc)) / (2 * qa);
  };
  struct Case {
    const char* what;
    int source, target, body;
    V3 rs, vs, rt;
    double targetMass;
  } cases[] = {
      {"m1 attracted by m2", 0, 11, 1, r2, v2, r1, S.Mass[11]},
      {"m2 attracted by m1", 11, 0, 2, r1, v1, r2, S.Mass[13]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const V3 d{c.rt[0] - c.rs[0], c.rt[1] - c.rs[1], c.rt[2] - c.rs[2]};
    const double t = retarded(d, c.vs);
    EXPECT_NEAR(S.Tik[c.source][c.target] / t, 1, 1e-9);
    const V3 from{d[0] + c.vs[0] * t, d[1] + c.vs[1] * t, d[2] + c.vs[2] * t};
    const double dist = Norm(from);
    const double f = S.gamma * S.Mass[13] * S.Mass[11] / (dist * dist);
    const V3 a = Accel(c.body);
    for (int n = 0; n < 3; ++n) EXPECT_NEAR(a[n] * c.targetMass, -f * from[n] / dist, 1e-8 * f);
  }
  // The two attractions differ: each source moved differently.
  EXPECT_NE(S.Fik[0][11], S.Fik[11][0]);
}

TEST_F(TwoBodyRhs, DragAndExtraForceActOnlyWhileTheIntervalIsStarted) {
  const V3 v2{0, 40, -30}, v1{-600, 800, 0};
  Place({0, 0, 0}, v2, {3e8, 1e8, 2e7}, v1);
  RetardedTwoBodyDerivatives(v, live);
  const V3 base1 = Accel(1), base2 = Accel(2);
  const double f = S.Fik[0][11];
  const double speed1 = 1000, speed2 = 50;
  v.Ft1 = 1e18;
  const double kDrag = 1e12;
  auto along = [](V3 u, double size, double speed) {
    return V3{size * u[0] / speed, size * u[1] / speed, size * u[2] / speed};
  };
  auto drag = [&](V3 u) {
    return V3{-kDrag * u[0] * std::fabs(u[0]), -kDrag * u[1] * std::fabs(u[1]), -kDrag * u[2] * std::fabs(u[2])};
  };
  auto none = V3{0, 0, 0};
  struct Case {
    const char* what;
    bool option9, option3, option4, option5, check9, check2;
    double kDragNow;
    V3 extra1, extra2;  // forces added to m1 and to m2, N
  } cases[] = {
      {"not started: nothing is added", false, false, false, true, true, true, kDrag, none, none},
      {"numerically: Ft is 0", true, true, false, false, false, true, 0, none, none},
      {"from the screen: Ft1 on m1 only", true, false, false, true, false, true, 0, along(v1, 1e18, speed1), none},
      {"analytic, + Ft2", true, false, true, false, false, true, 0, along(v1, speed1 * f / S.Vgr, speed1),
       along(v2, speed2 * f / S.Vgr, speed2)},
      {"analytic by V2: the speeds swap", true, false, true, false, true, true, 0,
       along(v1, speed2 * f / S.Vgr, speed1), along(v2, speed1 * f / S.Vgr, speed2)},
      {"drag on both, none on a component at rest", true, true, false, false, false, false, kDrag, drag(v1),
       drag(v2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    live.Option9 = c.option9, live.Option3 = c.option3, live.Option4 = c.option4, live.Option5 = c.option5;
    live.Check9 = c.check9, live.Check2 = c.check2;
    v.kDragNow = c.kDragNow;
    RetardedTwoBodyDerivatives(v, live);
    const V3 a1 = Accel(1), a2 = Accel(2);
    for (int n = 0; n < 3; ++n) {
      EXPECT_NEAR((a1[n] - base1[n]) * S.Mass[11], c.extra1[n], 1e-9 * f);
      EXPECT_NEAR((a2[n] - base2[n]) * S.Mass[13], c.extra2[n], 1e-9 * f);
    }
    EXPECT_EQ(S.Fik[0][11], f);  // the magnitude shown stays Newton's
  }
}

class TwoBodyRunControl : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetState();
    StartupWithoutWindow();
    SetMassesQel0();
    S.mSol = S.Mass[0];
    S.gamma = 66.7259e-12;
    S.DrawScale = 1e8;
    // m1 starts at longitude 90, outside the periastron and node windows.
    w.boxes["Text1"] = "90";
    SetTwoBodyInitialState(w, w.pic1, v, true);
  }
  test::FakeTwoBody w;
  TwoBodyVars v;
};

TEST_F(TwoBodyRunControl, StopEndsTheLoopAtTheNextOutputPointAndContinueGoesOn) {
  for (const char* nc0 : {"3", "1"}) {
    SCOPED_TRACE(nc0);
    w.boxes["Text36"] = nc0;
    w.yields = 0;
    // "Остановить" is pressed while the loop yields at its first output point.
    w.keepRunning = [] {
      S.StopFlag = 1;
      return true;
    };
    StartTwoBodyRun(w, v);
    const double steps = 2 * CDbl(nc0);
    EXPECT_EQ(S.Tint, steps * 60);
    EXPECT_EQ(w.yields, 1);
    EXPECT_EQ(S.StepCount, 0);
  }
  // "Продолжить" goes on from the shared state: the clock is not set back.
  const double before = S.Tint;
  S.StopFlag = 0;
  w.keepRunning = nullptr;
  Diffur11(w, v);
  EXPECT_EQ(S.Tint, before + 60);
}

// The periastron is marked as taken only once it is measured: a run continued after the
// measurement failed measures the same passage again at its next step.
TEST_F(TwoBodyRunControl, APeriastronWhoseMeasurementFailedIsMeasuredAgainWhenTheRunGoesOn) {
  std::vector<double> passages;
  w.onSet = [&](const std::string& box, const std::string& text) {
    if (box != "Text35" || text == "0") return;  // the revolutions counted at a passage
    passages.push_back(S.Tint);
    if (passages.size() == 1) Raise(kErrOverflow);
    S.StopFlag = 1;
  };
  w.keepRunning = [] { return true; };
  w.boxes["Text23"] = "1";  // the base step of 60 s inside the window too, for a short run
  {
    test::MessageLog log;
    StartTwoBodyRun(w, v);
    EXPECT_TRUE(log.Only("Ошибка решения уравнений", "Orvena7mm"));
  }
  Diffur11(w, v);
  ASSERT_EQ(passages.size(), 2u);
  EXPECT_LE(passages[1] - passages[0], 60);  // not the next revolution, days later
}

TEST_F(TwoBodyRunControl, FiniteSpeedOfGravityOnlyWhenStartedAndComputedNumerically) {
  struct Case {
    bool option9, option3;
    int16_t retardOn;
  } cases[] = {{false, true, 0}, {true, true, 1}, {true, false, 0}};
  for (const Case& c : cases) {
    w.live.Option9 = c.option9;
    w.live.Option3 = c.option3;
    w.live.Option4 = !c.option3;
    StartTwoBodyRun(w, v);
    EXPECT_EQ(S.RetardOn, c.retardOn);
  }
}

TEST_F(TwoBodyRunControl, BadSettingsKeepTheRunFromStarting) {
  const std::pair<const char*, const char*> cases[] = {
      {"Text36", "сто"},    // output interval not a number
      {"Text36", "40000"},  // beyond a 16-bit whole number
      {"Text22", "0"},      // a step of 0 has no pulse rate
      {"Text21", "1,5x"},
  };
  for (const auto& [box, text] : cases) {
    SCOPED_TRACE(box);
    test::FakeTwoBody fresh = w;
    fresh.boxes[box] = text;
    int passes = 0;
    fresh.onPass = [&] { ++passes; };
    test::MessageLog log;
    S.Tint = 123;
    StartTwoBodyRun(fresh, v);
    EXPECT_TRUE(log.Only("Задайте правильно данные", "Orvena7mm"));
    EXPECT_EQ(passes, 1);  // the start reads the options once; no pass is made
  }
}

TEST_F(TwoBodyRunControl, FailureInTheLoopEndsTheRunWithItsMessage) {
  struct Case {
    const char* what;
    const char* box;
    const char* text;
    bool curve;
  } cases[] = {
      {"a ticked curve with a divisor of 0", "Text43", "0", true},
      {"a speed of gravity of 0", "Text21", "0", false},
      {"a time scale of 0 under a ticked curve", "Text6", "0", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::FakeTwoBody fresh = w;
    fresh.boxes[c.box] = c.text;
    fresh.live.Check5 = c.curve;
    test::MessageLog log;
    StartTwoBodyRun(fresh, v);
    EXPECT_TRUE(log.Only("Ошибка решения уравнений", "Orvena7mm"));
  }
}

TEST_F(TwoBodyRunControl, MarksBelowThePlaneAreDimAndOldMarksArePaintedOver) {
  w.boxes["Text1"] = "180";  // m1 below the reference plane, m2 above it
  w.boxes["Text37"] = "5";
  w.boxes["Text36"] = "1";
  SetTwoBodyInitialState(w, w.pic1, v, true);
  w.pic1.ops.clear();
  w.live.Check3 = false;  // no trails
  w.live.Check4 = true;   // centre-of-mass cross
  StartTwoBodyRun(w, v);
  std::vector<test::RecordingCanvas::Op> circles, lines;
  for (const auto& op : w.pic1.ops) {
    if (op.kind == 'C') circles.push_back(op);
    if (op.kind == 'L') lines.push_back(op);
  }
  ASSERT_EQ(circles.size(), 4u);
  const Rgb paper{250, 250, 250};
  // The previous marks, where the run started, are painted over first.
  EXPECT_EQ(circles[0].colour, paper);
  EXPECT_FLOAT_EQ(circles[0].x1, static_cast<float>(S.X0[11] / S.DrawScale));
  EXPECT_FLOAT_EQ(circles[0].x2, 0.05f);
  EXPECT_EQ(circles[1].colour, paper);
  EXPECT_FLOAT_EQ(circles[1].x2, 0.1f);
  EXPECT_EQ(circles[2].colour, (Rgb{0, 125, 0}));  // m1, below
  EXPECT_EQ(circles[3].colour, (Rgb{0, 0, 250}));  // m2, above
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].colour, (Rgb{255, 255, 255}));
  EXPECT_EQ(lines[3].colour, (Rgb{0, 200, 0}));
  EXPECT_EQ(S.Xsled[11], S.X[11]);
}

// Pulses emitted once a step arrive less often from a source moving away along Y (the light
// time is Y / c): the received rate falls by VY / c of the emitted one.
TEST_F(TwoBodyRunControl, ReceivedPulseRateShowsTheDopplerShift) {
  w.boxes["Text32"] = "300";  // the system recedes at 300 km/s
  S.PulsesOn = 1;
  S.ScalePulses = 1e-6;
  StartTwoBodyRun(w, v);
  ASSERT_EQ(w.pic2.Count('P'), 1);
  const double emitted = 1 / 60.0;
  const double shift = (w.pic2.ops.back().y1 - 4) * S.ScalePulses;
  // The Moon's own motion adds about 1 km/s to the 300.
  EXPECT_NEAR(shift / (-emitted * 3e5 / S.Vsv), 1, 0.01);
}

class ShiftInterval : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetState();
    StartupWithoutWindow();
    S.MT = 365.25 * 86400;
    S.EksPl0 = 0.055, S.EksPl = 0.0551;
    S.AlfaPpl0 = 180, S.AlfaPpl = 180.25;
    S.RsrRef = 384.4e6, S.Rsr[11] = 384.5e6;
    S.Period = 2360000, S.Plast = 2360010;
    w.live.Option9 = false;  // "закончить" is the selected one now
  }
  test::FakeTwoBody w;
  TwoBodyVars v;
};

TEST_F(ShiftInterval, RatesPerYearOverTheInterval) {
  for (double years : {1.0, 0.5}) {
    SCOPED_TRACE(years);
    w.pic2.ops.clear();
    v.tShift0 = 1000;
    S.Tint = 1000 + years * S.sekG;
    S.RetardOn = 1;
    EndShiftInterval(w, v);
    EXPECT_EQ(S.RetardOn, 0);
    EXPECT_DOUBLE_EQ(v.dEks, (0.0551 - 0.055) / years);
    EXPECT_DOUBLE_EQ(v.dAlfaP, 0.25 / years);
    EXPECT_DOUBLE_EQ(v.dRsr, 1e5 / years);
    EXPECT_DOUBLE_EQ(v.dP, 10 / years);
    const double turn = 2 * S.Pi * S.sekG;
    EXPECT_DOUBLE_EQ(v.dW, (turn / 2360010 - turn / 2360000) * S.sekG / (years * S.sekG));
    const auto texts = w.pic2.Texts();
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(w.pic2.Count('L'), 1);  // the red line at the end of the interval
  }
  EXPECT_EQ(w.pic2.Texts()[0], "dT=  15779800 - 1000 = 15778800  сек = 0,5 лет ");
  EXPECT_EQ(w.pic2.Texts()[2], "dAlfaP= ( 180,25 - 180 ) / dT = 0,5  град за год");
}

TEST_F(ShiftInterval, AnEmptyIntervalOrNoPeriodIsReportedAfterWhatWasPrinted) {
  struct Case {
    const char* what;
    double tint, period;
    size_t lines;
  } cases[] = {{"закончить right after начать", 5000, 2360000, 1}, {"no period measured yet", 9000, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.pic2.ops.clear();
    S.Tint = 5000;
    w.live.Option9 = true;
    StartShiftInterval(w, v);
    S.EksPl += 0.0001;  // the run goes on
    S.Tint = c.tint;
    S.Period = c.period;
    w.live.Option9 = false;
    test::MessageLog log;
    EndShiftInterval(w, v);
    EXPECT_TRUE(log.Only("Ошибка в расчетах", "Orvena7mm"));
    EXPECT_EQ(w.pic2.Texts().size(), c.lines);  // only the "dT=" line
    EXPECT_EQ(v.ShiftEndTime, c.tint);
  }
  // With no period, the four differences were computed before the failure.
  EXPECT_NEAR(v.dEks, 0.0001 * S.sekG / 4000, 1e-12);
}

TEST_F(ShiftInterval, StartTakesTheReferencesAndMarksTheTime) {
  S.RevolutionCount = 7;
  S.Tint = S.MT * 3;
  w.live.Option9 = true;
  w.live.Check10 = true;
  StartShiftInterval(w, v);
  EXPECT_EQ(S.RevolutionCount, 0);
  EXPECT_EQ(S.RetardOn, 1);
  EXPECT_EQ(v.tShift0, S.Tint);
  EXPECT_EQ(S.EksPl0, S.EksPl);
  EXPECT_EQ(S.AlfaPpl0, S.AlfaPpl);
  EXPECT_EQ(S.RsrRef, S.Rsr[11]);
  EXPECT_EQ(S.Period, S.Plast);
  ASSERT_EQ(w.pic2.Count('L'), 1);
  EXPECT_EQ(w.pic2.ops[0].x1, 3);
  EXPECT_EQ(w.pic2.ops[0].colour, (Rgb{250, 0, 0}));
  // Before any run has set the time scale, nothing is marked and nothing fails.
  S.MT = 0;
  StartShiftInterval(w, v);
  EXPECT_EQ(w.pic2.Count('L'), 1);
}

TEST(TwoBodyPictures, TimeAxisCarriesItsNumbersBelowTheAxis) {
  test::RecordingCanvas c;
  DrawTimeGrid(c);
  std::vector<std::string> numbers;
  for (const auto& op : c.ops)
    if (op.kind == 'T') {
      EXPECT_FLOAT_EQ(op.y1, -0.2f);
      EXPECT_FLOAT_EQ(op.x1, static_cast<float>(numbers.size()));
      numbers.push_back(op.text);
    }
  ASSERT_EQ(numbers.size(), 26u);
  EXPECT_EQ(numbers.front(), " 0");
  EXPECT_EQ(numbers.back(), " 25");
}

}  // namespace
}  // namespace orv
