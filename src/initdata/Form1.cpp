#include "initdata/Form1.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/angles.h"
#include "core/calendar.h"
#include "core/date_boxes_gui.h"
#include "core/startup.h"
#include "core/state.h"
#include "initdata/check_run_gui.h"
#include "initdata/com_tools.h"
#include "initdata/initial_state.h"
#include "initdata/loading.h"
#include "initdata/navigation_gui.h"
#include "initdata/orbit_file.h"
#include "platform/datatext.h"
#include "platform/errors.h"
#include "platform/numtext.h"
#include "platform/paths.h"
#include "platform/stages.h"

namespace orv {

namespace {
const char* const kBodyCaptions[Form1::kBodies] = {"Солнце", "Меркурий", "Венера", "Земля",  "Марс", "Юпитер",
                                                   "Сатурн", "Уран",     "Нептун", "Плутон", "Ксена"};
const char* const kRowCaptions[8] = {"", "AlfaL, град", "Rsr", "Wsr", "Eks", "Betta, град", "AlfaP", "AlfaU"};
}  // namespace

ORV_REGISTER_FORM(Form1);

Form1::Form1() : VbForm(kName, "Параметры объектов и начальные данные  Orvena7m4 - форма 1") { BuildControls(); }

void Form1::BuildControls() {
  resize(1360, 724);
  QWidget* w = this;

  // Picture of the bodies, its scale bar and the hidden refresh trigger.
  Picture1 = new PictureBox(w, "Picture1", 320, 352);
  Picture1->move(8, 8);
  Picture1->BackColor = Qt::black;
  Picture1->Cls();
  Label10 = NewLabel(w, "Label10", "масштаб изображения = ", {8, 362, 320, 18});
  HScroll1 = NewHScroll(w, "HScroll1", 1, 10000, 3000, {8, 382, 320, 16});
  Text28 = NewTextBox(w, "Text28", "Text28", {8, 458, 60, 20});
  Text28->setVisible(false);

  // Sources of the orbit parameters.
  auto* sources = NewFrame(w, "FrameSources", "Источник", {336, 4, 300, 162});
  Option4 = NewOption(sources, "Option4", "New0 (JD)", false, {8, 18, 140, 20});
  Option5 = NewOption(sources, "Option5", "JPL0 (J2000)", false, {150, 18, 140, 20});
  Option8 = NewOption(sources, "Option8", "Qel0 (J2000)", true, {8, 40, 140, 20});
  Option9 = NewOption(sources, "Option9", "параметры и данные JPL2 (J2000)", false, {8, 62, 285, 20});
  Option6 = NewOption(sources, "Option6", "параметры и данные из файла", false, {8, 84, 230, 20});
  Text23 = NewTextBox(sources, "Text23", "1", {240, 84, 50, 20});
  Option7 = NewOption(sources, "Option7", "параметры или данные с экрана", false, {8, 106, 285, 20});
  Command3 = NewButton(sources, "Command3", "Загрузить параметры на", {8, 130, 284, 24});

  Text32 = NewTextBox(w, "Text32", "1,5", {456, 182, 50, 20});
  Text33 = NewTextBox(w, "Text33", "1", {510, 182, 40, 20});
  Text34 = NewTextBox(w, "Text34", "1801", {554, 182, 60, 20});
  NewLabel(w, "LabelDmy", "день . месяц . год", {336, 182, 118, 20});
  NewLabel(w, "LabelJD", "JD", {336, 206, 30, 20});
  Text24 = NewTextBox(w, "Text24", "", {370, 206, 130, 20});
  Command17 = NewButton(w, "Command17", "G->J", {504, 206, 54, 22});
  Command18 = NewButton(w, "Command18", "J->G", {560, 206, 54, 22});

  NewLabel(w, "LabelMsol", "mSol, кг", {336, 232, 90, 20});
  Text25 = NewTextBox(w, "Text25", "", {430, 232, 184, 20});
  NewLabel(w, "LabelGamma", "gamma", {336, 254, 90, 20});
  Text26 = NewTextBox(w, "Text26", "", {430, 254, 184, 20});
  NewLabel(w, "LabelLae", "Lae, км", {336, 276, 90, 20});
  Text11 = NewTextBox(w, "Text11", "", {430, 276, 184, 20});

  Check3 = NewCheck(w, "Check3", "Земля-Луна, Ксена=Луна", false, {336, 300, 200, 20});
  Check4 = NewCheck(w, "Check4", "Bary3", false, {540, 300, 80, 20});
  Check6 = NewCheck(w, "Check6", "Bary", false, {540, 322, 80, 20});
  Command12 = NewButton(w, "Command12", "Рассчитать по параметрам орбит начальные данные", {8, 404, 320, 24});
  Command4 = NewButton(w, "Command4", "Сохранить данные в файле №", {8, 430, 320, 24});

  Frame1 = NewFrame(w, "Frame1", "Показавать на экране", {336, 346, 300, 66});
  Option2 = NewOption(Frame1, "Option2", "параметры орбит объектов", true, {8, 20, 280, 20});
  Option3 = NewOption(Frame1, "Option3", "начальные данные", false, {8, 42, 280, 20});

  // Centre-of-mass tools.
  Command15 = NewButton(w, "Command15", "Найти координаты ЦМ системы", {644, 8, 250, 24});
  Command2 = NewButton(w, "Command2", "ЦМ системы в начало координат", {644, 34, 250, 24});
  Command16 = NewButton(w, "Command16", "Найти по Vpl скорость Солнца Vsol", {644, 60, 250, 24});
  Check7 = NewCheck(w, "Check7", "ЦМ системы", false, {644, 86, 120, 20});

  // Orbit check of one body in the two-body problem.
  Command13 = NewButton(w, "Command13", "Проверить параметры орбиты и ошибку их определения", {644, 112, 370, 24});
  Command5 = NewButton(w, "Command5", "Остановить", {644, 138, 120, 24});
  Command6 = NewButton(w, "Command6", "Продолжить ", {768, 138, 120, 24});
  Command7 = NewButton(w, "Command7", "сделать NC0 шагов", {892, 138, 122, 24});
  Check5 = NewCheck(w, "Check5", "относительно ЦМ", false, {644, 164, 140, 20});
  Check1 = NewCheck(w, "Check1", "траектории", false, {790, 164, 110, 20});
  NewLabel(w, "LabelNC0", "NC0, шагов", {644, 188, 164, 20});
  Text29 = NewTextBox(w, "Text29", "1000", {810, 188, 70, 20});
  NewLabel(w, "LabelStep", "Шаг решения уравнений, с", {644, 210, 164, 20});
  Text30 = NewTextBox(w, "Text30", "3600", {810, 210, 70, 20});
  NewLabel(w, "LabelDiv", "/", {884, 210, 10, 20});
  Text31 = NewTextBox(w, "Text31", "100", {896, 210, 50, 20});
  NewLabel(w, "LabelDAlfa", "+/-dAlfa, град", {644, 232, 164, 20});
  Text10 = NewTextBox(w, "Text10", "1", {810, 232, 70, 20});
  Label13 = NewLabel(w, "Label13", "справочно T=", {644, 254, 370, 20});

  struct Result {
    QLineEdit** box;
    const char* name;
    const char* label;
  };
  const Result results[] = {
      {&Text13, "Text13", "Период обращения T"},
      {&Text22, "Text22", "2*pi*R0sr/V0sr="},
      {&Text14, "Text14", "Эксцентриситет Eks"},
      {&Text15, "Text15", "Vsr=(Vmax+Vmin)/2"},
      {&Text16, "Text16", "Rsr=(Lmax+Lmin)/2"},
      {&Text27, "Text27", "Wsr = Vsr / Rsr"},
      {&Text21, "Text21", "Перигелий AlfaP"},
      {&Text8, "Text8", "+/-, сек"},
      {&Text35, "Text35", "Восход. узел AlfaU"},
      {&Text12, "Text12", "+/- ,сек"},
      {&Text36, "Text36", "Угол наклона Betta"},
      {&Text37, "Text37", "AlfaEclip"},
      {&Text9, "Text9", "dEsys, %"},
      {&Text40, "Text40", "dT, лет"},
      {&Text17, "Text17", "Lmax "},
      {&Text18, "Text18", "Lmin "},
      {&Text19, "Text19", "Vmax"},
      {&Text20, "Text20", "Vmin"},
  };
  int i = 0;
  for (const auto& r : results) {
    int col = i % 2, row = i / 2;
    int x = 644 + col * 270, y = 278 + row * 22;
    NewLabel(w, QString("Label_") + r.name, r.label, {x, y, 128, 20});
    *r.box = NewTextBox(w, r.name, r.name, {x + 130, y, 130, 20});
    ++i;
  }

  // Windows opened from here.
  struct Nav {
    QPushButton** button;
    const char* name;
    const char* caption;
  };
  const Nav nav[] = {
      {&Command1, "Command1", "К моделированию"},
      {&Command20, "Command20", "К наблюдениям"},
      {&Command10, "Command10", "Скорость системы* "},
      {&Command25, "Command25", "Bary - Geo*"},
      {&Command19, "Command19", "ET-UT*"},
      {&Command26, "Command26", "JPL (DE405)*"},
      {&Command21, "Command21", "Планы*"},
      {&Command27, "Command27", "2-а тела*"},
      {&Command22, "Command22", "Координаты*"},
      {&Command23, "Command23", "Эллипс*"},
      {&Command24, "Command24", "Аберрация*"},
      {&Command8, "Command8", "About*"},
      {&Command11, "Command11", "Обозначения*"},
      {&Command9, "Command9", "Выход"},
  };
  i = 0;
  for (const auto& n : nav) {
    *n.button = NewButton(w, n.name, n.caption, {336 + (i % 7) * 146, 478 + (i / 7) * 26, 140, 24});
    ++i;
  }

  // Bodies switched on, at the top right.
  for (int k = 0; k < kBodies; ++k) {
    Check2[k] = NewCheck(w, Indexed("Check2", k), kBodyCaptions[k], k <= 9, {1220, 8 + k * 22, 130, 20});
  }

  // The data grid: option buttons name the columns.
  auto* header = new QWidget(w);
  header->setObjectName("Option1Row");
  header->setGeometry(0, 532, 1360, 22);
  const int x0 = 112, colW = 112;
  for (int k = 0; k < kBodies; ++k) {
    Option1[k] = NewOption(header, Indexed("Option1", k), kBodyCaptions[k], k == 1, {x0 + k * colW, 0, colW, 22});
  }
  std::array<QLineEdit*, kBodies>* rows[8] = {nullptr, &Text1, &Text2, &Text3, &Text4, &Text5, &Text6, &Text7};
  for (int r = 1; r <= 7; ++r) {
    int y = 556 + (r - 1) * 23;
    RowLabel[r] = NewLabel(w, QString("Label%1").arg(r), kRowCaptions[r], {4, y, 106, 22});
    for (int k = 0; k < kBodies; ++k) {
      QString base = QString("Text%1").arg(r);
      (*rows[r])[k] = NewTextBox(w, Indexed(base, k), base, {x0 + k * colW, y, colW - 2, 22});
    }
  }

  for (int k = 0; k < kBodies; ++k) OnClick(Check2[k], [this, k] { Check2_Click(k); });
  OnClick(Check3, [this] { Check3_Click(); });
  OnChange(HScroll1, [this] { HScroll1_Change(); });
  OnClick(Command3, [this] { Command3_Click(); });
  OnClick(Command12, [this] { Command12_Click(); });
  OnClick(Command4, [this] { Command4_Click(); });
  for (const auto& [option, n] : SourceOptions()) OnClick(option, [n = n] { SourceOption_Click(n); });
  OnClick(Option2, [this] { Option2_Click(); });
  OnClick(Option3, [this] { Option3_Click(); });
  OnChange(Text28, [this] { Text28_Change(); });
  OnClick(Command15, [this] { Command15_Click(); });
  OnClick(Command2, [this] { Command2_Click(); });
  OnClick(Command16, [this] { Command16_Click(); });

  const std::pair<QPushButton*, const char*> navigation[] = {
      {Command10, "Form4"},  {Command20, "Form10"}, {Command19, "Form16"}, {Command25, "Form20"},
      {Command8, "Form3"},   {Command11, "Form5"},  {Command21, "Form18"}, {Command22, "Form12"},
      {Command23, "Form14"}, {Command24, "Form11"}, {Command26, "Form24"}, {Command27, "Form25"},
  };
  for (const auto& [button, form] : navigation) OnClick(button, [name = std::string(form)] { NavShow(name); });
  OnClick(Command1, [this] { Command1_Click(); });
  OnClick(Command9, [this] { Command9_Click(); });
  OnClick(Command17, [this] { Command17_Click(); });
  OnClick(Command18, [this] { Command18_Click(); });
  OnClick(Command13, [this] { Command13_Click(); });
  OnClick(Command5, [this] { Command5_Click(); });
  OnClick(Command6, [this] { Command6_Click(); });
  OnClick(Command7, [this] { Command7_Click(); });
}

std::array<std::pair<QRadioButton*, int16_t>, 6> Form1::SourceOptions() const {
  return {{{Option4, 4}, {Option5, 5}, {Option6, 6}, {Option7, 7}, {Option8, 8}, {Option9, 9}}};
}

std::array<QLineEdit*, Form1::kBodies>& Form1::Row(int r) {
  std::array<QLineEdit*, kBodies>* rows[8] = {nullptr, &Text1, &Text2, &Text3, &Text4, &Text5, &Text6, &Text7};
  return *rows[r];
}

void Form1::Form_Load() {
  for (const auto& [option, n] : SourceOptions())
    if (Value(option)) SourceOption_Click(n);
  InitBodyCount();
  Check2_Click(1);
  SetBodyColours();
  InitConstantsAndTables();
  Command3_Click();
  Command12_Click();
}

void Form1::Form_Activate() {
  S.CalendarMode = 0;
  S.Hour0 = 0;
  int v = HScroll1->value();
  SetCaption(Label10, "Масштаб изображения=" + CStr(v / 10.0) + "млн.км/см");
  S.DrawScale = v * 100000.0 * 1000;
  S.NV = 6 * (S.NT + 1) - 1;
}

void Form1::Check2_Click(int /*index*/) {
  S.NChecked = 0;
  for (int i = 0; i <= 10; ++i) {
    S.BodyOn[i] = 0;
    bool on = Value(Check2[i]) == 1;
    if (on) {
      S.BodyOn[i] = 1;
      ++S.NChecked;
    }
    Option1[i]->setEnabled(on);
    for (int k = 0; k <= 10; ++k) {
      S.PairOn[i][k] = 0;
      if (on && Value(Check2[k]) == 1) S.PairOn[i][k] = 1;
    }
  }
  Option1[0]->setEnabled(false);
}

void Form1::Check3_Click() {
  if (Value(Check3) == 0) {
    SetCaption(Check2[10], "Ксена");
    SetValue(Check2[10], 0);
    SetCaption(Option1[10], "Ксена");
    Option1[3]->setEnabled(true);
  } else {
    SetCaption(Check2[10], "Луна");
    SetValue(Check2[10], 1);
    SetCaption(Option1[10], "Луна");
    Option1[3]->setEnabled(false);
  }
  Option1[10]->setEnabled(Value(Check2[10]) == 1);
}

void Form1::HScroll1_Change() {
  int v = HScroll1->value();
  SetCaption(Label10, "Масштаб изображения=" + CStr(v / 10.0) + " млн.км/см");
  S.DrawScale = v * 100000.0 * 1000;
  Picture1->Cls();
  DrawBodies();
}

void Form1::SourceOption_Click(int16_t option) { S.SourceOption = option; }

namespace {
// Selects an option button and runs its click handler, also when it was selected already.
void SelectAndClick(QRadioButton* option, const std::function<void()>& click) {
  if (Value(option))
    click();
  else
    SetValue(option, true);
}
}  // namespace

void Form1::Command3_Click() {
  const OrbitSource source = Value(Option5)   ? OrbitSource::JPL0
                             : Value(Option8) ? OrbitSource::Qel0
                             : Value(Option9) ? OrbitSource::JPL2
                             : Value(Option6) ? OrbitSource::File
                             : Value(Option7) ? OrbitSource::Screen
                                              : OrbitSource::New0;
  Stages handler("Orvena7m");
  bool served = true;
  handler.RunNamingFile("Задайте правильно данные", [&] {
    double day = 0;
    int32_t month = 0, year = 0;
    ReadDateBoxes({Text32, Text33, Text34}, day, month, year);
    // A date the converter refuses (it has said so) loads nothing: every element, mass and
    // date the user had stays.
    const std::optional<double> jd = DmyToJdChecked(day, month, year);
    if (!jd) {
      served = false;
      return;
    }
    S.R0sr[0] = S.W0sr[0] = S.Eks[0] = S.AlfaU[0] = S.AlfaP[0] = S.Betta[0] = 0;
    S.Day0 = day;
    S.Month0 = month;
    S.Year0 = year;
    double jdUt = BeginLoading(*jd, source, Value(Check3) == 1);
    SetText(Text24, CStr(S.JD0));
    switch (source) {
      case OrbitSource::JPL2:
        served = LoadJpl2(jdUt);
        break;
      case OrbitSource::Screen:
        ReadScreenSource();
        break;
      case OrbitSource::File:
        break;
      default:
        LoadTheory(source);
        break;
    }
  });
  if (source == OrbitSource::File && served) {
    int16_t n = 0;
    std::unique_ptr<DataTextReader> reader;
    handler.Run("Задайте правильно данные", [&] { n = WholeNumberPart(Text(Text23)); });
    handler.Run([&] { return "Не могу найти файл " + OrbitDataPath(n).Display(); },
                [&] { reader = std::make_unique<DataTextReader>(OrbitDataPath(n).Full()); });
    handler.Run([&] { return "Ошибка чтения данных из файла " + OrbitDataPath(n).Display(); },
                [&] {
                  // Read whole before anything is taken: a file that fails leaves the date
                  // boxes and the data as they were.
                  const OrbitData data = ReadOrbitDataFile(*reader);
                  TakeOrbitData(data);
                  SetText(Text34, std::to_string(data.date.year));
                  SetText(Text33, std::to_string(data.date.month));
                  SetText(Text32, CStr(data.date.day));
                  SetText(Text24, CStr(S.JD0));
                });
  }
  if (!handler.ok() || !served) return;
  loadedEarthMoonRatio_ = S.km[3];
  splitEarthRatio_ = 0;
  LoadingFinalSteps();
}

void Form1::ReadScreenSource() {
  S.mSol = CDbl(Text(Text25));
  S.gamma = CDbl(Text(Text26));
  S.Lae = CDbl(Text(Text11)) * 1000;
  if (Value(Option2)) {
    for (int b = 0; b <= S.NT; ++b) {
      S.AlfaL[b] = CDbl(Text(Text1[b])) / S.kUgol;
      S.R0sr[b] = CDbl(Text(Text2[b])) * S.MK;
      S.W0sr[b] = CDbl(Text(Text3[b])) / S.sekG;
      S.Eks[b] = CDbl(Text(Text4[b]));
      S.Betta[b] = CDbl(Text(Text5[b])) / S.kUgol;
      S.AlfaP[b] = CDbl(Text(Text6[b])) / S.kUgol;
      S.AlfaU[b] = CDbl(Text(Text7[b])) / S.kUgol;
    }
  }
  if (Value(Option3)) {
    for (int b = 0; b <= S.NT; ++b) {
      S.X0[b] = CDbl(Text(Text1[b])) * S.MK;
      S.Y0[b] = CDbl(Text(Text2[b])) * S.MK;
      S.Z0[b] = CDbl(Text(Text3[b])) * S.MK;
      S.VX0[b] = CDbl(Text(Text4[b]));
      S.VY0[b] = CDbl(Text(Text5[b]));
      S.VZ0[b] = CDbl(Text(Text6[b]));
      S.km[b] = CDbl(Text(Text7[b]));
      InitialToState(b);
      S.Mass[b] = Div(S.mSol, S.km[b]);
    }
  }
}

void Form1::LoadingFinalSteps() {
  SetMeanSpeeds();
  SetText(Text25, CStr(S.mSol));
  SetText(Text26, CStr(S.gamma));
  SetText(Text11, CStr(S.Lae / 1000));
  if (Value(Option2)) Option2_Click();
  if (Value(Option3)) Option3_Click();
  ResetPicture();
  DrawBodies();
}

void Form1::ResetPicture() {
  Picture1->Cls();
  Picture1->Scale(-10, 12, 10, -10);
}

void Form1::Command12_Click() {
  Trap("Задайте правильно данные", "Orvena7m", [&] {
    if (loadedEarthMoonRatio_ != 0 && splitEarthRatio_ != 0 && S.km[3] == splitEarthRatio_)
      S.km[3] = loadedEarthMoonRatio_;
    splitEarthRatio_ = 0;
    ComputeInitialState({Value(Check4) == 1, Value(Check3) == 1, Value(Check6) == 1});
    if (Value(Check3) == 1) splitEarthRatio_ = S.km[3];
    if (Value(Option2)) Option2_Click();
    if (Value(Option3)) Option3_Click();
    ResetPicture();
    DrawBodies();
  });
}

void Form1::Command4_Click() {
  Stages handler("Orvena7m");
  int16_t n = 0;
  std::unique_ptr<DataTextWriter> writer;
  handler.Run("Задайте номер файла", [&] {
    n = WholeNumberPart(Text(Text23));
    ReadDateBoxes({Text32, Text33, Text34}, S.Day0, S.Month0, S.Year0);
  });
  handler.Run([&] { return "Не могу найти файл " + OrbitDataPath(n).Display(); },
              [&] { writer = std::make_unique<DataTextWriter>(OrbitDataPath(n).Full()); });
  handler.Run([&] { return "Ошибка записи в файл " + OrbitDataPath(n).Display(); },
              [&] {
                for (const auto& line : OrbitDataLines(S.Day0, S.Month0, S.Year0)) writer->PrintLine(line);
                writer->Commit();
              });
}

void Form1::SetOrbitParameterCaptions() {
  const char* captions[8] = {"",    "AlfaL, град", "R0sr, тыс.км", "W0sr, рад/год",
                             "Eks", "Betta, град", "AlfaP, град",  "AlfaU, град"};
  for (int r = 1; r <= 7; ++r) SetCaption(RowLabel[r], captions[r]);
}

void Form1::SetInitialDataCaptions() {
  const char* captions[8] = {"", "X, тыс.км", "Y, тыс.км ", "Z, тыс.км", "VX, м/с", "VY, м/с", "VZ, м/с", "mSol/mPl"};
  for (int r = 1; r <= 7; ++r) SetCaption(RowLabel[r], captions[r]);
}

void Form1::Option2_Click() {
  SetOrbitParameterCaptions();
  const double mk = S.MK;
  for (int k = 0; k <= S.NT; ++k) {
    S.AlfaL[k] = ReduceRadiansByFix(S.AlfaL[k]);
    SetText(Text1[k], CStr(Fix6(S.AlfaL[k] * S.kUgol)));
    SetText(Text2[k], CStr(Fix6(S.R0sr[k] / mk)));
    SetText(Text3[k], CStr(Fix6(S.W0sr[k] * S.sekG)));
    SetText(Text4[k], CStr(Fix6(S.Eks[k])));
    SetText(Text5[k], CStr(Fix6(S.Betta[k] * S.kUgol)));
    SetText(Text6[k], CStr(Fix6(S.AlfaP[k] * S.kUgol)));
    SetText(Text7[k], CStr(Fix6(S.AlfaU[k] * S.kUgol)));
  }
}

void Form1::Option3_Click() {
  SetInitialDataCaptions();
  const double mk = S.MK;
  for (int k = 0; k <= S.NT; ++k) {
    SetText(Text1[k], CStr(Fix6(S.X[k]) / mk));
    SetText(Text2[k], CStr(Fix6(S.Y[k]) / mk));
    SetText(Text3[k], CStr(Fix6(S.Z[k]) / mk));
    SetText(Text4[k], CStr(Fix6(S.VX[k])));
    SetText(Text5[k], CStr(Fix6(S.VY[k])));
    SetText(Text6[k], CStr(Fix6(S.VZ[k])));
    SetText(Text7[k], CStr(Fix6(S.km[k])));
  }
}

void Form1::DrawBodies() {
  PictureBox& p = *Picture1;
  GridLines(&p, 1, -10, 12, 10, -10, RGB(120, 120, 120));
  p.Line(-10, 0, 10, 0, RGB(220, 220, 220));
  p.Line(0, 12, 0, -10, RGB(220, 220, 220));
  p.Line(-10, 11, 10, 11, RGB(220, 220, 220));
  for (int k = 0; k <= S.NT; ++k) {
    p.Circle(S.X[k] / S.DrawScale, S.Y[k] / S.DrawScale, 0.06, RGB(S.ColR[k], S.ColG[k], S.ColB[k]));
  }
}

void Form1::Text28_Change() { Option3_Click(); }

void Form1::CentreOfMassMarkAndDisplay() {
  if (Value(Check7)) {
    double x = S.X[14] / S.DrawScale, y = S.Y[14] / S.DrawScale;
    Picture1->Line(x, y + 1, x, y - 1, RGB(0, 0, 250));
    Picture1->Line(x + 1, y, x - 1, y, RGB(0, 0, 250));
  }
  SetText(Text17, CStr(Fix6(S.X[14] / S.MK)));
  SetText(Text18, CStr(Fix6(S.Y[14] / S.MK)));
  SetText(Text19, CStr(Fix6(S.Z[14] / S.MK)));
}

void Form1::Command15_Click() {
  Trap("Ошибка", "Orvena7m", [&] {
    FindCentreOfMass();
    CentreOfMassMarkAndDisplay();
  });
}

void Form1::Command2_Click() {
  Trap("Ошибка", "Orvena7m", [&] {
    MoveCentreOfMassToOrigin();
    SelectAndClick(Option3, [this] { Option3_Click(); });
    CentreOfMassMarkAndDisplay();
  });
}

void Form1::Command16_Click() {
  Trap("Ошибка", "Orvena7m", [&] {
    SunVelocityFromPlanets();
    SelectAndClick(Option3, [this] { Option3_Click(); });
  });
}

void Form1::Command1_Click() {
  HandOverOrbitElements();
  NavShow("Form2");
}

void Form1::Command9_Click() {
  if (S.FileState == 10) {
    CloseFile(S.De405FileNo);
    // Nothing may take the closed number for an open ephemeris afterwards.
    S.FileState = 0;
  }
  Forms::ExitAll();
}

void Form1::Command17_Click() {
  Trap("Задайте правильно данные", "Orvena7m", [&] {
    const DateBoxes dmy{Text32, Text33, Text34};
    ReadDateBoxes(dmy, S.InDay, S.InMonth, S.InYear);
    ShowNormalizedDate(dmy, S.InDay, S.InMonth, S.InYear);
    S.JD = DmyToJd(S.CalDay, S.CalMonth, S.CalYear);
    SetText(Text24, CStr(S.JD));
  });
}

void Form1::Command18_Click() {
  Trap("Задайте правильно данные", "Orvena7m", [&] {
    S.JD = CDbl(Text(Text24));
    JdToDmy(S.JD);
    ShowCalendarDate({Text32, Text33, Text34});
  });
}

// ---- Orbit check of one body in the two-body problem ----

void Form1::Command13_Click() {
  const bool ready = Trap("Задайте правильно данные", "Orvena7m", [&] {
    for (int i = 0; i <= 10; ++i)
      if (Value(Option1[i])) S.Ipl = i;
    const bool moon = S.Ipl == 10 && S.kodMoon == 1;
    S.IplDat = moon ? 11 : S.Ipl;
    SetCaption(Label13, "(справочно T= " + CStr(S.PeriodPl[S.IplDat]) + " дней)");
    S.CentreBody = moon ? 13 : 0;
    S.OrbCentre = Value(Check5) == 1 ? 14 : 0;
    TwoBodySetUpState();
    S.NC0 = CInt(Text(Text29));
    S.BaseStep = CDbl(Text(Text30));
    S.StepDivisor = CInt(Text(Text31));
    S.CurrentStep = S.BaseStep;
    SetText(Text8, "0");
    SetText(Text12, "0");
    SetReferenceLongitudes(S.IplDat);
    SetText(Text14, CStr(S.Eks[S.IplDat]));
    SetText(Text21, CStr(S.AlfaPpl0));
    SetText(Text35, CStr(S.AlfaUpl0));
    SetText(Text22, CStr(Fix6(Div(2 * S.Pi * S.R0sr[S.Ipl], S.V0sr[S.Ipl]) / S.SekDay)));
    S.dAlfa = CDbl(Text(Text10));
    SetPassageWindows();
  });
  if (ready) RunTwoBodyCheck();
}

void Form1::Command5_Click() { S.StopFlag = 1; }

void Form1::Command6_Click() {
  S.StopFlag = 0;
  RunTwoBodyCheck();
}

void Form1::Command7_Click() {
  S.StopFlag = 1;
  S.StepCount = 0;
  if (Trap("Задайте правильно данные", "Orvena7m", [&] { S.NC0 = CInt(Text(Text29)); })) RunTwoBodyCheck();
}

void Form1::RunTwoBodyCheck() {
  CheckDisplay display;
  display.nodePassage = [this] { ShowNodePassage(); };
  display.perihelionPassage = [this] { ShowPerihelionPassage(); };
  display.outputPoint = [this](const PreviousMarks& previous) { ShowCheckOutput(previous); };
  RunCheckOnWindow(this, display, [&](const CheckDisplay& d) { TwoBodyCheckLoop(d); });
}

void Form1::ShowNodePassage() {
  SetText(Text35, CStr(Fix(10000 * S.AlfaUpl) / 10000));
  SetText(Text12, CStr(Fix((S.AlfaUpl - S.AlfaUpl0) * 36000000) / 10000));
}

void Form1::ShowPerihelionPassage() {
  const double mk = S.MK;
  const double vMean = (S.Vmin + S.Vmax) / 2;
  SetText(Text13, CStr(Fix6(S.Plast)));
  SetText(Text14, CStr(Fix6(S.EksPl)));
  SetText(Text15, CStr(Fix(100 * vMean) / 100));
  SetText(Text16, CStr(Fix(100 * S.Rsr[S.Ipl] / mk) / 100));
  SetText(Text21, CStr(Fix6(S.AlfaPpl)));
  SetText(Text27, CStr(Fix6(Div(S.sekG * vMean, S.Rsr[S.Ipl]))));
  SetText(Text8, CStr(Fix((S.AlfaPpl - S.AlfaPpl0) * 36000000) / 10000));
}

void Form1::ShowCheckOutput(const PreviousMarks& previous) {
  const int ipl = S.Ipl;
  const double mk = S.MK;
  const double ds = S.DrawScale;
  PictureBox& p = *Picture1;
  const double r0 = (S.kodMoon == 1 && ipl == 10) ? S.Dpl[3] / 2 : S.RSun;
  // The mark of the body is a single-precision radius.
  const double mark = static_cast<double>(0.06f);
  const QColor black = RGB(0, 0, 0);

  if (Value(Check1) == 0) {
    p.ForeColor = black;
    p.Circle(previous.centre.x / ds, previous.centre.y / ds, r0 / ds, black);
    p.Circle(previous.centre.x / ds, previous.centre.z / ds + 11, r0 / ds, black);
    p.Circle(previous.body.x / ds, previous.body.y / ds, mark, black);
    p.Circle(previous.body.x / ds, previous.body.z / ds + 11, mark, black);
  }
  if (Value(Check7) == 1) {
    const double x = previous.com.x / ds, y = previous.com.y / ds;
    p.Line(x, y + 1, x, y - 1, black);
    p.Line(x + 1, y, x - 1, y, black);
  }

  // Below the ecliptic a body is drawn at half brightness.
  auto colour = [](int body, double z) {
    const double d = z < 0 ? 0.5 : 1;
    return RGB(CInt(d * S.ColR[body]), CInt(d * S.ColG[body]), CInt(d * S.ColB[body]));
  };
  const QColor centre = colour(0, S.Z[0]);
  p.ForeColor = centre;
  p.Circle(S.X[0] / ds, S.Y[0] / ds, r0 / ds, centre);
  p.Circle(S.X[0] / ds, S.Z[0] / ds + 11, r0 / ds, centre);
  const QColor body = colour(ipl, S.Z[ipl]);
  p.Circle(S.X[ipl] / ds, S.Y[ipl] / ds, mark, body);
  p.Circle(S.X[ipl] / ds, S.Z[ipl] / ds + 11, mark, body);
  if (Value(Check7) == 1) {
    const double x = S.X[14] / ds, y = S.Y[14] / ds;
    p.Line(x, y + 1, x, y - 1, RGB(0, 0, 250));
    p.Line(x + 1, y, x - 1, y, RGB(0, 0, 250));
  }

  if (Value(Option3)) {
    for (int k : {0, ipl}) SetText(Text1[k], CStr(Fix6(S.X[k]) / mk));
    for (int k : {0, ipl}) SetText(Text2[k], CStr(Fix6(S.Y[k]) / mk));
    for (int k : {0, ipl}) SetText(Text3[k], CStr(Fix6(S.Z[k]) / mk));
    for (int k : {0, ipl}) SetText(Text4[k], CStr(Fix6(S.VX[k])));
    for (int k : {0, ipl}) SetText(Text5[k], CStr(Fix6(S.VY[k])));
    for (int k : {0, ipl}) SetText(Text6[k], CStr(Fix6(S.VZ[k])));
  }

  SetText(Text9, CStr(Fix(Div(10000 * mk * mk * (S.Esys - S.E0sys), S.E0sys)) / mk / mk / 100));
  SetText(Text17, CStr(Fix(100 * S.Lmax / mk) / 100));
  SetText(Text18, CStr(Fix(100 * S.Lmin / mk) / 100));
  SetText(Text19, CStr(Fix(100 * S.Vmax) / 100));
  SetText(Text20, CStr(Fix(100 * S.Vmin) / 100));
  SetText(Text36, CStr(Fix6(S.BettaPl * S.kUgol)));
  SetText(Text37, CStr(S.AlfaEclip[ipl]));
  SetText(Text40, CStr(Fix(100 * S.Tstage / S.sekG) / 100));
}

}  // namespace orv
