#include "tools/Form12.h"

#include <cmath>

#include "core/angles.h"
#include "core/calendar.h"
#include "core/date_boxes_gui.h"
#include "core/rotations.h"
#include "core/state.h"
#include "platform/errors.h"
#include "platform/messages.h"
#include "platform/numtext.h"
#include "platform/stages.h"
#include "tools/window_tools_gui.h"

namespace orv {

namespace {
constexpr const char* kTitle = "Orvena7.0";
constexpr const char* kBadData = "Введите правильно данные";
constexpr int kTyped = 11, kMoon = 10, kEarth = 3;
constexpr double kEarthRadius = 6378140.0;

const char* const kBodies[11] = {"Солнце", "Меркурий", "Венера", "Земля",  "Марс", "Юпитер",
                                 "Сатурн", "Уран",     "Нептун", "Плутон", "Луна"};

// Angles and times on the screen: six decimals, truncated toward zero. A value too large for
// that is an overflow, as is one that is already infinite: the handler's message, not "inf".
std::string Six(double a) { return CStr(Finite(Fix6(a))); }
// Distances and coordinates: whole metres, in thousand km.
std::string Km(double x) { return CStr(Finite(Fix6(x / S.MK))); }
std::string Hms() { return Format(S.HMSh, "00") + ":" + Format(S.HMSm, "00") + ":" + Format(S.HMSs, "00"); }
}  // namespace

ORV_REGISTER_FORM(Form12);

Form12::Form12() : VbForm(kName, "Преобразователь координат -   Orvena7m       форма 12") { BuildControls(); }

void Form12::BuildControls() {
  resize(1360, 724);
  QWidget* w = this;
  Picture1 = new PictureBox(w, "Picture1", 500, 650);
  Picture1->move(8, 8);
  Label10 = NewLabel(w, "Label10", "масштаб изображения = ", {8, 664, 300, 18});
  HScroll1 = NewHScroll(w, "HScroll1", 1, 10000, 300, {8, 684, 500, 16});
  HScroll1->setSingleStep(1);
  HScroll1->setPageStep(100);

  const int x0 = 520;
  NewLabel(w, "Label29", "исходные координаты объекта (с экрана или для планеты расчетные)", {x0, 4, 600, 18});
  struct Box {
    QLineEdit** box;
    const char* name;
    const char* label;
  };
  auto row = [&](const std::array<Box, 3>& boxes, int y) {
    for (int i = 0; i < 3; ++i) {
      NewLabel(w, QString("Label_") + boxes[i].name, boxes[i].label, {x0 + i * 280, y + 2, 110, 20});
      *boxes[i].box = NewTextBox(w, boxes[i].name, boxes[i].name, {x0 + 112 + i * 280, y, 160, 22});
    }
  };
  row({{{&Text1, "Text1", "X, тыс.км."}, {&Text2, "Text2", "Y, тыс.км."}, {&Text3, "Text3", "Z, тыс.км."}}}, 24);
  row({{{&Text11, "Text11", "L(RA или A), град"},
        {&Text12, "Text12", "B(Dec или H), град"},
        {&Text13, "Text13", "R,тыс. км."}}},
      50);
  Option1[kTyped] = NewOption(w, Indexed("Option1", kTyped), "с экрана", false, {x0, 78, 100, 20});
  NewLabel(w, "Label13", "       ИЛИ             по теории         JPL0 для", {x0 + 104, 78, 400, 20});
  for (int i = 0; i <= 10; ++i)
    Option1[i] = NewOption(w, Indexed("Option1", i), kBodies[i], i == kMoon,
                           {x0 + (i % 6) * 110, 100 + (i / 6) * 22, 108, 20});

  NewLabel(w, "Label39", "преобразованные координаты объекта", {x0, 148, 400, 18});
  row({{{&Text4, "Text4", "X, тыс.км."}, {&Text5, "Text5", "Y, тыс.км."}, {&Text6, "Text6", "Z, тыс.км."}}}, 168);
  row({{{&Text14, "Text14", "L(RA или A), град"},
        {&Text15, "Text15", "B(Dec или H), град"},
        {&Text16, "Text16", "R,тыс. км."}}},
      194);

  Command6 = NewButton(w, "Command6", "Задать координаты", {x0, 222, 160, 28});
  Command7 = NewButton(w, "Command7", "Преобразовать координаты", {x0 + 166, 222, 200, 28});
  Command1 = NewButton(w, "Command1", "Показать преобразованные координаты в окошках исходных данных",
                       {x0 + 372, 222, 460, 28});

  Frame4 = NewFrame(w, "Frame4", "", {x0, 256, 150, 76});
  Option2 = NewOption(Frame4, "Option2", "полярные", true, {8, 20, 130, 20});
  Option3 = NewOption(Frame4, "Option3", "декартовы", false, {8, 44, 130, 20});
  Frame3 = NewFrame(w, "Frame3", "плоскость", {x0 + 156, 256, 170, 90});
  Option8 = NewOption(Frame3, "Option8", "эклиптики", true, {8, 20, 150, 20});
  Option9 = NewOption(Frame3, "Option9", "экватора", false, {8, 42, 150, 20});
  Option10 = NewOption(Frame3, "Option10", "горизонта", false, {8, 64, 150, 20});
  Frame1 = NewFrame(w, "Frame1", "система координат", {x0 + 332, 256, 200, 90});
  Option18 = NewOption(Frame1, "Option18", "гелиоцентрическая", true, {8, 20, 185, 20});
  Option19 = NewOption(Frame1, "Option19", "геоцентрическая", false, {8, 42, 185, 20});
  Option20 = NewOption(Frame1, "Option20", "топоцентрическая", false, {8, 64, 185, 20});
  Frame6 = NewFrame(w, "Frame6", "к равноденствию эпохи", {x0 + 538, 256, 190, 76});
  Option16 = NewOption(Frame6, "Option16", "эпоха даты JD", true, {8, 20, 170, 20});
  Option17 = NewOption(Frame6, "Option17", "J2000", false, {8, 44, 170, 20});

  Command2 = NewButton(w, "Command2", "Задать координаты для JD = JD + ", {x0, 354, 250, 26});
  Text29 = NewTextBox(w, "Text29", "0,25", {x0 + 256, 356, 60, 22});
  NewLabel(w, "Label23", " дней", {x0 + 320, 358, 50, 20});
  Check3 = NewCheck(w, "Check3", "с очисткой экрана", true, {x0 + 400, 356, 200, 22});

  NewLabel(w, "Label20", "координаты обсерватории (топоцентра), часовой угол и звездное время", {x0, 388, 600, 18});
  row({{{&Text21, "Text21", "ObsL, град"}, {&Text22, "Text22", "ObsB, град"}, {&Text23, "Text23", "ET- UT, мин"}}},
      408);
  row({{{&Text24, "Text24", "LMST, час"}, {&Text25, "Text25", "TAU, град"}, {&Text26, "Text26", "GMST, час"}}}, 434);

  NewLabel(w, "Label22", "всемирное время (зимнее, от 0 часов по Гринвичу) и юлианская дата ", {x0, 464, 600, 18});
  Text32 = NewTextBox(w, "Text32", "1,5", {x0, 484, 70, 22});
  Text33 = NewTextBox(w, "Text33", "1", {x0 + 74, 484, 40, 22});
  Text34 = NewTextBox(w, "Text34", "2000", {x0 + 118, 484, 60, 22});
  Command10 = NewButton(w, "Command10", "G->J", {x0 + 184, 482, 60, 26});
  NewLabel(w, "Label24", "JD =", {x0 + 250, 486, 40, 20});
  Text31 = NewTextBox(w, "Text31", "Text31", {x0 + 292, 484, 160, 22});
  Command11 = NewButton(w, "Command11", "J->G", {x0 + 458, 482, 60, 26});
  NewLabel(w, "Label15", "местное время", {x0, 514, 110, 20});
  Text30 = NewTextBox(w, "Text30", "3", {x0 + 112, 512, 150, 22});
  Text27 = NewTextBox(w, "Text27", "3", {x0 + 268, 512, 150, 22});
  NewLabel(w, "Label21", "для", {x0 + 424, 514, 30, 20});
  Text28 = NewTextBox(w, "Text28", "3", {x0 + 456, 512, 40, 22});
  NewLabel(w, "Label26", " час. пояса", {x0 + 500, 514, 100, 20});

  Frame2 = NewFrame(w, "Frame2", "преобразование углов", {x0, 544, 200, 112});
  Option4 = NewOption(Frame2, "Option4", "часы-минуты-секунды", false, {8, 20, 185, 20});
  Option5 = NewOption(Frame2, "Option5", "градусы-минуты-секунды", true, {8, 42, 185, 20});
  Option6 = NewOption(Frame2, "Option6", "градусы", false, {8, 64, 185, 20});
  Option7 = NewOption(Frame2, "Option7", "радианы", false, {8, 86, 185, 20});
  Frame7 = NewFrame(w, "Frame7", "", {x0 + 206, 544, 60, 70});
  Option21 = NewOption(Frame7, "Option21", "--", false, {8, 18, 45, 20});
  Option11 = NewOption(Frame7, "Option11", "+", true, {8, 42, 45, 20});
  const int ax = x0 + 274;
  Text7 = NewTextBox(w, "Text7", "0", {ax, 562, 60, 22});
  Text8 = NewTextBox(w, "Text8", "0", {ax + 64, 562, 60, 22});
  Text9 = NewTextBox(w, "Text9", "0", {ax + 128, 562, 110, 22});
  Text17 = NewTextBox(w, "Text17", "0", {ax, 588, 60, 22});
  Text18 = NewTextBox(w, "Text18", "0", {ax + 64, 588, 60, 22});
  Text19 = NewTextBox(w, "Text19", "0", {ax + 128, 588, 110, 22});
  Text10 = NewTextBox(w, "Text10", "0", {ax, 614, 238, 22});
  Text20 = NewTextBox(w, "Text20", "0", {ax, 640, 238, 22});
  Command4 = NewButton(w, "Command4", "Считать угол ", {ax + 246, 560, 150, 26});
  Command5 = NewButton(w, "Command5", "Преобразовать угол", {ax + 246, 588, 150, 26});
  Command12 = NewButton(w, "Command12", "Задать долготу в град.", {ax + 400, 560, 160, 26});
  Command13 = NewButton(w, "Command13", "Задать широту в град.", {ax + 400, 588, 160, 26});
  Command9 = NewButton(w, "Command9", "Закрыть форму", {x0 + 700, 684, 130, 28});

  OnClick(Command1, [this] { Command1_Click(); });
  OnClick(Command2, [this] { Command2_Click(); });
  OnClick(Command4, [this] { Command4_Click(); });
  OnClick(Command5, [this] { Command5_Click(); });
  OnClick(Command6, [this] { Command6_Click(); });
  OnClick(Command7, [this] { Command7_Click(); });
  OnClick(Command9, [this] { Command9_Click(); });
  OnClick(Command10, [this] { Command10_Click(); });
  OnClick(Command11, [this] { Command11_Click(); });
  OnClick(Command12, [this] { Command12_Click(); });
  OnClick(Command13, [this] { Command13_Click(); });
  OnChange(HScroll1, [this] { HScroll1_Change(); });
}

void Form12::Form_Load() {
  SetText(Text1, CStr(S.MK));
  SetText(Text2, CStr(S.MK));
  SetText(Text3, CStr(1000.0));
  SetText(Text11, CStr(45.0));
  SetText(Text12, CStr(10.0));
  SetText(Text13, CStr(300000.0));
  SetText(Text21, CStr(44.5));
  SetText(Text22, CStr(48.7));
  S.CalendarMode = 0;
  S.Hour0 = 0;
  ConverterDateToJD();
  Picture1->Scale(-10, 16, 10, -10);
  DrawConverterAxes();
  S.X[15] = S.Y[15] = S.Z[15] = 0;
}

void Form12::SetScaleCaption() {
  SetCaption(Label10, "Масштаб изображения=" + CStr(HScroll1->value() / 10.0) + "млн.км/см");
  S.DrawScale = HScroll1->value() * 1e5 * 1000;
}

void Form12::Form_Activate() {
  S.CalendarMode = 0;
  S.Hour0 = 0;
  SetScaleCaption();
}

void Form12::HScroll1_Change() {
  SetScaleCaption();
  DrawConverterAxes();
}

void Form12::Command6_Click() { SetSourceCoordinates(); }
void Form12::Command7_Click() { ConvertCoordinates(); }
void Form12::Command4_Click() { ReadAngle(); }
void Form12::Command5_Click() {
  Trap(kBadData, kTitle, [&] { ConvertAngleUnits(); });
}
void Form12::Command12_Click() { SetText(Text11, CStr(ConverterAngle)); }
void Form12::Command13_Click() { SetText(Text12, CStr(ConverterAngle)); }
void Form12::Command10_Click() { ConverterDateToJD(); }
void Form12::Command11_Click() { ConverterJDToDate(); }
void Form12::Command2_Click() { AdvanceConverterJD(); }
void Form12::Command1_Click() { CopyConvertedToSource(); }
void Form12::Command9_Click() { Unload<Form12>(); }

ConverterSystem Form12::System() const {
  ConverterSystem sys;
  sys.origin = Value(Option19)   ? ConverterOrigin::Geo
               : Value(Option20) ? ConverterOrigin::Topo
                                 : ConverterOrigin::Helio;
  sys.plane = Value(Option9)    ? ConverterPlane::Equator
              : Value(Option10) ? ConverterPlane::Horizon
                                : ConverterPlane::Ecliptic;
  sys.j2000 = Value(Option17);
  return sys;
}

bool Form12::HorizonWithoutObserver(const ConverterSystem& sys) const {
  return sys.plane == ConverterPlane::Horizon && sys.origin != ConverterOrigin::Topo;
}

void Form12::SetSourceCoordinates() {
  int ipl = ipl_;
  for (int i = 0; i <= kTyped; ++i)
    if (Value(Option1[i])) ipl = i;
  S.Ipl = ipl;
  const ConverterSystem sys = System();
  // A refused system leaves the window's source as it was: conversions go on with it.
  if (HorizonWithoutObserver(sys)) {
    MsgBox("ГОРизонтальные координаты\nзадаются только ТОПОцентрические", vbOKOnly, kTitle);
    return;
  }
  // The observer and the date come first: a box the user has just been told is wrong ends the
  // press, and the source stays as the last good press left it.
  if (!ReadObserver() || !ConverterDateToJD()) return;
  ipl_ = ipl;
  Trap(kBadData, kTitle, [&] {
    S.JDut = S.JD;
    const ConverterTimes t = PlaceConverterSource(scene_);
    SetText(Text23, Six(t.deltaT / 60));
    SetText(Text26, Six(t.gmst));
    SetText(Text24, Six(t.lmstHours));
    KeepConverterGeometry(scene_);

    if (ipl == kTyped) {
      TypedPointFromBoxes(sys);
    } else {
      if (ipl != 0 && ipl != kEarth && ipl != kMoon) PlaceConverterPlanet(scene_, ipl);
      CanonicalToTarget(scene_, sys, ipl);
      if (sys.plane == ConverterPlane::Horizon) SetText(Text25, Six(S.TAU));
      SetText(Text1, Km(S.X[ipl]));
      SetText(Text2, Km(S.Y[ipl]));
      SetText(Text3, Km(S.Z[ipl]));
      RelativeSpherical(ConverterOriginSlot(sys.origin), static_cast<int16_t>(ipl));
      SetText(Text12, Six(S.BettaEclip));
      SetText(Text13, Km(S.Rpl));
      ConverterAngle = Finite(S.AlfaEclip[ipl]);
      SetText(Text11, Six(ConverterAngle));
      ConvertAngleUnits();
    }
    DrawConverterScene();
  });
}

void Form12::TypedPointFromBoxes(const ConverterSystem& sys) {
  Trap("Введите правильно исходные координаты", kTitle, [&] {
    double L, B, R;
    if (Value(Option2)) {
      L = CDbl(Text(Text11));
      B = CDbl(Text(Text12));
      R = Finite(CDbl(Text(Text13)) * S.MK);
      SphericalToCartesian(kTyped, L, B, R);
      SetText(Text1, Km(S.X[kTyped]));
      SetText(Text2, Km(S.Y[kTyped]));
      SetText(Text3, Km(S.Z[kTyped]));
    } else {
      const double x = CDbl(Text(Text1)), y = CDbl(Text(Text2)), z = CDbl(Text(Text3));
      S.X[kTyped] = Finite(S.MK * x);
      S.Y[kTyped] = Finite(S.MK * y);
      S.Z[kTyped] = Finite(S.MK * z);
      RelativeSpherical(15, kTyped);
      L = S.AlfaEclip[kTyped];
      B = S.BettaEclip;
      R = S.Rpl;
      SetText(Text11, Six(L));
      SetText(Text12, Six(B));
      SetText(Text13, Km(R));
    }
    TypedPointToCanonical(scene_, sys, L, B, R);
  });
}

void Form12::ConvertCoordinates() {
  const ConverterSystem sys = System();
  if (HorizonWithoutObserver(sys)) {
    MsgBox("Преобразование в ГОРизонтальные координаты\nпроизводится только в ТОПОцентрические", vbOKOnly, kTitle);
    return;
  }
  Trap(kBadData, kTitle, [&] {
    if (!scene_.set) Raise(kErrInvalidCall, "no source has been set");
    RestoreConverterGeometry(scene_);
    CanonicalToTarget(scene_, sys, ipl_);
    if (sys.plane == ConverterPlane::Horizon) SetText(Text25, Six(S.TAU));
    SetText(Text4, Km(S.X[ipl_]));
    SetText(Text5, Km(S.Y[ipl_]));
    SetText(Text6, Km(S.Z[ipl_]));
    S.BodyIndex = static_cast<int16_t>(ipl_);
    DrawConversionLine(sys.origin);
    RelativeSpherical(converterOrigin_, static_cast<int16_t>(ipl_));
    SetText(Text15, Six(S.BettaEclip));
    SetText(Text16, Km(S.Rpl));
    ConverterAngle = Finite(S.AlfaEclip[ipl_]);
    SetText(Text14, Six(ConverterAngle));
    ConvertAngleUnits();
  });
}

void Form12::ReadAngle() {
  Trap(kBadData, kTitle, [&] {
    AngleSign = Value(Option21) ? -1 : 1;
    if (Value(Option4)) {
      const double h = CDbl(Text(Text7)), m = CDbl(Text(Text8)), s = CDbl(Text(Text9));
      ConverterAngle = Finite(AngleSign * (h + m / 60 + s / 3600) * 15);
    } else if (Value(Option5)) {
      const double d = CDbl(Text(Text17)), m = CDbl(Text(Text18)), s = CDbl(Text(Text19));
      ConverterAngle = Finite(AngleSign * (d + m / 60 + s / 3600));
    } else if (Value(Option6)) {
      ConverterAngle = CDbl(Text(Text10));
    } else {
      ConverterAngle = Finite(CDbl(Text(Text20)) * S.kUgol);
    }
  });
}

void Form12::ConvertAngleUnits() {
  const double A = ConverterAngle;
  AngleSign = A > 0 ? 1 : A < 0 ? -1 : 0;
  // Whole parts stay doubles, so an angle of any size is written without an overflow.
  auto parts = [&](double a, QLineEdit* whole, QLineEdit* minutes, QLineEdit* seconds) {
    const double h = std::fabs(Fix(a));
    const double m = Fix((std::fabs(a) - h) * 60);
    const double s = ((std::fabs(a) - h) - m / 60) * 3600;
    SetText(whole, CStr(h));
    SetText(minutes, CStr(m));
    SetText(seconds, CStr(Fix6(s)));
    SetValue(Option11, true);
    if (AngleSign < 0) SetValue(Option21, true);
  };
  if (Value(Option4))
    parts(A / 15, Text7, Text8, Text9);
  else if (Value(Option5))
    parts(A, Text17, Text18, Text19);
  else if (Value(Option6))
    SetText(Text10, Six(A));
  else
    SetText(Text20, Six(A / S.kUgol));
}

bool Form12::ConverterDateToJD() {
  return Trap("Введите правильно дату", kTitle, [&] {
    S.ObsL = CDbl(Text(Text21));
    S.ObsB = CDbl(Text(Text22));
    const DateBoxes dmy{Text32, Text33, Text34};
    ReadDateBoxes(dmy, S.InDay, S.InMonth, S.InYear);
    ShowNormalizedDate(dmy, S.InDay, S.InMonth, S.InYear);
    S.JD = DmyToJd(S.CalDay, S.CalMonth, S.CalYear);
    SetText(Text31, CStr(S.JD));
    NormalizeDate(S.InDay + S.ObsL / 15 / 24, S.InMonth, S.InYear);
    DayFractionToHMS(S.CalDay);
    SetText(Text30, "LTut  =" + Hms());
    const double zone = CDbl(Text(Text28));
    NormalizeDate(S.InDay + zone / 24, S.InMonth, S.InYear);
    DayFractionToHMS(S.CalDay);
    SetText(Text27, "LT =" + Hms());
  });
}

bool Form12::ConverterJDToDate() {
  // Each conversion shows its own message; the step after a date that is not one would only
  // repeat it, or show a time of another date.
  bool converted = false;
  const bool read = Trap("Введите правильно юлианскую дату", kTitle, [&] {
    S.ObsL = CDbl(Text(Text21));
    S.ObsB = CDbl(Text(Text22));
    S.JD = CDbl(Text(Text31));
    if (!JdToDmy(S.JD)) return;
    ShowCalendarDate({Text32, Text33, Text34});
    if (!JdToDmy(S.JD + S.ObsL / 15 / 24)) return;
    DayFractionToHMS(S.CalDay);
    SetText(Text30, "LTut  =" + Hms());
    if (!JdToDmy(S.JD + CDbl(Text(Text28)) / 24)) return;
    DayFractionToHMS(S.CalDay);
    SetText(Text27, "LT =" + Hms());
    converted = true;
  });
  return read && converted;
}

bool Form12::ReadObserver() {
  return Trap(kBadData, kTitle, [&] {
    S.ObsL = CDbl(Text(Text21));
    S.ObsB = CDbl(Text(Text22));
  });
}

void Form12::AdvanceConverterJD() {
  double d = 0;
  if (!Trap("Введите правильно к-во дней", kTitle, [&] { d = CDbl(Text(Text29)); })) return;
  // The source needs the observer as much as the local times do: a box that is no number is
  // named as data, not as a wrong Julian date.
  if (!ReadObserver()) return;
  SetText(Text31, CStr(S.JDut + d));
  if (ConverterJDToDate()) SetSourceCoordinates();
}

void Form12::CopyConvertedToSource() {
  SetText(Text1, Text(Text4));
  SetText(Text2, Text(Text5));
  SetText(Text3, Text(Text6));
  SetText(Text11, Text(Text14));
  SetText(Text12, Text(Text15));
  SetText(Text13, Text(Text16));
}

void Form12::DrawConverterAxes() {
  Picture1->Cls();
  const QColor grey = RGB(200, 200, 200);
  for (int y = -10; y <= 16; ++y) Picture1->Line(-10, y, 10, y, grey);
  for (int x = -10; x <= 10; ++x) Picture1->Line(x, 16, x, -10, grey);
  const QColor axis = RGB(120, 120, 120);
  Picture1->Line(-10, 0, 10, 0, axis);
  Picture1->Line(-10, 13, 10, 13, axis);
  Picture1->Line(0, 16, 0, -10, axis);
}

void Form12::DrawConverterScene() {
  const double s = S.DrawScale;
  PictureBox* p = Picture1;
  if (Value(Check3)) DrawConverterAxes();
  const double ex = Div(scene_.X[kEarth], s), ey = Div(scene_.Y[kEarth], s), ez = Div(scene_.Z[kEarth], s);
  const double sideEy = ez + 13;
  const QColor grey = RGB(200, 200, 200), blue = RGB(0, 0, 255), yellow = RGB(255, 255, 0), black = RGB(0, 0, 0);

  // The Earth's mark.
  DrawArc(p, ex, ey + 0.25, 1.2, S.Pi, 0.01, grey);
  p->Line(ex - 0.2, ey + 0.5, ex + 0.2, ey + 0.5, grey);
  p->Line(ex, ey + 0.3, ex, ey + 0.7, grey);
  DrawArc(p, ex, ez + 10.9, 2.5, S.Pi / 3, 2 * S.Pi / 3, grey);
  p->Line(ex - 0.2, ez + 12.1, ex + 0.2, ez + 12.1, grey);
  p->Line(ex, ez + 12.3, ex, ez + 11.9, grey);

  p->Circle(ex, ey, 1.2, blue);
  p->Circle(ex, sideEy, 1.2, blue);
  const double ox = 1.2 * scene_.wx[16] / kEarthRadius, oy = 1.2 * scene_.wy[16] / kEarthRadius,
               oz = 1.2 * scene_.wz[16] / kEarthRadius;
  p->Circle(ex + ox, ey + oy, 0.1, black);
  p->Circle(ex + ox, sideEy + oz, 0.1, black);

  Disc(p, Div(scene_.X[0], s), Div(scene_.Y[0], s), 0.6, yellow);
  Disc(p, Div(scene_.X[0], s), Div(scene_.Z[0], s) + 13, 0.6, yellow);
  const double mx = ex + scene_.wx[14], my = ey + scene_.wy[14], mz = sideEy + scene_.wz[14];
  Disc(p, mx, my, 0.4, yellow);
  Disc(p, mx, mz, 0.4, yellow);

  // The Moon's half turned away from the Sun.
  RelativeSpherical(0, kEarth);
  const double a1 = AddTurnIfNegative(S.AlfaEclip[kEarth] - 90, 360) / S.kUgol;
  const double a2 = SubtractTurnIfAbove(a1 + S.Pi, 2 * S.Pi);
  FillSector(p, mx, my, 0.4, a1, a2, black);
  if (S.X[kEarth] > 0)
    FillSector(p, mx, mz, 0.4, 3 * S.Pi / 2, S.Pi / 2, black);
  else
    FillSector(p, mx, mz, 0.4, S.Pi / 2, 3 * S.Pi / 2, black);

  if (ipl_ != kMoon) {
    const QColor c = RGB(S.ColR[ipl_], S.ColG[ipl_], S.ColB[ipl_]);
    Disc(p, Div(scene_.X[ipl_], s), Div(scene_.Y[ipl_], s), 0.2, c);
    Disc(p, Div(scene_.X[ipl_], s), Div(scene_.Z[ipl_], s) + 13, 0.2, c);
  }
  S.BodyIndex = static_cast<int16_t>(ipl_);
  DrawConversionLine(System().origin);
}

void Form12::DrawConversionLine(ConverterOrigin origin) {
  const double s = S.DrawScale;
  const int k = S.BodyIndex;
  converterOrigin_ = ConverterOriginSlot(origin);
  const double ex = Div(scene_.X[kEarth], s), ey = Div(scene_.Y[kEarth], s), ez = Div(scene_.Z[kEarth], s) + 13;
  double fx = 0, fy = 0, fz = 13;  // the Sun
  if (origin == ConverterOrigin::Geo) {
    fx = ex;
    fy = ey;
    fz = ez;
  } else if (origin == ConverterOrigin::Topo) {
    fx = ex + 1.2 * scene_.wx[16] / kEarthRadius;
    fy = ey + 1.2 * scene_.wy[16] / kEarthRadius;
    fz = ez + 1.2 * scene_.wz[16] / kEarthRadius;
  }
  double tx, ty, tz;
  QColor c;
  if (k == kMoon) {
    tx = ex + scene_.wx[14];
    ty = ey + scene_.wy[14];
    tz = ez + scene_.wz[14];
    c = RGB(255, 255, 0);
  } else {
    tx = Div(scene_.X[k], s);
    ty = Div(scene_.Y[k], s);
    tz = Div(scene_.Z[k], s) + 13;
    c = RGB(S.ColR[k], S.ColG[k], S.ColB[k]);
  }
  Picture1->Line(fx, fy, tx, ty, c);
  Picture1->Line(fx, fz, tx, tz, c);
}

}  // namespace orv
