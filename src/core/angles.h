#pragma once
// Reductions of angles, each by its own name: the program keeps several on purpose, and a
// result depends on which one a place uses. Three families:
// - Reduce...: every whole turn taken away, through the fraction of a turn (FracRev).
// - ...Once / ...If...: at most one turn added or taken, what lies further out stays out.
// - InArc: whether an angle lies on an arc that may run across 0.
// The program's pi (kProgramPi) is the half turn in radians wherever a caller does not pass
// its own; it is not the exact pi.
#include "core/kepler.h"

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

// One turn added to a negative a, once: [-turn, 0) goes into [0, turn); 0 stays 0.
inline double AddTurnIfNegative(double a, double turn) { return a < 0 ? a + turn : a; }

// One turn taken from an a above `turn`, once: (turn, 2 turn] goes into (0, turn]; `turn` stays.
inline double SubtractTurnIfAbove(double a, double turn) { return a > turn ? a - turn : a; }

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
