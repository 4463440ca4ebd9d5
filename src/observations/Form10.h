#pragma once
// The observation window: compares observatory observations and ancient tables with theory,
// filters and reports the deviations, and runs the experiments of an observation plan.
#include <QPointer>
#include <QScrollBar>
#include <array>
#include <functional>
#include <string>

#include "observations/apparent_place.h"
#include "observations/observatory_file.h"
#include "platform/gui/controls.h"
#include "platform/gui/forms.h"
#include "platform/gui/picturebox.h"

namespace orv {

class Form10 : public VbForm, private ApparentPlaceView {
 public:
  static constexpr const char* kName = "Form10";
  Form10();

  void Form_Load() override;
  void Form_Activate() override;

  // Window, settings, sources
  void Command18_Click();
  void ReadProcessingSettings();
  void Option1_Click();
  void Option2_Click();
  void Option10_Click();
  void Option11_Click();
  void Option12_Click();
  void Text51_Change();
  void Text52_Change();
  void Command9_Click();
  void Command16_Click();
  void Command17_Click();
  void Command11_Click();
  void Command14_Click();
  void Command13_Click();

  // Date conversion
  bool Command2_Click();  // whether the boxes held a date
  void Command3_Click();

  // Observatory and table choice
  void Option9_Click(int index);
  void Option4_Click(int index);

  // Run
  void Command1_Click();
  void Command4_Click();
  void Command5_Click();
  void Command6_Click();
  // The processing loop; false when it failed (after its message) or was refused.
  bool ProcessObservations();

  // Statistics
  void Command15_Click();

  // Pictures
  void HScroll2_Change();
  void VScroll1_Change();
  void HScroll1_Change();
  void Command8_Click();
  void ClearPicture1();
  void ClearPicture3();
  void InitGraphPicture4();
  void DrawTrajectoryPicture3();
  void DrawRayPicture3();
  void DrawTrajectoryPicture1();
  void DrawSightLinePicture1();
  void DrawHorizonView();

  // Plan experiments and report
  void Command7_Click();
  void ShowPlanReport();
  void Command10_Click();
  void Command12_Click();

  // Source of the data
  QGroupBox *FrameData, *FrameTab, *FrameObs;
  QRadioButton *Option1, *Option2;
  std::array<QRadioButton*, 11> Option4{};
  std::array<QRadioButton*, 8> Option9{};
  QLineEdit *Text59, *Text56, *Text16, *Text14, *Text1;
  QCheckBox* Check3;

  // Date, calendar, end of the run
  QLineEdit *Text2, *Text3, *Text4, *Text5, *Text58, *Text65;
  QRadioButton *Option5, *Option6, *Option7, *Option15, *Option16;
  QPushButton *Command2, *Command3, *Command18;

  // Theory and corrections
  QRadioButton *Option11, *Option12, *Option10, *Option13, *Option14, *Option19, *Option20, *Option21;
  QLineEdit *Text18, *Text47, *Text24, *Text25;
  QCheckBox *Check19, *Check27, *Check31, *Check15, *Check16, *Check18, *Check24, *Check23, *Check17;
  QRadioButton *Option8, *Option3;

  // Filters, statistics, files
  QCheckBox *Check29, *Check25, *Check20, *Check7, *Check26, *Check21, *Check22, *Check13, *Check28, *Check4,
      *Check30;
  QLineEdit *Text46, *Text48, *Text50, *Text29, *Text57, *Text17;
  QRadioButton *Option17, *Option18;
  QPushButton* Command15;

  // Display rows and further displays
  QCheckBox *Check11, *Check12, *Check1, *Check9, *Check10, *Check34, *Check35, *Check14, *Check6;
  QLineEdit *Text21, *Text22, *Text31, *Text41, *Text32, *Text42, *Text33, *Text43, *Text34, *Text44, *Text35,
      *Text45, *Text36, *Text38, *Text37, *Text39, *Text63, *Text64, *Text7, *Text8, *Text9, *Text10, *Text11,
      *Text12;
  QLineEdit *Text15, *Text13, *Text23, *Text40, *Text54, *Text55, *Text60, *Text78;

  // Pictures and scales
  PictureBox *Picture1, *Picture3, *Picture4 = nullptr;
  QWidget* Picture2;
  QScrollBar *VScroll1, *HScroll1, *HScroll2;
  QLabel *Label3, *Label4;
  QCheckBox *Check5, *Check2;
  QLineEdit *Text6, *Text19, *Text20, *Text49, *Text53, *Text28;
  QPushButton* Command8;

  // Plan experiments
  QPushButton *Command7, *Command10, *Command12;
  QLineEdit *Text26, *Text27;
  QCheckBox* Check8;

  // Run and window buttons
  QPushButton *Command1, *Command4, *Command5, *Command6, *Command9, *Command16, *Command17, *Command11, *Command14,
      *Command13;

  // Hidden trigger boxes
  QLineEdit *Text51, *Text52;

 private:
  void BuildControls();
  // The processing loop; `alive` guards the window, which a yield may close.
  void RunLoop();
  bool StillOpen() const;
  bool RunStart();
  // Whether the good copy at goodPath would be written over the observatory file being read;
  // if so, says so.
  bool GoodCopyOverwritesInput(const std::string& goodPath) const;
  ObsCriterion Criterion() const;
  ApparentPlaceOptions PlaceOptions() const;
  std::string ReportNumber() const;
  // The settings a run reads at its start and again after each pass that took a date.
  void ReadLoopSettings();
  void ShowDateText(int32_t year, int32_t month, double day);
  void PlotPoint(double x, double y, const QColor& c);
  void PrintAt(PictureBox* p, double x, double y, const std::string& text);
  // A drawing of a moving mark in the running pass, done when the pass is shown (at once
  // outside a run).
  void Later(std::function<void()> drawing);

  // ApparentPlaceView
  void ShowDeltaT(double seconds) override;
  void ShowRow(PlaceRow row, double L, double B) override;
  void Trace(const char* label) override;
  void HeliocentricPicture() override;
  void HorizonView() override;
  void AberrationPoint(double x, double y, int r, int g, int b) override;
};

}  // namespace orv
