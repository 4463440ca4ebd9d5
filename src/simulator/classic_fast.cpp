// The fast forms of a "Классика" stage with retarded sources or a velocity-dependent law, and
// of the pair kinematics between steps. The direction of each pair's line is its unit vector
// u = (dX12, dY12, dZ12) / Rik: the cosines the general forms take from the angles Alfa12 and
// Betta12 are the components of u, and the projection of a velocity component, whose sign the
// general forms take from the angles AlfaVX.. of that component, is the component of u times
// the signed size of the velocity component. Only what a later stage, step or the test-pair
// printout reads is written; the printout's angles and the components of the projections are
// kept for the test pair.
//
// The pairs are computed a few receivers at a time, in lanes, each lane doing what the scalar
// form does in the same order, so that every lane has the scalar form's bits.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

#include "core/state.h"
#include "simulator/fast_rhs.h"
#include "simulator/force_law.h"
#include "simulator/lanes.h"
#include "simulator/pair_terms.h"
#include "simulator/rhs.h"
#include "simulator/rk4_sum.h"
#include "simulator/state_layout.h"
#include "simulator/whole_step.h"

// The lane templates are built for four and eight lanes outside the AVX functions, but only
// those call them, inlined (flatten): GCC's note on the ABI of wide arguments does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace orv {

namespace {

using sim::Abs;
using sim::Any;
using sim::AsChoice;
using sim::AsLanes;
using sim::ChoiceOf;
using sim::ChooseEq;
using sim::ChooseLe;
using sim::ChooseLt;
using sim::ChooseNotGt;
using sim::ChooseNotLe;
using sim::Eq;
using sim::Gt;
using sim::Le;
using sim::Load;
using sim::Lt;
using sim::MaskOf;
using sim::Min;
using sim::Ne;
using sim::Pick;
using sim::Select;
using sim::SelectSign;
using sim::Splat;
using sim::Sqrt;
using sim::Store;
using sim::V2;

using sim::Index;
using sim::kBodies;
using sim::kComponents;
using sim::kVelocities;

using sim::Bodies;
using sim::kGrid;
using sim::kPadded;
using sim::kReal;
using sim::kRow;
using sim::kSplit;
using sim::Real;
using sim::WholeStep;

// Lanes k.. of row i of a pair array of the state: the elements from there on, and a store
// that leaves the idle lanes as they were.
template <class A>
inline double* Row(A& a, int i, int k) {
  return a.data()[i].data() + k;
}
template <class A>
inline auto& At(A& a, int i, int k) {
  return a.data()[i].data()[k];
}
template <class V>
inline void Put(double* p, V v, MaskOf<V> real) {
  Store(p, Select(real, v, Load<V>(p)));
}

// The sign the general forms give a velocity component through its direction angle.
inline double Sense(double v) { return v < 0 ? -1.0 : 1.0; }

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
      for (int k = 0; k < kRow; k += sim::kLanes<W>) {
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
    for (int k = k0; k < k1; k += sim::kLanes<V>) {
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
    for (int k = k0; k < k1; k += sim::kLanes<V>) {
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
  constexpr int n = sim::kLanes<W>, split = kSplit<V, W>;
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

// What a stage needs besides the lines.
struct StageInputs {
  int stage;
  ForceLaw law;
  bool laws, terms, midStep, retardedVelocity;
  int16_t kodDRdt, kodA2, kodLW;
  double vgr, h, k1, k2, invV, invV2, vgr2, ts, invH, invTs, piExcess;
};

// The stage's inputs in every lane.
template <class V>
struct StageLanes {
  V zero, one, k1, k2, invV, invV2, vgr, vgr2;
  explicit StageLanes(const StageInputs& in)
      : zero{}, one(Splat<V>(1)), k1(Splat<V>(in.k1)), k2(Splat<V>(in.k2)), invV(Splat<V>(in.invV)),
        invV2(Splat<V>(in.invV2)), vgr(Splat<V>(in.vgr)), vgr2(Splat<V>(in.vgr2)) {}
};

// Whether a law takes the rate of the line and its change (Weber's and Gerber's; the others
// keep them as they are).
template <ForceLaw kLaw>
constexpr bool kTakesRates = kLaw == ForceLaw::Weber || kLaw == ForceLaw::GerberSeries ||
                             kLaw == ForceLaw::GerberClosedForm;

// Whether, with the velocity terms at the stage, a law takes the source's projection times the
// length of the line (Liénard-Wiechert and Ольвинов; Ольвинов the receivers' as well): its force
// then needs no inverse length.
template <ForceLaw kLaw, bool kTerms>
constexpr bool kScaled = kTerms && (kLaw == ForceLaw::LienardWiechert || kLaw == ForceLaw::Olvinov);

// A pair array of the stage into p, in the real pairs' lanes, at the last stage alone. The
// pair arrays of a stage are read by no later stage (each takes them afresh from what the step
// started from): those of the last stage are the ones the step leaves, and of those only the
// ones the pair kinematics, which follows every step of a run, does not write afresh (dV1,
// dV2, dRdt, d2Rdt2 and Liénard-Wiechert's AXzap.. and dA1 it does).
template <class V>
__attribute__((always_inline)) inline void Keep(const StageInputs& in, double* p, V v, MaskOf<V> real) {
  if (in.stage == 4) Put(p, v, real);
}

// The velocity terms of the pairs of the source i and the receivers k.. as a law reads them:
// the source's velocity seen over the propagation time, both projections on the line (or,
// scaled, p1 and p2), the rate of the line and its change.
template <class V>
struct PairTerms {
  V vzx, vzy, vzz, dv1 = {}, dv2 = {}, drdt = {}, d2 = {};
  V p1 = {}, p2 = {};
};

// The change of the line's rate at the stage, d2Rdt2: from the change of the rates since the
// start of the step (kodA2 = 0), or from the rates of the projections (kodA2 = 1, which the
// last stage keeps); else as the pair kinematics left it.
template <class V>
__attribute__((always_inline)) inline V StageRateChange(const StageInputs& in, int i, int k, MaskOf<V> real, V dv1,
                                                        V dv2) {
  V d2 = Load<V>(Row(S.d2Rdt2, i, k));
  if (in.kodA2 == 0) {
    const V change = (dv2 - Load<V>(Row(S.dV20, i, k))) - (dv1 - Load<V>(Row(S.dV10, i, k)));
    if (in.stage == 2 || in.stage == 3)
      d2 = Splat<V>(2) * change * Splat<V>(in.invH);
    else if (in.stage == 4)
      d2 = change * Splat<V>(in.invH);
  } else if (in.kodA2 == 1) {
    V av1 = Load<V>(Row(S.AV1, i, k)), av2 = Load<V>(Row(S.AV2, i, k));
    if (in.midStep) {
      // At stage 4 the general form's 3 h dAV / 2, else h dAV.
      const V dav1 = Load<V>(Row(S.dAV1, i, k)), dav2 = Load<V>(Row(S.dAV2, i, k));
      const V w = Splat<V>(in.stage == 4 ? 3 * in.h : in.h), part = Splat<V>(in.stage == 4 ? 0.5 : 1);
      av1 = Load<V>(Row(S.AV10, i, k)) + w * dav1 * part;
      av2 = Load<V>(Row(S.AV20, i, k)) + w * dav2 * part;
      Keep(in, Row(S.AV1, i, k), av1, real);
      Keep(in, Row(S.AV2, i, k), av2, real);
    }
    d2 = av2 - av1;
  }
  return d2;
}

// The velocity terms of the pairs of the source i and the receivers k..: at this stage with
// kTerms (the source's velocity seen over the propagation time and both projections on the
// line, kept at the last stage), else as the pair kinematics left them.
template <class V, ForceLaw kLaw, bool kTerms>
__attribute__((always_inline)) inline PairTerms<V> StageVelocityTerms(const Bodies& b, const StageInputs& in,
                                                                      const SourceLanes<V>& src,
                                                                      const LineLanes<V>& ln, int i, int k,
                                                                      MaskOf<V> real) {
  PairTerms<V> p{src.vx, src.vy, src.vz};
  if constexpr (kTerms) {
    src.SeenVelocity(in.retardedVelocity, ln.t, p.vzx, p.vzy, p.vzz);
    if constexpr (kScaled<kLaw, kTerms>) {
      p.p1 = SourceProjection(src, ln.dx, ln.dy, ln.dz, p.vzx, p.vzy, p.vzz);
      if constexpr (kLaw == ForceLaw::Olvinov) p.p2 = ReceiverProjection(b, k, ln.dx, ln.dy, ln.dz);
    } else {
      p.dv1 = SourceProjection(src, ln, p.vzx, p.vzy, p.vzz);
      p.dv2 = ReceiverProjection(b, k, ln);
      p.drdt = p.dv2 - p.dv1;
    }
    Keep(in, Row(S.VXzap, i, k), p.vzx, real);
    Keep(in, Row(S.VYzap, i, k), p.vzy, real);
    Keep(in, Row(S.VZzap, i, k), p.vzz, real);
    // (The rates kept at the last stage with kodA2 = 1 are read by the pair kinematics when the
    // step changes.)
    if (kTakesRates<kLaw> || (in.stage == 4 && in.kodA2 == 1)) p.d2 = StageRateChange(in, i, k, real, p.dv1, p.dv2);
  } else {
    p.dv1 = Load<V>(Row(S.dV1, i, k));
    p.dv2 = Load<V>(Row(S.dV2, i, k));
    if constexpr (kTakesRates<kLaw>) {
      p.drdt = Load<V>(Row(S.dRdt, i, k));
      p.d2 = Load<V>(Row(S.d2Rdt2, i, k));
    }
  }
  return p;
}

// The Liénard-Wiechert force, a vector law of its own, of the source i (numerators c) on the
// receivers k.., added to the sums; a force that is not finite leaves the sums so.
template <class V, bool kTerms>
__attribute__((always_inline)) inline void LienardWiechertForce(const StageLanes<V>& v, const StageInputs& in,
                                                                const SourceLanes<V>& src, const LineLanes<V>& ln,
                                                                PairTerms<V> p, int i, int k, MaskOf<V> real, V c,
                                                                V& sumX, V& sumY, V& sumZ) {
  constexpr bool scaled = kScaled<ForceLaw::LienardWiechert, kTerms>;
  const V &dx = ln.dx, &dy = ln.dy, &dz = ln.dz, &r = ln.r;
  V vz2, accx, accy, accz, rda1;  // vz2: the square of the speed seen; rda1: r dA1
  if (in.kodDRdt == 1) {
    // (Its root, the general form's speed, is only kept: the law takes the square.)
    vz2 = p.vzx * p.vzx + p.vzy * p.vzy + p.vzz * p.vzz;
    if (in.stage == 4) Keep(in, Row(S.Vzap, i, k), Sqrt(vz2), real);
    if (in.midStep && in.kodA2 == 0) {
      const V invTs = Splat<V>(in.invTs);
      accx = (p.vzx - Load<V>(Row(S.PairDX, i, k))) * invTs;
      accy = (p.vzy - Load<V>(Row(S.PairDY, i, k))) * invTs;
      accz = (p.vzz - Load<V>(Row(S.PairDZ, i, k))) * invTs;
    } else if (in.midStep && in.kodA2 == 1) {
      const V ts = Splat<V>(in.ts);
      accx = Load<V>(Row(S.AXzap0, i, k)) + ts * Splat<V>(S.dAX.data()[i]);
      accy = Load<V>(Row(S.AYzap0, i, k)) + ts * Splat<V>(S.dAY.data()[i]);
      accz = Load<V>(Row(S.AZzap0, i, k)) + ts * Splat<V>(S.dAZ.data()[i]);
    } else {
      accx = Load<V>(Row(S.AXzap, i, k));
      accy = Load<V>(Row(S.AYzap, i, k));
      accz = Load<V>(Row(S.AZzap, i, k));
    }
    if constexpr (scaled)
      rda1 = SourceProjection(src, dx, dy, dz, accx, accy, accz);
    else
      rda1 = r * SourceProjection(src, ln, accx, accy, accz);
  } else {
    const V vz0 = Load<V>(Row(S.Vzap, i, k));
    vz2 = vz0 * vz0;
    accx = Load<V>(Row(S.AXzap, i, k));
    accy = Load<V>(Row(S.AYzap, i, k));
    accz = Load<V>(Row(S.AZzap, i, k));
    rda1 = r * Load<V>(Row(S.dA1, i, k));
  }
  if constexpr (!kTerms) {
    p.vzx = Load<V>(Row(S.VXzap, i, k));
    p.vzy = Load<V>(Row(S.VYzap, i, k));
    p.vzz = Load<V>(Row(S.VZzap, i, k));
  }
  const V rf = scaled ? r - p.p1 * v.invV : r - r * p.dv1 * v.invV;
  Keep(in, Row(S.Rf, i, k), rf, real);
  // (The idle lanes' lines and pair arrays are finite: their force 0 adds nothing.)
  const V f = Select(real, c * Splat<V>(-in.invV2) / (rf * rf * rf), v.zero);
  const V rInvV = r * v.invV;
  const V ex = dx - rInvV * p.vzx;
  const V ey = dy - rInvV * p.vzy;
  const V ez = dz - rInvV * p.vzz;
  V cx, cy, cz;
  if (in.kodLW == 0) {
    const V mf = (v.vgr2 + v.k1 * rda1 - vz2) * f;
    const V rrkf = r * rf * v.k2 * f;
    cx = mf * ex - rrkf * accx;
    cy = mf * ey - rrkf * accy;
    cz = mf * ez - rrkf * accz;
  } else {
    cx = v.vgr2 * f * ex;
    cy = v.vgr2 * f * ey;
    cz = v.vgr2 * f * ez;
  }
  sumX = sumX + cx;
  sumY = sumY + cy;
  sumZ = sumZ + cz;
}

// The force along the line of a law of one factor (f0, Newton's force from |c|, changed by the
// law) of the source i on the receivers k..; vk2 the square of the receivers' speeds.
template <class V, ForceLaw kLaw, bool kTerms>
__attribute__((always_inline)) inline V LawForce(const StageLanes<V>& v, const StageInputs& in, const Bodies& b,
                                                 const LineLanes<V>& ln, const PairTerms<V>& p, int i, V c, V f0,
                                                 V vk2) {
  const V &one = v.one, &k1 = v.k1, &k2 = v.k2, &invV = v.invV, &invV2 = v.invV2, &vgr2 = v.vgr2, &r = ln.r;
  const V &drdt = p.drdt, &d2 = p.d2, &dv1 = p.dv1, &dv2 = p.dv2;
  switch (kLaw) {
    case ForceLaw::Weber:
      return f0 * ((one - k1 * drdt * drdt * invV2) + k2 * r * d2 * invV2);
    case ForceLaw::GerberSeries: {
      const V ve = v.vgr + dv1, inv2 = one / (ve * ve);
      return f0 * ((one - k1 * drdt * drdt * inv2) + k2 * r * d2 * inv2);
    }
    case ForceLaw::GerberClosedForm: {
      const V ve = v.vgr + dv1, q = (ve - drdt) * (ve - drdt);
      return ve * f0 * ve * (ve * ve + k1 * drdt * drdt + k2 * r * d2 - Splat<V>(4) * ve * drdt) / (q * q);
    }
    case ForceLaw::Tiren:
      return (one - k1 * dv2 * invV) * f0 / (one - k2 * dv1 * invV);
    case ForceLaw::Olvinov: {  // with the current speeds of the two bodies
      const V vi2 = Splat<V>(b.vx[i] * b.vx[i] + b.vy[i] * b.vy[i] + b.vz[i] * b.vz[i]);
      const V twoV = Splat<V>(2 * in.vgr);
      // One root of the quotient (the last bits aside); a negative radicand, the general
      // form's error, makes it NaN (a negative numerator over a positive denominator of
      // itself, a negative denominator by its sign; at -0 the general form fails on the
      // division instead, as a force that is not finite sends the step to it). Scaled, both
      // sides of the quotient are times r and the force is over r once more (it is then taken
      // along the line itself).
      if constexpr (kScaled<kLaw, kTerms>) {
        const V up = (vgr2 + vk2) * r - twoV * p.p2, down = (vgr2 + vi2) * r - twoV * p.p1, r2 = r * r;
        return Abs(c) * Sqrt(SelectSign(down, Splat<V>(NAN), up / (down * (r2 * r2 * r2))));
      } else {
        const V up = vgr2 + vk2 - twoV * dv2, down = vgr2 + vi2 - twoV * dv1;
        return f0 * Sqrt(SelectSign(down, Splat<V>(NAN), up / down));
      }
    }
    case ForceLaw::Newton:
    case ForceLaw::Unlisted:
    case ForceLaw::LienardWiechert:
      break;
  }
  return f0;
}

// The direction a force along the line of the source i takes on the receivers k..: the line's
// unit vector (or, scaled, the line itself), turned with the velocity terms at the stage as the
// general forms turn it. Those have made the azimuth a full-circle angle by adding the
// program's Pi once (dX < 0) or twice (dX > 0, dY <= 0); that Pi is not quite pi, and the
// general form's cosine and sine of the azimuth turn with it: to first order by delta =
// n (Pi - pi), n the number of Pi added (a line within 1e-13 of an axis aside, where the
// general form's signs differ by as little). (dX is not 0 on a line the fast forms take; where
// dY is 0 the turn leaves dX as it is and the Y component is 0, so that the sign of dY alone
// tells the turn.)
template <class V, bool kTerms, bool kScaledLine>
__attribute__((always_inline)) inline void LineDirection(const StageInputs& in, const LineLanes<V>& ln, V zero, V& cx,
                                                         V& cy, V& cz) {
  cx = ln.ux;
  cy = ln.uy;
  cz = ln.uz;
  if constexpr (kScaledLine) {
    cx = ln.dx;
    cy = ln.dy;
    cz = ln.dz;
  }
  if constexpr (kTerms) {
    const V x0 = cx, y0 = cy;
    const V delta = SelectSign(x0, Splat<V>(in.piExcess), SelectSign(y0, Splat<V>(2 * in.piExcess), zero));
    cx = x0 - delta * y0;
    cy = Select(Eq(y0, zero), zero, y0 + delta * x0);
  }
}

// The forces of a stage on each receiver, summed over the sources in order (the general
// forms' order), into f; a force that is not finite leaves its receiver's sum so (the caller
// checks the accelerations). The pair arrays the stage leaves are written as it goes.
// kLaw: the law (Newton where the stage takes no law block), kTerms: the velocity terms at this
// stage.
template <class V, ForceLaw kLaw, bool kTerms>
void StageForcesFrom(const Bodies& b, const Lines& l, const Numerators& num, const StageInputs& inputs,
                     double (&fx)[kRow], double (&fy)[kRow], double (&fz)[kRow], int kFirst, int kEnd) {
  // (A copy that no store can reach, so that the inputs stay in registers.)
  const StageInputs in = inputs;
  using M = MaskOf<V>;
  constexpr int n = sim::kLanes<V>;
  const StageLanes<V> v(in);
  const V zero = v.zero;
  const Senses sense(b);
  // A group of receivers at a time, the sources summed in order in registers.
  for (int k = kFirst; k < kEnd; k += n) {
    V sumX = zero, sumY = zero, sumZ = zero;
    V vk2 = zero;  // Ольвинов: the square of the receivers' speeds
    if constexpr (kLaw == ForceLaw::Olvinov) {
      const V vxk = Load<V>(b.vx + k), vyk = Load<V>(b.vy + k), vzk = Load<V>(b.vz + k);
      vk2 = vxk * vxk + vyk * vyk + vzk * vzk;
    }
    for (int i = 0; i < kBodies; ++i) {
      const SourceLanes<V> src(b, sense, i);
      const int g = i * kRow + k;
      const M real = Real<V>(g);
      const LineLanes<V> ln(l, g);
      const V c = Load<V>(num.c + g);
      // With a law, the general forms keep the sign each Newtonian component had: the law's force
      // from |c| is the signed one (a silent pair, c = 0, has none).
      const V f0 = (kLaw == ForceLaw::Newton ? c : Abs(c)) * ln.inv * ln.inv;
      if constexpr (kLaw == ForceLaw::Newton) {
        sumX = sumX - Select(real, f0 * ln.ux, zero);
        sumY = sumY - Select(real, f0 * ln.uy, zero);
        sumZ = sumZ - Select(real, f0 * ln.uz, zero);
        continue;
      }

      const PairTerms<V> p = StageVelocityTerms<V, kLaw, kTerms>(b, in, src, ln, i, k, real);
      if constexpr (kLaw == ForceLaw::LienardWiechert) {
        LienardWiechertForce<V, kTerms>(v, in, src, ln, p, i, k, real, c, sumX, sumY, sumZ);
        continue;
      }
      // The idle lanes' lines are finite (the lines' checks see to it): their force 0 adds
      // nothing. A force that is not finite leaves the sums so.
      const V gf = Select(real, LawForce<V, kLaw, kTerms>(v, in, b, ln, p, i, c, f0, vk2), zero);
      V cx, cy, cz;
      LineDirection<V, kTerms, kScaled<kLaw, kTerms>>(in, ln, zero, cx, cy, cz);
      sumX = sumX - gf * cx;
      sumY = sumY - gf * cy;
      sumZ = sumZ - gf * cz;
    }
    Store(fx + k, sumX);
    Store(fy + k, sumY);
    Store(fz + k, sumZ);
  }
}
// The loop for the stage's law and terms (each its own, the others' work left out).
template <class V>
void StageForcesOf(const Bodies& b, const Lines& l, const Numerators& num, const StageInputs& in, double (&fx)[kRow],
                   double (&fy)[kRow], double (&fz)[kRow], int k0, int k1) {
  auto of = [&]<ForceLaw kLaw>() {
    if (in.terms)
      StageForcesFrom<V, kLaw, true>(b, l, num, in, fx, fy, fz, k0, k1);
    else
      StageForcesFrom<V, kLaw, false>(b, l, num, in, fx, fy, fz, k0, k1);
  };
  if (!in.laws) return StageForcesFrom<V, ForceLaw::Newton, false>(b, l, num, in, fx, fy, fz, k0, k1);
  switch (in.law) {
    case ForceLaw::Weber:
      return of.template operator()<ForceLaw::Weber>();
    case ForceLaw::GerberSeries:
      return of.template operator()<ForceLaw::GerberSeries>();
    case ForceLaw::GerberClosedForm:
      return of.template operator()<ForceLaw::GerberClosedForm>();
    case ForceLaw::LienardWiechert:
      return of.template operator()<ForceLaw::LienardWiechert>();
    case ForceLaw::Tiren:
      return of.template operator()<ForceLaw::Tiren>();
    case ForceLaw::Olvinov:
      return of.template operator()<ForceLaw::Olvinov>();
    case ForceLaw::Newton:  // (not with in.laws)
    case ForceLaw::Unlisted:
      return of.template operator()<ForceLaw::Unlisted>();
  }
}
template <class V, class W>
void StageForces(const Bodies& b, const Lines& l, const Numerators& num, const StageInputs& in, double (&fx)[kRow],
                 double (&fy)[kRow], double (&fz)[kRow]) {
  constexpr int split = kSplit<V, W>;
  StageForcesOf<V>(b, l, num, in, fx, fy, fz, 0, split);
  StageForcesOf<W>(b, l, num, in, fx, fy, fz, split, kRow);
}

// What the pair kinematics needs besides the lines.
struct RateInputs {
  double h, invH;
  bool sameStep, retarded, law5;
  int16_t kodDRdt;
};

// The pair arrays the kinematics leaves, from the lines; true when a quotient over the step
// overflowed in some pair.
// kLaw5: Lienard-Wiechert's arrays as well; kDRdt: the kinematics' kodDRdt (2 any other).
template <class V, bool kLaw5, int kDRdt>
bool PairRatesFrom(const Bodies& b, const Lines& l, const RateInputs& inputs, int k0, int k1) {
  const RateInputs in = inputs;  // (as in StageForcesFrom)
  using M = MaskOf<V>;
  constexpr int n = sim::kLanes<V>;
  const V zero = {}, half = Splat<V>(0.5), h = Splat<V>(in.h), invH = Splat<V>(in.invH);
  const double *dax = S.dAX.data(), *day = S.dAY.data(), *daz = S.dAZ.data();
  V nan = zero;
  const Senses sense(b);
  for (int i = 0; i < kBodies; ++i) {
    const SourceLanes<V> src(b, sense, i);
    for (int k = k0; k < k1; k += n) {
      const int g = i * kRow + k;
      const M real = Real<V>(g);
      const LineLanes<V> ln(l, g);
      V pdx, pdy, pdz;
      src.SeenVelocity(in.retarded, ln.t, pdx, pdy, pdz);
      Put(Row(S.PairDX, i, k), pdx, real);
      Put(Row(S.PairDY, i, k), pdy, real);
      Put(Row(S.PairDZ, i, k), pdz, real);
      // The projections (their components are kept for the test pair alone).
      const V dv1 = SourceProjection(src, ln, pdx, pdy, pdz);
      const V dv2 = ReceiverProjection(b, k, ln);

      // The rates over the step just taken, carried to the middle (kodDRdt = 0) or the start
      // (kodDRdt = 1) of the next; a changed step keeps the old quotients.
      V av1 = Load<V>(Row(S.AV1, i, k)), av2 = Load<V>(Row(S.AV2, i, k));
      V dav1 = Load<V>(Row(S.dAV1, i, k)), dav2 = Load<V>(Row(S.dAV2, i, k));
      if (in.sameStep) {
        av1 = (dv1 - Load<V>(Row(S.dV10, i, k))) * invH;
        av2 = (dv2 - Load<V>(Row(S.dV20, i, k))) * invH;
        dav1 = (av1 - Load<V>(Row(S.AV10, i, k))) * invH;
        dav2 = (av2 - Load<V>(Row(S.AV20, i, k))) * invH;
        // (A rate that is not finite makes its change over the step so.)
        nan += Select(real, dav1 * zero + dav2 * zero, zero);
        Put(Row(S.dAV1, i, k), dav1, real);
        Put(Row(S.dAV2, i, k), dav2, real);
      }
      Put(Row(S.dV10, i, k), dv1, real);
      Put(Row(S.dV20, i, k), dv2, real);
      Put(Row(S.AV10, i, k), av1, real);
      Put(Row(S.AV20, i, k), av2, real);
      V n1 = dv1, n2 = dv2;
      if constexpr (kDRdt == 0) {
        n1 = h * av1 * half + dv1;
        n2 = h * av2 * half + dv2;
        av1 = h * dav1 + av1;
        av2 = h * dav2 + av2;
      } else if constexpr (kDRdt == 1) {
        av1 = h * dav1 * half + av1;
        av2 = h * dav2 * half + av2;
      }
      Put(Row(S.AV1, i, k), av1, real);
      Put(Row(S.AV2, i, k), av2, real);
      Put(Row(S.dV1, i, k), n1, real);
      Put(Row(S.dV2, i, k), n2, real);
      Put(Row(S.dRdt, i, k), n2 - n1, real);
      Put(Row(S.d2Rdt2, i, k), av2 - av1, real);
      if constexpr (!kLaw5) continue;

      // The sources' retarded accelerations for the Liénard-Wiechert law.
      const V daxi = Splat<V>(dax[i]), dayi = Splat<V>(day[i]), dazi = Splat<V>(daz[i]);
      V azx = src.ax - daxi * ln.t, azy = src.ay - dayi * ln.t, azz = src.az - dazi * ln.t;
      Put(Row(S.AXzap0, i, k), azx, real);
      Put(Row(S.AYzap0, i, k), azy, real);
      Put(Row(S.AZzap0, i, k), azz, real);
      if constexpr (kDRdt == 0) {
        const V wx = pdx + Splat<V>(b.ax[i] * in.h / 2), wy = pdy + Splat<V>(b.ay[i] * in.h / 2),
                wz = pdz + Splat<V>(b.az[i] * in.h / 2);
        Put(Row(S.VXzap, i, k), wx, real);
        Put(Row(S.VYzap, i, k), wy, real);
        Put(Row(S.VZzap, i, k), wz, real);
        azx = Splat<V>(in.h * dax[i] / 2) + azx;
        azy = Splat<V>(in.h * day[i] / 2) + azy;
        azz = Splat<V>(in.h * daz[i] / 2) + azz;
        Put(Row(S.Vzap, i, k), Sqrt(wx * wx + wy * wy + wz * wz), real);
      }
      Put(Row(S.AXzap, i, k), azx, real);
      Put(Row(S.AYzap, i, k), azy, real);
      Put(Row(S.AZzap, i, k), azz, real);
      Put(Row(S.dA1, i, k), SourceProjection(src, ln, azx, azy, azz), real);
    }
  }
  return Any(Ne(nan, zero));
}
// The loop for the law and kodDRdt (each its own, the others' work left out).
template <class V>
bool PairRatesOf(const Bodies& b, const Lines& l, const RateInputs& in, int k0, int k1) {
  auto of = [&]<bool kLaw5>() {
    return in.kodDRdt == 0   ? PairRatesFrom<V, kLaw5, 0>(b, l, in, k0, k1)
           : in.kodDRdt == 1 ? PairRatesFrom<V, kLaw5, 1>(b, l, in, k0, k1)
                             : PairRatesFrom<V, kLaw5, 2>(b, l, in, k0, k1);
  };
  return in.law5 ? of.template operator()<true>() : of.template operator()<false>();
}
template <class V, class W>
bool PairRates(const Bodies& b, const Lines& l, const RateInputs& in) {
  constexpr int split = kSplit<V, W>;
  const bool wide = PairRatesOf<V>(b, l, in, 0, split);
  return PairRatesOf<W>(b, l, in, split, kRow) || wide;
}

// A source seen from the receivers over the propagation times: its position, velocity and
// acceleration at lanes p.. of the bodies twice over, loaded where used (the registers do not
// hold two sources and the sums).
template <class V>
struct SourceAt {
  const Bodies& b;
  int p;
  SourceAt(const Bodies& over, int at) : b(over), p(at) {}
  V x() const { return Load<V>(b.x + p); }
  V y() const { return Load<V>(b.y + p); }
  V z() const { return Load<V>(b.z + p); }

  // The lines from the source as `seen` sees it over the times t to receivers at (px, py, pz),
  // the pairs being the slot's (Slot) and `real` their real lanes; the lengths squared into r2
  // and the squares in the XY plane into rxy2. The real lanes whose line `seen` leaves to the
  // general forms are set in bad.
  template <class Seen>
  void Lines(const Seen& seen, int slot, MaskOf<V> real, V px, V py, V pz, V t, V& dx, V& dy, V& dz, V& rxy2, V& r2,
             MaskOf<V>& bad) const {
    seen.Line(*this, slot, real, px, py, pz, t, dx, dy, dz, bad);
    rxy2 = dx * dx + dy * dy;
    r2 = rxy2 + dz * dz;
  }

  // The propagation times over the lines to receivers at (px, py, pz) from the source seen over
  // the times t.
  template <class Seen>
  V Times(const Seen& seen, int slot, MaskOf<V> real, V px, V py, V pz, V t, V invV, MaskOf<V>& bad) const {
    V dx, dy, dz, rxy2, r2;
    Lines(seen, slot, real, px, py, pz, t, dx, dy, dz, rxy2, r2, bad);
    return Sqrt(r2) * invV;
  }

  // The source's Newtonian pull, numerators c, on receivers at (px, py, pz) that see it over
  // the propagation times t, added to f (the general forms' pair: the cosines of the line and
  // the force along it, in their order of operations). The lanes of degenerate lines are set
  // in bad.
  template <class Seen>
  void Pull(const Seen& seen, int slot, V px, V py, V pz, V t, V c, MaskOf<V> real, V& fx, V& fy, V& fz,
            MaskOf<V>& bad) const {
    const V zero = {}, one = Splat<V>(1), big = Splat<V>(DBL_MAX);
    V dx, dy, dz, rxy2, r2;
    Lines(seen, slot, real, px, py, pz, t, dx, dy, dz, rxy2, r2, bad);
    const ChoiceOf<V> choice = AsChoice<V>(real);
    const ChoiceOf<V> odd = choice & (ChooseNotLe(r2, big) | ChooseEq(dx, zero) | ChooseNotGt(rxy2, zero));
    if (Any(odd)) bad |= AsLanes<V>(odd);
    const V inv = one / Sqrt(Pick(choice, r2, one));
    const V f0 = c * inv * inv;
    fx = fx - f0 * (dx * inv);
    fy = fy - f0 * (dy * inv);
    fz = fz - f0 * (dz * inv);
  }
};

// Where the pairs of a step's stage are kept: each unordered pair (i, j = (i + s) mod 11) at
// lane i of offset s, its line j seeing i (the side ahead) and i seeing j (behind), in the
// first pass of the retarded source or the last.
constexpr int kPassSlots = 2 * (kOffsets + 1) * kRow;
constexpr int Slot(int pass, int side, int s, int i) {
  return pass * kPassSlots + (side * (kOffsets + 1) + s) * kRow + i;
}

// The propagation times of a pass, by offset and lane.
using PassTimes = double[kOffsets + 1][kRow];

// DX1, DX2: the source moved back over the propagation time by its velocity and, with kAccel,
// its acceleration.
template <bool kAccel>
struct MovedBack {
  void AtStage(int, double, const Bodies&) {}
  void BeginPass(int) {}
  template <class V>
  void Prepare(int, const PassTimes&, const PassTimes&, int, int) {}
  template <class V>
  void Line(const SourceAt<V>& s, int, MaskOf<V>, V px, V py, V pz, V t, V& dx, V& dy, V& dz, MaskOf<V>&) const {
    const Bodies& b = s.b;
    dx = SeenAxis<kAccel>(px, s.x(), Load<V>(b.vx + s.p), Load<V>(b.ax + s.p), t);
    dy = SeenAxis<kAccel>(py, s.y(), Load<V>(b.vy + s.p), Load<V>(b.ay + s.p), t);
    dz = SeenAxis<kAccel>(pz, s.z(), Load<V>(b.vz + s.p), Load<V>(b.az + s.p), t);
  }
};

// DX3: the source seen in its history of positions, the samples BaseStep apart back from the
// start of the step, as the general form sees it: within the step (T <= dTstage), between
// sample 0 and its present position; within the history, between the two samples of the
// interval that holds the propagation time T; beyond it, moved back by its velocity and
// acceleration as with DX2. Each in one form, (P - a) + b G, so that a lane of any case takes
// the same work (products for the general form's quotients by dTstage and BaseStep).
//
// The interval: the propagation time of a pair at the step's first stage finds an interval n
// (1 where it finds 0), and the pair's later stages (a step later at most) n or n - 1; a pair
// keeps the samples n - 1, n and n + 1 of its source and takes its interval from its time in
// BaseSteps, x = (T - dTstage) / BaseStep, as n where x >= n, else n - 1. The general form's
// strict bounds hold where x lies farther than eps from the ends of that interval (eps well above
// the roundings of x and of the bounds). A pair whose time lies beyond the two intervals takes
// its interval and samples from the history itself. A time within eps of a bound, where the
// general form may keep the line it had (a time on a bound matches no interval), or of the end
// of the history, where it changes its way, or a time within the step at the first stage (a
// quotient by 0) leaves the step to the general form.
//
// The samples are kept from step to step as long as the history holds what they were read
// from, or has only rolled in a sample since: they then lie one place further back, so that a
// pair that finds the same n has its samples n and n + 1 in those it had as n - 1 and n, and
// reads only its new n - 1.
struct SeenInHistory {
  int traceLength = 0;
  std::size_t rows = 0, first = 0;
  const double* xs = nullptr;
  const double* ys = nullptr;
  const double* zs = nullptr;
  std::uint64_t version[3] = {}, rolledFrom[3] = {};
  double step = 0, invStep = 0;
  // The stage: its time since the start of the step, the inverse of that, and whether it is the
  // first; and, in every lane, the stage's numbers the lines take.
  double dts = 0, invDts = 0, eps = 0;
  bool firstStage = false;
  struct Numbers {
    // dTstage, the last bound of the history, 1 / BaseStep, the margin of the bounds in BaseSteps
    // and 1 less it, the margin in seconds, 1.
    alignas(64) double dts[8], reach[8], invStep[8], eps[8], high[8], near[8], one[8];
  } lanes;
  // Sample 0 of the bodies, and the stage's positions less it, twice over.
  alignas(64) double x0[kPadded], y0[kPadded], z0[kPadded], wx[kPadded], wy[kPadded], wz[kPadded];
  // The intervals of the pairs of a pass, by slot in the pass: n (at least 1: the intervals 0
  // and 1 where the time finds 0), and the samples n - 1, n and n + 1 of their sources, by axis,
  // in the planes `oldest`, `oldest` + 1 and `oldest` + 2 (of three, in turn); and the history's
  // versions they were read at.
  struct Intervals {
    std::uint64_t version[3] = {};
    int oldest = 0;
    alignas(64) double n[kPassSlots] = {};
    alignas(64) double a[3][3][kPassSlots] = {};
    double* planes[3][3] = {};  // by k and axis: a[(oldest + k) % 3][axis]
    const double* Plane(int k, int axis) const { return planes[k][axis]; }
    double* Plane(int k, int axis) { return planes[k][axis]; }
    void Turn(int by) {
      oldest = (oldest + by) % 3;
      for (int k = 0; k < 3; ++k)
        for (int axis = 0; axis < 3; ++axis) planes[k][axis] = a[(oldest + k) % 3][axis];
    }
  };
  Intervals intervals[2];

  // The history of the run where the fast forms can read it: false where the general form has
  // to (arrays of another shape, a step that is not a positive number).
  bool Begin() {
    traceLength = S.TraceLength;
    rows = static_cast<std::size_t>(traceLength) + 1;
    step = S.BaseStep;
    const RollingVec2<double>* const h[3] = {&S.Xhist, &S.Yhist, &S.Zhist};
    for (int c = 0; c < 3; ++c) {
      if (traceLength < 0 || h[c]->Rows() != rows || h[c]->Cols() != kBodies || h[c]->First() != h[0]->First())
        return false;
      version[c] = h[c]->Version();
      rolledFrom[c] = h[c]->RolledFrom();
    }
    if (!(step > 0 && IsFinite(step))) return false;
    first = h[0]->First();
    xs = h[0]->Storage();
    ys = h[1]->Storage();
    zs = h[2]->Storage();
    invStep = 1 / step;
    for (int q = 0; q < kPadded; ++q) {
      const std::size_t at = first * kBodies + q % kBodies;
      x0[q] = xs[at];
      y0[q] = ys[at];
      z0[q] = zs[at];
    }
    return true;
  }

  void AtStage(int stage, double h, const Bodies& b) {
    dts = stage == 0 ? 0 : stage == 3 ? h : h / 2;
    invDts = 1 / dts;
    firstStage = stage == 0;
    eps = 0x1p-50 * (traceLength + 2 + std::fabs(dts) * invStep);
    for (int j = 0; j < 8; ++j) {
      lanes.dts[j] = dts;
      lanes.reach[j] = traceLength * step + dts;
      lanes.invStep[j] = invStep;
      lanes.eps[j] = eps;
      lanes.high[j] = 1 - eps;
      lanes.near[j] = eps * step;
      lanes.one[j] = 1;
    }
    for (int q = 0; q < kPadded; ++q) {
      wx[q] = b.x[q] - x0[q];
      wy[q] = b.y[q] - y0[q];
      wz[q] = b.z[q] - z0[q];
    }
  }

  // Where sample `row` (0..TraceLength) of body `body` lies.
  std::size_t At(int row, int body) const {
    std::size_t r = first + static_cast<std::size_t>(row);
    if (r >= rows) r -= rows;
    return r * kBodies + static_cast<std::size_t>(body);
  }

  // Whether the samples of the pass begun are those of the history as it is, or are so but for
  // the sample it has rolled in since; else they are read afresh.
  bool same = false, rolled = false;
  // At the first stage, before the pass's intervals are found.
  void BeginPass(int pass) {
    if (!firstStage) return;
    Intervals& c = intervals[pass];
    same = rolled = true;
    for (int k = 0; k < 3; ++k) {
      same = same && c.version[k] == version[k];
      rolled = rolled && c.version[k] == rolledFrom[k] && rolledFrom[k] != 0;
      c.version[k] = version[k];
    }
    rolled = rolled && !same;
    c.Turn(rolled ? 2 : 0);
  }
  // At the first stage, the intervals of the pass's pairs (at lanes `from` to `to`) from their
  // propagation times: the samples of a pair whose n is new read afresh (one by one: seldom),
  // the others kept or, where the history has rolled in a sample, each with its new n - 1 read
  // for all the pairs at once (the samples n and n + 1 are those read as n - 1 and n).
  template <class V>
  void Prepare(int pass, const PassTimes& ahead, const PassTimes& behind, int from, int to) {
    if (!firstStage) return;
    using M = MaskOf<V>;
    Intervals& c = intervals[pass];
    const V one = Splat<V>(1), last = Splat<V>(traceLength), bodies = Splat<V>(kBodies), rowsV = Splat<V>(rows);
    V lane;
    for (int j = 0; j < sim::kLanes<V>; ++j) lane[j] = j;
    const double* const h[3] = {xs, ys, zs};
    for (int side = 0; side < 2; ++side) {
      for (int s = 1; s <= kOffsets; ++s) {
        for (int i = from; i < to; i += sim::kLanes<V>) {
          const int q = Slot(0, side, s, i);
          V x = sim::Floor(Load<V>((side == 0 ? ahead[s] : behind[s]) + i) * Splat<V>(invStep));
          x = Select(Lt(x, one), one, x);
          const V old = Load<V>(c.n + q);
          Store(c.n + q, x);
          // (The samples of an n beyond the history are those of no interval it holds.)
          const M inRange = Le(x, last);
          const M kept = same || rolled ? inRange & Eq(x, old) : M{};
          V body = Splat<V>(i + side * s) + lane;
          body = Select(Le(bodies, body), body - bodies, body);
          if (rolled && Any(kept)) {
            // (The last pass's pairs whose n the first pass's found as well take its new sample.)
            const Intervals& firstPass = intervals[0];
            const M shared = pass == 1 ? kept & Eq(x, Load<V>(firstPass.n + q)) : M{};
            const M read = kept & ~shared;
            V at = Splat<V>(first) + (x - one);
            at = Select(Le(rowsV, at), at - rowsV, at) * bodies + body;
            for (int k = 0; k < 3; ++k) {
              V sample = Load<V>(firstPass.Plane(0, k) + q);
              if (Any(read)) sample = Select(read, sim::Gather(h[k], at, read), sample);
              Store(c.Plane(0, k) + q, sample);
            }
          }
          const M fresh = inRange & ~kept;
          if (Any(fresh)) {
            for (int j = 0; j < sim::kLanes<V>; ++j) {
              if (!fresh[j]) continue;
              const int n = static_cast<int>(x[j]), b = static_cast<int>(body[j]);
              for (int r = 0; r < 3 && n - 1 + r <= traceLength; ++r) {
                const std::size_t at = At(n - 1 + r, b);
                for (int k = 0; k < 3; ++k) c.Plane(r, k)[q + j] = h[k][at];
              }
            }
          }
        }
      }
    }
  }

  template <class V>
  void Line(const SourceAt<V>& s, int slot, MaskOf<V> real, V px, V py, V pz, V t, V& dx, V& dy, V& dz,
            MaskOf<V>& bad) const {
    using M = ChoiceOf<V>;
    const Intervals& c = intervals[slot / kPassSlots];
    const int q = slot % kPassSlots;
    const V zero = {}, u = t - Load<V>(lanes.dts);
    const V x = u * Load<V>(lanes.invStep);
    const V n = Load<V>(c.n + q);
    const M later = ChooseLe(n, x);
    const V g = x - Pick(later, n, n - Load<V>(lanes.one));
    // (Where T <= dTstage, T - dTstage is not above 0, and above it elsewhere.)
    const M within = ChooseLe(u, zero);
    const M inHistory = ChooseLt(zero, u) & ChooseLe(t, Load<V>(lanes.reach));
    const M found = inHistory & ChooseLt(Load<V>(lanes.eps), g) & ChooseLt(g, Load<V>(lanes.high));
    const M isReal = AsChoice<V>(real);
    const M odd = isReal & ((within & ChooseEq(Load<V>(lanes.dts), zero)) |
                            ChooseLt(Abs(t - Load<V>(lanes.reach)), Load<V>(lanes.near)));
    if (Any(odd)) bad |= AsLanes<V>(odd);
    // Each axis of the line as (P - a) + b G, whatever the case: between the samples a and a - b
    // of the interval, G = g; within the step, from the source's present position a and b its
    // move since sample 0, G = T / dTstage; beyond the history, from its present position and b
    // = its velocity less its acceleration times T / 2, G = T.
    const V th = t * Splat<V>(0.5);
    const V gg = Pick(inHistory, g, Pick(within, t * Splat<V>(invDts), t));
    const Bodies& bs = s.b;
    auto axis = [&](int k, V p, V now, const double* w, const double* v, const double* acc) {
      const V lower = Load<V>(c.Plane(0, k) + q), middle = Load<V>(c.Plane(1, k) + q);
      const V a = Pick(later, middle, lower), b = Pick(later, Load<V>(c.Plane(2, k) + q), middle);
      const V moved = Pick(within, Load<V>(w + s.p), Load<V>(v + s.p) - Load<V>(acc + s.p) * th);
      return (p - Pick(inHistory, a, now)) + Pick(inHistory, a - b, moved) * gg;
    };
    dx = axis(0, px, s.x(), wx, bs.vx, bs.ax);
    dy = axis(1, py, s.y(), wy, bs.vy, bs.ay);
    dz = axis(2, pz, s.z(), wz, bs.vz, bs.az);
    const M elsewhere = isReal & inHistory & static_cast<M>(~found);
    if (Any(elsewhere)) {
      // (Through memory, so that this rare way keeps nothing of the usual one from registers.)
      constexpr int w = sim::kLanes<V>;
      alignas(64) double lanes[7][w];
      alignas(64) long long flags[2][w];
      const V in[] = {t, px, py, pz, dx, dy, dz};
      for (int k = 0; k < 7; ++k) Store(lanes[k], in[k]);
      const MaskOf<V> which = AsLanes<V>(elsewhere);
      __builtin_memcpy(flags[0], &which, sizeof which);
      __builtin_memcpy(flags[1], &bad, sizeof bad);
      FromHistory(s.p, w, flags[0], lanes[0], lanes[1], lanes[2], lanes[3], lanes[4], lanes[5], lanes[6], flags[1]);
      dx = Load<V>(lanes[4]);
      dy = Load<V>(lanes[5]);
      dz = Load<V>(lanes[6]);
      __builtin_memcpy(&bad, flags[1], sizeof bad);
    }
  }

  // The lines of the lanes `which` (all bits set) of the sources p.. to receivers at (px, py, pz)
  // over the times t, their intervals and samples found in the history itself; `bad` set in
  // the lanes that find none.
  __attribute__((noinline)) void FromHistory(int p, int w, const long long* which, const double* t, const double* px,
                                             const double* py, const double* pz, double* dx, double* dy, double* dz,
                                             long long* bad) const {
    for (int j = 0; j < w; ++j) {
      if (!which[j]) continue;
      const int body = (p + j) % kBodies;
      const int l = HistoryInterval(t[j], dts, step, traceLength);
      const double g = ((t[j] - dts) - step * l) * invStep;
      if (l < 0 || !(g > eps && g < 1 - eps)) {
        bad[j] = -1;
        continue;
      }
      const std::size_t a = At(l, body), b = At(l + 1, body);
      dx[j] = (px[j] - xs[a]) + (xs[a] - xs[b]) * g;
      dy[j] = (py[j] - ys[a]) + (ys[a] - ys[b]) * g;
      dz[j] = (pz[j] - zs[a]) + (zs[a] - zs[b]) * g;
    }
  }
};

// The Newtonian forces of retarded sources without a velocity-dependent law, into f: each
// unordered pair (i, j = (i + s) mod 11) once, in lanes i (of V for i = 0 to 7 and of W for the
// rest where V has eight, else all of V): its present line gives the first propagation time both
// ways, then the retarded lines j seeing i (ahead) and i seeing j (behind), as `seen` sees the
// sources. An overflow in the first pass makes its times, and so the last pass's lines, not
// finite. The forces on the bodies i are summed over the offsets as they go, those on the bodies
// j stored by offset and summed at the end. False when a line is degenerate or left to the
// general forms; a force that is not finite leaves its sum so.
template <class V, class W, class Seen>
bool RetardedForces(const Bodies& b, const Numerators& num, double vgr, Seen& seen, double (&f)[3][kRow]) {
  constexpr int split = kSplit<V, W>;
  // The pulls on the bodies j at i + s (the 12th lane's, at 11 + s, a zero), zeros elsewhere.
  alignas(64) static double ahead[3][kOffsets + 1][kPadded + 2];
  alignas(64) static PassTimes t0, tAhead, tBehind;
  bool bad = false;
  // Each part of the work for the lanes of V, then of W.
  auto both = [&](auto&& part) {
    part.template operator()<V>(0, split);
    part.template operator()<W>(split, kRow);
  };
  both([&]<class U>(int from, int to) {
    const U invV = Splat<U>(1 / vgr), zero = {}, one = Splat<U>(1), small = Splat<U>(1e-250), big = Splat<U>(DBL_MAX);
    MaskOf<U> odd = {};
    for (int s = 1; s <= kOffsets; ++s) {
      for (int i = from; i < to; i += sim::kLanes<U>) {
        const SourceAt<U> si(b, i), sj(b, i + s);
        const MaskOf<U> real = sim::LoadMask<U>(sim::kRealBodies + i);
        const U dx = sj.x() - si.x(), dy = sj.y() - si.y(), dz = sj.z() - si.z();
        const U rxy2 = dx * dx + dy * dy, r2 = rxy2 + dz * dz;
        odd |= real & ~(Gt(r2, small) & Le(r2, big) & Ne(dx, zero) & Gt(rxy2, zero));
        Store(t0[s] + i, Sqrt(Select(real, r2, one)) * invV);
      }
    }
    bad |= Any(odd);
  });
  seen.BeginPass(0);
  both([&]<class U>(int from, int to) { seen.template Prepare<U>(0, t0, t0, from, to); });
  both([&]<class U>(int from, int to) {
    const U invV = Splat<U>(1 / vgr);
    MaskOf<U> odd = {};
    for (int s = 1; s <= kOffsets; ++s) {
      for (int i = from; i < to; i += sim::kLanes<U>) {
        const SourceAt<U> si(b, i), sj(b, i + s);
        const MaskOf<U> real = sim::LoadMask<U>(sim::kRealBodies + i);
        const U t = Load<U>(t0[s] + i);
        Store(tAhead[s] + i, si.Times(seen, Slot(0, 0, s, i), real, sj.x(), sj.y(), sj.z(), t, invV, odd));
        Store(tBehind[s] + i, sj.Times(seen, Slot(0, 1, s, i), real, si.x(), si.y(), si.z(), t, invV, odd));
      }
    }
    bad |= Any(odd);
  });
  seen.BeginPass(1);
  both([&]<class U>(int from, int to) { seen.template Prepare<U>(1, tAhead, tBehind, from, to); });
  both([&]<class U>(int from, int to) {
    const U zero = {};
    MaskOf<U> odd = {};
    for (int i = from; i < to; i += sim::kLanes<U>) {
      const MaskOf<U> real = sim::LoadMask<U>(sim::kRealBodies + i);
      U fx = zero, fy = zero, fz = zero;
      for (int s = 1; s <= kOffsets; ++s) {
        const SourceAt<U> si(b, i), sj(b, i + s);
        U gx = zero, gy = zero, gz = zero;
        si.Pull(seen, Slot(1, 0, s, i), sj.x(), sj.y(), sj.z(), Load<U>(tAhead[s] + i), Load<U>(num.ahead[s] + i),
                real, gx, gy, gz, odd);
        Store(ahead[0][s] + i + s, gx);
        Store(ahead[1][s] + i + s, gy);
        Store(ahead[2][s] + i + s, gz);
        sj.Pull(seen, Slot(1, 1, s, i), si.x(), si.y(), si.z(), Load<U>(tBehind[s] + i), Load<U>(num.behind[s] + i),
                real, fx, fy, fz, odd);
      }
      Store(f[0] + i, fx);
      Store(f[1] + i, fy);
      Store(f[2] + i, fz);
    }
    bad |= Any(odd);
  });
  both([&]<class U>(int from, int to) {
    for (int c = 0; c < 3; ++c) {
      for (int k = from; k < to; k += sim::kLanes<U>) {
        U sum = Load<U>(f[c] + k);
        for (int s = 1; s <= kOffsets; ++s)
          sum = sum + (Load<U>(ahead[c][s] + k) + Load<U>(ahead[c][s] + k + kBodies));
        Store(f[c] + k, sum);
      }
    }
  });
  return !bad;
}

// The lines of a stage and the accelerations Force / Mass of the bodies into a (a row of 12 per
// axis); false when a line is degenerate or a force or an acceleration is not finite. In lanes
// of V and W (AnyLinesAndForces takes the widest the processor has: eight with a law).
template <class V, class W>
bool LinesAndForces(const Bodies& b, int kod, const Numerators& num, const StageInputs& in, Lines& l, bool seen,
                    double (&a)[3][kRow]) {
  if (!in.laws && kod != 0) {
    MovedBack<false> velocity;
    MovedBack<true> acceleration;
    if (!(kod == 1 ? RetardedForces<W, W>(b, num, in.vgr, velocity, a)
                   : RetardedForces<W, W>(b, num, in.vgr, acceleration, a)))
      return false;
  } else {
    if (!seen && !SeenLines<V, W>(b, kod, in.vgr, l)) return false;
    StageForces<V, W>(b, l, num, in, a[0], a[1], a[2]);
  }
  return num.Accelerate<W>(a);
}
// (Eight lanes pay for the velocity-dependent laws; without a law, four are as quick.)
bool AnyLinesAndForces(const Bodies& b, int kod, const Numerators& num, const StageInputs& in, Lines& l, bool seen,
                       double (&a)[3][kRow]) {
  return sim::InLanes(in.laws, [&]<class V, class W>() { return LinesAndForces<V, W>(b, kod, num, in, l, seen, a); });
}

// A whole Runge-Kutta step of a run with retarded sources and no force law, as RungeKuttaStep
// takes it stage by stage: the same stage states, forces and sums,
// without the per-stage work of a stage taken alone (the checks, the copies of the state, the
// bodies' arrays). The new state, its derivative and the bodies' arrays are written only when
// every stage and the new state are sound; false, with nothing changed, when the general forms
// have to take the step.
template <class V, class W, class Seen>
bool RetardedStep(const Numerators& num, double vgr, double h, Seen& seen) {
  return WholeStep<W, true>(h, [&](const Bodies& b, int stage, double(&a)[3][kRow]) {
    seen.AtStage(stage, h, b);
    return RetardedForces<V, W>(b, num, vgr, seen, a) && num.template Accelerate<W>(a);
  });
}
// kod: the retardation, DX1, DX2 or DX3 (with the history begun).
template <class V, class W>
bool RetardedStepOf(int kod, const Numerators& num, double vgr, double h, SeenInHistory& history) {
  MovedBack<false> velocity;
  MovedBack<true> acceleration;
  return kod == 1   ? RetardedStep<V, W>(num, vgr, h, velocity)
         : kod == 2 ? RetardedStep<V, W>(num, vgr, h, acceleration)
                    : RetardedStep<V, W>(num, vgr, h, history);
}

// The lines last seen and what they were seen from. The pair kinematics at the end of a step
// sees the bodies as the first stage of the next step sees them (unless something changed them
// in between), so that stage takes its lines from here when it finds the same inputs.
struct LastLines {
  Bodies b;
  int kod = -1;
  double vgr = 0;
  Lines lines;

  bool SameInputs(const Bodies& from, int k, double v) const { return kod == k && vgr == v && b.Same(from); }
  void Seen(const Bodies& from, int k, double v, bool valid) {
    std::memcpy(&b, &from, sizeof b);
    kod = valid ? k : -1;
    vgr = v;
  }
};
LastLines last;
}  // namespace

namespace {

// Whether the lanes take the system of the run: the eleven bodies under the inverse square, a
// speed of gravity the lines can divide by, and a gamma and masses the numerators and the
// accelerations can take.
bool LanesTakeTheSystem() {
  if (S.NT != kBodies - 1 || S.ForceExponent != 2) return false;
  if (!sim::GravitySpeedInRange(S.Vgr) || !IsFinite(S.gamma)) return false;
  const double* mass = S.Mass.data();
  for (int m = 0; m < kBodies; ++m)
    if (mass[m] == 0 || !IsFinite(mass[m])) return false;
  return true;
}

// The inputs of the stages of a "Классика" step, and `kod` the retardation the lines take;
// false where the general forms have to take the step.
bool StageInputsOfStep(StageInputs& in, int& kod) {
  const int16_t retardOn = S.RetardOn, kodDX = S.kodDX, kodDRdt = S.kodDRdt;
  const ForceLaw law = ForceLawOf(S.kodPgr);
  const bool retarded = retardOn != 0 && kodDX != 0;
  const bool laws = ForceLawBlockOn(S.kodPgr, retardOn);
  if ((retarded && kodDX != 1 && kodDX != 2) || !LanesTakeTheSystem()) return false;
  const double vgr = S.Vgr, h = S.CurrentStep;
  kod = retarded ? kodDX : 0;
  in.law = law;
  in.laws = laws;
  in.terms = laws && kodDRdt != 0;
  in.retardedVelocity = retardOn == 1 && kodDX > 0;
  in.kodDRdt = kodDRdt;
  in.kodA2 = S.kodA2;
  in.kodLW = S.kodLW;
  in.vgr = vgr;
  in.h = h;
  in.k1 = S.kPgr1;
  in.k2 = S.kPgr2;
  in.vgr2 = vgr * vgr;
  // Divisions by the same number, as products with its inverse.
  in.invV = 1 / vgr;
  in.invV2 = 1 / in.vgr2;
  in.invH = 1 / h;
  in.piExcess = S.Pi - M_PI;
  return true;
}

// The stage (1 to 4 with a law, else 0) into the inputs; false where its quotients over the
// time since the start of the step would divide by 0 (the general forms' error).
bool AtStage(StageInputs& in, int stage) {
  const double h = in.h;
  in.stage = stage;
  in.midStep = stage >= 2 && stage <= 4;
  in.ts = stage == 4 ? h : h / 2;  // time since the start of the step at stages 2 to 4
  in.invTs = 1 / in.ts;
  return !(in.terms && in.midStep && h == 0);
}

// What a "Классика" step with retarded sources shows of them.
void ShowRetardation() {
  static const std::string kLastPass = " число итераций DX=  2";
  S.IterDX = 2;
  if (S.TxtLines[9] != kLastPass) S.TxtLines[9] = kLastPass;
}

}  // namespace

bool sim::FastClassicStage() {
  StageInputs in;
  int kod;
  if (!StageInputsOfStep(in, kod) || !AtStage(in, in.laws ? S.StageCounter + 1 : S.StageCounter)) return false;

  const double* sv = S.StateVector.data();
  static Bodies b;
  // (In blocks: the stage's vector loads wait for these stores to drain, the fewer the sooner.
  // The bodies' arrays are left to the step's end: a general stage takes its own from the
  // state.)
  constexpr std::size_t kBlock = sizeof(double) * kBodies;
  double* const copy[] = {b.x, b.y, b.z, b.vx, b.vy, b.vz};
  for (int q = 0; q < sim::kBlocks; ++q) {
    std::memcpy(copy[q], sv + Index(0, q), kBlock);
    std::memcpy(copy[q] + kBodies, sv + Index(0, q), kBlock);
  }
  for (int twice = 0; twice < 2 * kBodies; twice += kBodies) {
    std::memcpy(b.ax + twice, S.AX.data(), kBlock);
    std::memcpy(b.ay + twice, S.AY.data(), kBlock);
    std::memcpy(b.az + twice, S.AZ.data(), kBlock);
  }

  static Numerators num;
  num.Update();
  const bool seen = in.laws && in.stage == 1 && last.SameInputs(b, kod, in.vgr);
  last.kod = -1;
  alignas(64) double a[3][kRow];
  if (!AnyLinesAndForces(b, kod, num, in, last.lines, seen, a)) return false;

  double* d = S.DerivVector.data();
  std::memcpy(d, sv + kVelocities, sizeof(double) * kVelocities);
  for (int c = 0; c < 3; ++c) std::memcpy(d + Index(0, sim::kVX + c), a[c], sizeof(double) * kBodies);
  if (in.laws) S.StageCounter = static_cast<int16_t>(in.stage);
  if (kod != 0) ShowRetardation();
  return true;
}

bool sim::LawRungeKuttaStep() {
  StageInputs in;
  int kod;
  if (S.kodOTO != 0 || S.NV != kComponents - 1 || !StageInputsOfStep(in, kod) || !in.laws) return false;
  if (!AtStage(in, 4)) return false;  // (the step's zero length)
  static Numerators num;
  num.Update();
  // (The stages' lines take the bodies once, and a 12th only in their idle lanes.)
  const bool done = WholeStep<V2, false>(in.h, [&](const Bodies& b, int st, double(&a)[3][kRow]) {
    AtStage(in, st + 1);
    const bool seen = st == 0 && last.SameInputs(b, kod, in.vgr);
    last.kod = -1;
    return AnyLinesAndForces(b, kod, num, in, last.lines, seen, a);
  });
  if (!done) return false;
  if (kod != 0) ShowRetardation();
  sim::FinishWholeStep(in.h);
  S.StageCounter = 4;
  return true;
}

bool sim::RetardedRungeKuttaStep() {
  const int kod = S.kodDX;
  if (S.RetardOn == 0 || kod < 1 || kod > 3 || ForceLawOf(S.kodPgr) != ForceLaw::Newton || S.kodOTO != 0)
    return false;
  if (S.NV != kComponents - 1 || !LanesTakeTheSystem()) return false;
  const double vgr = S.Vgr, h = S.CurrentStep;
  static SeenInHistory history;
  if (kod == 3 && !history.Begin()) return false;
  static Numerators num;
  num.Update();
  // (Eight lanes pay for the lines in the history; four are as quick for the others.)
  const bool done = sim::InLanes(kod == 3,
                                 [&]<class V, class W>() { return RetardedStepOf<V, W>(kod, num, vgr, h, history); });
  if (!done) return false;

  last.kod = -1;
  ShowRetardation();
  sim::FinishWholeStep(h);
  return true;
}

bool sim::FastPairKinematics() {
  const ForceLaw law = ForceLawOf(S.kodPgr);
  if (law == ForceLaw::Newton) return true;
  const double vgr = S.Vgr, h = S.CurrentStep;
  if (S.NT != kBodies - 1 || !sim::GravitySpeedInRange(vgr)) return false;
  const bool sameStep = h == S.BaseStep0;
  if (sameStep && !(std::fabs(h) > 1e-100)) return false;  // the quotients' errors
  const double invH = 1 / h;

  const double *vx = S.VX.data(), *vy = S.VY.data(), *vz = S.VZ.data(), *ax = S.AX.data(), *ay = S.AY.data(),
               *az = S.AZ.data();
  SetVelocityDirections();  // the test-pair printout shows them
  const bool retarded = S.RetardOn == 1 && S.kodDX > 0;
  const int kod = !retarded ? 0 : S.kodDX == 1 ? 1 : S.kodDX <= 3 ? 2 : 0;
  const int16_t kodDRdt = S.kodDRdt;
  const int p = S.PairFirst, q = S.PairSecond;
  const bool testPair = p >= 0 && p < kBodies && q >= 0 && q < kBodies && p != q;

  // Lines, retarded source velocities and the projections: nothing the general form reads
  // is changed until every line has passed its checks.
  static Bodies b;
  std::memcpy(b.x, S.X.data(), sizeof(double) * kBodies);
  std::memcpy(b.y, S.Y.data(), sizeof(double) * kBodies);
  std::memcpy(b.z, S.Z.data(), sizeof(double) * kBodies);
  std::memcpy(b.vx, vx, sizeof(double) * kBodies);
  std::memcpy(b.vy, vy, sizeof(double) * kBodies);
  std::memcpy(b.vz, vz, sizeof(double) * kBodies);
  std::memcpy(b.ax, ax, sizeof(double) * kBodies);
  std::memcpy(b.ay, ay, sizeof(double) * kBodies);
  std::memcpy(b.az, az, sizeof(double) * kBodies);
  Lines& lines = last.lines;
  const bool valid = sim::InLanes(true, [&]<class V, class W>() { return SeenLines<V, W>(b, kod, vgr, lines); });
  last.Seen(b, kod, vgr, valid);
  if (!valid) return false;
  bool odd = false;
  if (law == ForceLaw::LienardWiechert) {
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
    }
  }
  RateInputs in;
  in.h = h;
  in.invH = invH;
  in.sameStep = sameStep;
  in.retarded = retarded;
  in.law5 = law == ForceLaw::LienardWiechert;
  in.kodDRdt = kodDRdt;
  odd |= sim::InLanes(true, [&]<class V, class W>() { return PairRates<V, W>(b, lines, in); });
  // A quotient over a step this short overflows: the general form's error, whose pair would
  // stop it at that very place.
  if (odd) Raise(kErrOverflow);

  // What the test-pair printout shows of the angles and the projections' components.
  if (testPair) {
    for (const auto& [i, k] : {std::pair{p, q}, std::pair{q, p}}) {
      const int g = i * kRow + k;
      const double inv = 1 / lines.r[g];
      const double ux = lines.dx[g] * inv, uy = lines.dy[g] * inv, uz = lines.dz[g] * inv;
      S.dVZ1[i][k] = Sense(vz[i]) * uz * std::fabs(S.PairDZ[i][k]);
      S.dVX1[i][k] = Sense(vx[i]) * ux * std::fabs(S.PairDX[i][k]);
      S.dVY1[i][k] = Sense(vy[i]) * uy * std::fabs(S.PairDY[i][k]);
      S.dVZ2[i][k] = uz * vz[k];
      S.dVX2[i][k] = ux * vx[k];
      S.dVY2[i][k] = uy * vy[k];
      const double rxy = std::sqrt(ux * ux + uy * uy);
      const LineAngles a = FullCircleAngles(ux, uy, uz, rxy);
      S.Betta12[i][k] = a.betta;
      S.Alfa12[i][k] = a.alfa;
      SetAngleDifferences(i, k, a.alfa, a.betta);
    }
  }
  S.BaseStep0 = h;
  return true;
}

}  // namespace orv
