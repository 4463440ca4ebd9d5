#pragma once
// DX3 for the fast forms of a "Классика" stage: the source seen in its history of positions, as
// a `Seen` of the retarded forces (classic_retarded.h) sees it.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/state.h"
#include "simulator/classic_lanes.h"
#include "simulator/classic_retarded.h"
#include "simulator/lanes.h"
#include "simulator/rhs.h"
#include "simulator/whole_step.h"

// (Built for wide lanes only inside the AVX functions, as lanes.h says.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace orv::sim {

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
  // propagation times, and their samples: kept where the history holds what they were read from,
  // taken up by TakeRolledSamples where it has rolled in a sample since, read afresh by
  // ReadFreshSamples where their n is new or the history has changed otherwise.
  template <class V>
  void Prepare(int pass, const PassTimes& ahead, const PassTimes& behind, int from, int to) {
    if (!firstStage) return;
    using M = MaskOf<V>;
    Intervals& c = intervals[pass];
    const V one = Splat<V>(1), last = Splat<V>(traceLength), bodies = Splat<V>(kBodies);
    V lane;
    for (int j = 0; j < kLanes<V>; ++j) lane[j] = j;
    for (int side = 0; side < 2; ++side) {
      for (int s = 1; s <= kOffsets; ++s) {
        for (int i = from; i < to; i += kLanes<V>) {
          const int q = Slot(0, side, s, i);
          V x = Floor(Load<V>((side == 0 ? ahead[s] : behind[s]) + i) * Splat<V>(invStep));
          x = Select(Lt(x, one), one, x);
          const V old = Load<V>(c.n + q);
          Store(c.n + q, x);
          // (The samples of an n beyond the history are those of no interval it holds.)
          const M inRange = Le(x, last);
          const M kept = same || rolled ? inRange & Eq(x, old) : M{};
          // The pairs' sources: the bodies (i + side s) mod 11.
          V body = Splat<V>(i + side * s) + lane;
          body = Select(Le(bodies, body), body - bodies, body);
          if (rolled && Any(kept)) TakeRolledSamples<V>(pass, q, x, body, kept);
          const M fresh = inRange & ~kept;
          if (Any(fresh)) ReadFreshSamples<V>(c, q, x, body, fresh);
        }
      }
    }
  }

  // The samples of the pairs `kept` (at slot q.., intervals x, sources `body`), whose n is the
  // same since the history rolled in a sample: their samples n and n + 1 are those read as
  // n - 1 and n (BeginPass has turned the planes so), and each reads its new n - 1, for all the
  // pairs at once; a pair of the last pass whose n the first pass's found as well takes that
  // pass's sample.
  template <class V>
  void TakeRolledSamples(int pass, int q, V x, V body, MaskOf<V> kept) {
    using M = MaskOf<V>;
    Intervals& c = intervals[pass];
    const Intervals& firstPass = intervals[0];
    const V one = Splat<V>(1), bodies = Splat<V>(kBodies), rowsV = Splat<V>(rows);
    const M shared = pass == 1 ? kept & Eq(x, Load<V>(firstPass.n + q)) : M{};
    const M read = kept & ~shared;
    V at = Splat<V>(first) + (x - one);
    at = Select(Le(rowsV, at), at - rowsV, at) * bodies + body;
    const double* const h[3] = {xs, ys, zs};
    for (int k = 0; k < 3; ++k) {
      V sample = Load<V>(firstPass.Plane(0, k) + q);
      if (Any(read)) sample = Select(read, Gather(h[k], at, read), sample);
      Store(c.Plane(0, k) + q, sample);
    }
  }

  // The samples n - 1, n and n + 1 (those the history holds) of the pairs `fresh` (at slot q..,
  // intervals x, sources `body`) read from the history, one by one: seldom.
  template <class V>
  void ReadFreshSamples(Intervals& c, int q, V x, V body, MaskOf<V> fresh) const {
    const double* const h[3] = {xs, ys, zs};
    for (int j = 0; j < kLanes<V>; ++j) {
      if (!fresh[j]) continue;
      const int n = static_cast<int>(x[j]), b = static_cast<int>(body[j]);
      for (int r = 0; r < 3 && n - 1 + r <= traceLength; ++r) {
        const std::size_t at = At(n - 1 + r, b);
        for (int k = 0; k < 3; ++k) c.Plane(r, k)[q + j] = h[k][at];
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
      constexpr int w = kLanes<V>;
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

}  // namespace orv::sim

#pragma GCC diagnostic pop
