#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/startup.h"
#include "core/state.h"
#include "obs_records.h"
#include "observations/obs_window_state.h"
#include "observations/observatory_file.h"
#include "platform/datatext.h"
#include "platform/paths.h"
#include "support/test_support.h"

namespace orv {
namespace {

using test::ObsRecord;

class ObservatoryFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetState();
    ResetObsWindowState();
    StartupWithoutWindow();
    S.Ipl = 11;
  }
  void TearDown() override {
    CloseObservatoryFile();
    ResetObsWindowState();
  }
  // Writes an observatory file with the given records and opens it.
  void Open(const std::vector<std::string>& records, const std::string& years = "1900 1950") {
    std::string text = "заголовок 1\r\nheader 2\r\nheader 3\r\nheader 4\r\n" + years + "\r\n";
    for (const auto& r : records) text += r + "\r\n";
    dir.Write("Obs/GREN11_G_100.txt", text);
    S.FilePath = DataPath{"Obs", "GREN11_G_100.txt"}.Full();
    OpenObservatoryFile();
  }
  test::TempProgramFolder dir;
};

TEST_F(ObservatoryFile, NameOfTheFileAndItsCopies) {
  EXPECT_EQ(ObsFileName("GREN", 11, "100", ""), "GREN11_G_100.txt");
  EXPECT_EQ(ObsFileName("GREN", 11, "41", GoodFileSuffix(ObsCriterion::dR)), "GREN11_G_41LB.txt");
  EXPECT_EQ(ObsFileName("GREN", 11, "41", GoodFileSuffix(ObsCriterion::AbsdL)), "GREN11_G_41L.txt");
  EXPECT_EQ(NumberNamePart(" 100 "), "100");
  EXPECT_THROW(NumberNamePart("../x"), std::exception);
}

TEST_F(ObservatoryFile, HeaderAndOneRecord) {
  // 1920 Mar 5, 06:30:15.5 UT; RA 12h 30m 45.25s; Dec -12 15' 30.5"
  Open({ObsRecord{}.Date(1920, 5, "Mar").Time(6, 30, 15, 5000).Ra(12, 30, 45, 25000).Dec('-', 12, 15, 30, 5000)});
  EXPECT_EQ(S.TxtLines[1], "заголовок 1\r\nheader 2\r\nheader 3\r\nheader 4");
  EXPECT_EQ(S.Year0, 1900);
  EXPECT_EQ(S.YearEnd, 1950);
  EXPECT_EQ(ObsWin().ObsFileState, 9);

  ASSERT_EQ(ReadObservationRecord(ObsCriterion::dR), RecordStatus::Accepted);
  EXPECT_EQ(S.CurYear, 1920);
  EXPECT_EQ(S.CurMonth, 3);
  EXPECT_EQ(S.DayInt, 5);
  const double hours = 6 + 30 / 60.0 + 15.5 / 3600;
  EXPECT_NEAR(S.DayHours, hours, 1e-12);
  EXPECT_NEAR(S.CurDay, 5 + hours / 24, 1e-12);
  EXPECT_NEAR(S.Lobj[11], (12 + 30 / 60.0 + 45.25 / 3600) * 15, 1e-10);
  EXPECT_NEAR(S.Bobj[11], -(12 + 15 / 60.0 + 30.5 / 3600), 1e-10);
  EXPECT_EQ(S.ObsLine.substr(10, 4), "1920");

  EXPECT_EQ(ReadObservationRecord(ObsCriterion::dR), RecordStatus::EndOfData);
  EXPECT_EQ(S.EndOfDataFlag, 1);
}

TEST_F(ObservatoryFile, RecordsPassedOverAndTheSignOfTheDeclination) {
  const ObsRecord good = ObsRecord{}.Date(1920, 1, "Jan").Time(1, 0, 0, 0).Ra(1, 0, 0, 0).Dec(' ', 0, 30, 0, 0);
  Open({
      ObsRecord(good).Date(1899, 1, "Jan"),  // before the first year: silent
      ObsRecord(good).TimeFlag('-'),         // no time
      ObsRecord(good).RaFlag('-'),           // no right ascension
      ObsRecord(good).Ra(24, 0, 0, 0),       // hours above 23
      ObsRecord(good).Date(1920, 2, "Feb").Dec('-', 0, 30, 0, 0),
      ObsRecord(good).Date(1920, 3, "mar").Dec('+', 0, 30, 0, 0),  // month not recognised
  });
  ASSERT_EQ(ReadObservationRecord(ObsCriterion::dR), RecordStatus::Accepted);
  EXPECT_EQ(S.CurMonth, 2);
  EXPECT_EQ(S.Bobj[11], -0.5);
  ASSERT_EQ(ReadObservationRecord(ObsCriterion::dR), RecordStatus::Accepted);
  EXPECT_EQ(S.CurMonth, 2);  // kept from the record before
  EXPECT_EQ(S.DayInt, 3);
  EXPECT_EQ(S.Bobj[11], 0.5);
}

TEST_F(ObservatoryFile, CriteriaDecideWhichCoordinatesARecordNeeds) {
  const ObsRecord r = ObsRecord{}.Date(1920, 1, "Jan").Time(1, 0, 0, 0).Ra(1, 0, 0, 0).Dec(' ', 10, 0, 0, 0);
  const std::vector<std::string> records = {
      ObsRecord(r).Ra(0, 0, 0, 0),        // right ascension exactly 0
      ObsRecord(r).Dec(' ', 0, 0, 0, 0),  // declination exactly 0
      ObsRecord(r).Dec(' ', 90, 0, 0, 0),
      ObsRecord(r).Dec('-', 90, 0, 0, 0),
  };
  struct Case {
    ObsCriterion c;
    std::vector<double> declinations;  // of the records accepted, in order
  } cases[] = {
      {ObsCriterion::dR, {-90}},
      {ObsCriterion::AbsdL, {0, 90, -90}},
      {ObsCriterion::None, {10, 0, 90, -90}},
  };
  for (const auto& c : cases) {
    Open(records);
    std::vector<double> got;
    while (ReadObservationRecord(c.c) == RecordStatus::Accepted) got.push_back(S.Bobj[11]);
    EXPECT_EQ(got, c.declinations) << static_cast<int>(c.c);
    CloseObservatoryFile();
  }
}

TEST_F(ObservatoryFile, TheFirstRecordAfterTheLastYearEndsTheData) {
  const ObsRecord r = ObsRecord{}.Date(1920, 1, "Jan").Time(1, 0, 0, 0).Ra(1, 0, 0, 0).Dec(' ', 10, 0, 0, 0);
  Open({ObsRecord(r).Date(1951, 7, "Jul"), ObsRecord(r).Date(1930, 1, "Jan")});
  EXPECT_EQ(ReadObservationRecord(ObsCriterion::dR), RecordStatus::EndOfData);
  EXPECT_EQ(S.CurYear, 1951);  // the date registers hold the record that ended the data
  EXPECT_EQ(S.CurMonth, 7);
  EXPECT_EQ(S.EndOfDataFlag, 1);

  Open({ObsRecord(r).Date(1850, 1, "Jan"), ObsRecord(r).Date(1899, 1, "Jan")});
  EXPECT_EQ(ReadObservationRecord(ObsCriterion::dR), RecordStatus::EndOfData);
}

TEST_F(ObservatoryFile, RewindStartsAgainAtTheFirstRecord) {
  const ObsRecord r = ObsRecord{}.Date(1920, 1, "Jan").Time(1, 0, 0, 0).Ra(1, 0, 0, 0).Dec(' ', 10, 0, 0, 0);
  Open({ObsRecord(r).Date(1920, 1, "Jan"), ObsRecord(r).Date(1921, 1, "Jan")});
  ASSERT_EQ(ReadObservationRecord(ObsCriterion::dR), RecordStatus::Accepted);
  ASSERT_EQ(ReadObservationRecord(ObsCriterion::dR), RecordStatus::Accepted);
  EXPECT_EQ(S.CurYear, 1921);
  S.Year0 = 1800;  // the years are not read again
  RewindObservatoryFile();
  EXPECT_EQ(S.Year0, 1800);
  ASSERT_EQ(ReadObservationRecord(ObsCriterion::dR), RecordStatus::Accepted);
  EXPECT_EQ(S.CurYear, 1920);
}

TEST_F(ObservatoryFile, RecordsThatCannotBeDecoded) {
  const ObsRecord r = ObsRecord{}.Date(1920, 1, "Jan").Time(1, 0, 0, 0).Ra(1, 0, 0, 0).Dec(' ', 10, 0, 0, 0);
  const std::string flaggedWithoutHours = ObsRecord(r).TimeFlag('-').Set(24, "  ");
  const std::string badMinutes = ObsRecord(r).Set(47, "x1");
  for (const std::string& bad : {flaggedWithoutHours, badMinutes, std::string(), r.Text().substr(0, 60)}) {
    test::MessageLog log;
    Open({bad, r});
    S.StopFlag = 0;
    EXPECT_EQ(ReadObservationRecord(ObsCriterion::dR), RecordStatus::ReadError) << "'" << bad << "'";
    EXPECT_TRUE(log.Only("Ошибка чтения данных из файла\n" + S.FilePath, "Orvena7"));
    EXPECT_EQ(S.StopFlag, 1);
    EXPECT_EQ(S.EndOfDataFlag, 0);
    // The file is closed: the next read reports again instead of reading on.
    EXPECT_EQ(ReadObservationRecord(ObsCriterion::dR), RecordStatus::ReadError);
  }
}

TEST_F(ObservatoryFile, AMissingFileOrHeaderRaises) {
  S.FilePath = DataPath{"Obs", "none.txt"}.Full();
  EXPECT_THROW(OpenObservatoryFile(), std::exception);
  EXPECT_EQ(ObsWin().ObsFileState, 0);
  dir.Write("Obs/short.txt", "1\r\n2\r\n3\r\n4\r\nyears\r\n");
  S.FilePath = DataPath{"Obs", "short.txt"}.Full();
  EXPECT_THROW(OpenObservatoryFile(), std::exception);
  EXPECT_EQ(ObsWin().ObsFileState, 9);  // open, its header unreadable
  // The record of the years holds the two years, no more, no less: a year on the line of the
  // first observation would take that observation's place.
  const ObsRecord r = ObsRecord{}.Date(1920, 1, "Jan").Time(1, 0, 0, 0).Ra(1, 0, 0, 0).Dec(' ', 10, 0, 0, 0);
  for (const char* years : {"1900 1950 2000\r\n1950", "1900,5 1950\r\n1950", "1900\r\n\r\n1950"}) {
    SCOPED_TRACE(years);
    dir.Write("Obs/years.txt", std::string("1\r\n2\r\n3\r\n4\r\n") + years + "\r\n" + r.Text() + "\r\n");
    S.FilePath = DataPath{"Obs", "years.txt"}.Full();
    EXPECT_THROW(OpenObservatoryFile(), std::exception);
  }
  // Over two lines it is read, and passed as such when the file is read again from its start.
  dir.Write("Obs/years.txt", std::string("1\r\n2\r\n3\r\n4\r\n1900\r\n1950\r\n") + r.Text() + "\r\n");
  S.FilePath = DataPath{"Obs", "years.txt"}.Full();
  OpenObservatoryFile();
  EXPECT_EQ(S.Year0, 1900);
  EXPECT_EQ(S.YearEnd, 1950);
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    EXPECT_EQ(ReadObservationRecord(ObsCriterion::dR), RecordStatus::Accepted);
    EXPECT_EQ(S.CurYear, 1920);
    EXPECT_EQ(ReadObservationRecord(ObsCriterion::dR), RecordStatus::EndOfData);
    S.EndOfDataFlag = 0;
    RewindObservatoryFile();
  }
  CloseObservatoryFile();
  dir.Write("Obs/years.txt",
            test::AsCp1251LfFile(std::string("заголовок\r\n2\r\n3\r\n4\r\n1900, 1950\r\n") + r.Text()));
  OpenObservatoryFile();
  EXPECT_EQ(S.YearEnd, 1950);
  EXPECT_EQ(ReadObservationRecord(ObsCriterion::dR), RecordStatus::Accepted);
  EXPECT_EQ(S.CurYear, 1920);
}

}  // namespace
}  // namespace orv
