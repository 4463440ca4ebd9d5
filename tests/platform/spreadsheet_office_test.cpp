// The program's own spreadsheet engine, for real: LibreOffice Calc, which the test command
// installs. Without it every test fails, naming what is missing. Processes are signalled
// only by the numbers this test's engines report.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>
#include <utility>

#include "platform/errors.h"
#include "platform/events.h"
#include "platform/gui/gui_platform.h"
#include "platform/spreadsheet_libreoffice.h"
#include "support/test_support.h"

namespace orv {
namespace {

// A table of one date: the year, month, day and hours in A1..D1 of the first worksheet, a day
// count in E1 that also takes a constant from the second worksheet, and a text in F1.
const char* const kFlatWorkbook = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:body><office:spreadsheet>
<table:table table:name="S1"><table:table-row>
<table:table-cell office:value-type="float" office:value="1600"/>
<table:table-cell office:value-type="float" office:value="1"/>
<table:table-cell office:value-type="float" office:value="1"/>
<table:table-cell office:value-type="float" office:value="0"/>
<table:table-cell table:formula="of:=[.A1]*372+([.B1]-1)*31+[.C1]+[.D1]/24+[S2.A1]" office:value-type="float" office:value="595201.5"/>
<table:table-cell office:value-type="string"><text:p>S</text:p></table:table-cell>
</table:table-row></table:table>
<table:table table:name="S2"><table:table-row><table:table-cell office:value-type="float" office:value="0.5"/></table:table-row></table:table>
</office:spreadsheet></office:body></office:document>
)";

double DayCount(double year, double month, double day, double hours) {
  return year * 372 + (month - 1) * 31 + day + hours / 24 + 0.5;
}

bool EndsWithin(pid_t pid, std::chrono::seconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (ProcessRuns(pid) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return !ProcessRuns(pid);
}

int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const VbError& e) {
    return e.code();
  }
  return 0;
}

// What the engine needs and the test command installs, by the names of its packages.
std::string MissingOffice() {
  std::string missing;
  if (std::system("command -v soffice >/dev/null 2>&1") != 0) missing += " libreoffice-calc-nogui";
  if (std::system("/usr/bin/python3 -c 'import uno' >/dev/null 2>&1") != 0) missing += " python3-uno";
  return missing;
}

// Made by Calc from the flat text above once, and written into each test's program folder.
std::string WorkbookBytes() {
  static const std::string bytes = [] {
    test::TempProgramFolder dir;
    dir.Write("t.fods", kFlatWorkbook);
    const std::string convert = "cd '" + dir.path() +
                                "' && timeout 120 soffice --headless -env:UserInstallation=file://" + dir.path() +
                                "/profile --convert-to xls --outdir Tab t.fods >/dev/null 2>&1";
    return std::system(convert.c_str()) == 0 ? dir.Read("Tab/t.xls") : std::string();
  }();
  return bytes;
}

// A wait that should end within a few seconds is given this long before the test calls it hung,
// room for a machine busy with other work; the tests of a time-out set a shorter one than this.
constexpr std::chrono::seconds kWatchdog(30);
constexpr OfficeTimeouts kShortRequests{.startMs = 120000, .openMs = 120000, .requestMs = 1500};
// Far longer than the watchdog: a wait it sees end was ended by something else than its time-out.
constexpr OfficeTimeouts kLongRequests{.startMs = 120000, .openMs = 120000, .requestMs = 120000};

class SpreadsheetOffice : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(MissingOffice(), "") << "LibreOffice is not installed; missing packages:" << MissingOffice();
    const std::string bytes = WorkbookBytes();
    ASSERT_FALSE(bytes.empty()) << "LibreOffice Calc could not make the workbook";
    dir.Write("Tab/t.xls", bytes);
  }
  void TearDown() override { InstallGuiPlatform(false); }

  // The bridge, which this process reaps, has been; the office, its child, has been killed
  // with it.
  static void NothingLeft(pid_t bridge, pid_t office) {
    EXPECT_EQ(waitpid(bridge, nullptr, WNOHANG), -1) << "the bridge was not reaped";
    EXPECT_FALSE(ProcessRuns(bridge));
    EXPECT_TRUE(EndsWithin(office, kWatchdog));
  }

  test::TempProgramFolder dir;
  const std::string xls = dir / "Tab/t.xls";
};

// Kills the bridge of an engine whose wait would hang, after `limit`: its office goes with it,
// the wait ends, and Disarm() tells the test. The bridge is held by a handle, so that no
// other process that may since have its number is ever signalled.
class Watchdog {
 public:
  Watchdog(pid_t bridge, std::chrono::seconds limit)
      : fd_(static_cast<int>(syscall(SYS_pidfd_open, bridge, 0))), thread_([this, limit] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (!done_cv_.wait_for(lock, limit, [this] { return done_; })) {
            fired_ = true;
            syscall(SYS_pidfd_send_signal, fd_, SIGKILL, nullptr, 0);
          }
        }) {}
  ~Watchdog() {
    Disarm();
    if (fd_ >= 0) close(fd_);
  }
  // Whether it had to kill.
  bool Disarm() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    done_cv_.notify_all();
    if (thread_.joinable()) thread_.join();
    return fired_;
  }

 private:
  int fd_;
  std::mutex mutex_;
  std::condition_variable done_cv_;
  bool done_ = false;
  std::atomic<bool> fired_{false};
  std::thread thread_;
};

TEST_F(SpreadsheetOffice, EvaluatesAWorkbookWithoutChangingItAndLeavesNoOfficeBehind) {
  const std::string before = dir.Read("Tab/t.xls");

  pid_t office = 0;
  {
    LibreOfficeEngine engine;
    auto book = engine.Open(xls);
    office = engine.OfficePid();
    ASSERT_GT(office, 0);
    EXPECT_TRUE(ProcessRuns(office));
    EXPECT_EQ(book->SheetCount(), 2);
    EXPECT_EQ(book->GetNumber(1, "E1"), DayCount(1600, 1, 1, 0));
    struct Date {
      double year, month, day, hours;
    };
    for (const Date& d : {Date{1640, 1, 1, 0}, Date{1641, 2, 14, 12.5}, Date{-745, 2, 26, 6.25}}) {
      book->SetNumber(1, "A1", d.year);
      book->SetNumber(1, "B1", d.month);
      book->SetNumber(1, "C1", d.day);
      book->SetNumber(1, "D1", d.hours);
      EXPECT_DOUBLE_EQ(book->GetNumber(1, "E1"), DayCount(d.year, d.month, d.day, d.hours)) << d.year;
    }
    EXPECT_EQ(book->GetText(1, "F1"), "S");
    EXPECT_EQ(book->GetNumber(1, "H9"), 0);
    EXPECT_EQ(ErrorOf([&] { book->GetNumber(1, "F1"); }), kErrTypeMismatch);
    EXPECT_EQ(ErrorOf([&] { book->GetNumber(3, "A1"); }), kErrSubscript);
    book->Close();

    // The inputs were one evaluation's: opened again, the workbook holds what its file holds.
    auto again = engine.Open(xls);
    EXPECT_EQ(again->GetNumber(1, "A1"), 1600);
    again->Close();

    // A text file named .xls is no workbook, however Calc would import it.
    dir.Write("Tab/text.xls", "1600;1;1\r\n");
    EXPECT_EQ(ErrorOf([&] { engine.Open(dir / "Tab/text.xls"); }), kErrInvalidFileFormat);
    EXPECT_EQ(ErrorOf([&] { engine.Open(dir / "Tab/none.xls"); }), kErrFileNotFound);
    EXPECT_EQ(engine.OfficePid(), office);  // refusals leave the office running
  }
  EXPECT_TRUE(EndsWithin(office, std::chrono::seconds(0)));
  EXPECT_EQ(dir.Read("Tab/t.xls"), before);

  // A bridge that stops answering is ended on the time-out, and its office with it.
  LibreOfficeEngine engine;
  auto book = engine.Open(xls);
  const pid_t bridge = engine.BridgePid();
  office = engine.OfficePid();
  ASSERT_GT(bridge, 0);
  ASSERT_GT(office, 0);
  engine.SetTimeouts(kShortRequests);
  kill(bridge, SIGSTOP);
  EXPECT_EQ(ErrorOf([&] { book->GetNumber(1, "E1"); }), kErrNoApplication);
  EXPECT_EQ(engine.BridgePid(), 0);
  EXPECT_FALSE(ProcessRuns(bridge));
  EXPECT_TRUE(EndsWithin(office, kWatchdog));
  EXPECT_EQ(ErrorOf([&] { book->GetNumber(1, "E1"); }), kErrInvalidCall);  // the workbook went with it
  book->Close();
}

// An office that stops answering leaves the program answering: the wait yields to the windows,
// gives up after the time-out of a cell request, and nothing of the engine is left running.
TEST_F(SpreadsheetOffice, AFrozenOfficeIsGivenUpWhileTheWindowsGoOn) {
  auto engine = std::make_unique<LibreOfficeEngine>(kShortRequests);
  auto book = engine->Open(xls);
  const pid_t bridge = engine->BridgePid(), office = engine->OfficePid();
  ASSERT_GT(bridge, 0);
  ASSERT_GT(office, 0);
  int yields = 0;
  SetWaitEventsBackend([&] { ++yields; });
  Watchdog watchdog(bridge, kWatchdog);
  kill(office, SIGSTOP);
  EXPECT_EQ(ErrorOf([&] { book->GetNumber(1, "E1"); }), kErrNoApplication);
  EXPECT_FALSE(watchdog.Disarm()) << "the wait did not end by itself";
  EXPECT_GT(yields, 0);
  EXPECT_EQ(engine->BridgePid(), 0);
  NothingLeft(bridge, office);

  // The next opening starts a new office.
  auto again = engine->Open(xls);
  EXPECT_EQ(again->GetNumber(1, "E1"), DayCount(1600, 1, 1, 0));

  // An engine ended while its office does not answer asks it to quit, but does not wait long.
  const pid_t bridge2 = engine->BridgePid(), office2 = engine->OfficePid();
  Watchdog quitting(bridge2, kWatchdog);
  kill(office2, SIGSTOP);
  engine.reset();
  EXPECT_FALSE(quitting.Disarm()) << "the engine waited for its frozen office";
  NothingLeft(bridge2, office2);
}

// A stop pressed while the office does not answer ends the wait at once, long before its
// time-out, as a failure of the application.
TEST_F(SpreadsheetOffice, AStopPressedWhileWaitingEndsTheWait) {
  LibreOfficeEngine engine(kLongRequests);
  auto book = engine.Open(xls);
  const pid_t bridge = engine.BridgePid(), office = engine.OfficePid();
  int yields = 0, yieldsAfterStop = 0;
  SetWaitEventsBackend([&] {
    if (++yields == 3) CountStopPress();
    if (yields > 3) ++yieldsAfterStop;
  });
  Watchdog watchdog(bridge, kWatchdog);
  kill(office, SIGSTOP);
  EXPECT_EQ(ErrorOf([&] { book->SetNumber(1, "A1", 1700); }), kErrNoApplication);
  EXPECT_FALSE(watchdog.Disarm()) << "the stop did not end the wait";
  EXPECT_EQ(yields, 3);
  EXPECT_EQ(yieldsAfterStop, 0);
  NothingLeft(bridge, office);
}

// Handlers that run while a request waits cannot use the engine in its middle: their calls
// are refused and the waiting request goes on; a workbook let go under its own request ends it.
TEST_F(SpreadsheetOffice, CallsFromHandlersRunWhileARequestWaitsAreRefused) {
  LibreOfficeEngine engine(kLongRequests);
  std::unique_ptr<SpreadsheetWorkbook> book = engine.Open(xls), other = engine.Open(xls);
  book->SetNumber(1, "A1", 1641);
  const pid_t bridge = engine.BridgePid(), office = engine.OfficePid();
  std::vector<int> nested;
  bool handled = false;
  SetWaitEventsBackend([&] {
    if (std::exchange(handled, true)) return;
    nested.push_back(ErrorOf([&] { other->GetNumber(1, "E1"); }));
    nested.push_back(ErrorOf([&] { other->SetNumber(1, "A1", 1); }));
    nested.push_back(ErrorOf([&] { engine.Open(xls); }));
    other->Close();  // let go now, closed in the office after the waiting request
    kill(office, SIGCONT);
  });
  Watchdog watchdog(bridge, kWatchdog);
  kill(office, SIGSTOP);
  EXPECT_EQ(book->GetNumber(1, "E1"), DayCount(1641, 1, 1, 0));
  EXPECT_EQ(nested, (std::vector<int>{kErrNoApplication, kErrNoApplication, kErrNoApplication}));
  EXPECT_EQ(ErrorOf([&] { other->GetNumber(1, "E1"); }), kErrInvalidCall);
  book->SetNumber(1, "A1", 1642);
  EXPECT_EQ(book->GetNumber(1, "E1"), DayCount(1642, 1, 1, 0));  // the engine goes on

  // Ended by the workbook let go, not by the time-out of the request, which is far longer.
  SetWaitEventsBackend([&] { book.reset(); });
  kill(office, SIGSTOP);
  const auto asked = std::chrono::steady_clock::now();
  EXPECT_EQ(ErrorOf([&] { book->GetNumber(1, "E1"); }), kErrNoApplication);
  EXPECT_LT(std::chrono::steady_clock::now() - asked, kWatchdog);
  EXPECT_FALSE(watchdog.Disarm()) << "a wait did not end by itself";
  NothingLeft(bridge, office);
}

// A killed office drops its connection a moment before the bridge can see it end. This test
// traces the office, which holds its end back from the bridge until the test takes it: every
// kill, at whatever point of a request, is then met in that moment.
TEST_F(SpreadsheetOffice, AKilledOfficeIsAFailureOfTheApplicationEveryTime) {
  std::mt19937 random(21);
  for (int round = 0; round < 3; ++round) {
    LibreOfficeEngine engine;
    auto book = engine.Open(xls);
    const pid_t bridge = engine.BridgePid(), office = engine.OfficePid();
    ASSERT_EQ(ptrace(PTRACE_SEIZE, office, nullptr, nullptr), 0) << "the office cannot be traced";
    Watchdog watchdog(bridge, kWatchdog);
    const int delayMs = std::uniform_int_distribution<int>(0, 40)(random);
    std::thread killer([office, delayMs] {
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      kill(office, SIGKILL);
    });
    int code = 0;
    for (int i = 0; i < 10000 && code == 0; ++i) {
      code = ErrorOf([&] {
        book->SetNumber(1, "A1", 1600 + i);
        book->GetNumber(1, "E1");
      });
    }
    killer.join();
    EXPECT_EQ(code, kErrNoApplication) << "round " << round << ", killed after " << delayMs << " ms";
    EXPECT_FALSE(watchdog.Disarm());
    EXPECT_EQ(waitpid(office, nullptr, __WALL), office);  // the traced end, taken
    NothingLeft(bridge, office);
  }
}

}  // namespace
}  // namespace orv
