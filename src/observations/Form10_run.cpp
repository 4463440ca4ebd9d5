// The observation window's run: "Начать", the stop, continue and step buttons, the processing
// loop over the dates of a table or the records of an observatory file, and the statistics
// report.
#include <cmath>
#include <filesystem>

#include "core/angles.h"
#include "core/calendar.h"
#include "core/rotations.h"
#include "core/state.h"
#include "observations/Form10.h"
#include "observations/ancient_table_source.h"
#include "observations/deviations.h"
#include "observations/obs_reports.h"
#include "observations/obs_window_state.h"
#include "platform/datatext.h"
#include "platform/errors.h"
#include "platform/events.h"
#include "platform/gui/stepping_display.h"
#include "platform/messages.h"
#include "platform/numtext.h"
#include "platform/stages.h"

namespace orv {

namespace {

constexpr const char* kTitle70 = "Orvena7.0";

}  // namespace

ObsCriterion Form10::Criterion() const {
  if (Value(Option17)) return ObsCriterion::dR;
  if (Value(Option18)) return ObsCriterion::AbsdL;
  return ObsCriterion::None;
}

std::string Form10::ReportNumber() const { return NumberNamePart(Text(Text56)); }

ApparentPlaceOptions Form10::PlaceOptions() const {
  ApparentPlaceOptions o;
  o.earthMoon = Value(Option20)   ? EarthMoonTheory::Qel0
                : Value(Option21) ? EarthMoonTheory::Qel0Plus
                                  : EarthMoonTheory::JPL0;
  o.planet = Value(Option10) ? PlanetTheory::Plan : Value(Option12) ? PlanetTheory::Qel0 : PlanetTheory::JPL0;
  o.epochOfDate = !Value(Option13);
  o.earthMoonPerturbations = Value(Check31) == 1;
  o.planetPerturbations = Value(Check27) == 1;
  o.lightTime = Value(Check15) == 1;
  o.receiverAberration = Value(Check16) == 1;
  o.aberrationGraph = Value(Check18) == 1;
  o.parallax = Value(Check24) == 1;
  o.refraction = Value(Check23) == 1;
  o.nutation = Value(Check17) == 1;
  o.trace = Value(Check13) == 1;
  o.animation = Value(Check4) == 0;
  o.visibility = Value(Check29) == 1;
  o.tableSource = S.SourceKind == "Tab";
  return o;
}

// ---- Run start and the run buttons ------------------------------------------------------

void Form10::Command1_Click() {
  // A second start would make the report files of the running one anew under its feet.
  if (ObsWin().RunDepth > 0) {
    MsgBox("Обработка уже выполняется", vbOKOnly, kTitle70);
    return;
  }
  if (!Value(Option1) && S.StopFlag == 1) {
    MsgBox("Надо открыть файл снова", vbOKOnly, "Orvena7m");
    return;
  }
  ReadProcessingSettings();
  if (S.StopFlag == 1) return;
  bool start = false;
  if (TrapNamingFile("Введите правильно данные", kTitle70, [&] { start = RunStart(); }) && start)
    ProcessObservations();
}

bool Form10::GoodCopyOverwritesInput(const std::string& goodPath) const {
  if (!Value(Check22) || Value(Option1) || goodPath.empty() || S.FilePath.empty()) return false;
  std::error_code ec;
  namespace fs = std::filesystem;
  const bool same = fs::exists(goodPath, ec) && fs::exists(S.FilePath, ec)
                        ? fs::equivalent(goodPath, S.FilePath, ec)
                        : fs::weakly_canonical(goodPath, ec) == fs::weakly_canonical(S.FilePath, ec);
  if (!same) return false;
  // Its header would replace the observations being read, and the rejected ones be lost.
  MsgBox("Файл Good совпадает с читаемым файлом Obs\n" + S.FilePath, vbOKOnly, kTitle70);
  return true;
}

bool Form10::RunStart() {
  ObsWindowState& w = ObsWin();
  std::string goodPath;
  if (Value(Check22)) {
    goodPath = GoodFilePathOf(NumberNamePart(Text(Text57)), Criterion()).Full();
    if (GoodCopyOverwritesInput(goodPath)) return false;
  }
  S.CurrentRun = 0;
  for (int f = 1; f <= 9; ++f) S.PlanValues[f][0] = S.ZeroLevel[f];
  ResetRunSums();
  S.EndOfDataFlag = 0;
  S.JD = S.JDepoch - S.CurrentStep;
  w.JDint = CLng(Fix(S.JD));
  w.JDfrac = S.JD - w.JDint;
  if (Value(Check21)) SetUpDeviationClasses();
  if (Value(Check22)) {
    w.GoodFilePath = goodPath;
    WriteGoodFileHeader(w.GoodFilePath);
    WriteBadDataHeader(ReportNumber());
  }
  if (Value(Check13)) WriteRasDataHeader(ReportNumber());
  if (Value(Check20)) {
    const QColor green = RGB(0, 240, 0);
    if (Value(Option17)) {
      const double y = Div(S.DevLimit, S.Mx) + S.dYcm;
      Picture4->Line(0, y, 20, y, green);
    } else if (Value(Option18)) {
      const double d = Div(S.DevLimit, S.MdAlfa);
      Picture4->Line(0, 4 + d + S.dYcm, 20, 4 + d + S.dYcm, green);
      Picture4->Line(0, 4 - d + S.dYcm, 20, 4 - d + S.dYcm, green);
    }
  }
  return true;
}

void Form10::Command4_Click() { S.StopFlag = 1; }

void Form10::Command5_Click() {
  S.StopFlag = 0;
  ProcessObservations();
}

void Form10::Command6_Click() {
  S.StopFlag = 1;
  ProcessObservations();
}

// ---- The loop -----------------------------------------------------------------------------

bool Form10::ProcessObservations() {
  // The good copy of a run goes on in the file of its start, which may since be the input.
  if (GoodCopyOverwritesInput(ObsWin().GoodFilePath)) return false;
  ++ObsWin().RunDepth;
  struct Depth {
    ~Depth() { --ObsWin().RunDepth; }
  } depth;
  try {
    RunLoop();
  } catch (const std::exception& e) {
    // A table pass may fail between its date display and the restoring of the user's calendar.
    S.CalendarMode = S.CalendarModeSaved;
    S.Hour0 = S.HoursSaved;
    MsgBox(FailureMessage(e, "Ошибка решения уравнений"), vbOKOnly, kTitle70);
    return false;
  }
  return true;
}

bool Form10::StillOpen() const { return Forms::Find(kName) == this; }

void Form10::ShowDateText(int32_t year, int32_t month, double day) {
  DayFractionToHMS(day);
  const bool bc = year < 1;
  const int32_t shown = bc ? 1 - year : year;
  SetTextMade(Text58, [h = S.HMSh, m = S.HMSm, d = Fix(day), month, shown, bc] {
    return Format(h, "00") + ":" + Format(m, "00") + " - " + Format(d, "00") + "." + Format(month, "00") + "." +
           CStr(shown) + " года " + (bc ? "до н.э." : "н.э.");
  });
}

void Form10::PlotPoint(double x, double y, const QColor& c) { Picture4->PSet(x, y, c); }

void Form10::ReadLoopSettings() {
  S.CurrentStep = CDbl(Text18);
  // The dates of a table are stepped until their year passes the end year: a step of 0 or
  // below never gets there.
  if (Value(Option1) && !(S.CurrentStep > 0)) Raise(kErrInvalidCall, "the step does not lead to the end year");
  S.DevLimit = CDbl(Text50);
  S.PauseMs = CDbl(Text17);
  S.MT = CDbl(Text6);
  S.MAlfa = CDbl(Text19);
  S.MdAlfa = CDbl(Text20);
  S.Mx = CDbl(Text49);
}

void Form10::RunLoop() {
  QPointer<Form10> self(this);
  ObsWindowState& w = ObsWin();
  SteppingDisplay display(this);
  for (;;) {
    const bool table = Value(Option1);
    const int32_t ipl = S.Ipl;
    // Whether this pass compares a date, and whether it took one (then the boxes are read
    // again at its end).
    bool compare = false, tookDate = true;
    int32_t passYear = 0;

    if (table) {
      S.JD = w.JDint + w.JDfrac + S.CurrentStep;
      w.JDint = CLng(Fix(S.JD));
      w.JDfrac = S.JD - w.JDint;
      S.CalendarMode = 0;
      S.Hour0 = 0;
      JdToDmy(S.JD);
      ShowDateText(S.CalYear, S.CalMonth, S.CalDay);
      S.CalendarMode = S.CalendarModeSaved;
      S.Hour0 = S.HoursSaved;
      JdToDmy(S.JD);
      SetNumber(Text4, S.CalYear);
      SetNumber(Text3, S.CalMonth);
      SetNumber(Text2, S.CalDay);
      // The table is read in the local time of its meridian.
      NormalizeDate(S.CalDay + S.ObsL / 15 / 24, S.CalMonth, S.CalYear);
      S.CurYear = S.CalYear;
      S.CurMonth = S.CalMonth;
      S.CurDay = S.CalDay;
      passYear = S.CalYear;
      S.JDut = S.JD;
      const TableResult r = EvaluateAncientTable(Value(Check19) == 1);
      w.LNab = S.Lobj[ipl];
      w.BNab = S.Bobj[ipl];
      // A table that failed or gives nothing for the body has no observation for this date.
      compare = r == TableResult::BodyRead;
    } else {
      RecordStatus r;
      for (;;) {
        r = ReadObservationRecord(Criterion());
        if (r == RecordStatus::ReadError) break;
        NormalizeDate(S.CurDay, S.CurMonth, S.CurYear);
        SetNumber(Text4, S.CalYear);
        SetNumber(Text3, S.CalMonth);
        SetNumber(Text2, S.CalDay);
        S.JD = DmyToJd(S.CalDay, S.CalMonth, S.CalYear);
        if (S.JD < S.JDepoch && r != RecordStatus::EndOfData) continue;
        break;
      }
      if (r == RecordStatus::ReadError) {
        // A record that could not be decoded is no observation.
        tookDate = false;
      } else {
        ShowDateText(S.CalYear, S.CalMonth, S.CalDay);
        w.LNab = S.Lobj[ipl];
        w.BNab = S.Bobj[ipl];
        if (S.EndOfDataFlag == 1)
          tookDate = false;
        else
          compare = true;
      }
    }

    if (compare) {
      // B. Common preparation.
      SetNumber(Text5, S.JD);
      SetNumber(Text63, w.LNab);
      SetNumber(Text64, w.BNab);
      S.X[0] = S.Y[0] = S.Z[0] = 0;
      S.VX[0] = S.VXsys;
      S.VY[0] = S.VYsys;
      S.VZ[0] = S.VZsys;
      S.JDut = S.JD;
      SetNumber(Text5, Fix6(S.JD));

      // C. Apparent place; an invisible date is not compared.
      if (ComputeApparentPlace(PlaceOptions(), *this)) {
        auto x = [] { return Div(Div(S.JD - S.JDepoch, 365.25), S.MT); };
        // D. Comparison.
        SetNumber(Text37, Fix6(S.Lobj[ipl]));
        SetNumber(Text39, Fix6(S.Bobj[ipl]));
        w.LRas = S.Lobj[ipl];
        w.BRas = S.Bobj[ipl];
        w.XRas = S.X[ipl];
        w.YRas = S.Y[ipl];
        w.ZRas = S.Z[ipl];
        if (Value(Check13)) WriteRasObservationLine(ReportNumber(), w.LNab, w.BNab);
        w.dL = FoldJumpAcrossZero(w.LRas - w.LNab);
        w.dB = FoldJumpAcrossZero(w.BRas - w.BNab);
        SphericalToCartesian(static_cast<int16_t>(ipl), w.LNab, w.BNab, S.Rgeo);
        const double dx = S.X[ipl] - w.XRas, dy = S.Y[ipl] - w.YRas, dz = S.Z[ipl] - w.ZRas;
        S.dX12[ipl][ipl] = dx;
        S.dY12[ipl][ipl] = dy;
        S.dZ12[ipl][ipl] = dz;
        w.dR = std::sqrt(dx * dx + dy * dy + dz * dz) / S.MK;
        const bool showL = Value(Check11) == 1, showB = Value(Check12) == 1;
        if (Value(Check1)) {
          if (showL) PlotPoint(x(), Div(w.LRas, S.MAlfa) + S.dYcm, RGB(0, 0, 255));
          if (showB) PlotPoint(x(), Div(w.BRas, S.MAlfa) + S.dYcm, RGB(50, 0, 200));
        }
        if (Value(Check9)) {
          if (showL) PlotPoint(x(), Div(w.LNab, S.MAlfa) + S.dYcm, RGB(220, 250, 0));
          if (showB) PlotPoint(x(), Div(w.BNab, S.MAlfa) + S.dYcm, RGB(220, 250, 0));
        }

        // E. Geocentric picture and the classes.
        if (!Value(Check4) && Value(Option8)) {
          const double T = (S.JD - S.J2000) / 36525;
          S.BodyIndex = static_cast<int16_t>(ipl);
          if (!table) {
            EquatorialToEcliptic(T);
            RelativeSpherical(3, static_cast<int16_t>(ipl));
            w.LNab = S.AlfaEclip[ipl];
            w.BNab = S.BettaEclip;
          }
          S.X[ipl] = w.XRas;
          S.Y[ipl] = w.YRas;
          S.Z[ipl] = w.ZRas;
          if (!table) {
            EquatorialToEcliptic(T);
            RelativeSpherical(3, static_cast<int16_t>(ipl));
          }
          for (int b : {0, 3, static_cast<int>(ipl)}) {
            S.BodyIndex = static_cast<int16_t>(b);
            DrawTrajectoryPicture1();
          }
          if (Value(Check5)) {
            S.BodyIndex = static_cast<int16_t>(ipl);
            DrawSightLinePicture1();
          }
        }
        if (Value(Check21)) ClassifyDeviations(w.dL, w.dB, w.dR);

        // F. Filter and kept point.
        bool keep = true;
        if (Value(Check20)) {
          keep = (Value(Option17) && w.dR < S.DevLimit) || (Value(Option18) && std::fabs(3600 * w.dL) < S.DevLimit);
        }
        if (!keep) {
          if (Value(Check22)) AppendBadDataLine(ReportNumber(), w.dL, w.dB, w.dR);
          if (Value(Option17) && Value(Check14))
            Picture4->Circle(x(), Div(w.dR, S.Mx) + S.dYcm, 0.15, RGB(0, 0, 200));
          else if (Value(Option18) && Value(Check10))
            Picture4->Circle(x(), Div(3600 * w.dL, S.MdAlfa) + 4 + S.dYcm, 0.15, RGB(200, 0, 0));
        } else {
          AccumulateKeptPoint(S.JD, w.dL, w.dB, w.dR, showL, showB);
          const double n = S.PointCount;
          SetNumber(Text23, S.PointCount);
          SetNumber(Text60, S.PlusCount);
          SetNumber(Text78, S.PointCount - S.PlusCount);
          SetNumber(Text15, Fix6(w.dR));
          if (Value(Check14)) PlotPoint(x(), Div(w.dR, S.Mx) + S.dYcm, RGB(0, 0, 200));
          SetNumber(Text7, Fix6(w.dL));
          SetNumber(Text9, Fix6(S.SumdL / n));
          SetNumber(Text8, Fix6(w.dB));
          SetNumber(Text10, Fix6(S.SumdB / n));
          if (Value(Check10)) {
            if (showL) PlotPoint(x(), Div(3600 * w.dL, S.MdAlfa) + 4 + S.dYcm, RGB(255, 0, 0));
            if (showB) PlotPoint(x(), Div(3600 * w.dB, S.MdAlfa) + 4 + S.dYcm, RGB(0, 130, 100));
          }
          if (Value(Check34)) {
            if (showL) PlotPoint(x(), Div(3600 * S.SumdL / n, S.MdAlfa) + 4 + S.dYcm, RGB(250, 220, 0));
            if (showB) PlotPoint(x(), Div(3600 * S.SumdB / n, S.MdAlfa) + 4 + S.dYcm, RGB(200, 200, 0));
          }
          // Statistics of the experiment, shown and plotted before its criterion and the weight
          // of the point, whose division fails on a criterion of 0.
          const int u = S.CurrentRun;
          const bool rms = Value(Check7) == 1;
          ExperimentStatistics(u);
          const auto& st = w.ObsDevStat;
          const int s = rms ? 2 : 1;
          SetNumber(Text13, Fix6(st[1][s][u]));
          SetNumber(Text11, Fix6(st[2][s][u] / 3600));
          SetNumber(Text12, Fix6(st[3][s][u] / 3600));
          if (Value(Check6)) PlotPoint(x(), Div(st[1][s][u], S.Mx) + S.dYcm, Qt::black);
          if (Value(Check35)) {
            if (showL) PlotPoint(x(), Div(st[2][s][u], S.MdAlfa) + S.dYcm, Qt::black);
            if (showB) PlotPoint(x(), Div(st[3][s][u], S.MdAlfa) + S.dYcm, RGB(220, 220, 0));
          }
          ExperimentCriterionAndWeight(u, rms, Criterion(), Value(Check26) == 1 && S.SourceKind == "Obs");
          SetNumber(Text29, Fix6(PointWeight()));
          if (Value(Check22)) AppendLine(w.GoodFilePath, S.ObsLine);
        }
      }
    }

    // G. Settings typed during the run take effect from the next pass.
    if (tookDate) ReadLoopSettings();

    // H. End of the pass: shown when due, and always before a pause and at the end. A table
    // pass takes the office engine's time, far more than drawing it: every one is drawn.
    const bool stopped = S.StopFlag == 1;
    const bool ended = table ? passYear > S.YearEnd : S.EndOfDataFlag == 1;
    const bool pause = !stopped && Value(Check28);
    display.EndPass(pause || stopped || ended, Value(Check2) == 1 || table);
    if (stopped) return;
    if (pause) Sleep(std::max<int32_t>(0, CLng(S.PauseMs)));
    if (ended) {
      // Outside a plan the file is made ready for the next "Начать"; a plan rewinds it itself.
      if (!table && S.CurrentRun == 0) RewindObservatoryFile();
      return;
    }
    const int open = DoEvents();
    if (open == 0 || !self || !self->StillOpen()) return;
  }
}

// ---- What the apparent-place chain shows and draws -----------------------------------------

void Form10::ShowDeltaT(double seconds) { SetNumber(Text40, Fix6(seconds)); }

void Form10::ShowRow(PlaceRow row, double L, double B) {
  QLineEdit* boxes[7][2] = {{Text21, Text22}, {Text31, Text41}, {Text32, Text42}, {Text33, Text43},
                            {Text34, Text44}, {Text35, Text45}, {Text36, Text38}};
  const int r = static_cast<int>(row);
  SetNumber(boxes[r][0], Fix6(L));
  SetNumber(boxes[r][1], Fix6(B));
}

void Form10::Trace(const char* label) { WriteRasDataLine(ReportNumber(), label); }

void Form10::HeliocentricPicture() {
  const double ds = S.DrawScale;
  S.BodyIndex = 0;
  Later([this, x = S.X[0], y = S.Y[0], ds] {
    const QColor sun = RGB(240, 240, 0);
    Picture3->FillStyle = 0;
    Picture3->FillColor = sun;
    Picture3->Circle(Div(x, ds), Div(y, ds), 0.2, sun);
  });
  const int16_t ipl = static_cast<int16_t>(S.Ipl);
  for (int16_t b : {int16_t{3}, ipl}) {
    S.BodyIndex = b;
    DrawTrajectoryPicture3();
  }
  if (Value(Check5)) {
    for (int16_t b : {int16_t{0}, ipl}) {
      S.BodyIndex = b;
      DrawRayPicture3();
    }
  }
  Later([x = S.X[3], y = S.Y[3], z = S.Z[3], ds] {
    ObsWindowState& w = ObsWin();
    w.Xluch[3] = Div(x, ds);
    w.Yluch[3] = Div(y, ds);
    w.Zluch[3] = Div(z, ds);
  });
}

void Form10::HorizonView() { DrawHorizonView(); }

void Form10::AberrationPoint(double x, double y, int r, int g, int b) { PlotPoint(x, y, RGB(r, g, b)); }

// ---- "++Статистика" ------------------------------------------------------------------------

void Form10::PrintAt(PictureBox* p, double x, double y, const std::string& text) {
  p->CurrentX = x;
  p->CurrentY = y;
  p->Print(text);
}

void Form10::Command15_Click() {
  TrapNamingFile("Введите правильно масштаб", kTitle70, [&] {
    const double s = ObsWin().HistogramScale = CLng(Text(Text49));
    const auto& c = S.ClassCounts;
    PrintAt(Picture1, 0, 8, "dLpl");
    for (int i = 1; i <= 19; ++i) Picture1->Line(i - 11, 3 * Div(c[i - 1], s) - 10, i - 10, 3 * Div(c[i], s) - 10);
    PrintAt(Picture3, 0, 8, "dBpl");
    for (int i = 21; i <= 39; ++i) Picture3->Line(i - 31, 3 * Div(c[i - 1], s) - 10, i - 30, 3 * Div(c[i], s) - 10);
    PrintAt(Picture4, 10, 6, "dRpl");
    for (int i = 41; i <= 59; ++i) Picture4->Line(i - 41, Div(c[i - 1], s), i - 40, Div(c[i], s));
    if (!Value(Check21)) return;
    const DataPath path{"Dat", "Stat" + S.SourceName + std::to_string(S.Ipl) + "_" + ReportNumber() + ".txt"};
    // The report is made whole before the file is written; a report that cannot be made
    // leaves the file empty, never half-written.
    std::string text;
    bool made = true;
    try {
      text = StatReportText();
    } catch (const std::exception&) {
      made = false;
    }
    DataTextWriter out(path.Full());
    if (made) out.PrintLine(text);
    out.Commit();
    if (!made) Raise(kErrDivisionByZero, "no kept point");
  });
}

}  // namespace orv
