#include "simulator/run_start.h"

#include <cmath>

#include "core/angles.h"
#include "core/state.h"
#include "platform/numtext.h"
#include "simulator/checked_math.h"
#include "simulator/pair_terms.h"

namespace orv {

using sim::Dv;

void TrackedBodyAtStart() {
  const int p = S.Ipl;
  S.AlfaPpl = S.kUgol * S.OrbitPar0[1][p];
  S.AlfaUpl = S.kUgol * S.OrbitPar0[2][p];
  S.BettaPl = S.OrbitPar0[3][p];
  S.EksPl = S.OrbitPar0[4][p];
  S.Rsr[p] = S.OrbitPar0[5][p];
  S.Lmin = S.Rsr[p] * (1 - S.EksPl);
  S.Lmax = S.Rsr[p] * (1 + S.EksPl);
  S.AlfaPpl0 = S.AlfaPpl;
  S.AlfaUpl0 = S.AlfaUpl;
  S.BettaPl0 = S.BettaPl;
  S.EksPl0 = S.EksPl;
  S.RsrRef = S.Rsr[p];
}

void PassageWindowsAtStart() {
  auto reduce = [](double v) { return SubtractTurnIfAbove(v, 360); };
  S.AlfaPmax = reduce(S.AlfaPpl + 45);
  S.AlfaPmin = IntoTurnOnce(S.AlfaPpl - 45, 360);
  S.AlfaAmax = reduce(S.AlfaPpl + 180 + 45);
  S.AlfaAmin = reduce(S.AlfaPpl + 180 - 45);
  S.AlfaUmax = reduce(S.AlfaUpl + S.dAlfa);
  S.AlfaUmin = IntoTurnOnce(S.AlfaUpl - S.dAlfa, 360);
  S.AlfaU2max = reduce(S.AlfaUpl + 180 + S.dAlfa);
  S.AlfaU2min = reduce(S.AlfaUpl + 180 - S.dAlfa);
}

void InitialStateOfBodies() {
  const int nt = S.NT;
  const double dir = S.TimeDirection;
  for (int i = 0; i <= nt; ++i) {
    S.X[i] = S.X0[i];
    S.Y[i] = S.Y0[i];
    S.Z[i] = S.Z0[i];
    S.VX[i] = (S.VX0[i] + 1000 * S.VXsys) * dir;
    S.VY[i] = (S.VY0[i] + 1000 * S.VYsys) * dir;
    S.VZ[i] = (S.VZ0[i] + 1000 * S.VZsys) * dir;
    S.Xsled[i] = S.X[i];
    S.Ysled[i] = S.Y[i];
    S.Zsled[i] = S.Z[i];
  }
  for (int i = 0; i <= nt; ++i) {
    for (int k = 0; k <= nt; ++k) {
      if (k == i) continue;
      SetCheckedPairSeparation(i, k, S.X[k] - S.X[i], S.Y[k] - S.Y[i], S.Z[k] - S.Z[i]);
      S.dV10[i][k] = 0;
      S.dV20[i][k] = 0;
      S.AV1[i][k] = 0;
      S.AV2[i][k] = 0;
    }
  }
}

void AllocateDx3History() {
  const int16_t n = CInt(Dv(Dv(5 * S.Vsv * 3600, S.Vgr), S.BaseStep));
  S.TraceLength = n < 2 ? int16_t{2} : n;
  const size_t rows = static_cast<size_t>(S.TraceLength) + 1;
  S.Xhist.Resize(rows, 11);
  S.Yhist.Resize(rows, 11);
  S.Zhist.Resize(rows, 11);
  S.XhistCopy.Resize(rows, 11);
  S.YhistCopy.Resize(rows, 11);
  S.ZhistCopy.Resize(rows, 11);
  for (int s = 0; s <= S.TraceLength; ++s) {
    for (int i = 0; i <= S.NT; ++i) {
      S.Xhist(s, i) = S.X[i] - s * S.BaseStep * S.VX[i];
      S.Yhist(s, i) = S.Y[i] - s * S.BaseStep * S.VY[i];
      S.Zhist(s, i) = S.Z[i] - s * S.BaseStep * S.VZ[i];
    }
  }
}

void CentreBodyAtStart(bool sunOrigin, bool earthOrigin, bool cmOrigin) {
  S.X[15] = S.Y[15] = S.Z[15] = 0;
  S.CentreBody = 15;
  if (sunOrigin) S.CentreBody = 0;
  if (earthOrigin) S.CentreBody = 3;
  if (cmOrigin) S.CentreBody = 14;
  S.Zpl0 = S.Z[S.Ipl] - S.Z[S.CentreBody];
  S.IplDat = S.kodMoon == 1 ? 11 : S.Ipl;
  S.Plast = S.PeriodPl[S.IplDat];
  S.Period = S.Plast;
}

}  // namespace orv
