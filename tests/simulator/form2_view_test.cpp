// What the modelling window draws and prints: the scale bar, the overview map and its click,
// the run's marks, and the test-pair printout with the history copy for the test bench.
#include <cmath>

#include "form2_fixture.h"
#include "platform/gui/gui_platform.h"
#include "platform/numtext.h"
#include "simulator/force_law.h"
#include "simulator/test_printout.h"
#include "support/picture_runs.h"

namespace orv::test {
namespace {

// Whether a colour is drawn within a few pixels of a point.
bool DrawnNear(const PictureBox& p, double x, double y, const QColor& c) {
  const QPointF px = p.ToPixel(x, y);
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx) {
      const int ix = static_cast<int>(px.x()) + dx, iy = static_cast<int>(px.y()) + dy;
      if (p.Image().valid(ix, iy) && p.Image().pixelColor(ix, iy) == c) return true;
    }
  return false;
}

TEST_F(Form2Test, ScaleBarAndAClickOnTheOverviewMoveTheOrbitView) {
  EXPECT_EQ(S.DrawScale, 3e11);
  f->HScroll1->setValue(1);
  EXPECT_EQ(Caption(f->Label1), "Масштаб = 0,1 млн.км/см");
  EXPECT_EQ(S.DrawScale, 1e8);
  f->HScroll1->setValue(3000);
  f->Picture2_MouseDown(2, 1, 0);  // only the left button pans
  EXPECT_EQ(S.PanX, 0);
  f->Picture2_MouseDown(1, 1, 0);
  EXPECT_EQ(S.PanX, 1);
  EXPECT_DOUBLE_EQ(f->Picture1->ScaleLeft(), -4);
  EXPECT_DOUBLE_EQ(f->Picture1->ScaleWidth(), 20);
  EXPECT_DOUBLE_EQ(f->Picture1->ScaleTop(), 12);
  // The frame on the overview shows the region of the orbit view.
  const double w = 3e11 / 1.8e12;
  EXPECT_TRUE(DrawnNear(*f->Picture2, 1 - 10 * w, 0.5, RGB(100, 100, 100)));
  EXPECT_TRUE(DrawnNear(*f->Picture2, 1 + 10 * w, 0.5, RGB(100, 100, 100)));
  S.CalendarMode = 2;
  S.Hour0 = 5;
  f->Form_Activate();
  EXPECT_EQ(S.PanX, 0);
  EXPECT_EQ(S.CalendarMode, 0);
  EXPECT_EQ(S.Hour0, 0);
}

TEST_F(Form2Test, RunMarksAreDimmedBelowTheEclipticAndSwitchedOffBodiesGoToTheOrigin) {
  S.MT = 100;  // graph scales, as a start reads them
  S.Mx = 10000;
  S.ColR[5] = S.ColG[5] = S.ColB[5] = 255;
  S.ColR[6] = 5;
  S.X[5] = 2e11;
  S.Y[5] = 1e11;
  S.Z[5] = -1e9;
  S.BodyOn[7] = 0;
  S.X[7] = 1e12;
  S.Xsled[7] = 1e12;
  f->DrawRunPoint();
  EXPECT_TRUE(DrawnNear(*f->Picture1, 2e11 / 3e11, 1e11 / 3e11, RGB(128, 128, 128)));
  EXPECT_EQ(S.X[7], 0);
  EXPECT_EQ(S.Xsled[7], 0);
  EXPECT_EQ(S.Xsled[5], 2e11);
  // With the tracked body's coordinates shown: X itself, Y and Z from the centre body.
  S.Ipl = 5;
  S.CentreBody = 0;
  S.Y[0] = 1e10;
  f->DrawRunPoint();
  EXPECT_EQ(Text(f->Text11), "200000");
  EXPECT_EQ(Text(f->Text12), "90000");
}

// What a run leaves on the pictures does not depend on how often the clock let the window
// show its passes.
TEST_F(Form2Test, PicturesAtTheEndDoNotDependOnTheRefreshClock) {
  const PictureRun r = RunWithRefreshThrottleOffAndOn(
      [&] {
        TearDown();
        SetUp();
        SetValue(f->Check4, 0);
        SetValue(f->Check14, 0);
        SetText(f->Text37, "10");
        return f;
      },
      [&] {
        int points = 0;  // output points the run yielded at
        SetDoEventsBackend([&] {
          if (S.Tint > 0 && ++points == 5) f->Command4->click();  // "Остановить"
          return Forms::LoadedCount();
        });
        f->Command1_Click();
        InstallGuiPlatform(false);
        EXPECT_EQ(S.Tint, 60 * 3600.0);
      });
  EXPECT_EQ(PictureDifference(r.shown, r.held), "");
  EXPECT_NE(PictureDifference(r.before, r.held), "");
}

TEST_F(Form2Test, TestPairPrintoutAndTheHistoryCopyDuringARetardedRun) {
  SetValue(f->Check13, 1);
  SetValue(f->Check21, 1);
  SetValue(f->Check4, 0);
  SetValue(f->Check14, 0);
  SetText(f->Text37, "3");
  S.kodDX = 3;
  S.kodPgr = KodPgrOf(ForceLaw::Weber);
  S.kodDRdt = 1;
  AtFirstOutputPoint([this] { f->Command4->click(); });
  f->Command1_Click();
  EXPECT_EQ(S.Tint, 6 * 3600.0);
  EXPECT_EQ(S.TraceLength, 5);  // five light-hours at the speed of light, in steps of an hour
  EXPECT_EQ(S.TxtLines[1].rfind("X1=  ", 0), 0u);
  EXPECT_EQ(S.TxtLines[4].rfind("VX1zap=  ", 0), 0u);
  const auto rows = TestPairRows();
  EXPECT_EQ(rows[13], " число итераций DX=  2   N1=  1  N2=  2");
  EXPECT_EQ(rows[9].rfind("FX12= " + CStr(Fix(S.FXik[1][2])), 0), 0u);
  EXPECT_EQ(rows[25], S.TxtLines[11]);
  // The copy for the test bench is taken before the pass's own sample.
  EXPECT_EQ(S.tTrace, 3600);
  for (int b = 0; b <= 10; ++b)
    for (int j = 0; j < 5; ++j) EXPECT_EQ(S.XhistCopy(j, b), S.Xhist(j + 1, b)) << b << " " << j;

  // A tested pair beyond the bodies ends the run.
  S.PairFirst = 14;
  MessageLog log;
  f->Command2->click();
  EXPECT_TRUE(log.Only("Ошибка решения уравнений", "Orvena7mmm"));
}

}  // namespace
}  // namespace orv::test
