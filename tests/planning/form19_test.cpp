// The weights window: its weights in the plan file, and the modelled shifts of one planet
// viewed, corrected and written back.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "core/startup.h"
#include "core/state.h"
#include "initdata/Form1.h"
#include "planning/Form15.h"
#include "planning/Form19.h"
#include "platform/events.h"
#include "platform/numtext.h"
#include "simulator/Form2.h"
#include "stats/Form6.h"
#include "support/test_support.h"
#include "window_support.h"

namespace orv {
namespace {

using test::Type;

class WeightsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetState();
    StartupWithoutWindow();
  }
  void TearDown() override {
    Forms::UnloadAll();
    test::DropUnloadedWindows();
  }
  Form19& Open() { return Form<Form19>(); }
  // Modelled shifts of a planet: parameter j of experiment u is u + j/10, stored scaled.
  void ShiftFile(int plan, int planet, int count, int records) {
    std::ostringstream s;
    s << "Обработанные данные расчета для плана № " << plan << "  по планете № " << planet << "\r\n";
    s << count << "\r\n№ эксперимента  перигелий   восхождение\r\n";
    for (int u = 1; u <= records; ++u) {
      s << u;
      for (int j = 1; j <= 6; ++j) s << " " << (u * 1000000 + j * 100000 + 3);
      s << "\r\n";
    }
    dir.Write("Plan" + std::to_string(plan) + "/Orvena" + std::to_string(planet) + "Ras.dat", s.str());
  }
  test::TempProgramFolder dir;
};

TEST_F(WeightsWindow, OpensWithOnesAndTheCurrentPlan) {
  Form19& f = Open();
  EXPECT_EQ(f.windowTitle().toStdString(), "Весовые коэффициенты      Orvena7m - форма 19");
  EXPECT_EQ(S.PlanNumber, 0);  // the box shows plan 1; no run is sent into it
  EXPECT_EQ(Text(f.Text7), "1");
  EXPECT_EQ(Text(f.Text8), "1");
  for (int p = 1; p <= 10; ++p)
    for (int j = 1; j <= 6; ++j) {
      EXPECT_EQ(Text(f.Shift[j][p]), "1");
      EXPECT_EQ(Text(f.Weight[j][p]), "1");
    }
  Unload<Form19>();
  test::DropUnloadedWindows();
  S.PlanNumber = 3;
  EXPECT_EQ(Text(Open().Text7), "3");
}

TEST_F(WeightsWindow, ShowsCorrectsAndRewritesTheShiftsOfOnePlanet) {
  std::filesystem::create_directories(dir / "Plan2");
  ShiftFile(2, 3, 20, 20);
  Form19& f = Open();
  Type(f.Text7, "2");
  Type(f.Text8, "7");
  SetValue(f.Option9[3], true);
  f.Command1->click();
  EXPECT_EQ(S.Ipl, 3);
  EXPECT_EQ(S.LastRun, 20);
  EXPECT_EQ(S.PicHeight, 15);
  EXPECT_EQ(S.PicWidth, 36);
  EXPECT_EQ(f.Picture1->Image().height(), 374);
  EXPECT_EQ(Text(f.Text10), "20");
  EXPECT_DOUBLE_EQ(S.DRas[3][2][7], 7.200003);
  EXPECT_EQ(Text(f.Shift[2][3]), "7,200003");

  Type(f.Shift[1][3], "-9,87654321");
  f.Command2->click();
  std::istringstream file(dir.Read("Plan2/Orvena3Ras.dat"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 23u);
  EXPECT_EQ(lines[0], "Обработанные данные расчета для плана № 2  по планете № 3\r");
  EXPECT_EQ(lines[1], "20\r");
  EXPECT_EQ(lines[9], "7 -9876543 7200003 7300003 7400003 7500003 7600003\r");
  EXPECT_EQ(lines[22], "20 20100003 20200003 20300003 20400003 20500003 20600003\r");
}

TEST_F(WeightsWindow, ShiftFileFailures) {
  Form19& f = Open();
  test::MessageLog log;
  f.Command2->click();  // nothing shown yet: nothing to rewrite
  EXPECT_TRUE(log.Only("Задайте правильно данные", "Orvena7"));

  log.clear();
  f.Command1->click();
  EXPECT_TRUE(log.Only("Не могу найти файл \\Plan1\\Orvena1Ras.dat", "Orvena7"));
  EXPECT_EQ(S.Ipl, 1);

  // More experiments than a plan can have: the first 91 are read, then the message.
  log.clear();
  ShiftFile(1, 1, 95, 95);
  const std::string tooLong = dir.Read("Plan1/Orvena1Ras.dat");
  f.Command1->click();
  EXPECT_TRUE(log.Only("Ошибка при чтении данных из файла \\Plan1\\Orvena1Ras.dat", "Orvena7"));
  EXPECT_DOUBLE_EQ(S.DRas[1][1][91], 91.100003);
  EXPECT_EQ(Text(f.Text10), "95");
  // A file not read to its end is not shown: saving it is refused and it stays as it is.
  log.clear();
  f.Command2->click();
  EXPECT_TRUE(log.Only("Задайте правильно данные", "Orvena7"));
  EXPECT_EQ(dir.Read("Plan1/Orvena1Ras.dat"), tooLong);

  // Nor does a file shown before stay shown after a show that failed.
  ShiftFile(1, 1, 20, 20);
  f.Command1->click();
  log.clear();
  ShiftFile(1, 1, 20, 19);
  const std::string cutShort = dir.Read("Plan1/Orvena1Ras.dat");
  f.Command1->click();
  EXPECT_TRUE(log.Only("Ошибка при чтении данных из файла \\Plan1\\Orvena1Ras.dat", "Orvena7"));
  log.clear();
  f.Command2->click();
  EXPECT_TRUE(log.Only("Задайте правильно данные", "Orvena7"));
  EXPECT_EQ(dir.Read("Plan1/Orvena1Ras.dat"), cutShort);

  log.clear();
  ShiftFile(1, 1, 20, 20);
  Type(f.Text8, "92");
  f.Command1->click();
  EXPECT_TRUE(log.Only("Ошибка при чтении данных из файла \\Plan1\\Orvena1Ras.dat", "Orvena7"));
  log.clear();
  f.Command2->click();
  EXPECT_TRUE(log.Only("Задайте правильно данные", "Orvena7"));
}

// A record with an item more, or written with a decimal comma, is a read error: the file is not
// shown, so "Сохранить" cannot write the shifted values back over it.
TEST_F(WeightsWindow, ShiftedRecordIsNeitherShownNorRewritten) {
  Form19& f = Open();
  ShiftFile(1, 1, 20, 20);
  const std::string good = dir.Read("Plan1/Orvena1Ras.dat");
  for (test::LineDamage how : {test::LineDamage::ItemMore, test::LineDamage::DecimalComma}) {
    SCOPED_TRACE(static_cast<int>(how));
    const std::string damaged = test::DamageLine(good, 22, how);  // the last experiment
    dir.Write("Plan1/Orvena1Ras.dat", damaged);
    test::MessageLog log;
    f.Command1->click();
    EXPECT_TRUE(log.Only("Ошибка при чтении данных из файла \\Plan1\\Orvena1Ras.dat", "Orvena7"));
    log.clear();
    f.Command2->click();
    EXPECT_TRUE(log.Only("Задайте правильно данные", "Orvena7"));
    EXPECT_EQ(dir.Read("Plan1/Orvena1Ras.dat"), damaged);
  }
}

TEST_F(WeightsWindow, WeightsGoThroughThePlanFile) {
  Form19& f = Open();
  // Saved right after opening: the boxes' ones, not the weights in memory.
  S.ShiftWeight[4][4] = 7;
  Type(f.Weight[2][5], "0,25");
  f.Command5->click();
  EXPECT_EQ(S.ShiftWeight[4][4], 1);
  std::istringstream file(dir.Read("Plan1/OrvenaPlan1.dat"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines[0], "\r");
  EXPECT_EQ(lines[14], "1 0.25 1 1 1 1\r");

  for (int p = 1; p <= 10; ++p)
    for (int j = 1; j <= 6; ++j) Type(f.Weight[j][p], "3");
  f.Command4->click();
  EXPECT_EQ(Text(f.Weight[2][5]), "0,25");
  EXPECT_EQ(Text(f.Weight[1][1]), "1");
  EXPECT_EQ(S.PicHeight, 10);
  EXPECT_EQ(S.PicWidth, 30);

  test::MessageLog log;
  Type(f.Text7, "5");
  f.Command4->click();
  EXPECT_TRUE(log.Only("Не могу найти файл \\Plan5\\OrvenaPlan5.dat", "Orvena7"));
  log.clear();
  Type(f.Weight[1][3], "x");
  Type(f.Weight[6][1], "2");
  f.Command5->click();
  EXPECT_TRUE(log.Only("Задайте правильно данные", "Orvena7"));
  EXPECT_EQ(S.ShiftWeight[1][6], 2);
}

TEST_F(WeightsWindow, SavedWeightsKeepTheFactorRowsOfThePlanFile) {
  std::ostringstream plan;
  plan << "Уровни варьирования плана № 1\r\nRoto - для  2  факторов \r\n";
  const char* rows[7] = {"6000000 500000 -1000000 5500000",
                         "2000000 500000 0 2000000",
                         "0 1000000 0 0",
                         "1000000 250000 0 1000000",
                         "0 0 0 0",
                         "1047350000 10000000 0 1047350000",
                         "408523700000 100000000 0 408523700000"};
  for (const char* row : rows) plan << row << "\r\n";
  plan << "весовые коэффициенты смещений параметров орбит планет\r\n";
  for (int p = 1; p <= 10; ++p) plan << "1 1 1 1 1 1\r\n";
  dir.Write("Plan1/OrvenaPlan1.dat", plan.str());
  Form19& f = Open();
  f.Command4->click();

  // The plan builder's test experiments put their own levels into the shared factor arrays.
  ControlOf<QPushButton>("Form18", "Command14")->click();
  ControlOf<QPushButton>("Form18", "Command4")->click();
  ASSERT_EQ(S.ZeroLevel[1], 0);
  Type(f.Weight[1][2], "2");
  f.Command5->click();
  const auto lines = test::TextLines(dir.Read("Plan1/OrvenaPlan1.dat"));
  ASSERT_EQ(lines.size(), 20u);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(lines[2 + i], rows[i]) << i + 1;
  EXPECT_EQ(lines[11], "2 1 1 1 1 1");
}

// The optimisation window loading another plan between the weights window's load and its save:
// the save keeps the saved plan's own title lines and factor rows.
TEST_F(WeightsWindow, SavedWeightsKeepThePlanTheWindowShows) {
  struct Plan {
    std::string title, kind;
    std::vector<std::string> rows;
    std::string weights;  // one line for every planet
  };
  const Plan seven{
      "Уровни варьирования плана № 7",
      "Roto - для  4  факторов",
      {"7000000 500000 -1000000 6500000", "2000000 250000 0 2000000", "0 1000000 0 0", "1500000 250000 0 1500000",
       "0 0 0 0", "1047350000 10000000 0 1047350000", "408523700000 100000000 0 408523700000"},
      "2 0.5 1 1 1 4"};
  const Plan two{"Уровни варьирования плана № 2",
                 "Orto - для  2  факторов",
                 {"1000000 100000 0 1000000", "3000000 100000 0 3000000", "0 0 0 0", "0 0 0 0", "0 0 0 0",
                  "1047000000 0 0 1047000000", "408000000000 0 0 408000000000"},
                 "9 9 9 9 9 9"};
  // The file as the program writes it: CR LF after every line.
  auto file = [](const Plan& plan, const std::vector<std::string>& weights) {
    std::string text = plan.title + "\r\n" + plan.kind + "\r\n";
    for (const std::string& row : plan.rows) text += row + "\r\n";
    text += "весовые коэффициенты смещений параметров орбит планет\r\n";
    for (const std::string& line : weights) text += line + "\r\n";
    return text;
  };
  const std::vector<std::string> sevenWeights(10, seven.weights), twoWeights(10, two.weights);

  struct Case {
    bool loadInWindow;  // "Загрузить" of plan 7 first, or only the plan number typed
    int target;         // the plan number of the save
  };
  for (const Case c : {Case{true, 7}, Case{false, 7}, Case{true, 8}}) {
    SCOPED_TRACE(std::to_string(c.loadInWindow) + " " + std::to_string(c.target));
    std::filesystem::remove_all(dir / "Plan8");
    std::filesystem::create_directories(dir / "Plan8");
    dir.Write("Plan7/OrvenaPlan7.dat", file(seven, sevenWeights));
    dir.Write("Plan2/OrvenaPlan2.dat", file(two, twoWeights));
    Form19& f = Open();
    Type(f.Text7, "7");
    if (c.loadInWindow) f.Command4->click();
    Form15& optimisation = Form<Form15>();
    Type(optimisation.Text4, "2");
    optimisation.Command14->click();
    ASSERT_EQ(S.PlanTitleLines[1], two.title);

    Type(f.Weight[3][4], "3,25");
    Type(f.Text7, std::to_string(c.target));
    f.Command5->click();
    // The weights are the boxes': plan 7's as loaded, or the ones the window opens with.
    std::vector<std::string> weights(10, c.loadInWindow ? seven.weights : "1 1 1 1 1 1");
    weights[3] = c.loadInWindow ? "2 0.5 3.25 1 1 4" : "1 1 3.25 1 1 1";
    const std::string saved = "Plan" + std::to_string(c.target) + "/OrvenaPlan" + std::to_string(c.target) + ".dat";
    EXPECT_EQ(dir.Read(saved), file(seven, weights));
    EXPECT_EQ(dir.Read("Plan2/OrvenaPlan2.dat"), file(two, twoWeights));
    Forms::UnloadAll();
    test::DropUnloadedWindows();
  }
}

// A plan file that cannot be read is not overwritten: its rows would be lost.
TEST_F(WeightsWindow, SaveLeavesAnUnreadablePlanFileAlone) {
  const std::string cut = "Уровни варьирования плана № 3\r\nOrto - для  2  факторов\r\n1000000 100000\r\n";
  dir.Write("Plan3/OrvenaPlan3.dat", cut);
  Form19& f = Open();
  Type(f.Text7, "3");
  test::MessageLog log;
  f.Command5->click();
  EXPECT_TRUE(log.Only("Ошибка при чтении данных из файла \\Plan3\\OrvenaPlan3.dat", "Orvena7"));
  EXPECT_EQ(dir.Read("Plan3/OrvenaPlan3.dat"), cut);
}

// Titles read from quotes may hold a comma; written back bare they would be two items, and every
// reader of the file, this window's next save among them, would refuse it.
TEST_F(WeightsWindow, TitlesWithACommaAreWrittenSoThatTheyReadBack) {
  std::string plan = "\"Уровни, план 1\"\r\n\"Roto, 2 фактора\"\r\n";
  for (int i = 1; i <= 7; ++i) plan += std::to_string(i) + "000000 500000 0 " + std::to_string(i) + "000000\r\n";
  plan += "\"веса, по планетам\"\r\n";
  for (int p = 1; p <= 10; ++p) plan += "1 1 1 1 1 1\r\n";
  dir.Write("Plan1/OrvenaPlan1.dat", plan);
  std::string shifts = "\"Обработанные данные, план 1\"\r\n3\r\n\"№, перигелий\"\r\n";
  for (int u = 1; u <= 3; ++u) shifts += std::to_string(u) + " 1000000 2000000 0 0 0 0\r\n";
  dir.Write("Plan1/Orvena2Ras.dat", shifts);

  // Any message fails the test: every load and save below must go through.
  Form19& f = Open();
  f.Command4->click();
  Type(f.Weight[2][3], "0,5");
  f.Command5->click();
  f.Command5->click();  // reads the head the first save wrote
  SetValue(f.Option9[2], true);
  Type(f.Text8, "2");
  f.Command1->click();
  Type(f.Shift[1][2], "5,5");
  f.Command2->click();

  const auto planLines = test::TextLines(dir.Read("Plan1/OrvenaPlan1.dat"));
  ASSERT_EQ(planLines.size(), 20u);
  EXPECT_EQ(planLines[0], "\"Уровни, план 1\"");
  EXPECT_EQ(planLines[1], "\"Roto, 2 фактора\"");
  EXPECT_EQ(planLines[9], "\"веса, по планетам\"");
  EXPECT_EQ(planLines[12], "1 0.5 1 1 1 1");
  const auto shiftLines = test::TextLines(dir.Read("Plan1/Orvena2Ras.dat"));
  ASSERT_EQ(shiftLines.size(), 6u);
  EXPECT_EQ(shiftLines[0], "\"Обработанные данные, план 1\"");
  EXPECT_EQ(shiftLines[2], "\"№, перигелий\"");

  S.PlanTitleLines = {};
  S.ShiftWeight = {};
  Form15& optimisation = Form<Form15>();
  Type(optimisation.Text4, "1");
  optimisation.Command14->click();
  EXPECT_EQ(S.PlanTitleLines[1], "Уровни, план 1");
  EXPECT_EQ(S.PlanTitleLines[2], "Roto, 2 фактора");
  EXPECT_EQ(S.PlanTitleLines[3], "веса, по планетам");
  EXPECT_EQ(S.ShiftWeight[3][2], 0.5);
  EXPECT_EQ(S.ZeroLevel[7], 7);

  S.DRas = {};
  f.Command1->click();
  EXPECT_EQ(S.DRas[2][1][2], 5.5);
  S.DRas = {};
  Form6& statistics = Form<Form6>();
  statistics.Form_Activate();
  SetValue(statistics.Option3[2], true);
  statistics.Command4->click();
  EXPECT_EQ(S.DRas[2][1][2], 5.5);
  EXPECT_EQ(S.DRas[2][2][3], 2);
}

// Looking at the weights of a plan, from the optimisation window as a user would, leaves the
// next ordinary run outside every plan: it writes into Plan0, and a plan series' file stays.
TEST_F(WeightsWindow, LookingAtAPlanLeavesTheNextRunOutsideIt) {
  const ClockSeam clock = SetClockSeam({nullptr, nullptr, nullptr, [](int) {}});
  std::filesystem::create_directories(dir / "Plan0/Txt1");
  dir.Write("Plan1/Txt1/Orvena1Ras1.txt", "a plan series' own file\r\n");
  Form<Form1>();
  ControlOf<QPushButton>("Form1", "Command1")->click();  // "К моделированию"
  Form15& optimisation = Form<Form15>();
  optimisation.Command6->click();  // "Весовые коэффициенты и данные моделирования"
  {
    test::MessageLog log;  // nothing of plan 1 is there to look at
    Form19& f = Form<Form19>();
    f.Command4->click();
    f.Command1->click();
    f.Command3->click();
  }
  Forms::Unload("Form15");
  test::DropUnloadedWindows();
  EXPECT_EQ(S.PlanNumber, 0);

  Form2& model = Form<Form2>();
  for (int i = 2; i <= 12; ++i) S.BodyOn[i] = 0;
  SetText(model.Text40, "1801");
  SetValue(model.Check20, 1);  // "Записать параметры орбиты в файл"
  model.Command1->click();
  SetClockSeam(clock);
  EXPECT_EQ(dir.Read("Plan1/Txt1/Orvena1Ras1.txt"), "a plan series' own file\r\n");
  EXPECT_TRUE(std::filesystem::exists(dir / "Plan0/Txt1/Orvena1Ras1.txt"));
}

}  // namespace
}  // namespace orv
