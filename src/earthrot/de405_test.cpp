#include "earthrot/de405_test.h"

#include <cmath>

#include "core/de405.h"
#include "core/precession.h"
#include "core/rotations.h"
#include "core/state.h"
#include "platform/datatext.h"

namespace orv {

namespace {
constexpr int16_t kFileOpen = 10;

// The reader reports its failures by setting StopFlag; a stop pressed elsewhere before must
// not be mistaken for one, nor be cleared by a success here.
bool Interpolate(int32_t body) {
  const int16_t before = S.StopFlag;
  S.StopFlag = 0;
  DE405Interpolate(body, 0);
  const bool ok = S.StopFlag == 0;
  if (ok) S.StopFlag = before;
  return ok;
}
}  // namespace

bool De405Position(int32_t body, const De405TestOptions& o) {
  CloseDe405File();
  LoadDE405Block();
  if (S.FileState != kFileOpen) return false;
  const bool ok = Interpolate(0) && Interpolate(body);
  CloseDe405File();
  if (!ok) return false;

  const int k = body;
  if (o.heliocentric) {
    S.X[k] -= S.X[0];
    S.Y[k] -= S.Y[0];
    S.Z[k] -= S.Z[0];
    S.VX[k] -= S.VX[0];
    S.VY[k] -= S.VY[0];
    S.VZ[k] -= S.VZ[0];
  }
  const double T0 = (S.J2000 - S.J2000) / 36525, T1 = (S.JD - S.J2000) / 36525;
  EquatorialPrecessionMatrix(T0, T1);
  if (o.ecliptic) {
    EclipticPrecessionMatrix(T0, T1);
    const double ce = std::cos(S.EpsJ2000), se = std::sin(S.EpsJ2000);
    auto turn = [&](double& y, double& z) {
      const double y1 = y * ce + z * se, z1 = z * ce - y * se;
      y = y1;
      z = z1;
    };
    turn(S.Y[k], S.Z[k]);
    turn(S.VY[k], S.VZ[k]);
  }
  if (o.ofDate) {
    S.BodyIndex = static_cast<int16_t>(k);
    ApplyMatrixToPosition();
    ApplyMatrixToVelocity();
  }
  if (o.metres) {
    S.X[k] *= S.Lae;
    S.Y[k] *= S.Lae;
    S.Z[k] *= S.Lae;
    S.VX[k] *= S.Lae / S.SekDay;
    S.VY[k] *= S.Lae / S.SekDay;
    S.VZ[k] *= S.Lae / S.SekDay;
  }
  return true;
}

}  // namespace orv
