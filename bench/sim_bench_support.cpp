#include "sim_bench_support.h"

#include <algorithm>
#include <cmath>
#include <ctime>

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

void OnlyBodies(std::initializer_list<int> bodies) {
  for (int i = 0; i <= 10; ++i) {
    S.BodyOn[i] = 0;
    for (int k = 0; k <= 10; ++k) S.PairOn[i][k] = 0;
  }
  for (int i : bodies) {
    S.BodyOn[i] = 1;
    for (int k : bodies) S.PairOn[i][k] = i != k;
  }
}

void TightRk4::Load(const std::vector<int>& bodies) {
  n_ = static_cast<int>(bodies.size());
  for (int n = 0; n < n_; ++n) {
    const int b = bodies[n];
    gm_[n] = S.gamma * S.Mass[b];
    x_[n] = S.StateVector[b];
    y_[n] = S.StateVector[b + 11];
    z_[n] = S.StateVector[b + 22];
    vx_[n] = S.StateVector[b + 33];
    vy_[n] = S.StateVector[b + 44];
    vz_[n] = S.StateVector[b + 55];
  }
}

void TightRk4::Accelerations(const double* x, const double* y, const double* z, double* ax, double* ay,
                             double* az) const {
  for (int i = 0; i < n_; ++i) ax[i] = ay[i] = az[i] = 0;
  for (int i = 0; i < n_; ++i) {
    for (int j = i + 1; j < n_; ++j) {
      const double dx = x[j] - x[i], dy = y[j] - y[i], dz = z[j] - z[i];
      const double r2 = dx * dx + dy * dy + dz * dz;
      const double s = 1.0 / (r2 * std::sqrt(r2));
      const double sx = dx * s, sy = dy * s, sz = dz * s;
      ax[i] += gm_[j] * sx;
      ay[i] += gm_[j] * sy;
      az[i] += gm_[j] * sz;
      ax[j] -= gm_[i] * sx;
      ay[j] -= gm_[i] * sy;
      az[j] -= gm_[i] * sz;
    }
  }
}

void TightRk4::Step(double h) {
  const int n = n_;
  const double h2 = h / 2, h6 = h / 6;
  Accelerations(x_, y_, z_, ax1_, ay1_, az1_);
  for (int i = 0; i < n; ++i) {
    x2_[i] = x_[i] + h2 * vx_[i], y2_[i] = y_[i] + h2 * vy_[i], z2_[i] = z_[i] + h2 * vz_[i];
    vx2_[i] = vx_[i] + h2 * ax1_[i], vy2_[i] = vy_[i] + h2 * ay1_[i], vz2_[i] = vz_[i] + h2 * az1_[i];
  }
  Accelerations(x2_, y2_, z2_, ax2_, ay2_, az2_);
  for (int i = 0; i < n; ++i) {
    x3_[i] = x_[i] + h2 * vx2_[i], y3_[i] = y_[i] + h2 * vy2_[i], z3_[i] = z_[i] + h2 * vz2_[i];
    vx3_[i] = vx_[i] + h2 * ax2_[i], vy3_[i] = vy_[i] + h2 * ay2_[i], vz3_[i] = vz_[i] + h2 * az2_[i];
  }
  Accelerations(x3_, y3_, z3_, ax3_, ay3_, az3_);
  for (int i = 0; i < n; ++i) {
    x4_[i] = x_[i] + h * vx3_[i], y4_[i] = y_[i] + h * vy3_[i], z4_[i] = z_[i] + h * vz3_[i];
    vx4_[i] = vx_[i] + h * ax3_[i], vy4_[i] = vy_[i] + h * ay3_[i], vz4_[i] = vz_[i] + h * az3_[i];
  }
  Accelerations(x4_, y4_, z4_, ax4_, ay4_, az4_);
  for (int i = 0; i < n; ++i) {
    x_[i] += h6 * (vx_[i] + 2 * vx2_[i] + 2 * vx3_[i] + vx4_[i]);
    y_[i] += h6 * (vy_[i] + 2 * vy2_[i] + 2 * vy3_[i] + vy4_[i]);
    z_[i] += h6 * (vz_[i] + 2 * vz2_[i] + 2 * vz3_[i] + vz4_[i]);
    vx_[i] += h6 * (ax1_[i] + 2 * ax2_[i] + 2 * ax3_[i] + ax4_[i]);
    vy_[i] += h6 * (ay1_[i] + 2 * ay2_[i] + 2 * ay3_[i] + ay4_[i]);
    vz_[i] += h6 * (az1_[i] + 2 * az2_[i] + 2 * az3_[i] + az4_[i]);
  }
}

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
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
