#pragma once
// The "Классика" right-hand side, the Runge-Kutta step and the pair kinematics between steps
// written out literally, the way the model states them: every ordered pair in its loops, the
// direction of each line as the angles Alfa12 and Betta12, and every component taken back from
// the angles with cosines and sines. Slow and plain on purpose, it is the oracle the program's
// own forms are checked against. It shares no code with them and traps nothing.

namespace orv::test {

// Diffur: the stage's state from StateVector, its derivative into DerivVector, the pair arrays.
void LiteralDiffur();

// One classical Runge-Kutta step of CurrentStep with LiteralDiffur, the bodies' arrays
// unpacked after it.
void LiteralRungeKuttaStep();

// The pair kinematics the run loop computes after each step (nothing with kodPgr = 0).
void LiteralPairKinematics();

}  // namespace orv::test
