// The two-body window and its options window: parameters from the Pulsar file and the
// theory, the run's buttons, the scale, and the options.
#include <gtest/gtest.h>

#include <QTimer>
#include <filesystem>
#include <string>

#include "core/masses.h"
#include "core/startup.h"
#include "core/state.h"
#include "gravtest/Form25.h"
#include "gravtest/Form26.h"
#include "platform/events.h"
#include "platform/gui/gui_platform.h"
#include "platform/numtext.h"
#include "support/picture_runs.h"
#include "support/test_support.h"

namespace orv {
namespace {

constexpr const char* kTitle =
    "km1= 1000000*m1 / mSol_____km2= 1000000*m2 / mSol___1000000*Eks___1000000*AlfaP град___1000000*Betta "
    "град___Rsr м___1000000*P0i сек";

class Form25Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetState();
    StartupWithoutWindow();
    SetMassesDE405();  // the start window's last loading, until "Загрузить параметры" takes Qel0
    S.mSol = S.Mass[0];
    S.gamma = 66.7259e-12;
    f = &Form<Form25>();
    f->Form_Activate();
  }
  void TearDown() override {
    Unload<Form26>();
    Unload<Form25>();
    DoEvents();
  }
  void Type(QLineEdit* box, const char* text) { SetText(box, text); }

  test::TempProgramFolder dir;
  Form25* f = nullptr;
};

TEST_F(Form25Test, SavedParametersComeBackCutToTheirFileUnits) {
  Type(f->Text7, "0,0551234567");
  Type(f->Text8, "-12,3456789");
  Type(f->Text37, "5,1234567");
  Type(f->Text10, "384,4001239");
  Type(f->Text22, "0,0591234567");
  Type(f->Text1, "12,5");
  Type(f->Text40, "27,3");
  f->Command8->click();
  EXPECT_EQ(dir.Read("Dat/Pulsar1913.dat"),
            std::string(kTitle) + "\r\n  \r\n0 3 55123 -12345678 5123456 384400123 59123\r\n");

  Type(f->Text4, "1");
  Type(f->Text8, "0");
  f->Command7->click();
  EXPECT_EQ(S.mSol, 1.98976e30);   // the mass table of Qel0
  EXPECT_EQ(Text(f->Text4), "0");  // the Moon's 3,694E-8 is below a millionth
  EXPECT_EQ(Text(f->Text5), "3E-06");
  EXPECT_EQ(Text(f->Text7), "0,055123");
  EXPECT_EQ(Text(f->Text8), "-12,345678");
  EXPECT_EQ(Text(f->Text37), "5,123456");
  EXPECT_EQ(Text(f->Text10), "384,400123");
  EXPECT_EQ(Text(f->Text22), "0,059123");
  EXPECT_EQ(Text(f->Text9), "0");
  EXPECT_EQ(Text(f->Text40), "0");
  EXPECT_EQ(Text(f->Text13), "0");
  EXPECT_EQ(Text(f->Text1), "12,5");
  // The variables hold the file's scaled numbers until the boxes are taken again.
  EXPECT_EQ(S.AlfaP[11], -12345678);
  EXPECT_EQ(S.BaseStep, 59123);
}

TEST_F(Form25Test, FileFailuresLeaveTheBoxes) {
  dir.Write("Dat/Pulsar1913.dat", std::string(kTitle) + "\r\n  \r\n1441400 1388600 617133 292544500 0 957055150\r\n");
  struct Case {
    const char* number;
    const char* message;
  } cases[] = {
      {"1913", "Ошибка чтения данных из файла \\Dat\\Pulsar1913.dat"},
      {"7", "Не могу найти файл \\Dat\\Pulsar7.dat"},
      {"19,5", "Задайте правильно данные"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    Type(f->Text2, c.number);
    test::MessageLog log;
    f->Command7->click();
    EXPECT_TRUE(log.Only(c.message, "Orvena7m"));
    EXPECT_EQ(Text(f->Text4), "3,694E-8");
    EXPECT_EQ(Text(f->Text10), "384,4");
  }
  Type(f->Text2, "1913");
  test::MessageLog log;
  f->Command7->click();
  EXPECT_EQ(S.km[11], 1441400);  // the six numbers read before the end stay
  EXPECT_EQ(S.R0sr[11], 957055150);

  // Saving: a box that holds no number, and a program folder without \Dat.
  Type(f->Text4, "m1");
  log.clear();
  f->Command8->click();
  EXPECT_TRUE(log.Only("Задайте номер файла", "Orvena7m"));
  Type(f->Text4, "1,4");
  std::filesystem::remove_all(dir / "Dat");
  log.clear();
  f->Command8->click();
  EXPECT_TRUE(log.Only("Не могу найти файл \\Dat\\Pulsar1913.dat", "Orvena7m"));
}

// The seven numbers make up the record of the third line, which may run over two lines: one
// more on its line, one less at the end of the file, or a decimal comma, is the read error, and
// the boxes keep their values.
TEST_F(Form25Test, PulsarNumbersAreOneRecordOfSeven) {
  Type(f->Text2, "1913");
  f->Command8->click();
  const std::string good = dir.Read("Dat/Pulsar1913.dat");
  std::vector<std::string> lines = test::TextLines(good);
  ASSERT_EQ(lines.size(), 3u);
  const std::string step = lines[2].substr(lines[2].rfind(' ') + 1);
  const std::pair<const char*, std::string> cases[] = {
      {"an item more", test::DamageLine(good, 2, test::LineDamage::ItemMore)},
      {"an item less", test::DamageLine(good, 2, test::LineDamage::ItemLess)},
      {"a decimal comma", test::DamageLine(good, 2, test::LineDamage::DecimalComma)},
  };
  for (const auto& [what, bad] : cases) {
    SCOPED_TRACE(what);
    dir.Write("Dat/Pulsar1913.dat", bad);
    Type(f->Text22, "9");
    test::MessageLog log;
    f->Command7->click();
    EXPECT_TRUE(log.Only("Ошибка чтения данных из файла \\Dat\\Pulsar1913.dat", "Orvena7m"));
    EXPECT_EQ(Text(f->Text22), "9");
  }
  const std::string texts[] = {test::AsCp1251LfFile(good, true),
                               test::DamageLine(good, 2, test::LineDamage::ItemLess) + step + "\r\n"};
  for (const std::string& text : texts) {
    dir.Write("Dat/Pulsar1913.dat", text);
    Type(f->Text10, "1");
    Type(f->Text22, "9");
    f->Command7->click();
    EXPECT_EQ(Text(f->Text10), "384,4");
    EXPECT_EQ(Text(f->Text22), CStr(std::stod(step) / 1000000));
  }
}

TEST_F(Form25Test, TheoryGivesTheMassesAndElementsOfTheBody) {
  SetValue(f->Option12, true);
  struct Case {
    const char* body;
    const char *m1, *m2;
  } cases[] = {
      {"11", "3,6943E-08", "3,003489E-06"},  // the Moon about the Earth alone
      {"3", "3,040432E-06", "1"},            // the Earth with the Moon about the Sun
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    Type(f->Text12, c.body);
    f->Command7->click();
    EXPECT_EQ(Text(f->Text4), c.m1);
    EXPECT_EQ(Text(f->Text5), c.m2);
    EXPECT_EQ(S.JD, 2378862.0);
    const double alfaL = CDbl(Text(f->Text1));
    EXPECT_GE(alfaL, 0);
    EXPECT_LT(alfaL, 360);
  }
  EXPECT_EQ(Text(f->Text10), CStr(Fix(S.R0sr[3]) / 1e6));
  EXPECT_NEAR(CDbl(Text(f->Text10)) / 149597.870691, 1, 1e-3);  // thousand km: about 1 au

  // A body the theory gives no elements for shows its current ones.
  S.Eks[13] = 0.1234567;
  Type(f->Text12, "13");
  f->Command7->click();
  EXPECT_EQ(Text(f->Text7), "0,123456");
  test::MessageLog log;
  Type(f->Text12, "14");
  f->Command7->click();
  EXPECT_TRUE(log.Only("Задайте правильно данные", "Orvena7m"));
}

TEST_F(Form25Test, RunStopsOnItsButtonAndEndsWhenTheWindowCloses) {
  Type(f->Text36, "5");
  f->Command6->click();
  EXPECT_EQ(S.Ipl, 11);
  EXPECT_EQ(S.kodBary, 2);
  // "Остановить" pressed while the loop yields at its first output point.
  QTimer::singleShot(0, f, [this] { f->Command2->click(); });
  f->Command1->click();
  EXPECT_EQ(S.StopFlag, 1);
  EXPECT_GT(S.Tint, 0);
  EXPECT_EQ(Text(f->Text35), "0");
  EXPECT_EQ(Text(f->Text25), CStr(Fix(1e6 * S.Tint / S.sekG) / 1e6));
  EXPECT_NE(Text(f->Text41), "");
  EXPECT_NE(Text(f->Text11), "");

  // "Продолжить", then the window is closed while the loop yields.
  const double before = S.Tint;
  QTimer::singleShot(0, f, [this] { f->Command9->click(); });
  f->Command3->click();
  EXPECT_FALSE(IsLoaded<Form25>());
  EXPECT_GT(S.Tint, before);
  f = nullptr;
}

// What a run leaves on the pictures does not depend on how often the clock let the window
// show its passes.
TEST_F(Form25Test, PicturesAtTheEndDoNotDependOnTheRefreshClock) {
  const test::PictureRun r = test::RunWithRefreshThrottleOffAndOn(
      [&] {
        TearDown();
        SetUp();
        Type(f->Text36, "5");
        f->Command6->click();
        return f;
      },
      [&] {
        int yields = 0;
        SetDoEventsBackend([&] {
          if (++yields == 5) S.StopFlag = 1;  // "Остановить"
          return Forms::LoadedCount();
        });
        f->Command1->click();
        InstallGuiPlatform(false);
        EXPECT_EQ(yields, 5);
      });
  EXPECT_EQ(test::PictureDifference(r.shown, r.held), "");
  EXPECT_NE(test::PictureDifference(r.before, r.held), "");
}

TEST_F(Form25Test, ScaleBarSetsTheOrbitScale) {
  struct Case {
    int value;
    const char* caption;
    double drawScale;
  } cases[] = {{1, "Масштаб изображения= 1 тыс.км/см", 1e6}, {30000, "Масштаб изображения= 30000 тыс.км/см", 3e10}};
  for (const Case& c : cases) {
    f->HScroll1->setValue(c.value);
    EXPECT_EQ(Caption(f->Label10), c.caption);
    EXPECT_EQ(S.DrawScale, c.drawScale);
  }
}

TEST_F(Form25Test, OptionsWindowSetsTheTimingOptions) {
  f->Command5->click();
  ASSERT_TRUE(IsLoaded<Form26>());
  Form26& o = Form<Form26>();
  EXPECT_EQ(Text(o.Text4), "0,016666");  // 1/P0 for the step of 60 s
  o.Command1->click();
  EXPECT_EQ(S.ScalePulses, 0.01);
  EXPECT_EQ(S.ScaleVr, 100000);
  EXPECT_EQ(S.ScaleRoemer, 1);
  EXPECT_EQ(S.ScaleSR, 0.001);
  EXPECT_EQ(S.ScaleGR, 0.001);
  EXPECT_EQ(S.RateSR, 0);
  EXPECT_EQ(S.RateGR, 0);
  EXPECT_EQ(S.dAlfaDrag, 60);
  EXPECT_EQ(S.kDrag, 0);
  EXPECT_EQ(S.PulsesOn + S.VrOn + S.DelayRoemer + S.DelaySR + S.DelayGR + S.DelayFromNode, 0);
  EXPECT_EQ(S.TimeDirection, 1);
  EXPECT_EQ(S.SignVY, 1);

  for (QCheckBox* box : {o.Check1, o.Check2, o.Check3, o.Check6, o.Check7, o.Check4, o.Check5}) SetValue(box, 1);
  SetValue(o.Option2, true);
  o.Command1->click();
  EXPECT_EQ(S.PulsesOn + S.VrOn + S.DelayRoemer + S.DelaySR + S.DelayGR + S.DelayFromNode, 6);
  EXPECT_EQ(S.TimeDirection, -1);
  EXPECT_EQ(S.SignVY, -1);
  SetValue(o.Check4, 0);
  SetValue(o.Option1, true);
  o.Command1->click();
  EXPECT_EQ(S.TimeDirection, 1);
  EXPECT_EQ(S.DelayFromNode, 0);

  // The two-body window's load switches the outputs off; the divisors stay.
  o.Command2->click();
  Unload<Form25>();
  DoEvents();
  f = &Form<Form25>();
  EXPECT_EQ(S.PulsesOn + S.VrOn + S.DelayRoemer + S.DelaySR + S.DelayGR, 0);
  EXPECT_EQ(S.SignVY, 1);
  EXPECT_EQ(S.dAlfaDrag, 0);
  EXPECT_EQ(S.ScaleVr, 100000);

  // 1/P0 of another step, and a step the options window cannot take.
  SetText(f->Text22, "0,089");
  EXPECT_EQ(Text(Form<Form26>().Text4), "11,235955");
  Unload<Form26>();
  DoEvents();
  SetText(f->Text22, "0");
  test::MessageLog log;
  Form<Form26>();
  EXPECT_TRUE(log.Only("Задайте правильно данные", "Orvena7mm"));
}

}  // namespace
}  // namespace orv
