// The program's own spreadsheet engine, for real: LibreOffice Calc, which the test command
// installs. When the office cannot start, the opening raises and the test fails.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/errors.h"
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

TEST(SpreadsheetOffice, EvaluatesAWorkbookWithoutChangingItAndLeavesNoOfficeBehind) {
  test::TempProgramFolder dir;
  dir.Write("t.fods", kFlatWorkbook);
  const std::string convert = "cd '" + dir.path() + "' && timeout 120 soffice --headless -env:UserInstallation=file://" +
                              dir.path() + "/profile --convert-to xls --outdir Tab t.fods >/dev/null 2>&1";
  ASSERT_EQ(std::system(convert.c_str()), 0) << "LibreOffice Calc could not make the workbook";
  const std::string xls = dir / "Tab/t.xls";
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
  engine.SetTimeouts({120000, 1500});
  kill(bridge, SIGSTOP);
  EXPECT_EQ(ErrorOf([&] { book->GetNumber(1, "E1"); }), kErrNoApplication);
  EXPECT_EQ(engine.BridgePid(), 0);
  EXPECT_FALSE(ProcessRuns(bridge));
  EXPECT_TRUE(EndsWithin(office, std::chrono::seconds(10)));
  EXPECT_EQ(ErrorOf([&] { book->GetNumber(1, "E1"); }), kErrInvalidCall);  // the workbook went with it
  book->Close();
}

}  // namespace
}  // namespace orv
