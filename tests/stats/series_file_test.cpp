// Reading, listing, editing and writing back the orbit-parameter series.
#include <gtest/gtest.h>

#include <cmath>

#include "core/startup.h"
#include "core/state.h"
#include "platform/datatext.h"
#include "platform/errors.h"
#include "stats/series_file.h"
#include "support/test_support.h"

namespace orv {
namespace {

const char* kHeader = "эксперимент № 1\r\nшаг решения 3600\r\nКлассика\r\n № замера     прошло дней\r\n";

class Series : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetState();
    StartupWithoutWindow();
    S.CalendarMode = 0;
    S.Hour0 = 0;
  }
  // Reads the file into the series as the window does for the given kind and column.
  void Read(const std::string& rel, int16_t kind, int16_t column = 1, bool reduce = false) {
    S.SeriesKind = kind;
    S.ParIndex = column;
    DataTextReader in(dir / rel);
    ReadParameterSeries(in, reduce, nullptr, nullptr);
  }
  test::TempProgramFolder dir;
};

TEST_F(Series, OrbitRecordsInTheirUnits) {
  dir.Write("JPL/Orvena3Nab.txt", std::string(kHeader) + "100 245154500\r\n" +
                                      "7 3650 12345678900 -200000000 123456789 1671000 14959787069 62830000000\r\n");
  Read("JPL/Orvena3Nab.txt", kSeriesImitator);
  EXPECT_EQ(S.RecordCount, 1);
  EXPECT_EQ(S.SeriesT.size(), 101u);  // the arrays take the announced capacity
  EXPECT_DOUBLE_EQ(S.JD0, 2451545.0);
  EXPECT_DOUBLE_EQ(S.EpochJD, S.JD0);
  EXPECT_DOUBLE_EQ(S.SeriesT[1], 36.5);
  EXPECT_DOUBLE_EQ(S.SeriesPar(1, 1), 123.456789);
  EXPECT_DOUBLE_EQ(S.SeriesPar(1, 2), -2);
  EXPECT_DOUBLE_EQ(S.SeriesPar(1, 4), 0.01671);
  EXPECT_DOUBLE_EQ(S.SeriesPar(1, 5), 149.59787069);
  EXPECT_DOUBLE_EQ(S.SeriesPar(1, 6), 628.3);
  EXPECT_DOUBLE_EQ(S.SeriesPar(1, 10), 0.01);  // the weight of an orbit record
  for (int j : {7, 8, 9}) EXPECT_EQ(S.SeriesPar(1, j), 0);
  EXPECT_EQ(S.dT[1], 0);
  EXPECT_EQ(S.SeriesHeader, std::string(kHeader).substr(0, std::string(kHeader).size() - 2));
}

TEST_F(Series, QelRecordsCarryIntervalWeightAndTheirOwnScale) {
  dir.Write("Qel/Plan1/Orvena3Nab.txt",
            std::string(kHeader) + "2, 245154500\r\n1 0 1095750 100000000 1 2 3 4 5 6 36000000000 700000000 -5\r\n");
  Read("Qel/Plan1/Orvena3Nab.txt", kSeriesQel);
  EXPECT_DOUBLE_EQ(S.dT[1], 10957.5);
  EXPECT_DOUBLE_EQ(S.SeriesPar(1, 10), 1);
  EXPECT_DOUBLE_EQ(S.SeriesPar(1, 7), 36000);  // AlfaL0 is stored in millionths
  EXPECT_DOUBLE_EQ(S.SeriesPar(1, 8), 7);
  EXPECT_DOUBLE_EQ(S.SeriesPar(1, 9), -5e-8);
}

TEST_F(Series, CapacityBoundsTheRecords) {
  std::string body = std::string(kHeader) + "100 0\r\n";
  for (int r = 1; r <= 37; ++r) body += std::to_string(r) + " " + std::to_string(100 * r) + " 0 0 0 0 0 0\r\n";
  dir.Write("NEW/Orvena1Nab.txt", body + "\r\n\r\n");  // blank lines after the records end them
  Read("NEW/Orvena1Nab.txt", kSeriesImitator);
  EXPECT_EQ(S.RecordCount, 37);

  body = std::string(kHeader) + "5 0\r\n";
  for (int r = 1; r <= 6; ++r) body += std::to_string(r) + " " + std::to_string(100 * r) + " 0 0 0 0 0 0\r\n";
  dir.Write("NEW/Orvena2Nab.txt", body);
  EXPECT_THROW(Read("NEW/Orvena2Nab.txt", kSeriesImitator), VbError);
  EXPECT_EQ(S.RecordCount, 5);  // still the capacity of the header
  EXPECT_EQ(S.SeriesT[5], 5);   // the records read so far stay

  dir.Write("NEW/Orvena4Nab.txt", std::string(kHeader) + "5 0\r\n");
  Read("NEW/Orvena4Nab.txt", kSeriesImitator);  // no record at all: a series of none
  EXPECT_EQ(S.RecordCount, 0);
  dir.Write("NEW/Orvena5Nab.txt", std::string(kHeader) + "-1 0\r\n");
  EXPECT_THROW(Read("NEW/Orvena5Nab.txt", kSeriesImitator), VbError);
  dir.Write("NEW/Orvena6Nab.txt", std::string(kHeader) + "2 0\r\n1 100 0 x 0 0 0 0\r\n");
  EXPECT_THROW(Read("NEW/Orvena6Nab.txt", kSeriesImitator), VbError);
}

TEST_F(Series, AngleReductionIntoOneRevolution) {
  const double cases[][2] = {{725.5, 5.5}, {360, 0}, {-10, 350}, {-360, 360}, {0, 0}};
  std::string body = std::string(kHeader) + "5 0\r\n";
  int r = 0;
  for (const auto& c : cases)
    body += std::to_string(++r) + " 0 " + std::to_string(static_cast<long long>(c[0] * 1e8)) + " 0 " +
            std::to_string(static_cast<long long>(c[0] * 1e8)) + " 0 0 0\r\n";
  dir.Write("NEW/Orvena1Nab.txt", body);
  Read("NEW/Orvena1Nab.txt", kSeriesImitator, 1, true);
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(S.SeriesPar(i + 1, 1), cases[i][1], 1e-9) << cases[i][0];
    EXPECT_DOUBLE_EQ(S.SeriesPar(i + 1, 3), cases[i][0]);  // Betta is never reduced
  }
}

TEST_F(Series, MoonRatesAndIntervalsAfterLoading) {
  dir.Write("Qel/Plan1/Orvena11Nab.txt", std::string(kHeader) + "1 0\r\n1 0 1000 100000000 100000000 0 0 0 0 " +
                                             "300000000 0 500000000 900000000\r\n");
  Read("Qel/Plan1/Orvena11Nab.txt", kSeriesQel, 6);
  S.Ipl = 11;
  SubstituteMoonRates(true, true);
  EXPECT_EQ(S.SeriesPar(1, 6), 9);  // both ticked: dU11
  S.SeriesYmax = -S.MK;
  S.SeriesYmin = S.MK * S.MK;
  FindSeriesExtremes();
  EXPECT_EQ(S.SeriesYmax, 9);
  EXPECT_EQ(S.SeriesYmin, 9);
  EXPECT_EQ(S.dT[1], 10);  // W keeps the interval
  S.ParIndex = 1;
  FindSeriesExtremes();
  EXPECT_EQ(S.dT[1], 0);  // AlfaP of the Moon is dated at the record's start

  S.Ipl = 4;
  S.ParIndex = 6;
  S.SeriesPar(1, 6) = 3;
  SubstituteMoonRates(true, false);
  EXPECT_EQ(S.SeriesPar(1, 6), 3);
}

TEST_F(Series, ListingLines) {
  std::string body = std::string(kHeader) + "12 245154500\r\n";
  for (int r = 1; r <= 10; ++r)
    body += std::to_string(r) + " " + std::to_string(36525 * r) + " -150000000 0 0 0 0 0\r\n";
  dir.Write("Plan1/Orvena1Nab.txt", body);
  Read("Plan1/Orvena1Nab.txt", kSeriesModel);
  EXPECT_EQ(SeriesListingBegin(12), S.SeriesHeader + "\r\n12         2451545\r\n");
  S.EditPoint = 5;
  const std::string five = SeriesListingLine(5);
  const std::string ten = SeriesListingLine(10);
  EXPECT_EQ(five.substr(0, 23), "---------------------\r\n");
  EXPECT_EQ(five.substr(five.size() - 25), "\r\n---------------------\r\n");
  EXPECT_NE(five.find("  5   IG= 2004    dT= 0001826,25    ddT= 000000,00    Ves= 0,0100    AlfaP  = -000001,50"),
            std::string::npos);
  EXPECT_EQ(ten.substr(0, 13), "10   IG= 2010");
  EXPECT_NE(ten.find("    AlfaL0  = 0000000,000    dP11  = 00,000000    dU11  = 00,000000\r\n"), std::string::npos);
}

TEST(NearestRecord, MidpointsDecide) {
  ResetState();
  S.RecordCount = 3;
  S.SeriesT = Vec<double>{0, 0, 10, 20};
  const struct {
    float T;
    int32_t expected;
  } cases[] = {{4, 1}, {6, 2}, {16, 3}, {-100, 1}, {10000, 3}, {5, 7}, {15, 7}};
  for (const auto& c : cases) EXPECT_EQ(NearestSeriesRecord(c.T, 7), c.expected) << c.T;
  S.SeriesT = Vec<double>{0, 0};
  S.RecordCount = 1;
  EXPECT_THROW(NearestSeriesRecord(0, 1), VbError);  // no second element
}

// A small series in memory, dated at JD0 + 0, 10, 20 days.
void ThreeRecords(int16_t kind) {
  ResetState();
  StartupWithoutWindow();
  S.SeriesKind = kind;
  S.RecordCount = 3;
  S.JD0 = 2451545.0;
  S.SeriesT = Vec<double>{0, 0, 10, 20};
  S.dT = Vec<double>{0, 1, 2, 3};
  S.SeriesPar.Resize(4, 11);
  for (int r = 1; r <= 3; ++r) {
    S.SeriesPar(r, 1) = 100 + r;
    S.SeriesPar(r, 10) = 0.5 * r;
  }
  S.SeriesHeader = "h1\r\nh2\r\nh3\r\nh4";
}

TEST(EditSeries, DeletingPoints) {
  ThreeRecords(kSeriesModel);
  DeleteSeriesRecord(1);
  EXPECT_EQ(S.RecordCount, 2);
  EXPECT_EQ(S.JD0, 2451555.0);  // the former second record starts the series
  EXPECT_EQ(S.SeriesT[1], 0);
  EXPECT_EQ(S.SeriesT[2], 10);
  EXPECT_EQ(S.SeriesPar(1, 1), 102);
  EXPECT_EQ(S.dT[1], 2);
  EXPECT_EQ(S.EditPoint, 1);

  ThreeRecords(kSeriesModel);
  DeleteSeriesRecord(2);
  EXPECT_EQ(S.JD0, 2451545.0);
  EXPECT_EQ(S.SeriesT[2], 20);
  EXPECT_EQ(S.SeriesPar(2, 1), 103);
  DeleteSeriesRecord(2);  // the last one
  DeleteSeriesRecord(1);  // and the only one
  EXPECT_EQ(S.RecordCount, 0);
  EXPECT_EQ(S.JD0, 2 * 2451545.0);

  ThreeRecords(kSeriesModel);
  EXPECT_THROW(DeleteSeriesRecord(4), VbError);
  EXPECT_THROW(DeleteSeriesRecord(0), VbError);
  EXPECT_EQ(S.RecordCount, 3);
  S.SeriesPar.Resize(4, 9);  // test data of the fit: columns 1..8 only
  EXPECT_THROW(DeleteSeriesRecord(2), VbError);
  EXPECT_EQ(S.RecordCount, 3);
}

TEST(EditSeries, AddingPoints) {
  auto never = [](int32_t) { return false; };
  ThreeRecords(kSeriesQel);
  AddSeriesRecord(2451550.0, 7, 10957.5, 3, never);  // between records 1 and 2
  EXPECT_EQ(S.RecordCount, 4);
  EXPECT_EQ(S.EditPoint, 2);
  EXPECT_EQ(S.SeriesT[2], 5);
  EXPECT_EQ(S.SeriesPar(2, 3), 7);
  EXPECT_EQ(S.SeriesPar(2, 1), 0);
  EXPECT_EQ(S.SeriesPar(2, 10), 1);
  EXPECT_EQ(S.dT[2], 10957.5);
  EXPECT_EQ(S.SeriesPar(3, 1), 102);
  EXPECT_EQ(S.SeriesT[4], 20);

  ThreeRecords(kSeriesQel);
  AddSeriesRecord(2451535.0, 7, 0, 10, never);  // before all, with "Ves" marked
  EXPECT_EQ(S.EditPoint, 1);
  EXPECT_EQ(S.JD0, 2451535.0);
  EXPECT_EQ(S.SeriesT[1], 0);
  EXPECT_EQ(S.SeriesT[2], 10);
  EXPECT_EQ(S.SeriesT[4], 30);
  EXPECT_EQ(S.SeriesPar(1, 10), 1);  // the weight of a new record is 1 whatever was typed

  ThreeRecords(kSeriesQel);
  AddSeriesRecord(2451600.0, 7, 0, 1, never);
  EXPECT_EQ(S.EditPoint, 4);

  ThreeRecords(kSeriesQel);
  S.SeriesT[3] = 10;  // two records dated JD0 + 10
  int asked = 0;
  AddSeriesRecord(2451555.0, 9, 4, 1, [&](int32_t r) {
    ++asked;
    return r == 3;
  });
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(S.RecordCount, 3);
  EXPECT_EQ(S.SeriesPar(2, 1), 102);
  EXPECT_EQ(S.SeriesPar(3, 1), 9);
  EXPECT_EQ(S.dT[3], 4);
  EXPECT_EQ(S.JD0, 2451545.0);

  AddSeriesRecord(2451555.0, 9, 4, 1, never);  // declined: placed after the records of that date
  EXPECT_EQ(S.EditPoint, 4);

  ThreeRecords(kSeriesQel);
  EXPECT_THROW(AddSeriesRecord(0, 1, 0, 1, never), VbError);
  EXPECT_THROW(AddSeriesRecord(2 * 2451545.0, 1, 0, 1, never), VbError);
  EXPECT_EQ(S.RecordCount, 3);

  ThreeRecords(kSeriesModel);
  for (int k = 3; k >= 1; --k) DeleteSeriesRecord(k);
  AddSeriesRecord(2400000.5, 1, 0, 1, never);
  EXPECT_EQ(S.RecordCount, 1);
  EXPECT_EQ(S.JD0, 2400000.5);
  EXPECT_EQ(S.SeriesT[1], 0);
}

TEST_F(Series, WritingBackRenumbersAndKeepsTheValues) {
  ThreeRecords(kSeriesQel);
  S.dT[1] = 10957.5;
  S.SeriesPar(1, 7) = 36000;
  WriteParameterSeries(SeriesDataPath("\\Qel\\Orvena3Nab.txt"));
  const std::string text = dir.Read("Qel/Orvena3Nab.txt");
  EXPECT_EQ(text.substr(0, text.find("\r\n1 ")), "h1\r\nh2\r\nh3\r\nh4\r\n3 245154500");
  EXPECT_NE(text.find("\r\n1 0 1095750 50000000 10100000000 0 0 0 0 0 36000000000 0 0\r\n"), std::string::npos);

  ThreeRecords(kSeriesModel);
  WriteParameterSeries(SeriesDataPath("\\Plan1\\Orvena3Ras1.txt"));
  const std::string model = dir.Read("Plan1/Orvena3Ras1.txt");
  EXPECT_NE(model.find("\r\n3 2000 10300000000 0 0 0 0 0\r\n"), std::string::npos);

  // What was written reads back as it was.
  Read("Plan1/Orvena3Ras1.txt", kSeriesModel);
  EXPECT_EQ(S.RecordCount, 3);
  EXPECT_EQ(S.SeriesT[3], 20);
  EXPECT_DOUBLE_EQ(S.SeriesPar(3, 1), 103);

  ThreeRecords(kSeriesModel);
  for (int k = 3; k >= 1; --k) DeleteSeriesRecord(k);
  WriteParameterSeries(SeriesDataPath("\\Plan1\\Orvena3Ras1.txt"));
  EXPECT_EQ(dir.Read("Plan1/Orvena3Ras1.txt"), "h1\r\nh2\r\nh3\r\nh4\r\n0 490309000\r\n");

  EXPECT_THROW(SeriesDataPath("\\Plan1\\..\\..\\x.txt"), VbError);
}

// A record is one line of its kind: an item more or less, a decimal comma, or the other kind of
// record chosen for the file, is a read error where the items would otherwise be shifted. What
// the same series in Windows-1251 with LF ends and blanks after the items reads alike.
TEST_F(Series, RecordLinesHoldExactlyTheirItems) {
  ThreeRecords(kSeriesModel);
  WriteParameterSeries(SeriesDataPath("\\Plan1\\Orvena3Ras1.txt"));
  const std::string model = dir.Read("Plan1/Orvena3Ras1.txt");
  ThreeRecords(kSeriesQel);
  WriteParameterSeries(SeriesDataPath("\\Qel\\Orvena3Nab.txt"));
  const std::string qel = dir.Read("Qel/Orvena3Nab.txt");
  using test::LineDamage;
  const struct {
    const char* what;
    int16_t kind;
    std::string text;
  } cases[] = {
      {"the count line, an item more", kSeriesModel, test::DamageLine(model, 4, LineDamage::ItemMore)},
      {"a record, an item more", kSeriesModel, test::DamageLine(model, 6, LineDamage::ItemMore)},
      {"a record, an item less", kSeriesModel, test::DamageLine(model, 5, LineDamage::ItemLess)},
      {"the last record, a decimal comma", kSeriesModel, test::DamageLine(model, 7, LineDamage::DecimalComma)},
      {"a Qel record, a decimal comma", kSeriesQel, test::DamageLine(qel, 5, LineDamage::DecimalComma)},
      {"a Qel record, an item less", kSeriesQel, test::DamageLine(qel, 7, LineDamage::ItemLess)},
      // Shifts that make up for each other leave whole records between them, every item moved.
      {"an item less, then one more", kSeriesModel,
       test::DamageLine(test::DamageLine(model, 5, LineDamage::ItemLess), 6, LineDamage::ItemMore)},
      {"a decimal comma, then an item less", kSeriesQel,
       test::DamageLine(test::DamageLine(qel, 5, LineDamage::DecimalComma), 7, LineDamage::ItemLess)},
      {"orbit records read as Qel records", kSeriesQel, model},
      {"Qel records read as orbit records", kSeriesModel, qel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("Dat/series.txt", c.text);
    EXPECT_THROW(Read("Dat/series.txt", c.kind), VbError);
  }
  for (bool crlf : {false, true}) {
    SCOPED_TRACE(crlf);
    for (const auto& [kind, text] : {std::pair{kSeriesModel, model}, std::pair{kSeriesQel, qel}}) {
      dir.Write("Dat/series.txt", test::AsCp1251LfFile(text, crlf) + "\r\n  \r\n");
      Read("Dat/series.txt", kind);
      EXPECT_EQ(S.RecordCount, 3);
      EXPECT_EQ(S.JD0, 2451545.0);
      EXPECT_EQ(S.SeriesT[3], 20);
      EXPECT_DOUBLE_EQ(S.SeriesPar(3, 1), 103);
      EXPECT_DOUBLE_EQ(S.SeriesPar(2, 10), kind == kSeriesQel ? 1 : 0.01);
    }
  }
}

}  // namespace
}  // namespace orv
