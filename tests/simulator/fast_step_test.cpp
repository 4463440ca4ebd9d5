// The fast forms of the step, the "Классика" stage and the pair kinematics fail where the
// general forms fail, with their error, and leave to them the lines they treat in a way of
// their own; those of the "Классика" and "ОТО" steps agree with the general forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/state.h"
#include "platform/errors.h"
#include "sim_fixture.h"
#include "simulator/checked_math.h"
#include "simulator/fast_rhs.h"
#include "simulator/force_law.h"
#include "simulator/lanes.h"
#include "simulator/rhs.h"
#include "simulator/run.h"
#include "simulator/run_start.h"
#include "simulator/state_layout.h"

namespace orv {
namespace {

using sim::Dv;
using test::BareSystem;
using test::Place;

struct Model {
  const char* name;
  int16_t retard, kodDX;
  ForceLaw law;
  int16_t kodDRdt;
  int16_t kodOTO = 0;
  double gravity = 1;  // Vgr in speeds of light
  double steps = 1;    // the run's step in steps of the history
};

using enum ForceLaw;
const Model kModels[] = {
    {"Newton", 0, 0, Newton, 0},
    {"DX2", 1, 2, Newton, 0},
    {"Weber with DX2", 1, 2, Weber, 1},
    {"Lienard-Wiechert with DX1", 1, 1, LienardWiechert, 1},
};

// Every body on, apart from each other, moving; the model's switches.
void Moving(const Model& m) {
  BareSystem();
  for (int b = 0; b <= 10; ++b) {
    Place(b, 7e10 * (b + 1), -4e10 * (b + 2) + 1e9 * b * b, 2e9 * (b - 4), 3e3 * b, -1e4 + 2e3 * b, 100.0 * b);
    S.BodyOn[b] = 1;
    for (int k = 0; k <= 10; ++k) S.PairOn[b][k] = b != k;
  }
  S.RetardOn = m.retard;
  S.kodDX = m.kodDX;
  S.kodPgr = KodPgrOf(m.law);
  S.kodDRdt = m.kodDRdt;
  S.kodOTO = m.kodOTO;
  S.kPgr1 = 0.5;
  S.kPgr2 = 1;
  S.BaseStep = S.BaseStep0 = 3600;
  S.CurrentStep = m.steps * 3600;
  S.Vgr = m.gravity * S.Vsv;
  S.Tint = S.tSample = 0;
  if (m.kodDX == 3) {
    // The eleventh body beyond the five light-hours the history holds: its pairs see it (and it
    // sees the others) moved back by velocity and acceleration.
    Place(10, 7e12, -3e12, 1e12, 100, 3e3, -50);
    AllocateDx3History();
    // A past that bends, so that a line drawn through the wrong samples misses.
    for (int j = 1; j <= S.TraceLength; ++j)
      for (int b = 0; b <= 10; ++b) {
        S.Xhist(j, b) += 1e4 * j * j;
        S.Yhist(j, b) -= 3e3 * j * j;
      }
  }
}

// A step of the run's clock, and the history's sample when it is due.
void NextPass() {
  S.Tint += S.CurrentStep;
  SampleDx3History();
}

// The same, the bodies with the accelerations of a step before, which the retarded sources and
// "ОТО" read.
void MovingAccelerated(const Model& m) {
  Moving(m);
  for (int b = 0; b <= 10; ++b) {
    S.AX[b] = 1e-3 * (b - 5);
    S.AY[b] = 2e-4 * b;
    S.AZ[b] = -3e-5 * b;
  }
}

std::string Failure(const std::function<void()>& f) {
  try {
    f();
  } catch (const VbError& e) {
    return std::to_string(e.code()) + " " + e.what();
  }
  return "none";
}

TEST(FastStep, FailsWithTheGeneralFormsError) {
  const std::function<void()> spoilers[] = {
      [] { Place(4, S.X[3], S.Y[3], S.Z[3]); },        // two bodies at one point
      [] { Place(4, S.X[3], S.Y[3], S.Z[3] + 1e9); },  // one above the other
      [] { S.Mass[6] = 0; },
      [] { S.Vgr = 0; },
      [] { S.Mass[2] = 1e300; },  // forces beyond the range of numbers
  };
  for (const Model& m : kModels) {
    int n = 0;
    for (const auto& spoil : spoilers) {
      Moving(m);
      spoil();
      const std::string expected = Failure([] { Diffur(false); });
      ASSERT_NE(expected, "none") << m.name << ", case " << n;
      Moving(m);
      spoil();
      EXPECT_EQ(Failure([] { RungeKuttaStep(); }), expected) << m.name << ", case " << n;
      ++n;
    }
  }
}

// Along the Y axis the general forms' azimuth is the program's Pi/2, whose cosine is not quite
// 0: the fast forms leave such a line, at the stage that meets it, to them.
TEST(FastStep, LeavesALineAlongYToTheGeneralForms) {
  for (const Model& m : kModels) {
    Moving(m);
    EXPECT_EQ(m.law == ForceLaw::Newton && m.retard == 0, NewtonRungeKuttaStep()) << m.name;
    Moving(m);
    EXPECT_TRUE(sim::FastClassicStage()) << m.name;

    Moving(m);
    Place(5, S.X[2], S.Y[2] + 3e10, S.Z[2]);
    if (m.retard != 0) {
      // A retarded source at rest, so that the seen line is the present one.
      Place(2, S.X[2], S.Y[2], S.Z[2]);
      Place(5, S.X[5], S.Y[5], S.Z[5]);
    }
    EXPECT_FALSE(NewtonRungeKuttaStep()) << m.name;
    const std::vector<double> state(S.StateVector.begin(), S.StateVector.end());
    EXPECT_FALSE(sim::RetardedRungeKuttaStep()) << m.name;
    EXPECT_FALSE(sim::LawRungeKuttaStep()) << m.name;
    EXPECT_EQ(std::vector<double>(S.StateVector.begin(), S.StateVector.end()), state) << m.name;
    EXPECT_FALSE(sim::FastClassicStage()) << m.name;
    EXPECT_EQ(S.StageCounter, 0) << m.name;
  }
}

// The "ОТО" step fails where DiffurOto fails, with its error, and takes the steps DiffurOto
// takes that "Классика" fails on.
TEST(FastStep, TheOtoStepFailsWithTheGeneralFormsError) {
  const Model oto = {"ОТО", 0, 0, Newton, 0, 1};
  const std::function<void()> spoilers[] = {
      [] { Place(4, S.X[3], S.Y[3], S.Z[3]); },  // two bodies at one point
      [] { S.Mass[2] = 1e300; },                 // forces beyond the range of numbers
      [] { S.AX[7] = 1e308; },                   // a source's acceleration likewise
      [] { S.Vsv2 = 0; },
      [] { Place(5, NAN, S.Y[5], S.Z[5]); },
  };
  int n = 0;
  for (const auto& spoil : spoilers) {
    Moving(oto);
    spoil();
    const std::string expected = Failure([] { DiffurOto(); });
    ASSERT_NE(expected, "none") << "case " << n;
    Moving(oto);
    spoil();
    EXPECT_EQ(Failure([] { RungeKuttaStep(); }), expected) << "case " << n;
    ++n;
  }
  const std::function<void()> sound[] = {
      [] { Place(4, S.X[3], S.Y[3], S.Z[3] + 1e9); },  // one above the other
      [] { S.Mass[6] = 0; },
      [] { S.Vgr = 0; },
      [] {  // at one point, their pair off
        Place(4, S.X[3], S.Y[3], S.Z[3]);
        S.PairOn[3][4] = S.PairOn[4][3] = 0;
      },
  };
  n = 0;
  for (const auto& spoil : sound) {
    Moving(oto);
    spoil();
    EXPECT_TRUE(sim::OtoRungeKuttaStep()) << "case " << n;
    ++n;
  }
}

// A propagation time on a bound of the history's intervals matches none of them, and the
// general form then keeps the line the pair had; at the history's end it changes its way. The
// fast step computes its times in another order: where they lie within a rounding of such a
// bound, on it or off it, it leaves the step to the general form. Two bodies, `hours` of the
// speed of gravity apart at the first stage (the history reaching five hours back), for gravity
// speeds at which the fast step's time is the bound, lies a rounding above it or below it.
TEST(FastStep, LeavesATimeOnABoundOfTheHistoryToTheGeneralForm) {
  const struct {
    double hours, vgr;
  } cases[] = {
      {1, 299792458}, {1, 299792457.993}, {1, 299792457.986}, {5, 299792457.993}, {5, 299792457.966},
  };
  const Model dx3 = {"DX3", 1, 3, Newton, 0};
  for (const auto& c : cases) {
    Moving(dx3);
    S.Vgr = c.vgr;
    Place(2, 0, S.Y[2], S.Z[2], S.VX[2], S.VY[2], S.VZ[2]);
    Place(5, c.vgr * 3600 * c.hours, S.Y[2], S.Z[2], S.VX[5], S.VY[5], S.VZ[5]);
    AllocateDx3History();
    ASSERT_EQ(S.TraceLength, 5);
    ASSERT_EQ(Dv(S.X[5] - S.X[2], S.Vgr), 3600 * c.hours);
    const State start = S;
    RungeKuttaStep(StepForms::General);
    const std::vector<double> general(S.StateVector.begin(), S.StateVector.begin() + 66);
    S = start;
    EXPECT_FALSE(sim::RetardedRungeKuttaStep()) << c.hours << " h at " << c.vgr << " m/s";
    RungeKuttaStep();
    EXPECT_EQ(std::memcmp(general.data(), S.StateVector.data(), 66 * sizeof(double)), 0)
        << c.hours << " h at " << c.vgr << " m/s";
  }
}

TEST(FastPairKinematics, AQuotientThatOverflowsFailsAsInTheGeneralForm) {
  for (const double step : {1e-90, 1e-200}) {
    auto setUp = [step] {
      Moving(kModels[2]);
      S.CurrentStep = S.BaseStep0 = step;
      S.AV10[3][7] = -1e300;
    };
    setUp();
    const std::string expected = Failure([] { PairKinematics(); });
    ASSERT_EQ(expected.substr(0, 2), "6 ") << step;
    setUp();
    EXPECT_EQ(Failure([] {
                if (!sim::FastPairKinematics()) PairKinematics();
              }),
              expected)
        << step;
  }
}

// Every model the fast step takes, and each law with the velocity terms at every stage or
// between steps.
const Model kFastModels[] = {
    {"Newton", 0, 0, Newton, 0},
    {"DX1", 1, 1, Newton, 0},
    {"DX2", 1, 2, Newton, 0},
    {"Weber", 1, 2, Weber, 1},
    {"Weber, terms between steps", 1, 2, Weber, 0},
    {"Weber without retarded sources", 1, 0, Weber, 1},
    {"Gerber series", 1, 2, GerberSeries, 1},
    {"Gerber closed form", 1, 1, GerberClosedForm, 1},
    {"Lienard-Wiechert", 1, 2, LienardWiechert, 1},
    {"Lienard-Wiechert, terms between steps", 1, 2, LienardWiechert, 0},
    {"Tiren", 1, 2, Tiren, 1},
    {"Olvinov", 1, 2, Olvinov, 1},
    {"a law without a force of its own", 1, 2, Unlisted, 1},
    {"ОТО", 0, 0, Newton, 0, 1},
    {"DX3", 1, 3, Newton, 0},
    {"DX3 with gravity at a hundredth of the speed of light", 1, 3, Newton, 0, 0, 0.01},
    // The later stages see the sources two or four samples further back than the first: beyond
    // the intervals a pair keeps, so that they read them from the history itself.
    {"DX3, a step of four samples", 1, 3, Newton, 0, 0, 0.01, 4},
};

// One step of the fast forms of the whole step, if one takes it.
bool FastStepTaken() {
  return NewtonRungeKuttaStep() || sim::RetardedRungeKuttaStep() || sim::LawRungeKuttaStep() ||
         sim::OtoRungeKuttaStep();
}

// The fast forms run two, four or eight pairs at a time, as the processor allows: each way
// gives every value the same bits. (Where the processor lacks the wider lanes, the runs that
// would take them take the widest it has.)
TEST(FastStep, TwoFourAndEightLanesGiveTheSameBits) {
  for (const int kodA2 : {0, 1}) {
    for (const Model& m : kFastModels) {
      std::vector<double> state[3];
      for (const int lanes : {2, 4, 8}) {
        sim::LaneLimit() = lanes;
        MovingAccelerated(m);
        S.kodA2 = static_cast<int16_t>(kodA2);
        // (A "Классика" stage taken alone is that of the retardations by velocity alone.)
        if (m.kodOTO == 0 && m.kodDX != 3) {
          ASSERT_TRUE(sim::FastClassicStage()) << m.name;
        }
        S.StageCounter = 0;
        for (int step = 0; step < 20; ++step) {
          // Every fifth step shorter, so that the rates keep their old quotients.
          S.CurrentStep = (step % 5 == 4 ? 600 : 3600) * m.steps;
          ASSERT_TRUE(FastStepTaken()) << m.name << ", step " << step;
          ASSERT_TRUE(sim::FastPairKinematics()) << m.name;
          NextPass();
        }
        auto& out = state[lanes / 4];
        out.assign(S.StateVector.begin(), S.StateVector.begin() + 66);
        out.insert(out.end(), S.DerivVector.begin(), S.DerivVector.begin() + 66);
        for (int i = 0; i <= 10; ++i) out.insert(out.end(), S.dRdt[i].begin(), S.dRdt[i].begin() + 11);
      }
      sim::LaneLimit() = 8;
      for (const int wide : {1, 2})
        EXPECT_EQ(std::memcmp(state[0].data(), state[wide].data(), state[0].size() * sizeof(double)), 0)
            << m.name << ", kodA2 " << kodA2 << ", " << 4 * wide << " lanes";
    }
  }
}

// The fast forms compute what the general forms compute in another order (a line's unit
// vector for the cosines of its angles, products for quotients): one step leaves the bodies'
// positions and velocities within a few units in their last place of the general forms'
// (1e-15 of the size of each), and their mean accelerations within 1e-14 of their size. (The
// program's Pi, which the general forms' angles carry, is 2e-13 off pi: a fast form that left
// out the turn it gives the lines would miss the accelerations by ten times the tolerance.)
TEST(FastStep, OneStepAgreesWithTheGeneralFormsToAFewUnitsInTheLastPlace) {
  using sim::Index;
  for (const int lanes : {2, 8}) {
    sim::LaneLimit() = lanes;
    for (const int kodA2 : {0, 1}) {
      for (const Model& m : kFastModels) {
        MovingAccelerated(m);
        S.kodA2 = static_cast<int16_t>(kodA2);
        PairKinematics();
        const State start = S;
        RungeKuttaStep(StepForms::General);
        const State general = S;
        S = start;
        ASSERT_TRUE(FastStepTaken()) << m.name;
        // Each component against the size of the body's position, velocity or mean acceleration
        // (a component that starts near 0 is a few units in the last place of the step's change).
        const struct {
          const double *ours, *general;
          int first;
          double tolerance;
        } vectors[] = {{S.StateVector.data(), general.StateVector.data(), sim::kX, 1e-15},
                       {S.StateVector.data(), general.StateVector.data(), sim::kVX, 1e-15},
                       {S.DerivVector.data(), general.DerivVector.data(), sim::kVX, 1e-14}};
        for (int body = 0; body < sim::kBodies; ++body) {
          for (const auto& v : vectors) {
            double size = 0;
            for (int c = v.first; c < v.first + 3; ++c) size += v.general[Index(body, c)] * v.general[Index(body, c)];
            size = std::sqrt(size);
            for (int c = v.first; c < v.first + 3; ++c) {
              const double d = std::fabs(v.ours[Index(body, c)] - v.general[Index(body, c)]);
              EXPECT_LE(d, v.tolerance * size)
                  << m.name << ", kodA2 " << kodA2 << ", " << lanes << " lanes, component " << Index(body, c);
            }
          }
        }
      }
    }
  }
  sim::LaneLimit() = 8;
}

// A pass of a run (a step, then the pair kinematics) leaves the pair arrays the general forms
// leave, whatever the fast step writes of them itself: over a changed step as well, where the
// kinematics keeps the old rates.
TEST(FastStep, APassLeavesThePairArraysOfTheGeneralForms) {
  const Model models[] = {
      {"Weber", 1, 2, Weber, 1},
      {"Lienard-Wiechert", 1, 2, LienardWiechert, 1},
      {"Lienard-Wiechert, terms between steps", 1, 2, LienardWiechert, 0},
      {"Olvinov", 1, 2, Olvinov, 1},
  };
  using Pairs = decltype(S.dV1);
  Pairs State::*const arrays[] = {&State::dV1, &State::dV2,   &State::dRdt,  &State::d2Rdt2, &State::AV1,
                                  &State::AV2, &State::VXzap, &State::VYzap, &State::VZzap,  &State::Vzap,
                                  &State::Rf,  &State::AXzap, &State::AYzap, &State::AZzap,  &State::dA1};
  for (const int kodA2 : {0, 1}) {
    for (const Model& m : models) {
      Moving(m);
      S.kodA2 = static_cast<int16_t>(kodA2);
      PairKinematics();
      const State start = S;
      auto passes = [](bool general) {
        for (const double h : {3600.0, 3600.0, 600.0, 3600.0}) {
          S.CurrentStep = h;
          RungeKuttaStep(general ? StepForms::General : StepForms::Auto);
          if (general || !sim::FastPairKinematics()) PairKinematics();
        }
      };
      passes(true);
      const State general = S;
      S = start;
      passes(false);
      for (std::size_t a = 0; a < std::size(arrays); ++a) {
        double scale = 0;
        for (int i = 0; i <= 10; ++i)
          for (int k = 0; k <= 10; ++k) scale = std::max(scale, std::fabs((general.*arrays[a])[i][k]));
        for (int i = 0; i <= 10; ++i)
          for (int k = 0; k <= 10; ++k)
            ASSERT_NEAR((S.*arrays[a])[i][k], (general.*arrays[a])[i][k], 1e-9 * scale)
                << m.name << ", kodA2 " << kodA2 << ", array " << a << ", pair " << i << " " << k;
      }
    }
  }
}

// The first stage of a step may take the lines the pair kinematics saw at the end of the last
// one, but only while the bodies are where it saw them.
TEST(FastStep, TheFirstStageSeesTheBodiesAsTheyAre) {
  for (const bool moved : {false, true}) {
    Moving(kModels[2]);
    RungeKuttaStep();
    ASSERT_TRUE(sim::FastPairKinematics());
    if (moved) S.StateVector[4] += 1e6;
    const State before = S;
    S.StageCounter = 0;
    ASSERT_TRUE(sim::FastClassicStage());
    const std::vector<double> first(S.DerivVector.begin(), S.DerivVector.begin() + 66);
    // Again from the same state, the lines now seen afresh.
    S = before;
    S.StageCounter = 0;
    ASSERT_TRUE(sim::FastClassicStage());
    EXPECT_EQ(std::memcmp(first.data(), S.DerivVector.data(), 66 * sizeof(double)), 0) << moved;
  }
}

}  // namespace
}  // namespace orv
