#pragma once
// One step of the Earth-rotation window: the time scales of a date, the positions of the Sun,
// the Earth, the Moon and the chosen body, the chain of frames down to the observer's horizon,
// the geometry of eclipses and transits, sunrise and sunset, and the step records. The window
// calls the stages in their order inside one error trap; what a stage shows or draws goes
// through EclipseView, so the numbers need no window.
//
// Body slots: 0 the Sun, 3 the Earth, Ipl the chosen body (11 the Moon), 11 the Moon, 12 the
// observer, 13 the centre of the Earth's umbra at the Moon's distance, 14 the offset of the
// Earth-Moon barycentre from the Earth's centre, 15 the zero origin, 16..21 copies of the Sun
// for the step records, 30..37 the limb points of the eclipse's centre body.
#include <cstdint>
#include <string>

#include "platform/arrays.h"

namespace orv {

enum class EarthSource { None, New0, JPL0, JPL2, Qel0, Tables };

// What the window's options say for a step.
struct EclipseOptions {
  EarthSource source = EarthSource::None;
  bool moonPerturbations = true;    // "+dLl"
  bool planetPerturbations = true;  // "+dLp"
  bool lunarMode = false;           // "Луны", else "Солнца"
  bool localTimeByUt = false;       // "ut", else "et"
  bool refraction = true;           // "+Рефракция"
  bool noRefractionTest = false;    // "++Test"
  bool timeYerFile = false;         // "+File TimeYer"
  bool paramFile = false;           // "+File Param"
  bool tables() const { return source == EarthSource::Tables; }
};

// The window's own values that the stages keep from step to step (zero when it loads).
struct EclipseWindow {
  Arr<double, 38> Ltopo{}, Btopo{}, Atopo{}, Htopo{};
  Arr<double, 38> AtopoPrev{}, HtopoPrev{}, LtopoPrev{}, BtopoPrev{};
  Arr<double, 13> AngRadius{};
  double DecSecant = 0, AltSecant = 0, LimbAngle = 0;
  double TableMeridian = 0;
  int16_t CalendarModeSaved = 0;
  double HoursSaved = 0;
  bool overlap = false;  // the body's disc touched the Sun's at the last step
};

// Where a step shows and draws. Grid rows 0..8 are "ГЕО ЭКЛ J2000", "+Аберр. источн.",
// "+Аберр. приемн.", "J2000 -> JD", "ГЕО ЭКВ", "+Нутация", "ТОПО ЭКВ", "ТОПО ГОР" and
// "+Рефракция"; values in degrees as computed.
class EclipseView {
 public:
  virtual ~EclipseView() = default;
  virtual void GridRow(int row, double sunL, double bodyL, double sunB, double bodyB) = 0;
  virtual void SiderealTimes(const std::string& gmst, const std::string& lmst) = 0;
  virtual void SolarHourAngle(const std::string& tsol) = 0;
  virtual void Sunrise(const std::string& time) = 0;
  virtual void Sunset(const std::string& time) = 0;
  virtual void DrawHelioTrail(int k) = 0;
  virtual void DrawHelioSightLines(int k) = 0;
  virtual void KeepHelioEarth() = 0;  // the Earth's end of the sight lines, after both of them
  virtual void DrawHorizonBodies() = 0;
  virtual void DrawSunMarks() = 0;
  virtual void DrawPlanetMarks() = 0;
  virtual void DrawUmbraMarks() = 0;
  virtual void DrawDlDbAxes() = 0;
  virtual void DrawSunRim() = 0;
};

// Two-digit hours, minutes and seconds of HMSh, HMSm, HMSs joined by colons.
std::string HmsText();

// The slots a step carries from the heliocentric positions to the horizon, each once: the Sun,
// the chosen body and, in lunar mode, the Moon, which is that mode's centre whatever the body.
struct FollowedSlots {
  int16_t k[3] = {};
  int n = 0;
  const int16_t* begin() const { return k; }
  const int16_t* end() const { return k + n; }
};
FollowedSlots Followed(const EclipseOptions& o);

// Time scales of the date in JD (UT). First JDut, the UT line and the local time by UT in
// TxtLines(1) (calendar 0 from hour 0); then JDet1 and JDet2, each by its ET-UT model or by
// typed minutes; then the local times by ET2 in TxtLines 2, 4, 5, leaving JD = JDrun = JDet1.
std::string EclipseUniversalTime();
// ET - UT of model m (1: JDet1, 2: JDet2) into DeltaT and the ephemeris date. Returns the
// minutes, truncated to six decimals, that the window shows when the model gave them.
double EclipseEphemerisTime(int m, bool typed, double typedMinutes);
void EclipseLocalTimes();

// The accumulated general precession from the year -388 and from J2000 to JD, degrees
// truncated to four decimals (the theories show it).
void DisplayedPrecession(double& fromAntiquity, double& fromJ2000);

// Moves the DE405 block in memory to the one holding JDrun: the next block when the date has
// just left the one in memory, else a new positioning. Raises when no DE405 file is open or
// no block holds the date.
void EnsureDe405Block();

// Positions of the Sun, the Earth, the Moon and the chosen body for the source: heliocentric
// in slots 0, 3, 11 and Ipl, geocentric longitudes, latitudes, distances and light times.
void EclipsePositions(const EclipseOptions& o);

// The table's geocentric longitudes and latitudes (Lobj, Bobj of the followed slots) at the
// distances of the positions, made heliocentric.
void EclipseTablePlaces(const EclipseOptions& o);

// The chain from the heliocentric positions to the observer's equator, filling grid rows 0..6,
// the sidereal times, the umbra and the window's topocentric values.
void EclipseChain(EclipseWindow& w, const EclipseOptions& o, EclipseView& view);

// Horizon, refraction, sunrise and sunset, the disc pictures and the overlap test; then the
// step records.
void EclipseSky(EclipseWindow& w, const EclipseOptions& o, EclipseView& view);

// Whether the Sun's ecliptic longitude L (degrees) lies strictly within one degree of an
// equinox or solstice point.
bool NearCardinalPoint(double L);

// Azimuth (from the south, in (-180, 180]) and altitude of slot i from its right ascension
// and declination; leaves the hour angle in TAU.
void ObjectHorizon(EclipseWindow& w, int16_t i);

// The four procedures of the chain's links, for the followed slots.
void SourceAberration(const FollowedSlots& f);
void ReceiverAberration(const FollowedSlots& f);
void NutateSunAndBody(const FollowedSlots& f);
void GeoToTopocentric(const FollowedSlots& f);

}  // namespace orv
