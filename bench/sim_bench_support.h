#pragma once
// What the benchmarks share: the solar system the simulator's ones run, the independent tight
// integrator to measure against, the side-by-side timing of two workloads and the minimum
// among the statistics of repetitions.
#include <benchmark/benchmark.h>

#include <vector>

#include "tight_rk4.h"

namespace orv::bench {

// The Sun, the nine planets of JPL0 at J2000 and a tenth object beyond Pluto, in StateVector
// and the body arrays; every pair acts, Newton's law, steps of 3600 s.
void SolarSystem();
// Only the listed bodies (and their pairs) are switched on.
void OnlyBodies(const std::vector<int>& bodies);

// Runs `ours` and `theirs` in alternating rounds, each timed on the thread's CPU clock, and
// returns the total seconds of each: load on the machine falls on both alike.
struct SideBySideTimes {
  double ours = 0, theirs = 0;
};
template <class A, class B>
SideBySideTimes SideBySide(int rounds, A&& ours, B&& theirs) {
  SideBySideTimes t;
  for (int r = 0; r < rounds; ++r) {
    const bool oursFirst = r % 2 == 0;
    const double t0 = ThreadCpuSeconds();
    oursFirst ? ours() : theirs();
    const double t1 = ThreadCpuSeconds();
    oursFirst ? theirs() : ours();
    const double t2 = ThreadCpuSeconds();
    (oursFirst ? t.ours : t.theirs) += t1 - t0;
    (oursFirst ? t.theirs : t.ours) += t2 - t1;
  }
  return t;
}

// The ratio and both costs per unit as counters.
void ReportRatio(benchmark::State& state, const SideBySideTimes& t, double units, const char* ratioName = "ratio");
// "min" among the statistics of repeated runs (--benchmark_repetitions), beside mean and median.
void AddMin(benchmark::internal::Benchmark* b);

}  // namespace orv::bench
