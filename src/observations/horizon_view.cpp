#include "observations/horizon_view.h"

#include "core/angles.h"
#include "core/horizon.h"
#include "core/rotations.h"
#include "core/state.h"

namespace orv {

namespace {

// Equatorial of date, topocentric, then the horizon frame; returns the altitude, the
// apparent one (the refraction added) with `refraction`.
double ToHorizon(int16_t k, double T, bool refraction) {
  S.BodyIndex = k;
  EclipticToEquatorial(T);
  S.X[k] = S.X[k] - S.X[12];
  S.Y[k] = S.Y[k] - S.Y[12];
  S.Z[k] = S.Z[k] - S.Z[12];
  RelativeSpherical(3, k);
  S.Lobj[k] = S.AlfaEclip[k];
  S.Bobj[k] = S.BettaEclip;
  S.Rgeo = S.Rpl;
  S.TAU = AddTurnIfNegative(S.LMST - S.Lobj[k], 360);
  EquatorialToHorizontalXYZ(k);
  RelativeSpherical(3, k);
  const double az = S.AlfaEclip[k];
  double h = S.BettaEclip;
  if (refraction) h += RefractionDeg(90 - h);
  SphericalToCartesian(k, az, h, S.Rgeo);
  if (k == S.Ipl) {
    S.Apl = az;
    S.Hpl = h;
  }
  return h;
}

}  // namespace

void EarthAsOrigin(int body) {
  S.X[body] = S.X[body] - S.X[3];
  S.Y[body] = S.Y[body] - S.Y[3];
  S.Z[body] = S.Z[body] - S.Z[3];
  S.X[0] = -S.X[3];
  S.Y[0] = -S.Y[3];
  S.Z[0] = -S.Z[3];
  S.X[3] = S.Y[3] = S.Z[3] = 0;
}

bool HorizonVisibility(bool sunTest, bool refraction) {
  const int16_t ipl = static_cast<int16_t>(S.Ipl);
  EarthAsOrigin(ipl);
  const double T = (S.JD - S.J2000) / 36525;

  ToHorizon(ipl, T, refraction);
  S.Apl = SubtractTurnIfAboveHalf(S.Apl, 360);
  if (S.Hpl < S.HplMin) {
    S.VisibleFlag = 0;
    return false;
  }
  if (ipl != 0) {
    const double h = ToHorizon(0, T, refraction);
    if (sunTest && h > S.HsolMax) {
      S.VisibleFlag = 0;
      return false;
    }
  }
  return true;
}

}  // namespace orv
