#pragma once
// Stand-ins for the windows that the planning windows drive by name: the modelling window
// (its run trigger and the options a plan series sets), the observation window (its date and
// report triggers, boxes and plan picture) and the statistics window (the series boxes and
// picture). Each has only the controls the planning windows touch.
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/controls.h"
#include "platform/gui/forms.h"
#include "platform/gui/picturebox.h"

namespace orv::test {

// What the modelling window saw at the start of one run.
struct Form2Run {
  int run = 0;
  std::string text8, text35;
  double vx = 0, vy = 0, vz = 0, kPgr1 = 0, kPgr2 = 0, mass5 = 0, mass2 = 0;
  int kodDX = 0, kodPgr = 0, retardOn = 0, planNumber = 0;
  bool model = false;
  int animation = 0, track = 0, writeSeries = 0, refresh = 0, finiteGravity = 0, endAtYear = 0, sunAtOrigin = 0,
      energy = 0, coordinates = 0;
};

class FakeForm2 : public VbForm {
 public:
  static constexpr const char* kName = "Form2";
  FakeForm2();
  static std::vector<Form2Run>& Runs();
  // When it answers true for a run, "Остановить" is pressed during that run.
  static std::function<bool(int run)>& StopDuring();
  // Called in the middle of every run (a user pressing buttons while the model runs).
  static std::function<void(int run)>& DuringRun();
  // When it answers true for a run, the start of that run is refused with a message of the
  // modelling window's own: nothing runs, nothing is reported, the plan number is left alone.
  static std::function<bool(int run)>& RefuseRun();
};

class FakeForm10 : public VbForm {
 public:
  static constexpr const char* kName = "Form10";
  FakeForm10();
  void Form_Load() override;
  static int& ReportCount();  // plan reports asked for through Text52
  PictureBox* Picture4 = nullptr;
};

class FakeForm6 : public VbForm {
 public:
  static constexpr const char* kName = "Form6";
  FakeForm6();
  PictureBox* Picture1 = nullptr;
};

}  // namespace orv::test
