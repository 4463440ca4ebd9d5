#include "core/rotations.h"

#include <cmath>

#include "core/angles.h"
#include "core/state.h"
#include "platform/errors.h"

namespace orv {

void RelativeSpherical(int16_t i, int16_t k) {
  const double dx = S.X[k] - S.X[i];
  const double dy = S.Y[k] - S.Y[i];
  const double dz = S.Z[k] - S.Z[i];
  S.dX12[i][k] = dx;
  S.dY12[i][k] = dy;
  S.dZ12[i][k] = dz;
  const double rxy = std::sqrt(dx * dx + dy * dy);
  S.Rxy[i][k] = rxy;
  S.Rpl = std::sqrt(rxy * rxy + dz * dz);

  double alfa = dy < 0 ? 270.0 : 90.0;
  if (dx != 0) {
    alfa = Atn(Div(dy, dx)) * S.kUgol;
    if (dx < 0) {
      alfa += 180.0;
    } else if (dy < 0) {
      alfa += 360.0;
      // A direction a hair below +X rounds up to 360; it is the same direction as 0.
      alfa = SubtractTurnIfAtLeast(alfa, 360.0);
    }
  }
  S.AlfaEclip[k] = alfa;
  S.BettaEclip = Atn(Div(dz, rxy)) * S.kUgol;
}

void SphericalToCartesian(int16_t k, double L, double B, double R) {
  const double l = L / S.kUgol;
  const double b = B / S.kUgol;
  S.X[k] = R * std::cos(b) * std::cos(l);
  S.Y[k] = R * std::cos(b) * std::sin(l);
  S.Z[k] = R * std::sin(b);
}

double MeanObliquity(double T) {
  const double eps = 23.43929111 - (46.815 * T + 0.00059 * T * T - 0.001813 * T * T * T) / 3600.0;
  return eps / S.kUgol;
}

void EquatorialToEcliptic(double T) {
  const double e = MeanObliquity(T);
  const int16_t b = S.BodyIndex;
  const double y = S.Y[b], z = S.Z[b];
  const double y1 = std::cos(e) * y + std::sin(e) * z;
  const double z1 = std::cos(e) * z - std::sin(e) * y;
  S.Y[b] = y1;
  S.Z[b] = z1;
}

void EclipticToEquatorial(double T) {
  const double e = MeanObliquity(T);
  const int16_t b = S.BodyIndex;
  const double y = S.Y[b], z = S.Z[b];
  const double y1 = std::cos(e) * y - std::sin(e) * z;
  const double z1 = std::cos(e) * z + std::sin(e) * y;
  S.Y[b] = y1;
  S.Z[b] = z1;
}

void ShearIntoInclinedPlane(double a) {
  const int16_t b = S.BodyIndex;
  S.Z[b] = S.Z[b] - std::tan(a) * S.Y[b];
  S.Y[b] = Div(S.Y[b], std::cos(a));
}

namespace {
template <class A, class B, class C>
void MultiplyByPrecMatrix(A& x, B& y, C& z, int16_t b) {
  const auto& P = S.PrecMatrix;
  const double x0 = x[b], y0 = y[b], z0 = z[b];
  const double x1 = P[1][1] * x0 + P[1][2] * y0 + P[1][3] * z0;
  const double y1 = P[2][1] * x0 + P[2][2] * y0 + P[2][3] * z0;
  const double z1 = P[3][1] * x0 + P[3][2] * y0 + P[3][3] * z0;
  x[b] = x1;
  y[b] = y1;
  z[b] = z1;
}
}  // namespace

void ApplyMatrixToPosition() { MultiplyByPrecMatrix(S.X, S.Y, S.Z, S.BodyIndex); }

void ApplyMatrixToVelocity() { MultiplyByPrecMatrix(S.VX, S.VY, S.VZ, S.BodyIndex); }

}  // namespace orv
