#include "sim_fixture.h"

#include "core/masses.h"
#include "core/startup.h"
#include "core/state.h"
#include "platform/gui/controls.h"

namespace orv::test {

void BareSystem() {
  ResetState();
  StartupWithoutWindow();
  SetMassesDE405();
  S.gamma = 66.7259e-12;
  S.Vgr = S.Vsv;
  S.Vsv2 = S.Vsv * S.Vsv;
  S.ForceExponent = 2;
  S.TimeDirection = 1;
  for (int b = 0; b <= 10; ++b) {
    // Far from each other and from the bodies a test places, off every axis.
    Place(b, 1e14 * (b + 1), 3e13 * (b + 2), 1e12 * (b + 3));
  }
}

void PairOnBoth(int i, int k) {
  S.PairOn[i][k] = S.PairOn[k][i] = 1;
  S.BodyOn[i] = S.BodyOn[k] = 1;
}

void Place(int b, double x, double y, double z, double vx, double vy, double vz) {
  S.X[b] = S.StateVector[b] = x;
  S.Y[b] = S.StateVector[b + 11] = y;
  S.Z[b] = S.StateVector[b + 22] = z;
  S.VX[b] = S.StateVector[b + 33] = vx;
  S.VY[b] = S.StateVector[b + 44] = vy;
  S.VZ[b] = S.StateVector[b + 55] = vz;
}

PlanWindowDouble::PlanWindowDouble() : VbForm(kName, "plan window stand-in") {
  Option1 = NewOption(this, "Option1", "модели", true);
  Option5 = NewOption(this, "Option5", "теста", false);
  auto* kind = NewFrame(this, "FrameKind", "план");
  NewOption(kind, "Option3", "Orto", true);
  Option2 = NewOption(kind, "Option2", "Roto", false);
  Text3 = NewTextBox(this, "Text3", "");
  // As the plan window, it keeps its test and Roto choices where the runs take them.
  S.PlanTestOption = S.PlanRotoOption = 0;
  OnClick(Option5, [] { S.PlanTestOption = 1; });
  OnClick(Option1, [] { S.PlanTestOption = 0; });
  OnClick(Option2, [] { S.PlanRotoOption = 1; });
  OnClick(kind->findChild<QRadioButton*>("Option3"), [] { S.PlanRotoOption = 0; });
  OnChange(Text3, [] {
    ++RunDoneCount();
    if (OnRunDone()) OnRunDone()();
  });
}

std::function<void()>& PlanWindowDouble::OnRunDone() {
  static std::function<void()> f;
  return f;
}

int& PlanWindowDouble::RunDoneCount() {
  static int n = 0;
  return n;
}

}  // namespace orv::test
