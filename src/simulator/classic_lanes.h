#pragma once
// What the fast forms of a "Классика" stage, step and pair kinematics (classic_fast.cpp) share:
// the pair arrays of the state by rows of lanes, the numerators of the pairs' forces, the
// lines of the pairs, and what a row of pairs takes from its source and its lines.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "core/state.h"
#include "simulator/lanes.h"
#include "simulator/state_layout.h"
#include "simulator/whole_step.h"

// (Built for wide lanes only inside the AVX functions, as lanes.h says.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace orv::sim {

// Lanes k.. of row i of a pair array of the state: the elements from there on, and a store
// that leaves the idle lanes as they were.
template <class A>
inline double* Row(A& a, int i, int k) {
  return a.data()[i].data() + k;
}
template <class V>
inline void Put(double* p, V v, MaskOf<V> real) {
  Store(p, Select(real, v, Load<V>(p)));
}

inline bool IsFinite(double x) { return std::fabs(x) <= DBL_MAX; }

// Each unordered pair once: (i, (i + s) mod 11) for the offsets s = 1..5 and i = 0..10.
constexpr int kOffsets = kBodies / 2;

// The numerators PairOn(i, k) Mass(i) Mass(k) gamma of the pairs, 0 in the idle lanes, and
// the masses (1 in the 12th lane), rebuilt when the switches, the masses or gamma change.
struct Numerators {
  using PairOnRows = std::remove_reference_t<decltype(S.PairOn[0])>[kBodies];
  PairOnRows pairOn = {};
  double gamma = 0;
  bool built = false;
  alignas(64) double c[kGrid] = {};
  alignas(64) double mass[kRow] = {}, invMass[kRow] = {};
  // By offset s = 1..5 and lane i: the pair (source i, receiver (i + s) mod 11) in `ahead`,
  // the pair (source (i + s) mod 11, receiver i) in `behind`; 0 in the 12th lane.
  alignas(64) double ahead[kOffsets + 1][kRow] = {}, behind[kOffsets + 1][kRow] = {};

  void Update() {
    if (built && gamma == S.gamma && std::memcmp(mass, S.Mass.data(), sizeof(double) * kBodies) == 0 &&
        std::memcmp(pairOn, S.PairOn.data(), sizeof pairOn) == 0)
      return;
    built = true;
    gamma = S.gamma;
    std::memcpy(mass, S.Mass.data(), sizeof(double) * kBodies);
    mass[kBodies] = 1;
    for (int k = 0; k < kRow; ++k) invMass[k] = 1 / mass[k];
    std::memcpy(pairOn, S.PairOn.data(), sizeof pairOn);
    for (int i = 0; i < kBodies; ++i)
      for (int k = 0; k < kRow; ++k)
        c[i * kRow + k] = kReal.m[i * kRow + k] ? static_cast<double>(pairOn[i][k]) * mass[i] * mass[k] * gamma : 0;
    for (int s = 1; s <= kOffsets; ++s) {
      for (int i = 0; i < kBodies; ++i) {
        const int j = (i + s) % kBodies;
        ahead[s][i] = c[i * kRow + j];
        behind[s][i] = c[j * kRow + i];
      }
    }
  }

  // The forces in a (a row of 12 per axis) into the accelerations Force / Mass; false when one
  // is not finite.
  template <class W>
  bool Accelerate(double (&a)[3][kRow]) const {
    const W big = Splat<W>(DBL_MAX);
    MaskOf<W> bad = {};
    for (int c = 0; c < 3; ++c) {
      for (int k = 0; k < kRow; k += kLanes<W>) {
        const W q = Load<W>(a[c] + k) * Load<W>(invMass + k);
        bad |= ~Le(Abs(q), big);
        Store(a[c] + k, q);
      }
    }
    return !Any(bad);
  }
};

// The lines of every pair (i, k): the vector from the source's position seen at the receiver
// k, its length and the propagation time length / Vgr. With `kod` 1 or 2 the source is moved
// back over the propagation time in two passes (by its velocity, or its velocity and
// acceleration), else it is seen where it is.
struct Lines {
  alignas(64) double dx[kGrid], dy[kGrid], dz[kGrid], r[kGrid], t[kGrid];
};

// An axis of the line to a receiver at p from a source at q, the source moved back over the
// propagation time t by its velocity w and, with kAccel (DX2), its acceleration a.
template <bool kAccel, class V>
inline V SeenAxis(V p, V q, V w, V a, V t) {
  const V line = (p - q) + w * t;
  if constexpr (kAccel) return line - a * (t * t * Splat<V>(0.5));
  return line;
}

// The sign the general forms give each source's velocity components, as the sign of a zero.
struct Senses {
  double x[kBodies], y[kBodies], z[kBodies];
  explicit Senses(const Bodies& b) {
    for (int i = 0; i < kBodies; ++i) {
      x[i] = b.vx[i] < 0 ? -0.0 : 0.0;
      y[i] = b.vy[i] < 0 ? -0.0 : 0.0;
      z[i] = b.vz[i] < 0 ? -0.0 : 0.0;
    }
  }
};

// What a row of pairs takes from its source i, in every lane: the signs of its velocity
// components (as sign bits), its velocity and its acceleration.
template <class V>
struct SourceLanes {
  MaskOf<V> sx, sy, sz;
  V vx, vy, vz, ax, ay, az;
  SourceLanes(const Bodies& b, const Senses& s, int i)
      : sx((MaskOf<V>)Splat<V>(s.x[i])), sy((MaskOf<V>)Splat<V>(s.y[i])), sz((MaskOf<V>)Splat<V>(s.z[i])),
        vx(Splat<V>(b.vx[i])), vy(Splat<V>(b.vy[i])), vz(Splat<V>(b.vz[i])), ax(Splat<V>(b.ax[i])),
        ay(Splat<V>(b.ay[i])), az(Splat<V>(b.az[i])) {}

  // |x| with the sign bit `sense`: the general forms' sense times |x| (the same bits as that
  // product, and the same as multiplying an axis by the sense first).
  static V Signed(V x, MaskOf<V> sense) {
    using M = MaskOf<V>;
    return (V)(((M)x & ~(M)Splat<V>(-0.0)) | sense);
  }

  // Its velocity as the receivers see it over the propagation times t: one linear step back
  // with `retarded`, else as it is.
  void SeenVelocity(bool retarded, V t, V& x, V& y, V& z) const {
    x = vx;
    y = vy;
    z = vz;
    if (retarded) {
      x = vx - ax * t;
      y = vy - ay * t;
      z = vz - az * t;
    }
  }
};

// The lines of the pairs at g.., with their unit vectors.
template <class V>
struct LineLanes {
  V dx, dy, dz, r, t, inv, ux, uy, uz;
  LineLanes(const Lines& l, int g)
      : dx(Load<V>(l.dx + g)), dy(Load<V>(l.dy + g)), dz(Load<V>(l.dz + g)), r(Load<V>(l.r + g)), t(Load<V>(l.t + g)),
        inv(Splat<V>(1) / r), ux(dx * inv), uy(dy * inv), uz(dz * inv) {}
};

// The projection on the lines of a vector (x, y, z) of the source, each component with the
// sign the general forms give the source's velocity component, on the vectors (ux, uy, uz) of
// the lines: their unit vectors, or the lines themselves for the projection times the length.
// (These and the receivers' projection are inlined before the stage is optimised: inlined
// later, they cost the stage a few per cent.)
template <class V>
__attribute__((always_inline)) inline V SourceProjection(const SourceLanes<V>& s, V ux, V uy, V uz, V x, V y, V z) {
  return uz * s.Signed(z, s.sz) + ux * s.Signed(x, s.sx) + uy * s.Signed(y, s.sy);
}
template <class V>
__attribute__((always_inline)) inline V SourceProjection(const SourceLanes<V>& s, const LineLanes<V>& l, V x, V y,
                                                         V z) {
  return SourceProjection(s, l.ux, l.uy, l.uz, x, y, z);
}

// The projection on the lines of the velocities of the receivers k...
template <class V>
__attribute__((always_inline)) inline V ReceiverProjection(const Bodies& b, int k, V ux, V uy, V uz) {
  return uz * Load<V>(b.vz + k) + ux * Load<V>(b.vx + k) + uy * Load<V>(b.vy + k);
}
template <class V>
__attribute__((always_inline)) inline V ReceiverProjection(const Bodies& b, int k, const LineLanes<V>& l) {
  return ReceiverProjection(b, k, l.ux, l.uy, l.uz);
}

}  // namespace orv::sim

#pragma GCC diagnostic pop
