// The fast forms of a "Классика" stage with retarded sources or a velocity-dependent law, and
// of the pair kinematics between steps. The direction of each pair's line is its unit vector
// u = (dX12, dY12, dZ12) / Rik: the cosines the general forms take from the angles Alfa12 and
// Betta12 are the components of u, and the projection of a velocity component, whose sign the
// general forms take from the angles AlfaVX.. of that component, is the component of u times
// the signed size of the velocity component. Only what a later stage, step or the test-pair
// printout reads is written; the printout's angles are kept for the test pair.
#include <cfloat>
#include <cmath>
#include <string>
#include <utility>

#include "core/state.h"
#include "simulator/fast_rhs.h"
#include "simulator/pair_terms.h"
#include "simulator/vec2.h"

namespace orv {

namespace {

using sim::Load;
using sim::Sqrt;
using sim::Store;
using sim::V2;

constexpr int kBodies = 11;

// Unchecked element (i, k) of a pair array (i, k within 0..10, checked by the caller).
template <class A>
inline auto& At(A& a, int i, int k) {
  return a.data()[i].data()[k];
}

// The sign the general forms give a velocity component through its direction angle.
inline double Sense(double v) { return v < 0 ? -1.0 : 1.0; }

inline bool IsFinite(double x) { return std::fabs(x) <= DBL_MAX; }

// A line along the Y-Z plane takes the general forms' way of their own (and a zero dX and dY
// their error).
inline bool Plain(double dx, double dy) { return dx != 0 && dx * dx + dy * dy > 0; }

// The lines of every pair (i, k), i != k, at i * 11 + k: the vector from the source's
// position seen at the receiver k, its length and the propagation time length / Vgr. With
// `kod` 1 or 2 the source is moved back over the propagation time in two passes (by its
// velocity, or its velocity and acceleration), else it is seen where it is. Each pass is a
// loop of its own over all pairs, two receivers at a time, so that the square roots overlap.
constexpr int kPairsGrid = kBodies * kBodies;
struct Lines {
  double dx[kPairsGrid], dy[kPairsGrid], dz[kPairsGrid], r[kPairsGrid], t[kPairsGrid];
};

// False when a line is degenerate: two bodies at one place, a line too long to square, or
// a line along the Y-Z plane (the general forms take a way of their own there, and raise
// their error when dY is 0 as well).
bool SeenLines(const double* x, const double* y, const double* z, const double* vx, const double* vy,
               const double* vz, const double* ax, const double* ay, const double* az, int kod, double vgr,
               Lines& l) {
  // The present lines; the diagonal a line of length 1 that nothing reads. The propagation
  // times of the present lines and of the first pass are kept apart from the last.
  static double x0[kPairsGrid], y0[kPairsGrid], z0[kPairsGrid], t0[kPairsGrid], t1[kPairsGrid];
  static const bool diagonal = [] {
    for (int g = 0; g < kPairsGrid; g += kBodies + 1) x0[g] = 1;
    return true;
  }();
  (void)diagonal;
  const double inv = 1 / vgr;
  bool odd = false;
  // The present lines, each unordered pair once: the lines themselves without a retarded
  // source, else the start of its passes.
  double *px = l.dx, *py = l.dy, *pz = l.dz, *pt = l.t;
  if (kod != 0) px = x0, py = y0, pz = z0, pt = t0;
  for (int i = 0; i < kBodies; ++i) {
    for (int k = i + 1; k < kBodies; ++k) {
      const int g = i * kBodies + k, gr = k * kBodies + i;
      const double dx = x[k] - x[i], dy = y[k] - y[i], dz = z[k] - z[i];
      const double r2 = dx * dx + dy * dy + dz * dz;
      odd |= !(r2 > 1e-250) || !IsFinite(r2) || !Plain(dx, dy);
      px[g] = dx;
      py[g] = dy;
      pz[g] = dz;
      px[gr] = -dx;
      py[gr] = -dy;
      pz[gr] = -dz;
      const double r = std::sqrt(r2);
      if (kod == 0) l.r[g] = l.r[gr] = r;
      pt[g] = pt[gr] = r * inv;
    }
  }
  if (kod == 0) return !odd;
  const V2 inv2 = {inv, inv}, half = {0.5, 0.5}, zero = {0, 0};
  V2 nan = zero;
  typedef long long Mask __attribute__((vector_size(16)));
  Mask bent = {0, 0};
  for (int pass = 1; pass <= 2; ++pass) {
    const double* tIn = pass == 1 ? t0 : t1;
    double* tOut = pass == 1 ? t1 : l.t;
    for (int i = 0; i < kBodies; ++i) {
      const double bs = kod == 1 ? 0 : 1;
      const V2 wx = {vx[i], vx[i]}, wy = {vy[i], vy[i]}, wz = {vz[i], vz[i]};
      const V2 bx = {bs * ax[i], bs * ax[i]}, by = {bs * ay[i], bs * ay[i]}, bz = {bs * az[i], bs * az[i]};
      // Receivers 0..9 in pairs, then 9 once more beside 10.
      const int g0 = i * kBodies;
      for (int k = 0; k < kBodies; k += 2) {
        const int g = g0 + (k < kBodies - 1 ? k : kBodies - 2);
        const V2 t = Load(tIn + g), h = t * t * half;
        const V2 dx = Load(x0 + g) + wx * t - bx * h;
        const V2 dy = Load(y0 + g) + wy * t - by * h;
        const V2 dz = Load(z0 + g) + wz * t - bz * h;
        const V2 rxy2 = dx * dx + dy * dy, r2 = rxy2 + dz * dz;
        nan += r2 * zero;
        if (pass == 2) bent |= (dx == zero) | (rxy2 <= zero) | (rxy2 != rxy2);
        const V2 r = Sqrt(r2);
        Store(l.dx + g, dx);
        Store(l.dy + g, dy);
        Store(l.dz + g, dz);
        Store(l.r + g, r);
        Store(tOut + g, r * inv2);
      }
    }
  }
  odd |= nan[0] != 0 || nan[1] != 0 || bent[0] != 0 || bent[1] != 0;
  return !odd;
}

}  // namespace

bool sim::FastClassicStage() {
  const double kPiExcess = S.Pi - M_PI;
  const int16_t retardOn = S.RetardOn, kodDX = S.kodDX, law = S.kodPgr, kodDRdt = S.kodDRdt, kodA2 = S.kodA2;
  const bool retarded = retardOn != 0 && kodDX != 0;
  const bool laws = law != 0 && retardOn != 0;
  if (S.NT != kBodies - 1 || S.ForceExponent != 2 || (retarded && kodDX != 1 && kodDX != 2)) return false;
  const double vgr = S.Vgr, gamma = S.gamma, h = S.CurrentStep;
  if (!(std::fabs(vgr) > 1e-150) || !IsFinite(gamma)) return false;
  const double* mass = S.Mass.data();
  for (int b = 0; b < kBodies; ++b)
    if (mass[b] == 0 || !IsFinite(mass[b])) return false;
  const int stage = laws ? S.StageCounter + 1 : S.StageCounter;
  const bool terms = laws && kodDRdt != 0;
  const bool midStep = stage >= 2 && stage <= 4;
  // The quotients over the time since the start of the step (a zero step is the general forms' error).
  if (terms && midStep && h == 0) return false;

  const double* sv = S.StateVector.data();
  double *x = S.X.data(), *y = S.Y.data(), *z = S.Z.data(), *vx = S.VX.data(), *vy = S.VY.data(), *vz = S.VZ.data();
  for (int b = 0; b < kBodies; ++b) {
    x[b] = sv[b];
    y[b] = sv[b + 11];
    z[b] = sv[b + 22];
    vx[b] = sv[b + 33];
    vy[b] = sv[b + 44];
    vz[b] = sv[b + 55];
  }
  const double *ax = S.AX.data(), *ay = S.AY.data(), *az = S.AZ.data();
  if (terms) SetVelocityDirections();
  const int kod = retarded ? kodDX : 0;
  const bool retardedVelocity = retardOn == 1 && kodDX > 0;
  const double k1 = S.kPgr1, k2 = S.kPgr2, vgr2 = vgr * vgr;
  // Divisions by the same number, as products with its inverse.
  const double invV = 1 / vgr, invV2 = 1 / vgr2;
  const double ts = stage == 4 ? h : h / 2;  // time since the start of the step at stages 2 to 4
  const double invH = 1 / h, invTs = 1 / ts;

  static Lines lines;
  if (!SeenLines(x, y, z, vx, vy, vz, ax, ay, az, kod, vgr, lines)) return false;
  double fx[kBodies] = {}, fy[kBodies] = {}, fz[kBodies] = {};
  bool odd = false;
  for (int i = 0; i < kBodies; ++i) {
    const double sx = Sense(vx[i]), sy = Sense(vy[i]), sz = Sense(vz[i]);
    for (int k = 0; k < kBodies; ++k) {
      if (k == i) continue;
      const int gi = i * kBodies + k;
      const struct {
        double dx, dy, dz, t;
      } l{lines.dx[gi], lines.dy[gi], lines.dz[gi], lines.t[gi]};
      const double r = lines.r[gi], inv = 1 / r;
      const double ux = l.dx * inv, uy = l.dy * inv, uz = l.dz * inv;
      const double c = static_cast<double>(S.PairOn.data()[i].data()[k]) * mass[i] * mass[k] * gamma;
      const double f0 = c * inv * inv;
      odd |= !IsFinite(f0);
      if (!laws) {
        fx[k] -= f0 * ux;
        fy[k] -= f0 * uy;
        fz[k] -= f0 * uz;
        continue;
      }

      // The velocity terms of this stage: the source's velocity seen over the propagation
      // time and both projections on the line.
      double vzx = vx[i], vzy = vy[i], vzz = vz[i];
      if (terms) {
        if (retardedVelocity) {
          vzx = vx[i] - ax[i] * l.t;
          vzy = vy[i] - ay[i] * l.t;
          vzz = vz[i] - az[i] * l.t;
        }
        const double dv1 = sz * uz * std::fabs(vzz) + sx * ux * std::fabs(vzx) + sy * uy * std::fabs(vzy);
        const double dv2 = uz * vz[k] + ux * vx[k] + uy * vy[k];
        At(S.VXzap, i, k) = vzx;
        At(S.VYzap, i, k) = vzy;
        At(S.VZzap, i, k) = vzz;
        At(S.dV1, i, k) = dv1;
        At(S.dV2, i, k) = dv2;
        At(S.dRdt, i, k) = dv2 - dv1;
        if (kodA2 == 0) {
          const double change = (dv2 - At(S.dV20, i, k)) - (dv1 - At(S.dV10, i, k));
          if (stage == 2 || stage == 3)
            At(S.d2Rdt2, i, k) = 2 * change * invH;
          else if (stage == 4)
            At(S.d2Rdt2, i, k) = change * invH;
        } else if (kodA2 == 1) {
          double& av1 = At(S.AV1, i, k);
          double& av2 = At(S.AV2, i, k);
          if (stage == 2 || stage == 3) {
            av1 = At(S.AV10, i, k) + h * At(S.dAV1, i, k);
            av2 = At(S.AV20, i, k) + h * At(S.dAV2, i, k);
          } else if (stage == 4) {
            av1 = At(S.AV10, i, k) + 3 * h * At(S.dAV1, i, k) / 2;
            av2 = At(S.AV20, i, k) + 3 * h * At(S.dAV2, i, k) / 2;
          }
          At(S.d2Rdt2, i, k) = av2 - av1;
        }
      }
      const double dv1 = At(S.dV1, i, k), dv2 = At(S.dV2, i, k), drdt = At(S.dRdt, i, k), d2 = At(S.d2Rdt2, i, k);

      if (law == 5) {
        // Liénard-Wiechert, a vector law of its own.
        if (kodDRdt == 1) {
          At(S.Vzap, i, k) = std::sqrt(vzx * vzx + vzy * vzy + vzz * vzz);
          if (midStep) {
            if (kodA2 == 0) {
              At(S.AXzap, i, k) = (vzx - At(S.PairDX, i, k)) * invTs;
              At(S.AYzap, i, k) = (vzy - At(S.PairDY, i, k)) * invTs;
              At(S.AZzap, i, k) = (vzz - At(S.PairDZ, i, k)) * invTs;
            } else if (kodA2 == 1) {
              At(S.AXzap, i, k) = At(S.AXzap0, i, k) + ts * S.dAX.data()[i];
              At(S.AYzap, i, k) = At(S.AYzap0, i, k) + ts * S.dAY.data()[i];
              At(S.AZzap, i, k) = At(S.AZzap0, i, k) + ts * S.dAZ.data()[i];
            }
          }
          At(S.dA1, i, k) = sz * uz * std::fabs(At(S.AZzap, i, k)) + sx * ux * std::fabs(At(S.AXzap, i, k)) +
                            sy * uy * std::fabs(At(S.AYzap, i, k));
        }
        const double rf = r - r * dv1 * invV;
        At(S.Rf, i, k) = rf;
        const double f = -static_cast<double>(S.PairOn.data()[i].data()[k]) * mass[i] * mass[k] * gamma /
                         (rf * rf * rf) * invV2;
        const double ex = l.dx - r * At(S.VXzap, i, k) * invV;
        const double ey = l.dy - r * At(S.VYzap, i, k) * invV;
        const double ez = l.dz - r * At(S.VZzap, i, k) * invV;
        double cx, cy, cz;
        if (S.kodLW == 0) {
          const double vz0 = At(S.Vzap, i, k);
          const double m = vgr2 + k1 * r * At(S.dA1, i, k) - vz0 * vz0;
          const double rrk = r * rf * k2;
          cx = (m * ex - rrk * At(S.AXzap, i, k)) * f;
          cy = (m * ey - rrk * At(S.AYzap, i, k)) * f;
          cz = (m * ez - rrk * At(S.AZzap, i, k)) * f;
        } else {
          cx = vgr2 * f * ex;
          cy = vgr2 * f * ey;
          cz = vgr2 * f * ez;
        }
        odd |= !IsFinite(cx) || !IsFinite(cy) || !IsFinite(cz);
        fx[k] += cx;
        fy[k] += cy;
        fz[k] += cz;
        continue;
      }

      double f = f0;
      switch (law) {
        case 2:  // Weber
          f = f0 * ((1 - k1 * drdt * drdt * invV2) + k2 * r * d2 * invV2);
          break;
        case 3: {  // Gerber as a series
          const double ve = vgr + dv1, inv2 = 1 / (ve * ve);
          f = f0 * ((1 - k1 * drdt * drdt * inv2) + k2 * r * d2 * inv2);
          break;
        }
        case 4: {  // Gerber in closed form
          const double ve = vgr + dv1, q = (ve - drdt) * (ve - drdt);
          f = ve * f0 * ve * (ve * ve + k1 * drdt * drdt + k2 * r * d2 - 4 * ve * drdt) / (q * q);
          break;
        }
        case 6:  // Тирэн
          f = (1 - k1 * dv2 * invV) * f0 / (1 - k2 * dv1 * invV);
          break;
        case 7: {  // Ольвинов, with the current speeds of the two bodies
          const double vk2 = vx[k] * vx[k] + vy[k] * vy[k] + vz[k] * vz[k];
          const double vi2 = vx[i] * vx[i] + vy[i] * vy[i] + vz[i] * vz[i];
          f = f0 * std::sqrt(vgr2 + vk2 - 2 * vgr * dv2) / std::sqrt(vgr2 + vi2 - 2 * vgr * dv1);
          break;
        }
        default:
          break;
      }
      odd |= !IsFinite(f);
      // The general forms keep the sign each Newtonian component had: none for a silent pair.
      const double g = c > 0 ? f : c < 0 ? -f : 0;
      double cx = ux, cy = uy;
      if (terms) {
        // The velocity terms have turned the azimuth into a full-circle angle by adding the
        // program's Pi once (dX < 0) or twice (dX > 0, dY <= 0); that Pi is not quite pi, and
        // the general form's cosine and sine of the azimuth turn with it: to first order by
        // delta = n (Pi - pi), n the number of Pi added.
        const double delta = ux < 0 ? kPiExcess : uy <= 0 ? 2 * kPiExcess : 0;
        const double sense = ux < 0 ? -1.0 : 1.0;
        cx = sense * std::fabs(std::fabs(ux) - delta * sense * uy);
        cy = uy == 0 ? 0 : Sense(uy) * std::fabs(sense * uy + delta * std::fabs(ux));
      }
      fx[k] -= g * cx;
      fy[k] -= g * cy;
      fz[k] -= g * uz;
    }
  }
  if (odd) return false;

  double* d = S.DerivVector.data();
  for (int m = 0; m < kBodies; ++m) {
    const double a[3] = {fx[m] / mass[m], fy[m] / mass[m], fz[m] / mass[m]};
    for (int c = 0; c < 3; ++c) {
      if (!IsFinite(a[c])) return false;
      d[33 + 11 * c + m] = a[c];
    }
  }
  for (int j = 0; j <= 32; ++j) d[j] = sv[j + 33];
  if (laws) S.StageCounter = static_cast<int16_t>(stage);
  if (retarded) {
    static const std::string kLastPass = " число итераций DX=  2";
    S.IterDX = 2;
    if (S.TxtLines[9] != kLastPass) S.TxtLines[9] = kLastPass;
  }
  return true;
}

bool sim::FastPairKinematics() {
  const int16_t law = S.kodPgr;
  if (law == 0) return true;
  const double vgr = S.Vgr, h = S.CurrentStep;
  if (S.NT != kBodies - 1 || !(std::fabs(vgr) > 1e-150)) return false;
  const bool sameStep = h == S.BaseStep0;
  if (sameStep && !(std::fabs(h) > 1e-100)) return false;  // the quotients' errors
  const double invH = 1 / h;

  const double *x = S.X.data(), *y = S.Y.data(), *z = S.Z.data(), *vx = S.VX.data(), *vy = S.VY.data(),
               *vz = S.VZ.data(), *ax = S.AX.data(), *ay = S.AY.data(), *az = S.AZ.data();
  SetVelocityDirections();
  const bool retarded = S.RetardOn == 1 && S.kodDX > 0;
  const int kod = !retarded ? 0 : S.kodDX == 1 ? 1 : S.kodDX <= 3 ? 2 : 0;
  const int16_t kodDRdt = S.kodDRdt;
  const int p = S.PairFirst, q = S.PairSecond;
  const bool testPair = p >= 0 && p < kBodies && q >= 0 && q < kBodies && p != q;

  // Lines, retarded source velocities and the projections: nothing the general form reads
  // is changed until every line has passed its checks.
  static Lines lines;
  if (!SeenLines(x, y, z, vx, vy, vz, ax, ay, az, kod, vgr, lines)) return false;
  double ux[kBodies][kBodies], uy[kBodies][kBodies], uz[kBodies][kBodies], tik[kBodies][kBodies];
  for (int i = 0; i < kBodies; ++i) {
    for (int k = 0; k < kBodies; ++k) {
      if (k == i) continue;
      const int g = i * kBodies + k;
      const double inv = 1 / lines.r[g];
      ux[i][k] = lines.dx[g] * inv;
      uy[i][k] = lines.dy[g] * inv;
      uz[i][k] = lines.dz[g] * inv;
      tik[i][k] = lines.t[g];
    }
  }
  bool odd = false;

  for (int i = 0; i < kBodies; ++i) {
    const double sx = Sense(vx[i]), sy = Sense(vy[i]), sz = Sense(vz[i]);
    for (int k = 0; k < kBodies; ++k) {
      if (k == i) continue;
      double pdx = vx[i], pdy = vy[i], pdz = vz[i];
      if (retarded) {
        pdx = vx[i] - ax[i] * tik[i][k];
        pdy = vy[i] - ay[i] * tik[i][k];
        pdz = vz[i] - az[i] * tik[i][k];
      }
      At(S.PairDX, i, k) = pdx;
      At(S.PairDY, i, k) = pdy;
      At(S.PairDZ, i, k) = pdz;
      const double u[3] = {ux[i][k], uy[i][k], uz[i][k]};
      const double dvz1 = sz * u[2] * std::fabs(pdz), dvx1 = sx * u[0] * std::fabs(pdx), dvy1 = sy * u[1] * std::fabs(pdy);
      const double dvz2 = u[2] * vz[k], dvx2 = u[0] * vx[k], dvy2 = u[1] * vy[k];
      At(S.dVZ1, i, k) = dvz1;
      At(S.dVX1, i, k) = dvx1;
      At(S.dVY1, i, k) = dvy1;
      At(S.dVZ2, i, k) = dvz2;
      At(S.dVX2, i, k) = dvx2;
      At(S.dVY2, i, k) = dvy2;
      const double dv1 = dvz1 + dvx1 + dvy1, dv2 = dvz2 + dvx2 + dvy2;

      // The rates over the step just taken, carried to the middle (kodDRdt = 0) or the start
      // (kodDRdt = 1) of the next; a changed step keeps the old quotients.
      double &av1 = At(S.AV1, i, k), &av2 = At(S.AV2, i, k), &dav1 = At(S.dAV1, i, k), &dav2 = At(S.dAV2, i, k);
      double &dv10 = At(S.dV10, i, k), &dv20 = At(S.dV20, i, k), &av10 = At(S.AV10, i, k), &av20 = At(S.AV20, i, k);
      if (sameStep) {
        av1 = (dv1 - dv10) * invH;
        av2 = (dv2 - dv20) * invH;
        dav1 = (av1 - av10) * invH;
        dav2 = (av2 - av20) * invH;
        odd |= !IsFinite(av1) || !IsFinite(av2) || !IsFinite(dav1) || !IsFinite(dav2);
      }
      dv10 = dv1;
      dv20 = dv2;
      av10 = av1;
      av20 = av2;
      double n1 = dv1, n2 = dv2;
      if (kodDRdt == 0) {
        n1 = h * av10 / 2 + dv10;
        n2 = h * av20 / 2 + dv20;
        av1 = h * dav1 + av10;
        av2 = h * dav2 + av20;
      } else if (kodDRdt == 1) {
        av1 = h * dav1 / 2 + av10;
        av2 = h * dav2 / 2 + av20;
      }
      At(S.dV1, i, k) = n1;
      At(S.dV2, i, k) = n2;
      At(S.dRdt, i, k) = n2 - n1;
      At(S.d2Rdt2, i, k) = av2 - av1;
    }
  }

  if (law == 5) {
    // The sources' retarded accelerations for the Liénard-Wiechert law.
    double *dax = S.dAX.data(), *day = S.dAY.data(), *daz = S.dAZ.data();
    double *ax0 = S.AX0.data(), *ay0 = S.AY0.data(), *az0 = S.AZ0.data();
    for (int i = 0; i < kBodies; ++i) {
      if (sameStep) {
        dax[i] = (ax[i] - ax0[i]) * invH;
        day[i] = (ay[i] - ay0[i]) * invH;
        daz[i] = (az[i] - az0[i]) * invH;
        odd |= !IsFinite(dax[i]) || !IsFinite(day[i]) || !IsFinite(daz[i]);
      }
      ax0[i] = ax[i];
      ay0[i] = ay[i];
      az0[i] = az[i];
      const double sx = Sense(vx[i]), sy = Sense(vy[i]), sz = Sense(vz[i]);
      for (int k = 0; k < kBodies; ++k) {
        if (k == i) continue;
        const double t = tik[i][k];
        double azx = ax[i] - dax[i] * t, azy = ay[i] - day[i] * t, azz = az[i] - daz[i] * t;
        At(S.AXzap0, i, k) = azx;
        At(S.AYzap0, i, k) = azy;
        At(S.AZzap0, i, k) = azz;
        if (kodDRdt == 0) {
          const double wx = At(S.PairDX, i, k) + ax[i] * h / 2, wy = At(S.PairDY, i, k) + ay[i] * h / 2,
                       wz = At(S.PairDZ, i, k) + az[i] * h / 2;
          At(S.VXzap, i, k) = wx;
          At(S.VYzap, i, k) = wy;
          At(S.VZzap, i, k) = wz;
          azx = h * dax[i] / 2 + azx;
          azy = h * day[i] / 2 + azy;
          azz = h * daz[i] / 2 + azz;
          At(S.Vzap, i, k) = std::sqrt(wx * wx + wy * wy + wz * wz);
        }
        At(S.AXzap, i, k) = azx;
        At(S.AYzap, i, k) = azy;
        At(S.AZzap, i, k) = azz;
        At(S.dA1, i, k) =
            sz * uz[i][k] * std::fabs(azz) + sx * ux[i][k] * std::fabs(azx) + sy * uy[i][k] * std::fabs(azy);
      }
    }
  }
  // A quotient over a step this short overflows: the general form's error, whose pair would
  // stop it at that very place.
  if (odd) Raise(kErrOverflow);

  // What the test-pair printout shows of the angles.
  if (testPair) {
    for (const auto& [i, k] : {std::pair{p, q}, std::pair{q, p}}) {
      const double rxy = std::sqrt(ux[i][k] * ux[i][k] + uy[i][k] * uy[i][k]);
      const LineAngles a = FullCircleAngles(ux[i][k], uy[i][k], uz[i][k], rxy);
      S.Betta12[i][k] = a.betta;
      S.Alfa12[i][k] = a.alfa;
      SetAngleDifferences(i, k, a.alfa, a.betta);
    }
  }
  S.BaseStep0 = h;
  return true;
}

}  // namespace orv
