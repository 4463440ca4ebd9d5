// The two-body run: one Runge-Kutta step per pass; from the computed motion the orbit of m1
// is measured (period at each crossing of longitude 0, node at each upward crossing of the
// reference plane, periastron, mean distance, eccentricity and inclination at each
// periastron passage) together with the pulsar-timing quantities, and shown every NC0 steps.
#include <cmath>
#include <string>

#include "core/angles.h"
#include "core/passage_windows.h"
#include "core/rotations.h"
#include "core/state.h"
#include "gravtest/twobody.h"
#include "platform/errors.h"
#include "platform/numtext.h"
#include "platform/stages.h"

namespace orv {

namespace {

// Advances a two-body system by classical fourth-order Runge-Kutta steps over a 12-element state
// vector (slots 1–6 hold the positions of m2 and then m1, slots 7–12 their velocities). After each
// step it copies the vector back into the per-body arrays, refreshes the centre of mass and
// accumulates the per-revolution extremes, crossings and clock delays. StartSteps must run first:
// it reads the form and seeds the state vector, reference values and search windows. Diffur11 then
// repeats Pass and calls OutputPoint after every NC0 passes, yielding to the window in between.
// StartShiftInterval and EndShiftInterval bracket an interval over which secular rates per year
// are printed; all of it shares the global S and the TwoBodyVars passed in.
constexpr int kM1 = 11;
constexpr int kM2 = 0;
constexpr int kCM = 14;
constexpr int kZero = 15;
constexpr int kScratch = 12;
constexpr const char* kTitle = "Orvena7mm";
constexpr Rgb kColour1{1, 0, 0};  // colour value 1: practically black
constexpr Rgb kRed{250, 0, 0};
constexpr Rgb kAxisGrey{120, 120, 120};
constexpr Rgb kGridGrey{200, 200, 200};

// Scales x, applies Fix and divides back, so the text keeps x only to a resolution of 1/scale.
std::string Cut(double x, double scale) { return CStr(Fix(scale * x) / scale); }
std::string Cut6(double x) { return CStr(Fix6(x)); }

// Returns 0 for an exact zero, which the node test in Pass relies on.
int Sign(double x) { return x > 0 ? 1 : x < 0 ? -1 : 0; }

// Mean of two successive longitudes; across longitude 0 the plain mean lies opposite.
double MeanLongitude(double before, double now) {
  // The threshold of 5 degrees assumes the body moves much less than that per step. For example,
  // 359 and 1 give a plain mean of 180, which becomes 0; 357 and 1 give -1, so the result can fall
  // below 0.
  double a = (before + now) / 2;
  if (std::fabs(now - before) > 5) a -= 180;
  return a;
}

double Speed(int b) { return std::sqrt(S.VX[b] * S.VX[b] + S.VY[b] * S.VY[b] + S.VZ[b] * S.VZ[b]); }

double Separation() {
  const auto& sv = S.StateVector;
  // Slots 1–3 hold m2's position and slots 4–6 hold m1's; slot 0 of the vector is never used.
  const double dx = sv[4] - sv[1], dy = sv[5] - sv[2], dz = sv[6] - sv[3];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double AngularMomentum() {
  // Takes the z component of relative position × relative velocity (x·vy − y·vx) and multiplies it
  // by the mass of body Ipl, so only the motion in the x-y plane counts.
  return ((S.VY[kM1] - S.VY[kM2]) * (S.X[kM1] - S.X[kM2]) - (S.VX[kM1] - S.VX[kM2]) * (S.Y[kM1] - S.Y[kM2])) *
         S.Mass[S.Ipl];
}

void CentreOfMass(double& x, double& y, double& z) {
  const double mc = S.Mass[S.CentreBody], mi = S.Mass[S.Ipl];
  // This is a mass-weighted mean of m2's slot and body Ipl's slot, with m2 weighted by the mass of
  // CentreBody.
  x = Div(S.X[kM2] * mc + S.X[S.Ipl] * mi, mc + mi);
  y = Div(S.Y[kM2] * mc + S.Y[S.Ipl] * mi, mc + mi);
  z = Div(S.Z[kM2] * mc + S.Z[S.Ipl] * mi, mc + mi);
}

void RedLineAt(Canvas& time, double t) {
  // The time axis runs in units of MT, which StartSteps reads from Text6 in days; the line spans
  // the full height 9 to -1 set by DrawTimeGrid.
  const double x = Div(t, S.MT);
  time.Line(x, 9, x, -1, kRed);
}

// --- Printouts of the time picture -------------------------------------------------------

void DelayPrintout(Canvas& time, TwoBodyVars& v, const char* period) {
  time.Print(17, 8.5, "dTv=  " + CStr(v.dTv));
  time.Print(17, 7.5, "dTm=  " + CStr(v.dTm));
  // The rates are taken over the time since tDelay0, which is set either at the first periastron
  // or at the first longitude-0 crossing, depending on DelayFromNode.
  v.RateTv = Div(v.dTv, S.Tint - v.tDelay0);
  v.RateTm = Div(v.dTm, S.Tint - v.tDelay0);
  time.Print(16, 6.5, std::string("dTv/") + period + "=  " + CStr(v.RateTv));
  time.Print(16, 5.5, std::string("dTm/") + period + "=  " + CStr(v.RateTm));
}

void ExtremesPrintout(Canvas& time, const TwoBodyVars& v) {
  // The velocities are divided by 1000, the same factor StartSteps applies when it reads the
  // system velocity.
  time.Print(20, 4, "Vmin=  " + CStr(Fix(v.VYmin) / 1000));
  time.Print(20, 3, "Vmax=  " + CStr(Fix(v.VYmax) / 1000));
  time.Print(20, 2, "dTmin=  " + Cut(v.dTmin, 1000));
  time.Print(20, 1, "dTmax=  " + Cut(v.dTmax, 1000));
}

// --- Marks on the orbit picture ------------------------------------------------------------

struct Positions {
  double x0, y0, z0, x1, y1, z1, xc, yc, zc;  // m2, m1, centre of mass
};

// Trail returns the positions drawn last time; RedrawMarks paints over them before it draws the
// new ones.
Positions Trail() {
  return {S.Xsled[kM2], S.Ysled[kM2], S.Zsled[kM2], S.Xsled[kM1], S.Ysled[kM1],
          S.Zsled[kM1], S.Xsled[kCM], S.Ysled[kCM], S.Zsled[kCM]};
}

Positions Current() {
  return {S.X[kM2], S.Y[kM2], S.Z[kM2], S.X[kM1], S.Y[kM1], S.Z[kM1], S.X[kCM], S.Y[kCM], S.Z[kCM]};
}

// Marks of the bodies in the chosen frame; `erase` paints them over instead, in one colour.
void BodyMarks(Canvas& c, OrbitFrame frame, const Positions& p, const Rgb* erase) {
  const double ds = S.DrawScale;
  auto mark = [&](double x, double y, double z, double radius, bool m1) {
    // A body below the reference plane is drawn at half intensity (level 125 instead of 250). The
    // result is written into the shared S.DotScale.
    S.DotScale = z < 0 ? 0.5f : 1.0f;
    const int level = static_cast<int>(250 * S.DotScale);
    const Rgb colour = erase ? *erase : m1 ? Rgb{0, level, 0} : Rgb{0, 0, level};
    c.Circle(Div(x, ds), Div(y, ds), radius, colour);
  };
  // m2 is marked only in the two Both frames. m1 always gets radius 0.05 and m2 radius 0.1.
  switch (frame) {
    case OrbitFrame::M1FromCM:
    case OrbitFrame::BothFromCM:
      mark(p.x1 - p.xc, p.y1 - p.yc, p.z1 - p.zc, 0.05, true);
      if (frame == OrbitFrame::BothFromCM) mark(p.x0 - p.xc, p.y0 - p.yc, p.z0 - p.zc, 0.1, false);
      break;
    case OrbitFrame::M1From0:
    case OrbitFrame::BothFrom0:
      mark(p.x1, p.y1, p.z1, 0.05, true);
      if (frame == OrbitFrame::BothFrom0) mark(p.x0, p.y0, p.z0, 0.1, false);
      break;
    case OrbitFrame::M1FromM2:
      mark(p.x1 - p.x0, p.y1 - p.y0, p.z1 - p.z0, 0.05, true);
      break;
  }
}

void Cross(Canvas& c, double x, double y, Rgb colour) {
  // The arms are one picture unit long whatever DrawScale is; only the centre is scaled.
  const double xc = Div(x, S.DrawScale), yc = Div(y, S.DrawScale);
  c.Line(xc, yc + 1, xc, yc - 1, colour);
  c.Line(xc + 1, yc, xc - 1, yc, colour);
}

void RedrawMarks(Canvas& orbit, const TwoBodyLive& live) {
  // With Check3 off the previous marks are painted in paper colour, so only the current positions
  // show; with it on, a trail builds up.
  if (!live.Check3) {
    const Rgb paper{250, 250, 250};
    BodyMarks(orbit, live.frame, Trail(), &paper);
  }
  if (live.Check4) Cross(orbit, S.Xsled[kCM], S.Ysled[kCM], {255, 255, 255});
  // The trail copy has to come between the erase and the draw, so that the next pass erases
  // exactly what is drawn now.
  for (int b : {kM2, kM1, kCM}) {
    S.Xsled[b] = S.X[b];
    S.Ysled[b] = S.Y[b];
    S.Zsled[b] = S.Z[b];
  }
  BodyMarks(orbit, live.frame, Current(), nullptr);
  if (live.Check4) Cross(orbit, S.X[kCM], S.Y[kCM], {0, 200, 0});
}

// --- One pass --------------------------------------------------------------------------

void RungeKuttaStep(TwoBodyVars& v, const TwoBodyLive& live, double h) {
  auto& s = S.StateVector;
  auto& s0 = S.StateVector0;
  auto& f = S.DerivVector;
  auto &k1 = S.StageK1, &k2 = S.StageK2, &k3 = S.StageK3, &k4 = S.StageK4;
  // Tstage gives the derivative routine the time of each stage: the start of the step, the middle
  // (shared by k2 and k3), and the end.
  S.Tstage = S.Tint;
  // s0 keeps the start values, because s is overwritten with the trial state that each derivative
  // call evaluates.
  for (int i = 1; i <= 12; ++i) s0[i] = s[i];
  RetardedTwoBodyDerivatives(v, live);
  for (int i = 1; i <= 12; ++i) {
    k1[i] = h * f[i];
    s[i] = s0[i] + k1[i] / 2;
  }
  S.Tstage = S.Tint + h / 2;
  RetardedTwoBodyDerivatives(v, live);
  for (int i = 1; i <= 12; ++i) {
    k2[i] = h * f[i];
    s[i] = s0[i] + k2[i] / 2;
  }
  RetardedTwoBodyDerivatives(v, live);
  for (int i = 1; i <= 12; ++i) {
    k3[i] = h * f[i];
    s[i] = s0[i] + k3[i];
  }
  S.Tstage = S.Tint + h;
  RetardedTwoBodyDerivatives(v, live);
  for (int i = 1; i <= 12; ++i) {
    k4[i] = h * f[i];
    // The four slopes are combined with weights 1, 2, 2, 1 divided by 6, giving the state at Tint
    // + h.
    s[i] = Finite(s0[i] + (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]) / 6);
  }
}

void PeriastronPassage(TwoBodyWindow& w, TwoBodyVars& v, const TwoBodyLive& live) {
  // The periastron longitude is the mean of the last two longitudes, and its argument is measured
  // from the node AlfaUpl.
  S.AlfaPpl = MeanLongitude(S.AlfaMark, S.AlfaEclip[kM1]);
  S.ArgPeri = AddTurnIfNotPositive(S.AlfaPpl - S.AlfaUpl, 360);
  v.AlfaPecl = S.AlfaPpl;

  // The argument of the periastron measured in the ecliptic, turned into the orbit's plane.
  S.BodyIndex = kScratch;
  // BettaEclip was divided by kUgol in Pass, so it is multiplied back here. The scratch slot 12
  // gets a point at the argument, latitude and distance, and its longitude seen from the origin
  // slot kZero is added to the node.
  SphericalToCartesian(kScratch, S.ArgPeri, S.BettaEclip * S.kUgol, S.Rpl);
  ShearIntoInclinedPlane(S.BettaPl);
  RelativeSpherical(kZero, kScratch);
  S.AlfaPpl = IntoTurnOnce(S.AlfaUpl + S.AlfaEclip[kScratch], 360);

  // Later periastrons are searched within ±dAlfa of this passage's ecliptic longitude. The drag
  // arc, ±dAlfaDrag, decides kDragNow in Pass.
  S.AlfaPmax = IntoTurnOnce(v.AlfaPecl + S.dAlfa, 360);
  S.AlfaPmin = IntoTurnOnce(v.AlfaPecl - S.dAlfa, 360);
  v.DragMax = IntoTurnOnce(v.AlfaPecl + S.dAlfaDrag, 360);
  v.DragMin = IntoTurnOnce(v.AlfaPecl - S.dAlfaDrag, 360);

  S.RevolutionCount += 1;
  w.SetBox("Text35", CStr(S.RevolutionCount));

  // Mean distance is the average of the closest and farthest distances of the revolution, and e =
  // 1 − Lmin/a. For example, Lmin 0.9e9 and Lmax 1.1e9 give a = 1e9 and e = 0.1.
  S.Rsr[kM1] = (S.Lmin + S.Lmax) / 2;
  w.SetBox("Text20", CStr((S.Rsr[kM1] - S.RsrRef) / 1000000));
  w.SetBox("Text30", CStr(Fix6(S.Rsr[kM1] / 1000000)));
  S.EksPl = 1 - Div(S.Lmin, S.Rsr[kM1]);
  w.SetBox("Text17", CStr(S.EksPl - S.EksPl0));
  w.SetBox("Text27", Cut6(S.EksPl));
  w.SetBox("Text18", CStr(S.AlfaPpl - S.AlfaPpl0));
  w.SetBox("Text28", Cut6(S.AlfaPpl));
  w.SetBox("Text38", CStr((S.BettaPl - S.BettaPl0) * S.kUgol));
  w.SetBox("Text39", Cut6(S.BettaPl * S.kUgol));

  // Doubling Lmin and halving Lmax lets the next revolution's first distances replace them. With
  // 0.9e9 and 1.1e9, any distance below 1.8e9 or above 0.55e9 does.
  S.Lmin = 2 * S.Lmin;
  S.Lmax = S.Lmax / 2;

  // When delays count from periastron (DelayFromNode 0), both clocks restart at the first passage;
  // otherwise Pass restarts them at the first longitude-0 crossing.
  if (S.RevolutionCount == 1 && S.DelayFromNode == 0) {
    v.tDelay0 = S.Tint;
    v.dTv = 0;
    v.dTm = 0;
  }
  // At the second passage with Check10 on, this passage becomes the reference that later boxes and
  // curves are differenced against.
  if (S.RevolutionCount == 2) {
    if (live.Check10) {
      RedLineAt(w.Picture2(), S.Tint);
      v.tShift0 = S.Tint;
      S.EksPl0 = S.EksPl;
      S.AlfaPpl0 = S.AlfaPpl;
      S.RsrRef = S.Rsr[kM1];
      S.Period = S.Plast;
      S.AlfaUpl0 = S.AlfaUpl;
      S.BettaPl0 = S.BettaPl;
      w.SetBox("Text7", Cut6(S.EksPl0));
      w.SetBox("Text8", CStr(S.AlfaPpl0));
      w.SetBox("Text9", CStr(S.AlfaUpl0));
      w.SetBox("Text10", CStr(Fix6(S.RsrRef / 1000000)));
      w.SetBox("Text37", Cut6(S.BettaPl0 * S.kUgol));
    }
    if (S.VrOn == 1 || S.DelayRoemer == 1) ExtremesPrintout(w.Picture2(), v);
    if (S.DelayFromNode == 0 && (S.DelaySR == 1 || S.DelayGR == 1)) DelayPrintout(w.Picture2(), v, "P1");
  }

  // BettaPl is reset to 0 so that Pass's running maximum finds the next revolution's highest
  // latitude. The velocity extremes start at ±Vsv and the Roemer extremes at ±1e6, so the samples
  // that follow replace them.
  S.BettaPl = 0;
  v.VYmin = S.Vsv;
  v.VYmax = -S.Vsv;
  v.dTmin = 1000000;
  v.dTmax = -1000000;
}

void TimeCurves(TwoBodyWindow& w, const TwoBodyVars& v, const TwoBodyLive& live) {
  const bool timing = S.PulsesOn == 1 || S.VrOn == 1 || S.DelayRoemer == 1;
  const bool delays = S.DelaySR == 1 || S.DelayGR == 1;
  Canvas& c = w.Picture2();
  auto x = [] { return Div(S.Tint, S.MT); };
  // Each checked curve is the difference from its reference value divided by the scale read from
  // the form.
  if (live.Check5) c.PSet(x(), Div(S.EksPl - S.EksPl0, v.ScaleEks), kColour1);
  if (live.Check6) c.PSet(x(), Div(S.AlfaPpl - S.AlfaPpl0, v.ScaleAlfaP), {0, 200, 0});
  if (live.Check7) c.PSet(x(), Div((S.Rsr[kM1] - S.RsrRef) / 1000000, v.ScaleR), kRed);
  if (live.Check8) c.PSet(x(), Div(S.Plast - S.Period, v.ScaleP), {0, 0, 250});
  // The timing and delay curves are drawn with an offset of +4, so the line at 4 is their zero.
  if (timing) c.Line(0, 4, 25, 4, kAxisGrey);
  if (S.VrOn == 1) c.PSet(x(), Div(S.SignVY * S.VY[kM1], S.ScaleVr) + 4, kRed);
  if (S.DelayRoemer == 1) c.PSet(x(), Div(S.Y[kM1] / S.Vsv, S.ScaleRoemer) + 4, {0, 0, 250});
  if (delays) c.Line(0, 4, 25, 4, kAxisGrey);
  if (S.DelaySR == 1) c.PSet(x(), Div(v.dTv, S.ScaleSR) + 4, {0, 160, 0});
  if (S.DelayGR == 1) c.PSet(x(), Div(v.dTm, S.ScaleGR) + 4, {0, 250, 0});
}

// One pass of the loop; true when it ends at an output point.
bool Pass(TwoBodyWindow& w, TwoBodyVars& v, const TwoBodyLive& live) {
  const double h = S.CurrentStep;
  RungeKuttaStep(v, live, h);

  const auto& sv = S.StateVector;
  // The solver works on the vector, but the drawing and the measurements read the per-body arrays,
  // so they are refreshed after every step.
  S.X[kM2] = sv[1], S.Y[kM2] = sv[2], S.Z[kM2] = sv[3];
  S.X[kM1] = sv[4], S.Y[kM1] = sv[5], S.Z[kM1] = sv[6];
  S.VX[kM2] = sv[7], S.VY[kM2] = sv[8], S.VZ[kM2] = sv[9];
  S.VX[kM1] = sv[10], S.VY[kM1] = sv[11], S.VZ[kM1] = sv[12];
  S.dX12[kM2][kM1] = S.X[kM1] - S.X[kM2];
  S.dY12[kM2][kM1] = S.Y[kM1] - S.Y[kM2];
  S.dZ12[kM2][kM1] = S.Z[kM1] - S.Z[kM2];
  // The centre of mass is computed only after both positions have been updated.
  CentreOfMass(S.X[kCM], S.Y[kCM], S.Z[kCM]);
  S.dX12[kCM][kM1] = S.X[kM1] - S.X[kCM];
  S.dY12[kCM][kM1] = S.Y[kM1] - S.Y[kCM];
  S.dZ12[kCM][kM1] = S.Z[kM1] - S.Z[kCM];

  // The previous step's longitude is kept before RelativeSpherical refreshes it; the crossings and
  // mean longitudes compare the two.
  S.AlfaMark = S.AlfaEclip[kM1];
  RelativeSpherical(S.OrbCentre, kM1);
  // The latitude is stored as an absolute value divided by kUgol, and BettaPl keeps the highest
  // value of the revolution.
  S.BettaEclip = std::fabs(S.BettaEclip) / S.kUgol;
  if (S.BettaPl < S.BettaEclip) S.BettaPl = S.BettaEclip;

  v.rSep = Separation();

  // Rpl is measured from OrbCentre (m2's slot or the centre of mass), while rSep is always the
  // distance between the bodies.
  if (S.Lmin > S.Rpl) S.Lmin = S.Rpl;
  if (S.Lmax < S.Rpl) S.Lmax = S.Rpl;
  S.Vcentr = Speed(kM2);
  S.Vpl = Speed(kM1);
  if (S.VY[kM1] < v.VYmin) v.VYmin = S.VY[kM1];
  if (S.VY[kM1] > v.VYmax) v.VYmax = S.VY[kM1];
  const double roemer = S.Y[kM1] / S.Vsv;
  if (roemer < v.dTmin) v.dTmin = roemer;
  if (roemer > v.dTmax) v.dTmax = roemer;

  // Clock of m1: slowed by its speed and by the potential of m2.
  v.dTv = v.dTv - (1 - Div(1, Sqr(1 - S.Vpl * S.Vpl / (S.Vsv * S.Vsv)))) * h - h * S.RateSR;
  v.dTm = v.dTm + Div(h * S.gamma * S.Mass[S.CentreBody], v.rSep * S.Vsv * S.Vsv) - h * S.RateGR;

  // Crossing of the reference direction, longitude 0.
  if (S.AlfaEclip[kM1] < S.AlfaMark) {
    if (S.RevolutionCount > 0) S.Plast = S.Tint - S.tPass;
    if (S.RevolutionCount == 1 && S.DelayFromNode == 1) {
      v.tDelay0 = S.Tint;
      v.dTv = 0;
      v.dTm = 0;
    }
    // The period measured at the second revolution becomes the reference; after that, each period
    // is shown together with its difference from it, in seconds and in days.
    if (S.RevolutionCount == 2) {
      S.Period = S.Plast;
      w.SetBox("Text40", Cut6(S.Period / S.SekDay));
      w.SetBox("Text13", Cut6(S.Period));
      if (S.DelayFromNode == 1 && (S.DelaySR == 1 || S.DelayGR == 1)) DelayPrintout(w.Picture2(), v, "P2");
    }
    if (S.RevolutionCount > 2) {
      w.SetBox("Text34", Cut6(S.Plast / S.SekDay));
      w.SetBox("Text33", CStr((S.Plast - S.Period) / S.SekDay));
      w.SetBox("Text15", Cut6(S.Plast));
      w.SetBox("Text14", CStr(S.Plast - S.Period));
    }
    S.tPass = S.Tint;
  }

  // Upward crossing of the reference plane: the node.
  const double zNow = S.Z[kM1] - S.Z[S.OrbCentre];
  const int s0 = Sign(S.Zpl0), s1 = Sign(zNow);
  // The test fires when z goes from negative to zero or positive. It also fires when z leaves
  // exactly 0 in either direction.
  if (s1 != s0 && s0 <= 0) {
    S.AlfaUpl = MeanLongitude(S.AlfaMark, S.AlfaEclip[kM1]);
    w.SetBox("Text19", CStr(S.AlfaUpl - S.AlfaUpl0));
    w.SetBox("Text29", Cut6(S.AlfaUpl));
    S.AlfaUmax = IntoTurnOnce(S.AlfaUpl + S.dAlfa, 360);
    S.AlfaUmin = IntoTurnOnce(S.AlfaUpl - S.dAlfa, 360);
  }
  // Zpl0 keeps this step's height for the next step's comparison.
  S.Zpl0 = zNow;

  // Periastron window: a reduced step inside it until the distance grows again. The passage is
  // marked once measured, so that a run continued after a failed measurement measures it again.
  const double a = S.AlfaEclip[kM1];
  PerihelionWindowStep(a, S.Rpl, PassageMark::AfterMeasuring, [&] { PeriastronPassage(w, v, live); });
  S.RplPrev = S.Rpl;
  NodeWindowStep(a);

  // kDragNow is nonzero only inside the drag arc around the last periastron's ecliptic longitude,
  // and it reaches the next step's derivative calls through v.
  v.kDragNow = 0;
  if (InArc(a, v.DragMin, v.DragMax)) v.kDragNow = S.kDrag;

  w.SetBox("Text16", Cut6(S.Vpl));
  TimeCurves(w, v, live);

  // Tint is advanced last, so everything plotted or crossed in this pass is stamped with the time
  // at the start of the step.
  S.StepCount = CInt(S.StepCount + 1.0);
  S.Tint = S.Tint + S.CurrentStep;
  // OutputPoint resets StepCount, so this returns true once every NC0 passes.
  return S.StepCount >= S.NC0;
}

void OutputPoint(TwoBodyWindow& w, TwoBodyVars& v, const TwoBodyLive& live) {
  S.StepCount = 0;
  w.SetBox("Text25", Cut6(Div(S.Tint, S.sekG)));
  w.SetBox("Text51", Cut(S.AlfaEclip[kM1], 100));

  // The arrival time adds the light travel time along Y to Tint.
  v.tArrival = S.Tint + S.Y[kM1] / S.Vsv;
  if (S.PulsesOn == 1) {
    // Pulses received per second over the interval, each step one pulse, less the emitted rate.
    const double rate = Div(S.NC0, v.tArrival - v.tArrivalPrev);
    w.Picture2().PSet(Div(S.Tint, S.MT), Div(rate - S.BaseStep0, S.ScalePulses) + 4, kColour1);
  }
  v.tArrivalPrev = v.tArrival;

  w.SetBox("Text11", CStr(S.Fik[kM2][kM1]));

  const double mc = S.Mass[S.CentreBody], mi = S.Mass[S.Ipl];
  // The potential term is measured from the starting separation Rpl0, so it is zero at the start,
  // where E0sys holds kinetic energy only.
  S.Esys = mc * S.Vcentr * S.Vcentr / 2 + mi * S.Vpl * S.Vpl / 2 +
           S.gamma * mc * mi * (Div(1, S.Rpl0) - Div(1, v.rSep));
  S.MKDsys = AngularMomentum();
  // Both drifts are shown as a percentage of the starting values.
  w.SetBox("Text41", Cut(Div(100 * (S.Esys - S.E0sys), S.E0sys), 1e12));
  w.SetBox("Text42", Cut(Div(100 * (S.MKDsys - S.MKD0sys), S.MKD0sys), 1e12));

  RedrawMarks(w.Picture1(), live);
}

void StartSteps(TwoBodyWindow& w, TwoBodyVars& v) {
  const TwoBodyLive live = w.Live();
  // OrbCentre 0 measures the orbit from m2's slot; with Check1 on it is measured from the centre
  // of mass.
  S.OrbCentre = 0;
  if (live.Check1) S.OrbCentre = kCM;
  w.SetBox("Text35", "0");
  S.RevolutionCount = 0;

  S.VXsys = 1000 * CDbl(w.Box("Text31"));
  S.VYsys = 1000 * CDbl(w.Box("Text32"));
  S.MT = CDbl(w.Box("Text6")) * S.SekDay;

  v.ScaleEks = CDbl(w.Box("Text43"));
  v.ScaleAlfaP = CDbl(w.Box("Text44"));
  v.ScaleR = CDbl(w.Box("Text45"));
  v.ScaleP = CDbl(w.Box("Text46"));
  v.Ft1 = CDbl(w.Box("Text3"));
  S.Vgr = CDbl(w.Box("Text21")) * S.Vsv;

  // Retardation is on only when both Option9 and Option3 are set.
  S.RetardOn = live.Option9 && live.Option3 ? 1 : 0;

  // The system's velocity has no Z part here.
  for (int b : {kM2, kM1}) {
    InitialToState(b);
    S.VX[b] += S.VXsys;
    S.VY[b] += S.VYsys;
    S.Xsled[b] = S.X[b];
    S.Ysled[b] = S.Y[b];
    S.Zsled[b] = S.Z[b];
  }
  CentreOfMass(S.Xsled[kCM], S.Ysled[kCM], S.Zsled[kCM]);
  S.X[kCM] = S.Xsled[kCM];
  S.Y[kCM] = S.Ysled[kCM];
  S.Z[kCM] = S.Zsled[kCM];
  // Slot kZero is the fixed origin from which PeriastronPassage measures the scratch point.
  S.X[kZero] = S.Y[kZero] = S.Z[kZero] = 0;

  auto& sv = S.StateVector;
  sv[1] = S.X[kM2], sv[2] = S.Y[kM2], sv[3] = S.Z[kM2];
  sv[4] = S.X[kM1], sv[5] = S.Y[kM1], sv[6] = S.Z[kM1];
  sv[7] = S.VX[kM2], sv[8] = S.VY[kM2], sv[9] = S.VZ[kM2];
  sv[10] = S.VX[kM1], sv[11] = S.VY[kM1], sv[12] = S.VZ[kM1];

  S.Rpl = Separation();
  S.Vcentr = Speed(kM2);
  S.Vpl = Speed(kM1);
  S.Rpl0 = S.RplPrev = S.Rpl;
  S.Zpl0 = S.Z[kM1] - S.Z[S.OrbCentre];
  RelativeSpherical(S.OrbCentre, kM1);

  const double mc = S.Mass[S.CentreBody], mi = S.Mass[S.Ipl];
  S.E0sys = mc * S.Vcentr * S.Vcentr / 2 + mi * S.Vpl * S.Vpl / 2;
  S.MKD0sys = AngularMomentum();

  S.TextLine1 = "E0sys (Дж)=               " + CStr(S.E0sys);
  w.Picture1().Print(-9, -6.8, S.TextLine1);
  S.TextLine1 = "M0sys (кг*м^2/с) =   " + CStr(S.MKD0sys);
  w.Picture1().Print(-9, -7.5, S.TextLine1);

  // Lmin starts at 2R and Lmax at R/2, so the first step's distance replaces both.
  S.Lmin = 2 * S.Rpl;
  S.Lmax = S.Rpl / 2;
  S.Tint = 0;
  S.tPass = 0;
  v.tShift0 = 0;
  S.BettaPl = S.Betta[S.Ipl];
  S.StopFlag = 0;
  S.WindowState = 2;

  S.NC0 = CInt(CDbl(w.Box("Text36")));
  S.StepDivisor = CInt(CDbl(w.Box("Text23")));
  S.BaseStep = CDbl(w.Box("Text22"));
  S.CurrentStep = S.BaseStep;
  v.tArrivalPrev = S.Tint + S.Y[kM1] / S.Vsv;
  // BaseStep0 is the emitted pulse rate that the pulse curve subtracts.
  S.BaseStep0 = Div(1, S.BaseStep);

  v.VYmin = S.Vsv;
  v.VYmax = -S.Vsv;
  v.dTmin = 1000000;
  v.dTmax = -1000000;
  v.dTv = 0;
  v.dTm = 0;

  for (const char* box : {"Text17", "Text18", "Text19", "Text20", "Text38", "Text27", "Text28", "Text29", "Text30",
                          "Text39", "Text40", "Text33", "Text34", "Text13", "Text14", "Text15"})
    w.SetBox(box, "0");

  // The stored angles are converted with kUgol into the same unit as the measured ones.
  S.AlfaPpl0 = S.kUgol * S.AlfaP[S.Ipl];
  S.AlfaUpl0 = S.kUgol * S.AlfaU[S.Ipl];
  S.AlfaUpl = S.AlfaUpl0;
  S.AlfaPpl = S.AlfaPpl0;
  S.EksPl0 = S.Eks[S.Ipl];
  S.RsrRef = S.R0sr[S.Ipl];
  S.BettaPl0 = S.Betta[S.Ipl];

  S.dAlfa = CDbl(w.Box("Text24"));
  // The first periastron is searched in a wide window; later ones within dAlfa of the last.
  S.AlfaPmax = IntoTurnOnce(S.AlfaPpl0 + 45, 360);
  S.AlfaPmin = IntoTurnOnce(S.AlfaPpl0 - 45, 360);
  S.AlfaUmax = IntoTurnOnce(S.AlfaUpl0 + S.dAlfa, 360);
  S.AlfaUmin = IntoTurnOnce(S.AlfaUpl0 - S.dAlfa, 360);
  v.DragMax = IntoTurnOnce(S.AlfaPpl0 + S.dAlfaDrag, 360);
  v.DragMin = IntoTurnOnce(S.AlfaPpl0 - S.dAlfaDrag, 360);
}

}  // namespace

// Diffur11 runs only when Trap returns true for StartSteps.
void StartTwoBodyRun(TwoBodyWindow& w, TwoBodyVars& v) {
  if (Trap("Задайте правильно данные", kTitle, [&] { StartSteps(w, v); })) Diffur11(w, v);
}

void Diffur11(TwoBodyWindow& w, TwoBodyVars& v) {
  Trap("Ошибка решения уравнений", kTitle, [&] {
    for (;;) {
      // The options are read on every pass, so a change made during a run takes effect at the next
      // step.
      const TwoBodyLive live = w.Live();
      if (!Pass(w, v, live)) continue;
      OutputPoint(w, v, live);
      // A stop request is honoured only at an output point.
      if (S.StopFlag == 1) return;
      // After the yield the window may be gone: nothing of it is touched once it is.
      if (!w.Yield()) return;
    }
  });
}

// --- Pictures and the interval of secular shifts ---------------------------------------

void DrawOrbitGrid(Canvas& c) {
  c.Cls();
  // The picture spans 20 units each way; positions are divided by DrawScale to fit it.
  c.Scale(-10, 10, 10, -10);
  for (int x = -10; x <= 10; ++x) c.Line(x, -10, x, 10, kGridGrey);
  for (int y = -10; y <= 10; ++y) c.Line(-10, y, 10, y, kGridGrey);
  c.Line(-10, 0, 10, 0, kAxisGrey);
  c.Line(0, 10, 0, -10, kAxisGrey);
}

void DrawTimeGrid(Canvas& c) {
  c.Cls();
  // x runs from 0 to 25 in units of MT and y from -1 to 9; the drift curves use 0 as their zero
  // and the timing curves use 4.
  c.Scale(0, 9, 25, -1);
  for (int x = 0; x <= 25; ++x) c.Line(x, 9, x, -1, kGridGrey);
  for (int y = -1; y <= 9; ++y) c.Line(0, y, 25, y, kGridGrey);
  // A whole number is printed with a leading blank for its sign.
  for (int x = 0; x <= 25; ++x) c.Print(x, -0.2, " " + std::to_string(x));
  c.Line(0, 0, 25, 0, kAxisGrey);
}

void DrawCurrentBodyMarks(Canvas& c) {
  const double ds = S.DrawScale;
  c.Circle(Div(S.X[kM2], ds), Div(S.Y[kM2], ds), 0.1, {0, 0, 250});
  c.Circle(Div(S.X[kM1], ds), Div(S.Y[kM1], ds), 0.05, {0, 250, 0});
  Cross(c, S.X[kCM], S.Y[kCM], kRed);
}

void StartShiftInterval(TwoBodyWindow& w, TwoBodyVars& v) {
  const TwoBodyLive live = w.Live();
  // Resetting the count with Check10 on means the second passage after this one retakes the
  // references in PeriastronPassage.
  if (live.Check10) S.RevolutionCount = 0;
  S.RetardOn = live.Option9 && live.Option3 ? 1 : 0;
  // Before any run has set the time scale there is no time axis to mark; a mark that does
  // not fit the picture is left out too. Neither keeps the interval from starting.
  if (S.MT != 0) {
    try {
      RedLineAt(w.Picture2(), S.Tint);
    } catch (const VbError&) {
    }
  }
  // Unlike PeriastronPassage, this does not reset the node or latitude references.
  v.tShift0 = S.Tint;
  S.EksPl0 = S.EksPl;
  S.AlfaPpl0 = S.AlfaPpl;
  S.RsrRef = S.Rsr[kM1];
  S.Period = S.Plast;
}

void EndShiftInterval(TwoBodyWindow& w, TwoBodyVars& v) {
  const TwoBodyLive live = w.Live();
  S.RetardOn = live.Option9 && live.Option3 ? 1 : 0;
  Trap("Ошибка в расчетах", kTitle, [&] {
    Canvas& c = w.Picture2();
    v.ShiftEndTime = S.Tint;
    RedLineAt(c, S.Tint);
    // Each rate is the change over the interval times sekG divided by its length. For example, an
    // eccentricity rise of 1e-6 over sekG/2 gives 2e-6.
    v.dTshift = v.ShiftEndTime - v.tShift0;
    c.Print(0.1, 2.5,
            "dT=  " + Cut(v.ShiftEndTime, 1000) + " - " + Cut(v.tShift0, 1000) + " = " + CStr(v.dTshift) +
                "  сек = " + CStr(v.dTshift / S.sekG) + " лет ");
    const double g = S.sekG;
    v.dEks = Div((S.EksPl - S.EksPl0) * g, v.dTshift);
    v.dAlfaP = Div((S.AlfaPpl - S.AlfaPpl0) * g, v.dTshift);
    v.dRsr = Div((S.Rsr[kM1] - S.RsrRef) * g, v.dTshift);
    v.dP = Div((S.Plast - S.Period) * g, v.dTshift);
    // The angular frequency 2π/P, scaled by sekG, is taken at the reference period and at the last
    // period.
    v.Wstart = Div(2 * S.Pi * g, S.Period);
    v.Wend = Div(2 * S.Pi * g, S.Plast);
    v.dW = Div((v.Wend - v.Wstart) * g, v.dTshift);
    c.Print(0.1, 8.5, "dEks= ( " + CStr(S.EksPl) + " - " + CStr(S.EksPl0) + " ) / dT = " + CStr(v.dEks) + "  за год");
    c.Print(
        0.1, 7.5,
        "dAlfaP= ( " + CStr(S.AlfaPpl) + " - " + CStr(S.AlfaPpl0) + " ) / dT = " + CStr(v.dAlfaP) + "  град за год");
    c.Print(0.1, 6.5,
            "dRsr= ( " + CStr(S.Rsr[kM1] / 1000000) + " - " + CStr(S.RsrRef / 1000000) +
                " ) / dT = " + CStr(v.dRsr / 1000000) + "  тыс.км за год");
    c.Print(0.1, 5.5, "dP= ( " + CStr(S.Plast) + " - " + CStr(S.Period) + " ) / dT = " + CStr(v.dP) + "  сек за год");
    c.Print(0.1, 4.5,
            "dW= ( " + CStr(v.Wend) + " - " + CStr(v.Wstart) + " ) / dT = " + CStr(v.dW) + "  рад в год за год");
  });
}

}  // namespace orv
