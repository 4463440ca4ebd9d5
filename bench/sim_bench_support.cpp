#include "sim_bench_support.h"

#include <algorithm>
#include <cmath>

#include "core/kepler.h"
#include "core/masses.h"
#include "core/startup.h"
#include "core/state.h"
#include "core/theories.h"
#include "simulator/run_start.h"

namespace orv::bench {

void SolarSystem() {
  ResetState();
  StartupWithoutWindow();
  SetMassesDE405();
  S.gamma = 66.7259e-12;
  S.JD = S.J2000;
  for (S.BodyIndex = 1; S.BodyIndex <= 9; ++S.BodyIndex) {
    ElementsJPL0();
    ElementsToPosition();
    ElementsToVelocity();
    const int b = S.BodyIndex;
    S.OrbitPar0[1][b] = S.AlfaP[b], S.OrbitPar0[2][b] = S.AlfaU[b], S.OrbitPar0[3][b] = S.Betta[b];
    S.OrbitPar0[4][b] = S.Eks[b], S.OrbitPar0[5][b] = S.R0sr[b];
  }
  S.X[10] = 7e12;
  S.Y[10] = -3e12;
  S.Z[10] = 1e12;
  S.VY[10] = 3e3;
  S.Mass[10] = 1e22;
  for (int i = 0; i <= 10; ++i) {
    S.BodyOn[i] = 1;
    for (int k = 0; k <= 10; ++k) S.PairOn[i][k] = 1;
    S.X0[i] = S.X[i], S.Y0[i] = S.Y[i], S.Z0[i] = S.Z[i];
    S.VX0[i] = S.VX[i], S.VY0[i] = S.VY[i], S.VZ0[i] = S.VZ[i];
  }
  S.TimeDirection = 1;
  InitialStateOfBodies();
  for (int i = 0; i <= 10; ++i) {
    S.StateVector[i] = S.X[i], S.StateVector[i + 11] = S.Y[i], S.StateVector[i + 22] = S.Z[i];
    S.StateVector[i + 33] = S.VX[i], S.StateVector[i + 44] = S.VY[i], S.StateVector[i + 55] = S.VZ[i];
  }
  S.Vgr = S.Vsv;
  S.Vsv2 = S.Vsv * S.Vsv;
  S.ForceExponent = 2;
  S.CurrentStep = S.BaseStep = S.BaseStep0 = 3600;
  S.StepDivisor = 1000;
}

void OnlyBodies(const std::vector<int>& bodies) {
  for (int i = 0; i <= 10; ++i) {
    S.BodyOn[i] = 0;
    for (int k = 0; k <= 10; ++k) S.PairOn[i][k] = 0;
  }
  for (int i : bodies) {
    S.BodyOn[i] = 1;
    for (int k : bodies) S.PairOn[i][k] = i != k;
  }
}

void ReportRatio(benchmark::State& state, const SideBySideTimes& t, double units, const char* ratioName) {
  state.counters[ratioName] = t.ours / t.theirs;
  state.counters["ours_ns"] = 1e9 * t.ours / units;
  state.counters["ref_ns"] = 1e9 * t.theirs / units;
}

void AddMin(benchmark::internal::Benchmark* b) {
  b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

}  // namespace orv::bench
