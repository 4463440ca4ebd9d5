#pragma once
// "Компоненты аберрации": the Earth and one object (the Sun, a planet or a star) in a Solar
// System that moves as a whole; the aberration of the source and of the receiver in ecliptic
// longitude and latitude, the geometry in a picture and the components against time.
#include <array>

#include "platform/gui/controls.h"
#include "platform/gui/forms.h"
#include "platform/gui/picturebox.h"
#include "tools/aberration.h"

namespace orv {

class Form11 : public VbForm {
 public:
  static constexpr const char* kName = "Form11";
  Form11();

  void Form_Load() override;
  void Form_Activate() override;

  void Command1_Click();  // "Найти параметры Земли и объекта наблюдения "
  void Command3_Click();  // one light-time iteration in the moving system
  void Command5_Click();  // "С шагом"
  void Command6_Click();  // "Stop"
  void Command7_Click();  // "Продолжить"
  void Command9_Click();  // "+1шаг"
  void Command8_Click();  // "JD=JD0"
  void Command2_Click();  // "Очистить"
  void Command4_Click();  // "Закрыть форму"
  void HScroll1_Change();

  bool FindEarthAndObject();            // false when it failed (after its message)
  bool ObservedCoordinatesIteration();  // the same
  void StepAberrationByDate();
  void ContinueAberrationSteps();
  void StepAberrationOnce();
  void RestoreStartDate();
  void DrawAberrationGrid();
  void DrawAberrationOrbits();

  const AberrationValues& Values() const { return v_; }

  PictureBox* Picture1;
  QPushButton *Command1, *Command2, *Command3, *Command4, *Command5, *Command6, *Command7, *Command8, *Command9;
  QCheckBox *Check2, *Check3, *Check4, *Check5, *Check6, *Check7;
  std::array<QCheckBox*, 11> Check1{};
  QLineEdit *Text1, *Text2, *Text3, *Text4, *Text5, *Text6, *Text7, *Text8, *Text9, *Text10;
  QLineEdit *Text11, *Text12, *Text13, *Text14, *Text15, *Text16, *Text17, *Text18, *Text19, *Text20, *Text21,
      *Text22;
  QLineEdit *Text23, *Text24, *Text25, *Text26, *Text27, *Text28, *Text29, *Text30, *Text31;
  QLineEdit *Text32, *Text33, *Text34, *Text35, *Text36, *Text37, *Text42, *Text43, *Text44, *Text45, *Text46,
      *Text47;
  QRadioButton *Option1, *Option2, *Option3, *Option4, *Option5;
  QGroupBox *Frame1, *Frame2;
  QScrollBar* HScroll1;
  QLabel* Label23;

 private:
  void BuildControls();
  bool Pass();  // one date: the bodies, one iteration and the next date; false to end the loop
  void RunPasses();
  double Plane(double y, double z) const;  // Y in "XY", Z in "XZ"
  void DrawConstructions1(int k);
  void DrawConstructions2(int k);
  void DrawConstructions3(int k);
  void DrawPlots();

  AberrationValues v_;
  bool stepTaken_ = false;  // "С шагом" has set the step since the window was loaded
};

}  // namespace orv
