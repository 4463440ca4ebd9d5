// The fast form of a step of the "ОТО" model: the Einstein-Infeld-Hoffmann accelerations of
// DiffurOto at the four stages of a whole Runge-Kutta step, a few receivers at a time in
// lanes, each lane doing what the scalar form does in the same order, so that every lane width
// gives the same bits. It computes DiffurOto's terms in DiffurOto's order, but each distance's
// root and inverse once, and products with them (and with the inverse of c^2) for its
// quotients: the last bits differ. It leaves out the pair arrays, which nothing reads between
// the steps of a run (the test-pair printout takes the general form). A step where DiffurOto
// could raise an error, it leaves to it.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "core/state.h"
#include "simulator/fast_rhs.h"
#include "simulator/lanes.h"
#include "simulator/state_layout.h"
#include "simulator/whole_step.h"

// The lane templates are built for four and eight lanes outside the AVX functions, but only
// those call them, inlined (flatten): GCC's note on the ABI of wide arguments does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace orv::sim {

namespace {

// The switches of the pairs and the factors of the bodies, rebuilt when the switches, the
// masses or gamma change. In the grid of the pairs, row k is the source and lane i the
// receiver.
struct OtoPairs {
  using PairOnRows = std::remove_reference_t<decltype(S.PairOn[0])>[kBodies];
  PairOnRows pairOn = {};
  double mass[kBodies] = {};
  double gamma = 0;
  bool built = false;
  // All bits set where k pulls i (PairOn(i, k) != 0), where k's potential reaches i
  // (PairOn(k, i) != 0), and where either, i != k.
  alignas(64) long long force[kGrid] = {}, potential[kGrid] = {}, either[kGrid] = {};
  // By body: gamma Mass, and (7 Mass) gamma / 2, as DiffurOto multiplies them.
  double gm[kBodies] = {}, q[kBodies] = {};

  void Update() {
    if (built && gamma == S.gamma && std::memcmp(mass, S.Mass.data(), sizeof mass) == 0 &&
        std::memcmp(pairOn, S.PairOn.data(), sizeof pairOn) == 0)
      return;
    built = true;
    gamma = S.gamma;
    std::memcpy(mass, S.Mass.data(), sizeof mass);
    std::memcpy(pairOn, S.PairOn.data(), sizeof pairOn);
    for (int k = 0; k < kBodies; ++k) {
      gm[k] = gamma * mass[k];
      q[k] = (7 * mass[k]) * gamma / 2;
      for (int i = 0; i < kRow; ++i) {
        const bool pair = i < kBodies && i != k;
        const int g = k * kRow + i;
        force[g] = pair && pairOn[i][k] != 0 ? -1 : 0;
        potential[g] = pair && pairOn[k][i] != 0 ? -1 : 0;
        either[g] = force[g] | potential[g];
      }
    }
  }
};

// What a stage has of each receiver besides its state: Vabs * Vabs, (2 Vabs) * Vabs and the
// potential; and the inverse distance of each pair.
struct Receivers {
  alignas(64) double vv[kRow], vv2[kRow], u[kRow];
  alignas(64) double inv[kGrid];
};

// The speeds, the inverse distances of the pairs and the potentials of the receivers i0 to
// i1; false where DiffurOto would fail or could: a state that is not finite (its roots), two
// bodies of a pair that acts too near or too far apart for the cube of their distance, a
// potential out of range.
template <class V>
bool Potentials(const Bodies& b, const OtoPairs& p, Receivers& r, int i0, int i1) {
  using M = MaskOf<V>;
  const V zero = {}, one = Splat<V>(1), near = Splat<V>(1e-200), far = Splat<V>(1e200), big = Splat<V>(DBL_MAX);
  M bad = {};
  V nan = zero;
  for (int i = i0; i < i1; i += kLanes<V>) {
    const V xi = Load<V>(b.x + i), yi = Load<V>(b.y + i), zi = Load<V>(b.z + i);
    const V vx = Load<V>(b.vx + i), vy = Load<V>(b.vy + i), vz = Load<V>(b.vz + i);
    const M real = LoadMask<V>(kRealBodies + i);
    nan += Select(real, ((xi * zero + yi * zero) + zi * zero) + ((vx * zero + vy * zero) + vz * zero), zero);
    const V speed = Sqrt(vx * vx + vy * vy + vz * vz);
    Store(r.vv + i, speed * speed);
    Store(r.vv2 + i, Splat<V>(2) * speed * speed);
    V u = zero;
    for (int k = 0; k < kBodies; ++k) {
      const int g = k * kRow + i;
      const V dx = xi - Splat<V>(b.x[k]), dy = yi - Splat<V>(b.y[k]), dz = zi - Splat<V>(b.z[k]);
      const V r2 = dx * dx + dy * dy + dz * dz;
      const M either = LoadMask<V>(p.either + g);
      bad |= either & ~(Gt(r2, near) & Lt(r2, far));
      const V inv = one / Sqrt(Select(either, r2, one));
      Store(r.inv + g, inv);
      u = u + Select(LoadMask<V>(p.potential + g), Splat<V>(p.gm[k]) * inv, zero);
    }
    bad |= ~Le(Abs(u), big);
    Store(r.u + i, u);
  }
  return !Any(bad) && !Any(Ne(nan, zero));
}

// The accelerations of the receivers i0 to i1 into a, each the sum over the sources k in
// ascending order, as DiffurOto sums them; false where one is not finite.
template <class V>
bool Accelerations(const Bodies& b, const OtoPairs& p, const Receivers& r, double c2, double invC2,
                   double (&a)[3][kRow], int i0, int i1) {
  using M = MaskOf<V>;
  const V zero = {}, big = Splat<V>(DBL_MAX), three = Splat<V>(3), four = Splat<V>(4), half = Splat<V>(0.5);
  const V c2v = Splat<V>(c2), invC2v = Splat<V>(invC2);
  M bad = {};
  for (int i = i0; i < i1; i += kLanes<V>) {
    const V xi = Load<V>(b.x + i), yi = Load<V>(b.y + i), zi = Load<V>(b.z + i);
    const V vxi = Load<V>(b.vx + i), vyi = Load<V>(b.vy + i), vzi = Load<V>(b.vz + i);
    const V vx4 = four * vxi, vy4 = four * vyi, vz4 = four * vzi;
    const V ui4 = four * Load<V>(r.u + i), vvi = Load<V>(r.vv + i);
    V sx = zero, sy = zero, sz = zero;
    for (int k = 0; k < kBodies; ++k) {
      const int g = k * kRow + i;
      const V vxk = Splat<V>(b.vx[k]), vyk = Splat<V>(b.vy[k]), vzk = Splat<V>(b.vz[k]);
      const V axk = Splat<V>(b.ax[k]), ayk = Splat<V>(b.ay[k]), azk = Splat<V>(b.az[k]);
      // The line from i to k (dX12(i, k)) and back (dX12(k, i)).
      const V dx = Splat<V>(b.x[k]) - xi, dy = Splat<V>(b.y[k]) - yi, dz = Splat<V>(b.z[k]) - zi;
      const V bx = -dx, by = -dy, bz = -dz;
      const V inv = Load<V>(r.inv + g);
      const V gk = Splat<V>(p.gm[k]) * (inv * inv * inv);
      const V aTerm = ui4 + Splat<V>(r.u[k]);
      const V bTerm = vvi + Splat<V>(r.vv2[k]);
      const V cTerm = (vxi * vxk + vyi * vyk + vzi * vzk) * four;
      const V radial = (bx * vxk + by * vyk + bz * vzk) * inv;
      const V dTerm = radial * radial * three * half;
      const V eTerm = (dx * axk + dy * ayk + dz * azk) * half;
      const V pTerm = (vx4 - three * vxk) * bx + (vy4 - three * vyk) * by + (vz4 - three * vzk) * bz;
      const V qTerm = Splat<V>(p.q[k]) * inv;
      const V bracket = ((((c2v - aTerm) + bTerm) - cTerm) - dTerm) + eTerm;
      const V bg = bracket * gk, gp = gk * pTerm;
      const M on = LoadMask<V>(p.force + g);
      sx = sx + Select(on, ((bg * dx + gp * (vxi - vxk)) + qTerm * axk) * invC2v, zero);
      sy = sy + Select(on, ((bg * dy + gp * (vyi - vyk)) + qTerm * ayk) * invC2v, zero);
      sz = sz + Select(on, ((bg * dz + gp * (vzi - vzk)) + qTerm * azk) * invC2v, zero);
    }
    bad |= ~Le(Abs(sx), big) | ~Le(Abs(sy), big) | ~Le(Abs(sz), big);
    Store(a[0] + i, sx);
    Store(a[1] + i, sy);
    Store(a[2] + i, sz);
  }
  return !Any(bad);
}

// The whole step in lanes of V and W (the receivers 0 to 7 in V and the rest in W where V has
// eight lanes, else all in V).
template <class V, class W>
bool OtoStep(const OtoPairs& p, double h, double c2) {
  constexpr int split = kSplit<V, W>;
  const double invC2 = 1 / c2;
  return WholeStep<W, false>(h, [&](const Bodies& b, int, double(&a)[3][kRow]) {
    static Receivers r;
    // Every receiver's potential before any acceleration, which reads its sources'.
    return Potentials<V>(b, p, r, 0, split) && Potentials<W>(b, p, r, split, kRow) &&
           Accelerations<V>(b, p, r, c2, invC2, a, 0, split) && Accelerations<W>(b, p, r, c2, invC2, a, split, kRow);
  });
}
}  // namespace

bool OtoRungeKuttaStep() {
  if (S.kodOTO != 1 || S.NT != kBodies - 1 || S.NV != kComponents - 1) return false;
  // (DiffurOto divides by c^2: not by 0, nor by a number whose inverse is out of range.)
  const double c2 = S.Vsv2, h = S.CurrentStep;
  if (!(std::fabs(c2) > 1e-300 && std::fabs(c2) <= DBL_MAX)) return false;
  static OtoPairs pairs;
  pairs.Update();
  if (!InLanes(true, [&]<class V, class W>() { return OtoStep<V, W>(pairs, h, c2); })) return false;
  FinishWholeStep(h);
  return true;
}

}  // namespace orv::sim
