#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "platform/datatext.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/stages.h"
#include "support/file_size_limit.h"
#include "support/test_support.h"

namespace orv {
namespace {

class DataText : public ::testing::Test {
 protected:
  test::TempProgramFolder dir;
};

TEST_F(DataText, BlanksAndCommasSeparateNumbersAlike) {
  dir.Write("Dat/a.dat", "1500 1 1801\n   12,  -3.5   7\r\n0.24D+07 1E2\n");
  dir.Write("Dat/b.dat", "1500,1,1801\r\n12,-3.5,7\n0.24d+07,1e2");
  for (const char* name : {"Dat/a.dat", "Dat/b.dat"}) {
    DataTextReader r(dir / name);
    std::vector<double> got;
    while (!r.Eof()) got.push_back(r.InputNumber());
    EXPECT_EQ(got, (std::vector<double>{1500, 1, 1801, 12, -3.5, 7, 2400000, 100})) << name;
  }
}

// Every written form of a number reads as its decimal value, to the last bit; what is no plain
// decimal number (hexadecimal, infinities, NaN, doubled signs, an overflow) is refused.
TEST_F(DataText, NumberFormsAndWhatIsNoNumber) {
  struct Case {
    const char* item;
    double value;  // NaN: refused
  };
  const double no = std::nan("");
  const Case cases[] = {
      {"-0.338008787742210925D+08", -33800878.7742210925},
      {"0.245153650000000000D+07", 2451536.5},
      {"+12.5", 12.5},
      {"1d-3", 0.001},
      {"-.5E2", -50},
      {"7.", 7},
      {"0.1", 0.1},
      {"1e-400", 0},
      {"4.9406564584124654e-324", 4.9406564584124654e-324},
      {"1.7976931348623157D+308", 1.7976931348623157e308},
      {"1e400", no},
      {"0x1p3", no},
      {"inf", no},
      {"nan", no},
      {"+-5", no},
      {"--5", no},
      {"1e", no},
      {"1.5.5", no},
      {"D5", no},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    dir.Write("Dat/n.dat", std::string(c.item) + " 9\r\n");
    DataTextReader r(dir / "Dat/n.dat");
    if (std::isnan(c.value)) {
      try {
        r.InputNumber();
        ADD_FAILURE() << "read as a number";
      } catch (const VbError& e) {
        EXPECT_EQ(e.code(), kErrTypeMismatch);
      }
    } else {
      EXPECT_EQ(r.InputNumber(), c.value);
    }
    EXPECT_EQ(r.InputNumber(), 9);  // the item is passed either way
  }
}

TEST_F(DataText, TextsEndAtCommaOrLineEndAndLinesReadWhole) {
  dir.Write("Dat/t.dat", "1500 1 1801               MK=1 000 000   kUgol=180\nmSol / 10^25, gamma\n\"a, b\" , c\n");
  DataTextReader r(dir / "Dat/t.dat");
  EXPECT_EQ(r.InputNumber(), 1500);
  EXPECT_EQ(r.InputNumber(), 1);
  EXPECT_EQ(r.InputNumber(), 1801);
  EXPECT_EQ(r.InputText(), "MK=1 000 000   kUgol=180");
  EXPECT_EQ(r.InputText(), "mSol / 10^25");
  EXPECT_EQ(r.LineInput(), " gamma");
  EXPECT_EQ(r.InputText(), "a, b");
  EXPECT_EQ(r.InputText(), "c");
  EXPECT_TRUE(r.Eof());
  try {
    r.InputNumber();
    ADD_FAILURE() << "read past the end";
  } catch (const VbError& e) {
    EXPECT_EQ(e.code(), kErrInputPastEnd);
  }
}

TEST_F(DataText, BadNumberIsATypeMismatch) {
  dir.Write("Dat/bad.dat", "12 1x5 3\n");
  DataTextReader r(dir / "Dat/bad.dat");
  EXPECT_EQ(r.InputNumber(), 12);
  try {
    r.InputNumber();
    ADD_FAILURE() << "1x5 read as a number";
  } catch (const VbError& e) {
    EXPECT_EQ(e.code(), kErrTypeMismatch);
  }
}

TEST_F(DataText, Windows1251AndUtf8LinesBothRead) {
  // "Меркурий" in Windows-1251, then a UTF-8 line.
  dir.Write("Dat/dL1.dat", std::string("\xCC\xE5\xF0\xEA\xF3\xF0\xE8\xE9\r\n1 2\r\n") + "Венера\r\n");
  DataTextReader r(dir / "Dat/dL1.dat");
  EXPECT_EQ(r.LineInput(), "Меркурий");
  EXPECT_EQ(r.InputNumber(), 1);
  EXPECT_EQ(r.InputNumber(), 2);
  EXPECT_EQ(r.LineInput(), "Венера");
}

// A record of a fixed layout may run over lines, but ends where its line ends: a decimal comma,
// an item more or less is refused where the free reading would go on with the items shifted.
TEST_F(DataText, RecordOfFixedLayoutEndsAtItsLineEnd) {
  struct Case {
    const char* lines;          // the record, then "4 5 6" and "7" on the next lines
    std::vector<double> items;  // empty: refused
    int code = 0;
  };
  const Case cases[] = {
      {"1 2 3", {1, 2, 3}},
      {"  1,2 , 3  \t", {1, 2, 3}},
      {"1, 2, 3,", {1, 2, 3}},
      {"-1.5E2\t0.24D+07 7", {-150, 2400000, 7}},
      {"1\r\n2 3", {1, 2, 3}},
      {"1 2,\n  3  ", {1, 2, 3}},
      {"1\r\n2\r\n3", {1, 2, 3}},
      {"\"1\",\"2\",\"3\"", {1, 2, 3}},
      {"\" 1\" \"-2.5E1 \"  \"3\"", {1, -25, 3}},
      {"\"1\",2,\"\"", {1, 2, 0}},
      {"1 2 0,5", {}, kErrTypeMismatch},
      {"1 2 \"0,5\"", {}, kErrTypeMismatch},
      {"1 2 \"3\"4", {}, kErrTypeMismatch},
      {"1 2 \"3", {}, kErrTypeMismatch},
      {"1 2 \"x\"", {}, kErrTypeMismatch},
      {"1 2 3 4", {}, kErrTypeMismatch},
      {"1 2 3,,", {}, kErrTypeMismatch},
      {"1 2", {}, kErrTypeMismatch},  // ends inside "4 5 6", with two items over
      {"1\r\n\r\n2 3", {}, kErrInputPastEnd},
      {"1 2\r\n   ", {}, kErrInputPastEnd},
      {"", {}, kErrInputPastEnd},
      {"1 x 3", {}, kErrTypeMismatch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    dir.Write("Dat/l.dat", std::string(c.lines) + "\r\n4 5 6\r\n7\r\n");
    DataTextReader r(dir / "Dat/l.dat");
    double v[3] = {};
    try {
      r.InputLine(v);
      EXPECT_EQ(std::vector<double>(v, v + 3), c.items);
      r.InputLine(v);
      EXPECT_EQ(std::vector<double>(v, v + 3), (std::vector<double>{4, 5, 6}));
    } catch (const VbError& e) {
      EXPECT_TRUE(c.items.empty()) << e.what();
      EXPECT_EQ(e.code(), c.code);
      EXPECT_NO_THROW(r.InputNumber());  // a reader that goes on reads freely again
    }
  }
  // A record short of an item at the end of the file.
  dir.Write("Dat/l.dat", "1 2 3\r\n4 5\r\n");
  DataTextReader r(dir / "Dat/l.dat");
  double v[3];
  r.InputLine(v);
  EXPECT_THROW(r.InputLine(v), VbError);
}

// The error's detail names the line it was met on, so a refused file says where it is damaged.
TEST_F(DataText, RefusedRecordNamesItsLine) {
  struct Case {
    const char* text;
    const char* line;
  };
  const Case cases[] = {
      {"t\r\n1 2 3\r\n4 5 6 7\r\n", "line 3:"},
      {"t\r\n1 2 3\r\n4 0,5 6\r\n", "line 3:"},
      {"t\r\n1 2 3\r\n4\r\n\r\n5 6\r\n", "line 4:"},
      {"t\r\n1 2 3\r\n4 5\r\n", "line 3:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    dir.Write("Dat/l.dat", c.text);
    DataTextReader r(dir / "Dat/l.dat");
    r.InputTextLine();
    double v[3];
    try {
      r.InputLine(v);
      r.InputLine(v);
      ADD_FAILURE() << "read";
    } catch (const VbError& e) {
      EXPECT_NE(std::string(e.what()).find(c.line), std::string::npos) << e.what();
    }
  }
}

TEST_F(DataText, TextRecordsAndMixedRecords) {
  dir.Write("Dat/t.dat",
            "title one\r\n\r\n  \r\n\"a, b\"\r\n1500 1 1801   MK=1, kUgol\r\n1500 1 1801\r\n1500\r\n1 1801 MK\r\n"
            "a, b\r\n1500 1\r\n");
  DataTextReader r(dir / "Dat/t.dat");
  EXPECT_EQ(r.InputTextLine(), "title one");
  EXPECT_EQ(r.InputTextLine(), "");  // an empty line is an empty text
  EXPECT_EQ(r.InputTextLine(), "");
  EXPECT_EQ(r.InputTextLine(), "a, b");
  // Numbers, then the rest of the line the record has reached, whatever it holds, even nothing.
  for (const char* rest : {"MK=1, kUgol", "", "MK"}) {
    r.InputRecord([&] {
      EXPECT_EQ(r.InputNumber(), 1500);
      EXPECT_EQ(r.InputNumber(), 1);
      EXPECT_EQ(r.InputNumber(), 1801);
      EXPECT_EQ(r.LineInput(), rest);
    });
  }
  EXPECT_THROW(r.InputTextLine(), VbError);  // two texts
  EXPECT_THROW(r.InputRecord([&] {
    r.InputNumber();
    r.InputNumber();
    r.InputText();
  }),
               VbError);  // past the end
}

// Trailing blank lines end the records; a blank line between two of them is refused.
TEST_F(DataText, OnlyBlankLinesLeftEndsTheRecords) {
  dir.Write("Dat/b.dat", "1 2\r\n3 4\r\n\r\n   \r\n");
  DataTextReader r(dir / "Dat/b.dat");
  double v[2];
  EXPECT_FALSE(r.OnlyBlankLinesLeft());
  r.InputLine(v);
  EXPECT_FALSE(r.OnlyBlankLinesLeft());
  r.InputLine(v);
  EXPECT_EQ(v[0], 3);
  EXPECT_EQ(v[1], 4);
  EXPECT_TRUE(r.OnlyBlankLinesLeft());
  EXPECT_TRUE(r.Eof());

  dir.Write("Dat/b.dat", "1 2\r\n \t\r\n3 4\r\n");
  DataTextReader gap(dir / "Dat/b.dat");
  gap.InputLine(v);
  try {
    gap.OnlyBlankLinesLeft();
    ADD_FAILURE() << "the blank line passed";
  } catch (const VbError& e) {
    EXPECT_EQ(e.code(), kErrTypeMismatch);
    EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
  }
}

TEST_F(DataText, WriterWritesUtf8WithCrLfAndReplacesWholeFile) {
  DataTextWriter w(dir / "Dat/w.dat");
  w.PrintLine("Земля");
  w.PrintLine("1 -2");
  w.Commit();
  EXPECT_EQ(dir.Read("Dat/w.dat"), "Земля\r\n1 -2\r\n");
}

TEST_F(DataText, FailedRewriteLeavesTheOldFileIntact) {
  dir.Write("Dat/keep.dat", "old\r\n");
  {
    DataTextWriter w(dir / "Dat/keep.dat");
    w.PrintLine("new, half");
    // the handler fails here and the writer goes out of scope without Commit
  }
  EXPECT_EQ(dir.Read("Dat/keep.dat"), "old\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "Dat/keep.dat.tmp~"));
}

// A read-only file is neither replaced nor appended to, even by a process the system would let
// write it; the refusal comes before the rename and leaves no temporary file.
TEST_F(DataText, ReadOnlyFileStaysAsItWas) {
  namespace fs = std::filesystem;
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  struct Case {
    const char* name;
    std::function<void(const std::string&)> write;
  } cases[] = {
      {"rewrite",
       [](const std::string& path) {
         DataTextWriter w(path);
         w.PrintLine("new");
         w.Commit();
       }},
      {"append", [](const std::string& path) { AppendLine(path, "new"); }},
  };
  for (const Case& c : cases) {
    const std::string path = dir / "Dat/keep.dat";
    dir.Write("Dat/keep.dat", "old\r\n");
    fs::permissions(path, readOnly);
    try {
      c.write(path);
      ADD_FAILURE() << c.name << " wrote a read-only file";
    } catch (const VbError& e) {
      EXPECT_EQ(e.code(), kErrPathFileAccess) << c.name;
    }
    EXPECT_EQ(dir.Read("Dat/keep.dat"), "old\r\n") << c.name;
    EXPECT_FALSE(fs::exists(path + ".tmp~")) << c.name;
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
    c.write(path);
    EXPECT_NE(dir.Read("Dat/keep.dat"), "old\r\n") << c.name;
  }
  // Made read-only while the new file was being written: still refused.
  dir.Write("Dat/late.dat", "old\r\n");
  DataTextWriter w(dir / "Dat/late.dat");
  w.PrintLine("new");
  fs::permissions(dir / "Dat/late.dat", readOnly);
  EXPECT_THROW(w.Commit(), VbError);
  EXPECT_EQ(dir.Read("Dat/late.dat"), "old\r\n");
}

TEST_F(DataText, MissingFolderAndFileAreErrors) {
  EXPECT_THROW(DataTextWriter(dir / "Nope/x.dat"), VbError);
  EXPECT_THROW(AppendLine(dir / "Nope/x.dat", "1"), VbError);
  EXPECT_THROW(DataTextReader(dir / "Dat/none.dat"), VbError);
  AppendLine(dir / "Dat/grow.txt", "a");
  AppendLine(dir / "Dat/grow.txt", "b");
  EXPECT_EQ(dir.Read("Dat/grow.txt"), "a\r\nb\r\n");
}

// A record that does not all fit on the disk is taken out again: the file keeps its bytes as
// they were before the record, and the next record, once there is room, follows the last whole
// one. A file that the failed record would have created is not left behind.
TEST_F(DataText, ARecordThatDoesNotFitLeavesTheFileAsItWas) {
  const std::string record = "2 9752 9754632";  // 16 bytes with its line end
  struct Case {
    const char* old;  // nullptr: no file yet
    uint64_t room;    // bytes the file may still grow by
  } cases[] = {{"1 9739732\r\n", 0},  {"1 9739732\r\n", 1}, {"1 9739732\r\n", 5},
               {"1 9739732\r\n", 15}, {nullptr, 0},         {nullptr, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.old ? "old file" : "new file") + ", room " + std::to_string(c.room));
    const std::string path = dir / "Dat/NabPlan4.txt";
    std::filesystem::remove(path);
    const std::string old = c.old ? c.old : "";
    if (c.old) dir.Write("Dat/NabPlan4.txt", old);
    const unsigned long long records = RecordsWritten();
    {
      test::FileSizeLimit disk(old.size() + c.room);
      try {
        AppendLine(path, record);
        ADD_FAILURE() << "the record was taken";
      } catch (const DataFileError& e) {
        EXPECT_EQ(e.code(), kErrDeviceIo);
        EXPECT_EQ(e.FullPath(), path);
      }
    }
    EXPECT_EQ(std::filesystem::exists(path), c.old != nullptr);
    EXPECT_EQ(dir.Read("Dat/NabPlan4.txt"), old);
    EXPECT_EQ(RecordsWritten(), records);
    AppendLine(path, "3 9769132");
    EXPECT_EQ(dir.Read("Dat/NabPlan4.txt"), old + "3 9769132\r\n");
  }
}

// A whole file that does not fit is not written at all: the old one stays and no temporary
// file is left; the error names the file, not its temporary copy.
TEST_F(DataText, AWholeFileThatDoesNotFitKeepsTheOldOne) {
  const std::string path = dir / "Dat/dL1.dat";
  dir.Write("Dat/dL1.dat", "old\r\n");
  const std::string big(10000, '7');  // more than a stream buffers before it writes
  for (size_t lines : {1u, 3u}) {
    SCOPED_TRACE(std::to_string(lines) + " lines");
    test::FileSizeLimit disk(100);
    try {
      DataTextWriter w(path);
      for (size_t i = 0; i < lines; ++i) w.PrintLine(big);
      w.Commit();
      ADD_FAILURE() << "the file was replaced";
    } catch (const DataFileError& e) {
      EXPECT_EQ(e.code(), kErrDeviceIo);
      EXPECT_EQ(e.FullPath(), path);
    }
    disk.Lift();
    EXPECT_EQ(dir.Read("Dat/dL1.dat"), "old\r\n");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp~"));
  }
}

// A file that cannot even be created or put in place (a disk without a free entry; here a
// folder standing where the file or its temporary copy goes) is named like a short write.
TEST_F(DataText, AFileThatCannotBeCreatedIsNamed) {
  const std::string record = dir / "Dat/NabPlan4.txt", whole = dir / "Dat/dL1.dat";
  struct Case {
    const char* what;
    std::string blocked, path;
    std::function<void()> write;
  } cases[] = {
      {"a record", record, record, [&] { AppendLine(record, "1 9739732"); }},
      {"a whole file, its copy", whole + ".tmp~", whole, [&] { DataTextWriter w(whole); }},
      {"a whole file, put in place", whole, whole,
       [&] {
         DataTextWriter w(whole);
         w.PrintLine("1");
         w.Commit();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::create_directories(c.blocked + "/in");
    try {
      c.write();
      ADD_FAILURE() << "the file was written";
    } catch (const DataFileError& e) {
      EXPECT_EQ(e.code(), kErrDeviceIo);
      EXPECT_EQ(e.FullPath(), c.path);
    }
    std::filesystem::remove_all(c.blocked);
  }
}

TEST_F(DataText, NumberedFilesStayOpenUntilClosed) {
  dir.Write("JPL/x.405", "1 2\n3\n");
  int16_t n = FreeFile();
  OpenForInput(n, dir / "JPL/x.405");
  EXPECT_TRUE(IsFileOpen(n));
  EXPECT_NE(FreeFile(), n);
  EXPECT_EQ(InputFile(n).InputNumber(), 1);
  EXPECT_EQ(InputFile(n).InputNumber(), 2);
  CloseFile(n);
  CloseFile(n);  // closing a closed number does nothing
  EXPECT_FALSE(IsFileOpen(n));
  EXPECT_THROW(InputFile(n), VbError);
  EXPECT_THROW(OpenForInput(n, dir / "JPL/none.405"), VbError);
  EXPECT_FALSE(IsFileOpen(n));
}

TEST_F(DataText, PathsAreBuiltFromPartsAndShownWithBackslashes) {
  DataPath p{"Dat", "Orvena" + std::to_string(WholeNumberPart(" 7 ")) + ".dat"};
  EXPECT_EQ(p.Display(), "\\Dat\\Orvena7.dat");
  EXPECT_EQ(p.Full(), dir.path() + "/Dat/Orvena7.dat");
  for (const char* bad : {"../1", "x", "1,5", "", "1 2", "/etc"}) EXPECT_THROW(WholeNumberPart(bad), VbError) << bad;
  EXPECT_THROW(WholeNumberPart("40000"), VbError);
  EXPECT_EQ(WholeNumberPart("-3"), -3);
  for (const char* bad : {"..", "a/b", "a\\b", "", " "}) EXPECT_THROW(NamePart(bad), VbError) << bad;
  EXPECT_EQ(NamePart(" Птолемей "), "Птолемей");
}

TEST(Stages, FirstFailingStageShowsItsMessageAndStopsTheRest) {
  test::MessageLog log;
  int n = 0;
  bool third = false;
  Stages h("Orvena7m");
  h.Run("Задайте номер файла", [&] { n = WholeNumberPart("5"); });
  h.Run([&] { return "Не могу найти файл \\Dat\\Orvena" + std::to_string(n) + ".dat"; },
        [&] {
          DataTextReader r(DataPath{"Dat", "Orvena5.dat"}.Full());
        });
  h.Run("Ошибка чтения", [&] { third = true; });
  EXPECT_FALSE(h.ok());
  EXPECT_FALSE(third);
  EXPECT_TRUE(log.Only("Не могу найти файл \\Dat\\Orvena5.dat", "Orvena7m"));
}

// A handler that names files says which data file could not be found or written, in the words
// of the program's file handlers; any other failure keeps the handler's own message.
TEST(Stages, AFileThatCouldNotBeFoundOrWrittenIsNamed) {
  test::TempProgramFolder dir;
  struct Case {
    std::function<void()> step;
    const char* message;
  } cases[] = {
      {[&] { DataTextReader r(dir / "JPL/ascp1960.405"); }, "Не могу найти файл \\JPL\\ascp1960.405"},
      {[&] { throw DataFileError(kErrDeviceIo, dir / "Dat/NabPlan4.txt"); },
       "Ошибка записи в файл \\Dat\\NabPlan4.txt"},
      {[] { throw DataFileError(kErrDeviceIo, "/elsewhere/x.txt"); }, "Ошибка записи в файл /elsewhere/x.txt"},
      {[&] { AppendLine(dir / "Nope/x.txt", "1"); }, "Ошибка решения уравнений"},  // no folder: not a file's fault
      {[] { Raise(kErrDivisionByZero); }, "Ошибка решения уравнений"},
  };
  for (const Case& c : cases) {
    test::MessageLog log;
    EXPECT_FALSE(TrapNamingFile("Ошибка решения уравнений", "Orvena7mmm", c.step));
    EXPECT_TRUE(log.Only(c.message, "Orvena7mmm")) << (log.count() ? log.calls()[0].text : "no message");
  }
  // The plain handler keeps its own words for a missing file.
  test::MessageLog log;
  EXPECT_FALSE(Trap("Введите правильно данные", "Orvena7", [&] { DataTextReader r(dir / "Dat/dL1.dat"); }));
  EXPECT_TRUE(log.Only("Введите правильно данные", "Orvena7"));
}

}  // namespace
}  // namespace orv
