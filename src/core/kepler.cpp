#include "core/kepler.h"

#include <cmath>

#include "core/angles.h"
#include "core/state.h"
#include "platform/errors.h"

namespace orv {

namespace {
constexpr double kEpsKepler = 1e-10;
constexpr int kKeplerIterations = 99;
}  // namespace

double FracRev(double& x) {
  x = x - std::trunc(x);
  if (x < 0) x = x + 1;
  return x;
}

double FracPart(double x) { return x - std::trunc(x); }

double SolveKepler(double m, double e) {
  double prev = m;
  double next = m;
  for (int l = 1; l <= kKeplerIterations; ++l) {
    next = m + e * std::sin(prev);
    if (std::fabs(prev - next) <= kEpsKepler) break;
    prev = next;
  }
  // Close to e = 1 the iteration may not settle in 99 steps; the last iterate is then the
  // best value at hand and is used as it is.
  return next;
}

void ElementsToPosition() {
  const int k = S.BodyIndex;
  double q = S.AlfaL[k] / 2 / S.Pi;
  FracRev(q);
  double manom = (q + q) * S.Pi - S.AlfaP[k];
  // One turn is added once: an unreduced perigee longitude may leave the anomaly negative,
  // which only its sine and cosine see.
  manom = AddTurnIfNegative(manom, 2 * S.Pi);
  S.Manom[k] = Finite(manom);

  const double e = S.Eks[k];
  const double ecc = SolveKepler(manom, e);
  const double v = 2 * Atn(Sqr(Div(1 + e, 1 - e)) * std::tan(ecc / 2));
  S.Vanom[k] = Finite(v);
  const double r = Div((1 - e * e) * S.R0sr[k], 1 + e * std::cos(v));
  S.Rsr[k] = r;
  const double u = v + S.AlfaP[k] - S.AlfaU[k];
  S.Uarg[k] = Finite(u);

  const double cu = std::cos(u), su = std::sin(u);
  const double cw = std::cos(S.AlfaU[k]), sw = std::sin(S.AlfaU[k]);
  const double ci = std::cos(S.Betta[k]), si = std::sin(S.Betta[k]);
  const double x = (cu * cw - su * sw * ci) * r;
  const double y = (cu * sw + su * cw * ci) * r;
  const double z = su * r * si;
  S.X[k] = Finite(x);
  S.Y[k] = Finite(y);
  S.Z[k] = Finite(z);
}

void ElementsToVelocity() {
  const int k = S.BodyIndex;
  S.CentreBody = S.kodMoon == 1 ? 13 : 0;
  const int c = S.CentreBody;
  double mu;
  switch (S.kodBary) {
    case 1:
      mu = S.Mass[c] + S.Mass[k];
      break;
    case 2: {
      const double sum = S.Mass[c] + S.Mass[k];
      mu = Div(S.Mass[c] * S.Mass[c] * S.Mass[c], sum * sum);
      break;
    }
    default:
      mu = S.Mass[c];
      break;
  }
  S.Mass[12] = Finite(mu);

  const double e = S.Eks[k];
  const double p = (1 - e * e) * S.R0sr[k];
  const double s = Sqr(Div(S.gamma * S.Mass[12], p));
  const double v = S.Vanom[k];
  const double vr = s * e * std::sin(v);
  const double vorb = s * (1 + e * std::cos(v));
  S.Vorb = Finite(vorb);

  const double u = S.Uarg[k];
  const double r = S.Rsr[k];
  const double cu = std::cos(u), su = std::sin(u);
  const double cw = std::cos(S.AlfaU[k]), sw = std::sin(S.AlfaU[k]);
  const double ci = std::cos(S.Betta[k]), si = std::sin(S.Betta[k]);
  const double vx = Div(vr * S.X[k], r) + (-su * cw - cu * sw * ci) * vorb;
  const double vy = Div(vr * S.Y[k], r) + (-su * sw + cu * cw * ci) * vorb;
  const double vz = Div(vr * S.Z[k], r) + vorb * cu * si;
  S.VX[k] = Finite(vx);
  S.VY[k] = Finite(vy);
  S.VZ[k] = Finite(vz);
}

}  // namespace orv
