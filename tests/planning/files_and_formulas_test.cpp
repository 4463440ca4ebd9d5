// The planning files without their windows: the plan file, the listings of the shift files
// and of the coefficients, the observation plan's factor table and experiment file, and the
// placing of a dated point in a Qel series; besides, where the criterion forms refuse a zero
// divisor and the test functions' values. The forms' values are checked through the
// windows against outside arithmetic (form15_test, form18_test).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "core/startup.h"
#include "core/state.h"
#include "planning/criterion.h"
#include "planning/obs_plan.h"
#include "planning/plan_builder.h"
#include "planning/plan_file.h"
#include "planning/qel_point.h"
#include "planning/regression_text.h"
#include "planning/shift_listing.h"
#include "platform/datatext.h"
#include "platform/errors.h"
#include "support/test_support.h"

namespace orv {
namespace {

class PlanningFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetState();
    StartupWithoutWindow();
  }
  test::TempProgramFolder dir;
};

// ---- Plan file ---------------------------------------------------------------------------------

TEST_F(PlanningFiles, PlanFileKeepsSixDecimalsTruncatedAndWeightsAsTyped) {
  S.ZeroLevel[1] = 1.5;
  S.VariationInterval[1] = 0.25;
  S.XoptNat[1] = 1.5;
  S.ZeroLevel[2] = 0.1234567;
  S.ZeroLevel[3] = -0.1234567;
  S.ShiftWeight[1][1] = 1;
  S.ShiftWeight[2][3] = 0.25;
  S.ShiftWeight[10][6] = 3;
  std::filesystem::create_directories(dir / "Plan2");
  WritePlanFile(2, PlanLevelsTitle(2), PlanKindLine(false, 3), kPlanWeightsTitle, PlanFactorsInMemory());

  const auto lines = test::TextLines(dir.Read("Plan2/OrvenaPlan2.dat"));
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines[0], "Уровни варьирования плана № 2");
  EXPECT_EQ(lines[1], "Orto - для  3  факторов ");
  EXPECT_EQ(lines[2], "1500000 250000 0 1500000");
  EXPECT_EQ(lines[3], "123456 0 0 0");
  EXPECT_EQ(lines[4], "-123456 0 0 0");
  EXPECT_EQ(lines[9], "весовые коэффициенты смещений параметров орбит планет");
  EXPECT_EQ(lines[10], "1 0 0 0 0 0");
  EXPECT_EQ(lines[11], "0 0 0.25 0 0 0");
  EXPECT_EQ(lines[19], "0 0 0 0 0 3");

  ResetState();
  StartupWithoutWindow();
  DataTextReader in(PlanFilePath(2).Full());
  ReadPlanFile(in);
  EXPECT_EQ(S.PlanTitleLines[1], "Уровни варьирования плана № 2");
  EXPECT_EQ(S.PlanTitleLines[3], "весовые коэффициенты смещений параметров орбит планет");
  EXPECT_DOUBLE_EQ(S.ZeroLevel[1], 1.5);
  EXPECT_DOUBLE_EQ(S.ZeroLevel[2], 0.123456);
  EXPECT_DOUBLE_EQ(S.ZeroLevel[3], -0.123456);
  EXPECT_EQ(S.ShiftWeight[2][3], 0.25);
  EXPECT_EQ(S.ShiftWeight[10][6], 3);
}

TEST_F(PlanningFiles, ShortPlanFileKeepsWhatWasRead) {
  dir.Write("Plan1/OrvenaPlan1.dat", "t1\r\nt2\r\n2000000 500000 0 2000000\r\n");
  S.VariationInterval[2] = 7;
  DataTextReader in(PlanFilePath(1).Full());
  EXPECT_THROW(ReadPlanFile(in), VbError);
  EXPECT_EQ(S.ZeroLevel[1], 2);
  EXPECT_EQ(S.VariationInterval[1], 0.5);
  EXPECT_EQ(S.VariationInterval[2], 7);
}

// Items shifted by a decimal comma, or by an item more or less on a line, are a read error, not
// weights taken from the wrong places; the same file in Windows-1251 with LF ends reads alike.
TEST_F(PlanningFiles, PlanFileLinesHoldExactlyTheirItems) {
  for (int p = 1; p <= 10; ++p)
    for (int j = 1; j <= 6; ++j) S.ShiftWeight[p][j] = p + j / 4.0;
  S.ZeroLevel[3] = 0.5;
  std::filesystem::create_directories(dir / "Plan1");
  WritePlanFile(1, PlanLevelsTitle(1), PlanKindLine(true, 4), kPlanWeightsTitle, PlanFactorsInMemory());
  const std::string good = dir.Read("Plan1/OrvenaPlan1.dat");
  std::string commas = good;
  for (char& c : commas)
    if (c == '.') c = ',';
  using test::LineDamage;
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"weights with decimal commas", commas},
      {"a factor line, an item more", test::DamageLine(good, 4, LineDamage::ItemMore)},
      {"a factor line, an item less", test::DamageLine(good, 8, LineDamage::ItemLess)},
      {"a weight line, an item more", test::DamageLine(good, 19, LineDamage::ItemMore)},
      {"a weight line, an item less", test::DamageLine(good, 10, LineDamage::ItemLess)},
      {"a weight with a decimal comma", test::DamageLine(good, 15, LineDamage::DecimalComma)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("Plan1/OrvenaPlan1.dat", c.text);
    test::MessageLog log;
    EXPECT_FALSE(LoadTypedPlanFile("1", "Orvena7m"));
    EXPECT_TRUE(log.Only("Ошибка при чтении данных из файла \\Plan1\\OrvenaPlan1.dat", "Orvena7m"));
  }
  for (bool crlf : {false, true}) {
    dir.Write("Plan1/OrvenaPlan1.dat", test::AsCp1251LfFile(good, crlf));
    S.ShiftWeight = {};
    S.ZeroLevel[3] = 0;
    ASSERT_TRUE(LoadTypedPlanFile("1", "Orvena7m"));
    for (int p = 1; p <= 10; ++p)
      for (int j = 1; j <= 6; ++j) EXPECT_EQ(S.ShiftWeight[p][j], p + j / 4.0) << p << " " << j;
    EXPECT_EQ(S.ZeroLevel[3], 0.5);
    EXPECT_EQ(S.PlanTitleLines[2], "Roto - для  4  факторов");
  }
  // The weights window saves the three title lines as last read: empty before any read.
  WritePlanFile(1, "", "", "", PlanFactorsInMemory());
  ASSERT_TRUE(LoadTypedPlanFile("1", "Orvena7m"));
  EXPECT_EQ(S.PlanTitleLines[1], "");
  EXPECT_EQ(S.ShiftWeight[10][6], 11.5);
}

TEST_F(PlanningFiles, PlanFileWithoutItsFolderIsNotWritten) {
  EXPECT_THROW(WritePlanFile(7, "a", "b", "c", PlanFactorsInMemory()), VbError);
  EXPECT_EQ(PlanFilePath(-1).Display(), "\\Plan-1\\OrvenaPlan-1.dat");
}

// ---- Listings of the shift files ---------------------------------------------------------------

TEST_F(PlanningFiles, ObservedShiftsAreTruncatedBeforeTheirMasks) {
  S.DNab[2][1] = 123.456789;
  S.DNab[2][2] = -1.5;
  S.DNab[2][3] = 123.456789;
  S.DNab[2][4] = 0.99999;
  S.DNab[2][5] = 0.99999;
  S.DNab[2][6] = -0.00001;
  EXPECT_EQ(ObservedShiftLine(7, S.DNab[2]),
            "7    dAlfaP100  = 0123,4567    dAlfaU100  = -0001,5000    dBetta100  = 123,45670"
            "    dEks100  = 000,9999    dRsr100  = 0000,9999    dW100  = 000,0000");
}

TEST_F(PlanningFiles, ModelShiftsAreRoundedToTheirMasksAndAlignedByExperiment) {
  for (int j = 1; j <= 6; ++j) S.DRas[3][j][7] = S.DRas[3][j][12] = 1.23456;
  EXPECT_EQ(ModelShiftLine(3, 7),
            "   7    dAlfaP100= 0001,2346    dAlfaU100= 0001,2346    dBetta100= 001,23456"
            "    dEks100= 001,23456    dRsr100= 0001,2346    dW100= 0001,2346");
  EXPECT_EQ(ModelShiftLine(3, 12).substr(0, 8), " 12    d");
}

TEST_F(PlanningFiles, ModelShiftFileIsRewrittenFromTheTable) {
  S.DRas[4][1][1] = 1.2345678;
  S.DRas[4][6][2] = -0.5;
  WriteModelShiftFile(1, 4, "title", 2, "columns");
  EXPECT_EQ(dir.Read("Plan1/Orvena4Ras.dat"),
            "title\r\n2\r\ncolumns\r\n1 1234567 0 0 0 0 0\r\n2 0 0 0 0 0 -500000\r\n");
}

// ---- The criterion forms and the test functions ------------------------------------------------

TEST_F(PlanningFiles, ZeroDivisorStopsTheRelativeFormsNotThePlainOne) {
  EXPECT_NO_THROW(ModelCriterionTerm(2, 1.1, 0, kFormY));
  for (int form : {kFormDY, kFormDY2, kFormAbsDY}) EXPECT_THROW(ModelCriterionTerm(2, 1.1, 0, form), VbError);
  S.Yopt = 10;
  for (int form : {kFormY, kFormDY, kFormDY2, kFormAbsDY}) EXPECT_THROW(BuilderCriterionForm(7, 0, form), VbError);
}

// Each test function of the test window at X = (2, 3, 5, 7), worked out by hand from its caption
// (a point where every term counts, unlike X = 1), and its reference value Yopt, which but for
// Y(u) = u is the function where every factor is 1.
TEST_F(PlanningFiles, TestFunctionsOfTheTestWindow) {
  S.CurrentRun = 13;
  struct Case {
    int option;
    double y, yopt;
  };
  const Case cases[] = {{1, 13, 10}, {2, 2 + 4, 2},           {3, 2 + 3 + 5 + 7, 4},
                        {4, 210, 1}, {5, 30.0 / 49, 1},       {6, 6 + 10 + 14 + 15 + 21 + 35, 6},
                        {7, 36, 1},  {8, 4 + 9 + 25 + 49, 4}, {9, 17 + 14 + 21 + 35 + 49, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    const double at[] = {0, 2, 3, 5, 7};
    for (int j = 1; j <= 4; ++j) S.PlanValues[j][13] = at[j];
    Form8TestValue(c.option);
    EXPECT_DOUBLE_EQ(S.Yexp[13], c.y);
    EXPECT_EQ(S.Yopt, c.yopt);
    if (c.option == 1) continue;
    for (int j = 1; j <= 4; ++j) S.PlanValues[j][13] = 1;
    Form8TestValue(c.option);
    EXPECT_DOUBLE_EQ(S.Yexp[13], c.yopt);
  }
}

TEST_F(PlanningFiles, CoefficientLinesTruncateTowardZero) {
  S.b[3] = -0.0000004;
  S.b[12] = 12.3456789;
  EXPECT_EQ(CoefficientLine(3), "b3  =  0");
  EXPECT_EQ(CoefficientLine(12), "b12  =  12,345678");
}

// ---- The observation plan ------------------------------------------------------------------------

TEST_F(PlanningFiles, FactorTableUnitsAndTheirDisplay) {
  ReadFactorRow(1, {"150000,5", "10", "0,1234567", "149597,870691"});
  EXPECT_EQ(S.ZeroLevel[1], 150000500000.0);
  EXPECT_EQ(S.VariationInterval[1], 10000000.0);
  EXPECT_EQ(S.XoptNat[1], 149597870691.0);
  const FactorRowTexts row1 = ShownFactorRow(1);
  EXPECT_EQ(row1.zero, "150000,5");
  EXPECT_EQ(row1.coded, "0,123456");

  ReadFactorRow(4, {"77,123456789012", "0,123456789012", "-0,5", "77,1234567891"});
  const FactorRowTexts row4 = ShownFactorRow(4);
  EXPECT_EQ(row4.zero, "77,123456789");
  EXPECT_EQ(row4.interval, "0,123456789012");
  EXPECT_EQ(row4.natural, "77,123456");

  // A letter stops the row at that box; what came before is stored.
  S.VariationInterval[3] = 0.5;
  EXPECT_THROW(ReadFactorRow(3, {"1,25", "x", "0", "0"}), VbError);
  EXPECT_EQ(S.ZeroLevel[3], 1.25);
  EXPECT_EQ(S.VariationInterval[3], 0.5);
}

TEST_F(PlanningFiles, TemplateRatesOfTheMoonAndOfAPlanet) {
  const double p = 5029.0 / 3600 / S.kUgol;
  S.JD = S.J2000;
  ObsPlanTemplate(11, true, false);
  EXPECT_DOUBLE_EQ(S.ZeroLevel[8], (4069.037111 - 5029.0 / 3600) / S.kUgol);
  EXPECT_DOUBLE_EQ(S.ZeroLevel[9], (-1934.136185 - 5029.0 / 3600) / S.kUgol);
  EXPECT_EQ(S.BodyIndex, 11);
  ObsPlanTemplate(11, false, true);
  EXPECT_DOUBLE_EQ(S.ZeroLevel[8], 4069.037111 / S.kUgol);

  ObsPlanTemplate(1, true, false);
  EXPECT_DOUBLE_EQ(S.ZeroLevel[8], -p);
  EXPECT_DOUBLE_EQ(S.ZeroLevel[9], -p);
  // Mercury at J2000, Standish's Table 1: a = 0.38709927 AU, e = 0.20563593, i = 7.00497902 deg.
  EXPECT_NEAR(S.ZeroLevel[1] / S.Lae, 0.38709927, 1e-8);
  EXPECT_NEAR(S.ZeroLevel[2], 0.20563593, 1e-8);
  EXPECT_NEAR(S.ZeroLevel[3], 7.00497902, 1e-8);
  EXPECT_EQ(S.XoptNat[3], S.ZeroLevel[3]);
  EXPECT_EQ(S.Precess, 5029);
  EXPECT_EQ(ObservedPointWeight(), 1);
  ObsPlanTemplate(0, false, true);
  EXPECT_EQ(S.BodyIndex, 3);
  EXPECT_EQ(S.ZeroLevel[8], 0);
}

TEST_F(PlanningFiles, ExperimentFileGivesBackItsHeadToTheFilePrecision) {
  S.Day0 = 1.5123456789;
  S.Month0 = 3;
  S.Year0 = 1990;
  S.YearEnd = 2010;
  S.JDsr = 2451545.123456789;
  S.ZeroLevel[1] = 57909175678.9;
  S.VariationInterval[1] = 10000000;
  S.Xopt[1] = 0.1234567;
  S.XoptNat[1] = 57909176999.5;
  S.ZeroLevel[4] = 77.4563912345678;
  S.ZeroLevel[7] = 252.2508345678;
  S.VariationInterval[4] = 0.1234567;
  S.VXsys = 20000.7;
  S.Precess = 5029.0966123;
  ObservedPointWeight() = 0.25;
  S.FactorCount = 2;
  S.RunCount = 1;
  S.DesignMatrix[1][1] = -1.414213;
  S.Yexp[1] = 1.5;
  S.b[27] = -2;
  ObsPlanFileName name{"Tab", "Almagest", 1, 2, false, 0, 3};
  std::filesystem::create_directories(dir / "Tab/Plan1");
  const DataPath path = ObsPlanFilePath(name);
  EXPECT_EQ(path.Display(), "\\Tab\\Plan1\\Almagest2_3.dat");
  name.withObsFile = true;
  name.obsFile = 100;
  EXPECT_EQ(ObsPlanFilePath(name).Display(), "\\Tab\\Plan1\\Almagest2_100_3.dat");
  WriteObsPlanFile(path, ObsPlanTitle(name, "J2000", "SigmaR", "01.02.2026"), 12.25);
  const auto lines = test::TextLines(dir.Read("Tab/Plan1/Almagest2_3.dat"));
  ASSERT_EQ(lines.size(), 46u);
  EXPECT_EQ(lines[0], "план № 1 опыт № 3 по планете № 2 для Almagest в эпохе J2000 по SigmaR от 01.02.2026");
  EXPECT_EQ(lines[16], "1    -1414       0       1500000 0");
  EXPECT_EQ(lines[17].substr(lines[17].size() - 10), "= 12250000");
  EXPECT_EQ(lines[45], "27 -2000000");

  ResetState();
  StartupWithoutWindow();
  DataTextReader in(path.Full());
  ReadObsPlanHead(in);
  EXPECT_EQ(S.CurDay, 1512345.0);
  EXPECT_EQ(S.CurMonth, 3);
  EXPECT_EQ(S.YearEnd, 2010);
  EXPECT_EQ(S.JDsr, 2451545123456.0);
  EXPECT_DOUBLE_EQ(S.ZeroLevel[1], 57909175000.0);  // whole km
  EXPECT_DOUBLE_EQ(S.XoptNat[1], 57909176000.0);
  EXPECT_DOUBLE_EQ(S.Xopt[1], 0.123456);
  EXPECT_DOUBLE_EQ(S.ZeroLevel[4], 77.456391234);  // nine decimals
  EXPECT_DOUBLE_EQ(S.ZeroLevel[7], 252.250834);    // six decimals
  EXPECT_DOUBLE_EQ(S.VariationInterval[4], 0.123456);
  EXPECT_EQ(S.VXsys, 20000);
  EXPECT_DOUBLE_EQ(S.Precess, 5029.096612);
  EXPECT_EQ(ObservedPointWeight(), 0.25);
}

// The head of an experiment file: lines of numbers hold exactly their items; a title of a source
// the user named with a comma reads back whole; a row that fails leaves the rows before it in
// the table's units.
TEST_F(PlanningFiles, ExperimentFileHeadLinesHoldExactlyTheirItems) {
  S.Day0 = 1.5;
  S.Month0 = 3;
  S.Year0 = 1990;
  S.YearEnd = 2010;
  S.JDsr = 2451545.5;
  for (int i = 1; i <= 9; ++i) {
    S.ZeroLevel[i] = i == 1 ? 57909175000.0 : i + 0.25;
    S.VariationInterval[i] = 0.5;
  }
  S.VXsys = 20000;
  ObservedPointWeight() = 0.25;
  ObsPlanFileName name{"Obs", "GREN", 1, 2, true, 100, 3};
  std::filesystem::create_directories(dir / "Obs/Plan1");
  WriteObsPlanFile(ObsPlanFilePath(name), ObsPlanTitle(name, "J2000", "L", "01.02.2026"), 0);
  const std::string good = dir.Read("Obs/Plan1/GREN2_100_3.dat");
  name.source = "A,B";
  const std::string title = ObsPlanTitle(name, "J2000", "L", "01.02.2026");
  WriteObsPlanFile(ObsPlanFilePath(name), title, 0);
  const std::string named = dir.Read("Obs/Plan1/A,B2_100_3.dat");
  name.source = "GREN";
  auto read = [&](const std::string& text) {
    dir.Write("Obs/Plan1/GREN2_100_3.dat", text);
    DataTextReader in(ObsPlanFilePath(name).Full());
    ReadObsPlanHead(in);
  };
  using test::LineDamage;
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"the dates, a decimal comma", test::DamageLine(good, 2, LineDamage::DecimalComma)},
      {"a factor row, an item more", test::DamageLine(good, 6, LineDamage::ItemMore)},
      {"a factor row less, the next one more",
       test::DamageLine(test::DamageLine(good, 9, LineDamage::ItemLess), 10, LineDamage::ItemMore)},
      {"the velocity line, an item more", test::DamageLine(good, 14, LineDamage::ItemMore)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW(read(c.text), VbError);
  }

  S.ZeroLevel = {};
  EXPECT_THROW(read(test::ReplaceItem(good, 8, 2, "x")), VbError);  // row 5
  EXPECT_DOUBLE_EQ(S.ZeroLevel[1], 57909175000.0);                  // metres, not the file's km
  EXPECT_DOUBLE_EQ(S.ZeroLevel[4], 4.25);
  EXPECT_EQ(S.ZeroLevel[5], 0);

  for (bool crlf : {false, true}) {
    read(test::AsCp1251LfFile(named, crlf));
    EXPECT_EQ(S.TxtLines[2], title);
    EXPECT_EQ(S.CurDay, 1500000);
    EXPECT_DOUBLE_EQ(S.ZeroLevel[9], 9.25);
    EXPECT_DOUBLE_EQ(S.ZeroLevel[7], 7.25);
    EXPECT_EQ(S.VXsys, 20000);
    EXPECT_EQ(ObservedPointWeight(), 0.25);
  }
}

// ---- A dated point in a Qel series ----------------------------------------------------------------

class QelSeries : public PlanningFiles {
 protected:
  // Records at the given Julian dates, each with AlfaP = its own number.
  void Series(const std::vector<double>& dates, double jd0) {
    const int n = static_cast<int>(dates.size());
    S.JD0 = jd0;
    S.SeriesT.assign(n + 1, 0.0);
    S.dT.assign(n + 1, 0.0);
    S.SeriesPar.Resize(n + 1, 11);
    for (int r = 1; r <= n; ++r) {
      S.SeriesT[r] = dates[r - 1] - jd0;
      S.dT[r] = r;
      S.SeriesPar(r, 1) = r;
    }
  }
  QelPoint Point(double jd) {
    QelPoint p;
    p.field[1] = 99;
    p.field[10] = 0.5;
    p.jd = jd;
    p.jdSr = jd + 10;
    return p;
  }
  std::vector<double> Dates() const {
    std::vector<double> d;
    for (int r = 1; r <= S.RecordCount; ++r) d.push_back(S.JD0 + S.SeriesT[r]);
    return d;
  }
  std::function<bool(int)> Never = [](int) {
    ADD_FAILURE() << "no record has the date of the point";
    return false;
  };
};

TEST_F(QelSeries, PointGoesInDateOrderAndTheSeriesStartsAtTheEarliestDate) {
  struct Case {
    double jd;
    int pos;
    std::vector<double> dates;
  };
  const Case cases[] = {{2440000, 1, {2440000, 2450000, 2460000}},
                        {2455000, 2, {2450000, 2455000, 2460000}},
                        {2470000, 3, {2450000, 2460000, 2470000}}};
  for (const Case& c : cases) {
    Series({2450000, 2460000}, 2449000);
    EXPECT_EQ(PlaceQelPoint(Point(c.jd), 2, Never), c.pos);
    EXPECT_EQ(S.RecordCount, 3);
    EXPECT_EQ(Dates(), c.dates);
    EXPECT_EQ(S.JD0, c.dates.front());
    EXPECT_EQ(S.SeriesPar(c.pos, 1), 99);
    EXPECT_EQ(S.dT[c.pos], 20);
    // The old records keep their values and intervals, in order.
    std::vector<double> kept;
    for (int r = 1; r <= 3; ++r)
      if (r != c.pos) kept.push_back(S.SeriesPar(r, 1) * 10 + S.dT[r]);
    EXPECT_EQ(kept, (std::vector<double>{11, 22}));
  }
}

TEST_F(QelSeries, PointOfAnExistingDateReplacesItOnlyWhenAsked) {
  for (bool yes : {true, false}) {
    Series({2450000, 2460000}, 2449000);
    std::vector<int> asked;
    EXPECT_EQ(PlaceQelPoint(Point(2460000), 2,
                            [&](int r) {
                              asked.push_back(r);
                              return yes;
                            }),
              2);
    EXPECT_EQ(asked, std::vector<int>{2});
    EXPECT_EQ(S.RecordCount, 2);
    EXPECT_EQ(S.JD0, 2449000);
    EXPECT_EQ(S.SeriesPar(2, 1), yes ? 99 : 2);
    EXPECT_EQ(S.dT[2], yes ? 20 : 2);
  }
}

TEST_F(QelSeries, EmptySeriesGetsThePointAsItsFirstRecord) {
  Series({}, 2400000);
  EXPECT_EQ(PlaceQelPoint(Point(2451545), 0, Never), 1);
  EXPECT_EQ(S.RecordCount, 1);
  EXPECT_EQ(S.JD0, 2451545);
  EXPECT_EQ(S.SeriesT[1], 0);
  EXPECT_EQ(QelRecordLine(1), "1 0 2000 50000000 9900000000 0 0 0 0 0 0 0 0");
}

// The series as the window writes it reads back one record a line; shifted items are a read
// error, blank lines after the records are not.
TEST_F(QelSeries, RecordsAreLinesOfThirteenItems) {
  Series({2450000, 2460000, 2470000}, 2450000);
  std::string good = "h1\r\nh2\r\nh3\r\nh4\r\n3 245000000\r\n";
  for (int r = 1; r <= 3; ++r) good += QelRecordLine(r) + "\r\n";
  auto read = [&](const std::string& text) {
    dir.Write("Qel/Plan1/Orvena3Nab.txt", text);
    DataTextReader in(QelSeriesPath(1, 3).Full());
    ReadQelHeader(in, 1, "01.02.2026");
    return ReadQelRecords(in, ReadQelCountLine(in));
  };
  using test::LineDamage;
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"the count line, a decimal comma", test::DamageLine(good, 4, LineDamage::DecimalComma)},
      {"the last record, an item more", test::DamageLine(good, 7, LineDamage::ItemMore)},
      {"an item less, then one more",
       test::DamageLine(test::DamageLine(good, 5, LineDamage::ItemLess), 6, LineDamage::ItemMore)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW(read(c.text), VbError);
  }
  for (bool crlf : {false, true}) {
    EXPECT_EQ(read(test::AsCp1251LfFile(good, crlf) + "\r\n \r\n"), 3);
    EXPECT_EQ(S.JD0, 2450000);
    EXPECT_EQ(S.SeriesT[3], 20000);
    EXPECT_EQ(S.SeriesPar(3, 1), 3);
    EXPECT_EQ(S.dT[2], 2);
  }
}

}  // namespace
}  // namespace orv
