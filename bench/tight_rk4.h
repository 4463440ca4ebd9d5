#pragma once
// The independent integrator the simulator's benchmarks measure against: a plain fourth-order
// Runge-Kutta integrator of Newtonian point masses, written for speed and nothing else:
// structure of arrays, each unordered pair once, one square root and one division per pair.
// It shares no code with the program; it reads the bodies' state and masses from it.
#include <cmath>
#include <ctime>
#include <vector>

#include "core/state.h"

namespace orv::bench {

class TightRk4 {
 public:
  // The bodies' state from StateVector and their masses times gamma.
  void Load(const std::vector<int>& bodies) {
    n_ = static_cast<int>(bodies.size());
    for (int n = 0; n < n_; ++n) {
      const int b = bodies[n];
      gm_[n] = S.gamma * S.Mass[b];
      for (int c = 0; c < 6; ++c) s_[c][n] = S.StateVector[b + 11 * c];
    }
  }

  void Step(double h) {
    const double h2 = h / 2, h6 = h / 6;
    Accelerations(s_, a_[0]);
    Advance(s_, s_, a_[0], h2, t_[0]);
    Accelerations(t_[0], a_[1]);
    Advance(s_, t_[0], a_[1], h2, t_[1]);
    Accelerations(t_[1], a_[2]);
    Advance(s_, t_[1], a_[2], h, t_[2]);
    Accelerations(t_[2], a_[3]);
    for (int c = 0; c < 3; ++c) {
      for (int i = 0; i < n_; ++i) {
        s_[c][i] += h6 * (s_[c + 3][i] + 2 * t_[0][c + 3][i] + 2 * t_[1][c + 3][i] + t_[2][c + 3][i]);
        s_[c + 3][i] += h6 * (a_[0][c][i] + 2 * a_[1][c][i] + 2 * a_[2][c][i] + a_[3][c][i]);
      }
    }
  }

  double Position(int n) const { return s_[0][n]; }

 private:
  static constexpr int kMax = 11;
  using State6 = double[6][kMax];  // X, Y, Z, VX, VY, VZ
  using Acc3 = double[3][kMax];

  void Accelerations(const State6& s, Acc3& a) const {
    const double *x = s[0], *y = s[1], *z = s[2];
    double *ax = a[0], *ay = a[1], *az = a[2];
    for (int i = 0; i < n_; ++i) ax[i] = ay[i] = az[i] = 0;
    for (int i = 0; i < n_; ++i) {
      for (int j = i + 1; j < n_; ++j) {
        const double dx = x[j] - x[i], dy = y[j] - y[i], dz = z[j] - z[i];
        const double r2 = dx * dx + dy * dy + dz * dz;
        const double q = 1.0 / (r2 * std::sqrt(r2));
        const double qx = dx * q, qy = dy * q, qz = dz * q;
        ax[i] += gm_[j] * qx;
        ay[i] += gm_[j] * qy;
        az[i] += gm_[j] * qz;
        ax[j] -= gm_[i] * qx;
        ay[j] -= gm_[i] * qy;
        az[j] -= gm_[i] * qz;
      }
    }
  }

  // The state `base` moved by `f` times the derivative (the velocities of `slope`, a).
  void Advance(const State6& base, const State6& slope, const Acc3& a, double f, State6& out) const {
    for (int c = 0; c < 3; ++c) {
      for (int i = 0; i < n_; ++i) {
        out[c][i] = base[c][i] + f * slope[c + 3][i];
        out[c + 3][i] = base[c + 3][i] + f * a[c][i];
      }
    }
  }

  int n_ = 0;
  double gm_[kMax] = {};
  State6 s_ = {}, t_[3] = {};
  Acc3 a_[4] = {};
};

// CPU time of the calling thread, seconds.
inline double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

}  // namespace orv::bench
