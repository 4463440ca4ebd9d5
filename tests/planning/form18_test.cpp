// The plan builder and its test window: plans of five kinds, experiments on the test
// functions and on the simulator's test results, regression, value at a point and optimum.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "core/startup.h"
#include "core/state.h"
#include "planning/Form18.h"
#include "planning/Form8.h"
#include "platform/numtext.h"
#include "simulator/result_files.h"
#include "support/test_support.h"
#include "window_support.h"

namespace orv {
namespace {

using test::Type;

class PlanBuilder : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetState();
    StartupWithoutWindow();
    f = &Form<Form18>();
  }
  void TearDown() override {
    Forms::UnloadAll();
    test::DropUnloadedWindows();
  }
  void Tick(std::initializer_list<int> rows) {
    for (int i = 1; i <= 6; ++i) SetValue(f->Check3[i], 0);
    for (int i : rows) SetValue(f->Check3[i], 1);
  }
  // The number after "Yopt= " on the line of the value at the optimum.
  static double ValueAtOptimum() { return CDbl(S.TextBuf.substr(S.TextBuf.rfind("= ") + 2)); }

  test::TempProgramFolder dir;
  Form18* f = nullptr;
};

TEST_F(PlanBuilder, DesignerDefaultsBuildTheRotatablePlanOfFourFactors) {
  EXPECT_EQ(f->windowTitle().toStdString(), "Планы многофакторного планирования      Orvena7m - форма 18");
  EXPECT_EQ(Text(f->Text8), "Text8");
  // Clearing before any plan has sized a picture leaves a picture of one pixel.
  f->Command7->click();
  EXPECT_EQ(f->Picture1->Image().width(), 1);
  f->Command14->click();
  EXPECT_EQ(S.PlanKind, 2);
  EXPECT_EQ(S.RunCount, 26);
  EXPECT_EQ(S.N0, 2);
  EXPECT_DOUBLE_EQ(S.StarArm, 2);
  EXPECT_EQ(Text(f->Text8), "4");
  EXPECT_EQ(Text(f->Text5), "2");
  EXPECT_EQ(S.PicHeight, 42);
  EXPECT_EQ(S.PicWidth, 32);
  EXPECT_EQ(S.Ytext, 42 - 13);
  EXPECT_NEAR(S.CriterionColumnX, 1.2 * 3 + 0.5 * 6 + 1.2 * 4 + 0.5 + 2, 1e-12);
  EXPECT_TRUE(S.TextLine3.rfind("расчетные коэффициенты  k1= ", 0) == 0);

  test::MessageLog log;
  f->Command13->click();  // the scale boxes still hold their designer texts
  EXPECT_TRUE(log.Only("Ошибка при построение графиков", "Orvena7m"));
}

// The grid of a built plan runs from y = -2 at the bottom edge to PicHeight at the top: both
// edge lines lie on the picture, grey from side to side.
TEST_F(PlanBuilder, TheGridShowsItsTopAndBottomEdges) {
  f->Command14->click();
  const QImage& image = f->Picture1->Image();
  ASSERT_EQ(image.height(), std::lround(42 * 24.91));
  for (int row : {0, image.height() - 1}) {
    int grey = 0;
    for (int x = 0; x < image.width(); ++x) grey += QColor(image.pixel(x, row)) == QColor(200, 200, 200);
    EXPECT_EQ(grey, image.width()) << "row " << row;
  }
}

TEST_F(PlanBuilder, PlanSizesOfTheKindsAndTheGivenCentreRuns) {
  struct Case {
    QRadioButton* kind;
    std::initializer_list<int> rows;
    bool given;
    const char* n0;
    int runs;
    const char* shownN0;
    int height, width;
  };
  const Case cases[] = {{f->Option12, {1, 2, 3}, true, "4", 18, "4", 38, 32},
                        {f->Option15, {1, 2, 3}, true, "4", 14, "0", 38, 32},
                        {f->Option14, {1, 2, 3, 4, 5, 6}, false, "0", 91, "15", 74, 42},
                        {f->Option16, {1, 2, 3, 4, 5}, false, "0", 43, "1", 54, 32}};
  for (const Case& c : cases) {
    SetValue(c.kind, true);
    Tick(c.rows);
    SetValue(f->Check1, c.given ? 1 : 0);
    Type(f->Text5, c.n0);
    f->Command14->click();
    EXPECT_EQ(S.RunCount, c.runs);
    EXPECT_EQ(Text(f->Text5), c.shownN0);
    EXPECT_EQ(S.PicHeight, c.height);
    EXPECT_EQ(S.PicWidth, c.width);
  }
  EXPECT_DOUBLE_EQ(S.StarArm, 1);  // Box composite
}

// Central composite plans as the textbooks build them: the 2^k runs of the full factorial at
// the levels +-1, two star runs at +-alpha on each axis and N0 runs at the centre; the star
// arm is 2^(k/4) for a rotatable plan and sqrt((sqrt(N 2^k) - 2^k) / 2) for an orthogonal one,
// whose square columns, centred by the mean square (2^k + 2 alpha^2) / N, are then orthogonal
// to each other and to the constant.
TEST_F(PlanBuilder, CentralCompositePlansHaveTheTextbookLevelsAndStarArm) {
  struct Case {
    QRadioButton* kind;
    int k, n0;
    bool orthogonal;
  };
  const Case cases[] = {
      {f->Option12, 3, 1, true}, {f->Option12, 5, 1, true}, {f->Option13, 4, 2, false}, {f->Option13, 2, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.orthogonal ? "orthogonal, k = " : "rotatable, k = ") + std::to_string(c.k));
    SetValue(c.kind, true);
    for (int i = 1; i <= 6; ++i) SetValue(f->Check3[i], i <= c.k ? 1 : 0);
    f->Command14->click();
    const int k = c.k, cube = 1 << k, n = cube + 2 * k + c.n0, pairs = k * (k - 1) / 2;
    const double alpha = c.orthogonal ? std::sqrt((std::sqrt(double(n) * cube) - cube) / 2) : std::pow(cube, 0.25);
    const double meanSquare = c.orthogonal ? (cube + 2 * alpha * alpha) / n : 0;
    ASSERT_EQ(S.RunCount, n);
    EXPECT_NEAR(S.StarArm, alpha, 1e-12);

    std::set<std::vector<int>> corners;
    std::map<std::pair<int, int>, int> stars;  // (axis, sign) -> runs
    int centre = 0;
    for (int u = 1; u <= n; ++u) {
      std::vector<double> x(k + 1);
      for (int j = 1; j <= k; ++j) x[j] = S.DesignMatrix[j][u];
      std::vector<int> signs, nonzero;
      for (int j = 1; j <= k; ++j) {
        if (std::fabs(x[j]) == 1) signs.push_back(x[j] > 0 ? 1 : -1);
        if (x[j] != 0) nonzero.push_back(j);
      }
      if (static_cast<int>(signs.size()) == k) {
        corners.insert(signs);
      } else if (nonzero.size() == 1 && std::fabs(std::fabs(x[nonzero[0]]) - alpha) < 1e-12) {
        ++stars[{nonzero[0], x[nonzero[0]] > 0 ? 1 : -1}];
      } else {
        EXPECT_TRUE(nonzero.empty()) << "run " << u << " is neither corner, star nor centre";
        ++centre;
      }
      // Pair products and (centred) squares follow the linear columns.
      int m = k;
      for (int a = 1; a <= k; ++a)
        for (int b = a + 1; b <= k; ++b) EXPECT_NEAR(S.DesignMatrix[++m][u], x[a] * x[b], 1e-12);
      for (int j = 1; j <= k; ++j) EXPECT_NEAR(S.DesignMatrix[k + pairs + j][u], x[j] * x[j] - meanSquare, 1e-12);
    }
    EXPECT_EQ(static_cast<int>(corners.size()), cube);
    EXPECT_EQ(stars.size(), 2u * k);
    for (const auto& [axis, count] : stars) EXPECT_EQ(count, 1);
    EXPECT_EQ(centre, c.n0);

    auto sum = [&](auto term) {
      double s = 0;
      for (int u = 1; u <= n; ++u) s += term(u);
      return s;
    };
    auto x = [](int j, int u) { return S.DesignMatrix[j][u]; };
    if (c.orthogonal) {
      for (int i = 1; i <= k; ++i) {
        const int si = k + pairs + i;
        EXPECT_NEAR(sum([&](int u) { return x(si, u); }), 0, 1e-9);
        for (int j = i + 1; j <= k; ++j)
          EXPECT_NEAR(sum([&](int u) { return x(si, u) * x(k + pairs + j, u); }), 0, 1e-9);
      }
    } else {
      // Rotatability: the fourth moment of one factor is three times the mixed one.
      EXPECT_NEAR(sum([&](int u) { return std::pow(x(1, u), 4); }),
                  3 * sum([&](int u) { return x(1, u) * x(1, u) * x(2, u) * x(2, u); }), 1e-9);
    }
  }
}

TEST_F(PlanBuilder, RefusesFactorsOutOfOrderTooFewOrTooManyCentreRuns) {
  f->Command14->click();  // the rotatable plan of four factors: 26 runs on a picture 42 cm high
  struct Case {
    std::initializer_list<int> rows;
    bool given;
    const char *n0, *message;
  };
  const Case cases[] = {{{1, 2, 4}, false, "0", "Факторы должны быть отмечены по порядку"},
                        {{1}, false, "0", "К-во факторов должно быть от 2 до 6"},
                        {{1, 2, 3}, true, "11", "Ошибка при составление плана"},
                        {{1, 2, 3}, true, "-3", "Ошибка при составление плана"},
                        {{1, 2, 3}, false, "x", "Ошибка при составление плана"}};
  for (const Case& c : cases) {
    test::MessageLog log;
    Tick(c.rows);
    SetValue(f->Check1, c.given ? 1 : 0);
    Type(f->Text5, c.n0);
    f->Command14->click();
    EXPECT_TRUE(log.Only(c.message, "Orvena7m")) << c.n0;
    // A refused plan leaves the current one and its picture as they were.
    EXPECT_EQ(S.FactorCount, 4) << c.n0;
    EXPECT_EQ(S.RunCount, 26) << c.n0;
    EXPECT_EQ(S.N0, 2) << c.n0;
    EXPECT_EQ(S.PicHeight, 42) << c.n0;
  }
  EXPECT_EQ(Text(f->Text8), "3");
}

TEST_F(PlanBuilder, StandardTestRegressionAndOptimumOfTheQuadratic) {
  f->Command14->click();
  f->Command4->click();
  EXPECT_EQ(S.Yopt, 15);
  EXPECT_EQ(Text(f->Text6), "15");
  // Under the designer defaults natural and coded values coincide: the run's value is the
  // quadratic with every coefficient 1 at its coded point.
  const int u = 17;
  double y = 1;
  for (int i = 1; i <= 4; ++i) {
    const double xi = S.DesignMatrix[i][u];
    y += xi + xi * xi;
    for (int j = i + 1; j <= 4; ++j) y += xi * S.DesignMatrix[j][u];
  }
  EXPECT_DOUBLE_EQ(S.Yexp[u], y);

  f->Command1->click();
  for (int i = 0; i <= 14; ++i) EXPECT_NEAR(S.b[i], 1, 1e-12) << i;
  EXPECT_NEAR(S.Ycalc[u], y, 1e-12);

  // The equation at the zero levels (the plan centre) is b0 = 1.
  f->Command9->click();
  EXPECT_EQ(Text(f->Text9), CStr(S.Z[1]));
  EXPECT_NEAR(CDbl(Text(f->Text9)), 1, 1e-12);
  SetValue(f->Option19, true);
  SetValue(f->Check4, 1);
  f->Command9->click();
  EXPECT_NEAR(CDbl(Text(f->Text9)), (1.0 - 15) / 15, 1e-12);
  SetValue(f->Option18, true);
  SetValue(f->Check4, 0);

  // Xi = -1/(k+1) = -0.2, where the quadratic is 1 - 0.8 + 6 * 0.04 + 4 * 0.04 = 0.6.
  f->Command5->click();
  for (int i = 1; i <= 4; ++i) {
    EXPECT_NEAR(CDbl(Text(f->Text3[i])), -0.2, 1e-12);
    EXPECT_NEAR(CDbl(Text(f->Text4[i])), -0.2, 1.01e-6);
  }
  EXPECT_NEAR(ValueAtOptimum(), 0.6, 1.01e-6);
  EXPECT_EQ(S.CurrentRun, 1);

  f->Command6->click();
  EXPECT_EQ(Text(f->Text3[1]), "0");
  EXPECT_EQ(Text(f->Text4[4]), "0");
  EXPECT_EQ(Text(f->Text3[5]), "0");
  Type(f->Text3[5], "7");
  f->Command6->click();
  EXPECT_EQ(Text(f->Text3[5]), "7");
}

TEST_F(PlanBuilder, AdditionalTestDecodesTheOptimumIntoNaturalUnits) {
  f->Command14->click();
  SetValue(f->Option8, true);
  ASSERT_TRUE(Forms::IsLoaded("Form8"));
  Form8& tests = Form<Form8>();
  SetValue(tests.Option[8], true);
  for (int j = 1; j <= 4; ++j) Type(f->Text1[j], "1");
  f->Command4->click();
  EXPECT_EQ(S.Yopt, 4);
  f->Command1->click();
  f->Command5->click();
  // X1^2 + .. + X4^2 is least at X = 0: coded -1 from zero level 1 and interval 1.
  for (int j = 1; j <= 4; ++j) {
    EXPECT_NEAR(CDbl(Text(f->Text3[j])), -1, 1e-12);
    EXPECT_EQ(Text(f->Text4[j]), "0");
  }
  EXPECT_NEAR(ValueAtOptimum(), 0, 1e-6);

  // Closing the builder closes the test window too.
  f->Command3->click();
  EXPECT_FALSE(Forms::IsLoaded("Form8"));
}

TEST_F(PlanBuilder, TestsStopOnBadLevelsAndOnDivisionByZero) {
  f->Command14->click();
  test::MessageLog log;
  Type(f->Text1[6], "");
  f->Command4->click();
  EXPECT_TRUE(log.Only("Введите правильно нулевые уровни и интервалы", "Orvena7m"));
  Type(f->Text1[6], "0");

  log.clear();
  SetValue(f->Option8, true);
  SetValue(Form<Form8>().Option[5], true);
  S.Yexp[16] = -1;
  f->Command4->click();
  // The 16 core runs have X4 = +-1; the first star run, of factor 1, has X4 = 0.
  EXPECT_TRUE(log.Only("Деление на ноль в эксперименте  17", "Orvena7m"));
  EXPECT_DOUBLE_EQ(S.Yexp[16], S.DesignMatrix[1][16] * S.DesignMatrix[2][16] * S.DesignMatrix[3][16]);
}

TEST_F(PlanBuilder, CriterionFormsAndTheirFailure) {
  f->Command14->click();
  SetValue(f->Option8, true);  // Y(u) = u, Yopt = 10
  SetValue(f->Option20, true);
  SetValue(f->Check4, 1);
  f->Command4->click();
  EXPECT_DOUBLE_EQ(S.Yexp[13], 0.9);
  EXPECT_EQ(S.Ymin, 0);  // run 10
  EXPECT_DOUBLE_EQ(S.MP, (16.0 * 16 / 10 - 0) / 10);
  EXPECT_EQ(Text(f->Text7), "0");
  // Pressed again, the same values: the form is applied to the source's values once.
  f->Command4->click();
  EXPECT_DOUBLE_EQ(S.Yexp[13], 0.9);

  test::MessageLog log;
  SetValue(f->Option15, true);
  Tick({1, 2, 3});
  f->Command14->click();
  S.b[0] = 42;
  f->Command1->click();
  EXPECT_TRUE(log.Only("D план только для 4-х или 5-и факторов", "Orvena7m"));
  EXPECT_EQ(S.b[0], 42);
}

class BuilderResultsFile : public PlanBuilder {
 protected:
  // A results file of the simulator's test mode for the current plan: Y(u) in file order,
  // numbered from `first`.
  void Write(int k, int runs, int first, double (*y)(int), int records) {
    std::ostringstream s;
    for (int u = 1; u <= records; ++u) s << first + u - 1 << " " << std::llround(1e6 * y(u)) << "\r\n";
    WriteRecords(k, runs, s.str());
  }
  // The header of such a file followed by the record lines given.
  void WriteRecords(int k, int runs, const std::string& records) {
    std::ostringstream s;
    s << "эксперименты выполненные на форме 2 по тесту для  " << k << " факторного   Roto   плана \r\n";
    s << k << " " << runs << " 0\r\n";
    for (int j = 1; j <= k; ++j) s << "0 1000000\r\n";
    s << "   \r\n";
    dir.Write("Dat/NabPlan" + std::to_string(k) + ".txt", s.str() + records);
  }
};

TEST_F(BuilderResultsFile, NonQuadraticResponseGivesItsOptimumWithinWhatThePlanAllows) {
  Tick({1, 2, 3});
  f->Command14->click();  // rotatable, 3 factors, 16 runs
  SetValue(f->Option7, true);
  // A minimum at 0.3 in every factor, with a small quartic part that no quadratic fits.
  static auto y = [](int u) {
    double s = 0;
    for (int j = 1; j <= 3; ++j) {
      const double d = S.DesignMatrix[j][u] - 0.3;
      s += d * d + 0.01 * d * d * d * d;
    }
    return s;
  };
  Write(
      3, 16, 1, [](int u) { return y(u); }, 18);  // records past the plan's are not read
  Type(f->Text1[2], "5");
  SetValue(f->Check3[5], 1);
  f->Command4->click();
  EXPECT_EQ(S.Yopt, 0);
  EXPECT_EQ(Text(f->Text1[2]), "0");
  EXPECT_EQ(Value(f->Check3[5]), 0);
  for (int u = 1; u <= 16; ++u) EXPECT_NEAR(S.Yexp[u], y(u), 1e-6) << u;
  f->Command1->click();
  f->Command5->click();
  // Fitted on the plan's levels (coded 0, +-1, +-1.68) the quartic part moves the stationary
  // point to 0.3047136046, as a least-squares fit of the same 16 runs solved apart gives.
  for (int j = 1; j <= 3; ++j) EXPECT_NEAR(CDbl(Text(f->Text3[j])), 0.3047136046, 1e-6) << j;
}

TEST_F(BuilderResultsFile, FileOfAnotherPlanOrCutShortIsRefused) {
  Tick({1, 2, 3});
  f->Command14->click();
  SetValue(f->Option7, true);
  test::MessageLog log;
  f->Command4->click();
  EXPECT_TRUE(log.Only("Не могу найти файл\r\n\\Dat\\NabPlan3.txt", "Orvena7m"));

  log.clear();
  Write(
      3, 26, 1, [](int) { return 1.0; }, 26);
  Type(f->Text2[1], "7");
  f->Command4->click();
  EXPECT_TRUE(log.Only("Не верное количество факторов или экспериментов в файле\r\n\\Dat\\NabPlan3.txt", "Orvena7m"));
  EXPECT_EQ(Text(f->Text2[1]), "7");

  log.clear();
  Write(
      3, 16, 1, [](int) { return 1.0; }, 15);
  f->Command4->click();
  EXPECT_TRUE(log.Only("Ошибка чтения данных из файла\r\n\\Dat\\NabPlan3.txt", "Orvena7m"));
  EXPECT_EQ(Text(f->Text2[1]), "1");
}

// Records out of step would give the criteria to the wrong experiments: such a file is refused.
TEST_F(BuilderResultsFile, RecordsOutOfStepAreRefused) {
  Tick({1, 2, 3});
  f->Command14->click();  // 16 runs
  SetValue(f->Option7, true);
  std::string rest;
  for (int u = 4; u <= 16; ++u) rest += std::to_string(u) + " 9769132\r\n";
  const std::string cases[] = {
      // a record cut short by a full disk, and the series resumed after it
      "1 9739732\r\n2 9752 9754632\r\n3 9769132\r\n" + rest,
      "1 9739732\r\n3 9769132\r\n" + rest + "17 9769132\r\n",         // an experiment missing
      "1 9739732\r\n2 9752000\r\n2 9752000\r\n3 9769132\r\n" + rest,  // one run twice
      "2 9739732\r\n3 9752000\r\n" + rest + "17 9769132\r\n",         // numbered from 2
  };
  for (const std::string& records : cases) {
    SCOPED_TRACE(records.substr(0, 40));
    WriteRecords(3, 16, records);
    test::MessageLog log;
    f->Command4->click();
    EXPECT_TRUE(log.Only("Ошибка чтения данных из файла\r\n\\Dat\\NabPlan3.txt", "Orvena7m"));
  }
  // In step, the same criteria are taken.
  WriteRecords(3, 16, "1 9739732\r\n2 9752000\r\n3 9769132\r\n" + rest);
  f->Command4->click();
  EXPECT_DOUBLE_EQ(S.Yexp[2], 9.752);
  EXPECT_DOUBLE_EQ(S.Yexp[16], 9.769132);
}

// A line of the results file holds exactly the items of its layout: an item more or less, or a
// decimal comma, refuses the file instead of shifting what is read after it. The file as the
// simulator writes it, and in Windows-1251 with LF ends and blanks after the items, still reads.
TEST_F(BuilderResultsFile, LinesHoldExactlyTheirItems) {
  Tick({1, 2, 3});
  f->Command14->click();  // 16 runs
  SetValue(f->Option7, true);
  const double zero[4] = {0, 0.25, -1.5, 2.125}, interval[4] = {0, 0.5, 1.25, 0.75};
  for (int j = 1; j <= 3; ++j) {
    S.ZeroLevel[j] = zero[j];
    S.VariationInterval[j] = interval[j];
  }
  const std::vector<std::string> head = NabPlanHeaderLines(true);
  std::string headText;
  for (const std::string& l : head) headText += l + "\r\n";
  dir.Write("Dat/NabPlan3.txt", headText);
  S.ResultFilePath = "\\Dat\\NabPlan3.txt";
  for (int u = 1; u <= 16; ++u) AppendNabPlanRecord(static_cast<int16_t>(u), 9 + u / 8.0);
  const std::string good = dir.Read("Dat/NabPlan3.txt");
  ASSERT_EQ(head.size(), 6u);  // title, counts, three level lines, separator; records from line 6

  using test::LineDamage;
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"the count line, an item more", test::DamageLine(good, 1, LineDamage::ItemMore)},
      {"the count line, an item less", test::DamageLine(good, 1, LineDamage::ItemLess)},
      {"the count line, a decimal comma", test::DamageLine(good, 1, LineDamage::DecimalComma)},
      {"a level line, an item more", test::DamageLine(good, 2, LineDamage::ItemMore)},
      {"a level line, an item less", test::DamageLine(good, 4, LineDamage::ItemLess)},
      {"a level line, a decimal comma", test::DamageLine(good, 3, LineDamage::DecimalComma)},
      {"the separator holds two items", test::ReplaceLine(good, 5, "---, ---")},
      {"no separator", test::RemoveLine(good, 5)},
      {"the last record, an item more", test::DamageLine(good, 21, LineDamage::ItemMore)},
      {"a record, an item less", test::DamageLine(good, 10, LineDamage::ItemLess)},
      {"the last record, a decimal comma", test::DamageLine(good, 21, LineDamage::DecimalComma)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("Dat/NabPlan3.txt", c.text);
    test::MessageLog log;
    f->Command4->click();
    EXPECT_TRUE(log.Only("Ошибка чтения данных из файла\r\n\\Dat\\NabPlan3.txt", "Orvena7m"));
  }
  // The separator is a text, whatever it says.
  const std::string texts[] = {good, test::AsCp1251LfFile(good), test::AsCp1251LfFile(good, true),
                               test::ReplaceLine(good, 5, "-----"), test::ReplaceLine(good, 5, "\"   \"")};
  for (const std::string& text : texts) {
    dir.Write("Dat/NabPlan3.txt", text);
    S.ZeroLevel = {};
    S.VariationInterval = {};
    S.Yexp = {};
    f->Command4->click();
    for (int j = 1; j <= 3; ++j) {
      EXPECT_EQ(S.ZeroLevel[j], zero[j]) << j;
      EXPECT_EQ(S.VariationInterval[j], interval[j]) << j;
    }
    for (int u = 1; u <= 16; ++u) EXPECT_EQ(S.Yexp[u], 9 + u / 8.0) << u;
  }
}

}  // namespace
}  // namespace orv
