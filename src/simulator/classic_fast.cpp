// The fast forms of a "Классика" stage with retarded sources or a velocity-dependent law, and
// of the pair kinematics between steps. The direction of each pair's line is its unit vector
// u = (dX12, dY12, dZ12) / Rik: the cosines the general forms take from the angles Alfa12 and
// Betta12 are the components of u, and the projection of a velocity component, whose sign the
// general forms take from the angles AlfaVX.. of that component, is the component of u times
// the signed size of the velocity component. Only what a later stage, step or the test-pair
// printout reads is written; the printout's angles and the components of the projections are
// kept for the test pair.
//
// The pairs are computed a few receivers at a time, in lanes, each lane doing what the scalar
// form does in the same order, so that every lane has the scalar form's bits. The parts, each
// in a header of its own: the lines of the pairs (classic_lines.h), the forces of a stage with
// a law (classic_forces.h), the pair kinematics (classic_rates.h), the forces of retarded
// sources without a law (classic_retarded.h) and DX3's history of positions
// (classic_history.h), with what they share in classic_lanes.h. Here: the stages and steps they
// make, and the lanes each takes.
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "core/state.h"
#include "platform/errors.h"
#include "simulator/classic_forces.h"
#include "simulator/classic_history.h"
#include "simulator/classic_lanes.h"
#include "simulator/classic_lines.h"
#include "simulator/classic_rates.h"
#include "simulator/classic_retarded.h"
#include "simulator/fast_rhs.h"
#include "simulator/force_law.h"
#include "simulator/lanes.h"
#include "simulator/pair_terms.h"
#include "simulator/state_layout.h"
#include "simulator/whole_step.h"

// The lane templates are built for four and eight lanes outside the AVX functions, but only
// those call them, inlined (flatten): GCC's note on the ABI of wide arguments does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace orv::sim {

namespace {

// The sign the general forms give a velocity component through its direction angle.
inline double Sense(double v) { return v < 0 ? -1.0 : 1.0; }

// The lines of a stage and the accelerations Force / Mass of the bodies into a (a row of 12 per
// axis); false when a line is degenerate or a force or an acceleration is not finite. In lanes
// of V and W (AnyLinesAndForces takes the widest the processor has: eight with a law).
template <class V, class W>
bool LinesAndForces(const Bodies& b, int kod, const Numerators& num, const StageInputs& in, Lines& l, bool seen,
                    double (&a)[3][kRow]) {
  if (!in.laws && kod != 0) {
    MovedBack<false> velocity;
    MovedBack<true> acceleration;
    if (!(kod == 1 ? RetardedForces<W, W>(b, num, in.vgr, velocity, a)
                   : RetardedForces<W, W>(b, num, in.vgr, acceleration, a)))
      return false;
  } else {
    if (!seen && !SeenLines<V, W>(b, kod, in.vgr, l)) return false;
    StageForces<V, W>(b, l, num, in, a[0], a[1], a[2]);
  }
  return num.Accelerate<W>(a);
}
// (Eight lanes pay for the velocity-dependent laws; without a law, four are as quick.)
bool AnyLinesAndForces(const Bodies& b, int kod, const Numerators& num, const StageInputs& in, Lines& l, bool seen,
                       double (&a)[3][kRow]) {
  return InLanes(in.laws, [&]<class V, class W>() { return LinesAndForces<V, W>(b, kod, num, in, l, seen, a); });
}

// A whole Runge-Kutta step of a run with retarded sources and no force law, as RungeKuttaStep
// takes it stage by stage: the same stage states, forces and sums,
// without the per-stage work of a stage taken alone (the checks, the copies of the state, the
// bodies' arrays). The new state, its derivative and the bodies' arrays are written only when
// every stage and the new state are sound; false, with nothing changed, when the general forms
// have to take the step.
template <class V, class W, class Seen>
bool RetardedStep(const Numerators& num, double vgr, double h, Seen& seen) {
  return WholeStep<W, true>(h, [&](const Bodies& b, int stage, double(&a)[3][kRow]) {
    seen.AtStage(stage, h, b);
    return RetardedForces<V, W>(b, num, vgr, seen, a) && num.template Accelerate<W>(a);
  });
}
// kod: the retardation, DX1, DX2 or DX3 (with the history begun).
template <class V, class W>
bool RetardedStepOf(int kod, const Numerators& num, double vgr, double h, SeenInHistory& history) {
  MovedBack<false> velocity;
  MovedBack<true> acceleration;
  return kod == 1   ? RetardedStep<V, W>(num, vgr, h, velocity)
         : kod == 2 ? RetardedStep<V, W>(num, vgr, h, acceleration)
                    : RetardedStep<V, W>(num, vgr, h, history);
}

// The lines last seen and what they were seen from. The pair kinematics at the end of a step
// sees the bodies as the first stage of the next step sees them (unless something changed them
// in between), so that stage takes its lines from here when it finds the same inputs.
struct LastLines {
  Bodies b;
  int kod = -1;
  double vgr = 0;
  Lines lines;

  bool SameInputs(const Bodies& from, int k, double v) const { return kod == k && vgr == v && b.Same(from); }
  void Seen(const Bodies& from, int k, double v, bool valid) {
    std::memcpy(&b, &from, sizeof b);
    kod = valid ? k : -1;
    vgr = v;
  }
};
LastLines last;

// Whether the lanes take the system of the run: the eleven bodies under the inverse square, a
// speed of gravity the lines can divide by, and a gamma and masses the numerators and the
// accelerations can take.
bool LanesTakeTheSystem() {
  if (S.NT != kBodies - 1 || S.ForceExponent != 2) return false;
  if (!GravitySpeedInRange(S.Vgr) || !IsFinite(S.gamma)) return false;
  const double* mass = S.Mass.data();
  for (int m = 0; m < kBodies; ++m)
    if (mass[m] == 0 || !IsFinite(mass[m])) return false;
  return true;
}

// The inputs of the stages of a "Классика" step, and `kod` the retardation the lines take;
// false where the general forms have to take the step.
bool StageInputsOfStep(StageInputs& in, int& kod) {
  const int16_t retardOn = S.RetardOn, kodDX = S.kodDX, kodDRdt = S.kodDRdt;
  const ForceLaw law = ForceLawOf(S.kodPgr);
  const bool retarded = retardOn != 0 && kodDX != 0;
  const bool laws = ForceLawBlockOn(S.kodPgr, retardOn);
  if ((retarded && kodDX != 1 && kodDX != 2) || !LanesTakeTheSystem()) return false;
  const double vgr = S.Vgr, h = S.CurrentStep;
  kod = retarded ? kodDX : 0;
  in.law = law;
  in.laws = laws;
  in.terms = laws && kodDRdt != 0;
  in.retardedVelocity = retardOn == 1 && kodDX > 0;
  in.kodDRdt = kodDRdt;
  in.kodA2 = S.kodA2;
  in.kodLW = S.kodLW;
  in.vgr = vgr;
  in.h = h;
  in.k1 = S.kPgr1;
  in.k2 = S.kPgr2;
  in.vgr2 = vgr * vgr;
  // Divisions by the same number, as products with its inverse.
  in.invV = 1 / vgr;
  in.invV2 = 1 / in.vgr2;
  in.invH = 1 / h;
  in.piExcess = S.Pi - M_PI;
  return true;
}

// The stage (1 to 4 with a law, else 0) into the inputs; false where its quotients over the
// time since the start of the step would divide by 0 (the general forms' error).
bool AtStage(StageInputs& in, int stage) {
  const double h = in.h;
  in.stage = stage;
  in.midStep = stage >= 2 && stage <= 4;
  in.ts = stage == 4 ? h : h / 2;  // time since the start of the step at stages 2 to 4
  in.invTs = 1 / in.ts;
  return !(in.terms && in.midStep && h == 0);
}

// What a "Классика" step with retarded sources shows of them.
void ShowRetardation() {
  static const std::string kLastPass = " число итераций DX=  2";
  S.IterDX = 2;
  if (S.TxtLines[9] != kLastPass) S.TxtLines[9] = kLastPass;
}

}  // namespace

bool FastClassicStage() {
  StageInputs in;
  int kod;
  if (!StageInputsOfStep(in, kod) || !AtStage(in, in.laws ? S.StageCounter + 1 : S.StageCounter)) return false;

  const double* sv = S.StateVector.data();
  static Bodies b;
  // (In blocks: the stage's vector loads wait for these stores to drain, the fewer the sooner.
  // The bodies' arrays are left to the step's end: a general stage takes its own from the
  // state.)
  constexpr std::size_t kBlock = sizeof(double) * kBodies;
  double* const copy[] = {b.x, b.y, b.z, b.vx, b.vy, b.vz};
  for (int q = 0; q < kBlocks; ++q) {
    std::memcpy(copy[q], sv + Index(0, q), kBlock);
    std::memcpy(copy[q] + kBodies, sv + Index(0, q), kBlock);
  }
  for (int twice = 0; twice < 2 * kBodies; twice += kBodies) {
    std::memcpy(b.ax + twice, S.AX.data(), kBlock);
    std::memcpy(b.ay + twice, S.AY.data(), kBlock);
    std::memcpy(b.az + twice, S.AZ.data(), kBlock);
  }

  static Numerators num;
  num.Update();
  const bool seen = in.laws && in.stage == 1 && last.SameInputs(b, kod, in.vgr);
  last.kod = -1;
  alignas(64) double a[3][kRow];
  if (!AnyLinesAndForces(b, kod, num, in, last.lines, seen, a)) return false;

  double* d = S.DerivVector.data();
  std::memcpy(d, sv + kVelocities, sizeof(double) * kVelocities);
  for (int c = 0; c < 3; ++c) std::memcpy(d + Index(0, kVX + c), a[c], sizeof(double) * kBodies);
  if (in.laws) S.StageCounter = static_cast<int16_t>(in.stage);
  if (kod != 0) ShowRetardation();
  return true;
}

bool LawRungeKuttaStep() {
  StageInputs in;
  int kod;
  if (S.kodOTO != 0 || S.NV != kComponents - 1 || !StageInputsOfStep(in, kod) || !in.laws) return false;
  if (!AtStage(in, 4)) return false;  // (the step's zero length)
  static Numerators num;
  num.Update();
  // (The stages' lines take the bodies once, and a 12th only in their idle lanes.)
  const bool done = WholeStep<V2, false>(in.h, [&](const Bodies& b, int st, double(&a)[3][kRow]) {
    AtStage(in, st + 1);
    const bool seen = st == 0 && last.SameInputs(b, kod, in.vgr);
    last.kod = -1;
    return AnyLinesAndForces(b, kod, num, in, last.lines, seen, a);
  });
  if (!done) return false;
  if (kod != 0) ShowRetardation();
  FinishWholeStep(in.h);
  S.StageCounter = 4;
  return true;
}

bool RetardedRungeKuttaStep() {
  const int kod = S.kodDX;
  if (S.RetardOn == 0 || kod < 1 || kod > 3 || ForceLawOf(S.kodPgr) != ForceLaw::Newton || S.kodOTO != 0)
    return false;
  if (S.NV != kComponents - 1 || !LanesTakeTheSystem()) return false;
  const double vgr = S.Vgr, h = S.CurrentStep;
  static SeenInHistory history;
  if (kod == 3 && !history.Begin()) return false;
  static Numerators num;
  num.Update();
  // (Eight lanes pay for the lines in the history; four are as quick for the others.)
  const bool done = InLanes(kod == 3,
                            [&]<class V, class W>() { return RetardedStepOf<V, W>(kod, num, vgr, h, history); });
  if (!done) return false;

  last.kod = -1;
  ShowRetardation();
  FinishWholeStep(h);
  return true;
}

bool FastPairKinematics() {
  const ForceLaw law = ForceLawOf(S.kodPgr);
  if (law == ForceLaw::Newton) return true;
  const double vgr = S.Vgr, h = S.CurrentStep;
  if (S.NT != kBodies - 1 || !GravitySpeedInRange(vgr)) return false;
  const bool sameStep = h == S.BaseStep0;
  if (sameStep && !(std::fabs(h) > 1e-100)) return false;  // the quotients' errors
  const double invH = 1 / h;

  const double *vx = S.VX.data(), *vy = S.VY.data(), *vz = S.VZ.data(), *ax = S.AX.data(), *ay = S.AY.data(),
               *az = S.AZ.data();
  SetVelocityDirections();  // the test-pair printout shows them
  const bool retarded = S.RetardOn == 1 && S.kodDX > 0;
  const int kod = !retarded ? 0 : S.kodDX == 1 ? 1 : S.kodDX <= 3 ? 2 : 0;
  const int16_t kodDRdt = S.kodDRdt;
  const int p = S.PairFirst, q = S.PairSecond;
  const bool testPair = p >= 0 && p < kBodies && q >= 0 && q < kBodies && p != q;

  // Lines, retarded source velocities and the projections: nothing the general form reads
  // is changed until every line has passed its checks.
  static Bodies b;
  std::memcpy(b.x, S.X.data(), sizeof(double) * kBodies);
  std::memcpy(b.y, S.Y.data(), sizeof(double) * kBodies);
  std::memcpy(b.z, S.Z.data(), sizeof(double) * kBodies);
  std::memcpy(b.vx, vx, sizeof(double) * kBodies);
  std::memcpy(b.vy, vy, sizeof(double) * kBodies);
  std::memcpy(b.vz, vz, sizeof(double) * kBodies);
  std::memcpy(b.ax, ax, sizeof(double) * kBodies);
  std::memcpy(b.ay, ay, sizeof(double) * kBodies);
  std::memcpy(b.az, az, sizeof(double) * kBodies);
  Lines& lines = last.lines;
  const bool valid = InLanes(true, [&]<class V, class W>() { return SeenLines<V, W>(b, kod, vgr, lines); });
  last.Seen(b, kod, vgr, valid);
  if (!valid) return false;
  bool odd = false;
  if (law == ForceLaw::LienardWiechert) {
    double *dax = S.dAX.data(), *day = S.dAY.data(), *daz = S.dAZ.data();
    double *ax0 = S.AX0.data(), *ay0 = S.AY0.data(), *az0 = S.AZ0.data();
    for (int i = 0; i < kBodies; ++i) {
      if (sameStep) {
        dax[i] = (ax[i] - ax0[i]) * invH;
        day[i] = (ay[i] - ay0[i]) * invH;
        daz[i] = (az[i] - az0[i]) * invH;
        odd |= !IsFinite(dax[i]) || !IsFinite(day[i]) || !IsFinite(daz[i]);
      }
      ax0[i] = ax[i];
      ay0[i] = ay[i];
      az0[i] = az[i];
    }
  }
  RateInputs in;
  in.h = h;
  in.invH = invH;
  in.sameStep = sameStep;
  in.retarded = retarded;
  in.law5 = law == ForceLaw::LienardWiechert;
  in.kodDRdt = kodDRdt;
  odd |= InLanes(true, [&]<class V, class W>() { return PairRates<V, W>(b, lines, in); });
  // A quotient over a step this short overflows: the general form's error, whose pair would
  // stop it at that very place.
  if (odd) Raise(kErrOverflow);

  // What the test-pair printout shows of the angles and the projections' components.
  if (testPair) {
    for (const auto& [i, k] : {std::pair{p, q}, std::pair{q, p}}) {
      const int g = i * kRow + k;
      const double inv = 1 / lines.r[g];
      const double ux = lines.dx[g] * inv, uy = lines.dy[g] * inv, uz = lines.dz[g] * inv;
      S.dVZ1[i][k] = Sense(vz[i]) * uz * std::fabs(S.PairDZ[i][k]);
      S.dVX1[i][k] = Sense(vx[i]) * ux * std::fabs(S.PairDX[i][k]);
      S.dVY1[i][k] = Sense(vy[i]) * uy * std::fabs(S.PairDY[i][k]);
      S.dVZ2[i][k] = uz * vz[k];
      S.dVX2[i][k] = ux * vx[k];
      S.dVY2[i][k] = uy * vy[k];
      const double rxy = std::sqrt(ux * ux + uy * uy);
      const LineAngles a = FullCircleAngles(ux, uy, uz, rxy);
      S.Betta12[i][k] = a.betta;
      S.Alfa12[i][k] = a.alfa;
      SetAngleDifferences(i, k, a.alfa, a.betta);
    }
  }
  S.BaseStep0 = h;
  return true;
}

}  // namespace orv::sim
