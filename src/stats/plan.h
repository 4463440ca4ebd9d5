#pragma once
// Second-order central composite plans. The operations take no arguments: they read and write
// the plan tables of the shared state (FactorCount, PlanKind, N0, the design matrix, its
// moments and the constants k1..k7). They test no input and catch nothing: a division by zero,
// an overflow, an index outside a table or a sign entry that is not a number throws VbError and
// leaves what was written before it.
//
// Calling order: SetPlanFactors (or set FactorCount (2..6), PlanKind and FactorList);
// PlanCentrePoints (or set N0); BuildPlanMatrix; RotatablePlanConstants.
#include <cstdint>
#include <functional>

namespace orv {

// The rows 1..rows that `ticked` says become the factors of a plan of the given kind:
// FactorCount, PlanKind and FactorList. Unless 2 to 6 rows are ticked nothing changes and the
// answer is false.
bool SetPlanFactors(int rows, const std::function<bool(int row)>& ticked, int16_t kind);

// N0 by the plan kind and the number of factors.
void PlanCentrePoints();
// The same for a kind (1..5) and a number of factors (2..6) not yet in the plan tables.
int16_t CentrePoints(int kind, int k);
// Whether the sign strings of k factors (2..6) hold a plan with n0 centre runs: n0 from 0 up
// to the centre runs they carry beyond the core and star runs.
bool CentrePointsFit(int k, int n0);

// Counts, star arm, the run layout from the sign strings, the model columns (linear, pair
// interactions, squares less MeanXi2), their sums of powers and the moments la2, la4, la4z;
// the tabulated constants of kinds 3 and 4; the text line of k1..k7 in TextLine3. Uses
// BodyIndex, LoopK, CurrentRun, TextBuf and TextLine2 as its counters and scratch.
void BuildPlanMatrix();

// k1..k7 of the rotatable (2) and uniform-rotatable (3) plans from the moments.
void RotatablePlanConstants();

}  // namespace orv
