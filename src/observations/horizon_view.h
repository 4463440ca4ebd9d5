#pragma once
// Whether the observed body can have been seen on the current date: its topocentric azimuth
// and altitude from its geometric position (refracted when refraction is asked for), and the
// altitude of the Sun.

namespace orv {

// Moves the origin of the positions to the Earth (slot 3): the body and the Sun (0) become
// geocentric and the Earth sits at zero. The apparent place starts its geocentric place so.
void EarthAsOrigin(int body);

// On entry the heliocentric ecliptic positions of date of the Sun (0), the Earth (3) and the
// body Ipl, and the observer's geocentric equatorial vector in slot 12, with LMST in degrees.
// Leaves the horizon-frame positions of the body (and of the Sun, unless the Sun is the body)
// at their topocentric distances in X, Y, Z, the body's azimuth (from the south, in
// (-180, 180]) and altitude in Apl and Hpl, and clears VisibleFlag when the body is lower
// than HplMin or, with `sunTest`, the Sun higher than HsolMax. With `refraction` the altitudes
// are the apparent ones, the atmospheric refraction added to the geometric. Returns whether
// the date passes.
bool HorizonVisibility(bool sunTest, bool refraction);

}  // namespace orv
