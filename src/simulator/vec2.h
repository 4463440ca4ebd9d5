#pragma once
// Two doubles at a time, at any address of a double: the simulator's fast forms run their
// plain loops over the bodies and pairs with these where the compiler would not.

namespace orv::sim {

typedef double V2 __attribute__((vector_size(16)));

inline V2 Load(const double* p) {
  V2 v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}

inline void Store(double* p, V2 v) { __builtin_memcpy(p, &v, sizeof v); }

inline V2 Sqrt(V2 v) {
#if defined(__SSE2__)
  return __builtin_ia32_sqrtpd(v);
#else
  return V2{__builtin_sqrt(v[0]), __builtin_sqrt(v[1])};
#endif
}

}  // namespace orv::sim
