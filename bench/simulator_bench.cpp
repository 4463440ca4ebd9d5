// Hot paths of the motion simulator: the right-hand sides of the eleven bodies and whole runs
// of model passes.
#include <benchmark/benchmark.h>

#include "core/state.h"
#include "sim_bench_support.h"
#include "simulator/force_law.h"
#include "simulator/rhs.h"
#include "simulator/run.h"
#include "simulator/run_start.h"

namespace orv {
namespace {

using bench::SolarSystem;

void BM_DiffurNewton(benchmark::State& state) {
  SolarSystem();
  for (auto _ : state) {
    Diffur(false);
    benchmark::DoNotOptimize(S.DerivVector[40]);
  }
}
BENCHMARK(BM_DiffurNewton);

// Retarded sources (DX2 by default, DX3 with the history) and, optionally, a force law.
void BM_DiffurRetarded(benchmark::State& state) {
  SolarSystem();
  S.RetardOn = 1;
  S.kodDX = static_cast<int16_t>(state.range(0));
  S.kodPgr = static_cast<int16_t>(state.range(1));
  S.kodDRdt = 1;
  if (S.kodDX == 3) AllocateDx3History();
  S.dTstage = 1800;
  S.StageCounter = 0;
  for (auto _ : state) {
    Diffur(false);
    S.StageCounter = 1;
    benchmark::DoNotOptimize(S.DerivVector[40]);
  }
}
BENCHMARK(BM_DiffurRetarded)
    ->Args({2, KodPgrOf(ForceLaw::Newton)})
    ->Args({3, KodPgrOf(ForceLaw::Newton)})
    ->Args({2, KodPgrOf(ForceLaw::Weber)})
    ->Args({2, KodPgrOf(ForceLaw::LienardWiechert)});

void BM_DiffurOto(benchmark::State& state) {
  SolarSystem();
  S.kodOTO = 1;
  for (auto _ : state) {
    DiffurOto();
    benchmark::DoNotOptimize(S.DerivVector[40]);
  }
}
BENCHMARK(BM_DiffurOto);

// N passes of a model run as the modelling window makes them, without a window: the step, the
// origin, the pair kinematics, the measurement of Mercury's orbit (with its divided steps in
// the passage windows), the clock.
void BM_ModelRun(benchmark::State& state) {
  const int passes = static_cast<int>(state.range(0));
  const int model = static_cast<int>(state.range(1));  // 0 Newton, 1 retarded with Weber's law, 2 ОТО
  RunView view;
  PassOptions o;
  for (auto _ : state) {
    state.PauseTiming();
    SolarSystem();
    S.ModelMode = 1;
    S.Ipl = 1;
    S.kodOTO = model == 2 ? 1 : 0;
    if (model == 1) {
      S.RetardOn = 1;
      S.kodDX = 2;
      S.kodPgr = KodPgrOf(ForceLaw::Weber);
      S.kPgr1 = 0.5;
      S.kPgr2 = 1;
    }
    S.JD = S.JDrun = S.J2000;
    S.WindowState = 2;
    S.dAlfa = 1;
    TrackedBodyAtStart();
    PassageWindowsAtStart();
    CentreBodyAtStart(true, false, false);
    state.ResumeTiming();
    for (int n = 0; n < passes; ++n) RunPass(o, view);
    benchmark::DoNotOptimize(S.X[1]);
  }
  state.SetItemsProcessed(state.iterations() * passes);
}
BENCHMARK(BM_ModelRun)->Args({8766, 0})->Args({8766, 1})->Args({8766, 2})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
