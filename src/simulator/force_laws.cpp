#include <cmath>
#include <cstdint>
#include <string>

#include "core/state.h"
#include "platform/numtext.h"
#include "simulator/checked_math.h"
#include "simulator/force_law.h"
#include "simulator/pair_terms.h"
#include "simulator/rhs.h"

namespace orv {

// Every law's number lies below kForceLawCount, or a law would be left out of the options
// window's table, which the count sizes. (Here, not in force_law.h: the check reads every
// int16_t, which takes a noticeable part of a second at every file that would include it.)
static_assert(
    [] {
      for (int n = INT16_MIN; n <= INT16_MAX; ++n)
        if (IsForceLaw(static_cast<int16_t>(n)) != (n >= 0 && n < kForceLawCount)) return false;
      return true;
    }(),
    "the force laws must be numbered from 0 without a gap");

using sim::Checked;
using sim::Dv;
using sim::Pow;
using sim::Root;
using sim::Sgn;

namespace {

// Retarded acceleration of source i seen by receiver k and its projection on the line, at the
// stage in StageCounter (at stage 1 the run loop's values stand).
void RetardedAccelerationTerms(int i, int k) {
  const double vx = S.VXzap[i][k], vy = S.VYzap[i][k], vz = S.VZzap[i][k];
  S.Vzap[i][k] = Root(vx * vx + vy * vy + vz * vz);
  const int st = S.StageCounter;
  const double h = S.CurrentStep;
  if (st >= 2 && st <= 4) {
    const double ts = st == 4 ? h : h / 2;
    if (S.kodA2 == 0) {
      S.AXzap[i][k] = Dv(vx - S.PairDX[i][k], ts);
      S.AYzap[i][k] = Dv(vy - S.PairDY[i][k], ts);
      S.AZzap[i][k] = Dv(vz - S.PairDZ[i][k], ts);
    } else if (S.kodA2 == 1) {
      S.AXzap[i][k] = S.AXzap0[i][k] + ts * S.dAX[i];
      S.AYzap[i][k] = S.AYzap0[i][k] + ts * S.dAY[i];
      S.AZzap[i][k] = S.AZzap0[i][k] + ts * S.dAZ[i];
    }
  }
  ProjectRetardedAcceleration(i, k);
}

std::string Line3(const char* a, double x, const char* b, double y, const char* c, double z) {
  return a + CStr(x) + b + CStr(y) + c + CStr(z);
}

}  // namespace

void PairVelocityTerms(bool testText) {
  S.StageCounter = static_cast<int16_t>(S.StageCounter + 1);
  if (S.kodDRdt == 0) return;

  const int nt = S.NT;
  const double pi = S.Pi;
  SetVelocityDirections();

  const bool retarded = S.RetardOn == 1 && S.kodDX > 0;
  const int st = S.StageCounter;
  const double h = S.CurrentStep;
  for (int i = 0; i <= nt; ++i) {
    for (int k = 0; k <= nt; ++k) {
      if (k == i) continue;
      const double dx = S.dX12[i][k], dy = S.dY12[i][k];
      double a = S.Alfa12[i][k];
      if (dx != 0) {
        if (dx < 0)
          a += pi;
        else if (dx > 0 && dy <= 0)
          a += 2 * pi;
      }
      S.Alfa12[i][k] = a;
      const SourceVelocity v = ProjectPairVelocities(i, k, a, S.Betta12[i][k], retarded);
      S.VXzap[i][k] = v.x;
      S.VYzap[i][k] = v.y;
      S.VZzap[i][k] = v.z;
      const double dv1 = S.dV1[i][k], dv2 = S.dV2[i][k];
      S.dRdt[i][k] = dv2 - dv1;

      if (S.kodA2 == 0) {
        const double change = (dv2 - S.dV20[i][k]) - (dv1 - S.dV10[i][k]);
        if (st == 2 || st == 3)
          S.d2Rdt2[i][k] = Dv(2 * change, h);
        else if (st == 4)
          S.d2Rdt2[i][k] = Dv(change, h);
      } else if (S.kodA2 == 1) {
        if (st == 2 || st == 3) {
          S.AV1[i][k] = S.AV10[i][k] + h * S.dAV1[i][k];
          S.AV2[i][k] = S.AV20[i][k] + h * S.dAV2[i][k];
        } else if (st == 4) {
          S.AV1[i][k] = S.AV10[i][k] + 3 * h * S.dAV1[i][k] / 2;
          S.AV2[i][k] = S.AV20[i][k] + 3 * h * S.dAV2[i][k] / 2;
        }
        S.d2Rdt2[i][k] = S.AV2[i][k] - S.AV1[i][k];
      }
    }
  }

  if (testText) {
    const int p = S.PairFirst, q = S.PairSecond;
    S.TxtLines[4] = Line3("VX1zap=  ", S.VXzap[p][q], "    VY1zap=  ", S.VYzap[p][q], "   VZ1zap=  ", S.VZzap[p][q]);
    S.TxtLines[14] = Line3("VX2zap=  ", S.VXzap[q][p], "     VY2zap=  ", S.VYzap[q][p],
                           "     VZ2zap=  ", S.VZzap[q][p]);
  }
}

void ApplyForceLaws() {
  const int nt = S.NT;
  const ForceLaw law = ForceLawOf(S.kodPgr);
  const double vgr = S.Vgr, k1 = S.kPgr1, k2 = S.kPgr2;
  if (law != ForceLaw::LienardWiechert) {
    for (int i = 0; i <= nt; ++i) {
      for (int k = 0; k <= nt; ++k) {
        if (k == i) continue;
        const double f0 = S.Fik[i][k];
        const double r = S.Rik[i][k];
        const double drdt = S.dRdt[i][k], d2 = S.d2Rdt2[i][k];
        double f = f0;
        switch (law) {
          case ForceLaw::Weber:
            f = f0 * ((1 - Dv(Dv(k1 * drdt * drdt, vgr), vgr)) + Dv(Dv(k2 * r * d2, vgr), vgr));
            break;
          case ForceLaw::GerberSeries: {
            const double ve = vgr + S.dV1[i][k];
            f = f0 * ((1 - Dv(Dv(k1 * drdt * drdt, ve), ve)) + Dv(Dv(k2 * r * d2, ve), ve));
            break;
          }
          case ForceLaw::GerberClosedForm: {
            const double ve = vgr + S.dV1[i][k];
            f = Dv(ve * f0 * ve * (ve * ve + k1 * drdt * drdt + k2 * r * d2 - 4 * ve * drdt), Pow(ve - drdt, 4));
            break;
          }
          case ForceLaw::Tiren:
            f = Dv((1 - Dv(k1 * S.dV2[i][k], vgr)) * f0, 1 - Dv(k2 * S.dV1[i][k], vgr));
            break;
          case ForceLaw::Olvinov: {  // with the current speeds of the two bodies
            const double vk = Root(S.VX[k] * S.VX[k] + S.VY[k] * S.VY[k] + S.VZ[k] * S.VZ[k]);
            const double vi = Root(S.VX[i] * S.VX[i] + S.VY[i] * S.VY[i] + S.VZ[i] * S.VZ[i]);
            f = Dv(f0 * Root(vgr * vgr + vk * vk - 2 * vgr * S.dV2[i][k]),
                   Root(vgr * vgr + vi * vi - 2 * vgr * S.dV1[i][k]));
            break;
          }
          case ForceLaw::Newton:
          case ForceLaw::Unlisted:
          case ForceLaw::LienardWiechert:
            break;
        }
        f = Checked(f);
        S.Fik[i][k] = f;
        const double a = S.Alfa12[i][k], b = S.Betta12[i][k];
        S.FZik[i][k] = Sgn(S.FZik[i][k]) * f * std::fabs(std::sin(b));
        S.FXik[i][k] = Sgn(S.FXik[i][k]) * f * std::fabs(std::cos(a) * std::cos(b));
        S.FYik[i][k] = Sgn(S.FYik[i][k]) * f * std::fabs(std::sin(a) * std::cos(b));
      }
    }
    return;
  }

  // Liénard-Wiechert: a vector law of its own.
  const double vgr2 = Pow(vgr, 2);
  for (int i = 0; i <= nt; ++i) {
    for (int k = 0; k <= nt; ++k) {
      if (k == i) continue;
      if (S.kodDRdt == 1) RetardedAccelerationTerms(i, k);
      const double r = S.Rik[i][k];
      const double rf = r - Dv(r * S.dV1[i][k], vgr);
      S.Rf[i][k] = rf;
      const double f = Dv(Dv(-static_cast<double>(S.PairOn[i][k]) * S.Mass[i] * S.Mass[k] * S.gamma, Pow(rf, 3)),
                          vgr2);
      S.Fik[i][k] = f;
      const double ex = S.dX12[i][k] - Dv(r * S.VXzap[i][k], vgr);
      const double ey = S.dY12[i][k] - Dv(r * S.VYzap[i][k], vgr);
      const double ez = S.dZ12[i][k] - Dv(r * S.VZzap[i][k], vgr);
      if (S.kodLW == 0) {
        const double vz = S.Vzap[i][k];
        const double m = vgr2 + k1 * r * S.dA1[i][k] - vz * vz;
        const double rrk = r * rf * k2;
        S.FXik[i][k] = Checked((m * ex - rrk * S.AXzap[i][k]) * f);
        S.FYik[i][k] = Checked((m * ey - rrk * S.AYzap[i][k]) * f);
        S.FZik[i][k] = Checked((m * ez - rrk * S.AZzap[i][k]) * f);
      } else {
        S.FXik[i][k] = Checked(vgr2 * f * ex);
        S.FYik[i][k] = Checked(vgr2 * f * ey);
        S.FZik[i][k] = Checked(vgr2 * f * ez);
      }
    }
  }
}

}  // namespace orv
