#include "gravtest/Form26.h"

#include "core/state.h"
#include "platform/errors.h"
#include "platform/numtext.h"
#include "platform/stages.h"

namespace orv {

namespace {
// The window has no message of its own; a box that holds no number (here, or the step box
// of the two-body window when this one opens) is reported with the two-body window's text.
constexpr const char* kBadData = "Задайте правильно данные";
constexpr const char* kTitle = "Orvena7mm";
}  // namespace

ORV_REGISTER_FORM(Form26);

Form26::Form26() : VbForm(kName, "Доп. параметры                 форма 26     Orvena7mm") {
  resize(560, 470);
  QWidget* w = this;
  int y = 8;
  auto row = [&](QCheckBox** check, const char* name, const char* caption, QLineEdit** box, const char* boxName,
                 const char* text) {
    *check = NewCheck(w, name, caption, false, {8, y, 330, 20});
    *box = NewTextBox(w, boxName, text, {342, y, 80, 20});
  };
  row(&Check1, "Check1", "Кол-во импульсов, шт/с  /", &Text3, "Text3", "0,01");
  NewLabel(w, "LabelText4", "от среднего значения 1/P0=", {30, y + 24, 200, 20});
  Text4 = NewTextBox(w, "Text4", "", {234, y + 24, 104, 20});
  y += 52;
  row(&Check2, "Check2", "Лучевая скорость (VY), км/с  /", &Text6, "Text6", "100");
  y += 26;
  row(&Check3, "Check3", "Запаздывание по Ремеру, с  / ", &Text7, "Text7", "1");
  y += 26;
  row(&Check6, "Check6", "Запаздывание от скорости по СТО, с /", &Text2, "Text2", "0,001");
  NewLabel(w, "LabelText9", " - среднее", {30, y + 24, 100, 20});
  Text9 = NewTextBox(w, "Text9", "0", {134, y + 24, 100, 20});
  NewLabel(w, "LabelText9b", "c / c", {238, y + 24, 40, 20});
  y += 52;
  row(&Check7, "Check7", "Запаздывание от массы по ОТО, с /", &Text5, "Text5", "0,001");
  NewLabel(w, "LabelText10", " - среднее", {30, y + 24, 100, 20});
  Text10 = NewTextBox(w, "Text10", "0", {134, y + 24, 100, 20});
  NewLabel(w, "LabelText10b", "c / c", {238, y + 24, 40, 20});
  y += 52;
  Frame1 = NewFrame(w, "Frame1", "Начинать отсчет запаздывания от замедления времени по СТО и по ОТО от",
                    {8, y, 544, 70});
  Option1 = NewOption(Frame1, "Option1", "от периастра", true, {8, 20, 520, 20});
  Option2 = NewOption(Frame1, "Option2", "от картинной плоскости, т.е. от восходящего узла", false, {8, 44, 520, 20});
  y += 78;
  NewLabel(w, "LabelText1", "Сила сопротивления / V^2=", {8, y, 200, 20});
  Text1 = NewTextBox(w, "Text1", "0", {212, y, 100, 20});
  y += 24;
  NewLabel(w, "LabelText8", "силу сопротивления учитывать в интервале +/- ", {8, y, 300, 20});
  Text8 = NewTextBox(w, "Text8", "60", {312, y, 60, 20});
  NewLabel(w, "LabelText8b", "градусов от периастра", {376, y, 170, 20});
  y += 28;
  Check4 = NewCheck(w, "Check4", "Задать обратное движение m1", false, {8, y, 300, 20});
  y += 24;
  Check5 = NewCheck(w, "Check5", "на графике VY = - VY", false, {8, y, 300, 20});
  y += 32;
  Command1 = NewButton(w, "Command1", "Задать дополнительные параметры", {8, y, 260, 28});
  Command2 = NewButton(w, "Command2", "Закрыть форму", {276, y, 150, 28});
  OnClick(Command1, [this] { Command1_Click(); });
  OnClick(Command2, [this] { Command2_Click(); });
}

void Form26::Form_Load() {
  Trap(kBadData, kTitle, [&] {
    S.BaseStep = CDbl(Text(ControlOf<QLineEdit>("Form25", "Text22")));
    SetText(Text4, CStr(Fix6(Div(1, S.BaseStep))));
  });
}

void Form26::Command1_Click() {
  Trap(kBadData, kTitle, [&] {
    S.ScalePulses = CDbl(Text(Text3));
    S.ScaleVr = CDbl(Text(Text6)) * 1000;
    S.ScaleRoemer = CDbl(Text(Text7));
    S.PulsesOn = 0;
    if (Value(Check1) == 1) S.PulsesOn = 1;
    S.VrOn = 0;
    if (Value(Check2) == 1) S.VrOn = 1;
    S.DelayRoemer = 0;
    if (Value(Check3) == 1) S.DelayRoemer = 1;
    S.ScaleSR = CDbl(Text(Text2));
    S.ScaleGR = CDbl(Text(Text5));
    S.RateSR = CDbl(Text(Text9));
    S.RateGR = CDbl(Text(Text10));
    S.DelaySR = 0;
    if (Value(Check6) == 1) S.DelaySR = 1;
    S.DelayGR = 0;
    if (Value(Check7) == 1) S.DelayGR = 1;
    S.DelayFromNode = 0;
    if (Value(Option2)) S.DelayFromNode = 1;
    S.dAlfaDrag = CDbl(Text(Text8));
    S.kDrag = CDbl(Text(Text1));
    S.TimeDirection = 1;
    if (Value(Check4) == 1) S.TimeDirection = -1;
    S.SignVY = 1;
    if (Value(Check5) == 1) S.SignVY = -1;
  });
}

void Form26::Command2_Click() { Forms::Unload(kName); }

}  // namespace orv
