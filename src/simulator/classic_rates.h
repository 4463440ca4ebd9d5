#pragma once
// The pair kinematics of a "Классика" run between steps in lanes: the retarded velocities of
// the sources, the projections on the lines, their rates over the step and, for the
// Liénard-Wiechert law, the sources' retarded accelerations.
#include <cstdint>

#include "core/state.h"
#include "simulator/classic_lanes.h"
#include "simulator/lanes.h"
#include "simulator/whole_step.h"

// (Built for wide lanes only inside the AVX functions, as lanes.h says.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace orv::sim {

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
  const RateInputs in = inputs;  // (a copy that no store can reach: the inputs stay in registers)
  using M = MaskOf<V>;
  constexpr int n = kLanes<V>;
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

}  // namespace orv::sim

#pragma GCC diagnostic pop
