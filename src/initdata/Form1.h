#pragma once
// The start window: loads orbit parameters, computes the initial state vectors, draws the
// bodies and opens the other windows. Its load handler starts up the program-wide state.
#include <array>
#include <cstdint>
#include <utility>

#include "initdata/orbit_check.h"
#include "platform/gui/controls.h"
#include "platform/gui/forms.h"
#include "platform/gui/picturebox.h"

namespace orv {

class Form1 : public VbForm {
 public:
  static constexpr const char* kName = "Form1";
  Form1();

  void Form_Load() override;
  void Form_Activate() override;

  // Body selection
  void Check2_Click(int index);
  void Check3_Click();

  // Loading, initial state, orbit data file
  static void SourceOption_Click(int16_t option);  // Option4..Option9: the source chosen
  void Command3_Click();
  void Command12_Click();
  void Command4_Click();

  // Grid, captions and drawing
  void Option2_Click();
  void Option3_Click();
  void SetOrbitParameterCaptions();
  void SetInitialDataCaptions();
  void DrawBodies();
  void HScroll1_Change();
  void Text28_Change();

  // Centre-of-mass tools
  void Command15_Click();
  void Command2_Click();
  void Command16_Click();

  // Navigation, hand-off to modelling, exit and date buttons
  void Command1_Click();
  void Command9_Click();
  void Command17_Click();
  void Command18_Click();

  // Orbit check of one body in the two-body problem
  void Command13_Click();  // StartTwoBodyCheck
  void Command5_Click();   // StopTwoBodyCheck
  void Command6_Click();   // ContinueTwoBodyCheck
  void Command7_Click();   // StepTwoBodyCheck
  void RunTwoBodyCheck();

  static constexpr int kBodies = 11;  // columns 0..NT

  // Data grid: rows Text1..Text7, one column per body.
  std::array<QLineEdit*, kBodies> Text1{}, Text2{}, Text3{}, Text4{}, Text5{}, Text6{}, Text7{};
  std::array<QLabel*, 8> RowLabel{};  // Label1..Label7 at index 1..7
  std::array<QRadioButton*, kBodies> Option1{};
  std::array<QCheckBox*, kBodies> Check2{};

  // Loading
  QPushButton* Command3;
  QLineEdit *Text32, *Text33, *Text34, *Text24, *Text23;
  QRadioButton *Option4, *Option5, *Option6, *Option7, *Option8, *Option9;
  QCheckBox *Check3, *Check4, *Check6;
  QLineEdit *Text25, *Text26, *Text11;
  QPushButton *Command12, *Command4;
  QGroupBox* Frame1;
  QRadioButton *Option2, *Option3;

  // Picture and scale
  PictureBox* Picture1;
  QScrollBar* HScroll1;
  QLabel* Label10;
  QLineEdit* Text28;

  // Centre-of-mass tools
  QPushButton *Command15, *Command2, *Command16;
  QCheckBox* Check7;
  QLineEdit *Text17, *Text18, *Text19;

  // Orbit check
  QPushButton *Command13, *Command5, *Command6, *Command7;
  QCheckBox *Check5, *Check1;
  QLineEdit *Text29, *Text30, *Text31, *Text10;
  QLabel* Label13;
  QLineEdit *Text8, *Text12, *Text13, *Text14, *Text15, *Text16, *Text21, *Text22, *Text27, *Text35;
  QLineEdit *Text9, *Text20, *Text36, *Text37, *Text40;

  // Navigation, hand-off, exit and date buttons
  QPushButton *Command10, *Command20, *Command19, *Command25, *Command8, *Command11, *Command21, *Command22,
      *Command23, *Command24, *Command26, *Command27, *Command1, *Command9, *Command17, *Command18;

 private:
  void BuildControls();
  void LoadingFinalSteps();
  void ReadScreenSource();
  void ResetPicture();
  void CentreOfMassMarkAndDisplay();
  void ShowNodePassage();
  void ShowPerihelionPassage();
  void ShowCheckOutput(const PreviousMarks& previous);
  std::array<QLineEdit*, kBodies>& Row(int r);
  std::array<std::pair<QRadioButton*, int16_t>, 6> SourceOptions() const;  // with their numbers

  // The Sun/Earth-Moon mass ratio of the last loading, and the Sun/Earth ratio that the
  // last Earth-Moon split left in km(3): computing the initial state again splits the
  // Earth-Moon system from the loaded ratio, not the Earth's own mass a second time. A ratio
  // that another window put into km(3) since is used as it stands.
  double loadedEarthMoonRatio_ = 0;
  double splitEarthRatio_ = 0;
};

}  // namespace orv
