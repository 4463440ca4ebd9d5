#include "core/angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <span>

#include "core/startup.h"
#include "core/state.h"

namespace orv {
namespace {

// A reduction f at x; a tolerance of 0 asks for the exact double.
struct Reduction {
  const char* what;
  std::function<double(double)> f;
  double x, expected, tol;
};

void ExpectReductions(std::span<const Reduction> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.what << " of " << c.x);
    if (c.tol == 0)
      EXPECT_EQ(c.f(c.x), c.expected);
    else
      EXPECT_NEAR(c.f(c.x), c.expected, c.tol);
  }
}

// The reductions compute with their own constant, the rest of the program with S.Pi: start-up
// must give S.Pi exactly that value, or the two would part by a few ulps of a turn.
TEST(Angles, StartUpGivesPiTheValueTheReductionsUse) {
  ResetState();
  StartupWithoutWindow();
  EXPECT_EQ(S.Pi, kProgramPi);
}

// Each reduction at the edges of its contract: 0, a hair either side of a turn, negative
// values, exact multiples of a turn and values more than one turn out.
TEST(Angles, ReductionsAtTheEdgesOfTheirContracts) {
  ResetState();
  StartupWithoutWindow();
  const double pi = S.Pi;  // 3.14159265359, a little above the true pi
  const double hair = 1e-9;
  const Reduction cases[] = {
      // Every whole turn taken away, into [0, 2 Pi) of the program's Pi.
      {"ReduceRadians", ReduceRadians, 0, 0, 0},
      {"ReduceRadians", ReduceRadians, pi, pi, 0},
      {"ReduceRadians", ReduceRadians, -pi, pi, 0},
      {"ReduceRadians", ReduceRadians, 4 * pi, 0, 0},
      {"ReduceRadians", ReduceRadians, -4 * pi, 0, 0},
      {"ReduceRadians", ReduceRadians, 2 * pi - hair, 2 * pi - hair, 4e-15},
      {"ReduceRadians", ReduceRadians, 2 * pi + hair, hair, 4e-15},
      {"ReduceRadians", ReduceRadians, -pi / 2, 1.5 * pi, 4e-15},
      {"ReduceRadians", ReduceRadians, -7 * pi / 2, pi / 2, 4e-15},
      // A turn of the true pi is a hair short of the program's turn: it stays.
      {"ReduceRadians", ReduceRadians, 2 * M_PI, 2 * M_PI, 4e-15},
      // A negative value too small to change the fraction 1 - x comes out as a full turn.
      {"ReduceRadians", ReduceRadians, -1e-20, 2 * pi, 0},
      {"ReduceRadiansToDegrees", ReduceRadiansToDegrees, 0, 0, 0},
      {"ReduceRadiansToDegrees", ReduceRadiansToDegrees, pi, 180, 0},
      {"ReduceRadiansToDegrees", ReduceRadiansToDegrees, -pi / 2, 270, 0},
      {"ReduceRadiansToDegrees", ReduceRadiansToDegrees, 4 * pi, 0, 0},
      {"ReduceRadiansToDegrees", ReduceRadiansToDegrees, 2 * pi + pi / 180, 1, 1e-12},
      {"ReduceRadiansToDegrees", ReduceRadiansToDegrees, 2 * M_PI, 360 * M_PI / pi, 1e-12},
      {"ReduceRadiansToDegrees", ReduceRadiansToDegrees, -1e-20, 360, 0},
      {"ReduceIntoTurn 24 h", [](double h) { return ReduceIntoTurn(h, 24); }, 0, 0, 0},
      {"ReduceIntoTurn 24 h", [](double h) { return ReduceIntoTurn(h, 24); }, 48, 0, 0},
      {"ReduceIntoTurn 24 h", [](double h) { return ReduceIntoTurn(h, 24); }, 24 - hair, 24 - hair, 1e-13},
      {"ReduceIntoTurn 24 h", [](double h) { return ReduceIntoTurn(h, 24); }, 25, 1, 1e-13},
      {"ReduceIntoTurn 24 h", [](double h) { return ReduceIntoTurn(h, 24); }, -1, 23, 1e-13},
      {"ReduceIntoTurn 24 h", [](double h) { return ReduceIntoTurn(h, 24); }, -36, 12, 0},
      // At most one turn added: 0 stays, what lies below -360 stays below 0.
      {"AddTurnIfNegative 360", [](double a) { return AddTurnIfNegative(a, 360); }, 0, 0, 0},
      {"AddTurnIfNegative 360", [](double a) { return AddTurnIfNegative(a, 360); }, -hair, 360 - hair, 1e-12},
      {"AddTurnIfNegative 360", [](double a) { return AddTurnIfNegative(a, 360); }, -360, 0, 0},
      {"AddTurnIfNegative 360", [](double a) { return AddTurnIfNegative(a, 360); }, -400, -40, 0},
      {"AddTurnIfNegative 360", [](double a) { return AddTurnIfNegative(a, 360); }, 400, 400, 0},
      {"AddTurnIfNegative 2 Pi", [pi](double a) { return AddTurnIfNegative(a, 2 * pi); }, -pi, pi, 0},
      // At most one turn taken: 360 itself stays.
      {"SubtractTurnIfAbove 360", [](double a) { return SubtractTurnIfAbove(a, 360); }, 360, 360, 0},
      {"SubtractTurnIfAbove 360", [](double a) { return SubtractTurnIfAbove(a, 360); }, 360 + hair, hair, 1e-12},
      {"SubtractTurnIfAbove 360", [](double a) { return SubtractTurnIfAbove(a, 360); }, 720, 360, 0},
      {"SubtractTurnIfAbove 360", [](double a) { return SubtractTurnIfAbove(a, 360); }, 800, 440, 0},
      {"SubtractTurnIfAbove 360", [](double a) { return SubtractTurnIfAbove(a, 360); }, -5, -5, 0},
      // Both, once: [0, 360] closed at both ends.
      {"IntoTurnOnce 360", [](double a) { return IntoTurnOnce(a, 360); }, 0, 0, 0},
      {"IntoTurnOnce 360", [](double a) { return IntoTurnOnce(a, 360); }, 360, 360, 0},
      {"IntoTurnOnce 360", [](double a) { return IntoTurnOnce(a, 360); }, -hair, 360 - hair, 1e-12},
      {"IntoTurnOnce 360", [](double a) { return IntoTurnOnce(a, 360); }, 361, 1, 0},
      {"IntoTurnOnce 360", [](double a) { return IntoTurnOnce(a, 360); }, -360, 0, 0},
      {"IntoTurnOnce 360", [](double a) { return IntoTurnOnce(a, 360); }, 721, 361, 0},
      {"IntoTurnOnce 360", [](double a) { return IntoTurnOnce(a, 360); }, -361, -1, 0},
      // Differences into [-180, 180] (degrees) or [-Pi, Pi] (radians), by one turn at most.
      {"FoldHalfTurn 180", [](double d) { return FoldHalfTurn(d, 180); }, 180, 180, 0},
      {"FoldHalfTurn 180", [](double d) { return FoldHalfTurn(d, 180); }, -180, -180, 0},
      {"FoldHalfTurn 180", [](double d) { return FoldHalfTurn(d, 180); }, 180.5, -179.5, 0},
      {"FoldHalfTurn 180", [](double d) { return FoldHalfTurn(d, 180); }, -180.5, 179.5, 0},
      {"FoldHalfTurn 180", [](double d) { return FoldHalfTurn(d, 180); }, 0.1 - 359.9, 0.2, 1e-12},
      {"FoldHalfTurn 180", [](double d) { return FoldHalfTurn(d, 180); }, 359.9 - 0.1, -0.2, 1e-12},
      {"FoldHalfTurn 180", [](double d) { return FoldHalfTurn(d, 180); }, 600, 240, 0},
      {"FoldHalfTurn Pi", [pi](double d) { return FoldHalfTurn(d, pi); }, pi, pi, 0},
      {"FoldHalfTurn Pi", [pi](double d) { return FoldHalfTurn(d, pi); }, -1.5 * pi, pi / 2, 4e-15},
      // A longitude difference beyond +-300 degrees is a step across 0/360; +-300 is not.
      {"FoldJumpAcrossZero", FoldJumpAcrossZero, 300, 300, 0},
      {"FoldJumpAcrossZero", FoldJumpAcrossZero, -300, -300, 0},
      {"FoldJumpAcrossZero", FoldJumpAcrossZero, 200, 200, 0},
      {"FoldJumpAcrossZero", FoldJumpAcrossZero, 301, -59, 0},
      {"FoldJumpAcrossZero", FoldJumpAcrossZero, -301, 59, 0},
      {"FoldJumpAcrossZero", FoldJumpAcrossZero, 0.1 - 359.9, 0.2, 1e-12},
      {"FoldJumpAcrossZero", FoldJumpAcrossZero, 359.9 - 0.1, -0.2, 1e-12},
  };
  ExpectReductions(cases);
}

// Rules that differ from a neighbour only at a bound or in how they count turns, each at the
// values where they part: every rule here fails some case if its neighbour stands in for it
// (SubtractTurnIfAtLeast for SubtractTurnIfAbove at the turn itself, AddTurnIfNotPositive for
// AddTurnIfNegative at 0, a Fix reduction for a FracRev one at whole negative turns or in the
// last bits, one turn for as many as it takes beyond the first).
TEST(Angles, NeighbouringRulesPartWhereTheirNamesSay) {
  const double pi = kProgramPi;
  const double hair = 1e-9;
  const Reduction cases[] = {
      // The turn itself moves to 0; below it nothing moves, from two turns on one turn stays.
      {"SubtractTurnIfAtLeast 360", [](double a) { return SubtractTurnIfAtLeast(a, 360); }, 360, 0, 0},
      {"SubtractTurnIfAtLeast 360", [](double a) { return SubtractTurnIfAtLeast(a, 360); }, 360 - hair, 360 - hair,
       0},
      {"SubtractTurnIfAtLeast 360", [](double a) { return SubtractTurnIfAtLeast(a, 360); }, 359, 359, 0},
      {"SubtractTurnIfAtLeast 360", [](double a) { return SubtractTurnIfAtLeast(a, 360); }, 720, 360, 0},
      {"SubtractTurnIfAtLeast 360", [](double a) { return SubtractTurnIfAtLeast(a, 360); }, 800, 440, 0},
      {"SubtractTurnIfAtLeast 360", [](double a) { return SubtractTurnIfAtLeast(a, 360); }, -5, -5, 0},
      // 0 itself moves to a full turn; below -360 one turn is not enough.
      {"AddTurnIfNotPositive 360", [](double a) { return AddTurnIfNotPositive(a, 360); }, 0, 360, 0},
      {"AddTurnIfNotPositive 360", [](double a) { return AddTurnIfNotPositive(a, 360); }, -0.0, 360, 0},
      {"AddTurnIfNotPositive 360", [](double a) { return AddTurnIfNotPositive(a, 360); }, hair, hair, 0},
      {"AddTurnIfNotPositive 360", [](double a) { return AddTurnIfNotPositive(a, 360); }, -90, 270, 0},
      {"AddTurnIfNotPositive 360", [](double a) { return AddTurnIfNotPositive(a, 360); }, -360, 0, 0},
      {"AddTurnIfNotPositive 360", [](double a) { return AddTurnIfNotPositive(a, 360); }, -400, -40, 0},
      {"AddTurnIfNotPositive 360", [](double a) { return AddTurnIfNotPositive(a, 360); }, 400, 400, 0},
      // As many turns as it takes, but never one from 0 or from what lies above a turn.
      {"AddTurnsWhileNegative 360", [](double a) { return AddTurnsWhileNegative(a, 360); }, 0, 0, 0},
      {"AddTurnsWhileNegative 360", [](double a) { return AddTurnsWhileNegative(a, 360); }, -90, 270, 0},
      {"AddTurnsWhileNegative 360", [](double a) { return AddTurnsWhileNegative(a, 360); }, -400, 320, 0},
      {"AddTurnsWhileNegative 360", [](double a) { return AddTurnsWhileNegative(a, 360); }, -720, 0, 0},
      {"AddTurnsWhileNegative 360", [](double a) { return AddTurnsWhileNegative(a, 360); }, -1080.5, 359.5, 0},
      {"AddTurnsWhileNegative 360", [](double a) { return AddTurnsWhileNegative(a, 360); }, 400, 400, 0},
      {"AddTurnsWhileNegative 2 pi", [](double a) { return AddTurnsWhileNegative(a, 2 * M_PI); }, -5 * M_PI, M_PI,
       1e-14},
      // Above half a turn one turn less: the half turn stays, and nothing below it moves.
      {"SubtractTurnIfAboveHalf 360", [](double a) { return SubtractTurnIfAboveHalf(a, 360); }, 180, 180, 0},
      {"SubtractTurnIfAboveHalf 360", [](double a) { return SubtractTurnIfAboveHalf(a, 360); }, 180.5, -179.5, 0},
      {"SubtractTurnIfAboveHalf 360", [](double a) { return SubtractTurnIfAboveHalf(a, 360); }, 350, -10, 0},
      {"SubtractTurnIfAboveHalf 360", [](double a) { return SubtractTurnIfAboveHalf(a, 360); }, 360, 0, 0},
      {"SubtractTurnIfAboveHalf 360", [](double a) { return SubtractTurnIfAboveHalf(a, 360); }, 600, 240, 0},
      {"SubtractTurnIfAboveHalf 360", [](double a) { return SubtractTurnIfAboveHalf(a, 360); }, -200, -200, 0},
      // Only the last ten degrees of the turn become negative; 350 itself stays.
      {"SubtractTurnIfAbove350", SubtractTurnIfAbove350, 350, 350, 0},
      {"SubtractTurnIfAbove350", SubtractTurnIfAbove350, 355, -5, 0},
      {"SubtractTurnIfAbove350", SubtractTurnIfAbove350, 360, 0, 0},
      {"SubtractTurnIfAbove350", SubtractTurnIfAbove350, 200, 200, 0},
      {"SubtractTurnIfAbove350", SubtractTurnIfAbove350, 720, 360, 0},
      {"SubtractTurnIfAbove350", SubtractTurnIfAbove350, -20, -20, 0},
      // Turns counted with Fix: a whole number of turns below 0 gives 360, above 0 gives 0.
      {"ReduceDegreesByFix", ReduceDegreesByFix, 0, 0, 0},
      {"ReduceDegreesByFix", ReduceDegreesByFix, 370, 10, 0},
      {"ReduceDegreesByFix", ReduceDegreesByFix, 360, 0, 0},
      {"ReduceDegreesByFix", ReduceDegreesByFix, 720, 0, 0},
      {"ReduceDegreesByFix", ReduceDegreesByFix, 1000, 280, 0},
      {"ReduceDegreesByFix", ReduceDegreesByFix, -10, 350, 0},
      {"ReduceDegreesByFix", ReduceDegreesByFix, -360, 360, 0},
      {"ReduceDegreesByFix", ReduceDegreesByFix, -720, 360, 0},
      {"ReduceDegreesByFix", ReduceDegreesByFix, -730, 350, 0},
      // With the program's pi: a whole number of turns either side of 0 gives 0, and one
      // subtraction leaves the exact difference where a fraction of a turn would not.
      {"ReduceRadiansByFix", ReduceRadiansByFix, 0, 0, 0},
      {"ReduceRadiansByFix", ReduceRadiansByFix, 10, 10 - 2 * pi, 0},
      {"ReduceRadiansByFix", ReduceRadiansByFix, 2 * pi, 0, 0},
      {"ReduceRadiansByFix", ReduceRadiansByFix, -2 * pi, 0, 0},
      {"ReduceRadiansByFix", ReduceRadiansByFix, -4 * pi, 0, 0},
      {"ReduceRadiansByFix", ReduceRadiansByFix, -pi / 2, 1.5 * pi, 0},
      {"ReduceRadiansByFix", ReduceRadiansByFix, 7 * pi, pi, 4e-15},
      {"ReduceRadiansByFix", ReduceRadiansByFix, -7 * pi / 2, pi / 2, 4e-15},
      {"ReduceRadiansByFix", ReduceRadiansByFix, 2 * M_PI, 2 * M_PI, 0},
      {"ReduceRadiansByFix", ReduceRadiansByFix, -1e-20, 2 * pi, 0},
  };
  ExpectReductions(cases);
}

// The arc from `from` up to `to`, ends included; across 0 when `to` is not above `from`. Off the
// ends, every case changes its answer with the bounds swapped. Equal ends make the whole turn.
TEST(Angles, InArcHoldsItsEndsAndMayRunAcrossZero) {
  const struct {
    double a, from, to;
    bool inside;
  } cases[] = {
      {10, 5, 15, true},        {5, 5, 15, true},          {15, 5, 15, true},          {4.9, 5, 15, false},
      {15.1, 5, 15, false},     {180, 135, 225, true},     {135, 135, 225, true},      {226, 135, 225, false},
      {0.4, 358.5, 0.5, true},  {358.6, 358.5, 0.5, true}, {358.5, 358.5, 0.5, true},  {0.5, 358.5, 0.5, true},
      {0, 358.5, 0.5, true},    {360, 358.5, 0.5, true},   {358.4, 358.5, 0.5, false}, {0.6, 358.5, 0.5, false},
      {180, 358.5, 0.5, false}, {359.5, 359, 1, true},     {0.5, 359, 1, true},        {180, 359, 1, false},
      {7, 7, 7, true},          {42, 10, 10, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(InArc(c.a, c.from, c.to), c.inside) << c.a << " on " << c.from << ".." << c.to;
}

}  // namespace
}  // namespace orv
