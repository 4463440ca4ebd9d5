// The gravity-speed optimisation window: its plan, plan file, observed shifts, the series of
// experiments on the modelling window, the criterion, the regression and its optimum.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <tuple>

#include "core/startup.h"
#include "core/state.h"
#include "planning/Form15.h"
#include "planning/Form19.h"
#include "planning/plan_file.h"
#include "platform/events.h"
#include "platform/numtext.h"
#include "simulator/force_law.h"
#include "standins.h"
#include "support/test_support.h"
#include "window_support.h"

namespace orv {
namespace {

using test::Type;

class OptimisationWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetState();
    StartupWithoutWindow();
    SetSoundBackend([this](const std::string& path) { sounds.push_back(path); });
    f = &Form<Form15>();
  }
  void TearDown() override {
    SetSoundBackend({});
    test::FakeForm2::Runs().clear();
    test::FakeForm2::StopDuring() = nullptr;
    test::FakeForm2::DuringRun() = nullptr;
    test::FakeForm2::RefuseRun() = nullptr;
    Forms::UnloadAll();
    test::DropUnloadedWindows();
  }

  void Tick(std::initializer_list<int> rows) {
    for (int i = 1; i <= 7; ++i) SetValue(f->Check3[i], 0);
    for (int i : rows) SetValue(f->Check3[i], 1);
  }
  // Zero levels that every experiment can run with.
  void Levels() {
    const char* zero[] = {"", "1", "2", "3", "1", "0", "1047,35", "408523,7"};
    const char* interval[] = {"", "0,5", "0,5", "0,5", "0,25", "0", "10", "100"};
    for (int i = 1; i <= 7; ++i) {
      Type(f->Text11[i], zero[i]);
      Type(f->Text12[i], interval[i]);
    }
  }
  void RunSeries() {
    f->Command8->click();
    while (f->SeriesRunning()) QCoreApplication::processEvents();
  }
  // The test function: the full quadratic with every coefficient 1 at the coded point of run u.
  static double FullQuadratic(int u) {
    const int k = S.FactorCount;
    double y = 1;
    for (int i = 1; i <= k; ++i) {
      const double xi = S.DesignMatrix[i][u];
      y += xi + xi * xi;
      for (int j = i + 1; j <= k; ++j) y += xi * S.DesignMatrix[j][u];
    }
    return y;
  }
  // A modelled-shift file of the plan for one planet: value(u, j) for every experiment.
  void ShiftFile(int planet, int count, double (*value)(int, int), int plan = 1) {
    std::ostringstream s;
    s << "Обработанные данные расчета для плана № " << plan << "  по планете № " << planet << "\r\n"
      << count << "\r\n";
    s << "№ эксперимента  перигелий\r\n";
    for (int u = 1; u <= count; ++u) {
      s << u;
      for (int j = 1; j <= 6; ++j) s << " " << static_cast<long long>(std::trunc(1e6 * value(u, j)));
      s << "\r\n";
    }
    dir.Write("Plan" + std::to_string(plan) + "/Orvena" + std::to_string(planet) + "Ras.dat", s.str());
  }
  void ObservedFile(const std::string& folder) {
    std::ostringstream s;
    s << "Обработанные данные  " << folder << "  по всем планетам\r\n№ планеты      перигелий\r\n";
    for (int p = 1; p <= 11; ++p) {
      s << p;
      for (int j = 1; j <= 6; ++j) s << " " << (p * 1000000 + j * 250000);
      s << "\r\n";
    }
    dir.Write(folder + "/OrvenaNab.dat", s.str());
  }

  test::TempProgramFolder dir;
  test::StandInForm<test::FakeForm2> form2{"Form2"};
  std::vector<std::string> sounds;
  Form15* f = nullptr;
};

// ---- The plan ------------------------------------------------------------------------------------

TEST_F(OptimisationWindow, OpensWithTheFourFactorOrthogonalPlan) {
  EXPECT_EQ(f->windowTitle().toStdString(), "Оптимизация скорости гравитации      Orvena7m - форма 15");
  EXPECT_EQ(S.FactorCount, 4);
  EXPECT_EQ(S.PlanKind, 1);
  EXPECT_EQ(S.RunCount, 25);
  EXPECT_EQ(Text(f->Text6), "25");
  EXPECT_EQ(Text(f->Text5), "1");
  EXPECT_EQ(S.PicHeight, 62);
  EXPECT_EQ(S.PicWidth, 32);
  EXPECT_EQ(S.CriterionColumnX, 6);
  EXPECT_EQ(S.Ytext, 62 - 19.5 - 13);
  EXPECT_EQ(f->ObsShiftsLoaded, 0);
  EXPECT_TRUE(f->Text3->isHidden());
  // 32 x 62 cm at 24.91 pixels a centimetre.
  EXPECT_EQ(f->Picture1->Image().width(), 797);
  EXPECT_EQ(f->Picture1->Image().height(), 1544);
}

TEST_F(OptimisationWindow, PlanFollowsTheTickedFactorsAndItsKind) {
  struct Case {
    std::initializer_list<int> rows;
    bool roto;
    int runs, height, width;
  };
  const Case cases[] = {{{1, 2, 3, 5, 6, 7}, false, 77, 94, 42},
                        {{1, 2}, true, 11, 58, 32},
                        {{2, 3, 4, 5, 6, 7}, true, 79, 94, 42},
                        {{1, 7, 4}, false, 15, 58, 32}};
  for (const Case& c : cases) {
    Tick(c.rows);
    SetValue(c.roto ? f->Option2 : f->Option1, true);
    f->Command5->click();
    EXPECT_EQ(S.RunCount, c.runs);
    EXPECT_EQ(Text(f->Text6), std::to_string(c.runs));
    EXPECT_EQ(S.PicHeight, c.height);
    EXPECT_EQ(S.PicWidth, c.width);
    EXPECT_EQ(S.PlanKind, c.roto ? 2 : 1);
  }
  EXPECT_EQ(S.FactorList[1], 1);
  EXPECT_EQ(S.FactorList[2], 4);
  EXPECT_EQ(S.FactorList[3], 7);
  Tick({1, 2, 3, 5, 6, 7});
  f->Command5->click();
  EXPECT_EQ(S.FactorList[4], 5);
  EXPECT_EQ(S.CriterionColumnX, 8);
}

TEST_F(OptimisationWindow, TooFewOrTooManyFactorsKeepThePlan) {
  Tick({2, 5});
  f->Command5->click();
  SetValue(f->Option2, true);
  for (std::initializer_list<int> rows : {std::initializer_list<int>{}, {3}, {1, 2, 3, 4, 5, 6, 7}}) {
    test::MessageLog log;
    Tick(rows);
    f->Command5->click();
    EXPECT_TRUE(log.Only("К-во факторов должно быть от 2 до 6", "Orvena7"));
    // The plan of factors X2 and X5 stays whole, so later steps still find its factors.
    EXPECT_EQ(S.FactorCount, 2);
    EXPECT_EQ(S.FactorList[1], 2);
    EXPECT_EQ(S.FactorList[2], 5);
    EXPECT_EQ(S.PlanKind, 1);
    EXPECT_EQ(S.RunCount, 9);
    EXPECT_EQ(Text(f->Text6), "9");
  }
}

TEST_F(OptimisationWindow, GridAxisAndPanOfThePicture) {
  const PictureBox* p = f->Picture1;
  const QColor grid = RGB(200, 200, 200), axis = RGB(100, 100, 100);
  EXPECT_TRUE(test::ColourNear(p, 10.5, 20, grid));
  EXPECT_TRUE(test::ColourNear(p, 10, 20.5, grid));
  EXPECT_TRUE(test::ColourNear(p, 10.5, 61, grid));
  EXPECT_TRUE(test::ColourNear(p, 20.5, 0, axis));
  EXPECT_FALSE(test::ColourNear(p, 10.5, 20.5, grid));
  // The drawing shows its bottom at load and moves by the differences of the outer sizes.
  EXPECT_NEAR(f->Graph->PictureTop(), 315 - 62 * 24.91 - 4, 1e-9);
  f->Graph->VScroll1->setValue(0);
  EXPECT_EQ(f->Graph->PictureTop(), 0);
  f->Graph->HScroll1->setValue(50);
  EXPECT_NEAR(f->Graph->PictureLeft(), -(32 * 24.91 - 798) / 2, 1e-9);
  // Clearing keeps the scroll positions and the text row of the printouts.
  const double ytext = S.Ytext;
  f->Command16->click();
  EXPECT_EQ(f->Graph->PictureTop(), 0);
  EXPECT_EQ(S.Ytext, ytext);
}

// ---- Test criterion, regression and optimum ------------------------------------------------------

TEST_F(OptimisationWindow, TestFunctionLeadsToTheKnownOptimumOfTheQuadratic) {
  SetValue(f->Option5, true);
  Type(f->Text11[2], "5");
  f->Command10->click();
  // Abs(dY): relative to the number of terms of the model, 15 for four factors.
  EXPECT_EQ(S.Yopt, 15);
  for (int u = 1; u <= 25; ++u) EXPECT_NEAR(S.Yexp[u], std::fabs((FullQuadratic(u) - 15) / 15), 1e-12) << u;
  EXPECT_EQ(Text(f->Text11[2]), "0");
  EXPECT_EQ(Text(f->Text12[2]), "1");
  EXPECT_EQ(S.ZeroLevel[2], 0);

  SetValue(f->Option18, true);
  f->Command10->click();
  EXPECT_EQ(Text(f->Text1), CStr(Fix(1e6 * S.Ymin) / 1e6));
  EXPECT_DOUBLE_EQ(S.MP, (S.Ymax - S.Ymin) / 10);
  f->Command1->click();
  // A second-order plan fits a quadratic exactly: every term but the constant has coefficient 1.
  for (int i = 1; i <= 14; ++i) EXPECT_NEAR(S.b[i], 1, 1e-12) << i;
  for (int u = 1; u <= 25; ++u) EXPECT_NEAR(S.Ycalc[u], FullQuadratic(u), 1e-9) << u;
  EXPECT_EQ(S.CurrentRun, 26);

  // dY/dXi = 1 + 2 Xi + sum of the others = 0 gives Xi = -1/(k+1) = -0.2.
  f->Command7->click();
  for (int i = 1; i <= 4; ++i) {
    EXPECT_NEAR(S.Xopt[i], -0.2, 1e-12);
    // Shown truncated toward zero to six decimals; a last bit above -0.2 is no reason to show
    // -0,199999.
    EXPECT_EQ(Text(f->Text14[i]), "-0,2");
    EXPECT_EQ(Text(f->Text15[i]), Text(f->Text14[i]));
  }
  EXPECT_EQ(Text(f->Text15[5]), "0");
  Type(f->Text15[6], "12,5");
  f->Command9->click();
  EXPECT_EQ(Text(f->Text11[1]), Text(f->Text15[1]));
  EXPECT_EQ(Text(f->Text11[6]), "12,5");

  // The curve of factor 1 through the centre: at coded -1 the equation gives 1 - 1 + 1 = 1,
  // drawn at x = 1 and y = (1 - Ymin) / MP.
  Type(f->Text2, "0,5");
  Type(f->Text1, "0");
  f->Command13->click();
  EXPECT_EQ(S.CurrentRun, 5);
  EXPECT_TRUE(test::ColourNear(f->Picture1, 1, 2, RGB(1, 0, 0)));
}

TEST_F(OptimisationWindow, OptimumOfAGivenEquationAndItsNaturalValue) {
  Tick({1, 2});
  f->Command5->click();
  const double b[] = {0, 2, 0, 0, 1, 1};
  for (int i = 0; i <= 5; ++i) S.b[i] = b[i];
  S.ZeroLevel[1] = 10;
  S.VariationInterval[1] = 0.5;
  f->Command7->click();
  EXPECT_EQ(Text(f->Text14[1]), "-1");
  EXPECT_EQ(Text(f->Text14[2]), "0");
  EXPECT_EQ(Text(f->Text15[1]), "9,5");

  // No term of the second factor: a zero pivot, and the boxes keep their texts.
  test::MessageLog log;
  S.b[5] = 0;
  Type(f->Text14[1], "0,7");
  f->Command7->click();
  EXPECT_TRUE(log.Only("Ошибка при решение системы линейных уравнений", "Orvena7m"));
  EXPECT_EQ(Text(f->Text14[1]), "0,7");
}

TEST_F(OptimisationWindow, CurvesNeedAScale) {
  test::MessageLog log;
  Type(f->Text2, "0");
  f->Command13->click();
  EXPECT_TRUE(log.Only("Ошибка при построение графиков\r\nПопробуйте увеличить масштаб", "Orvena7m"));
}

// ---- Model criterion ------------------------------------------------------------------------------

TEST_F(OptimisationWindow, ModelCriterionWeighsModelledAgainstObservedShifts) {
  ShiftFile(1, 25, [](int u, int j) { return 1.0 + 0.01 * u + j; });
  ShiftFile(2, 25, [](int u, int j) { return 2.5 - 0.02 * u * j; });
  ObservedFile("Qel");
  f->Command4->click();
  EXPECT_EQ(f->ObsShiftsLoaded, 1);
  EXPECT_DOUBLE_EQ(S.DNab[2][3], 2.75);
  S.ShiftWeight[1][1] = 2;
  S.ShiftWeight[1][4] = 0.5;
  S.ShiftWeight[2][1] = 1;
  S.ShiftWeight[2][4] = 3;
  S.PlanNumber = 1;
  SetValue(f->Check1[2], 1);
  SetValue(f->Check2[4], 1);
  SetValue(f->Option20, true);
  f->Command10->click();

  double lo = 1e300, hi = -1e300;
  for (int u = 1; u <= 25; ++u) {
    double y = 0;
    for (int p : {1, 2})
      for (int j : {1, 4}) {
        const double d = Fix(1e6 * (p == 1 ? 1.0 + 0.01 * u + j : 2.5 - 0.02 * u * j)) / 1e6;
        const double o = (p * 1000000 + j * 250000) / 1e6;
        const double term = (d - o) * S.ShiftWeight[p][j] / o / 100;
        y += term * term;
      }
    EXPECT_NEAR(S.Yexp[u], y, 1e-15 + 1e-12 * y) << u;
    lo = std::min(lo, y);
    hi = std::max(hi, y);
  }
  EXPECT_EQ(S.LastRun, 25);
  EXPECT_NEAR(S.MP, (hi - lo) / 10, 1e-15);
  EXPECT_EQ(Text(f->Text2), CStr(Fix(1e6 * S.MP) / 1e6));
}

TEST_F(OptimisationWindow, ModelCriterionRefusesWhatItCannotUse) {
  test::MessageLog log;
  f->Command10->click();
  EXPECT_TRUE(log.Only("Загрузите данные наблюдений", "Orvena7"));

  // A missing file loads nothing, so the criterion still asks for the observed shifts.
  log.clear();
  f->Command4->click();
  EXPECT_TRUE(log.Only("Не могу найти файл \\Qel\\OrvenaNab.dat", "Orvena7m"));
  EXPECT_EQ(f->ObsShiftsLoaded, 0);
  log.clear();
  f->Command10->click();
  EXPECT_TRUE(log.Only("Загрузите данные наблюдений", "Orvena7"));

  ObservedFile("Qel");
  f->Command4->click();
  EXPECT_EQ(f->ObsShiftsLoaded, 1);
  log.clear();
  ShiftFile(1, 26, [](int, int) { return 1.0; });
  f->Command10->click();
  EXPECT_TRUE(log.Only("К-во экспериментов в плане не равно к-ву в файле \r\n\\Plan1\\Orvena1Ras.dat", "Orvena7"));

  log.clear();
  std::filesystem::remove(dir / "Plan1/Orvena1Ras.dat");
  f->Command10->click();
  EXPECT_TRUE(log.Only("Ошибка чтения данных из файла\r\n\\Plan1\\Orvena1Ras.dat", "Orvena7"));

  // A reopened window needs step 3 again.
  Unload<Form15>();
  test::DropUnloadedWindows();
  f = &Form<Form15>();
  log.clear();
  f->Command10->click();
  EXPECT_TRUE(log.Only("Загрузите данные наблюдений", "Orvena7"));
}

TEST_F(OptimisationWindow, ObservedShiftsOfTheChosenSource) {
  ObservedFile("JPL");
  SetValue(f->Option11, true);
  f->Command4->click();
  for (int p = 1; p <= 10; ++p)
    for (int j = 1; j <= 6; ++j) EXPECT_DOUBLE_EQ(S.DNab[p][j], p + j * 0.25);
  EXPECT_EQ(S.DNab[11][1], 0);

  // A file cut short changes none of the shifts loaded before.
  dir.Write("NEW/OrvenaNab.dat", "t\r\nc\r\n1 1000000 2000000 3000000 4000000 5000000 6000000\r\n2 7000000 x\r\n");
  SetValue(f->Option9, true);
  test::MessageLog log;
  f->Command4->click();
  EXPECT_TRUE(log.Only("Ошибка при чтении данных из файла \\NEW\\OrvenaNab.dat", "Orvena7m"));
  for (int p = 1; p <= 10; ++p)
    for (int j = 1; j <= 6; ++j) EXPECT_DOUBLE_EQ(S.DNab[p][j], p + j * 0.25);
}

// A shift file whose items a decimal comma or an item more or less would shift is refused by both
// of the window's readers; the observed shifts in memory stay as they were.
TEST_F(OptimisationWindow, ShiftFilesWithShiftedItemsAreRefused) {
  ObservedFile("Qel");
  const std::string observed = dir.Read("Qel/OrvenaNab.dat");
  ShiftFile(1, 25, [](int u, int j) { return 1.0 + 0.01 * u + j; });
  const std::string model = dir.Read("Plan1/Orvena1Ras.dat");
  using test::LineDamage;
  for (LineDamage how : {LineDamage::ItemMore, LineDamage::ItemLess, LineDamage::DecimalComma}) {
    SCOPED_TRACE(static_cast<int>(how));
    dir.Write("Qel/OrvenaNab.dat", test::DamageLine(observed, 11, how));  // planet 10, the last one read
    S.DNab = {};
    test::MessageLog log;
    f->Command4->click();
    EXPECT_TRUE(log.Only("Ошибка при чтении данных из файла \\Qel\\OrvenaNab.dat", "Orvena7m"));
    EXPECT_EQ(S.DNab[1][1], 0);
  }
  dir.Write("Qel/OrvenaNab.dat", observed);
  f->Command4->click();
  ASSERT_EQ(f->ObsShiftsLoaded, 1);
  S.ShiftWeight[1][1] = 1;
  SetValue(f->Check1[1], 1);
  SetValue(f->Check2[1], 1);
  SetValue(f->Option20, true);
  {
    test::MessageLog log;
    f->Command10->click();
    ASSERT_EQ(log.count(), 0u);
    ASSERT_NE(S.Yexp[25], 0);
  }
  for (LineDamage how : {LineDamage::ItemMore, LineDamage::ItemLess, LineDamage::DecimalComma}) {
    SCOPED_TRACE(static_cast<int>(how));
    dir.Write("Plan1/Orvena1Ras.dat", test::DamageLine(model, 27, how));  // the last experiment
    S.Yexp = {};
    test::MessageLog log;
    f->Command10->click();
    EXPECT_TRUE(log.Only("Ошибка чтения данных из файла\r\n\\Plan1\\Orvena1Ras.dat", "Orvena7"));
    EXPECT_EQ(S.Yexp[25], 0);  // no criterion from the shifted items
  }
}

// ---- Plan file ------------------------------------------------------------------------------------

TEST_F(OptimisationWindow, PlanFileSavedAndLoadedThroughTheBoxes) {
  std::filesystem::create_directories(dir / "Plan2");
  Tick({1, 2, 3});
  f->Command5->click();
  Type(f->Text4, "2");
  Type(f->Text11[1], "1,5");
  Type(f->Text12[1], "0,25");
  Type(f->Text15[1], "1,5");
  Type(f->Text11[2], "0,1234567");
  f->Command12->click();
  std::istringstream file(dir.Read("Plan2/OrvenaPlan2.dat"));
  std::string line1, line2, line3;
  std::getline(file, line1);
  std::getline(file, line2);
  std::getline(file, line3);
  EXPECT_EQ(line1, "Уровни варьирования плана № 2\r");
  EXPECT_EQ(line2, "Orto - для  3  факторов \r");
  EXPECT_EQ(line3, "1500000 250000 0 1500000\r");

  for (int i = 1; i <= 7; ++i) Type(f->Text11[i], "9");
  f->Command14->click();
  EXPECT_EQ(S.PlanNumber, 2);
  EXPECT_EQ(Text(f->Text11[1]), "1,5");
  EXPECT_EQ(Text(f->Text11[2]), "0,123456");
  EXPECT_EQ(Text(f->Text12[1]), "0,25");
  EXPECT_EQ(Text(f->Text15[1]), "1,5");
  // The value of the experiment shown: X0 + dX for a factor of the plan, X0 for another.
  EXPECT_EQ(Text(f->Text13[1]), "1,75");
  EXPECT_EQ(Text(f->Text13[4]), "0");
  EXPECT_EQ(S.PlanTitleLines[2], "Orto - для  3  факторов");
}

TEST_F(OptimisationWindow, PlanFileFailures) {
  test::MessageLog log;
  Type(f->Text4, "2,4");
  f->Command14->click();
  EXPECT_TRUE(log.Only("Задайте правильно данные", "Orvena7m"));
  log.clear();
  Type(f->Text4, "3");
  f->Command14->click();
  EXPECT_TRUE(log.Only("Не могу найти файл \\Plan3\\OrvenaPlan3.dat", "Orvena7m"));
  EXPECT_EQ(S.PlanNumber, 3);
  log.clear();
  f->Command12->click();
  EXPECT_TRUE(log.Only("Ошибка при записи данных в файл \\Plan3 \\OrvenaPlan3.dat", "Orvena7m"));
  log.clear();
  Type(f->Text11[1], "4");
  Type(f->Text12[1], "x");
  f->Command12->click();
  EXPECT_TRUE(log.Only("Задайте правильно номер плана", "Orvena7m"));
  EXPECT_EQ(S.ZeroLevel[1], 4);
}

// ---- Series on the modelling window ---------------------------------------------------------------

TEST_F(OptimisationWindow, SeriesRunsEachExperimentWithItsFactors) {
  Levels();
  Type(f->Text5, "1");
  Type(f->Text6, "2");
  S.NabPlanHeaderMark = 88;
  RunSeries();
  const auto& runs = test::FakeForm2::Runs();
  ASSERT_EQ(runs.size(), 2u);
  for (int u = 1; u <= 2; ++u) {
    const test::Form2Run& r = runs[u - 1];
    auto x = [u](int j, double x0, double dx) { return x0 + S.DesignMatrix[j][u] * dx; };
    EXPECT_EQ(r.run, u);
    EXPECT_EQ(r.text8, std::to_string(u));
    EXPECT_DOUBLE_EQ(r.vx, x(1, 1, 0.5));
    EXPECT_DOUBLE_EQ(r.vy, x(2, 2, 0.5));
    EXPECT_DOUBLE_EQ(r.vz, x(3, 3, 0.5));
    EXPECT_EQ(r.text35, CStr(x(4, 1, 0.25)));
    EXPECT_DOUBLE_EQ(r.mass5, S.Mass[0] / 1047.35);
    EXPECT_DOUBLE_EQ(r.mass2, S.Mass[0] / 408523.7);
    EXPECT_EQ(r.kodDX, 2);
    EXPECT_EQ(r.kodPgr, KodPgrOf(ForceLaw::Newton));  // X5 neither in the plan nor given a zero level
    EXPECT_EQ(r.retardOn, 1);
    EXPECT_EQ(r.finiteGravity, 1);
    EXPECT_EQ(r.planNumber, 1);
    EXPECT_TRUE(r.model);
    EXPECT_EQ(r.animation, 0);
    EXPECT_EQ(r.track, 1);
    EXPECT_EQ(r.writeSeries, 1);
    EXPECT_EQ(r.refresh, 1);
    EXPECT_EQ(r.endAtYear, 1);
    EXPECT_EQ(r.sunAtOrigin, 1);
    EXPECT_EQ(r.energy, 0);
    EXPECT_EQ(r.coordinates, 0);
  }
  EXPECT_NE(std::make_tuple(runs[0].vx, runs[0].vy, runs[0].vz, runs[0].text35),
            std::make_tuple(runs[1].vx, runs[1].vy, runs[1].vz, runs[1].text35));
  EXPECT_EQ(S.NabPlanHeaderMark, 0);
  EXPECT_EQ(Text(f->Text5), "3");
  EXPECT_EQ(S.PlanNumber, 0);
  EXPECT_EQ(sounds, std::vector<std::string>{dir / "Arhiv/Zvuk_end1.wav"});
  EXPECT_EQ(Text(f->Text13[1]), CStr(S.PlanValues[1][2]));
}

TEST_F(OptimisationWindow, SeriesStartedPastItsEndOnlyPlaysTheSound) {
  Levels();
  Type(f->Text4, "4");
  Type(f->Text5, "3");
  Type(f->Text6, "2");
  RunSeries();
  EXPECT_TRUE(test::FakeForm2::Runs().empty());
  EXPECT_EQ(sounds.size(), 1u);
  EXPECT_EQ(S.PlanNumber, 0);

  // A run started by hand afterwards is no experiment of the plan, even when a plan file
  // left its number: it moves nothing here and plays no sound.
  S.PlanNumber = 4;
  FireTrigger(ControlOf<QLineEdit>("Form2", "Text53"));
  EXPECT_EQ(test::FakeForm2::Runs().size(), 1u);
  EXPECT_EQ(Text(f->Text5), "3");
  EXPECT_EQ(sounds.size(), 1u);
}

TEST_F(OptimisationWindow, StopOnTheModellingWindowEndsTheSeries) {
  Levels();
  Type(f->Text6, "3");
  test::FakeForm2::StopDuring() = [](int run) { return run == 2; };
  RunSeries();
  EXPECT_EQ(test::FakeForm2::Runs().size(), 2u);
  EXPECT_EQ(S.CurrentRun, S.RunCount);
  EXPECT_EQ(S.PlanNumber, 0);
  EXPECT_EQ(Text(f->Text5), "2");
  EXPECT_TRUE(sounds.empty());
}

TEST_F(OptimisationWindow, ButtonsPressedDuringASeriesNeitherSkipNorRestartIt) {
  Levels();
  Type(f->Text6, "3");
  S.MP = 1;
  test::MessageLog log;
  test::FakeForm2::DuringRun() = [this](int run) {
    if (run != 1) return;
    f->Command1_Click();  // the regression runs its own loop over the runs
    f->Command8_Click();  // a second start
  };
  RunSeries();
  std::vector<int> order;
  for (const auto& r : test::FakeForm2::Runs()) order.push_back(r.run);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(log.count(), 1u);
  EXPECT_EQ(log.calls()[0].text, "Эксперименты плана уже выполняются");
}

TEST_F(OptimisationWindow, ForceLawCoefficientsOfTheRuns) {
  Levels();
  Type(f->Text11[5], "0,3");
  Type(f->Text6, "1");
  SetValue(f->Check5, 1);
  RunSeries();
  ASSERT_EQ(test::FakeForm2::Runs().size(), 1u);
  EXPECT_EQ(test::FakeForm2::Runs()[0].kodPgr, KodPgrOf(ForceLaw::LienardWiechert));
  EXPECT_EQ(test::FakeForm2::Runs()[0].kPgr1, 0.3);
  EXPECT_EQ(test::FakeForm2::Runs()[0].kPgr2, 0);
}

TEST_F(OptimisationWindow, ARefusedRunEndsTheSeriesWithoutItsPlanNumber) {
  for (int refused : {1, 2}) {
    test::FakeForm2::Runs().clear();
    Levels();
    Type(f->Text4, "3");
    Type(f->Text5, "1");
    Type(f->Text6, "3");
    test::FakeForm2::RefuseRun() = [refused](int run) { return run == refused; };
    RunSeries();
    EXPECT_EQ(test::FakeForm2::Runs().size(), refused - 1u) << refused;
    EXPECT_EQ(S.PlanNumber, 0) << refused;
    EXPECT_EQ(Text(f->Text5), std::to_string(refused)) << refused;
    EXPECT_TRUE(sounds.empty()) << refused;
    EXPECT_FALSE(f->SeriesRunning()) << refused;
  }
}

TEST_F(OptimisationWindow, ClosingTheWindowEndsItsSeries) {
  for (bool duringRun : {true, false}) {
    SCOPED_TRACE(duringRun ? "closed during a run" : "closed between two runs");
    test::FakeForm2::Runs().clear();
    sounds.clear();
    Show<Form15>();
    f = &Form<Form15>();
    // A plan of two factors, which a window opened again would replace by its own of four.
    Tick({1, 2});
    SetValue(f->Option2, true);
    f->Command5->click();
    Levels();
    Type(f->Text6, "3");
    test::FakeForm2::DuringRun() = [duringRun](int run) {
      if (duringRun && run == 1) Unload<Form15>();
    };
    f->Command8->click();  // the first run is made inside the click
    if (!duringRun) Unload<Form15>();
    f = nullptr;
    for (int n = 0; n < 20; ++n) QCoreApplication::processEvents();
    test::DropUnloadedWindows();
    EXPECT_EQ(test::FakeForm2::Runs().size(), 1u);
    EXPECT_EQ(S.PlanNumber, 0);
    EXPECT_EQ(sounds, std::vector<std::string>{dir / "Arhiv/Zvuk_end1.wav"});
    EXPECT_FALSE(IsLoaded<Form15>());
    EXPECT_EQ(S.FactorCount, 2);
    EXPECT_EQ(S.RunCount, 11);
  }
}

TEST_F(OptimisationWindow, AModellingWindowOpenedAgainGetsThePresetsOfTheSeries) {
  Levels();
  Type(f->Text6, "2");
  test::FakeForm2::DuringRun() = [](int run) {
    if (run == 1) Forms::Unload("Form2");
  };
  RunSeries();
  const auto& runs = test::FakeForm2::Runs();
  ASSERT_EQ(runs.size(), 2u);
  const test::Form2Run& r = runs[1];
  EXPECT_EQ(r.run, 2);
  EXPECT_TRUE(r.model);
  EXPECT_EQ(std::make_tuple(r.animation, r.track, r.writeSeries, r.refresh, r.finiteGravity, r.endAtYear,
                            r.sunAtOrigin, r.energy, r.coordinates),
            std::make_tuple(0, 1, 1, 1, 1, 1, 1, 0, 0));
  EXPECT_EQ(r.text8, "2");
  EXPECT_EQ(r.planNumber, 1);
}

TEST_F(OptimisationWindow, CriterionAfterASeriesReadsThePlanOfTheWindowsNumber) {
  Levels();
  Type(f->Text4, "2");
  Type(f->Text6, "1");
  RunSeries();
  ASSERT_EQ(S.PlanNumber, 0);
  ShiftFile(
      1, 25, [](int u, int j) { return 1.0 + 0.01 * u + j; }, 2);
  ObservedFile("Qel");
  f->Command4->click();
  S.ShiftWeight[1][1] = 1;
  test::MessageLog log;
  f->Command10->click();
  EXPECT_EQ(log.count(), 0u);
  // Abs(dY) of Mercury's perihelion: |(D - O) / O| W / 100 with O = 1.25.
  for (int u : {1, 25}) {
    const double d = std::trunc(1e6 * (2.0 + 0.01 * u)) / 1e6;  // as the file holds it
    EXPECT_NEAR(S.Yexp[u], std::fabs((d - 1.25) / 1.25) / 100, 1e-15) << u;
  }
}

TEST_F(OptimisationWindow, SixDecimalValuesComeBackAsTheyWereWritten) {
  std::filesystem::create_directories(dir / "Plan1");
  for (QLineEdit* box : {f->Text11[6], f->Text15[6]}) Type(box, "1047,35");
  for (QLineEdit* box : {f->Text11[7], f->Text15[7]}) Type(box, "408523,7");
  Type(f->Text12[6], "0,7");
  f->Command12->click();
  const std::string written = dir.Read("Plan1/OrvenaPlan1.dat");
  const auto lines = test::TextLines(written);
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines[7], "1047350000 700000 0 1047350000");
  EXPECT_EQ(lines[8], "408523700000 1000000 0 408523700000");
  // Loads, "7- X0 = Xopt" and saves leave every value as it was, in both windows.
  for (int round = 1; round <= 3; ++round) {
    f->Command14->click();
    EXPECT_EQ(Text(f->Text11[6]), "1047,35");
    EXPECT_EQ(Text(f->Text15[7]), "408523,7");
    f->Command9->click();
    f->Command12->click();
    EXPECT_EQ(dir.Read("Plan1/OrvenaPlan1.dat"), written) << round;
  }
  Form19& weights = Form<Form19>();
  weights.Command4->click();
  weights.Command5->click();
  const auto again = test::TextLines(dir.Read("Plan1/OrvenaPlan1.dat"));
  ASSERT_EQ(again.size(), 20u);
  for (int line = 2; line <= 8; ++line) EXPECT_EQ(again[line], lines[line]) << line;
}

TEST_F(OptimisationWindow, SeriesNeedsEveryZeroLevel) {
  test::MessageLog log;
  RunSeries();
  EXPECT_TRUE(log.Only("Ошибка при выполнение плана", "Orvena7m"));
  EXPECT_TRUE(test::FakeForm2::Runs().empty());
  EXPECT_TRUE(sounds.empty());
}

}  // namespace
}  // namespace orv
