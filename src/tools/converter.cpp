#include "tools/converter.h"

#include <cmath>

#include "core/angles.h"
#include "core/ettime.h"
#include "core/horizon.h"
#include "core/kepler.h"
#include "core/lunar.h"
#include "core/masses.h"
#include "core/precession.h"
#include "core/rotations.h"
#include "core/state.h"
#include "core/theories.h"
#include "platform/errors.h"

namespace orv {

namespace {
constexpr int16_t kEarth = 3, kMoon = 10, kTyped = 11, kObserver = 12, kEarthCopy = 13, kMoonVector = 14, kZero = 15,
                  kObserverEcl = 16, kObserverEquJ2000 = 22, kEarthJ2000 = 23, kObserverEclJ2000 = 26,
                  kLunarSeries = 11;
constexpr double kEarthRadius = 6378140.0;

void Copy(int16_t to, int16_t from) {
  S.X[to] = S.X[from];
  S.Y[to] = S.Y[from];
  S.Z[to] = S.Z[from];
}

void Apply(int16_t slot) {
  S.BodyIndex = slot;
  ApplyMatrixToPosition();
}

double Centuries(double jd) { return (jd - S.J2000) / 36525; }
}  // namespace

int16_t ConverterOriginSlot(ConverterOrigin origin) {
  switch (origin) {
    case ConverterOrigin::Geo:
      return kEarth;
    case ConverterOrigin::Topo:
      return kZero;
    default:
      return 0;
  }
}

ConverterTimes PlaceConverterSource(ConverterScene& scene) {
  ConverterTimes t;
  S.JDut = S.JD;
  t.deltaT = DeltaTQuadratic();
  S.DeltaT = t.deltaT;
  S.JDet1 = S.JDut + t.deltaT / 24 / 3600;

  SetMassesDE405();
  scene.X[0] = scene.Y[0] = scene.Z[0] = 0;
  S.X[0] = S.Y[0] = S.Z[0] = 0;

  // The Earth-Moon barycentre by JPL0 at the ephemeris time, turned to the ecliptic of date.
  S.JD = S.JDet1;
  S.BodyIndex = kEarth;
  ElementsJPL0();
  ElementsToPosition();
  S.JD = S.JDut;
  EclipticPrecessionMatrix(0, Centuries(S.JD));
  Apply(kEarth);

  // The Moon by the short lunar series; the Earth is moved from the barycentre away from it.
  S.JD = S.JDet1;
  MoonShortSeries(Centuries(S.JDet1));
  S.Lobj[kMoon] = S.Lobj[kLunarSeries];
  S.Bobj[kMoon] = S.Bobj[kLunarSeries];
  const double r = S.Rik[kEarth][kLunarSeries];
  const double d = r * Div(S.Mass[11], S.Mass[kEarth]);
  SphericalToCartesian(kMoonVector, S.Lobj[kMoon], S.Bobj[kMoon], d);
  S.X[kEarth] -= S.X[kMoonVector];
  S.Y[kEarth] -= S.Y[kMoonVector];
  S.Z[kEarth] -= S.Z[kMoonVector];
  scene.X[kEarth] = S.X[kEarth];
  scene.Y[kEarth] = S.Y[kEarth];
  scene.Z[kEarth] = S.Z[kEarth];
  SphericalToCartesian(kMoon, S.Lobj[kMoon], S.Bobj[kMoon], r);
  S.X[kMoon] += S.X[kEarth];
  S.Y[kMoon] += S.Y[kEarth];
  S.Z[kMoon] += S.Z[kEarth];
  scene.X[kMoon] = S.X[kMoon];
  scene.Y[kMoon] = S.Y[kMoon];
  scene.Z[kMoon] = S.Z[kMoon];
  SphericalToCartesian(kMoonVector, S.Lobj[kMoon], S.Bobj[kMoon], 2.5);

  // Sidereal time and the observer on a spherical Earth.
  double g = GreenwichSiderealHours(S.JDut - 2400000.5);
  S.GMST = ReduceIntoTurn(g, 24);
  t.gmst = S.GMST;
  S.LMST = SubtractTurnIfAbove(S.GMST + S.ObsL / 15, 24);
  t.lmstHours = S.LMST;
  S.LMST = 15 * S.LMST;
  SphericalToCartesian(kObserver, S.LMST, S.ObsB, kEarthRadius);
  Copy(kObserverEcl, kObserver);
  S.BodyIndex = kObserverEcl;
  EquatorialToEcliptic(Centuries(S.JDet1));

  // Copies referred to J2000.
  S.X[kEarthCopy] = scene.X[kEarth];
  S.Y[kEarthCopy] = scene.Y[kEarth];
  S.Z[kEarthCopy] = scene.Z[kEarth];
  Copy(kEarthJ2000, kEarthCopy);
  Copy(kObserverEquJ2000, kObserver);
  Copy(kObserverEclJ2000, kObserverEcl);
  S.JD = S.JDut;
  const double T0 = Centuries(S.JD);
  EclipticPrecessionMatrix(T0, 0);
  Apply(kEarthJ2000);
  Apply(kObserverEclJ2000);
  EquatorialPrecessionMatrix(T0, 0);
  Apply(kObserverEquJ2000);
  return t;
}

void PlaceConverterPlanet(ConverterScene& scene, int body) {
  S.JD = S.JDet1;
  S.BodyIndex = static_cast<int16_t>(body);
  ElementsJPL0();
  ElementsToPosition();
  S.JD = S.JDut;
  EclipticPrecessionMatrix(0, Centuries(S.JD));
  Apply(static_cast<int16_t>(body));
  scene.X[body] = S.X[body];
  scene.Y[body] = S.Y[body];
  scene.Z[body] = S.Z[body];
}

void KeepConverterGeometry(ConverterScene& scene) {
  for (int k = 0; k <= 26; ++k) {
    scene.wx[k] = S.X[k];
    scene.wy[k] = S.Y[k];
    scene.wz[k] = S.Z[k];
  }
  scene.LMST = S.LMST;
  scene.JDut = S.JDut;
  scene.ObsB = S.ObsB;
  scene.set = true;
}

void RestoreConverterGeometry(const ConverterScene& scene) {
  for (int16_t k : {kObserver, kEarthCopy, kZero, kObserverEcl, kObserverEquJ2000, kEarthJ2000, kObserverEclJ2000}) {
    S.X[k] = scene.wx[k];
    S.Y[k] = scene.wy[k];
    S.Z[k] = scene.wz[k];
  }
  S.LMST = scene.LMST;
  S.JDut = scene.JDut;
  S.ObsB = scene.ObsB;
}

void CanonicalToTarget(const ConverterScene& scene, const ConverterSystem& sys, int object) {
  const auto p = static_cast<int16_t>(object);
  for (int16_t k : {int16_t{0}, kEarth, p}) {
    S.X[k] = scene.X[k];
    S.Y[k] = scene.Y[k];
    S.Z[k] = scene.Z[k];
  }
  S.JD = S.JDut;
  const double T = Centuries(S.JD);
  if (sys.j2000) {
    EclipticPrecessionMatrix(T, 0);
    Apply(kEarth);
    if (p != kEarth) Apply(p);
  }
  // The ecliptic and the equator are always related by the obliquity of the date.
  if (sys.plane != ConverterPlane::Ecliptic) {
    S.BodyIndex = kEarth;
    EclipticToEquatorial(T);
    if (p != kEarth) {
      S.BodyIndex = p;
      EclipticToEquatorial(T);
    }
  }
  if (sys.origin != ConverterOrigin::Helio) {
    S.X[0] = -S.X[kEarth];
    S.Y[0] = -S.Y[kEarth];
    S.Z[0] = -S.Z[kEarth];
    if (p != 0) {
      S.X[p] -= S.X[kEarth];
      S.Y[p] -= S.Y[kEarth];
      S.Z[p] -= S.Z[kEarth];
    }
    S.X[kEarth] = S.Y[kEarth] = S.Z[kEarth] = 0;
  }
  if (sys.origin != ConverterOrigin::Topo) return;

  // The observer's offset: its X and Y parts scaled by the cosine of the object's geocentric
  // latitude, its Z part in full.
  RelativeSpherical(kEarth, p);
  const double c = std::cos(S.BettaEclip / S.kUgol);
  int16_t o;
  if (sys.plane == ConverterPlane::Ecliptic)
    o = sys.j2000 ? kObserverEclJ2000 : kObserverEcl;
  else
    o = sys.j2000 ? kObserverEquJ2000 : kObserver;
  S.X[p] -= c * S.X[o];
  S.Y[p] -= c * S.Y[o];
  S.Z[p] -= S.Z[o];

  if (sys.plane != ConverterPlane::Horizon) return;
  RelativeSpherical(kZero, p);
  const double R = S.Rpl;
  S.Lobj[p] = S.AlfaEclip[p];
  S.Bobj[p] = S.BettaEclip;
  S.TAU = S.LMST - S.Lobj[p];
  EquatorialToHorizontalXYZ(p);
  RelativeSpherical(kZero, p);
  SphericalToCartesian(p, S.AlfaEclip[p], S.BettaEclip, R);
}

void TypedPointToCanonical(ConverterScene& scene, const ConverterSystem& sys, double L, double B, double R) {
  if (sys.origin == ConverterOrigin::Topo) {
    if (sys.plane == ConverterPlane::Horizon) {
      // The typed longitude and latitude are azimuth (from the south) and altitude.
      S.Apl = L;
      S.Hpl = B;
      HorizontalToEquatorialXYZ(kTyped);
      RelativeSpherical(kZero, kTyped);
      S.TAU = S.AlfaEclip[kTyped];
      const double alpha = AddTurnIfNegative(S.LMST - S.TAU, 360);
      S.Lobj[kTyped] = alpha;
      B = S.BettaEclip;
      SphericalToCartesian(kTyped, alpha, B, R);
    }
    const double c = std::cos(B / S.kUgol);
    int16_t o;
    if (sys.plane == ConverterPlane::Ecliptic)
      o = sys.j2000 ? kObserverEclJ2000 : kObserverEcl;
    else
      o = sys.j2000 ? kObserverEquJ2000 : kObserver;
    S.X[kTyped] += c * S.X[o];
    S.Y[kTyped] += c * S.Y[o];
    S.Z[kTyped] += S.Z[o];
  }
  S.JD = S.JDut;
  const double T = Centuries(S.JD);
  if (sys.plane != ConverterPlane::Ecliptic) {
    S.BodyIndex = kTyped;
    EquatorialToEcliptic(T);
  }
  if (sys.origin != ConverterOrigin::Helio) {
    const int16_t e = sys.j2000 ? kEarthJ2000 : kEarthCopy;
    S.X[kTyped] += S.X[e];
    S.Y[kTyped] += S.Y[e];
    S.Z[kTyped] += S.Z[e];
  }
  if (sys.j2000) {
    EclipticPrecessionMatrix(0, T);
    Apply(kTyped);
  }
  scene.X[kTyped] = S.X[kTyped];
  scene.Y[kTyped] = S.Y[kTyped];
  scene.Z[kTyped] = S.Z[kTyped];
}

}  // namespace orv
