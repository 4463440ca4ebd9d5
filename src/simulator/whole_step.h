#pragma once
// What the fast forms in lanes share: the grid of the pairs, the bodies' state of a stage and
// the whole Runge-Kutta step taken from each stage's accelerations.
#include <cstring>

#include "core/state.h"
#include "simulator/lanes.h"
#include "simulator/rk4_sum.h"
#include "simulator/state_layout.h"

// (Built for wide lanes only inside the AVX functions, as lanes.h says.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace orv::sim {

// The pair (source i, receiver k) is lane k of row i of a grid of 11 rows of 12 lanes. Lane 11
// pads a row to whole vectors; it and the diagonal lane k = i are idle: they carry a line of
// length 1, add nothing to a sum, fail no check and write nothing into the state.
constexpr int kRow = 12, kGrid = kBodies * kRow;

// The bodies' state at 0..10. A stage keeps it twice over, so that the body (i + s) mod 11 of
// lane i lies at i + s; what lies past the 11th body is otherwise only read by idle lanes.
constexpr int kPadded = 2 * kBodies + 2;
struct Bodies {
  alignas(64) double x[kPadded], y[kPadded], z[kPadded], vx[kPadded], vy[kPadded], vz[kPadded], ax[kPadded],
      ay[kPadded], az[kPadded];

  // Whether the state of the bodies is that of `o`.
  bool Same(const Bodies& o) const {
    const double* const mine[] = {x, y, z, vx, vy, vz, ax, ay, az};
    const double* const theirs[] = {o.x, o.y, o.z, o.vx, o.vy, o.vz, o.ax, o.ay, o.az};
    for (int q = 0; q < 9; ++q)
      if (std::memcmp(mine[q], theirs[q], sizeof(double) * kBodies) != 0) return false;
    return true;
  }
};

// All bits set in the lanes of real pairs.
struct RealLanes {
  alignas(64) long long m[kGrid];
  RealLanes() {
    for (int g = 0; g < kGrid; ++g) m[g] = g % kRow != g / kRow && g % kRow < kBodies ? -1 : 0;
  }
};
const RealLanes kReal;

template <class V>
inline MaskOf<V> Real(int g) {
  return LoadMask<V>(kReal.m + g);
}

// All bits set in the lanes of the bodies in a row of 12 by body (the 12th pads it).
alignas(64) inline constexpr long long kRealBodies[kRow] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0};
static_assert(kRow == kBodies + 1);

// Lanes of V for the receivers 0 to 7 and of W for the rest, where V has eight; else V alone.
template <class V, class W>
constexpr int kSplit = kLanes<V> == 8 ? 8 : kRow;

// The step in lanes of V from the accelerations of each stage: accelerations(b, stage, a)
// puts into a (a row of 12 per axis) those of the bodies b (the stage's state, twice over with
// kTwice, else once and a finite 12th body), or is false.
template <class V, bool kTwice, class Accelerations>
bool WholeStep(double h, Accelerations&& accelerations) {
  constexpr int n = kLanes<V>;
  // (Each array a whole vector longer: the lanes past the 11th body of the last block.)
  constexpr int kLong = kComponents + 8;
  static Bodies b;
  alignas(64) static double s0[kLong], k[4][kLong], f[4][3][kRow], out[kLong];
  const double* sv = S.StateVector.data();
  std::memcpy(s0, sv, sizeof(double) * kComponents);
  constexpr std::size_t kBlock = sizeof(double) * kBodies;
  for (int twice = 0; twice < (kTwice ? 2 : 1) * kBodies; twice += kBodies) {
    std::memcpy(b.ax + twice, S.AX.data(), kBlock);
    std::memcpy(b.ay + twice, S.AY.data(), kBlock);
    std::memcpy(b.az + twice, S.AZ.data(), kBlock);
  }
  double* const blocks[] = {b.x, b.y, b.z, b.vx, b.vy, b.vz};
  const V hh = Splat<V>(h);
  constexpr double kPart[4] = {0, 0.5, 0.5, 1};
  for (int st = 0; st < 4; ++st) {
    // The stage's state, twice over with kTwice (the lanes past the 11th body of a block are
    // overwritten by the next, or lie past the bodies).
    const V part = Splat<V>(kPart[st]);
    for (int q = 0; q < kBlocks; ++q) {
      for (int half = 0; half < (kTwice ? 2 : 1) * kBodies; half += kBodies) {
        for (int m = 0; m < kRow; m += n) {
          const int j = Index(m, q);
          const V x = st == 0 ? Load<V>(s0 + j) : Load<V>(s0 + j) + Load<V>(k[st - 1] + j) * part;
          Store(blocks[q] + half + m, x);
        }
      }
    }
    double(&a)[3][kRow] = f[st];
    if (!accelerations(b, st, a)) return false;
    for (int c = 0; c < 3; ++c)
      for (int m = 0; m < kRow; m += n) Store(k[st] + Index(m, c), hh * Load<V>(blocks[kVX + c] + m));
    for (int c = 0; c < 3; ++c)
      for (int m = 0; m < kRow; m += n) Store(k[st] + Index(m, kVX + c), hh * Load<V>(a[c] + m));
  }
  if (!Rk4WeightedSum<V>(kComponents, s0, k[0], k[1], k[2], k[3], out)) return false;

  double* d = S.DerivVector.data();
  std::memcpy(S.StateVector.data(), out, sizeof(double) * kComponents);
  for (int c = 0; c < 3; ++c) {
    for (int m = 0; m < kBodies; ++m) {
      d[Index(m, c)] = blocks[kVX + c][m];  // the velocities of the last stage's state
      d[Index(m, kVX + c)] = Rk4Weighted(f[0][c][m], f[1][c][m], f[2][c][m], f[3][c][m]);
    }
  }
  return true;
}

}  // namespace orv::sim

#pragma GCC diagnostic pop
