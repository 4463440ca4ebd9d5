#include "simulator/Form23.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <tuple>

#include "core/state.h"
#include "platform/errors.h"
#include "platform/messages.h"
#include "platform/numtext.h"
#include "simulator/force_law.h"

namespace orv {

namespace {
// The law of each of Option1..Option7 and the coefficients it starts from.
struct LawOption {
  ForceLaw law;
  const char* k1;
  const char* k2;
};
constexpr LawOption kLawOptions[] = {
    {ForceLaw::Newton, "0", "0"},           {ForceLaw::Weber, "0,5", "1"},         {ForceLaw::GerberSeries, "3", "6"},
    {ForceLaw::GerberClosedForm, "3", "6"}, {ForceLaw::LienardWiechert, "1", "1"}, {ForceLaw::Tiren, "1", "1"},
    {ForceLaw::Olvinov, "0", "0"},
};

// Each law but Unlisted has one option.
constexpr bool EveryLawHasItsOption() {
  for (int16_t n = 0; n < kForceLawCount; ++n) {
    const ForceLaw law = static_cast<ForceLaw>(n);
    int options = 0;
    for (const LawOption& o : kLawOptions) options += o.law == law ? 1 : 0;
    if (options != (law == ForceLaw::Unlisted ? 0 : 1)) return false;
  }
  return std::size(kLawOptions) == static_cast<std::size_t>(kForceLawCount - 1);
}
static_assert(EveryLawHasItsOption(), "every force law but Unlisted needs its option in kLawOptions");

// The option buttons of kLawOptions, in its order.
auto LawButtons(const Form23& w) {
  const auto buttons = std::to_array({w.Option1, w.Option2, w.Option3, w.Option4, w.Option5, w.Option6, w.Option7});
  static_assert(std::tuple_size_v<decltype(buttons)> == std::size(kLawOptions), "a button for every law option");
  return buttons;
}
}  // namespace

ORV_REGISTER_FORM(Form23);

Form23::Form23() : VbForm(kName, "Дополнительные параметры   Orvena7m5 - форма 23") { BuildControls(); }

void Form23::BuildControls() {
  resize(1060, 560);
  QWidget* w = this;
  Frame1 = NewFrame(w, "Frame1", "выбор вида динамического воздействия скорости гравитации Vgr или  Ve=Vgr+Vi",
                    {8, 4, 1044, 282});
  Option1 = NewOption(Frame1, "Option1", "Не учитывать давление гравитации", true, {10, 20, 560, 20});
  Label1 = NewLabel(Frame1, "Label1", "k1", {600, 20, 24, 20});
  Text1 = NewTextBox(Frame1, "Text1", "0", {626, 20, 70, 20});
  Label2 = NewLabel(Frame1, "Label2", "k2", {710, 20, 24, 20});
  Text2 = NewTextBox(Frame1, "Text2", "0", {736, 20, 70, 20});
  Option2 = NewOption(Frame1, "Option2",
                      "Вебер   Fik = F0ik * (1 - k1 * (dR/dt)^2  / Vgr^2 + k2 * R * d2R/dt2 /  Vgr^2", false,
                      {10, 44, 820, 20});
  Option3 = NewOption(Frame1, "Option3",
                      "Гербер Fik = F0ik * (1 - k1  * (dR/dt)^2 / Ve^2 + k2 * R * d2R/dt2  / Ve^2) ", false,
                      {10, 68, 820, 20});
  Option4 = NewOption(Frame1, "Option4",
                      "Гербер Fik = F0ik *Ve^2* (Ve^2 + 3*(dR/dt)^2 + 6*R*d2R/dt2 - 4*Ve*dR/dt) / (Ve - dR/dt)^4",
                      false, {10, 92, 820, 20});
  Option5 = NewOption(Frame1, "Option5",
                      "Л-В Fik= (F00ik / Rf / Vgr^2) * ((R' - R'*Vik' / Vgr) * (k1*R' * Ai' + Vgr^2 - Vi'^2) - "
                      "k2*R'*Rf * Ai')",
                      false, {10, 116, 820, 20});
  Option6 = NewOption(Frame1, "Option6", "Тирэн Fik = F0ik * (1 - k1 * Vk / Vgr) / (1 - k2 * Vi / Vgr)", false,
                      {10, 140, 820, 20});
  Option7 = NewOption(Frame1, "Option7",
                      "Ольвинов  Fik = F0ik * sqrt (Vgr^2 + V(k)^2 - 2 * Vgr * Vk) / sqrt (Vgr^2 + Vi^2 - 2 * Vgr "
                      "* Vi)",
                      false, {10, 164, 820, 20});
  Check2 = NewCheck(Frame1, "Check2",
                    " рассчитывать dR/dt  и Vi , Vk в Diffur при каждом обращении туда метода Рунге-Кутта", false,
                    {10, 190, 820, 20});
  Check5 = NewCheck(Frame1, "Check5",
                    "при этом d2R/dt2 и Ai рассчитывать не по скоростям, а по ускорениям ускорений          (в Л-В "
                    "R', V'i и Ai' это векторы, а Rf=R' - R' * V' / Vgr, где R', V' и A' -запаздывающие)",
                    false, {10, 214, 1024, 36});
  Check6 = NewCheck(Frame1, "Check6",
                    "рассчитать Л-В  как Fik= F00ik *( R' - V' * R / Vgr)  / Rf  где  F00ik= G * mi * mk / Rf^2",
                    false, {10, 256, 820, 20});

  Frame2 = NewFrame(w, "Frame2", "выбор варианта рассчета для учета запаздывания потенциала по координатам",
                    {8, 292, 1044, 120});
  Option8 = NewOption(Frame2, "Option8", "не учитывать запаздвание потенциала по координатам", true,
                      {10, 20, 820, 20});
  Option9 = NewOption(Frame2, "Option9", "DX1-учитывать запаздывание по скоростям в текущий момент времени", false,
                      {10, 44, 820, 20});
  Option10 = NewOption(Frame2, "Option10",
                       "DX2-учитывать запаздывание по скоростям и ускорениям в текущий момент времени", false,
                       {10, 68, 820, 20});
  Option11 = NewOption(Frame2, "Option11",
                       "DX3-учитывать запаздывание по сохраненным в массиве координатам следов планет", false,
                       {10, 92, 820, 20});

  Check1 = NewCheck(w, "Check1", "уточнить потенциал. энергию и брать момент количества движения относительно ЦМ",
                    false, {18, 418, 820, 20});
  Check3 = NewCheck(w, "Check3", "вместо координат планеты выводить координаты центра масс (ЦМ) системы", false,
                    {18, 442, 820, 20});
  Check4 = NewCheck(w, "Check4", "использовать мгновенные значения координат и скорости центра масс системы", false,
                    {18, 466, 820, 20});
  Check7 = NewCheck(w, "Check7", "движение Солнца не моделировать, а рассчитывать из ЦМ системы (для ОТО в JPL)",
                    false, {18, 490, 820, 20});
  Command1 = NewButton(w, "Command1", "Задать выбранные параметры взаимодействия для учета Vgr", {8, 522, 700, 28});
  Command2 = NewButton(w, "Command2", "Закрыть форму", {716, 522, 336, 28});

  const auto laws = LawButtons(*this);
  for (int k = 0; k < std::ssize(laws); ++k) OnClick(laws[k], [this, k] { OptionLaw_Click(k + 1); });
  OnClick(Command1, [this] { Command1_Click(); });
  OnClick(Command2, [this] { Command2_Click(); });
}

void Form23::Form_Load() {
  // A law without an option (Unlisted) leaves the first selected.
  const auto laws = LawButtons(*this);
  for (int k = 0; k < std::ssize(laws); ++k)
    if (kLawOptions[k].law == ForceLawOf(S.kodPgr)) SetValue(laws[k], true);
  SetValue(Check2, 1);
  if (S.kodDRdt == 0) SetValue(Check2, 0);
  // After the option, so that the stored coefficients replace the option's defaults.
  SetText(Text1, CStr(S.kPgr1));
  SetText(Text2, CStr(S.kPgr2));
  QRadioButton* const byDx[4] = {Option8, Option9, Option10, Option11};
  if (S.kodDX >= 0 && S.kodDX <= 3) SetValue(byDx[S.kodDX], true);
  const std::pair<QCheckBox*, int16_t> checks[] = {{Check1, S.kodCM}, {Check3, S.kodOutCM}, {Check4, S.kodCMnow},
                                                   {Check5, S.kodA2}, {Check6, S.kodLW},    {Check7, S.kodSun}};
  for (const auto& [box, value] : checks) {
    SetValue(box, 0);
    if (value == 1) SetValue(box, 1);
  }
}

void Form23::OptionLaw_Click(int option) {
  SetText(Text1, kLawOptions[option - 1].k1);
  SetText(Text2, kLawOptions[option - 1].k2);
}

void Form23::Command1_Click() {
  // The modelling window's "Vgr=Vsv *"; a closed modelling window has no finite gravity speed.
  const bool gravitySpeed = Forms::IsLoaded("Form2") && Value(ControlOf<QCheckBox>("Form2", "Check13")) == 1;
  if (!gravitySpeed && !Value(Option1)) {
    MsgBox("Давление гравитации не может быть задано без скорости гравитации", vbOKOnly, "Orvena7");
    return;
  }
  double k1 = 0, k2 = 0;
  try {
    k1 = CDbl(Text(Text1));
    k2 = CDbl(Text(Text2));
  } catch (const VbError&) {
    MsgBox("Введите правильно данные", vbOKOnly, "Orvena7");
    return;
  }
  const auto laws = LawButtons(*this);
  for (int k = 0; k < std::ssize(laws); ++k)
    if (Value(laws[k])) S.kodPgr = KodPgrOf(kLawOptions[k].law);
  S.kPgr1 = k1;
  S.kPgr2 = k2;
  S.kodDRdt = static_cast<int16_t>(Value(Check2));
  QRadioButton* const dx[4] = {Option8, Option9, Option10, Option11};
  for (int k = 0; k < 4; ++k)
    if (Value(dx[k])) S.kodDX = static_cast<int16_t>(k);
  S.kodCM = static_cast<int16_t>(Value(Check1));
  S.kodOutCM = static_cast<int16_t>(Value(Check3));
  S.kodCMnow = static_cast<int16_t>(Value(Check4));
  S.kodA2 = static_cast<int16_t>(Value(Check5));
  S.kodLW = static_cast<int16_t>(Value(Check6));
  S.kodSun = static_cast<int16_t>(Value(Check7));
}

void Form23::Command2_Click() { Forms::Unload(kName); }

}  // namespace orv
