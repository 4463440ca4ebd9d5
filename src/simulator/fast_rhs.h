#pragma once
// The fast forms of the "Классика" step and right-hand side. Each computes what the general
// form computes, to the last bits, and declines (returns false, having changed nothing the
// general form reads) whenever the general form would raise a run-time error or take a way
// of its own; the caller then runs the general form.

#include <cmath>

namespace orv {

namespace sim {
// Whether the general forms' propagation times r / Vgr stay in range; with a gravity speed
// this small some would overflow, and the fast forms leave the step to the general ones.
inline bool GravitySpeedInRange(double vgr) { return std::fabs(vgr) > 1e-150; }

// One stage of the "Классика" right-hand side as the Runge-Kutta step evaluates it (Diffur
// without the test text), without the pair arrays that only Diffur's own callers read: with
// retarded sources (DX1, DX2) and any force law.
bool FastClassicStage();

// One Runge-Kutta step, as RungeKuttaStep takes it with FastClassicStage at each stage, of a run
// with retarded sources (DX1, DX2) and no velocity-dependent law; false, having changed
// nothing, where the general forms (or a stage taken alone) have to take it.
bool RetardedRungeKuttaStep();

// The same with a velocity-dependent law (and retarded sources or none).
bool LawRungeKuttaStep();

// What a whole step of 11 bodies leaves besides the new state (StateVector) and its derivative
// (DerivVector): the stage clock at the step's end and the bodies' arrays, the new state and
// the mean accelerations.
void FinishWholeStep(double h);

// PairKinematics, the pair arrays it leaves being the ones a later stage or pass reads; the
// angles and the components of the projections (dVX1 .. dVZ2) only for the test pair, which
// the test-pair printout shows. Raises the overflow of a quotient as PairKinematics does.
bool FastPairKinematics();

}  // namespace sim

// One Runge-Kutta step of a Newtonian run, as RungeKuttaStep takes it, without the pair
// arrays of the right-hand side (nothing reads them between the stages of such a run).
bool NewtonRungeKuttaStep();

}  // namespace orv
