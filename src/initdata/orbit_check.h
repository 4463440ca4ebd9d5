#pragma once
// The orbit check of one body in the two-body problem with its centre (the Sun, or the Earth
// for the Moon), and what it shares with the Earth-Moon check: the passage windows (the step
// length about them is in core/passage_windows.h), the node crossing, the reduction of a
// perihelion direction into the orbit plane and the Runge-Kutta step over the twelve equations.
// Everything works on the program-wide state, so that a stopped check can be continued from
// exactly where it stopped.
#include <functional>

#include "core/pair_geometry.h"

namespace orv {

struct Point3 {
  double x = 0, y = 0, z = 0;
};

// Trail points of the last output point, taken before the output moves them: the window
// paints its old marks over with them.
struct PreviousMarks {
  Point3 centre;  // slot 0
  Point3 body;    // the tracked body
  Point3 com;     // slot 14
};

// How a running check shows itself. The loop calls them at the moments the measurement is
// made; a run-time error raised in them ends the loop like one of its own.
struct CheckDisplay {
  std::function<void()> nodePassage;        // AlfaUpl has just been measured
  std::function<void()> perihelionPassage;  // the passage is measured, trackers not yet reset
  std::function<void(const PreviousMarks&)> outputPoint;
  std::function<bool()> yield;  // serves the event loop; false ends the loop
};

// Longitude of the crossing between two successive longitudes (degrees): their mean, less 180
// when the step crossed 0 degrees. Not brought back into 0..360.
double LongitudeBetween(double before, double after);

// The given perihelion and node longitudes of a body in degrees: AlfaPpl0, AlfaUpl0 and the
// current measured values AlfaPpl, AlfaUpl set to them.
void SetReferenceLongitudes(int body);

// First perihelion window +/-45 degrees about AlfaPpl0, node window +/-dAlfa about AlfaUpl0.
void SetPassageWindows();

// The perihelion window AlfaPmin..AlfaPmax: +/-halfWidth degrees about a longitude, each end
// brought back into 0..360 once.
void SetPerihelionWindow(double longitude, double halfWidth);

// The angle in the orbit plane from the node of a point at the ecliptic longitude argPeri
// counted from the node, at the latitude bDeg (degrees, taken positive) and distance r, on an
// orbit inclined by BettaPl: slot 12 is the scratch point. Returns AlfaEclip(12).
double AngleInOrbitPlane(double argPeri, double bDeg, double r);

// The direction of the line (dx, dy, dz) from the centre to the body, rxy its projection on the
// X-Y plane, as the two-body equations take it: the sizes of its azimuth from the X axis (a
// right angle on the Y axis, where dY / dX is not defined) and of its elevation.
double PullAzimuth(double dx, double dy);
double PullElevation(double dz, double rxy);

// Newton's pull `force` on the body along that line, in components turned toward the centre.
Components PullTowardCentre(double alfa, double betta, double force, double dx, double dy, double dz);

// The accelerations of the two (DerivVector 7..12) under the pull f on the body: the centre's
// against it over the mass mCentre, the body's with it over the mass mBody.
void PullAccelerations(const Components& f, double mCentre, double mBody);

// Right-hand side of the two-body check: the Newtonian force between slot 0 and the tracked
// body Ipl, the centre's mass Mass(CentreBody), the body's Mass(Ipl) in the force and
// Mass(IplDat) in its inertia.
void TwoBodyDerivatives();

// Set-up of the state from the initial state of CentreBody and IplDat with the system
// velocity (km/s): current state of slots 0, Ipl, 14, 15, trails, the previous height and
// distance, the state vector, the reference energy and the trackers; StopFlag := 0. Ipl,
// IplDat, CentreBody and OrbCentre are set by the caller.
void TwoBodySetUpState();

// The integration loop: one Runge-Kutta step and the measurement per pass, an output point
// every NC0 steps. Returns at an output point when StopFlag = 1 or the yield says so; a
// run-time error propagates with the state as far as it got.
void TwoBodyCheckLoop(const CheckDisplay& display);

// The twelve equations' state from slot 0 (the centre) and the body: positions at 1..6,
// velocities at 7..12; and back into the two slots after a step.
void PairToStateVector(int body);
void StateVectorToPair(int body);

// The ascending node: the body's height z above the centre's plane passes from below it, or
// from exactly in it, to the other side. AlfaUpl is then the longitude between the last two,
// and the display is told. Leaves Zpl0 := z.
void NodeCrossing(double L, double z, const CheckDisplay& display);

// One classical Runge-Kutta step of the twelve equations in StateVector with the step h.
// `stageTimes` keeps Tstage at the time of each stage (the two-body check shows it);
// `twoBodySum` sums the increments as 2 K2 + K1 + 2 K3 + K4, else K1 + 2 K2 + 2 K3 + K4.
void RungeKutta12(double h, const std::function<void()>& derivatives, bool stageTimes, bool twoBodySum);

}  // namespace orv
