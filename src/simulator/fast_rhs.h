#pragma once
// The fast forms of the "Классика" step and right-hand side, of the pair kinematics and of the
// "ОТО" step.
//
// Changing this safely. Each model is written three times:
//  - the literal oracle, tests/simulator/literal_rhs.cpp: Diffur, DiffurOto, the Runge-Kutta
//    step and the pair kinematics as the models state them, every pair through its angles;
//    slow, plain and sharing no code with the program;
//  - the general forms, the program's own statement of the model with every run-time error it
//    raises: diffur.cpp, retard.cpp, pair_terms.h, force_laws.cpp, pair_kinematics.cpp,
//    diffur_oto.cpp, and the step in integrator.cpp;
//  - the fast forms declared here, in newton_step.cpp, classic_fast.cpp (with its parts in
//    classic_*.h) and oto_fast.cpp (the last two take their whole steps in lanes through
//    whole_step.h, in the widest lanes InLanes of lanes.h finds). Each declines
//    (returns false, having changed nothing the general forms read) wherever the general forms
//    would raise an error or take a way of their own, and the caller then runs the general
//    forms, so that every error and message stays theirs. RungeKuttaStep(StepForms::General)
//    takes the general forms by name.
// The general and the fast forms share the layout of the state (state_layout.h), the step's
// weighted sum (rk4_sum.h) and the names of the force laws (force_law.h).
// The fast forms compute what the general forms compute in another order (a line's unit vector
// for the cosines of its angles, products for quotients, a distance's root and inverse once), and
// the bits differ a little. On the default system with steps of 3600 s (Newton's law; "ОТО" and
// DX3 stay within the same bounds), one step leaves at most 6 of the 66 components of the
// state different, each by at most 5e-16 of itself (3e-16 of the size of the body's position
// or velocity; the mean accelerations within 7e-16 of the size of the body's); after 200 steps
// at most 14 differ, by 7e-16; after 2000 steps (83 days) 27, by 7e-14 of themselves (2e-14
// of the size). Compare the two within such bounds, never bit for bit: a run drifts further
// apart over the years, as any two roundings of one orbit do. The lane widths of a fast form
// (two, four or eight pairs at a time) do give the same bits.
//
// What guards them, in tests/simulator (run all of it, the slow case included, after a change
// here):
//  - FastStep.*: the general forms' errors (DiffurOto's as well), the lines left to them, the
//    steps each fast form takes, the same bits in every lane width, one step within 1e-15 of
//    the size of each body's position and velocity and 1e-14 of its acceleration
//    (OneStepAgreesWithTheGeneralFormsToAFewUnitsInTheLastPlace), and the pair arrays a pass
//    leaves;
//  - FastPairKinematics.*: the overflow of a rate, raised as the general form raises it;
//  - LiteralOracle.*: a month of each model, retardation and force law against the literal
//    oracle within 1e-10, and ten years in LiteralOracle.SlowTenYearsOfEachVariantAgree
//    (ctest -L slow);
//  - ForceLaws.*: each law's limits and physical consequences.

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

// One Runge-Kutta step, as RungeKuttaStep takes it with the general forms at each stage, of a
// run with retarded sources (DX1, DX2, DX3: the sources seen in the history of positions) and
// no velocity-dependent law; false, having changed nothing, where the general forms (or a
// stage taken alone) have to take it.
bool RetardedRungeKuttaStep();

// The same with a velocity-dependent law (and retarded sources or none).
bool LawRungeKuttaStep();

// One Runge-Kutta step of an "ОТО" run, as RungeKuttaStep takes it with DiffurOto at each stage,
// without the pair arrays; false, having changed nothing, where DiffurOto has to take it.
bool OtoRungeKuttaStep();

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
