// The secular-shift files: layout, truncation to six decimals, one record a line on reading,
// and the failures that keep what was read.
#include <gtest/gtest.h>

#include <functional>

#include "core/startup.h"
#include "core/state.h"
#include "platform/datatext.h"
#include "platform/errors.h"
#include "stats/shift_files.h"
#include "support/test_support.h"

namespace orv {
namespace {

struct Recorder : ShiftListing {
  int countedAt = -1;
  std::string title, columns;
  std::vector<std::pair<int, std::string>> lines;
  void Counted() override { countedAt = S.RunCount; }
  void Headers(const std::string& t, const std::string& c) override {
    title = t;
    columns = c;
  }
  void Record(int k, const std::string& line) override { lines.emplace_back(k, line); }
};

class ShiftFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetState();
    StartupWithoutWindow();
  }
  test::TempProgramFolder dir;
};

TEST_F(ShiftFiles, TableFileLayoutAndTruncation) {
  S.DNab[1][1] = 0.1234567;
  S.DNab[1][2] = -0.1234567;
  S.DNab[11][6] = 42.5;
  WriteShiftTableFile("JPL");
  const std::string text = dir.Read("JPL/OrvenaNab.dat");
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "Обработанные данные  \\JPL  по всем планетам");
  EXPECT_NE(text.find("\r\n№ планеты      перигелий    восхождение    наклон     эксцентриситет   полуось       "
                      "угл. скорость\r\n1 123456 -123456 0 0 0 0\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("\r\n11 0 0 0 0 0 42500000\r\n"), std::string::npos);

  S.DNab = {};
  DataTextReader in(ShiftTablePath("JPL").Full());
  Recorder r;
  ReadShiftTableFile(in, r);
  EXPECT_DOUBLE_EQ(S.DNab[1][1], 0.123456);  // cut toward zero, never rounded
  EXPECT_DOUBLE_EQ(S.DNab[1][2], -0.123456);
  EXPECT_DOUBLE_EQ(S.DNab[11][6], 42.5);
  EXPECT_EQ(r.title, "Обработанные данные  \\JPL  по всем планетам");
  ASSERT_EQ(r.lines.size(), 11u);
  EXPECT_EQ(r.lines[0].second,
            "   1    dAlfaP  = 00000,1235     dAlfaU  = -00000,1235     dBetta  = 0000,00000     dEks  = 000,0000"
            "     dRsr  = 0000,0000     dW  = 000,0000");
  EXPECT_EQ(r.lines[10].second.substr(0, 3), " 11");
  EXPECT_NE(r.lines[10].second.find("dW  = 042,5000"), std::string::npos);
}

TEST_F(ShiftFiles, RecordsReadInFileOrderWithBlanksOrCommas) {
  std::string body = "Обработанные данные  \\Qel  по всем планетам\r\nзаголовки\r\n";
  for (int n = 11; n >= 1; --n) {
    const std::string v = std::to_string(n * 1000000);
    if (n == 11)
      body += "11, " + v + ", 0, 0,0 0 7000000\r\n";  // commas as well as blanks
    else
      body += std::to_string(n) + " " + v + " 0 0 0 0 0\r\n";
  }
  dir.Write("Qel/OrvenaNab.dat", body);
  {
    DataTextReader in(ShiftTablePath("Qel").Full());
    Recorder r;
    ReadShiftTableFile(in, r);
    EXPECT_EQ(S.DNab[1][1], 11);  // the first record goes to planet 1
    EXPECT_EQ(S.DNab[1][6], 7);
    EXPECT_EQ(S.DNab[11][1], 1);
    EXPECT_EQ(r.lines[0].second.substr(0, 5), "   11");  // the file's own number is shown
    EXPECT_EQ(r.lines[10].second.substr(0, 2), " 1");
  }
  // A record may run over two lines: read alike, nothing shifted.
  const size_t split = body.find(", 0, 0,0 0 7000000");
  body.replace(split, 18, ", 0, 0\r\n0 0 7000000");
  dir.Write("Qel/OrvenaNab.dat", body);
  S.DNab = {};
  DataTextReader in(ShiftTablePath("Qel").Full());
  Recorder r;
  ReadShiftTableFile(in, r);
  EXPECT_EQ(S.DNab[1][1], 11);
  EXPECT_EQ(S.DNab[1][6], 7);
  EXPECT_EQ(S.DNab[2][1], 10);
  EXPECT_EQ(S.DNab[11][1], 1);
}

// Lines with an item more or less, or with a decimal comma, are read errors in both files, and
// the same tables in Windows-1251 with LF ends and blanks after the items read alike.
TEST_F(ShiftFiles, LinesHoldExactlyTheirItems) {
  for (int p = 1; p <= 11; ++p)
    for (int j = 1; j <= 6; ++j) S.DNab[p][j] = p * 10 + j + 0.5;
  WriteShiftTableFile("NEW");
  S.RunCount = 4;
  for (int u = 1; u <= 4; ++u)
    for (int j = 1; j <= 6; ++j) S.DRas[3][j][u] = -(u * 10 + j + 0.25);
  WriteModelShiftFile(1, 3);
  const std::string table = dir.Read("NEW/OrvenaNab.dat"), model = dir.Read("Plan1/Orvena3Ras.dat");
  auto readTable = [] {
    DataTextReader in(ShiftTablePath("NEW").Full());
    Recorder r;
    ReadShiftTableFile(in, r);
  };
  auto readModel = [] {
    DataTextReader in(ModelShiftPath(1, 3).Full());
    Recorder r;
    ReadModelShiftFile(in, 3, r);
  };
  using test::LineDamage;
  const struct {
    const char* what;
    const char* file;
    std::string text;
    std::function<void()> read;
  } cases[] = {
      {"table, a record with an item more", "NEW/OrvenaNab.dat", test::DamageLine(table, 5, LineDamage::ItemMore),
       readTable},
      {"table, a record with an item less", "NEW/OrvenaNab.dat", test::DamageLine(table, 2, LineDamage::ItemLess),
       readTable},
      {"table, a decimal comma", "NEW/OrvenaNab.dat", test::DamageLine(table, 12, LineDamage::DecimalComma),
       readTable},
      {"model, the count with an item more", "Plan1/Orvena3Ras.dat", test::DamageLine(model, 1, LineDamage::ItemMore),
       readModel},
      {"model, a record with an item less", "Plan1/Orvena3Ras.dat", test::DamageLine(model, 4, LineDamage::ItemLess),
       readModel},
      {"model, a decimal comma", "Plan1/Orvena3Ras.dat", test::DamageLine(model, 3, LineDamage::DecimalComma),
       readModel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write(c.file, c.text);
    EXPECT_THROW(c.read(), VbError);
  }
  for (bool crlf : {false, true}) {
    dir.Write("NEW/OrvenaNab.dat", test::AsCp1251LfFile(table, crlf));
    dir.Write("Plan1/Orvena3Ras.dat", test::AsCp1251LfFile(model, crlf));
    S.DNab = {};
    S.DRas = {};
    readTable();
    readModel();
    EXPECT_EQ(S.DNab[11][6], 116.5);
    EXPECT_EQ(S.DNab[4][2], 42.5);
    EXPECT_EQ(S.DRas[3][1][1], -11.25);
    EXPECT_EQ(S.DRas[3][6][4], -46.25);
    EXPECT_EQ(S.RunCount, 4);
  }
}

TEST_F(ShiftFiles, ModelFileRoundTrip) {
  S.RunCount = 3;
  for (int u = 1; u <= 3; ++u) S.DRas[2][1][u] = u + 0.5;
  S.DRas[2][6][3] = -7.25;
  WriteModelShiftFile(1, 2);
  const std::string text = dir.Read("Plan1/Orvena2Ras.dat");
  EXPECT_EQ(text,
            "Обработанные данные расчета для плана № 1  по планете № 2\r\n3\r\n"
            "№ эксперимента  перигелий   восхождение     наклон    эксцентриситет    полуось        угл. скорость\r\n"
            "1 1500000 0 0 0 0 0\r\n2 2500000 0 0 0 0 0\r\n3 3500000 0 0 0 0 -7250000\r\n");

  S.DRas = {};
  S.RunCount = 0;
  DataTextReader in(ModelShiftPath(1, 2).Full());
  Recorder r;
  ReadModelShiftFile(in, 2, r);
  EXPECT_EQ(r.countedAt, 3);
  EXPECT_EQ(S.DRas[2][1][2], 2.5);
  EXPECT_EQ(S.DRas[2][6][3], -7.25);
  EXPECT_EQ(r.lines[2].second,
            "   3    dAlfaP  = 00003,5000     dAlfaU  = 00000,0000     dBetta  = 0000,0000     dEks  = 000,0000"
            "     dRsr  = 0000,0000     dW  = -0007,2500");
}

TEST_F(ShiftFiles, ModelFileReadFailuresKeepTheRecordsRead) {
  std::string body = "t\r\n92\r\nc\r\n";
  for (int u = 1; u <= 92; ++u) body += std::to_string(u) + " " + std::to_string(u) + " 0 0 0 0 0\r\n";
  dir.Write("Plan1/Orvena3Ras.dat", body);
  {
    DataTextReader in(ModelShiftPath(1, 3).Full());
    Recorder r;
    EXPECT_THROW(ReadModelShiftFile(in, 3, r), VbError);  // no experiment 92
    EXPECT_EQ(S.RunCount, 92);
    EXPECT_EQ(r.lines.size(), 91u);
    EXPECT_DOUBLE_EQ(S.DRas[3][1][91], 91e-6);
  }
  dir.Write("Plan1/Orvena4Ras.dat", "t\r\n5\r\nc\r\n1 1000000 0 0 0 0 0\r\n2 2000000 0 0\r\n");
  DataTextReader in(ModelShiftPath(1, 4).Full());
  Recorder r;
  EXPECT_THROW(ReadModelShiftFile(in, 4, r), VbError);
  EXPECT_EQ(S.DRas[4][1][1], 1);
  EXPECT_EQ(S.DRas[4][1][2], 0);  // the incomplete record is not stored

  dir.Write("Plan1/Orvena5Ras.dat", "t\r\n40000\r\nc\r\n");
  DataTextReader big(ModelShiftPath(1, 5).Full());
  EXPECT_THROW(ReadModelShiftFile(big, 5, r), VbError);  // count outside 16 bits
}

TEST_F(ShiftFiles, WriteFailsWithoutThePlanFolder) {
  S.RunCount = 1;
  EXPECT_THROW(WriteModelShiftFile(7, 1), VbError);  // no folder Plan7
}

}  // namespace
}  // namespace orv
