// Passes of a model run with retarded sources, alone or with a velocity-dependent law, and of
// the post-Newtonian "ОТО" model, against the Newtonian pass of the same system, timed side by
// side: the step, the origin of the pass, the pair kinematics, the clock and the sampling of
// the history of positions (the orbit measurement left out, so that the step length stays the
// base step).
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "core/state.h"
#include "sim_bench_support.h"
#include "simulator/force_law.h"
#include "simulator/run.h"
#include "simulator/run_start.h"

namespace orv::bench {
namespace {

constexpr int kPassesPerRound = 100;

void Passes(int n) {
  RunView quiet;
  PassOptions o;
  o.measure = false;
  for (int p = 0; p < n; ++p) RunPass(o, quiet);
}

void ModelRun() {
  SolarSystem();
  S.ModelMode = 1;
  S.Ipl = 1;
}

// ours: the run `configure` makes of the Newtonian one; theirs: the Newtonian run. Each round
// times a batch of passes of one with the program state of that run in place.
void AgainstNewton(benchmark::State& state, const std::function<void()>& configure) {
  ModelRun();
  const auto newton = std::make_unique<State>(S);
  configure();
  Passes(3);  // the pair kinematics of the first steps
  const auto ours = std::make_unique<State>(S);
  SideBySideTimes total;
  double passes = 0;
  for (auto _ : state) {
    for (int r = 0; r < 10; ++r) {
      for (State* s : {ours.get(), newton.get()}) {
        S = *s;
        const double t0 = ThreadCpuSeconds();
        Passes(kPassesPerRound);
        (s == ours.get() ? total.ours : total.theirs) += ThreadCpuSeconds() - t0;
        *s = S;
      }
    }
    passes += 10.0 * kPassesPerRound;
  }
  ReportRatio(state, total, passes, "vs_newton_pass");
}

void AgainstNewton(benchmark::State& state, int retard, int kodDX, ForceLaw law, int kodDRdt) {
  AgainstNewton(state, [&] {
    S.RetardOn = static_cast<int16_t>(retard);
    S.kodDX = static_cast<int16_t>(kodDX);
    S.kodPgr = KodPgrOf(law);
    S.kodDRdt = static_cast<int16_t>(kodDRdt);
    // (Gerber's closed form with the coefficients it is written for, the others with Weber's.)
    const bool gerber = law == ForceLaw::GerberClosedForm;
    S.kPgr1 = gerber ? 3 : 0.5;
    S.kPgr2 = gerber ? 6 : 1;
  });
}

// DX1, DX2 alone.
void BM_RetardedPassVsNewtonPass(benchmark::State& state) {
  AgainstNewton(state, 1, static_cast<int>(state.range(0)), ForceLaw::Newton, 0);
}
BENCHMARK(BM_RetardedPassVsNewtonPass)->Arg(1)->Arg(2)->Apply(AddMin);

// DX3, the sources seen in the history of positions, with the speed of gravity in per cent of
// the speed of light: the history reaches back five light-hours at that speed (5 samples at
// 100 %, 500 at 1 %), sampled after every pass.
void BM_Dx3PassVsNewtonPass(benchmark::State& state) {
  AgainstNewton(state, [&] {
    S.RetardOn = 1;
    S.kodDX = 3;
    S.Vgr = static_cast<double>(state.range(0)) / 100 * S.Vsv;
    AllocateDx3History();
    state.counters["samples"] = S.TraceLength;
  });
}
BENCHMARK(BM_Dx3PassVsNewtonPass)->Arg(100)->Arg(1)->Apply(AddMin);

// "ОТО", the Einstein-Infeld-Hoffmann equations.
void BM_OtoPassVsNewtonPass(benchmark::State& state) {
  AgainstNewton(state, [] { S.kodOTO = 1; });
}
BENCHMARK(BM_OtoPassVsNewtonPass)->Apply(AddMin);

// Each law with DX2; the velocity terms between steps (as the options window starts) or at
// every stage ("рассчитывать dR/dt и Vi, Vk в Diffur").
void BM_LawPassVsNewtonPass(benchmark::State& state) {
  AgainstNewton(state, 1, 2, ForceLawOf(static_cast<int16_t>(state.range(0))), static_cast<int>(state.range(1)));
}
BENCHMARK(BM_LawPassVsNewtonPass)
    ->ArgsProduct({{KodPgrOf(ForceLaw::Weber), KodPgrOf(ForceLaw::GerberSeries), KodPgrOf(ForceLaw::GerberClosedForm),
                    KodPgrOf(ForceLaw::LienardWiechert), KodPgrOf(ForceLaw::Tiren), KodPgrOf(ForceLaw::Olvinov)},
                   {0, 1}})
    ->Apply(AddMin);

}  // namespace
}  // namespace orv::bench
