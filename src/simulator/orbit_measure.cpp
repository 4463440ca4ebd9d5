#include <cmath>

#include "core/angles.h"
#include "core/calendar.h"
#include "core/rotations.h"
#include "core/state.h"
#include "platform/numtext.h"
#include "simulator/checked_math.h"
#include "simulator/result_files.h"
#include "simulator/run.h"

namespace orv {

using sim::Arctan;
using sim::Dv;

namespace {

double Sign(double x) { return x > 0 ? 1 : x < 0 ? -1 : 0; }

// Values in the boxes are cut after six decimals; distances are shown in thousand km.
std::string Six(double x) { return CStr(Fix6(x)); }
std::string Thousands(double metres) { return CStr(Fix6(metres / S.MK)); }

double DividedStep() { return Dv(S.BaseStep, S.StepDivisor); }

void ShowPassageDate(RunView& view, int dayBox, int monthBox, int yearBox) {
  JdToDmy(S.JD);
  view.SetBox(yearBox, CStr(S.CalYear));
  view.SetBox(monthBox, CStr(S.CalMonth));
  view.SetBox(dayBox, Six(S.CalDay));
}

// The longitude of the passage point counted along the orbit from the node: the point at
// the latitude of the pass is sheared into the orbit plane of inclination BettaPl.
double InPlaneLongitude(double argPeri, double latitudeDeg, double r) {
  const double ku = S.kUgol;
  const double l = argPeri / ku, b = latitudeDeg / ku;
  double x = std::cos(b) * r * std::cos(l);
  double y = std::cos(b) * r * std::sin(l);
  double z = std::sin(b) * r;
  z = z - std::tan(S.BettaPl) * y;
  y = Dv(y, std::cos(S.BettaPl));
  (void)z;
  if (x == 0) return y >= 0 ? 90 : 270;
  double u = Arctan(Dv(y, x)) * ku;
  if (x < 0)
    u += 180;
  else if (y < 0)
    u += 360;
  return u;
}

void DeviationGraphs(const PassOptions& o, RunView& view) {
  const float x = CSng(Dv(Dv(S.Tint, S.sekG), S.MT) - 10);
  const Rgb c{S.ColR[S.Ipl], S.ColG[S.Ipl], S.ColB[S.Ipl]};
  const double dy = S.dYcm;
  if (o.graphAlfaP) view.PlotPoint(x, CSng(Dv(3600 * (S.AlfaPpl - S.AlfaPpl0), S.MdAlfa) + dy), c);
  if (o.graphAlfaU) view.PlotPoint(x, CSng(Dv(3600 * (S.AlfaUpl - S.AlfaUpl0), S.MdAlfa) + dy), c);
  if (o.graphBetta) view.PlotPoint(x, CSng(Dv(3600 * S.kUgol * (S.BettaPl - S.BettaPl0), S.MdAlfa) + dy), c);
  if (o.graphEks) view.PlotPoint(x, CSng((S.EksPl - S.EksPl0) * S.Mx + dy), c);
  if (o.graphRsr) view.PlotPoint(x, CSng(Dv(Dv(S.Rsr[S.Ipl] - S.RsrRef, S.MK), S.Mx) + dy), c);
  if (o.graphPeriod) view.PlotPoint(x, CSng((S.Plast - S.Period) + dy), c);
}

void ApsisPassage(double lambda, const PassOptions& o, RunView& view) {
  S.WindowState = 2;
  S.PassLongitude = (S.AlfaMark + lambda) / 2;
  if (std::fabs(lambda - S.AlfaMark) > 355) S.PassLongitude -= 180;
  S.ArgPeri = AddTurnIfNotPositive(S.PassLongitude - S.AlfaUpl, 360);

  const double u = InPlaneLongitude(S.ArgPeri, S.BettaEclip * S.kUgol, S.Rpl);
  S.AlfaPpl = S.AlfaUpl + u;
  if (S.PeriWindow == 0) S.AlfaPpl -= 180;
  S.AlfaPpl = IntoTurnOnce(S.AlfaPpl, 360);

  const int p = S.Ipl;
  bool perihelion = true;
  if (S.RevolutionCount <= 0) {
    // The first passage of a run is a perihelion passage: it fixes the reference.
    S.AlfaPpl0 = S.AlfaPpl;
    view.SetBox(3, Six(S.AlfaPpl));
    view.SetBox(4, Six(S.AlfaPpl));
  } else {
    S.Rsr[p] = (S.Lmin + S.Lmax) / 2;
    S.EksPl = 1 - Dv(S.Lmin, S.Rsr[p]);
    if (o.retakeRefs && S.RevolutionCount == 1) {
      S.AlfaUpl0 = S.AlfaUpl;
      view.SetBox(7, Six(S.AlfaUpl0));
      S.BettaPl0 = S.BettaPl;
      view.SetBox(6, Six(S.kUgol * S.BettaPl0));
      S.EksPl0 = S.EksPl;
      view.SetBox(20, Six(S.EksPl0));
      S.RsrRef = S.Rsr[p];
      view.SetBox(46, Thousands(S.RsrRef));
    }
    view.SetBox(4, Six(S.AlfaPpl));
    view.SetBox(25, Six(3600 * (S.AlfaPpl - S.AlfaPpl0)));
    view.SetBox(22, Six(S.kUgol * S.BettaPl));
    view.SetBox(16, Six(3600 * S.kUgol * (S.BettaPl - S.BettaPl0)));
    view.SetBox(18, Six(S.EksPl));
    view.SetBox(29, Six(S.EksPl - S.EksPl0));
    view.SetBox(47, Thousands(S.Rsr[p]));
    view.SetBox(10, Thousands(S.Rsr[p] - S.RsrRef));
    view.SetBox(49, Six(S.Plast));
    view.SetBox(15, Six(S.Plast - S.Period));
    DeviationGraphs(o, view);
    perihelion = S.PeriWindow == 1;
    if (!perihelion) {
      S.AlfaAmax = SubtractTurnIfAbove(S.PassLongitude + S.dAlfa, 360);
      S.AlfaAmin = AddTurnIfNegative(S.PassLongitude - S.dAlfa, 360);
    }
  }
  if (perihelion) {
    if (S.RevolutionCount == INT32_MAX) Raise(kErrOverflow);
    S.RevolutionCount += 1;
    view.SetBox(34, CStr(S.RevolutionCount));
    S.AlfaPmax = SubtractTurnIfAbove(S.PassLongitude + S.dAlfa, 360);
    S.AlfaPmin = AddTurnIfNegative(S.PassLongitude - S.dAlfa, 360);
    ShowPassageDate(view, 26, 27, 28);
  }
  if (o.writeSeries && S.RevolutionCount > 2) AppendParameterRecord(o.energy);
  S.BettaPl = 0;
  S.NodePassed = 0;
}

}  // namespace

void MeasureTrackedOrbit(const PassOptions& o, RunView& view) {
  S.CentreBody = 15;
  if (o.sunOrigin) S.CentreBody = 0;
  if (o.earthOrigin) S.CentreBody = 3;
  if (o.cmOrigin) S.CentreBody = 14;
  const int c = S.CentreBody, p = S.Ipl;
  S.dZ12[c][p] = S.Z[p] - S.Z[c];
  if (!o.measure) return;

  S.AlfaMark = S.AlfaEclip[p];
  RelativeSpherical(static_cast<int16_t>(c), static_cast<int16_t>(p));
  S.BettaEclip = Dv(std::fabs(S.BettaEclip), S.kUgol);
  if (S.BettaPl < S.BettaEclip) S.BettaPl = S.BettaEclip;
  const double lambda = S.AlfaEclip[p];

  // Crossing of longitude 0 (for direct motion the longitude drops from near 360 to near 0).
  if (lambda <= S.AlfaMark) {
    if (S.RevolutionCount > 0) S.Plast = (S.Tint - S.tPass) / S.SekDay;
    if (o.retakeRefs && S.RevolutionCount == 2) {
      S.Period = S.Plast;
      view.SetBox(48, Six(S.Plast));
    }
    S.tPass = S.Tint;
  }

  const double z = S.dZ12[c][p];
  if (Sign(S.Zpl0) != Sign(z)) {
    S.AlfaUpl = (S.AlfaMark + lambda) / 2;
    if (std::fabs(lambda - S.AlfaMark) > 355) S.AlfaUpl -= 180;
    if (Sign(S.Zpl0) <= 0) {
      S.AlfaUmax = SubtractTurnIfAbove(S.AlfaUpl + S.dAlfa, 360);
      S.AlfaUmin = AddTurnIfNegative(S.AlfaUpl - S.dAlfa, 360);
      ShowPassageDate(view, 31, 32, 33);
    } else {
      // The descending node yields the ascending node's longitude as well.
      S.AlfaU2max = SubtractTurnIfAbove(S.AlfaUpl + S.dAlfa, 360);
      S.AlfaU2min = AddTurnIfNegative(S.AlfaUpl - S.dAlfa, 360);
      S.AlfaUpl = SubtractTurnIfAbove(S.AlfaUpl + 180, 360);
    }
    view.SetBox(24, Six(S.AlfaUpl));
    view.SetBox(23, Six(3600 * (S.AlfaUpl - S.AlfaUpl0)));
    S.NodePassed = 1;
  }
  S.Zpl0 = z;

  bool inApsisWindow = false;
  if (InArc(lambda, S.AlfaPmin, S.AlfaPmax)) {
    S.PeriWindow = 1;
    inApsisWindow = true;
  } else if (InArc(lambda, S.AlfaAmin, S.AlfaAmax)) {
    S.PeriWindow = 0;
    // The first passage of a run must be a perihelion passage.
    inApsisWindow = S.RevolutionCount != 0;
  }
  if (inApsisWindow) {
    if (S.WindowState == 2) {
      S.CurrentStep = S.BaseStep;
    } else {
      S.CurrentStep = DividedStep();
      S.WindowState = 0;
      if (S.PeriWindow == 1) {
        if (S.RplPrev >= S.Rpl) {
          S.WindowState = 1;
          S.Lmin = S.Rpl;
        }
      } else if (S.RplPrev <= S.Rpl) {
        S.WindowState = 1;
        S.Lmax = S.Rpl;
      }
      if (S.WindowState != 1) ApsisPassage(lambda, o, view);
    }
  } else {
    S.WindowState = 0;
    S.CurrentStep = S.BaseStep;
  }
  S.RplPrev = S.Rpl;
  if (S.NodePassed != 1 && (InArc(lambda, S.AlfaUmin, S.AlfaUmax) || InArc(lambda, S.AlfaU2min, S.AlfaU2max)))
    S.CurrentStep = DividedStep();
  if (lambda > 359) S.CurrentStep = DividedStep();
}

}  // namespace orv
