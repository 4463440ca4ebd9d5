#pragma once
// The lines of every pair of a "Классика" stage with a velocity-dependent law, and of the pair
// kinematics: from the sources where they are, or moved back over the propagation times
// (DX1 by their velocities, DX2 by their accelerations as well), in lanes.
#include <cfloat>

#include "simulator/classic_lanes.h"
#include "simulator/lanes.h"
#include "simulator/whole_step.h"

// (Built for wide lanes only inside the AVX functions, as lanes.h says.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace orv::sim {

// The source's velocity and, with kAccel (DX2), its acceleration, in every lane.
template <class V>
struct RetardedSource {
  V x, y, z, wx, wy, wz, bx, by, bz;
  RetardedSource(const Bodies& b, int i)
      : x(Splat<V>(b.x[i])), y(Splat<V>(b.y[i])), z(Splat<V>(b.z[i])), wx(Splat<V>(b.vx[i])), wy(Splat<V>(b.vy[i])),
        wz(Splat<V>(b.vz[i])), bx(Splat<V>(b.ax[i])), by(Splat<V>(b.ay[i])), bz(Splat<V>(b.az[i])) {}

  // The lines to the receivers k.. from the source moved back over the propagation times t.
  template <bool kAccel>
  void Lines(const Bodies& b, int k, V t, V& dx, V& dy, V& dz) const {
    dx = SeenAxis<kAccel>(Load<V>(b.x + k), x, wx, bx, t);
    dy = SeenAxis<kAccel>(Load<V>(b.y + k), y, wy, by, t);
    dz = SeenAxis<kAccel>(Load<V>(b.z + k), z, wz, bz, t);
  }
};

// One pass of the retarded source over every pair: the lines by the propagation times tIn,
// their propagation times into tOut and, in the last pass, the lines into l. The last pass is
// true when a line overflowed or a real pair's lies along the Y-Z plane; an overflow of an
// earlier pass makes its times, and so the last pass's lines, not finite.
template <class V, bool kAccel, bool kLast>
bool RetardPassFrom(const Bodies& b, double inv, const double* tIn, double* tOut, Lines& l, int k0, int k1) {
  using M = MaskOf<V>;
  const V invV = Splat<V>(inv), zero = {}, one = Splat<V>(1);
  // In the last pass: NaN where a line overflowed, and the least of |dX| and the square of the
  // line's projection on the X-Y plane over the real pairs (a sum and a minimum, not
  // comparisons, which cost eight lanes more).
  V overflow = zero, least = one;
  for (int i = 0; i < kBodies; ++i) {
    const RetardedSource<V> src(b, i);
    for (int k = k0; k < k1; k += kLanes<V>) {
      const int g = i * kRow + k;
      V dx, dy, dz;
      src.template Lines<kAccel>(b, k, Load<V>(tIn + g), dx, dy, dz);
      const V rxy2 = dx * dx + dy * dy, r2 = rxy2 + dz * dz;
      const V r = Sqrt(r2);
      if constexpr (kLast) {
        const M real = Real<V>(g);
        overflow += r2 * zero;
        least = Min(least, Select(real, Min(Abs(dx), rxy2), one));
        Store(l.dx + g, dx);
        Store(l.dy + g, dy);
        Store(l.dz + g, dz);
        Store(l.r + g, Select(real, r, one));
      }
      Store(tOut + g, r * invV);
    }
  }
  return Any(~Le(overflow, zero) | ~Gt(least, zero));
}
// Over all receivers, in lanes of V and W.
template <class V, class W, bool kAccel, bool kLast>
bool RetardPass(const Bodies& b, double inv, const double* tIn, double* tOut, Lines& l) {
  constexpr int split = kSplit<V, W>;
  const bool bad = RetardPassFrom<V, kAccel, kLast>(b, inv, tIn, tOut, l, 0, split);
  return RetardPassFrom<W, kAccel, kLast>(b, inv, tIn, tOut, l, split, kRow) || bad;
}

// The present lines as the lines, receivers k0 to k1; false when one is degenerate (as
// SeenLines says).
template <class V>
bool PresentLinesFrom(const Bodies& b, double inv, Lines& l, int k0, int k1) {
  using M = MaskOf<V>;
  const V invV = Splat<V>(inv), zero = {}, one = Splat<V>(1), small = Splat<V>(1e-250), big = Splat<V>(DBL_MAX);
  M odd = {};
  for (int i = 0; i < kBodies; ++i) {
    const V xi = Splat<V>(b.x[i]), yi = Splat<V>(b.y[i]), zi = Splat<V>(b.z[i]);
    for (int k = k0; k < k1; k += kLanes<V>) {
      const int g = i * kRow + k;
      const M real = Real<V>(g);
      const V dx = Load<V>(b.x + k) - xi, dy = Load<V>(b.y + k) - yi, dz = Load<V>(b.z + k) - zi;
      const V rxy2 = dx * dx + dy * dy, r2 = rxy2 + dz * dz;
      odd |= real & ~(Gt(r2, small) & Le(r2, big) & Ne(dx, zero) & Gt(rxy2, zero));
      Store(l.dx + g, Select(real, dx, one));
      Store(l.dy + g, Select(real, dy, zero));
      Store(l.dz + g, Select(real, dz, zero));
      const V r = Sqrt(Select(real, r2, one));
      Store(l.r + g, r);
      Store(l.t + g, r * invV);
    }
  }
  return !Any(odd);
}

// False when a line is degenerate: two bodies at one place, a line too long to square, or
// a line along the Y-Z plane (the general forms take a way of their own there, and raise
// their error when dY is 0 as well). In lanes of V and W.
template <class V, class W>
bool SeenLines(const Bodies& b, int kod, double vgr, Lines& l) {
  using M = MaskOf<W>;
  constexpr int n = kLanes<W>, split = kSplit<V, W>;
  const double inv = 1 / vgr;
  if (kod == 0) {
    const bool wide = PresentLinesFrom<V>(b, inv, l, 0, split);
    return PresentLinesFrom<W>(b, inv, l, split, kRow) && wide;
  }

  // The present lines give the propagation times of the first pass, the same both ways: each
  // unordered pair (i, k), k > i, once, at i * 12 + k (the lanes past k = 10 spill into the
  // start of the next row, which the copy to the pairs (k, i) then fills).
  const W invV = Splat<W>(inv), zero = {}, small = Splat<W>(1e-250), big = Splat<W>(DBL_MAX);
  M odd = {};
  alignas(64) static double t0[kGrid], t1[kGrid];
  W lane;
  for (int j = 0; j < n; ++j) lane[j] = j;
  for (int i = 0; i < kBodies - 1; ++i) {
    const W xi = Splat<W>(b.x[i]), yi = Splat<W>(b.y[i]), zi = Splat<W>(b.z[i]);
    for (int k = i + 1; k < kBodies; k += n) {
      const M real = Lt(Splat<W>(k) + lane, Splat<W>(kBodies));
      const W dx = Load<W>(b.x + k) - xi, dy = Load<W>(b.y + k) - yi, dz = Load<W>(b.z + k) - zi;
      const W rxy2 = dx * dx + dy * dy, r2 = rxy2 + dz * dz;
      odd |= real & ~(Gt(r2, small) & Le(r2, big) & Ne(dx, zero) & Gt(rxy2, zero));
      Store(t0 + i * kRow + k, Sqrt(r2) * invV);
    }
  }
  for (int i = 0; i < kBodies; ++i)
    for (int k = i + 1; k < kBodies; ++k) t0[k * kRow + i] = t0[i * kRow + k];
  bool bad = Any(odd);
  if (kod == 1) {
    RetardPass<V, W, false, false>(b, inv, t0, t1, l);
    bad |= RetardPass<V, W, false, true>(b, inv, t1, l.t, l);
  } else {
    RetardPass<V, W, true, false>(b, inv, t0, t1, l);
    bad |= RetardPass<V, W, true, true>(b, inv, t1, l.t, l);
  }
  return !bad;
}

}  // namespace orv::sim

#pragma GCC diagnostic pop
