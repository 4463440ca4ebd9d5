#include "earthrot/eclipse.h"

#include <cmath>

#include "core/angles.h"
#include "core/calendar.h"
#include "core/de405.h"
#include "core/ettime.h"
#include "core/horizon.h"
#include "core/kepler.h"
#include "core/lunar.h"
#include "core/precession.h"
#include "core/rotations.h"
#include "core/state.h"
#include "core/theories.h"
#include "earthrot/step_records.h"
#include "observations/perturbations.h"
#include "platform/errors.h"
#include "platform/numtext.h"

namespace orv {

namespace {
constexpr int16_t kSun = 0, kEarth = 3, kMoon = 11, kObserver = 12, kUmbra = 13, kBarycentre = 14, kZero = 15,
                  kFirstLimb = 30;
constexpr int16_t kFileOpen = 10;
constexpr double kEarthRadius = 6378140.0;

int16_t Body() {
  if (S.Ipl < 0 || S.Ipl > kMoon) Raise(kErrSubscript, "no such body");
  return static_cast<int16_t>(S.Ipl);
}

// A value too large for six decimals is an overflow, not an "inf" on the screen or in a file.
double Six(double v) { return Finite(Fix6(v)); }

void Copy6(int16_t to, int16_t from, double k = 1) {
  S.X[to] = k * S.X[from];
  S.Y[to] = k * S.Y[from];
  S.Z[to] = k * S.Z[from];
}

// The reader reports its failures by its own message and StopFlag; here they end the pass.
void Interpolate(int32_t body) {
  const int16_t before = S.StopFlag;
  S.StopFlag = 0;
  DE405Interpolate(body, 1);
  if (S.StopFlag != 0) Raise(kErrInvalidFileFormat, "DE405 interpolation failed");
  S.StopFlag = before;
}

// Position and velocity of BodyIndex by an element theory at its instant.
void PositionsBy(void (*elements)(), double jd) {
  S.JD = jd;
  elements();
  ElementsToPosition();
  ElementsToVelocity();
}
void PositionsNew0() { PositionsBy(ElementsNew0, S.JDet1); }
void PositionsJpl0() { PositionsBy(ElementsJPL0, S.JDet1); }
void PositionsQel0() { PositionsBy(ElementsQel0Plus, S.JDut); }

void PositionsBySource(EarthSource s) {
  switch (s) {
    case EarthSource::New0:
      PositionsNew0();
      break;
    case EarthSource::JPL0:
      PositionsJpl0();
      break;
    case EarthSource::Qel0:
    case EarthSource::Tables:
      PositionsQel0();
      break;
    default:
      Raise(kErrInvalidCall, "no theory chosen");
  }
}

void Angles(int16_t from, int16_t k) {
  RelativeSpherical(from, k);
  S.Lobj[k] = S.AlfaEclip[k];
  S.Bobj[k] = S.BettaEclip;
}
}  // namespace

FollowedSlots Followed(const EclipseOptions& o) {
  FollowedSlots f;
  const int16_t p = Body();
  f.k[f.n++] = kSun;
  if (p != kSun) f.k[f.n++] = p;
  if (o.lunarMode && p != kMoon) f.k[f.n++] = kMoon;
  return f;
}

std::string HmsText() { return Format(S.HMSh, "00") + ":" + Format(S.HMSm, "00") + ":" + Format(S.HMSs, "00"); }

std::string EclipseUniversalTime() {
  S.JDut = S.JD;
  S.CalendarMode = 0;
  S.Hour0 = 0;
  JdToDmyOrRaise(S.JDut);
  DayFractionToHMS(S.CalDay);
  std::string era = "н.э.";
  int32_t year = S.CalYear;
  if (S.CalYear < 1) {
    era = "до н.э.";
    year = -S.CalYear + 1;
  }
  const std::string line = "ut=" + HmsText() + "-" + Format(Fix(S.CalDay), "00") + "." + Format(S.CalMonth, "00") +
                           "." + CStr(year) + " г. " + era;
  S.TextBuf = era;
  JdToDmyOrRaise(S.JDut + S.ObsL / 15 / 24);
  DayFractionToHMS(S.CalDay);
  S.TxtLines[1] = "LTut  =" + HmsText();
  return line;
}

double EclipseEphemerisTime(int m, bool typed, double typedMinutes) {
  S.DeltaT = Finite(typed ? typedMinutes * 60 : EtMinusUt(static_cast<int16_t>(m), S.JDut));
  (m == 1 ? S.JDet1 : S.JDet2) = Finite(S.JDut + S.DeltaT / 24 / 3600);
  return Six(S.DeltaT / 60);
}

void EclipseLocalTimes() {
  JdToDmyOrRaise(S.JDet2);
  DayFractionToHMS(S.CalDay);
  S.TxtLines[5] = "UTet2=" + HmsText();
  JdToDmyOrRaise(S.JDet2 + S.ObsL / 15 / 24);
  S.TxtLines[4] = "DMY= " + Format(Fix(S.CalDay), "00") + "." + Format(S.CalMonth, "00") + "." +
                  Format(S.CalYear, "0000");
  DayFractionToHMS(S.CalDay);
  S.TxtLines[2] = "LTet2=" + HmsText();

  S.JD = S.JDet1;
  S.JDrun = S.JDet1;
}

void DisplayedPrecession(double& fromAntiquity, double& fromJ2000) {
  auto p = [](double T0) {
    const double T1 = (S.JD - S.J2000) / 36525, t = T1 - T0;
    return ((5029.0966 + 2.22226 * T0 - 0.000042 * T0 * T0) * t + (1.11113 - 0.000042 * T0) * t * t -
            0.000006 * t * t * t) /
           3600;
  };
  // 1 January of the year -388 at noon, Julian calendar.
  S.Prec = Finite(p((1579341.0 - S.J2000) / 36525));
  fromAntiquity = Fix(Finite(10000 * S.Prec)) / 10000;
  fromJ2000 = Fix(Finite(10000 * p(0))) / 10000;
}

void EnsureDe405Block() {
  if (S.FileState != kFileOpen || S.De405Coef.size() < 3) Raise(kErrBadFileNumber, "no DE405 file is open");
  if (S.JDrun >= S.De405JD1 && S.JDrun < S.De405JD2) return;
  if (S.JDrun >= S.De405JD2 && S.JDrun < S.De405JD2 + 32) {
    ReadNextDE405Block();
  } else {
    // Backward runs and steps longer than a block: position on the date afresh.
    S.JD = S.JDrun;
    LoadDE405Block();
  }
  if (!(S.JDrun >= S.De405JD1 && S.JDrun < S.De405JD2)) Raise(kErrInvalidFileFormat, "no DE405 block for the date");
}

void EclipsePositions(const EclipseOptions& o) {
  const int16_t p = Body();
  const double mu = Div(S.Mass[kMoon], S.Mass[kEarth]);
  const bool de405 = o.source == EarthSource::JPL2;

  if (de405) {
    EnsureDe405Block();
    Interpolate(kSun);
    Interpolate(kEarth);
    Interpolate(kMoon);
    if (p != kMoon) Interpolate(p);
    Angles(kZero, kMoon);
    S.Rik[kEarth][kMoon] = std::sqrt(S.X[kMoon] * S.X[kMoon] + S.Y[kMoon] * S.Y[kMoon] + S.Z[kMoon] * S.Z[kMoon]);
    // The barycentre offset toward the Moon, as the element theories leave it.
    Copy6(kBarycentre, kMoon, mu);
    auto shift = [&](auto& a) {
      a[kEarth] -= mu * a[kMoon];
      a[kMoon] += a[kEarth];
      a[kEarth] -= a[kSun];
      a[kMoon] -= a[kSun];
      if (p != kMoon) a[p] -= a[kSun];
    };
    shift(S.X);
    shift(S.Y);
    shift(S.Z);
    shift(S.VX);
    shift(S.VY);
    shift(S.VZ);
    if (p == kSun) S.X[p] = S.Y[p] = S.Z[p] = S.VX[p] = S.VY[p] = S.VZ[p] = 0;
  }

  S.BodyIndex = kSun;
  S.X[kSun] = S.Y[kSun] = S.Z[kSun] = 0;
  S.VX[kSun] = S.VY[kSun] = S.VZ[kSun] = 0;

  S.JD = S.JDut;
  for (int16_t b = 1; b <= 9; ++b) {
    S.BodyIndex = b;
    ElementsQel0Plus();
  }

  if (!de405) {
    if (o.source == EarthSource::New0) {
      MoonShortSeries((S.JDet1 - S.J2000) / 36525);
      SphericalToCartesian(kMoon, S.Lobj[kMoon], S.Bobj[kMoon], S.Rik[kEarth][kMoon]);
    } else {
      S.BodyIndex = kMoon;
      S.kodBary = 0;
      S.kodMoon = 1;
      if (o.source == EarthSource::JPL0) {
        PositionsJpl0();
        EclipticPrecessionMatrix((S.JD - S.J2000) / 36525, 0);
        S.BodyIndex = kMoon;
        ApplyMatrixToPosition();
      } else {
        PositionsQel0();
      }
      Angles(kZero, kMoon);
      S.Rik[kEarth][kMoon] = S.Rpl;
      if (o.moonPerturbations) {
        MoonPerturbations();
        SphericalToCartesian(kMoon, S.Lobj[kMoon], S.Bobj[kMoon], S.Rik[kEarth][kMoon]);
      }
    }
    SphericalToCartesian(kBarycentre, S.Lobj[kMoon], S.Bobj[kMoon], S.Rik[kEarth][kMoon] * mu);
    // The Moon's orbit about the Earth is the only one computed about the Earth.
    S.kodMoon = 0;

    S.BodyIndex = kEarth;
    PositionsBySource(o.source);
    S.X[kEarth] -= S.X[kBarycentre];
    S.Y[kEarth] -= S.Y[kBarycentre];
    S.Z[kEarth] -= S.Z[kBarycentre];

    S.X[kMoon] += S.X[kEarth];
    S.Y[kMoon] += S.Y[kEarth];
    S.Z[kMoon] += S.Z[kEarth];
    S.VX[kMoon] = S.VX[kEarth];
    S.VY[kMoon] = S.VY[kEarth];
    S.VZ[kMoon] = S.VZ[kEarth];
  }

  Angles(kSun, kEarth);
  S.Rik[kSun][kEarth] = S.Rpl;
  if (o.planetPerturbations) {
    S.BodyIndex = kEarth;
    PlanetPerturbations(false);
    SphericalToCartesian(kEarth, S.Lobj[kEarth], S.Bobj[kEarth], S.Rik[kSun][kEarth]);
  }

  // The Sun as the chosen body stays at the origin.
  if (p != kMoon && p != kSun) {
    S.BodyIndex = p;
    if (!de405) PositionsBySource(o.source);
    Angles(kSun, p);
    S.Rik[kSun][p] = S.Rpl;
    if (o.planetPerturbations) {
      PlanetPerturbations(false);
      SphericalToCartesian(p, S.Lobj[p], S.Bobj[p], S.Rik[kSun][p]);
    }
  }

  S.JD = S.JDut;
  for (int16_t k : Followed(o)) {
    S.BodyIndex = k;
    Angles(kEarth, k);
    S.Rik[kEarth][k] = S.Rpl;
    S.Tik[kEarth][k] = S.Rpl / S.Vsv;
  }
  S.BodyIndex = p;
}

void EclipseTablePlaces(const EclipseOptions& o) {
  const FollowedSlots f = Followed(o);
  for (int16_t k : f) SphericalToCartesian(k, S.Lobj[k], S.Bobj[k], S.Rik[kEarth][k]);
  S.X[kEarth] = S.Y[kEarth] = S.Z[kEarth] = 0;
  for (int16_t k : f) {
    if (k == kSun) continue;
    S.X[k] -= S.X[kSun];
    S.Y[k] -= S.Y[kSun];
    S.Z[k] -= S.Z[kSun];
  }
  Copy6(kEarth, kSun, -1);
  S.X[kSun] = S.Y[kSun] = S.Z[kSun] = 0;
}

// The Sun rests at the origin of the positions: only the bodies move during the light time.
void SourceAberration(const FollowedSlots& f) {
  for (int16_t p : f) {
    if (p == kSun) continue;
    const double x0 = S.X[p], y0 = S.Y[p], z0 = S.Z[p];
    for (int pass = 0; pass < 3; ++pass) {
      const double tau = S.Tik[kEarth][p];
      S.X[p] = x0 - S.VX[p] * tau;
      S.Y[p] = y0 - S.VY[p] * tau;
      S.Z[p] = z0 - S.VZ[p] * tau;
      RelativeSpherical(kEarth, p);
      S.Tik[kEarth][p] = S.Rpl / S.Vsv;
    }
    S.Lobj[p] = S.AlfaEclip[p];
    S.Bobj[p] = S.BettaEclip;
  }
}

void ReceiverAberration(const FollowedSlots& f) {
  for (int16_t k : f) {
    S.X[k] += S.VX[kEarth] * S.Tik[kEarth][k];
    S.Y[k] += S.VY[kEarth] * S.Tik[kEarth][k];
    S.Z[k] += S.VZ[kEarth] * S.Tik[kEarth][k];
    Angles(kEarth, k);
  }
}

void NutateSunAndBody(const FollowedSlots& f) {
  const double T = (S.JD - S.J2000) / 36525;
  for (int16_t k : f) {
    ApplyNutation(T, S.X[k], S.Y[k], S.Z[k], 0);
    Angles(kEarth, k);
  }
}

void GeoToTopocentric(const FollowedSlots& f) {
  double g = GreenwichSiderealHours(S.JDet2 - 2400000.5);
  S.GMST = ReduceIntoTurn(g, 24);
  // The sum is brought into the day from either side: west of Greenwich it can fall below 0, and
  // the box and the hour angles of the horizon want a proper sidereal time.
  S.LMST = IntoTurnOnce(S.GMST + S.ObsL / 15, 24);
  S.LMST *= 15;
  SphericalToCartesian(kObserver, S.LMST, S.ObsB, kEarthRadius);
  auto topocentric = [](int16_t k) {
    S.X[k] -= S.X[kObserver];
    S.Y[k] -= S.Y[kObserver];
    S.Z[k] -= S.Z[kObserver];
    Angles(kZero, k);
    S.Rik[kObserver][k] = S.Rpl;
  };
  for (int16_t k : f) topocentric(k);
  topocentric(kUmbra);
}

void EclipseChain(EclipseWindow& w, const EclipseOptions& o, EclipseView& view) {
  const int16_t p = Body();
  const FollowedSlots f = Followed(o);
  const bool theories = !o.tables();

  // Heliocentric picture.
  for (int16_t k : {kSun, kEarth, p}) {
    S.BodyIndex = k;
    view.DrawHelioTrail(k);
  }
  for (int16_t k : {kSun, p}) {
    S.BodyIndex = k;
    view.DrawHelioSightLines(k);
  }
  view.KeepHelioEarth();

  // Geocentric, the Sun taken as the origin of the incoming frame.
  for (int16_t k : f) {
    if (k == kSun) continue;
    S.X[k] -= S.X[kEarth];
    S.Y[k] -= S.Y[kEarth];
    S.Z[k] -= S.Z[kEarth];
  }
  Copy6(kSun, kEarth, -1);
  S.X[kEarth] = S.Y[kEarth] = S.Z[kEarth] = 0;

  const double T = (S.JD - S.J2000) / 36525;
  if (theories) {
    view.GridRow(0, S.Lobj[kSun], S.Lobj[p], S.Bobj[kSun], S.Bobj[p]);
    SourceAberration(f);
    view.GridRow(1, S.Lobj[kSun], S.Lobj[p], S.Bobj[kSun], S.Bobj[p]);
    ReceiverAberration(f);
    view.GridRow(2, S.Lobj[kSun], S.Lobj[p], S.Bobj[kSun], S.Bobj[p]);
    if (o.source != EarthSource::New0) {
      EclipticPrecessionMatrix(0, T);
      for (int16_t k : f) {
        S.BodyIndex = k;
        ApplyMatrixToPosition();
      }
      for (int16_t k : f) Angles(kEarth, k);
    }
  }
  view.GridRow(3, S.Lobj[kSun], S.Lobj[p], S.Bobj[kSun], S.Bobj[p]);

  S.CardinalPointFlag = 0;
  if (o.timeYerFile) {
    S.Lobj[16] = S.Lobj[kSun];
    S.Bobj[16] = S.Bobj[kSun];
    if (NearCardinalPoint(S.Lobj[16])) S.CardinalPointFlag = 1;
  }

  for (int16_t k : f) {
    S.BodyIndex = k;
    EclipticToEquatorial(T);
    Angles(kEarth, k);
    S.Rik[kEarth][k] = S.Rpl;
    S.Rik[kObserver][k] = S.Rpl;
  }
  view.GridRow(4, S.Lobj[kSun], S.Lobj[p], S.Bobj[kSun], S.Bobj[p]);

  if (theories) {
    NutateSunAndBody(f);
    view.GridRow(5, S.Lobj[kSun], S.Lobj[p], S.Bobj[kSun], S.Bobj[p]);
  }

  // The Earth's umbra at the Moon's distance, opposite the Sun.
  S.Lobj[17] = S.Lobj[kSun];
  S.Bobj[17] = S.Bobj[kSun];
  S.Lobj[kUmbra] = AddTurnIfNegative(S.Lobj[kSun] - 180, 360);
  S.Bobj[kUmbra] = -S.Bobj[kSun];
  SphericalToCartesian(kUmbra, S.Lobj[kUmbra], S.Bobj[kUmbra], S.Rik[kEarth][kMoon]);
  const double theta = std::atan(Div((S.Dpl[kSun] - S.Dpl[kEarth]) / 2, S.Rik[kEarth][kSun]));
  S.Dpl[kUmbra] = S.Dpl[kEarth] - 2 * S.Rik[kEarth][kMoon] * std::tan(theta);
  w.AngRadius[kUmbra] = std::atan(Div(S.Dpl[kUmbra] / 2, S.Rik[kEarth][kMoon])) * S.kUgol;

  GeoToTopocentric(f);
  DayFractionToHMS(S.GMST / 24);
  const std::string gmst = HmsText();
  DayFractionToHMS(S.LMST / 15 / 24);
  view.SiderealTimes(gmst, HmsText());
  view.GridRow(6, S.Lobj[kSun], S.Lobj[p], S.Bobj[kSun], S.Bobj[p]);

  for (int16_t k : f) {
    w.Ltopo[k] = S.Lobj[k];
    w.Btopo[k] = S.Bobj[k];
  }
  w.Ltopo[kUmbra] = S.Lobj[kUmbra];
  w.Btopo[kUmbra] = S.Bobj[kUmbra];
  S.Lobj[18] = S.Lobj[kSun];
  S.Bobj[18] = S.Bobj[kSun];
  for (int k = 0; k <= 13; ++k) w.Ltopo[k] = SubtractTurnIfAbove350(w.Ltopo[k]);
  for (int16_t k : f) w.AngRadius[k] = std::atan(Div(S.Dpl[k] / 2, S.Rik[kObserver][k])) * S.kUgol;
}

bool NearCardinalPoint(double L) {
  return L > 359 || L < 1 || (L > 89 && L < 91) || (L > 179 && L < 181) || (L > 269 && L < 271);
}

void ObjectHorizon(EclipseWindow& w, int16_t i) {
  S.TAU = AddTurnIfNegative(S.LMST - S.Lobj[i], 360);
  EquatorialToHorizontalXYZ(i);
  RelativeSpherical(kZero, i);
  w.Atopo[i] = SubtractTurnIfAboveHalf(S.AlfaEclip[i], 360);
  w.Htopo[i] = S.BettaEclip;
}

void EclipseSky(EclipseWindow& w, const EclipseOptions& o, EclipseView& view) {
  const int16_t p = Body();
  const FollowedSlots f = Followed(o);
  const int16_t c = o.lunarMode ? kMoon : kSun;

  // Eight points on the limb of the centre body, as plane offsets.
  w.DecSecant = Div(1, std::cos(w.Btopo[c] / S.kUgol));
  const double r = w.AngRadius[c];
  for (int j = 0; j <= 7; ++j) {
    w.LimbAngle = 45.0 * j;
    const int16_t k = static_cast<int16_t>(kFirstLimb + j);
    w.Ltopo[k] = w.Ltopo[c] + r * std::cos(w.LimbAngle / S.kUgol) * w.DecSecant;
    w.Btopo[k] = w.Btopo[c] + r * std::sin(w.LimbAngle / S.kUgol);
    S.Lobj[k] = w.Ltopo[k];
    S.Bobj[k] = w.Btopo[k];
  }

  for (int16_t k : f) ObjectHorizon(w, k);
  ObjectHorizon(w, kUmbra);
  w.AltSecant = Div(1, std::cos(w.Htopo[c] / S.kUgol));
  for (int j = 0; j <= 7; ++j) {
    ObjectHorizon(w, static_cast<int16_t>(kFirstLimb + j));
    if (j == 0) {
      DayFractionToHMS(S.TAU / 15 / 24);
      view.SolarHourAngle(HmsText());
    }
  }
  view.GridRow(7, w.Atopo[kSun], w.Atopo[p], w.Htopo[kSun], w.Htopo[p]);

  if (o.refraction && !o.noRefractionTest) {
    auto refract = [&](int16_t i) { w.Htopo[i] += RefractionDeg(90 - w.Htopo[i]); };
    for (int16_t k : f) refract(k);
    refract(kUmbra);
    for (int16_t k = kFirstLimb; k <= kFirstLimb + 7; ++k) refract(k);
  }
  view.GridRow(8, w.Atopo[kSun], w.Atopo[p], w.Htopo[kSun], w.Htopo[p]);

  SphericalToCartesian(kSun, w.Atopo[kSun], w.Htopo[kSun], S.Rik[kObserver][kSun]);
  SphericalToCartesian(p, w.Atopo[p], w.Htopo[p], S.Rik[kObserver][p]);
  view.DrawHorizonBodies();

  S.TxtLines[3] = o.localTimeByUt ? S.TxtLines[1] : S.TxtLines[2];
  const double now = w.Htopo[kSun] + w.AngRadius[kSun];
  const double before = w.HtopoPrev[kSun] + S.SunRadiusPrev;
  if (now > 0 && before < 0) view.Sunrise(S.TxtLines[3]);
  if (now < 0 && before > 0) view.Sunset(S.TxtLines[3]);

  auto keep = [&](int16_t k) {
    w.AtopoPrev[k] = w.Atopo[k];
    w.HtopoPrev[k] = w.Htopo[k];
    S.AngRadiusPrev[k] = w.AngRadius[k];
    w.LtopoPrev[k] = w.Ltopo[k];
    w.BtopoPrev[k] = w.Btopo[k];
  };
  if (!o.lunarMode) {
    // The farther of the two discs first, so that the nearer lies over it.
    if (S.Rik[kEarth][kSun] > S.Rik[kEarth][p]) view.DrawSunMarks();
    view.DrawPlanetMarks();
    if (S.Rik[kEarth][p] > S.Rik[kEarth][kSun]) view.DrawSunMarks();
    view.DrawDlDbAxes();
    view.DrawSunRim();
  } else {
    w.AngRadius[kUmbra] = w.AngRadius[kUmbra] * Div(S.Rik[kEarth][kMoon], S.Rik[kObserver][kMoon]);
    view.DrawSunMarks();
    view.DrawPlanetMarks();
    view.DrawUmbraMarks();
    view.DrawDlDbAxes();
    keep(kUmbra);
  }
  for (int16_t k : f) keep(k);
  for (int16_t k = kFirstLimb; k <= kFirstLimb + 7; ++k) {
    w.AtopoPrev[k] = w.Atopo[k];
    w.HtopoPrev[k] = w.Htopo[k];
    w.LtopoPrev[k] = w.Ltopo[k];
    w.BtopoPrev[k] = w.Btopo[k];
  }
  S.SunRadiusPrev = w.AngRadius[kSun];

  // Bounding squares in azimuth and altitude. An azimuth difference is an arc on the sky only
  // after the cos(altitude) factor (near the zenith it grows without bound) and after it is
  // wrapped into -180..180 (azimuths either side of north differ by nearly 360).
  const double reach = w.AngRadius[p] + w.AngRadius[kSun];
  const double across = std::remainder(w.Atopo[p] - w.Atopo[kSun], 360.0) * std::cos(w.Htopo[kSun] / S.kUgol);
  w.overlap = std::fabs(w.Htopo[p] - w.Htopo[kSun]) <= reach && std::fabs(across) <= reach;

  if (w.overlap && o.paramFile) AppendParamRecord();
  if (S.CardinalPointFlag == 1) {
    TimeYerBackChain(w, o.noRefractionTest, !o.tables());
    AppendTimeYerRecord(w);
  }
}

}  // namespace orv
