#pragma once
// What the simulator's benchmarks share: the solar system they run, an independent tight
// Runge-Kutta integrator to measure against, and the side-by-side timing of two workloads.
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <vector>

namespace orv::bench {

// The Sun, the nine planets of JPL0 at J2000 and a tenth object beyond Pluto, in StateVector
// and the body arrays; every pair acts, Newton's law, steps of 3600 s.
void SolarSystem();
// Only the listed bodies (and their pairs) are switched on.
void OnlyBodies(std::initializer_list<int> bodies);

// A plain fourth-order Runge-Kutta integrator of Newtonian point masses, written for speed and
// nothing else: structure of arrays, each unordered pair once, one square root and one
// division per pair. It shares no code with the program.
class TightRk4 {
 public:
  // The bodies' state from StateVector and their masses times gamma, as the program holds them.
  void Load(const std::vector<int>& bodies);
  void Step(double h);
  double Position(int n) const { return x_[n]; }

 private:
  static constexpr int kMax = 11;
  void Accelerations(const double* x, const double* y, const double* z, double* ax, double* ay, double* az) const;
  int n_ = 0;
  double gm_[kMax] = {};
  double x_[kMax] = {}, y_[kMax] = {}, z_[kMax] = {}, vx_[kMax] = {}, vy_[kMax] = {}, vz_[kMax] = {};
  // Stage values: the state at stages 2 to 4 and the accelerations of the four stages.
  double x2_[kMax] = {}, y2_[kMax] = {}, z2_[kMax] = {}, vx2_[kMax] = {}, vy2_[kMax] = {}, vz2_[kMax] = {};
  double x3_[kMax] = {}, y3_[kMax] = {}, z3_[kMax] = {}, vx3_[kMax] = {}, vy3_[kMax] = {}, vz3_[kMax] = {};
  double x4_[kMax] = {}, y4_[kMax] = {}, z4_[kMax] = {}, vx4_[kMax] = {}, vy4_[kMax] = {}, vz4_[kMax] = {};
  double ax1_[kMax] = {}, ay1_[kMax] = {}, az1_[kMax] = {}, ax2_[kMax] = {}, ay2_[kMax] = {}, az2_[kMax] = {};
  double ax3_[kMax] = {}, ay3_[kMax] = {}, az3_[kMax] = {}, ax4_[kMax] = {}, ay4_[kMax] = {}, az4_[kMax] = {};
};

// CPU time of the calling thread, seconds.
double ThreadCpuSeconds();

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
