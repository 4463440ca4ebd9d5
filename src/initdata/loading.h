#pragma once
// Loading orbit parameters, masses and the epoch from an element theory or from the DE405
// ephemeris, for the date of the start window.
#include <cstdint>

namespace orv {

enum class OrbitSource { New0, JPL0, Qel0, JPL2, File, Screen };

// The steps of every loading after the date was read into Year0, Month0, Day0 and converted
// to its Julian date jd: the Julian dates, ET-UT, and kodMoon. Returns the Julian date in UT.
double BeginLoading(double jd, OrbitSource source, bool earthMoon);

// The branches of the three element theories (New0, JPL0, Qel0), with the Moon copied into
// object 10 in Earth-Moon mode and the default tenth object otherwise.
void LoadTheory(OrbitSource source);

// The DE405 branch: elements of JPL0, state vectors from the ephemeris. Returns false when
// the ephemeris did not serve the date (it has shown its message); nothing is computed then.
bool LoadJpl2(double jdUt);

// Object 10 becomes a copy of the Moon, whose angles are reduced to one revolution first.
void CopyMoonToObject10();
// The tenth object "Ксена" of the theory sources.
void SetDefaultObject10();
// V0sr = R0sr W0sr of bodies 1..NT, after every loading.
void SetMeanSpeeds();

}  // namespace orv
