#pragma once
// Doubles a few at a time (two, four where the processor has AVX2, eight with AVX-512), at any
// address of a double: the simulator's fast forms run their plain loops over the bodies and
// pairs with these where the compiler would not. Lanes of IEEE add, multiply, divide and square
// root give each lane the bits the scalar operation gives; nothing here fuses a multiply into an
// add.
//
// Four-lane code is built for AVX2 and runs only where UseFourLanes(), eight-lane code for
// AVX-512 where UseEightLanes(); the helpers below are inlined into them (flatten), so GCC's
// note on the ABI of wide arguments outside AVX code does not apply to them. The build keeps
// multiplies and adds apart (-ffp-contract=off), also where a target has fused ones.
//
// GCC's note is silenced for this header alone (a file that uses the wide types itself says
// so where it does).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

// The lane masks stored from p on (all bits set where true).
template <class V>
inline MaskOf<V> LoadMask(const long long* p) {
  MaskOf<V> m;
  __builtin_memcpy(&m, p, sizeof m);
  return m;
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

// a in the lanes where the sign bit of x is set, else b.
template <class V>
inline V SelectSign(V x, V a, V b) {
  return Select((MaskOf<V>)x >> 63, a, b);
}

template <class V>
inline V Abs(V v) {
  using M = MaskOf<V>;
  return (V)((M)v & ~(M)Splat<V>(-0.0));
}

// Comparisons lane by lane into lane masks, false where either is NaN. (Eight lanes have their
// own forms below: GCC takes the operators on them one lane at a time.)
template <class V>
inline MaskOf<V> Lt(V a, V b) {
  return a < b;
}
template <class V>
inline MaskOf<V> Le(V a, V b) {
  return a <= b;
}
template <class V>
inline MaskOf<V> Gt(V a, V b) {
  return a > b;
}
template <class V>
inline MaskOf<V> Eq(V a, V b) {
  return a == b;
}
template <class V>
inline MaskOf<V> Ne(V a, V b) {
  return ~Eq(a, b);
}

template <class M>
inline bool Any(M m) {
  long long a = 0;
  for (int j = 0; j < static_cast<int>(sizeof(M) / sizeof(a)); ++j) a |= m[j];
  return a != 0;
}

// (Two lanes at once, by their sign bits.)
inline bool Any(MaskOf<V2> m) {
#if defined(__SSE2__)
  return __builtin_ia32_movmskpd((V2)m) != 0;
#else
  return m[0] != 0 || m[1] != 0;
#endif
}

// Choices: comparisons a form uses only to choose between values lane by lane (Pick) or to ask
// whether any lane holds (Any), in the form that costs least: lane masks, but with eight lanes
// a mask register (their lane masks cost a conversion after each comparison and before each
// choice). AsChoice and AsLanes turn lane masks into choices and back. They pay where a hot
// loop compares, combines and chooses; a lane mask loaded from a table chooses as cheaply
// through Select.
template <class V>
struct ChoiceType {
  using type = MaskOf<V>;
};
template <class V>
using ChoiceOf = typename ChoiceType<V>::type;

template <class V>
inline ChoiceOf<V> ChooseLt(V a, V b) {
  return Lt(a, b);
}
template <class V>
inline ChoiceOf<V> ChooseLe(V a, V b) {
  return Le(a, b);
}
template <class V>
inline ChoiceOf<V> ChooseEq(V a, V b) {
  return Eq(a, b);
}
// Not a <= b: where a > b or either is NaN.
template <class V>
inline ChoiceOf<V> ChooseNotLe(V a, V b) {
  return ~Le(a, b);
}
template <class V>
inline ChoiceOf<V> ChooseNotGt(V a, V b) {
  return ~Gt(a, b);
}
template <class V>
inline V Pick(ChoiceOf<V> m, V a, V b) {
  return Select(m, a, b);
}
template <class V>
inline ChoiceOf<V> AsChoice(MaskOf<V> m) {
  return m;
}
template <class V>
inline MaskOf<V> AsLanes(ChoiceOf<V> m) {
  return m;
}

// base[at] in each lane where m is set (at a whole number), 0 in the others, which read nothing.
template <class V>
inline V Gather(const double* base, V at, MaskOf<V> m) {
  V v = {};
  for (int j = 0; j < kLanes<V>; ++j)
    if (m[j]) v[j] = base[static_cast<long>(at[j])];
  return v;
}

// The lesser of a and b lane by lane; b where either is NaN or both are zeros.
inline V2 Min(V2 a, V2 b) {
#if defined(__SSE2__)
  return __builtin_ia32_minpd(a, b);
#else
  return V2{a[0] < b[0] ? a[0] : b[0], a[1] < b[1] ? a[1] : b[1]};
#endif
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
__attribute__((target("avx2"))) inline bool Any(MaskOf<V4> m) { return __builtin_ia32_movmskpd256((V4)m) != 0; }
__attribute__((target("avx2"))) inline V4 Gather(const double* base, V4 at, MaskOf<V4> m) {
  return _mm256_mask_i32gather_pd(_mm256_setzero_pd(), base, _mm256_cvttpd_epi32(at), (__m256d)m, 8);
}
__attribute__((target("avx2"))) inline V4 Min(V4 a, V4 b) { return __builtin_ia32_minpd256(a, b); }

typedef double V8 __attribute__((vector_size(64)));
#define ORV_AVX512 target("avx2,avx512f,avx512dq,avx512vl")
__attribute__((ORV_AVX512)) inline V8 Sqrt(V8 v) {
  return __builtin_ia32_sqrtpd512_mask(v, v, static_cast<__mmask8>(-1), _MM_FROUND_CUR_DIRECTION);
}
__attribute__((ORV_AVX512)) inline V8 Min(V8 a, V8 b) {
  return __builtin_ia32_minpd512_mask(a, b, a, static_cast<__mmask8>(-1), _MM_FROUND_CUR_DIRECTION);
}
__attribute__((ORV_AVX512)) inline MaskOf<V8> Lanes(__mmask8 m) { return (MaskOf<V8>)_mm512_movm_epi64(m); }
__attribute__((ORV_AVX512)) inline MaskOf<V8> Lt(V8 a, V8 b) { return Lanes(_mm512_cmp_pd_mask(a, b, _CMP_LT_OQ)); }
__attribute__((ORV_AVX512)) inline MaskOf<V8> Le(V8 a, V8 b) { return Lanes(_mm512_cmp_pd_mask(a, b, _CMP_LE_OQ)); }
__attribute__((ORV_AVX512)) inline MaskOf<V8> Gt(V8 a, V8 b) { return Lanes(_mm512_cmp_pd_mask(a, b, _CMP_GT_OQ)); }
__attribute__((ORV_AVX512)) inline MaskOf<V8> Eq(V8 a, V8 b) { return Lanes(_mm512_cmp_pd_mask(a, b, _CMP_EQ_OQ)); }
__attribute__((ORV_AVX512)) inline bool Any(MaskOf<V8> m) { return _mm512_movepi64_mask((__m512i)m) != 0; }
__attribute__((ORV_AVX512)) inline V8 Gather(const double* base, V8 at, MaskOf<V8> m) {
  return _mm512_mask_i32gather_pd(_mm512_setzero_pd(), _mm512_movepi64_mask((__m512i)m),
                                  _mm512_maskz_cvttpd_epi32(static_cast<__mmask8>(-1), at), base, 8);
}
template <>
struct ChoiceType<V8> {
  using type = __mmask8;
};
__attribute__((ORV_AVX512)) inline __mmask8 ChooseLt(V8 a, V8 b) { return _mm512_cmp_pd_mask(a, b, _CMP_LT_OQ); }
__attribute__((ORV_AVX512)) inline __mmask8 ChooseLe(V8 a, V8 b) { return _mm512_cmp_pd_mask(a, b, _CMP_LE_OQ); }
__attribute__((ORV_AVX512)) inline __mmask8 ChooseEq(V8 a, V8 b) { return _mm512_cmp_pd_mask(a, b, _CMP_EQ_OQ); }
__attribute__((ORV_AVX512)) inline __mmask8 ChooseNotLe(V8 a, V8 b) { return _mm512_cmp_pd_mask(a, b, _CMP_NLE_UQ); }
__attribute__((ORV_AVX512)) inline __mmask8 ChooseNotGt(V8 a, V8 b) { return _mm512_cmp_pd_mask(a, b, _CMP_NGT_UQ); }
__attribute__((ORV_AVX512)) inline V8 Pick(__mmask8 m, V8 a, V8 b) { return _mm512_mask_blend_pd(m, b, a); }
template <>
__attribute__((ORV_AVX512)) inline __mmask8 AsChoice<V8>(MaskOf<V8> m) {
  return _mm512_movepi64_mask((__m512i)m);
}
template <>
__attribute__((ORV_AVX512)) inline MaskOf<V8> AsLanes<V8>(__mmask8 m) {
  return Lanes(m);
}
inline bool Any(__mmask8 m) { return m != 0; }
__attribute__((ORV_AVX512)) inline V8 SelectSign(V8 x, V8 a, V8 b) {
  return _mm512_mask_blend_pd(_mm512_movepi64_mask((__m512i)x), b, a);
}

#endif

// The greatest whole number not above x, lane by lane, where |x| < 2^51 (the nearest whole
// number to x, less one where it is above x).
template <class V>
inline V Floor(V x) {
  const V magic = Splat<V>(0x1.8p52);
  const V r = (x + magic) - magic;
  return Select(Gt(r, x), r - Splat<V>(1), r);
}

// The most lanes the fast forms may take (2, 4 or 8), where the processor has them: a test
// lowers it so that every form is tested on one machine.
inline int& LaneLimit() {
  static int limit = 8;
  return limit;
}
inline bool UseFourLanes() {
#if ORV_HAVE_V4
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2 && LaneLimit() >= 4;
#else
  return false;
#endif
}
inline bool UseEightLanes() {
#if ORV_HAVE_V4
  static const bool avx512 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") &&
                             __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl");
  return avx512 && LaneLimit() >= 8;
#else
  return false;
#endif
}

#if ORV_HAVE_V4
template <class Run>
__attribute__((target("avx2"), flatten)) auto InFourLanes(Run& run) {
  return run.template operator()<V4, V4>();
}
template <class Run>
__attribute__((ORV_AVX512, flatten)) auto InEightLanes(Run& run) {
  return run.template operator()<V8, V4>();
}
#endif

// Runs a form in the widest lanes the processor has and LaneLimit allows, and returns what it
// returns. run: a callable with a call operator template <class V, class W>, V for the lanes of
// the receivers 0 to 7 and W for the rest of a row of 12 (kSplit). Eight lanes (V8, V4) where
// eightPay, else four (V4, V4), else two (V2, V2). eightPay: whether eight lanes pay for the
// form (they do where its lines take much work; for the others four are as quick). Each wide
// form is built into a function for its instruction set, with everything run calls inlined
// into it (flatten).
template <class Run>
auto InLanes(bool eightPay, Run&& run) {
#if ORV_HAVE_V4
  if (eightPay && UseEightLanes()) return InEightLanes(run);
  if (UseFourLanes()) return InFourLanes(run);
#endif
  return run.template operator()<V2, V2>();
}

}  // namespace orv::sim

#pragma GCC diagnostic pop
