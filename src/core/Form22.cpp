#include "core/Form22.h"

#include "core/perturbation_file.h"
#include "core/state.h"
#include "platform/numtext.h"
#include "platform/stages.h"

namespace orv {

namespace {

constexpr const char* kBadData = "Введите правильно данные";
constexpr const char* kTitle = "Orvena7";

constexpr const char* kHeadings[] = {
    "",
    "значения коэффициентов (возмущений) для Меркурия от планет 21 =",
    "значения коэффициентов (возмущений) для Венеры от планет 21 =",
    "значения коэффициентов (возмущений) для Земли от планет 21 =",
    "значения коэффициентов (возмущений) для Марса от планет 21 =",
};

// Term labels by perturbing planet k and coefficient i.
constexpr const char* kTerms[3][9] = {
    {},
    {"", "* sin ( L - 2 D1 )", "* sin ( 2 D1 )", "* sin ( D1 )", " * sin(L1)", " *sin (2D1 - 2L)", " *sin (2D1-L-L1)",
     " *sin(2*D1+L)", " *sin(L1-2D)"},
    {"", " * sin ( L - 2 D2 )", " * sin ( 2 D2 )", " * sin ( D2 )", " * sin(L2)", " *sin (2D2 - 2L)",
     " *sin (2D2-L-L2)", " *sin(2*D2+L)", " *sin(L2-2D)"},
};

}  // namespace

ORV_REGISTER_FORM(Form22);

Form22::Form22() : VbForm(kName, "Возмущения планет dL  Orvena7m - форма 22") {
  constexpr int kLeft = 10, kRowHeight = 25, kBoxWidth = 95, kLabelWidth = 130;
  constexpr int kColumnWidth = kBoxWidth + kLabelWidth + 5;
  NewLabel(this, "Label1", "L = AlfaL(Ipl) - AlfaP(Ipl)      D = AlfaL(Ipl) - AlfaL(Ipl2)", QRect(kLeft, 8, 600, 22));

  // Per planet: the heading with the two perturbing planets, then four rows; the columns are
  // the first planet's terms 1..4 and 5..8, then the second planet's.
  const std::array<const char*, 5> firstNames = {"", "Text4", "Text2", "Text6", "Text8"};
  const std::array<const char*, 5> secondNames = {"", "Text5", "Text3", "Text7", "Text9"};
  const std::array<const char*, 5> firstDefaults = {"", "2", "3", "2", "3"};
  QLineEdit** const firstBoxes[] = {nullptr, &Text4, &Text2, &Text6, &Text8};
  QLineEdit** const secondBoxes[] = {nullptr, &Text5, &Text3, &Text7, &Text9};
  int y = 36;
  for (int J = 1; J <= 4; ++J) {
    NewLabel(this, Indexed("Label2", J), kHeadings[J], QRect(kLeft, y + 3, 470, 20));
    *firstBoxes[J] = NewTextBox(this, firstNames[J], firstDefaults[J], QRect(kLeft + 480, y, 40, 23));
    NewLabel(this, Indexed("Label3", J), "и 22=", QRect(kLeft + 530, y + 3, 45, 20));
    *secondBoxes[J] = NewTextBox(this, secondNames[J], "5", QRect(kLeft + 580, y, 40, 23));
    y += kRowHeight + 2;
    for (int k = 1; k <= 2; ++k)
      for (int i = 1; i <= 8; ++i) {
        const int box = PlanetGridBox(k, J, i);
        const int column = 2 * (k - 1) + (i - 1) / 4;
        const int x = kLeft + column * kColumnWidth;
        const int rowY = y + ((i - 1) % 4) * kRowHeight;
        Text1[box] = NewTextBox(this, Indexed("Text1", box), "Text1", QRect(x, rowY, kBoxWidth, 23));
        NewLabel(this, Indexed("Label4", box), kTerms[k][i], QRect(x + kBoxWidth + 3, rowY + 2, kLabelWidth, 20));
      }
    y += 4 * kRowHeight + 8;
  }

  Command1 = NewButton(this, "Command1", "Задать значения коэффициентов (возмущений)", QRect(kLeft, y + 6, 330, 32));
  Command3 = NewButton(this, "Command3", "Загрузить из файла №", QRect(kLeft + 345, y + 6, 180, 32));
  Text10 = NewTextBox(this, "Text10", "1", QRect(kLeft + 530, y + 10, 50, 24));
  Command4 = NewButton(this, "Command4", "Записать в файл №", QRect(kLeft + 590, y + 6, 170, 32));
  Command2 = NewButton(this, "Command2", "Закрыть форму", QRect(kLeft + 775, y + 6, 140, 32));
  OnClick(Command1, [this] { Command1_Click(); });
  OnClick(Command2, [this] { Command2_Click(); });
  OnClick(Command3, [this] { Command3_Click(); });
  OnClick(Command4, [this] { Command4_Click(); });
  resize(kLeft + 4 * kColumnWidth + 10, y + 50);
}

QLineEdit* Form22::FirstPlanetBox(int J) const {
  const std::array<QLineEdit*, 5> boxes = {nullptr, Text4, Text2, Text6, Text8};
  return boxes[J];
}

QLineEdit* Form22::SecondPlanetBox(int J) const {
  const std::array<QLineEdit*, 5> boxes = {nullptr, Text5, Text3, Text7, Text9};
  return boxes[J];
}

void Form22::Form_Load() {
  for (QLineEdit* box : Text1)
    if (box) SetText(box, "0");
  Command3_Click();
  Command1_Click();
}

namespace {
PlanetGridTexts GridTexts(const std::array<QLineEdit*, 89>& boxes) {
  PlanetGridTexts texts;
  for (size_t b = 0; b < boxes.size(); ++b)
    if (boxes[b]) texts[b] = Text(boxes[b]);
  return texts;
}
}  // namespace

void Form22::Command1_Click() {
  const PlanetGridTexts grid = GridTexts(Text1);
  PerturbingPlanetTexts planets;
  for (int J = 1; J <= 4; ++J) {
    planets.first[J] = Text(FirstPlanetBox(J));
    planets.second[J] = Text(SecondPlanetBox(J));
  }
  Trap(kBadData, kTitle, [&] { ApplyPlanetCoefficients(grid, planets); });
}

void Form22::Command2_Click() { Unload<Form22>(); }

void Form22::Command3_Click() {
  Stages stages(kTitle);
  int16_t n = 0;
  stages.Run(kBadData, [&] { n = WholeNumberPart(Text(Text10)); });
  // A damaged file is named as every reader names it: the user typed nothing wrong, and the
  // window may have been opened by another one.
  stages.RunNamingFile("Ошибка чтения данных из файла " + PerturbationFilePath(n).Display(),
                       [&] { LoadPerturbationFile(n); });
  if (stages.ok()) ShowPlanetCoefficients();
}

void Form22::Command4_Click() {
  Stages stages(kTitle);
  int16_t n = 0;
  stages.Run(kBadData, [&] {
    ReadPlanetCoefficients(GridTexts(Text1));
    n = WholeNumberPart(Text(Text10));
  });
  stages.RunNamingFile(kBadData, [&] { SavePerturbationFile(n); });
}

void Form22::ShowPlanetCoefficients() {
  for (int k = 1; k <= 2; ++k)
    for (int J = 1; J <= 4; ++J)
      for (int i = 1; i <= 8; ++i) SetText(Text1[PlanetGridBox(k, J, i)], CStr(S.PlanKoef[k][10 * J + i]));
}

}  // namespace orv
