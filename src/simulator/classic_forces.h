#pragma once
// The forces of a "Классика" stage with a velocity-dependent law on each receiver, from the
// lines of the pairs, in lanes: each law's force along the line (or Liénard-Wiechert's vector
// law), the velocity terms it reads, and the pair arrays the stage leaves.
#include <cmath>
#include <cstdint>

#include "core/state.h"
#include "simulator/classic_lanes.h"
#include "simulator/force_law.h"
#include "simulator/lanes.h"
#include "simulator/whole_step.h"

// (Built for wide lanes only inside the AVX functions, as lanes.h says.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace orv::sim {

// What a stage needs besides the lines.
struct StageInputs {
  int stage;
  ForceLaw law;
  bool laws, terms, midStep, retardedVelocity;
  int16_t kodDRdt, kodA2, kodLW;
  double vgr, h, k1, k2, invV, invV2, vgr2, ts, invH, invTs, piExcess;
};

// The stage's inputs in every lane.
template <class V>
struct StageLanes {
  V zero, one, k1, k2, invV, invV2, vgr, vgr2;
  explicit StageLanes(const StageInputs& in)
      : zero{}, one(Splat<V>(1)), k1(Splat<V>(in.k1)), k2(Splat<V>(in.k2)), invV(Splat<V>(in.invV)),
        invV2(Splat<V>(in.invV2)), vgr(Splat<V>(in.vgr)), vgr2(Splat<V>(in.vgr2)) {}
};

// Whether a law takes the rate of the line and its change (Weber's and Gerber's; the others
// keep them as they are). (Switches, so that a new law is placed in each.)
constexpr bool TakesRates(ForceLaw law) {
  switch (law) {
    case ForceLaw::Weber:
    case ForceLaw::GerberSeries:
    case ForceLaw::GerberClosedForm:
      return true;
    case ForceLaw::Newton:
    case ForceLaw::Unlisted:
    case ForceLaw::LienardWiechert:
    case ForceLaw::Tiren:
    case ForceLaw::Olvinov:
      return false;
  }
  return false;
}
template <ForceLaw kLaw>
constexpr bool kTakesRates = TakesRates(kLaw);

// Whether, with the velocity terms at the stage, a law takes the source's projection times the
// length of the line (Liénard-Wiechert and Ольвинов; Ольвинов the receivers' as well): its force
// then needs no inverse length.
constexpr bool TakesScaledProjections(ForceLaw law) {
  switch (law) {
    case ForceLaw::LienardWiechert:
    case ForceLaw::Olvinov:
      return true;
    case ForceLaw::Newton:
    case ForceLaw::Unlisted:
    case ForceLaw::Weber:
    case ForceLaw::GerberSeries:
    case ForceLaw::GerberClosedForm:
    case ForceLaw::Tiren:
      return false;
  }
  return false;
}
template <ForceLaw kLaw, bool kTerms>
constexpr bool kScaled = TakesScaledProjections(kLaw) && kTerms;

// A pair array of the stage into p, in the real pairs' lanes, at the last stage alone. The
// pair arrays of a stage are read by no later stage (each takes them afresh from what the step
// started from): those of the last stage are the ones the step leaves, and of those only the
// ones the pair kinematics, which follows every step of a run, does not write afresh (dV1,
// dV2, dRdt, d2Rdt2 and Liénard-Wiechert's AXzap.. and dA1 it does).
template <class V>
__attribute__((always_inline)) inline void Keep(const StageInputs& in, double* p, V v, MaskOf<V> real) {
  if (in.stage == 4) Put(p, v, real);
}

// The velocity terms of the pairs of the source i and the receivers k.. as a law reads them:
// the source's velocity seen over the propagation time, both projections on the line (or,
// scaled, p1 and p2), the rate of the line and its change.
template <class V>
struct PairTerms {
  V vzx, vzy, vzz, dv1 = {}, dv2 = {}, drdt = {}, d2 = {};
  V p1 = {}, p2 = {};
};

// The change of the line's rate at the stage, d2Rdt2: from the change of the rates since the
// start of the step (kodA2 = 0), or from the rates of the projections (kodA2 = 1, which the
// last stage keeps); else as the pair kinematics left it.
template <class V>
__attribute__((always_inline)) inline V StageRateChange(const StageInputs& in, int i, int k, MaskOf<V> real, V dv1,
                                                        V dv2) {
  V d2 = Load<V>(Row(S.d2Rdt2, i, k));
  if (in.kodA2 == 0) {
    const V change = (dv2 - Load<V>(Row(S.dV20, i, k))) - (dv1 - Load<V>(Row(S.dV10, i, k)));
    if (in.stage == 2 || in.stage == 3)
      d2 = Splat<V>(2) * change * Splat<V>(in.invH);
    else if (in.stage == 4)
      d2 = change * Splat<V>(in.invH);
  } else if (in.kodA2 == 1) {
    V av1 = Load<V>(Row(S.AV1, i, k)), av2 = Load<V>(Row(S.AV2, i, k));
    if (in.midStep) {
      // At stage 4 the general form's 3 h dAV / 2, else h dAV.
      const V dav1 = Load<V>(Row(S.dAV1, i, k)), dav2 = Load<V>(Row(S.dAV2, i, k));
      const V w = Splat<V>(in.stage == 4 ? 3 * in.h : in.h), part = Splat<V>(in.stage == 4 ? 0.5 : 1);
      av1 = Load<V>(Row(S.AV10, i, k)) + w * dav1 * part;
      av2 = Load<V>(Row(S.AV20, i, k)) + w * dav2 * part;
      Keep(in, Row(S.AV1, i, k), av1, real);
      Keep(in, Row(S.AV2, i, k), av2, real);
    }
    d2 = av2 - av1;
  }
  return d2;
}

// The velocity terms of the pairs of the source i and the receivers k..: at this stage with
// kTerms (the source's velocity seen over the propagation time and both projections on the
// line, kept at the last stage), else as the pair kinematics left them.
template <class V, ForceLaw kLaw, bool kTerms>
__attribute__((always_inline)) inline PairTerms<V> StageVelocityTerms(const Bodies& b, const StageInputs& in,
                                                                      const SourceLanes<V>& src,
                                                                      const LineLanes<V>& ln, int i, int k,
                                                                      MaskOf<V> real) {
  PairTerms<V> p{src.vx, src.vy, src.vz};
  if constexpr (kTerms) {
    src.SeenVelocity(in.retardedVelocity, ln.t, p.vzx, p.vzy, p.vzz);
    if constexpr (kScaled<kLaw, kTerms>) {
      p.p1 = SourceProjection(src, ln.dx, ln.dy, ln.dz, p.vzx, p.vzy, p.vzz);
      if constexpr (kLaw == ForceLaw::Olvinov) p.p2 = ReceiverProjection(b, k, ln.dx, ln.dy, ln.dz);
    } else {
      p.dv1 = SourceProjection(src, ln, p.vzx, p.vzy, p.vzz);
      p.dv2 = ReceiverProjection(b, k, ln);
      p.drdt = p.dv2 - p.dv1;
    }
    Keep(in, Row(S.VXzap, i, k), p.vzx, real);
    Keep(in, Row(S.VYzap, i, k), p.vzy, real);
    Keep(in, Row(S.VZzap, i, k), p.vzz, real);
    // (The rates kept at the last stage with kodA2 = 1 are read by the pair kinematics when the
    // step changes.)
    if (kTakesRates<kLaw> || (in.stage == 4 && in.kodA2 == 1)) p.d2 = StageRateChange(in, i, k, real, p.dv1, p.dv2);
  } else {
    p.dv1 = Load<V>(Row(S.dV1, i, k));
    p.dv2 = Load<V>(Row(S.dV2, i, k));
    if constexpr (kTakesRates<kLaw>) {
      p.drdt = Load<V>(Row(S.dRdt, i, k));
      p.d2 = Load<V>(Row(S.d2Rdt2, i, k));
    }
  }
  return p;
}

// The Liénard-Wiechert force, a vector law of its own, of the source i (numerators c) on the
// receivers k.., added to the sums; a force that is not finite leaves the sums so.
template <class V, bool kTerms>
__attribute__((always_inline)) inline void LienardWiechertForce(const StageLanes<V>& v, const StageInputs& in,
                                                                const SourceLanes<V>& src, const LineLanes<V>& ln,
                                                                PairTerms<V> p, int i, int k, MaskOf<V> real, V c,
                                                                V& sumX, V& sumY, V& sumZ) {
  constexpr bool scaled = kScaled<ForceLaw::LienardWiechert, kTerms>;
  const V &dx = ln.dx, &dy = ln.dy, &dz = ln.dz, &r = ln.r;
  V vz2, accx, accy, accz, rda1;  // vz2: the square of the speed seen; rda1: r dA1
  if (in.kodDRdt == 1) {
    // (Its root, the general form's speed, is only kept: the law takes the square.)
    vz2 = p.vzx * p.vzx + p.vzy * p.vzy + p.vzz * p.vzz;
    if (in.stage == 4) Keep(in, Row(S.Vzap, i, k), Sqrt(vz2), real);
    if (in.midStep && in.kodA2 == 0) {
      const V invTs = Splat<V>(in.invTs);
      accx = (p.vzx - Load<V>(Row(S.PairDX, i, k))) * invTs;
      accy = (p.vzy - Load<V>(Row(S.PairDY, i, k))) * invTs;
      accz = (p.vzz - Load<V>(Row(S.PairDZ, i, k))) * invTs;
    } else if (in.midStep && in.kodA2 == 1) {
      const V ts = Splat<V>(in.ts);
      accx = Load<V>(Row(S.AXzap0, i, k)) + ts * Splat<V>(S.dAX.data()[i]);
      accy = Load<V>(Row(S.AYzap0, i, k)) + ts * Splat<V>(S.dAY.data()[i]);
      accz = Load<V>(Row(S.AZzap0, i, k)) + ts * Splat<V>(S.dAZ.data()[i]);
    } else {
      accx = Load<V>(Row(S.AXzap, i, k));
      accy = Load<V>(Row(S.AYzap, i, k));
      accz = Load<V>(Row(S.AZzap, i, k));
    }
    if constexpr (scaled)
      rda1 = SourceProjection(src, dx, dy, dz, accx, accy, accz);
    else
      rda1 = r * SourceProjection(src, ln, accx, accy, accz);
  } else {
    const V vz0 = Load<V>(Row(S.Vzap, i, k));
    vz2 = vz0 * vz0;
    accx = Load<V>(Row(S.AXzap, i, k));
    accy = Load<V>(Row(S.AYzap, i, k));
    accz = Load<V>(Row(S.AZzap, i, k));
    rda1 = r * Load<V>(Row(S.dA1, i, k));
  }
  if constexpr (!kTerms) {
    p.vzx = Load<V>(Row(S.VXzap, i, k));
    p.vzy = Load<V>(Row(S.VYzap, i, k));
    p.vzz = Load<V>(Row(S.VZzap, i, k));
  }
  const V rf = scaled ? r - p.p1 * v.invV : r - r * p.dv1 * v.invV;
  Keep(in, Row(S.Rf, i, k), rf, real);
  // (The idle lanes' lines and pair arrays are finite: their force 0 adds nothing.)
  const V f = Select(real, c * Splat<V>(-in.invV2) / (rf * rf * rf), v.zero);
  const V rInvV = r * v.invV;
  const V ex = dx - rInvV * p.vzx;
  const V ey = dy - rInvV * p.vzy;
  const V ez = dz - rInvV * p.vzz;
  V cx, cy, cz;
  if (in.kodLW == 0) {
    const V mf = (v.vgr2 + v.k1 * rda1 - vz2) * f;
    const V rrkf = r * rf * v.k2 * f;
    cx = mf * ex - rrkf * accx;
    cy = mf * ey - rrkf * accy;
    cz = mf * ez - rrkf * accz;
  } else {
    cx = v.vgr2 * f * ex;
    cy = v.vgr2 * f * ey;
    cz = v.vgr2 * f * ez;
  }
  sumX = sumX + cx;
  sumY = sumY + cy;
  sumZ = sumZ + cz;
}

// The force along the line of a law of one factor (f0, Newton's force from |c|, changed by the
// law) of the source i on the receivers k..; vk2 the square of the receivers' speeds.
template <class V, ForceLaw kLaw, bool kTerms>
__attribute__((always_inline)) inline V LawForce(const StageLanes<V>& v, const StageInputs& in, const Bodies& b,
                                                 const LineLanes<V>& ln, const PairTerms<V>& p, int i, V c, V f0,
                                                 V vk2) {
  const V &one = v.one, &k1 = v.k1, &k2 = v.k2, &invV = v.invV, &invV2 = v.invV2, &vgr2 = v.vgr2, &r = ln.r;
  const V &drdt = p.drdt, &d2 = p.d2, &dv1 = p.dv1, &dv2 = p.dv2;
  switch (kLaw) {
    case ForceLaw::Weber:
      return f0 * ((one - k1 * drdt * drdt * invV2) + k2 * r * d2 * invV2);
    case ForceLaw::GerberSeries: {
      const V ve = v.vgr + dv1, inv2 = one / (ve * ve);
      return f0 * ((one - k1 * drdt * drdt * inv2) + k2 * r * d2 * inv2);
    }
    case ForceLaw::GerberClosedForm: {
      const V ve = v.vgr + dv1, q = (ve - drdt) * (ve - drdt);
      return ve * f0 * ve * (ve * ve + k1 * drdt * drdt + k2 * r * d2 - Splat<V>(4) * ve * drdt) / (q * q);
    }
    case ForceLaw::Tiren:
      return (one - k1 * dv2 * invV) * f0 / (one - k2 * dv1 * invV);
    case ForceLaw::Olvinov: {  // with the current speeds of the two bodies
      const V vi2 = Splat<V>(b.vx[i] * b.vx[i] + b.vy[i] * b.vy[i] + b.vz[i] * b.vz[i]);
      const V twoV = Splat<V>(2 * in.vgr);
      // One root of the quotient (the last bits aside); a negative radicand, the general
      // form's error, makes it NaN (a negative numerator over a positive denominator of
      // itself, a negative denominator by its sign; at -0 the general form fails on the
      // division instead, as a force that is not finite sends the step to it). Scaled, both
      // sides of the quotient are times r and the force is over r once more (it is then taken
      // along the line itself).
      if constexpr (kScaled<kLaw, kTerms>) {
        const V up = (vgr2 + vk2) * r - twoV * p.p2, down = (vgr2 + vi2) * r - twoV * p.p1, r2 = r * r;
        return Abs(c) * Sqrt(SelectSign(down, Splat<V>(NAN), up / (down * (r2 * r2 * r2))));
      } else {
        const V up = vgr2 + vk2 - twoV * dv2, down = vgr2 + vi2 - twoV * dv1;
        return f0 * Sqrt(SelectSign(down, Splat<V>(NAN), up / down));
      }
    }
    case ForceLaw::Newton:
    case ForceLaw::Unlisted:
    case ForceLaw::LienardWiechert:
      break;
  }
  return f0;
}

// The direction a force along the line of the source i takes on the receivers k..: the line's
// unit vector (or, scaled, the line itself), turned with the velocity terms at the stage as the
// general forms turn it. Those have made the azimuth a full-circle angle by adding the
// program's Pi once (dX < 0) or twice (dX > 0, dY <= 0); that Pi is not quite pi, and the
// general form's cosine and sine of the azimuth turn with it: to first order by delta =
// n (Pi - pi), n the number of Pi added (a line within 1e-13 of an axis aside, where the
// general form's signs differ by as little). (dX is not 0 on a line the fast forms take; where
// dY is 0 the turn leaves dX as it is and the Y component is 0, so that the sign of dY alone
// tells the turn.)
template <class V, bool kTerms, bool kScaledLine>
__attribute__((always_inline)) inline void LineDirection(const StageInputs& in, const LineLanes<V>& ln, V zero, V& cx,
                                                         V& cy, V& cz) {
  cx = ln.ux;
  cy = ln.uy;
  cz = ln.uz;
  if constexpr (kScaledLine) {
    cx = ln.dx;
    cy = ln.dy;
    cz = ln.dz;
  }
  if constexpr (kTerms) {
    const V x0 = cx, y0 = cy;
    const V delta = SelectSign(x0, Splat<V>(in.piExcess), SelectSign(y0, Splat<V>(2 * in.piExcess), zero));
    cx = x0 - delta * y0;
    cy = Select(Eq(y0, zero), zero, y0 + delta * x0);
  }
}

// The forces of a stage on each receiver, summed over the sources in order (the general
// forms' order), into f; a force that is not finite leaves its receiver's sum so (the caller
// checks the accelerations). The pair arrays the stage leaves are written as it goes.
// kLaw: the law (Newton where the stage takes no law block), kTerms: the velocity terms at this
// stage.
template <class V, ForceLaw kLaw, bool kTerms>
void StageForcesFrom(const Bodies& b, const Lines& l, const Numerators& num, const StageInputs& inputs,
                     double (&fx)[kRow], double (&fy)[kRow], double (&fz)[kRow], int kFirst, int kEnd) {
  // (A copy that no store can reach, so that the inputs stay in registers.)
  const StageInputs in = inputs;
  using M = MaskOf<V>;
  constexpr int n = kLanes<V>;
  const StageLanes<V> v(in);
  const V zero = v.zero;
  const Senses sense(b);
  // A group of receivers at a time, the sources summed in order in registers.
  for (int k = kFirst; k < kEnd; k += n) {
    V sumX = zero, sumY = zero, sumZ = zero;
    V vk2 = zero;  // Ольвинов: the square of the receivers' speeds
    if constexpr (kLaw == ForceLaw::Olvinov) {
      const V vxk = Load<V>(b.vx + k), vyk = Load<V>(b.vy + k), vzk = Load<V>(b.vz + k);
      vk2 = vxk * vxk + vyk * vyk + vzk * vzk;
    }
    for (int i = 0; i < kBodies; ++i) {
      const SourceLanes<V> src(b, sense, i);
      const int g = i * kRow + k;
      const M real = Real<V>(g);
      const LineLanes<V> ln(l, g);
      const V c = Load<V>(num.c + g);
      // With a law, the general forms keep the sign each Newtonian component had: the law's force
      // from |c| is the signed one (a silent pair, c = 0, has none).
      const V f0 = (kLaw == ForceLaw::Newton ? c : Abs(c)) * ln.inv * ln.inv;
      if constexpr (kLaw == ForceLaw::Newton) {
        sumX = sumX - Select(real, f0 * ln.ux, zero);
        sumY = sumY - Select(real, f0 * ln.uy, zero);
        sumZ = sumZ - Select(real, f0 * ln.uz, zero);
        continue;
      }

      const PairTerms<V> p = StageVelocityTerms<V, kLaw, kTerms>(b, in, src, ln, i, k, real);
      if constexpr (kLaw == ForceLaw::LienardWiechert) {
        LienardWiechertForce<V, kTerms>(v, in, src, ln, p, i, k, real, c, sumX, sumY, sumZ);
        continue;
      }
      // The idle lanes' lines are finite (the lines' checks see to it): their force 0 adds
      // nothing. A force that is not finite leaves the sums so.
      const V gf = Select(real, LawForce<V, kLaw, kTerms>(v, in, b, ln, p, i, c, f0, vk2), zero);
      V cx, cy, cz;
      LineDirection<V, kTerms, kScaled<kLaw, kTerms>>(in, ln, zero, cx, cy, cz);
      sumX = sumX - gf * cx;
      sumY = sumY - gf * cy;
      sumZ = sumZ - gf * cz;
    }
    Store(fx + k, sumX);
    Store(fy + k, sumY);
    Store(fz + k, sumZ);
  }
}
// The loop for the stage's law and terms (each its own, the others' work left out).
template <class V>
void StageForcesOf(const Bodies& b, const Lines& l, const Numerators& num, const StageInputs& in, double (&fx)[kRow],
                   double (&fy)[kRow], double (&fz)[kRow], int k0, int k1) {
  auto of = [&]<ForceLaw kLaw>() {
    if (in.terms)
      StageForcesFrom<V, kLaw, true>(b, l, num, in, fx, fy, fz, k0, k1);
    else
      StageForcesFrom<V, kLaw, false>(b, l, num, in, fx, fy, fz, k0, k1);
  };
  if (!in.laws) return StageForcesFrom<V, ForceLaw::Newton, false>(b, l, num, in, fx, fy, fz, k0, k1);
  switch (in.law) {
    case ForceLaw::Weber:
      return of.template operator()<ForceLaw::Weber>();
    case ForceLaw::GerberSeries:
      return of.template operator()<ForceLaw::GerberSeries>();
    case ForceLaw::GerberClosedForm:
      return of.template operator()<ForceLaw::GerberClosedForm>();
    case ForceLaw::LienardWiechert:
      return of.template operator()<ForceLaw::LienardWiechert>();
    case ForceLaw::Tiren:
      return of.template operator()<ForceLaw::Tiren>();
    case ForceLaw::Olvinov:
      return of.template operator()<ForceLaw::Olvinov>();
    case ForceLaw::Newton:  // (not with in.laws)
    case ForceLaw::Unlisted:
      return of.template operator()<ForceLaw::Unlisted>();
  }
}
template <class V, class W>
void StageForces(const Bodies& b, const Lines& l, const Numerators& num, const StageInputs& in, double (&fx)[kRow],
                 double (&fy)[kRow], double (&fz)[kRow]) {
  constexpr int split = kSplit<V, W>;
  StageForcesOf<V>(b, l, num, in, fx, fy, fz, 0, split);
  StageForcesOf<W>(b, l, num, in, fx, fy, fz, split, kRow);
}

}  // namespace orv::sim

#pragma GCC diagnostic pop
