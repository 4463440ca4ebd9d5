#include "observations/apparent_place.h"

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
#include "observations/horizon_view.h"
#include "observations/perturbations.h"
#include "platform/errors.h"

namespace orv {

namespace {

constexpr double kEarthRadius = 6378140;  // m

double CenturiesFromJ2000(double jd) { return (jd - S.J2000) / 36525; }

// JPL0 elements with the DE405 masses, in ephemeris time; leaves JD at JDet1.
void ComputeEarthPosition() {
  SetMassesDE405();
  S.JD = S.JDet1;
  ElementsJPL0();
  ElementsToPosition();
  ElementsToVelocity();
}

// Qel0 or Qel0+ elements with the Qel0 masses, in UT; with the Earth and the Moon taken by
// JPL0 no new elements are computed and those the body holds are used.
void ComputeBodyPosition(EarthMoonTheory em) {
  SetMassesQel0();
  S.JD = S.JDut;
  if (em == EarthMoonTheory::Qel0) ElementsQel0();
  if (em == EarthMoonTheory::Qel0Plus) ElementsQel0Plus();
  ElementsToPosition();
  ElementsToVelocity();
}

void Copy(int from, int to) {
  S.X[to] = S.X[from];
  S.Y[to] = S.Y[from];
  S.Z[to] = S.Z[from];
}

void TakePlace(int body) {
  S.Lobj[body] = S.AlfaEclip[body];
  S.Bobj[body] = S.BettaEclip;
}

}  // namespace

void ComputeBodyFromElements(bool epochOfDate) {
  const int b = S.BodyIndex;
  const int u = S.CurrentRun;
  S.JD = S.JDut;
  S.Tcent = (S.JD - S.JDepoch) / 36525;
  S.R0sr[b] = S.PlanValues[1][u];
  S.Eks[b] = S.PlanValues[2][u];
  S.Betta[b] = S.PlanValues[3][u] / S.kUgol;
  S.AlfaP[b] = S.PlanValues[4][u] / S.kUgol;
  S.AlfaU[b] = S.PlanValues[5][u] / S.kUgol;
  S.W0sr[b] = S.PlanValues[6][u];
  S.AlfaL[b] = S.PlanValues[7][u] / S.kUgol + S.Tcent * S.W0sr[b];
  if (b == 11) {
    S.AlfaP[11] = S.AlfaP[11] + S.Tcent * S.PlanValues[8][u];
    S.AlfaU[11] = S.AlfaU[11] + S.Tcent * S.PlanValues[9][u];
  } else if (epochOfDate) {
    const double p = S.Precess * S.Tcent / 3600 / S.kUgol;
    S.AlfaP[b] = S.AlfaP[b] + p;
    S.AlfaU[b] = S.AlfaU[b] + p;
  }
  SetMassesQel0();
  ElementsToPosition();
  ElementsToVelocity();
}

bool ComputeApparentPlace(const ApparentPlaceOptions& o, ApparentPlaceView& view) {
  const int ipl = S.Ipl;
  auto trace = [&](const char* label) {
    if (o.trace) view.Trace(label);
  };
  const bool plan = o.planet == PlanetTheory::Plan;

  // 1. Time scales.
  S.DeltaT = DeltaTQuadratic();
  S.JDet1 = S.JDut + S.DeltaT / 24 / 3600;
  view.ShowDeltaT(S.DeltaT);
  S.kodBary = 0;
  S.kodMoon = 0;
  S.JD = S.JDut;

  // 2. Ecliptic of date to J2000, and the Qel0+ elements of every planet: the perturbing
  // planets' elements, and those of a body whose theory does not replace them.
  EclipticPrecessionMatrix(CenturiesFromJ2000(S.JD), 0);
  for (int b = 1; b <= 9; ++b) {
    S.BodyIndex = static_cast<int16_t>(b);
    ElementsQel0Plus();
  }

  // 3. The Earth-Moon barycentre.
  S.BodyIndex = 3;
  if (plan && ipl == 0) {
    ComputeBodyFromElements(o.epochOfDate);
    if (o.epochOfDate) ApplyMatrixToPosition();
  } else if (o.earthMoon == EarthMoonTheory::JPL0) {
    ComputeEarthPosition();
  } else {
    ComputeBodyPosition(o.earthMoon);
  }
  RelativeSpherical(0, 3);
  TakePlace(3);
  S.Rik[0][3] = S.Rpl;
  trace("  Zem Gelio Ecl J2000  ");
  if (o.earthMoonPerturbations) {
    PlanetPerturbations(true);
    SphericalToCartesian(3, S.Lobj[3], S.Bobj[3], S.Rik[0][3]);
    trace("  Zem_dLdB    GEЛИO ECL JD-J2000 ");
  }

  // 4. The Moon, geocentric.
  S.BodyIndex = 11;
  S.kodMoon = 1;
  if (plan && ipl == 11) {
    ComputeBodyFromElements(o.epochOfDate);
    if (o.epochOfDate) ApplyMatrixToPosition();
  } else if (o.earthMoon == EarthMoonTheory::JPL0) {
    // The JPL0 lunar elements are of the date.
    ComputeEarthPosition();
    ApplyMatrixToPosition();
  } else {
    ComputeBodyPosition(o.earthMoon);
  }
  S.JD = S.JDut;
  RelativeSpherical(0, 11);
  TakePlace(11);
  S.Rik[3][11] = S.Rpl;
  trace("  Moon  GEO ECL JD-J2000 ");
  if (o.earthMoonPerturbations) {
    MoonPerturbations();
    SphericalToCartesian(11, S.Lobj[11], S.Bobj[11], S.Rik[3][11]);
    trace(" MOON_dLdB_012    GEO ECL JD-J2000 ");
  }

  // 5. The Earth's centre and the heliocentric Moon.
  const double ratio = Div(S.Mass[11], S.Mass[13]);
  S.X[3] = S.X[3] - S.X[11] * ratio;
  S.Y[3] = S.Y[3] - S.Y[11] * ratio;
  S.Z[3] = S.Z[3] - S.Z[11] * ratio;
  S.VX[3] = S.VX[3] + S.VXsys;
  S.VY[3] = S.VY[3] + S.VYsys;
  S.VZ[3] = S.VZ[3] + S.VZsys;
  S.X[11] = S.X[11] + S.X[3];
  S.Y[11] = S.Y[11] + S.Y[3];
  S.Z[11] = S.Z[11] + S.Z[3];
  S.VX[11] = S.VX[11] + S.VX[3];
  S.VY[11] = S.VY[11] + S.VY[3];
  S.VZ[11] = S.VZ[11] + S.VZ[3];
  RelativeSpherical(3, 11);
  TakePlace(11);
  trace("  Moon  GEO ECL J2000 ");
  RelativeSpherical(0, 3);
  TakePlace(3);
  S.BodyIndex = 3;
  trace("  Zem Gelio Ecl J2000  ");

  // 6. The observed planet; the Sun stays at the origin and the Moon is that of stage 5.
  if (ipl != 0 && ipl != 11) {
    S.BodyIndex = static_cast<int16_t>(ipl);
    S.kodMoon = 0;
    if (plan) {
      ComputeBodyFromElements(o.epochOfDate);
      if (o.epochOfDate) ApplyMatrixToPosition();
    } else if (o.planet == PlanetTheory::JPL0) {
      ComputeEarthPosition();
    } else {
      ComputeBodyPosition(o.earthMoon);
    }
    S.VX[ipl] = S.VX[ipl] + S.VXsys;
    S.VY[ipl] = S.VY[ipl] + S.VYsys;
    S.VZ[ipl] = S.VZ[ipl] + S.VZsys;
    RelativeSpherical(0, static_cast<int16_t>(ipl));
    TakePlace(ipl);
    S.Rik[0][ipl] = S.Rpl;
    trace("  Ras Gelio Ecl     ");
    if (o.planetPerturbations) {
      PlanetPerturbations(true);
      SphericalToCartesian(static_cast<int16_t>(ipl), S.Lobj[ipl], S.Bobj[ipl], S.Rik[0][ipl]);
      trace("  Planeta_dLdB    GEO ECL JD-J2000 ");
    }
  }

  // 7. Sidereal time and the observer on a spherical Earth, equator of date.
  S.JD = S.JDut;
  S.GMST = GreenwichSiderealHours(S.JDut - 2400000.5);
  S.GMST = ReduceIntoTurn(S.GMST, 24);
  S.LMST = SubtractTurnIfAbove(S.GMST + S.ObsL / 15, 24);
  S.LMST = 15 * S.LMST;
  SphericalToCartesian(12, S.LMST, S.ObsB, kEarthRadius);

  // 8. Pictures and visibility in the frame of date, on copies of the J2000 vectors.
  const int16_t saved = static_cast<int16_t>(ipl + 20);
  Copy(3, 23);
  Copy(ipl, saved);
  EclipticPrecessionMatrix(0, CenturiesFromJ2000(S.JD));
  S.BodyIndex = 3;
  ApplyMatrixToPosition();
  S.BodyIndex = static_cast<int16_t>(ipl);
  ApplyMatrixToPosition();
  if (o.animation) view.HeliocentricPicture();
  S.VisibleFlag = 1;
  if (o.visibility) view.HorizonView();
  if (S.VisibleFlag == 0) return false;
  S.X[0] = S.Y[0] = S.Z[0] = 0;
  Copy(23, 3);
  Copy(saved, ipl);

  // 9. Geometric geocentric place, ecliptic of J2000.
  S.BodyIndex = static_cast<int16_t>(ipl);
  EarthAsOrigin(ipl);
  RelativeSpherical(3, static_cast<int16_t>(ipl));
  TakePlace(ipl);
  S.Rgeo = S.Rpl;
  S.Tik[3][ipl] = Div(S.Rpl, S.Vsv);
  trace("  Ras GEO ECL J2000   ");
  view.ShowRow(PlaceRow::GeoEclJ2000, S.AlfaEclip[ipl], S.BettaEclip);
  const double Lg = S.Lobj[ipl];
  // Years since the start of the processing on the time graph (only wanted for its points).
  auto x = [] { return Div(Div(S.JD - S.JDepoch, 365.25), S.MT); };

  // 10. Light time: the body where it was when its light left it.
  if (o.lightTime) {
    const double gx = S.X[ipl], gy = S.Y[ipl], gz = S.Z[ipl];
    double tau = S.Tik[3][ipl];
    for (int pass = 1; pass <= 3; ++pass) {
      S.X[ipl] = gx - S.VX[ipl] * tau;
      S.Y[ipl] = gy - S.VY[ipl] * tau;
      S.Z[ipl] = gz - S.VZ[ipl] * tau;
      RelativeSpherical(3, static_cast<int16_t>(ipl));
      tau = Div(S.Rpl, S.Vsv);
      S.Tik[3][ipl] = tau;
    }
    if (o.aberrationGraph)
      view.AberrationPoint(x(), Div((S.Lobj[ipl] - S.AlfaEclip[ipl]) * 3600, S.MdAlfa) + 5 + S.dYcm, 255, 0, 0);
    TakePlace(ipl);
    trace("  GEO ECL Ras Apl    ");
  }
  view.ShowRow(PlaceRow::LightTime, S.Lobj[ipl], S.Bobj[ipl]);

  // 11. Aberration of the receiver moving with the Earth.
  if (o.receiverAberration) {
    const double tau = S.Tik[3][ipl];
    S.X[ipl] = S.X[ipl] + S.VX[3] * tau;
    S.Y[ipl] = S.Y[ipl] + S.VY[3] * tau;
    S.Z[ipl] = S.Z[ipl] + S.VZ[3] * tau;
    RelativeSpherical(3, static_cast<int16_t>(ipl));
    if (o.aberrationGraph)
      view.AberrationPoint(x(), Div((S.Lobj[ipl] - S.AlfaEclip[ipl]) * 3600, S.MdAlfa) + 3 + S.dYcm, 0, 250, 0);
    TakePlace(ipl);
    trace("  GEO ECL Ras Azv    ");
  }
  view.ShowRow(PlaceRow::ReceiverAberration, S.Lobj[ipl], S.Bobj[ipl]);

  // 12. Both aberrations together.
  if (o.aberrationGraph) view.AberrationPoint(x(), Div((Lg - S.Lobj[ipl]) * 3600, S.MdAlfa) + 1 + S.dYcm, 0, 0, 250);

  // 13. Precession to the ecliptic and equinox of date.
  const double T = CenturiesFromJ2000(S.JD);
  S.BodyIndex = static_cast<int16_t>(ipl);
  EclipticPrecessionMatrix(0, T);
  ApplyMatrixToPosition();
  RelativeSpherical(3, static_cast<int16_t>(ipl));
  TakePlace(ipl);
  trace("  J2000 -> JD   ");

  // 14. Mean equator of date.
  EclipticToEquatorial(T);
  RelativeSpherical(3, static_cast<int16_t>(ipl));
  TakePlace(ipl);
  trace("  GEO ECL -> GEO EQU   ");
  view.ShowRow(PlaceRow::GeoEquDate, S.Lobj[ipl], S.Bobj[ipl]);

  // 15. Parallax: seen from the observer, not from the Earth's centre.
  if (o.parallax) {
    S.X[ipl] = S.X[ipl] - S.X[12];
    S.Y[ipl] = S.Y[ipl] - S.Y[12];
    S.Z[ipl] = S.Z[ipl] - S.Z[12];
    RelativeSpherical(3, static_cast<int16_t>(ipl));
    TakePlace(ipl);
    trace("  GEO EQU Ras Par   ");
  }
  view.ShowRow(PlaceRow::Parallax, S.Lobj[ipl], S.Bobj[ipl]);

  // 16. Refraction, for the direction the place has reached: topocentric after the parallax,
  // geocentric without it.
  if (o.refraction) {
    S.TAU = AddTurnIfNegative(S.LMST - S.Lobj[ipl], 360);
    EquatorialToHorizontalXYZ(static_cast<int16_t>(ipl));
    RelativeSpherical(3, static_cast<int16_t>(ipl));
    S.Apl = S.AlfaEclip[ipl];
    // The atmosphere lifts the body: the apparent altitude is the geometric one plus the
    // refraction.
    S.Hpl = S.BettaEclip;
    S.Hpl = S.Hpl + RefractionDeg(90 - S.Hpl);
    HorizontalToEquatorialXYZ(static_cast<int16_t>(ipl));
    RelativeSpherical(3, static_cast<int16_t>(ipl));
    S.TAU = S.AlfaEclip[ipl];
    S.Lobj[ipl] = AddTurnIfNegative(S.LMST - S.TAU, 360);
    S.Bobj[ipl] = S.BettaEclip;
    SphericalToCartesian(static_cast<int16_t>(ipl), S.Lobj[ipl], S.Bobj[ipl], S.Rgeo);
    trace("  GEO EQU Ras Ref   ");
  }
  view.ShowRow(PlaceRow::Refraction, S.Lobj[ipl], S.Bobj[ipl]);

  // 17. Nutation: true equator and equinox of date.
  if (o.nutation) {
    ApplyNutation(T, S.X[ipl], S.Y[ipl], S.Z[ipl], 0);
    RelativeSpherical(3, static_cast<int16_t>(ipl));
    TakePlace(ipl);
    trace("  GEO EQU Ras Nut   ");
  }
  view.ShowRow(PlaceRow::Nutation, S.Lobj[ipl], S.Bobj[ipl]);

  // 18. The ancient tables give ecliptic places of date.
  if (o.tableSource) {
    S.BodyIndex = static_cast<int16_t>(ipl);
    EquatorialToEcliptic(T);
    RelativeSpherical(3, static_cast<int16_t>(ipl));
    TakePlace(ipl);
    trace("  GEO EQU -> GEO ECL   ");
  }
  S.BodyIndex = static_cast<int16_t>(ipl);
  return true;
}

}  // namespace orv
