#pragma once
// Doubles a few at a time (two, or four where the processor has AVX2), at any address of a
// double: the simulator's fast forms run their plain loops over the bodies and pairs with
// these where the compiler would not. Lanes of IEEE add, multiply, divide and square root give
// each lane the bits the scalar operation gives; nothing here fuses a multiply into an add.
//
// Four-lane code is built for AVX2 alone (target("avx2"): no fused multiply-add) and runs
// only where UseFourLanes(); the helpers below are inlined into it (flatten), so GCC's note on the
// ABI of four-lane arguments outside AVX code does not apply to them.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace orv::sim {

typedef double V2 __attribute__((vector_size(16)));

// The number of lanes of V, and the lane masks (all bits set where true) a comparison of two V gives.
template <class V>
constexpr int kLanes = sizeof(V) / sizeof(double);
template <class V>
using MaskOf = decltype(V{} < V{});

template <class V = V2>
inline V Load(const double* p) {
  V v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}

template <class V>
inline void Store(double* p, V v) {
  __builtin_memcpy(p, &v, sizeof v);
}

// x in every lane (x - 0 would turn -0 into +0).
template <class V>
inline V Splat(double x) {
  V v;
  for (int j = 0; j < kLanes<V>; ++j) v[j] = x;
  return v;
}

// a in the lanes where m (a lane mask) is set, else b.
template <class V>
inline V Select(MaskOf<V> m, V a, V b) {
  using M = MaskOf<V>;
  return (V)(((M)a & m) | ((M)b & ~m));
}

template <class V>
inline V Abs(V v) {
  using M = MaskOf<V>;
  return (V)((M)v & ~(M)Splat<V>(-0.0));
}

template <class M>
inline bool Any(M m) {
  long long a = 0;
  for (int j = 0; j < static_cast<int>(sizeof(M) / sizeof(a)); ++j) a |= m[j];
  return a != 0;
}

inline V2 Sqrt(V2 v) {
#if defined(__SSE2__)
  return __builtin_ia32_sqrtpd(v);
#else
  return V2{__builtin_sqrt(v[0]), __builtin_sqrt(v[1])};
#endif
}

#if defined(__x86_64__)
#define ORV_HAVE_V4 1
typedef double V4 __attribute__((vector_size(32)));

__attribute__((target("avx2"))) inline V4 Sqrt(V4 v) { return __builtin_ia32_sqrtpd256(v); }

#endif

// Whether the fast forms run in four lanes: where the processor has AVX2, unless a test asks
// for two (so that both forms are tested on one machine).
inline bool& TwoLanesOnly() {
  static bool only = false;
  return only;
}
inline bool UseFourLanes() {
#if ORV_HAVE_V4
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2 && !TwoLanesOnly();
#else
  return false;
#endif
}

}  // namespace orv::sim
