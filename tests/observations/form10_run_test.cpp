#include <gtest/gtest.h>

#include <QTimer>
#include <QtTest/QTest>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/angles.h"
#include "core/calendar.h"
#include "core/state.h"
#include "obs_records.h"
#include "obs_test_support.h"
#include "observations/ancient_table_source.h"
#include "observations/apparent_place.h"
#include "observations/deviations.h"
#include "observations/obs_window_state.h"
#include "platform/events.h"
#include "platform/gui/gui_platform.h"
#include "platform/numtext.h"
#include "platform/paths.h"
#include "stats/plan.h"
#include "stats/regression.h"
#include "support/fake_spreadsheet.h"
#include "support/file_size_limit.h"
#include "support/picture_runs.h"

namespace orv {
namespace {

using test::MessageLog;
using test::ObsRecord;

struct Silent : ApparentPlaceView {
  void ShowDeltaT(double) override {}
  void ShowRow(PlaceRow, double, double) override {}
  void Trace(const char*) override {}
  void HeliocentricPicture() override {}
  void HorizonView() override {}
  void AberrationPoint(double, double, int, int, int) override {}
};

// The Sun observed from "SUMM": records whose right ascension lies `offset` seconds of arc
// before the place the window computes by its designer settings, so that dL = offset.
struct Obs {
  int year, day;
  const char* month;
  int hour;
  double offset;
};

class Form10Run : public test::ObsWindowTest {
 protected:
  std::string Record(const Obs& o) {
    const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int m = 1;
    while (std::string(months[m - 1]) != o.month) ++m;
    S.CalendarMode = 0;
    S.Hour0 = 0;
    const double jd = DmyToJd(o.day + o.hour / 24.0, m, o.year);
    S.Ipl = 0;
    S.JD = S.JDut = jd;
    for (int k = 0; k <= 15; ++k) S.X[k] = S.Y[k] = S.Z[k] = 0;
    ApparentPlaceOptions opt;
    Silent view;
    ComputeApparentPlace(opt, view);
    const long long ra = std::llround((S.Lobj[0] - o.offset / 3600) / 15 * 3600 * 1e5);
    const long long dec = std::llround(std::fabs(S.Bobj[0]) * 3600 * 1e4);
    return ObsRecord{}
        .Date(o.year, o.day, o.month)
        .Time(o.hour, 0, 0, 0)
        .Ra(static_cast<int>(ra / 360000000), static_cast<int>(ra / 6000000 % 60), static_cast<int>(ra / 100000 % 60),
            static_cast<int>(ra % 100000))
        .Dec(S.Bobj[0] < 0 ? '-' : '+', static_cast<int>(dec / 36000000), static_cast<int>(dec / 600000 % 60),
             static_cast<int>(dec / 10000 % 60), static_cast<int>(dec % 10000));
  }
  void WriteSunFile(const std::vector<Obs>& obs) {
    std::string text = "Солнце\r\nh2\r\nh3\r\nh4\r\n1919 1921\r\n";
    for (const Obs& o : obs) text += Record(o) + "\r\n";
    dir.Write("Obs/SUMM0_G_100.txt", text);
    records.clear();
    for (const auto& l : test::TextLines(text)) records.push_back(l);
  }
  void ChooseSun() {
    Type(f->Text1, "0");
    Choose(f->Option2);
    Choose(f->Option9[6]);
    Type(f->Text2, "1");
    Type(f->Text4, "1920");
    Type(f->Text65, "1921");
  }
  std::vector<std::string> records;
};

const std::vector<Obs> kSun = {
    {1919, 1, "Dec", 0, 0},  // before the start date
    {1920, 10, "Jan", 6, 10.5}, {1920, 20, "Jan", 6, 100}, {1920, 1, "Feb", 12, 1000}, {1920, 11, "Feb", 0, 20.5},
};

TEST_F(Form10Run, AnObservatoryRunFiltersCountsAndReports) {
  WriteSunFile(kSun);
  ChooseSun();
  SetValue(f->Check20, 1);
  SetValue(f->Check21, 1);
  SetValue(f->Check22, 1);
  Type(f->Text57, "41");
  f->Command1->click();

  // 1000" is beyond the limit of 200 thousand km; the other three are kept.
  EXPECT_EQ(S.PointCount, 3);
  EXPECT_EQ(Text(f->Text23), "3");
  EXPECT_EQ(Text(f->Text7), "0,005694");  // 20,5" of the last record, truncated
  const auto& st = ObsWin().ObsDevStat;
  EXPECT_NEAR(st[2][1][0], (10.5 + 100 + 20.5) / 3, 1e-3);
  EXPECT_NEAR(st[2][2][0], std::sqrt((10.5 * 10.5 + 100 * 100 + 20.5 * 20.5) / 3), 1e-3);
  EXPECT_DOUBLE_EQ(S.Yexp[0], st[1][1][0]);
  EXPECT_DOUBLE_EQ(PointWeight(), 1 / S.Yexp[0] * (1 + 3 / 1000.0) * (1 + (1921 - 1920) / 100.0));
  EXPECT_EQ(Text(f->Text29), CStr(Fix(1e6 * PointWeight()) / 1e6));
  // A second of arc of the Sun's direction is 725 km at its distance, less in right ascension
  // by the cosine of the declination.
  EXPECT_NEAR(ObsWin().dR / (20.5 * std::cos(S.Bobj[0] / S.kUgol)), S.Rgeo / 1e6 / 206264.8, 0.01);
  EXPECT_EQ(Text(f->Text58), "00:00 - 11.02.1920 года н.э.");
  // Every compared date is in the classes, the rejected one too.
  EXPECT_EQ(S.ClassCounts[11], 1);
  EXPECT_EQ(S.ClassCounts[19], 3);

  // The kept records, exactly as read, after the header of the file and the run's years.
  const std::vector<std::string> good = test::TextLines(dir.Read("Obs/SUMM0_G_41LB.txt"));
  EXPECT_EQ(good,
            (std::vector<std::string>{"Солнце", "h2", "h3", "h4", "1920 1921", records[6], records[7], records[9]}));
  const std::vector<std::string> bad = test::TextLines(dir.Read("Dat/Bad_dataSUMM0_100.txt"));
  ASSERT_EQ(bad.size(), 7u);
  EXPECT_EQ(bad[1], "планета  № 0   обсерватория SUMM");
  std::istringstream fields(bad[6]);
  std::vector<double> v;
  for (std::string t; fields >> t;) v.push_back(CDbl(t));
  ASSERT_EQ(v.size(), 6u);
  EXPECT_EQ(v[0], 1.5);  // 1 February, 12 h
  EXPECT_EQ(v[2], 1920);
  EXPECT_NEAR(v[3], 1000, 0.002);  // dL in seconds of arc
  // 1000" of right ascension at about -17 degrees of declination and 0.985 astronomical units.
  EXPECT_NEAR(v[5], 1000 / 206264.8 * 0.985 * 149597.871 * std::cos(17.2 / 57.29578), 5);

  // The end of the data leaves the file ready for the next start.
  EXPECT_EQ(ObsWin().ObsFileState, 9);
  EXPECT_EQ(S.EndOfDataFlag, 1);
  // "Продолжить" reads the first record (on or after the start) again, shows it and ends.
  f->Command5->click();
  EXPECT_EQ(S.PointCount, 3);
  EXPECT_EQ(Text(f->Text58), "06:00 - 10.01.1920 года н.э.");
  // A second run from the start date gives the same.
  f->Command18->click();
  f->Command1->click();
  EXPECT_EQ(S.PointCount, 3);
  EXPECT_NEAR(st[2][1][0], (10.5 + 100 + 20.5) / 3, 1e-3);
}

// Every record is compared and the window answers between them; on a clock that stands
// still it shows a pass only when it wrote a record, and the last one always.
TEST_F(Form10Run, PassesAreShownWhenTheyWriteARecordAndAtTheEnd) {
  WriteSunFile(kSun);
  ChooseSun();
  const ClockSeam previous = SetClockSeam({nullptr, [] { return 500.0; }, nullptr, nullptr});
  std::vector<std::string> shown;  // the count of kept points as the window shows it
  SetDoEventsBackend([&] {
    shown.push_back(f->Text23->text().toStdString());
    return 1;
  });
  const std::string before = f->Text23->text().toStdString();
  f->Command1->click();
  EXPECT_EQ(shown, std::vector<std::string>(4, before));
  EXPECT_EQ(f->Text23->text().toStdString(), "4");

  shown.clear();
  SetValue(f->Check22, 1);  // the good and bad record files: a record every pass
  f->Command18->click();
  f->Command1->click();
  EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(f->Text23->text().toStdString(), "4");

  // A pause shows the pass it follows.
  std::vector<std::string> paused;
  SetClockSeam(
      {nullptr, [] { return 500.0; }, nullptr, [&](int) { paused.push_back(f->Text23->text().toStdString()); }});
  SetValue(f->Check22, 0);
  SetValue(f->Check28, 1);
  f->Command18->click();
  f->Command1->click();
  SetClockSeam(previous);
  InstallGuiPlatform(false);
  EXPECT_EQ(paused, (std::vector<std::string>{"1", "2", "3", "4", "4"}));  // and the pass that finds the end
}

// The pictures at the end of a run are those of its last compared date, whether or not the
// clock let the window show its passes. With "траектории" unticked the heliocentric picture
// then holds the Sun's disc at its centre and the Earth's mark where the Earth was on the last
// date (11 February 1920, 0 h), by a low-precision solar theory.
TEST_F(Form10Run, PicturesAtTheEndDoNotDependOnTheRefreshClock) {
  WriteSunFile(kSun);
  const test::PictureRun r = test::RunWithRefreshThrottleOffAndOn(
      [&] {
        TearDown();
        SetUp();
        ChooseSun();
        return f;
      },
      [&] {
        f->Command1->click();
        EXPECT_EQ(S.PointCount, 4);
      });
  EXPECT_EQ(test::PictureDifference(r.shown, r.held), "");

  // The heliocentric picture spans -10..10 across and 12..-10 down; 3e10 m a unit.
  const QImage& helio = r.held.at("Picture3");
  auto pixel = [&](double x, double y) {
    return QPointF((x + 10) / 20 * helio.width(), (12 - y) / 22 * helio.height());
  };
  auto earthAt = [](double jd) {
    const double deg = M_PI / 180, n = jd - 2451545.0, g = (357.529 + 0.98560028 * n) * deg;
    const double lambda = (280.459 + 0.98564736 * n + 1.915 * std::sin(g) + 0.020 * std::sin(2 * g) + 180) * deg;
    const double r = (1.00014 - 0.01671 * std::cos(g) - 0.00014 * std::cos(2 * g)) * 1.495978707e11 / 3e10;
    return QPointF(r * std::cos(lambda), r * std::sin(lambda));
  };
  const QPointF sun = pixel(0, 0), last = earthAt(2422365.5), before = earthAt(2422356.0);
  EXPECT_TRUE(test::ColourNear(helio, sun.x(), sun.y(), QColor(240, 240, 0)));
  const QColor earth(S.ColR[3], S.ColG[3], S.ColB[3]);
  const QPointF p = pixel(last.x(), last.y()), q = pixel(before.x(), before.y());
  EXPECT_TRUE(test::ColourNear(helio, p.x(), p.y(), earth));
  EXPECT_FALSE(test::ColourNear(helio, q.x(), q.y(), earth));  // erased
}

TEST_F(Form10Run, StoppingRunsOneMorePassAndTheFileMustBeChosenAgain) {
  WriteSunFile(kSun);
  ChooseSun();
  SetValue(f->Check28, 1);
  int pauses = 0;
  ClockSeam seam;
  MessageLog during;
  seam.sleepMs = [&](int) {
    if (++pauses > 1) return;
    // A second start while the first pass pauses is refused; then "Остановить".
    f->Command1->click();
    f->Command4->click();
  };
  ClockSeam previous = SetClockSeam(seam);
  f->Command1->click();
  SetClockSeam(previous);
  EXPECT_TRUE(during.Only("Обработка уже выполняется", "Orvena7.0"));
  EXPECT_EQ(S.PointCount, 2);
  EXPECT_EQ(pauses, 1);  // the pass after the stop returns before its pause
  EXPECT_EQ(S.StopFlag, 1);
  {
    MessageLog log;
    f->Command1->click();
    EXPECT_TRUE(log.Only("Надо открыть файл снова", "Orvena7m"));
  }
  // One step goes on from where the file stands, without a pause.
  SetValue(f->Check28, 0);
  f->Command6->click();
  EXPECT_EQ(S.PointCount, 3);
  f->Command5->click();  // on to the end
  EXPECT_EQ(S.PointCount, 4);
  EXPECT_EQ(S.EndOfDataFlag, 1);
}

TEST_F(Form10Run, AReadErrorStopsTheRunWithoutComparingTheRecord) {
  WriteSunFile(kSun);
  dir.Write("Obs/SUMM0_G_100.txt", dir.Read("Obs/SUMM0_G_100.txt") + "broken\r\n");
  ChooseSun();
  MessageLog log;
  f->Command1->click();
  EXPECT_TRUE(log.Only("Ошибка чтения данных из файла\n" + dir / "Obs/SUMM0_G_100.txt", "Orvena7"));
  EXPECT_EQ(S.PointCount, 4);
  EXPECT_EQ(S.StopFlag, 1);
}

TEST_F(Form10Run, StatisticsReportOfTheRun) {
  WriteSunFile(kSun);
  ChooseSun();
  SetValue(f->Check21, 1);
  f->Command1->click();
  f->Command15->click();
  const std::vector<std::string> report = test::TextLines(dir.Read("Dat/StatSUMM0_100.txt"));
  ASSERT_EQ(report.size(), 25u);
  EXPECT_EQ(report[0], "статистика данных  SUMM  по планете 0");
  EXPECT_EQ(report[23], "                 общее количество точек  4");

  // A scale of 0: the first caption is printed, then the message; no file is written.
  std::filesystem::remove(dir / "Dat/StatSUMM0_100.txt");
  Type(f->Text49, "0");
  {
    MessageLog log;
    f->Command15->click();
    EXPECT_TRUE(log.Only("Введите правильно масштаб", "Orvena7.0"));
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "Dat/StatSUMM0_100.txt"));
  // No kept point: the report fails and leaves an empty file.
  Type(f->Text49, "50");
  S.PointCount = 0;
  MessageLog log;
  f->Command15->click();
  EXPECT_TRUE(log.Only("Введите правильно масштаб", "Orvena7.0"));
  EXPECT_EQ(dir.Read("Dat/StatSUMM0_100.txt"), "");
}

// A disk that fills while a run writes its files: the run stops naming the file, which keeps its
// whole records only, or its old contents when it was to be made anew.
TEST_F(Form10Run, AFullDiskStopsTheRunNamingTheFileAndLeavesNoPartOfARecord) {
  WriteSunFile(kSun);
  ChooseSun();
  SetValue(f->Check13, 1);  // the trace report: a record every pass
  f->Command1->click();
  const std::string trace = dir.Read("Dat/Ras_data_SUMM0_100.txt");
  size_t header = 0;
  for (int l = 0; l < 6; ++l) header = trace.find("\r\n", header) + 2;
  ASSERT_LT(header, trace.size());
  SetValue(f->Check13, 0);
  dir.Write("Obs/SUMM0_G_41LB.txt", "old\r\n");
  Type(f->Text57, "41");

  const struct {
    QCheckBox* Form10::*check;
    uint64_t room;
    const char* rel;
    const char* shown;
    std::string kept;
  } cases[] = {
      {&Form10::Check13, header + 5, "Dat/Ras_data_SUMM0_100.txt", "\\Dat\\Ras_data_SUMM0_100.txt",
       trace.substr(0, header)},
      {&Form10::Check22, 10, "Obs/SUMM0_G_41LB.txt", "\\Obs\\SUMM0_G_41LB.txt", "old\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rel);
    SetValue(f->*c.check, 1);
    f->Command18->click();  // from the start of the file
    {
      test::FileSizeLimit disk(c.room);
      MessageLog log;
      f->Command1->click();
      EXPECT_TRUE(log.Only(std::string("Ошибка записи в файл ") + c.shown, "Orvena7.0"))
          << (log.count() ? log.calls()[0].text : "no message");
    }
    EXPECT_EQ(dir.Read(c.rel), c.kept);
    SetValue(f->*c.check, 0);
  }

  // The statistics report of the run, written whole, keeps the file it would replace.
  dir.Write("Dat/StatSUMM0_100.txt", "old\r\n");
  SetValue(f->Check21, 1);
  f->Command18->click();
  f->Command1->click();
  {
    test::FileSizeLimit disk(10);
    MessageLog log;
    f->Command15->click();
    EXPECT_TRUE(log.Only("Ошибка записи в файл \\Dat\\StatSUMM0_100.txt", "Orvena7.0"))
        << (log.count() ? log.calls()[0].text : "no message");
  }
  EXPECT_EQ(dir.Read("Dat/StatSUMM0_100.txt"), "old\r\n");
}

// The good points of a run read from a good copy are never written over it: the header of the
// new copy would replace the observations being read.
TEST_F(Form10Run, TheGoodCopyIsNeverWrittenOverTheFileBeingRead) {
  WriteSunFile(kSun);
  dir.Write("Obs/SUMM0_G_41LB.txt", dir.Read("Obs/SUMM0_G_100.txt"));
  const std::string input = dir.Read("Obs/SUMM0_G_41LB.txt");
  SetValue(f->Check3, 1);
  Type(f->Text56, "41");
  ChooseSun();
  ASSERT_EQ(Text(f->Text57), "41");  // the good copy takes the input's number
  SetValue(f->Check22, 1);
  {
    MessageLog log;
    f->Command1->click();
    EXPECT_TRUE(log.Only("Файл Good совпадает с читаемым файлом Obs\n" + dir / "Obs/SUMM0_G_41LB.txt", "Orvena7.0"));
  }
  EXPECT_EQ(dir.Read("Obs/SUMM0_G_41LB.txt"), input);
  EXPECT_EQ(S.PointCount, 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "Dat/Bad_dataSUMM0_41.txt"));

  // Under another number the run goes on as ever.
  Type(f->Text57, "42");
  f->Command1->click();
  EXPECT_EQ(S.PointCount, 4);
  EXPECT_EQ(dir.Read("Obs/SUMM0_G_41LB.txt"), input);
  EXPECT_EQ(test::TextLines(dir.Read("Obs/SUMM0_G_42LB.txt")).size(), 5u + 4u);
}

class Form10TableRun : public test::ObsWindowTest {
 protected:
  // The Sun by the table "Wing" at 300 degrees, from its epoch in 1640 every 100 days to the
  // end of 1640.
  test::FakeBook& ChooseWing() {
    test::FakeBook& wing = fake.engine().Add(TableWorkbookPath("Wing").Full(), 10);
    wing.numbers[{3, "P19"}] = 300;
    Type(f->Text1, "0");
    Choose(f->Option4[10]);
    Type(f->Text65, "1640");
    Type(f->Text18, "100");
    return wing;
  }
  test::FakeSpreadsheetScope fake;
};

TEST_F(Form10TableRun, ATableRunStepsItsDatesToTheLastYear) {
  test::FakeBook& wing = ChooseWing();
  wing.writes.clear();
  f->Command1->click();
  // The epoch 1640 January 1, 12 h (Julian), then every 100 days; the first date of 1641 is
  // processed and ends the run.
  std::vector<std::string> years;
  for (const auto& w : wing.writes)
    if (w.rfind("1!C14=", 0) == 0) years.push_back(w.substr(6));
  EXPECT_EQ(years, (std::vector<std::string>{"1640", "1640", "1640", "1640", "1641"}));
  EXPECT_EQ(S.PointCount, 5);
  EXPECT_EQ(Text(f->Text63), "300");
  EXPECT_EQ(Text(f->Text58), "12:00 - 14.02.1641 года н.э.");  // shown in the Gregorian calendar
  EXPECT_EQ(Text(f->Text4), "1641");
  EXPECT_EQ(S.CalendarMode, 1);  // the user's calendar is back after the display
  EXPECT_NEAR(ObsWin().dL, FoldJumpAcrossZero(ObsWin().LRas - 300), 1e-12);

  // A start in the year 0 is shown as the year 1 before the era.
  Type(f->Text4, "0");
  Type(f->Text3, "6");
  Type(f->Text2, "1");
  Type(f->Text65, "-1");
  f->Command1->click();
  EXPECT_EQ(Text(f->Text58), "12:00 - 01.06.1 года до н.э.");
  EXPECT_EQ(S.PointCount, 1);
}

// A pass through a table takes the office engine's time, far more than its drawing: the
// pictures follow every pass of a table run, as the user watches it.
TEST_F(Form10TableRun, ATableRunDrawsEveryPass) {
  ChooseWing();
  std::vector<QImage> seen{f->Picture3->Image()};
  SetDoEventsBackend([&] {
    seen.push_back(f->Picture3->Image());
    return 1;
  });
  test::OnRefreshClock(true, [&] { f->Command1->click(); });
  InstallGuiPlatform(false);
  ASSERT_EQ(seen.size(), 5u);  // at the yields after the first four passes
  for (size_t k = 1; k < seen.size(); ++k) EXPECT_TRUE(seen[k] != seen[k - 1]) << "pass " << k;
}

// A run starts only on data the user gave: a date the boxes hold, and a step that reaches the
// end year. A run that would never end is stopped by the test after a few passes.
TEST_F(Form10TableRun, ARunStartsOnlyFromADateAndAStepThatReachTheEnd) {
  test::FakeBook& wing = fake.engine().Add(TableWorkbookPath("Wing").Full(), 10);
  Type(f->Text1, "0");
  Choose(f->Option4[10]);
  Type(f->Text65, "1641");
  int passes = 0;
  struct Restore {
    ~Restore() { InstallGuiPlatform(false); }
  } restore;
  SetDoEventsBackend([&] {
    if (++passes > 50) S.StopFlag = 1;
    return Forms::LoadedCount();
  });
  const struct {
    QLineEdit* Form10::*box;
    const char* text;
    const char* message;
  } cases[] = {
      {&Form10::Text2, "abc", "Введите правильно дату"},
      {&Form10::Text4, "99999", "Введите правильно дату"},
      {&Form10::Text18, "0", "Введите правильно данные"},
      {&Form10::Text18, "-100", "Введите правильно данные"},
  };
  for (const auto& c : cases) {
    const std::string kept = Text(f->*c.box);
    Type(f->*c.box, c.text);
    wing.writes.clear();
    passes = 0;
    MessageLog log;
    f->Command1->click();
    ASSERT_EQ(log.count(), 1u) << c.text;
    EXPECT_EQ(log.calls()[0].text, c.message) << c.text;
    EXPECT_TRUE(wing.writes.empty()) << c.text;
    EXPECT_EQ(passes, 0) << c.text;
    EXPECT_EQ(S.StopFlag, 1) << c.text;
    Type(f->*c.box, kept);
  }

  // A step typed as 0 while the run goes on ends it at the end of that pass.
  passes = 0;
  SetDoEventsBackend([&] {
    if (++passes == 1) Type(f->Text18, "0");
    if (passes > 50) S.StopFlag = 1;
    return Forms::LoadedCount();
  });
  MessageLog log;
  f->Command1->click();
  EXPECT_TRUE(log.Only("Ошибка решения уравнений", "Orvena7.0"));
  EXPECT_EQ(passes, 1);
}

// While the table does not answer, the window takes only "Остановить": a second start and
// the close button do nothing meanwhile, and the stop ends the run with the table's message.
TEST_F(Form10TableRun, WhileTheTableDoesNotAnswerOnlyTheStopButtonActs) {
  test::FakeBook& wing = fake.engine().Add(TableWorkbookPath("Wing").Full(), 10);
  Type(f->Text1, "0");
  Choose(f->Option4[10]);
  f->show();
  wing.hangs = true;
  QTimer::singleShot(0, f, [this] {
    for (QPushButton* b : {f->Command1, f->Command14, f->Command4}) QTest::mouseClick(b, Qt::LeftButton);
  });
  MessageLog log;
  f->Command1->click();
  EXPECT_TRUE(log.Only("Ошибка вычислений в таблицахWing", "Orvena7.0"));
  EXPECT_EQ(wing.stoppedWaits, 1);
  EXPECT_EQ(S.StopFlag, 1);
  EXPECT_TRUE(Forms::IsLoaded("Form10"));
}

TEST_F(Form10TableRun, ACriterionOfZeroFailsAfterTheStatisticsAreShown) {
  test::FakeBook& wing = fake.engine().Add(TableWorkbookPath("Wing").Full(), 10);
  Type(f->Text1, "0");
  Choose(f->Option4[10]);
  Type(f->Text65, "1639");  // the first date ends the run
  f->Command1->click();
  ASSERT_EQ(S.PointCount, 1);
  ASSERT_NE(Text(f->Text11), "0");

  // The table now gives the Sun exactly where the window puts it on the same date, so the
  // criterion Abs(dL) is 0 and the weight cannot be formed.
  wing.numbers[{3, "P19"}] = ObsWin().LRas;
  Choose(f->Option18);
  Type(f->Text2, "1");
  Type(f->Text3, "1");
  Type(f->Text4, "1640");
  const std::string weight = Text(f->Text29);
  MessageLog log;
  f->Command1->click();
  EXPECT_TRUE(log.Only("Ошибка решения уравнений", "Orvena7.0"));
  EXPECT_EQ(ObsWin().dL, 0);
  EXPECT_EQ(S.Yexp[0], 0);
  EXPECT_EQ(Text(f->Text11), "0");  // the statistics of the point are shown
  EXPECT_EQ(Text(f->Text13), CStr(Fix(S.MK * ObsWin().dR) / S.MK));
  EXPECT_EQ(Text(f->Text29), weight);  // the weight is not
}

TEST_F(Form10TableRun, ContinuingWithoutATableStopsAtOnce) {
  MessageLog log;
  f->Command5->click();
  EXPECT_TRUE(log.Only("Ошибка вычислений в таблицах", "Orvena7.0"));
  EXPECT_EQ(S.StopFlag, 1);
  EXPECT_EQ(S.PointCount, 0);
}

TEST_F(Form10TableRun, ADateTheTableDoesNotGiveIsNotCompared) {
  fake.engine().Add(TableWorkbookPath("Tycho").Full(), 1);
  Type(f->Text1, "2");
  Choose(f->Option4[9]);
  Type(f->Text65, "1580");
  Type(f->Text18, "100");
  f->Command1->click();
  EXPECT_EQ(S.PointCount, 0);
}

// ---- Plan experiments --------------------------------------------------------------------

// A rotatable plan over two factors, rows 2 and 4 of the plan window.
void BuildTwoFactorPlan() {
  S.FactorCount = 2;
  S.FactorList[1] = 2;
  S.FactorList[2] = 4;
  S.PlanKind = 2;
  PlanCentrePoints();
  BuildPlanMatrix();
  RotatablePlanConstants();
}

class Form10Plan : public Form10Run {
 protected:
  void BuildPlan() { BuildTwoFactorPlan(); }
};

// The good copy of a run goes on in the file of its start. When the input has since become that
// very file, "Продолжить", "Шаг" and a plan series refuse to go on, as "Начать" does.
TEST_F(Form10Plan, GoingOnNeverWritesTheGoodCopyOverTheFileBeingRead) {
  WriteSunFile(kSun);
  ChooseSun();
  BuildPlan();
  SetValue(f->Check22, 1);
  Type(f->Text57, "41");
  f->Command1->click();
  ASSERT_EQ(S.PointCount, 4);
  const std::string path = dir / "Obs/SUMM0_G_41LB.txt", good = dir.Read("Obs/SUMM0_G_41LB.txt");
  ASSERT_EQ(test::TextLines(good).size(), 5u + 4u);

  // The good copy is chosen as the input: another observatory (without a file), then "SUMM".
  SetValue(f->Check3, 1);
  Type(f->Text56, "41");
  {
    MessageLog log;
    Choose(f->Option9[5]);
  }
  Choose(f->Option9[6]);
  ASSERT_EQ(S.FilePath, path);
  Type(f->Text26, "1");
  Type(f->Text27, "2");
  // A run that goes on all the same would read what it writes without end: it is stopped at
  // its tenth pass.
  int passes = 0;
  SetDoEventsBackend([&] {
    if (++passes >= 10) S.StopFlag = 1;
    return 1;
  });
  for (QPushButton* button : {f->Command5, f->Command6, f->Command7}) {
    SCOPED_TRACE(button->objectName().toStdString());
    passes = 0;
    MessageLog log;
    button->click();
    EXPECT_TRUE(log.Only("Файл Good совпадает с читаемым файлом Obs\n" + path, "Orvena7.0"));
    EXPECT_EQ(passes, 0);
    EXPECT_TRUE(dir.Read("Obs/SUMM0_G_41LB.txt") == good);
  }
  InstallGuiPlatform(false);
}

TEST_F(Form10Plan, TheTestFillsTheCriteriaFromAKnownQuadratic) {
  BuildPlan();
  S.ZeroLevel[2] = 5;
  SetValue(f->Check8, 1);
  f->Command7->click();
  ASSERT_GT(S.RunCount, 8);
  for (int u = 1; u <= S.RunCount; ++u) {
    const double x1 = S.DesignMatrix[1][u], x2 = S.DesignMatrix[2][u];
    EXPECT_NEAR(S.Yexp[u], 1 + x1 + x2 + x1 * x2 + x1 * x1 + x2 * x2, 1e-12) << u;
  }
  EXPECT_EQ(Text(Plan()->Text1[2]), "0");
  EXPECT_EQ(Text(Plan()->Text2[4]), "1");
  EXPECT_EQ(S.ZeroLevel[2], 0);
  EXPECT_EQ(S.VariationInterval[4], 1);
  EXPECT_EQ(Text(Plan()->Text1[3]), "0");  // not a plan factor: untouched (its own default)
}

TEST_F(Form10Plan, ASeriesRunsEveryExperimentOverTheWholeFile) {
  WriteSunFile(kSun);
  ChooseSun();
  BuildPlan();
  f->Command1->click();
  const double single = S.Yexp[0];
  std::vector<std::string> sounds;
  SetSoundBackend([&](const std::string& p) { sounds.push_back(p); });
  // The run left the date of its last record in the date boxes; the start goes back first.
  f->Command18->click();
  Type(f->Text26, "1");
  Type(f->Text27, "3");
  f->Command7->click();
  SetSoundBackend(nullptr);
  // The theory takes no plan value, so every experiment repeats the run.
  for (int u = 1; u <= 3; ++u) EXPECT_NEAR(S.Yexp[u], single, 1e-9) << u;
  EXPECT_EQ(S.PointCount, 4);
  EXPECT_EQ(S.PlanValues[2][2], S.ZeroLevel[2] + S.DesignMatrix[1][2] * S.VariationInterval[2]);
  EXPECT_EQ(Text(f->Text26), "1");
  EXPECT_EQ(Text(f->Text4), "1920");
  EXPECT_EQ(sounds, (std::vector<std::string>{dir / "Arhiv/tada.wav"}));

  // A first experiment after the last: no experiment, the rows filled, the date reset, a sound.
  Type(f->Text26, "5");
  Type(f->Text27, "3");
  S.Yexp[5] = -1;
  SetSoundBackend([&](const std::string& p) { sounds.push_back(p); });
  f->Command7->click();
  SetSoundBackend(nullptr);
  EXPECT_EQ(S.Yexp[5], -1);
  EXPECT_EQ(sounds.size(), 2u);

  // 92 experiments do not fit the tables.
  Type(f->Text26, "1");
  Type(f->Text27, "92");
  S.PlanValues[1][91] = -7;
  MessageLog log;
  f->Command7->click();
  EXPECT_TRUE(log.Only("Введите правильно данные", "Orvena7.0"));
  EXPECT_EQ(S.PlanValues[1][91], S.ZeroLevel[1]);
}

// An experiment that keeps no point, or fails, ends the series with its message, and leaves
// no criterion of an earlier experiment for the regression.
TEST_F(Form10TableRun, AnExperimentWithoutACriterionEndsThePlanSeries) {
  BuildTwoFactorPlan();
  Type(f->Text26, "1");
  Type(f->Text27, "3");
  // Tycho gives nothing for Venus.
  fake.engine().Add(TableWorkbookPath("Tycho").Full(), 1);
  Type(f->Text1, "2");
  Choose(f->Option4[9]);
  Type(f->Text65, "1580");
  Type(f->Text18, "100");
  for (int u = 1; u <= 3; ++u) S.Yexp[u] = 5;
  {
    MessageLog log;
    f->Command7->click();
    EXPECT_TRUE(log.Only("В эксперименте № 1 нет ни одной точки", "Orvena7.0"));
  }
  EXPECT_EQ(S.Yexp[1], 0);
  EXPECT_EQ(S.Yexp[2], 5);  // not run

  // Wing puts the Sun where the window computes it: Abs(dL) is 0 and the weight cannot be formed.
  test::FakeBook& wing = fake.engine().Add(TableWorkbookPath("Wing").Full(), 10);
  Type(f->Text1, "0");
  Choose(f->Option4[10]);
  Type(f->Text65, "1639");
  f->Command1->click();
  wing.numbers[{3, "P19"}] = ObsWin().LRas;
  Choose(f->Option18);
  Type(f->Text2, "1");
  Type(f->Text3, "1");
  Type(f->Text4, "1640");
  MessageLog log;
  f->Command7->click();
  EXPECT_TRUE(log.Only("Ошибка решения уравнений", "Orvena7.0"));
  EXPECT_EQ(S.CurrentRun, 1);
  EXPECT_EQ(S.Yexp[2], 5);
}

TEST_F(Form10Plan, ReportAndRegressionOnTheTimeGraph) {
  S.FactorCount = 3;
  for (int j = 1; j <= 3; ++j) S.FactorList[j] = j;
  S.PlanKind = 1;
  PlanCentrePoints();
  BuildPlanMatrix();
  ASSERT_EQ(S.RunCount, 15);
  FireTrigger(f->Text52);
  EXPECT_EQ(S.PicHeight, 48);
  EXPECT_EQ(S.Ytext, 29.5);
  // Before any experiment every criterion is 0: the coefficients and the column are 0 and the
  // graph has no scale; nothing fails.
  for (int u = 0; u <= 91; ++u) S.Yexp[u] = 0;
  f->Command10->click();
  for (int u = 1; u <= 15; ++u) EXPECT_EQ(S.Ycalc[u], 0);
  EXPECT_EQ(ObsWin().YcalcMax, 0);
  // A quadratic with its maximum inside the plan: the fitted values follow it.
  for (int u = 1; u <= 15; ++u) {
    const double x1 = S.DesignMatrix[1][u], x2 = S.DesignMatrix[2][u], x3 = S.DesignMatrix[3][u];
    S.Yexp[u] = 10 - x1 * x1 - 2 * x2 * x2 - x3 * x3 + x1;
  }
  f->Command10->click();
  for (int u = 1; u <= 15; ++u) EXPECT_NEAR(S.Ycalc[u], S.Yexp[u], 1e-9) << u;
  EXPECT_NEAR(S.b[0], 10, 1e-9);
  // Sections through the optimum: a scale of 0 is refused before anything is drawn.
  Type(f->Text49, "0");
  MessageLog log;
  f->Command12->click();
  EXPECT_TRUE(log.Only("Введите правильно данные", "Orvena7.0"));
  log.clear();
  Type(f->Text49, "50");
  f->Command12->click();
  EXPECT_EQ(log.count(), 0u);
}

}  // namespace
}  // namespace orv
