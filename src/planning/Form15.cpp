/*
 * Drives the plan of experiments that optimises the gravity factors of the model, step by step as
 * the buttons are numbered. Form_Load builds the first plan. Later steps load or save the plan
 * file, load observed secular shifts and run the plan series on the modelling window. They then
 * compute the criterion, fit the regression, solve for the optimum and draw response curves, all
 * through the shared state S. A series runs one experiment at a time: StartNextPlanRun fires the
 * modelling window's trigger, the run reports into the hidden Text3, and Text3_Change queues the
 * next run. The flags seriesOn_, runInProgress_ and nextQueued_ keep a run that did not report
 * from moving the series on.
 */
#include "planning/Form15.h"

#include <QPointer>
#include <QTimer>
#include <cmath>

#include "core/state.h"
#include "planning/control_array_gui.h"
#include "planning/criterion.h"
#include "planning/plan_builder.h"
#include "planning/plan_file.h"
#include "planning/plan_series.h"
#include "planning/regression_picture_gui.h"
#include "planning/regression_text.h"
#include "planning/shift_listing.h"
#include "planning/six_decimals.h"
#include "platform/datatext.h"
#include "platform/errors.h"
#include "platform/events.h"
#include "platform/messages.h"
#include "platform/numtext.h"
#include "platform/paths.h"
#include "platform/stages.h"
#include "simulator/force_law.h"
#include "simulator/options_watch_gui.h"
#include "stats/plan.h"
#include "stats/regression.h"

namespace orv {

namespace {
constexpr const char* kTitle = "Orvena7m";
constexpr const char* kTitle7 = "Orvena7";

// Index 0 is empty so that the seven factor rows are numbered 1..7, the same as Check3, Text11 and
// the other row arrays.
const char* const kRowLabels[8] = {"",         "X1=VX, км/с", "X2=VY, км/с", "X3=VZ, км/с", "X4=Vgr, Vsv",
                                   "X5=kPgr1", "X6=m0/m5",    "X7=m0/m2"};
// Planets are indexed 1..10 to match Check1 and the planet number passed to the shift files; entry
// 0 is never shown.
const char* const kPlanets[11] = {"",       "Меркурий", "Венера", "Земля",  "Марс", "Юпитер",
                                  "Сатурн", "Уран",     "Нептун", "Плутон", "Ксена"};
// Orbit parameters are indexed 1..6 to match Check2 and the params flags passed to ModelCriterion.
const char* const kParameters[7] = {"",
                                    "Перигелию",
                                    "Узлу восхождения",
                                    "Углу наклона",
                                    "Эксцентриситету",
                                    "Большой оси эллипса",
                                    "Угловой скорости"};

// The row of run u in the printed plan table.
double RunRowY(int u) { return S.PicHeight - 19.5 - u / 2.0; }

// Looks up a control of the modelling window "Form2" by its name, typed as W, so this window can
// set that window's boxes and options directly.
template <class W>
W* Form2Control(const char* name) {
  return ControlOf<W>("Form2", name);
}
}  // namespace

ORV_REGISTER_FORM(Form15);

// The whole layout is built in the constructor, so every control pointer is set before Form_Load
// or any click handler runs.
Form15::Form15() : VbForm(kName, "Оптимизация скорости гравитации      Orvena7m - форма 15") { BuildControls(); }

void Form15::BuildControls() {
  QWidget* w = this;
  resize(1348, 676);

  // The view holds a drawing of 32 units whole.
  Graph = std::make_unique<GraphPicture>(w, 8, 8, 798, 315);
  // Picture1 is the graph's drawing surface; all PrintAt, PrintNumberAt and Circle output of the
  // steps goes there.
  Picture1 = Graph->Picture1;

  // Factor table.
  NewLabel(w, "Label31", "нулевые уровни, интервалы варьирования и оптимальные значения факторов (параметров)",
           {8, 346, 780, 20});
  // Each row sits 27 pixels below the previous one, so row 3 is at y = 424. Only the first four
  // factors start checked, which gives a 4-factor plan at load. Text13 shows the level a run uses,
  // and Text14/Text15 show the optimum in coded and natural units.
  for (int i = 1; i <= 7; ++i) {
    const int y = 370 + (i - 1) * 27;
    Check3[i] = NewCheck(w, Indexed("Check3", i), "Check3", i <= 4, {8, y, 70, 22});
    NewLabel(w, Indexed("LabelFactor", i), kRowLabels[i], {80, y, 100, 22});
    Text11[i] = NewTextBox(w, Indexed("Text11", i), "0", {182, y, 96, 22});
    NewLabel(w, Indexed("LabelPlusMinus", i), "+/-", {281, y, 24, 22});
    Text12[i] = NewTextBox(w, Indexed("Text12", i), "1", {306, y, 80, 22});
    NewLabel(w, Indexed("LabelEquals", i), " =", {388, y, 20, 22});
    Text13[i] = NewTextBox(w, Indexed("Text13", i), "1", {410, y, 96, 22});
    NewLabel(w, Indexed("LabelOpt", i), QString("X%1opt=").arg(i), {510, y, 52, 22});
    Text14[i] = NewTextBox(w, Indexed("Text14", i), "0", {564, y, 96, 22});
    Text15[i] = NewTextBox(w, Indexed("Text15", i), "0", {664, y, 120, 22});
  }

  // Steps 1 and 2.
  const int x = 830;
  Command5 = NewButton(w, "Command5", "1-Создать план", {x, 8, 200, 26});
  auto* kind = NewFrame(w, "Frame1", "", {x + 210, 2, 150, 34});
  Option1 = NewOption(kind, "Option1", "Orto", true, {8, 10, 64, 20});
  Option2 = NewOption(kind, "Option2", "Roto", false, {76, 10, 64, 20});
  Command14 = NewButton(w, "Command14", "2-Загрузить параметры плана №", {x, 40, 270, 26});
  Text4 = NewTextBox(w, "Text4", "1", {x + 274, 42, 44, 22});
  Command12 = NewButton(w, "Command12", "Сохранить", {x + 324, 40, 110, 26});

  // Step 3.
  Command4 = NewButton(w, "Command4", "3-Загрузить наблюдаемые вековые смещения параметров орбит планет",
                       {x, 72, 512, 26});
  Frame5 = NewFrame(w, "Frame5", "", {x, 100, 260, 34});
  Option9 = NewOption(Frame5, "Option9", "New", false, {8, 10, 70, 20});
  Option11 = NewOption(Frame5, "Option11", "JPL", false, {90, 10, 70, 20});
  Option12 = NewOption(Frame5, "Option12", "Qel", true, {172, 10, 70, 20});

  // Steps 4-1 and 4-2.
  Command8 = NewButton(w, "Command8", "4-1-Выполнить на математической модели (форма2) эксперименты с №",
                       {x, 140, 512, 26});
  NewLabel(w, "LabelFrom", "с №", {x, 170, 30, 22});
  Text5 = NewTextBox(w, "Text5", "1", {x + 32, 170, 50, 22});
  NewLabel(w, "LabelTo", "по №", {x + 90, 170, 36, 22});
  Text6 = NewTextBox(w, "Text6", "1", {x + 128, 170, 50, 22});
  Command10 = NewButton(w, "Command10", "4-2- Рассчитать критерий оптимизации по данным", {x, 198, 334, 26});
  auto* source = NewFrame(w, "Frame6", "", {x + 340, 192, 172, 34});
  Option5 = NewOption(source, "Option5", "теста", false, {8, 10, 80, 20});
  Option6 = NewOption(source, "Option6", "модели", true, {92, 10, 76, 20});

  auto* planets = NewFrame(w, "Frame2", "и использовать планеты", {x, 230, 512, 72});
  for (int p = 1; p <= 10; ++p)
    Check1[p] = NewCheck(planets, Indexed("Check1", p), kPlanets[p], p == 1,
                         {8 + ((p - 1) % 5) * 100, 20 + ((p - 1) / 5) * 24, 96, 22});
  auto* params = NewFrame(w, "Frame3", "для модели критерий по", {x, 306, 512, 72});
  // Three parameters per line, 166 pixels apart; only the first starts checked.
  for (int j = 1; j <= 6; ++j)
    Check2[j] = NewCheck(params, Indexed("Check2", j), kParameters[j], j == 1,
                         {8 + ((j - 1) % 3) * 166, 20 + ((j - 1) / 3) * 24, 164, 22});
  auto* forms = NewFrame(w, "Frame4", "критерий брать как", {x, 382, 512, 42});
  Option18 = NewOption(forms, "Option18", "Y", false, {8, 18, 100, 20});
  Option19 = NewOption(forms, "Option19", "dY", false, {120, 18, 100, 20});
  Option20 = NewOption(forms, "Option20", "dY^2", false, {232, 18, 100, 20});
  // Abs(dY) is the default criterion form; CriterionFormChosen passes only the first three
  // options, so this one is the case where all three are off.
  Option21 = NewOption(forms, "Option21", "Abs(dY)", true, {344, 18, 100, 20});

  // Steps 5 to 8.
  Command1 = NewButton(w, "Command1", "5- Найти коэффициенты уравнения регрессии", {x, 432, 330, 26});
  Command7 = NewButton(w, "Command7", "6- Оптимизировать параметры", {x, 462, 330, 26});
  Command9 = NewButton(w, "Command9", "7- задать X0(i) = X(i)opt", {x, 492, 330, 26});
  Command13 = NewButton(w, "Command13", "8- Построить графики", {x, 522, 330, 26});
  Check4 = NewCheck(w, "Check4", "+X(i)=X(i)opt", false, {x + 340, 524, 150, 22});
  Check5 = NewCheck(w, "Check5", "kPgr2=0", false, {x + 340, 434, 150, 22});
  NewLabel(w, "Label1", "М, ед/см", {x + 340, 462, 70, 22});
  Text2 = NewTextBox(w, "Text2", "1", {x + 412, 462, 100, 22});
  NewLabel(w, "Label2", "Ymin", {x + 340, 492, 70, 22});
  Text1 = NewTextBox(w, "Text1", "1", {x + 412, 492, 100, 22});

  Command6 = NewButton(w, "Command6", "Весовые коэффициенты и данные моделирования *", {x, 560, 370, 26});
  Command15 = NewButton(w, "Command15", "Файлы*", {x + 380, 560, 132, 26});
  Command16 = NewButton(w, "Command16", "Очистить", {x, 594, 200, 26});
  Command3 = NewButton(w, "Command3", "Закрыть форму", {x + 312, 594, 200, 26});

  // Target of the modelling window's report; never shown.
  Text3 = NewTextBox(w, "Text3", " Сюда приходят \r\n  сообщения с \r\n     формы 2", {8, 640, 100, 22});
  Text3->setVisible(false);

  OnClick(Command1, [this] { Command1_Click(); });
  OnClick(Command3, [this] { Command3_Click(); });
  OnClick(Command4, [this] { Command4_Click(); });
  OnClick(Command5, [this] { Command5_Click(); });
  OnClick(Command6, [this] { Command6_Click(); });
  OnClick(Command7, [this] { Command7_Click(); });
  OnClick(Command8, [this] { Command8_Click(); });
  OnClick(Command9, [this] { Command9_Click(); });
  OnClick(Command10, [this] { Command10_Click(); });
  OnClick(Command12, [this] { Command12_Click(); });
  OnClick(Command13, [this] { Command13_Click(); });
  OnClick(Command14, [this] { Command14_Click(); });
  OnClick(Command15, [this] { Command15_Click(); });
  OnClick(Command16, [this] { Command16_Click(); });
  OnChange(Text3, [this] { Text3_Change(); });
  // Clicks keep the shared test and Roto flags in step with the options; Form_Load copies the
  // starting state, because setting an option in code does not run these handlers.
  OnClick(Option5, [] { S.PlanTestOption = 1; });
  OnClick(Option6, [] { S.PlanTestOption = 0; });
  OnClick(Option1, [] { S.PlanRotoOption = 0; });
  OnClick(Option2, [] { S.PlanRotoOption = 1; });
}

// Puts every box back to its starting value and clears ObsShiftsLoaded, so the model criterion
// refuses to run until step 3 has loaded observations here.
void Form15::Form_Load() {
  S.PlanTestOption = Value(Option5) ? 1 : 0;
  S.PlanRotoOption = Value(Option2) ? 1 : 0;
  for (QLineEdit* box : {Text1, Text2, Text4, Text5, Text6}) SetText(box, "1");
  for (int i = 1; i <= 7; ++i) {
    SetText(Text11[i], "0");
    SetText(Text12[i], "1");
    SetText(Text13[i], "1");
    SetText(Text14[i], "0");
    SetText(Text15[i], "0");
  }
  ObsShiftsLoaded = 0;
  // lastRun_ is restored from the shared value that Command8_Click stores, so a reopened window
  // keeps the last run number of the series.
  lastRun_ = S.LastRun;
  // The plan is built at load, so every later step has a factor list, run count and design matrix
  // to work on.
  Command5_Click();
}

// ---- Step 1: the plan ----------------------------------------------------------------------

void Form15::Command5_Click() {
  // Offers all 7 rows, takes those whose Check3 is checked, and chooses kind 2 for Roto or 1 for
  // Orto. A false result means the checked count fell outside the 2 to 6 the message names.
  if (!SetPlanFactors(
          7, [this](int i) { return Value(Check3[i]) == 1; }, Value(Option2) ? 2 : 1)) {
    MsgBox("К-во факторов должно быть от 2 до 6", vbOKOnly, kTitle7);
    return;
  }
  // The plan procedures cannot fail on 2 to 6 factors with the start-up sign strings; should
  // they, the message stops the creation before anything is drawn from a half-built plan.
  if (!Trap("Ошибка при составление плана", kTitle, [] {
        PlanCentrePoints();
        BuildPlanMatrix();
        RotatablePlanConstants();
      }))
    return;
  const int k = S.FactorCount;
  // The picture grows with the square of the factors beyond three: k = 3 gives 58, k = 5 gives 58
  // + 16 = 74 and k = 6 gives 58 + 36 = 94; six factors also widen it to 42.
  S.PicHeight = 58 + (k > 3 ? 4 * (k - 3) * (k - 3) : 0);
  S.PicWidth = k > 5 ? 42 : 32;
  // The last experiment of a series defaults to the whole plan.
  SetText(Text6, CStr(S.RunCount));
  Graph->DrawGraphAxes(GraphPicture::Grid::Optimisation);

  PrintAt(Picture1, 0, S.PicHeight - 19,
          "Номер эксперимента, уровни плана и значение критерия (экспериментальное и расчетное)");
  for (int u = 1; u <= S.RunCount; ++u) {
    PrintNumberAt(Picture1, 0, RunRowY(u), u);
    // Factor j is printed in column j + 1, truncated toward zero to two decimals: a level of
    // -1.215 shows as -1.21.
    for (int j = 1; j <= k; ++j) PrintNumberAt(Picture1, j + 1, RunRowY(u), Fix(100 * S.DesignMatrix[j][u]) / 100);
  }
  // The criterion column comes right after the k factor columns; CriterionOutput prints one column
  // to its right and the regression fit five.
  S.CriterionColumnX = k + 2;
  // Ytext is the row just below the last run, the same as RunRowY(RunCount + 1); the regression
  // and optimum listings are placed from it.
  S.Ytext = S.PicHeight - 19.5 - (S.RunCount + 1) / 2.0;
}

// ---- Step 2 and "Сохранить": the plan file --------------------------------------------------

void Form15::Command14_Click() {
  // The callback stores the plan number the file gives; on failure the boxes keep their values.
  if (!LoadTypedPlanFile(Text(Text4), kTitle, [](int16_t n) { S.PlanNumber = n; })) return;

  for (int i = 1; i <= 7; ++i) {
    SetText(Text11[i], SixDecimals(S.ZeroLevel[i]));
    SetText(Text12[i], CStr(S.VariationInterval[i]));
    SetText(Text14[i], CStr(S.Xopt[i]));
    SetText(Text15[i], SixDecimals(S.XoptNat[i]));
    // Text13 shows the zero level for unchecked rows and zero level plus interval for checked
    // ones.
    SetText(Text13[i], SixDecimals(S.ZeroLevel[i]));
    if (Value(Check3[i]) == 1) SetText(Text13[i], SixDecimals(S.ZeroLevel[i] + S.VariationInterval[i]));
  }
  std::string text = S.PlanTitleLines[1] + "\r\n" + S.PlanTitleLines[2];
  for (const std::string& line : PlanFactorListing()) text += "\r\n" + line;
  text += "\r\n\r\n" + S.PlanTitleLines[3];
  for (const std::string& line : PlanWeightListing()) text += "\r\n" + line;
  PrintAt(Picture1, 1.6, S.PicHeight - 7, text + "\r\n");
}

void Form15::Command12_Click() {
  // Two stages, each with its own message: first the boxes are read into the shared arrays, then
  // the file is written from them under plan number n.
  Stages stages(kTitle);
  int16_t n = 0;
  stages.Run("Задайте правильно номер плана", [&] {
    n = WholeNumberPart(Text(Text4));
    S.PlanNumber = n;
    for (int i = 1; i <= 7; ++i) {
      S.ZeroLevel[i] = CDbl(Text(Text11[i]));
      S.VariationInterval[i] = CDbl(Text(Text12[i]));
      S.Xopt[i] = CDbl(Text(Text14[i]));
      S.XoptNat[i] = CDbl(Text(Text15[i]));
    }
  });
  // The file named in the message follows the number, e.g. plan 3 gives "\Plan3 \OrvenaPlan3.dat".
  const std::string N = CStr(n);
  stages.Run("Ошибка при записи данных в файл \\Plan" + N + " \\OrvenaPlan" + N + ".dat", [&] {
    WritePlanFile(n, PlanLevelsTitle(n), PlanKindLine(Value(Option2), S.FactorCount), kPlanWeightsTitle,
                  PlanFactorsInMemory());
  });
}

// ---- Step 3: observed shifts ------------------------------------------------------------------

void Form15::Command4_Click() {
  // The Qel choice is tested last, so it wins over JPL; NEW is used when neither of those two is
  // chosen.
  std::string folder = "NEW";
  if (Value(Option11)) folder = "JPL";
  if (Value(Option12)) folder = "Qel";
  const DataPath path = ObservedShiftPath(folder);
  Stages stages(kTitle);
  std::unique_ptr<DataTextReader> in;
  stages.Run("Не могу найти файл " + path.Display(), [&] { in = std::make_unique<DataTextReader>(path.Full()); });
  stages.Run("Ошибка при чтении данных из файла " + path.Display(), [&] {
    // The first line of the file is printed as the heading and the second is read and dropped
    // before the ten planet rows.
    PrintAt(Picture1, 1.6, S.PicHeight, in->InputTextLine());
    in->InputTextLine();
    PrintAt(Picture1, 0.2, S.PicHeight - 1, kObservedShiftColumns);
    // The shifts replace those in memory only once the whole table has been read.
    auto shifts = S.DNab;
    for (int i = 1; i <= 10; ++i) {
      // Each row is printed half a unit below the previous one, under the number the row carried.
      const int32_t number = ReadObservedShiftRow(*in, shifts[i]);
      PrintAt(Picture1, 0.5, S.PicHeight - 1 - i / 2.0, ObservedShiftLine(number, shifts[i]));
    }
    S.DNab = shifts;
    // Unlocks the model branch of Command10_Click.
    ObsShiftsLoaded = 1;
  });
}

// ---- Step 4-1: the plan series on the modelling window ---------------------------------------

void Form15::Command8_Click() {
  // A second start while runs are still going would interleave two series on the one modelling
  // window.
  if (SeriesRunning()) {
    MsgBox("Эксперименты плана уже выполняются", vbOKOnly, kTitle);
    return;
  }
  const bool prepared = Trap("Ошибка при выполнение плана", kTitle, [&] {
    // The last run is taken from Text6 and also kept in S.LastRun so Form_Load of a reopened
    // window restores it.
    lastRun_ = CInt(Text(Text6));
    S.LastRun = lastRun_;
    for (int i = 1; i <= 7; ++i) {
      S.ZeroLevel[i] = CDbl(Text(Text11[i]));
      S.VariationInterval[i] = CDbl(Text(Text12[i]));
    }
    FillOptimisationPlanValues();
    // Each plan factor's Text13 shows its value in the plan's final run.
    if (S.RunCount >= 1)
      for (int j = 1; j <= S.FactorCount; ++j) {
        const int f = S.FactorList[j];
        SetText(Element(Text13, f), CStr(S.PlanValues[f][S.RunCount]));
      }
    // The force law is Lienard-Wiechert unless factor 5 is left out of the plan and its zero level
    // is 0; then the series uses Newton's law.
    seriesKodPgr_ = KodPgrOf(ForceLaw::LienardWiechert);
    if (Value(Check3[5]) == 0 && S.ZeroLevel[5] == 0) seriesKodPgr_ = KodPgrOf(ForceLaw::Newton);
    ApplySeriesPresets();
    seriesPlan_ = WholeNumberPart(Text(Text4));
    // A test series that goes on past its first experiment appends to the results file it
    // has begun; one from the first experiment, or without a file, starts the file anew.
    const bool resumed = CInt(Text(Text5)) > 1 && NabPlanPath(S.FactorCount).Exists();
    // Header mark 88 marks a resumed series and 0 a new results file; the value is kept for every
    // run of the series.
    S.NabPlanHeaderMark = resumed ? 88 : 0;
    seriesHeaderMark_ = S.NabPlanHeaderMark;
    S.PlanNumber = seriesPlan_;
  });
  if (!prepared) return;
  // seriesOn_ is set only once preparation succeeded, so a failed start leaves no series to move
  // on.
  seriesOn_ = true;
  StartNextPlanRun();
}

// The modelling window as every run of the series needs it.
void Form15::ApplySeriesPresets() {
  const OptionsWatch watch;  // the series sets the retardation variant and the force law
  Forms::Show("Form2");
  // The instance is remembered so PrepareNextRun can tell when the modelling window was closed and
  // opened again.
  seriesForm2_ = Forms::Find("Form2");
  SetValue(Form2Control<QRadioButton>("Option3"), true);
  SetValue(Form2Control<QCheckBox>("Check3"), 0);
  SetValue(Form2Control<QCheckBox>("Check4"), 1);
  SetValue(Form2Control<QCheckBox>("Check20"), 1);
  SetValue(Form2Control<QCheckBox>("Check22"), 1);
  // Finite speed of gravity in every run: the start of a run takes RetardOn from the box.
  S.RetardOn = 1;
  SetValue(Form2Control<QCheckBox>("Check13"), 1);
  S.kodDX = 2;
  S.kodPgr = seriesKodPgr_;
  SetValue(Form2Control<QCheckBox>("Check14"), 1);
  SetValue(Form2Control<QCheckBox>("Check17"), 1);
  SetValue(Form2Control<QCheckBox>("Check12"), 0);
  SetValue(Form2Control<QCheckBox>("Check2"), 0);
}

// Returns false only when a step failed, after its message. When Text5 is past lastRun_, it
// returns true with nothing set, and StartNextPlanRun ends the series on that.
bool Form15::PrepareNextRun() {
  const OptionsWatch watch;  // each experiment sets the force-law coefficients
  return Trap("Ошибка при выполнение плана", kTitle, [&] {
    S.CurrentRun = CInt(Text(Text5));
    if (S.CurrentRun > lastRun_) return;
    const int u = S.CurrentRun;
    for (int i = 1; i <= 7; ++i) {
      // All seven rows are applied for run u, with the kPgr2=0 box telling each factor whether the
      // second coefficient is zeroed.
      ApplyFactorToModel(i, u, Value(Check5) == 1);
      SetText(Text13[i], CStr(S.PlanValues[i][u]));
    }
    Forms::Show("Form2");
    // A modelling window closed and opened again starts from its designer defaults; the run
    // is made as the series start set it up, and a test series keeps its results file.
    if (Forms::Find("Form2") != seriesForm2_) {
      ApplySeriesPresets();
      S.NabPlanHeaderMark = seriesHeaderMark_;
    }
    SetText(Form2Control<QLineEdit>("Text8"), CStr(S.CurrentRun));
    // Text8 gets the run number and Text35 gets the value of factor X4 in this run.
    SetText(Form2Control<QLineEdit>("Text35"), CStr(S.PlanValues[4][u]));
  });
}

// However a series ends, no later run counts as one of its experiments.
void Form15::EndSeries() {
  // The plan number is cleared too, so a run started by hand on the modelling window is not taken
  // as an experiment of the plan.
  seriesOn_ = false;
  nextQueued_ = false;
  S.PlanNumber = 0;
}

void Form15::StartNextPlanRun() {
  // Cleared first so only a report from the run started below can set it again.
  nextQueued_ = false;
  if (!seriesOn_) return;
  // If the registered window is no longer this one, it was closed or replaced, and the series
  // cannot go on here.
  if (Forms::Find(kName) != this) {
    EndSeries();
    return;
  }
  if (!PrepareNextRun()) {
    EndSeries();
    return;
  }
  if (S.CurrentRun > lastRun_) {
    EndSeries();
    // The sound plays only when the series has passed its last run.
    PlaySound(DataPath{"Arhiv", "Zvuk_end1.wav"}.Full());
    return;
  }
  QLineEdit* trigger = nullptr;
  if (!Trap("Ошибка при выполнение плана", kTitle, [&] { trigger = Form2Control<QLineEdit>("Text53"); })) {
    EndSeries();
    return;
  }
  // The whole run happens inside this write; its end reports into Text3.
  S.PlanNumber = seriesPlan_;
  // startedRun_ is the experiment Text3_Change counts from, and runInProgress_ tells it that a
  // report belongs to this series.
  startedRun_ = S.CurrentRun;
  runInProgress_ = true;
  // The run yields to the event loop, where this window may be closed and destroyed.
  QPointer<Form15> self(this);
  FireTrigger(trigger);
  // If the window was destroyed during the run, no member may be touched.
  if (!self) return;
  runInProgress_ = false;
  // A run that ended without a report was stopped, refused or failed: the series ends.
  if (!nextQueued_ && seriesOn_) EndSeries();
}

void Form15::Text3_Change() {
  // Only the end of a run this window's series started moves the series on.
  if (!runInProgress_ || !seriesOn_) return;
  // The series goes on from the experiment it started, whatever a plan procedure left in the
  // shared run counter during the run.
  SetText(Text5, CStr(static_cast<int64_t>(startedRun_ + 1)));
  // The plan number and header mark that the run leaves are carried to the next run, which
  // restores them before it starts.
  seriesPlan_ = S.PlanNumber;
  seriesHeaderMark_ = S.NabPlanHeaderMark;
  // The next experiment starts once the modelling window has finished this one, rather than
  // inside its report: the order of the runs and their results stay the same.
  nextQueued_ = true;
  // With this window as the context, the queued call is dropped if the window is destroyed before
  // the event loop reaches it.
  QTimer::singleShot(0, this, [this] {
    // "Остановить" on the modelling window between two experiments ends the series there.
    if (seriesOn_ && S.StopFlag == 1) {
      EndSeries();
      return;
    }
    StartNextPlanRun();
  });
}

void Form15::hideEvent(QHideEvent* e) {
  // Closing the window during a series ends the series: a window opened again starts from
  // its designer defaults and its own plan, which are not those of the series.
  if (seriesOn_ && Forms::Find(kName) != this) {
    EndSeries();
    PlaySound(DataPath{"Arhiv", "Zvuk_end1.wav"}.Full());
  }
  VbForm::hideEvent(e);
}

// ---- Step 4-2: the criterion ------------------------------------------------------------------

int Form15::CriterionFormChosen() const {
  return ChosenCriterionForm(Value(Option18), Value(Option19), Value(Option20));
}

void Form15::CriterionOutput() {
  // The criterion range spans ten picture units: Ymin 2 and Ymax 7 give MP 0.5, so a run with Y =
  // 4.5 is drawn 5 units up.
  S.MP = (S.Ymax - S.Ymin) / 10;
  SetText(Text2, SixDecimals(S.MP));
  SetText(Text1, SixDecimals(S.Ymin));
  for (int u = 1; u <= S.RunCount; ++u) {
    // Values are truncated to three decimals; run u is drawn at x = u / 2, so run 8 sits at x = 4.
    PrintNumberAt(Picture1, S.CriterionColumnX + 1, RunRowY(u), Fix(Finite(1000 * S.Yexp[u])) / 1000);
    Picture1->Circle(u / 2.0, CSng(Div(S.Yexp[u] - S.Ymin, S.MP)), 0.1, RGB(0, 0, 250));
  }
}

namespace {
void TrackRange(double y) {
  if (y > S.Ymax) S.Ymax = y;
  if (y < S.Ymin) S.Ymin = y;
}
}  // namespace

void Form15::Command10_Click() {
  // The bounds start from MK, so the criteria of the runs narrow them to their actual range; the
  // 28 regression coefficients b[0..27] are all reset to 1.
  S.Ymax = -S.MK;
  S.Ymin = S.MK * S.MK;
  for (int i = 0; i <= 27; ++i) S.b[i] = 1;
  const int form = CriterionFormChosen();

  if (Value(Option5)) {
    // The test branch uses coded units as natural ones, with zero levels 0 and intervals 1. Each
    // run feeds its design row into RegressionValue and turns the result Z[u] into a criterion
    // against Yopt.
    Trap("Ошибка при обработке данных", kTitle, [&] {
      for (int j = 1; j <= S.FactorCount; ++j) {
        const int f = S.FactorList[j];
        SetText(Element(Text11, f), "0");
        SetText(Element(Text12, f), "1");
        S.ZeroLevel[f] = 0;
        S.VariationInterval[f] = 1;
      }
      for (S.CurrentRun = 1; S.CurrentRun <= S.RunCount; ++S.CurrentRun) {
        const int u = S.CurrentRun;
        for (int j = 1; j <= S.FactorCount; ++j) S.X[j] = S.DesignMatrix[j][u];
        RegressionValue();
        S.Yexp[u] = TestCriterionValue(S.Z[u], S.Yopt, form);
        TrackRange(S.Yexp[u]);
      }
      CriterionOutput();
    });
  }

  if (Value(Option6)) {
    if (ObsShiftsLoaded == 0) {
      MsgBox("Загрузите данные наблюдений", vbOKOnly, kTitle7);
      return;
    }
    // The plan of the window's number: every run of a series clears the shared plan number.
    int16_t plan = 0;
    if (!Trap("Задайте правильно данные", kTitle7, [&] { plan = WholeNumberPart(Text(Text4)); })) return;
    std::array<bool, 11> planets{};
    std::array<bool, 7> params{};
    for (int p = 1; p <= 10; ++p) planets[p] = Value(Check1[p]) == 1;
    for (int j = 1; j <= 6; ++j) params[j] = Value(Check2[j]) == 1;
    // The message is built when it is needed, so it names the file that was being read when the
    // failure happened.
    Stages(kTitle7).Run([this] { return "Ошибка чтения данных из файла\r\n" + lastShiftPath_; },
                        [&] {
                          for (int p = 1; p <= 10; ++p) {
                            if (!planets[p]) continue;
                            const DataPath path = ModelShiftFilePath(plan, p);
                            lastShiftPath_ = path.Display();
                            DataTextReader in(path.Full());
                            // On a run-count mismatch the stage leaves after the message, before
                            // any criterion is computed or drawn.
                            if (!ReadShiftsForCriterion(in, p)) {
                              MsgBox("К-во экспериментов в плане не равно к-ву в файле \r\n" + lastShiftPath_,
                                     vbOKOnly, kTitle7);
                              return;
                            }
                          }
                          for (int u = 1; u <= S.RunCount; ++u) {
                            S.Yexp[u] = 0;
                            S.Yexp[u] = ModelCriterion(u, planets, params, form);
                            TrackRange(S.Yexp[u]);
                          }
                          CriterionOutput();
                        });
  }
}

// ---- Step 5: regression -----------------------------------------------------------------------

void Form15::Command1_Click() {
  Trap("Ошибка при рассчете коэффициентов", kTitle, [&] {
    RegressionCoefficients();
    PrintAt(Picture1, 15, S.Ytext - 0.5, "Номер коэффициента уравнения регрессии и его значение");
    // The fitted values are printed from Ytext downward, five columns past the criterion, row by
    // row with RunRowY.
    ShowRegressionFit(Picture1, S.Ytext - 1.5, S.CriterionColumnX + 5, RunRowY);
  });
}

// ---- Steps 6 and 7: the optimum ---------------------------------------------------------------

void Form15::Command7_Click() {
  Trap("Ошибка при решение системы линейных уравнений", kTitle, [&] {
    S.TextBuf = "Исходная система линейных уравнений и ее решение";
    PrintAt(Picture1, 1, S.Ytext - 0.5, S.TextBuf);
    PrintOptimumSystem(Picture1, S.Ytext);
    for (int i = 1; i <= S.FactorCount; ++i) {
      PrintAt(Picture1, 12, S.Ytext - 16.5 - i / 2.0, S.TxtLines[10 + i]);
      // Xopt and TxtLines are in plan-factor order, while the boxes are in row order: with factors
      // in rows 1, 3 and 5, Xopt[2] goes to row 3.
      const int f = S.FactorList[i];
      SetText(Element(Text14, f), SixDecimals(S.Xopt[i]));
      SetText(Element(Text15, f), SixDecimals(NaturalOptimum(i)));
    }
  });
}

void Form15::Command9_Click() {
  // The natural optimum becomes each row's zero level for the next plan; the text is copied as it
  // stands, with no conversion.
  for (int i = 1; i <= 7; ++i) SetText(Text11[i], Text(Text15[i]));
}

// ---- Step 8: response curves ------------------------------------------------------------------

void Form15::Command13_Click() {
  Trap("Ошибка при построение графиков\r\nПопробуйте увеличить масштаб", kTitle, [&] {
    // Scale and Ymin are read back from their boxes, so a changed scale takes effect here.
    S.MP = CDbl(Text(Text2));
    S.Ymin = CDbl(Text(Text1));
    // For each curve every plan factor is held at 0, or at its coded optimum when "+X(i)=X(i)opt"
    // is checked.
    DrawResponseCurves(Picture1, [&](int k) {
      for (int j = 1; j <= k; ++j) {
        S.X[j] = 0;
        if (Value(Check4) == 1) S.X[j] = CDbl(Text(Element(Text14, S.FactorList[j])));
      }
    });
  });
}

// ---- Small buttons ---------------------------------------------------------------------------

void Form15::Command6_Click() { Forms::Show("Form19"); }

void Form15::Command15_Click() {
  try {
    Forms::Show("Form9");
  } catch (const VbError&) {
    // The help window is not part of this program.
  }
}

// Clearing redraws the empty optimisation grid over the whole picture.
void Form15::Command16_Click() { Graph->DrawGraphAxes(GraphPicture::Grid::Optimisation); }

// Closing through Unload ends a running series through hideEvent, as the window is then no longer
// registered.
void Form15::Command3_Click() { Unload<Form15>(); }

}  // namespace orv
