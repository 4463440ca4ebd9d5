#include <gtest/gtest.h>

#include <cmath>

#include "core/state.h"
#include "initdata/Form1.h"
#include "initdata/Form4.h"
#include "platform/numtext.h"
#include "support/test_support.h"

namespace orv {
namespace {

class Form4Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetState();
    start = &Form<Form1>();
    f = &Form<Form4>();
  }
  void TearDown() override { Forms::UnloadAll(); }
  static double Num(const QLineEdit* box) { return CDbl(Text(box)); }
  // Whether the colour is within a pixel of the point.
  static bool Near(const PictureBox& p, double x, double y, QColor c) {
    const QPointF px = p.ToPixel(x, y);
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (p.Image().pixelColor(int(px.x()) + dx, int(px.y()) + dy) == c) return true;
    return false;
  }
  Form1* start = nullptr;
  Form4* f = nullptr;
};

TEST_F(Form4Test, ResolvesAndSumsTheTickedVelocities) {
  EXPECT_EQ(f->windowTitle().toStdString(), "Скорости Солнечной системы       Orvena7m    -  форма 4");
  EXPECT_EQ(Text(f->Rows[0].v), "19,4");
  EXPECT_EQ(Text(f->Rows[3].betta), "-31");
  EXPECT_EQ(Text(f->Text1), "0");
  EXPECT_EQ(Text(f->Text37), "50");

  // Rows 1, 2 and 5 chain the Sun's velocity up to the relic radiation.
  f->Command2->click();
  const double rows[3][3] = {{0, -11.675211, 15.493529}, {109.616632, -25.306994, 194.855716},
                             {-469.262971, 91.215481, -276}};
  const int ticked[3] = {0, 1, 4};
  for (int r = 0; r < 3; ++r) {
    const auto& row = f->Rows[ticked[r]];
    EXPECT_NEAR(Num(row.vx), rows[r][0], 1e-6);
    EXPECT_NEAR(Num(row.vy), rows[r][1], 1e-6);
    EXPECT_NEAR(Num(row.vz), rows[r][2], 1e-6);
  }
  EXPECT_EQ(Text(f->Rows[2].vx), "Text19");  // an unticked row keeps what it showed
  EXPECT_NEAR(Num(f->Text34), -359.646339, 1e-6);
  EXPECT_NEAR(Num(f->Text35), 54.233276, 1e-6);
  EXPECT_NEAR(Num(f->Text36), -65.650755, 1e-6);
  EXPECT_NEAR(std::hypot(Num(f->Text34), Num(f->Text35), Num(f->Text36)), 369.59, 0.005);

  // Rows 3 and 4 instead of row 5.
  SetValue(f->Rows[2].check, 1);
  SetValue(f->Rows[3].check, 1);
  SetValue(f->Rows[4].check, 0);
  f->Command2->click();
  EXPECT_NEAR(Num(f->Text34), -351.634775, 1e-6);
  EXPECT_NEAR(Num(f->Text35), 80.111744, 1e-6);
  EXPECT_NEAR(Num(f->Text36), -59.512834, 1e-6);

  // "--" turns a velocity round.
  const double vy = Num(f->Rows[1].vy);
  SetValue(f->Rows[1].minus, true);
  f->Command2->click();
  EXPECT_DOUBLE_EQ(Num(f->Rows[1].vy), -vy);

  // Row 2's XZ projection runs from (0, 5) toward (VX, VZ) / MV + (0, 5) in its colour.
  f->DrawVelocityAxes();
  SetValue(f->Rows[1].plus, true);
  SetText(f->Text37, "100");
  f->Command2->click();
  EXPECT_TRUE(Near(*f->Picture1, 1.09616632 / 2, 5 + 1.94855716 / 2, QColor(250, 0, 0)));
  EXPECT_FALSE(Near(*f->Picture1, 1.09616632 / 2, 5 - 1.94855716 / 2, QColor(250, 0, 0)));
}

TEST_F(Form4Test, ScaleAndBoxesThatAreNoNumbersAreReported) {
  for (const char* scale : {"0", "MV"}) {
    SetText(f->Text37, scale);
    test::MessageLog log;
    f->Command2->click();
    EXPECT_TRUE(log.Only("Введите правильно данные", "Orvena7")) << scale;
  }
}

// Velocities too large for their sums or their metres per second are reported, never shown
// or applied as infinities.
TEST_F(Form4Test, VelocitiesBeyondTheRangeOfNumbersAreReported) {
  for (int r : {0, 1, 4}) {
    SetText(f->Rows[r].v, "1e308");
    SetText(f->Rows[r].alfa, "0");
    SetText(f->Rows[r].betta, "0");
  }
  {
    test::MessageLog log;
    f->Command2->click();
    EXPECT_TRUE(log.Only("Введите правильно данные", "Orvena7"));
    EXPECT_EQ(Text(f->Text34), "0");  // the sum is not shown
  }
  SetText(f->Text1, "10");
  f->Command1->click();
  const double vx1 = S.VX[1];
  const std::string shown = Text(start->Text4[1]);
  for (const char* v : {"1e308", "-1e306"}) {
    SetText(f->Text1, v);
    test::MessageLog log;
    f->Command1->click();
    EXPECT_TRUE(log.Only("Введите правильно данные", "Orvena7")) << v;
    EXPECT_EQ(S.VXsys, 10) << v;
    EXPECT_EQ(S.VX[1], vx1) << v;
    EXPECT_EQ(Text(start->Text4[1]), shown) << v;
  }
}

TEST_F(Form4Test, AppliesTheSystemVelocityToEveryBodyAndRefreshesTheStartWindow) {
  ASSERT_TRUE(Value(start->Option2));
  for (int i = 0; i <= 10; ++i) S.X[i] = 0;  // a check may have left the bodies elsewhere
  SetText(f->Text1, "10");
  SetText(f->Text2, "0");
  SetText(f->Text3, "0");
  f->Command1->click();
  EXPECT_EQ(S.VXsys, 10);
  for (int i = 0; i <= 10; ++i) {
    EXPECT_EQ(S.X[i], S.X0[i]);
    EXPECT_EQ(S.VX[i], S.VX0[i] + 10000);
    EXPECT_EQ(S.VY[i], S.VY0[i]);
  }
  EXPECT_TRUE(Value(start->Option3));
  EXPECT_EQ(Text(start->Text4[3]), CStr(Fix(S.MK * S.VX[3]) / S.MK));

  // A box that is no number: what was read before it stays, no body moves.
  const double vx1 = S.VX[1];
  SetText(f->Text1, "20");
  SetText(f->Text2, "y");
  test::MessageLog log;
  f->Command1->click();
  EXPECT_TRUE(log.Only("Введите правильно данные", "Orvena7"));
  EXPECT_EQ(S.VXsys, 20);
  EXPECT_EQ(S.VX[1], vx1);
}

TEST_F(Form4Test, AppliedVelocityStaysWhenTheStartWindowIsClosed) {
  Forms::Unload("Form1");
  SetText(f->Text1, "10");
  f->Command1->click();
  // Loading the start window to refresh it would start the program up again.
  EXPECT_FALSE(Forms::IsLoaded("Form1"));
  EXPECT_EQ(S.VXsys, 10);
  EXPECT_EQ(S.VX[5], S.VX0[5] + 10000);

  f->Command3->click();
  EXPECT_FALSE(Forms::IsLoaded("Form4"));
}

}  // namespace
}  // namespace orv
