#pragma once
// The forces of a "Классика" stage with retarded sources and no velocity-dependent law: each
// unordered pair once, its line from its present one over two passes of the retarded source,
// the source seen as a `Seen` sees it: moved back (DX1, DX2) here, in the history of positions
// (DX3) in classic_history.h. A Seen is told each stage (AtStage) and each pass (BeginPass,
// then Prepare with the pass's propagation times), and gives the lines (Line).
#include <cfloat>

#include "simulator/classic_lanes.h"
#include "simulator/lanes.h"
#include "simulator/whole_step.h"

// (Built for wide lanes only inside the AVX functions, as lanes.h says.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace orv::sim {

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
      for (int i = from; i < to; i += kLanes<U>) {
        const SourceAt<U> si(b, i), sj(b, i + s);
        const MaskOf<U> real = LoadMask<U>(kRealBodies + i);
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
      for (int i = from; i < to; i += kLanes<U>) {
        const SourceAt<U> si(b, i), sj(b, i + s);
        const MaskOf<U> real = LoadMask<U>(kRealBodies + i);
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
    for (int i = from; i < to; i += kLanes<U>) {
      const MaskOf<U> real = LoadMask<U>(kRealBodies + i);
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
      for (int k = from; k < to; k += kLanes<U>) {
        U sum = Load<U>(f[c] + k);
        for (int s = 1; s <= kOffsets; ++s)
          sum = sum + (Load<U>(ahead[c][s] + k) + Load<U>(ahead[c][s] + k + kBodies));
        Store(f[c] + k, sum);
      }
    }
  });
  return !bad;
}

}  // namespace orv::sim

#pragma GCC diagnostic pop
