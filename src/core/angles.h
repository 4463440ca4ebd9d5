#pragma once
// Reductions of angles, each by its own name: the program keeps several on purpose, and a
// result depends on which one a place uses. Where two places differ only at a bound (> or >=,
// < 0 or <= 0) or in how they count the turns, each rule has a name of its own. Families:
// - Reduce...: every whole turn taken away, through the fraction of a turn (FracRev) or, in
//   the ...ByFix ones, through the turns counted with Fix.
// - ...Once / ...If...: at most one turn added or taken, what lies further out stays out;
//   AddTurnsWhileNegative as many as it takes.
// - InArc: whether an angle lies on an arc that may run across 0.
// The program's pi (kProgramPi) is the half turn in radians wherever a caller does not pass
// its own; it is not the exact pi.
#include "core/kepler.h"
#include "platform/numtext.h"

namespace orv {

// The program's value of pi, rounded to eleven decimals: a little above the true pi and not the
// double nearest to it. Start-up puts the same value into S.Pi, which the rest of the program
// computes with; kept here as a constant so that the reductions need no program state.
inline constexpr double kProgramPi = 3.14159265359;

// x in units of which `turn` make a full turn, reduced into [0, turn): turn times the
// fraction of x / turn. A negative x too close to a whole turn for the fraction gives `turn`.
inline double ReduceIntoTurn(double x, double turn) { return turn * FracRev(x / turn); }

// Radians reduced into [0, 2 Pi) with the program's pi, as ReduceIntoTurn.
inline double ReduceRadians(double x) { return ReduceIntoTurn(x, 2 * kProgramPi); }

// Radians reduced into one turn and given in degrees, [0, 360), with the program's pi.
inline double ReduceRadiansToDegrees(double x) { return 360 * FracRev(x / (2 * kProgramPi)); }

// Radians less the whole turns Fix (toward zero) counts in them, with the program's pi, and one
// turn added where that leaves them negative: into [0, 2 Pi). A whole number of turns either side
// of 0 gives 0; a negative x too close to a whole turn for the sum gives 2 Pi.
inline double ReduceRadiansByFix(double x) {
  x = x - 2 * kProgramPi * Fix(x / 2 / kProgramPi);
  if (x < 0) x = x + 2 * kProgramPi;
  return x;
}

// Degrees reduced with the turns q = Fix(x / 360) counts (toward zero): a positive x loses q
// turns, into [0, 360); a negative x (or one the first rule left below 0) then loses q - 1
// turns, that is gains one more than it holds, into (0, 360], so that a whole number of turns
// below 0 gives 360, not 0. 0 stays 0.
inline double ReduceDegreesByFix(double x) {
  const double q = Fix(x / 360);
  if (x > 0) x -= 360 * q;
  if (x < 0) x -= 360 * (q - 1);
  return x;
}

// One turn added to a negative a, once: [-turn, 0) goes into [0, turn); 0 stays 0.
inline double AddTurnIfNegative(double a, double turn) { return a < 0 ? a + turn : a; }

// One turn added to an a at or below 0, once: (-turn, 0] goes into (0, turn]; 0 gives `turn`.
inline double AddTurnIfNotPositive(double a, double turn) { return a <= 0 ? a + turn : a; }

// Turns added to a negative a until it is not, into [0, turn] (`turn` only for an a too close
// below a whole turn for the sum); what is not negative stays.
inline double AddTurnsWhileNegative(double a, double turn) {
  while (a < 0) a += turn;
  return a;
}

// One turn taken from an a above `turn`, once: (turn, 2 turn] goes into (0, turn]; `turn` stays.
inline double SubtractTurnIfAbove(double a, double turn) { return a > turn ? a - turn : a; }

// One turn taken from an a at or above `turn`, once: [turn, 2 turn) goes into [0, turn); `turn`
// gives 0.
inline double SubtractTurnIfAtLeast(double a, double turn) { return a >= turn ? a - turn : a; }

// One turn taken from an a above half a turn, once: (turn / 2, 3 turn / 2] goes into
// (-turn / 2, turn / 2]; half a turn stays, and nothing below it moves.
inline double SubtractTurnIfAboveHalf(double a, double turn) { return a > turn / 2 ? a - turn : a; }

// A longitude in degrees within the last ten degrees of the turn (above 350) given one turn
// less, as a small negative one just short of 0; 350 itself stays.
inline double SubtractTurnIfAbove350(double a) { return a > 350 ? a - 360 : a; }

// a brought into [0, turn] by one turn at most: above `turn` one less, below 0 one more.
inline double IntoTurnOnce(double a, double turn) {
  if (a > turn) return a - turn;
  if (a < 0) return a + turn;
  return a;
}

// A difference of angles brought into [-halfTurn, halfTurn] by one turn at most.
inline double FoldHalfTurn(double d, double halfTurn) {
  if (d > halfTurn) return d - 2 * halfTurn;
  if (d < -halfTurn) return d + 2 * halfTurn;
  return d;
}

// A difference of two longitudes in degrees beyond +-300 is taken as a step across 0/360:
// above 300 one turn less, below -300 one more; anything else stays as it is.
inline double FoldJumpAcrossZero(double d) {
  if (d > 300) return d - 360;
  if (d < -300) return d + 360;
  return d;
}

// Whether a (degrees, within one turn) lies on the arc that runs from `from` up to `to`, both
// ends included. When `to` is not above `from` the arc runs across 0: a at or above `from`, or
// at or below `to`; equal ends make the arc the whole turn.
inline bool InArc(double a, double from, double to) {
  if (to > from) return from <= a && a <= to;
  return a <= to || a >= from;
}

}  // namespace orv
