#pragma once
// The step length about the passage windows of a measured orbit, as the orbit checks and the
// two-body problem of the retarded-force bench shape it: the base step BaseStep outside them, a
// step divided by StepDivisor inside the perihelion window (AlfaPmin..AlfaPmax) until the
// passage, inside the node window (AlfaUmin..AlfaUmax) and across 0 degrees of longitude.
// WindowState says where the perihelion step stands: 0 outside the window, 1 while the distance
// still falls, 2 once the passage is taken.
#include <functional>

namespace orv {

// When the step marks the passage as taken (WindowState 2) against the call that measures it.
// It shows only where the measurement raises a run-time error and the run is then continued.
enum class PassageMark {
  // Marked first: a passage whose measurement failed is not measured again in this window.
  BeforeMeasuring,
  // Marked once measured: the continued run measures it again at its next step in the window.
  AfterMeasuring,
};

// The step length about the perihelion window at the body's longitude L (degrees) and distance
// r: the base step outside the window and after the passage, the divided one inside it until
// the first step whose distance no longer falls (RplPrev not above r), which calls `passage` to
// measure the perihelion. The caller then keeps the distance the next step compares with
// (RplPrev).
void PerihelionWindowStep(double L, double r, PassageMark mark, const std::function<void()>& passage);

// The divided step inside the node window and across 0 degrees of longitude (L above 359);
// elsewhere the step is left as it is.
void NodeWindowStep(double L);

}  // namespace orv
