// One pass of the observation window's theory: the apparent place of a planet with every
// reduction of the designer settings.
#include <benchmark/benchmark.h>

#include "core/startup.h"
#include "core/state.h"
#include "null_views.h"
#include "observations/apparent_place.h"

namespace orv {
namespace {

void BM_ApparentPlace(benchmark::State& state) {
  ResetState();
  StartupWithoutWindow();
  S.gamma = 66.7259e-12;
  S.Ipl = 4;
  ApparentPlaceOptions o;
  o.animation = false;
  bench::NoPlaceView view;
  double jd = 2451545.0;
  for (auto _ : state) {
    jd += 1.28;
    S.JD = S.JDut = jd;
    for (int k = 0; k <= 3; ++k) S.X[k] = S.Y[k] = S.Z[k] = 0;
    ComputeApparentPlace(o, view);
    benchmark::DoNotOptimize(S.Lobj[4]);
  }
}
BENCHMARK(BM_ApparentPlace);

}  // namespace
}  // namespace orv
