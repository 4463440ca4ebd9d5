// The observation window's side of an observation plan: the experiments of the plan run over
// the observations, the plan report on the time graph, the regression over the experiments
// and its sections through the optimum.
#include <array>

#include "core/state.h"
#include "observations/Form10.h"
#include "observations/deviations.h"
#include "observations/obs_reports.h"
#include "observations/obs_window_state.h"
#include "observations/plan_report.h"
#include "platform/errors.h"
#include "platform/events.h"
#include "platform/messages.h"
#include "platform/numtext.h"
#include "platform/paths.h"
#include "platform/stages.h"
#include "stats/plan.h"
#include "stats/regression.h"

namespace orv {

namespace {

constexpr const char* kEnterData = "Введите правильно данные";
constexpr const char* kTitle70 = "Orvena7.0";

// Row of experiment u on Picture4: half a unit per experiment, starting below the header at
// PicHeight - 10.5. For example, with PicHeight 20, experiment 1 sits at 9.0 and experiment 3 at
// 8.0.
double RowY(int u) { return S.PicHeight - 10.5 - u / 2.0; }

}  // namespace

void Form10::Command7_Click() {
  // RunDepth counts ProcessObservations calls in progress. A plan started inside one would reset
  // its sums and change its experiment number under it.
  if (ObsWin().RunDepth > 0) {
    MsgBox("Обработка уже выполняется", vbOKOnly, kTitle70);
    return;
  }
  // Test mode: Yexp is filled from RegressionValue itself instead of from observations, and no
  // processing runs.
  if (Value(Check8)) {
    // Test: a known quadratic with every coefficient 1 at natural levels equal to coded ones.
    Trap(kEnterData, kTitle70, [&] {
      for (int i = 0; i <= 27; ++i) S.b[i] = 1;
      for (int j = 1; j <= S.FactorCount; ++j) {
        const int f = S.FactorList[j];
        // The Form13 boxes for zero level and interval get the same 0 and 1 that are put into S.
        SetText(ControlOf<QLineEdit>("Form13", Indexed("Text1", f).toStdString()), "0");
        SetText(ControlOf<QLineEdit>("Form13", Indexed("Text2", f).toStdString()), "1");
        S.ZeroLevel[f] = 0;
        S.VariationInterval[f] = 1;
      }
      for (int u = 1; u <= S.RunCount; ++u) {
        S.CurrentRun = static_cast<int16_t>(u);
        // RegressionValue leaves its result in S.Z at the index CurrentRun, so CurrentRun must be
        // set before the call.
        for (int j = 1; j <= S.FactorCount; ++j) S.X[j] = S.DesignMatrix[j][u];
        RegressionValue();
        S.Yexp[u] = S.Z[u];
        PrintAt(Picture4, 8.5, RowY(u), PrintNumber(Fix6(S.Yexp[u])));
      }
    });
    return;
  }

  // A StopFlag of 1 after reading the settings means no experiment starts.
  ReadProcessingSettings();
  if (S.StopFlag == 1) return;
  QPointer<Form10> self(this);
  const bool ready = Trap(kEnterData, kTitle70, [&] {
    S.FirstRun = CInt(Text(Text26));
    S.LastRun = CInt(Text(Text27));
    // Each of the 9 parameters starts at its zero level, and each plan factor gets zero level +
    // coded level × interval. For example, zero 5, interval 2 and coded -1 give 3.
    for (int u = 1; u <= S.LastRun; ++u) {
      for (int f = 1; f <= 9; ++f) S.PlanValues[f][u] = S.ZeroLevel[f];
      for (int j = 1; j <= S.FactorCount; ++j) {
        const int f = S.FactorList[j];
        S.PlanValues[f][u] = S.ZeroLevel[f] + S.DesignMatrix[j][u] * S.VariationInterval[f];
      }
    }
    // Experiment 0 is the run of "Начать", and the tables have no experiment below it.
    if (S.FirstRun < 1) Raise(kErrSubscript, "first experiment");
  });
  if (!ready) return;

  ObsWindowState& w = ObsWin();
  for (int u = S.FirstRun; u <= S.LastRun; ++u) {
    bool ok = Trap(kEnterData, kTitle70, [&] {
      S.CurrentRun = static_cast<int16_t>(u);
      SetText(Text26, CStr(u));
      S.StopFlag = 0;
      S.EndOfDataFlag = 0;
      // An experiment that keeps no point must not leave the last one's criterion.
      S.Yexp[u] = 0;
      ResetRunSums();
      // JD starts one step before the epoch, because a table pass adds CurrentStep before taking
      // its first date. It is split into integer and fraction for that stepping.
      S.JD = S.JDepoch - S.CurrentStep;
      w.JDint = CLng(Fix(S.JD));
      w.JDfrac = S.JD - w.JDint;
    });
    if (!ok) return;
    const bool ran = ProcessObservations();
    // Processing pumps events, so the window may have been closed during the experiment.
    if (!self || !self->StillOpen()) return;
    // A failed experiment, or one without a criterion, ends the series: the regression must
    // not take it.
    if (!ran) return;
    // With a stop pending, an experiment without points does not get this message; its criterion
    // is still printed, and the series ends below.
    if (S.PointCount == 0 && S.StopFlag != 1) {
      MsgBox("В эксперименте № " + CStr(u) + " нет ни одной точки", vbOKOnly, kTitle70);
      return;
    }
    PrintAt(Picture4, 8.5, RowY(u), PrintNumber(Fix6(S.Yexp[u])));
    if (S.StopFlag == 1) return;
    // An observatory file is rewound so the next experiment reads the same records from the start.
    if (!Value(Option1)) {
      ok = Trap(kEnterData, kTitle70, [] { RewindObservatoryFile(); });
      if (!ok) return;
    }
  }
  Command18_Click();
  S.TextBuf = DataPath{"Arhiv", "tada.wav"}.Full();
  if (Value(Check30)) PlaySound(S.TextBuf);
}

void Form10::ShowPlanReport() {
  InitGraphPicture4();
  const double h = S.PicHeight;
  PrintAt(Picture4, 0, h, S.TxtLines[2]);
  PrintAt(Picture4, 0, h - 1, PlanReportPeriod());
  PrintAt(Picture4, 0, h - 2, "Нулевые уровни, интервалы варьирования и оптимальные значения параметров");
  PrintAt(Picture4, 1, h - 3, PlanReportFactorRow(1));
  // Rows 2 to 9 continue the half-unit spacing after row 1: h - 3.5, h - 4, down to h - 7.
  for (int i = 2; i <= 9; ++i) PrintAt(Picture4, 1, h - 2.5 - i / 2.0, PlanReportFactorRow(i));
  PrintAt(Picture4, 0, h - 8,
          "Скорость Солнечной системы по осям X Y Z км/с и прецессия (угл. сек.) за 100 лет и вес точки");
  PrintAt(Picture4, 0, h - 9, PlanReportVelocityLine());
  PrintAt(Picture4, 0, h - 10, "Номер эксперимента, уровни и значение критерия (экспериментальное и расчетное)");
  for (int j = 1; j <= S.FactorCount; ++j)
    for (int u = 1; u <= S.RunCount; ++u) {
      PrintAt(Picture4, 0, RowY(u), PrintNumber(u));
      // Coded levels are truncated toward zero to two decimals, so -1.414 prints as -1.41 in
      // column j + 1.
      PrintAt(Picture4, j + 1, RowY(u), PrintNumber(Fix(100 * S.DesignMatrix[j][u]) / 100));
    }
  // Ytext marks the row after the last experiment. With PicHeight 20 and 9 runs it is 4.5, and
  // Command10_Click lists its coefficients below it.
  S.Ytext = S.PicHeight - 10.5 - (S.RunCount + 1) / 2.0;
}

void Form10::Command10_Click() {
  ObsWindowState& w = ObsWin();
  Trap("Ошибка при рассчете коэффициентов", kTitle70, [&] {
    BuildPlanMatrix();
    RotatablePlanConstants();
    RegressionCoefficients();
    const int k = S.FactorCount;
    PrintAt(Picture4, 15, S.Ytext - 0.5, "Номер коэффициента уравнения регрессии и его значение");
    // Indices 0 to 2k + InteractionCount are printed. For example, k = 3 with 3 interactions
    // prints 10 coefficients.
    for (int i = 0; i <= 2 * k + S.InteractionCount; ++i)
      PrintAt(Picture4, 18, S.Ytext - 1.5 - i / 2.0, PlanReportCoefficient(i));
    // YcalcMax starts at -MK and only rises to a Ycalc above it.
    w.YcalcMax = -S.MK;
    for (int u = 1; u <= S.RunCount; ++u) {
      S.CurrentRun = static_cast<int16_t>(u);
      for (int j = 1; j <= k; ++j) S.X[j] = S.DesignMatrix[j][u];
      RegressionValue();
      S.Ycalc[u] = S.Z[u];
      if (S.Ycalc[u] > w.YcalcMax) w.YcalcMax = S.Ycalc[u];
    }
    const QColor red = RGB(250, 0, 0), dark = QColor::fromRgb(1, 0, 0);
    PrintAt(Picture4, 1, -1, "расчет");
    Picture4->Circle(5, -1.3, 0.2, red);
    PrintAt(Picture4, 1, -1.5, "эксперимент");
    Picture4->Circle(5, -1.8, 0.1, dark);
    for (int u = 1; u <= S.RunCount; ++u) {
      PrintAt(Picture4, 14.5, RowY(u), PrintNumber(Fix6(S.Ycalc[u])));
      // With every calculated criterion 0 the graph has no scale, and only the column is shown.
      if (w.YcalcMax == 0) continue;
      // Points are scaled so that the largest calculated criterion is drawn at height 10. For
      // example, Ycalc 3 with a maximum of 6 gives y = 5, at x = u/2.
      Picture4->Circle(u / 2.0, 10 * S.Ycalc[u] / w.YcalcMax, 0.2, red);
      Picture4->Circle(u / 2.0, 10 * S.Yexp[u] / w.YcalcMax, 0.1, dark);
    }
  });
}

// For each factor j, the others are held at the optimum levels read from Form13, while X_j sweeps
// the coded range. The curve is drawn in a 4-unit band starting at x = 4(j - 1), at height v / MdL
// + dYcm.
void Form10::Command12_Click() {
  const int k = S.FactorCount;
  float dY = 0;
  double mdl = 0;
  std::array<double, 7> optimum{};
  // Everything is read before anything is drawn, so a box that holds no number (or a scale
  // of 0) leaves the picture as it was.
  const bool read = Trap(kEnterData, kTitle70, [&] {
    dY = CSng(Text(Text53));
    // The scale comes from Text20 under the |dL| criterion, otherwise from Text49.
    mdl = CDbl(Text(Value(Option18) ? Text20 : Text49));
    if (mdl == 0) Raise(kErrDivisionByZero, "scale");
    // The optimum array and the header hold at most six factors.
    if (k < 1 || k > 6) Raise(kErrSubscript, "factors");
    for (int i = 1; i <= k; ++i)
      optimum[i] = CDbl(Text(ControlOf<QLineEdit>("Form13", Indexed("Text3", S.FactorList[i]).toStdString())));
  });
  if (!read) return;
  S.dYcm = dY;
  S.MdL = mdl;
  PrintAt(Picture4, 2, 7.4,
          std::string("X1                           X2                             X3") +
              "                          X4                           X5                           X6");
  for (int j = 1; j <= k; ++j) {
    for (int i = 1; i <= k; ++i) S.X[i] = optimum[i];
    const QColor c = RGB(S.ColR[j + 1], S.ColG[j + 1], S.ColB[j + 1]);
    for (int t = 0; t <= 32; ++t) {
      // The 33 steps give X_j = -1, -0.9375 … 1, and x runs 4 units. For example, j = 2 spans x =
      // 4 to 8.
      S.X[j] = t / 16.0 - 1;
      // RegressionValue writes into S.Z at CurrentRun, here the factor number j.
      S.CurrentRun = static_cast<int16_t>(j);
      RegressionValue();
      const double v = S.Z[j];
      Picture4->ForeColor = c;
      Picture4->Circle(4 * (j - 1) + t / 8.0, v / S.MdL + S.dYcm, 0.04, c);
    }
    // A vertical line from 0 to 6 marks the left edge of each factor's band.
    Picture4->Line(4 * (j - 1), 6, 4 * (j - 1), 0, QColor::fromRgb(1, 0, 0));
  }
}

}  // namespace orv
