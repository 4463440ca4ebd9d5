#pragma once
// "План эксперименов (наблюдения)": the factor table of a plan over the orbit of the body the
// observation window observes, the plan itself, its template and experiment file, the optimum
// of its regression, the perturbation amplitudes sent to the perturbation window and the
// optimal point added to the Qel series of the plan.
#include <array>

#include "platform/gui/controls.h"
#include "platform/gui/forms.h"

namespace orv {

class Form13 : public VbForm {
 public:
  static constexpr const char* kName = "Form13";
  Form13();

  void Form_Load() override;
  void Form_Activate() override;

  void Command4_Click();  // "Создать план"
  void Command1_Click();  // "Загрузить параметры плана из"
  void Command2_Click();  // "Записать план опыта в файл"
  void Command3_Click();  // "Оптимизировать отмеченные параметры"
  void Command5_Click();  // "Задать нулевые уровни = X(i)opt"
  void Command6_Click();  // "X(i)opt=0"
  void Command7_Click();  // "Добавить оптимальные параметры в файл"
  void Command8_Click();  // "возмущения на форму 22"
  void Text16_Change();   // the observation window starts a run

  // Boxes to the shared factor table, system velocity, precession and perturbation flags;
  // a box that is not a number ends the reading with a message.
  bool ReadFactorTable();  // false when a box did not convert (the message was shown)
  // The shared values back into the boxes.
  void ShowFactorTable();

  // Rows 1..9.
  std::array<QCheckBox*, 10> Check1{};
  std::array<QLineEdit*, 10> Text1{}, Text2{}, Text3{}, Text4{};
  QRadioButton *Option5, *Option4;  // "Orto", "Roto"
  QRadioButton *Option2, *Option1;  // "шаблона", "файла"
  QRadioButton *Option3, *Option6;  // perturbing planet "№1", "№2"
  QCheckBox* Check2;
  QLineEdit *Text5, *Text6, *Text7, *Text16, *Text26, *Text27;
  QLabel* Label20;
  QPushButton *Command1, *Command2, *Command3, *Command4, *Command5, *Command6, *Command7, *Command8;

  // The observation window's criterion of the last experiment, without corrections.
  double UncorrectedCriterion = 0;
};

}  // namespace orv
