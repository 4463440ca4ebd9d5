// The passes of the orbit checks between output points: one Runge-Kutta step of the pair and
// the measurement, with no drawing or yield.
#include <benchmark/benchmark.h>

#include "core/startup.h"
#include "core/state.h"
#include "initdata/earth_moon.h"
#include "initdata/initial_state.h"
#include "initdata/loading.h"
#include "initdata/orbit_check.h"

namespace orv {
namespace {

CheckDisplay Silent() {
  CheckDisplay d;
  d.nodePassage = [] {};
  d.perihelionPassage = [] {};
  d.outputPoint = [](const PreviousMarks&) {};
  d.yield = [] { return true; };
  return d;
}

// Mercury from the program's start, 1000 steps per output as the window's default.
void BM_TwoBodyCheck1000Steps(benchmark::State& state) {
  ResetState();
  StartupWithoutWindow();
  S.Year0 = 1801;
  S.Month0 = 1;
  S.Day0 = 1.5;
  BeginLoading(2378862.0, OrbitSource::Qel0, false);  // JD of 1801 January 1.5
  LoadTheory(OrbitSource::Qel0);
  SetMeanSpeeds();
  ComputeInitialState({});
  S.Ipl = S.IplDat = 1;
  TwoBodySetUpState();
  S.NC0 = 1000;
  S.BaseStep = S.CurrentStep = 3600;
  S.StepDivisor = 100;
  SetReferenceLongitudes(1);
  S.dAlfa = 1;
  SetPassageWindows();
  const CheckDisplay display = Silent();
  for (auto _ : state) {
    S.StopFlag = 1;
    TwoBodyCheckLoop(display);
    benchmark::DoNotOptimize(S.X[1]);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TwoBodyCheck1000Steps);

void BM_EarthMoonDerivatives(benchmark::State& state) {
  ResetState();
  StartupWithoutWindow();
  S.gamma = 66.7259e-12;
  S.Mass[13] = 5.97e24;
  S.Mass[11] = 7.35e22;
  S.CentreBody = 13;
  S.Ipl = 11;
  S.StateVector[4] = 3.8e8;
  S.StateVector[5] = 1e7;
  S.StateVector[6] = 3e7;
  for (auto _ : state) {
    EarthMoonDerivatives();
    benchmark::DoNotOptimize(S.DerivVector[10]);
  }
}
BENCHMARK(BM_EarthMoonDerivatives);

}  // namespace
}  // namespace orv
