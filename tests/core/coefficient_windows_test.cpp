#include <gtest/gtest.h>

#include <QCoreApplication>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "core/Form21.h"
#include "core/Form22.h"
#include "core/coefficient_forms_gui.h"
#include "core/startup.h"
#include "core/state.h"
#include "platform/numtext.h"
#include "support/file_size_limit.h"
#include "support/test_support.h"

namespace orv {
namespace {

constexpr const char* kBadData = "Введите правильно данные";
constexpr const char* kTitle = "Orvena7";

// A control of a loaded window by its designer name; fails the test when it is missing or of
// another kind.
template <class W>
W* Control(QWidget* form, const std::string& name) {
  W* w = form->findChild<W*>(QString::fromStdString(name));
  EXPECT_NE(w, nullptr) << "no control " << name;
  return w;
}
QLineEdit* Box(QWidget* f, const std::string& name) { return Control<QLineEdit>(f, name); }
QLineEdit* Grid(QWidget* f, int index) { return Box(f, "Text1(" + std::to_string(index) + ")"); }
QPushButton* Button(QWidget* f, const std::string& name) { return Control<QPushButton>(f, name); }
QCheckBox* Check(QWidget* f, int index) { return Control<QCheckBox>(f, "Check1(" + std::to_string(index) + ")"); }
void Type(QLineEdit* box, const std::string& text) {
  box->selectAll();
  box->insert(QString::fromStdString(text));
}

class CoefficientWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetState();
    StartupWithoutWindow();
  }
  void TearDown() override {
    Forms::UnloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  test::TempProgramFolder dir;
};

// ---- Moon coefficients -------------------------------------------------------------------

using MoonWindow = CoefficientWindow;

TEST_F(MoonWindow, LoadPutsTheTickedDefaultsIntoTheTable) {
  Form21& f = Form<Form21>();
  EXPECT_EQ(f.windowTitle().toStdString(), "Возмущения  Луны dLdB   Orvena7m - форма 21");
  EXPECT_EQ(Text(Grid(&f, 1)), "6,2889");
  EXPECT_EQ(Text(Grid(&f, 3)), "-1,2739");
  EXPECT_EQ(Caption(Check(&f, 3)), "dL3 эвекция (от изменения эксцентриситета)");
  EXPECT_EQ(Caption(Button(&f, "Command1")), "Задать значения коэффициентов");
  EXPECT_EQ(Caption(Control<QGroupBox>(&f, "Frame1")), "обозначения углов");

  // Rows 1, 2, 6, 11 and 12 are not ticked in the designer.
  std::map<int, double> ticked = {{3, -1.2739}, {4, 0.6583},   {5, -0.1856}, {7, -0.0347},  {8, 0.0588},
                                  {9, 0.0571},  {10, 0.0533},  {13, 0.1732}, {14, 0.0554},  {15, 0.0462},
                                  {16, 0.0326}, {25, -0.0458}, {26, 0.0411}, {27, -0.0306}, {28, -0.0153}};
  for (int i = 0; i <= 29; ++i) EXPECT_EQ(S.MoonKoef[i], ticked[i]) << "MoonKoef(" << i << ")";
}

TEST_F(MoonWindow, OnlyTickedRowsCount) {
  Form21& f = Form<Form21>();
  Check(&f, 1)->click();          // tick "1-е главное неравенство"
  Check(&f, 3)->click();          // untick the evection; its box still holds a number
  Type(Grid(&f, 2), "не число");  // unticked: ignored without a message
  Button(&f, "Command1")->click();
  EXPECT_EQ(S.MoonKoef[1], 6.2889);
  EXPECT_EQ(S.MoonKoef[2], 0);
  EXPECT_EQ(S.MoonKoef[3], 0);
  EXPECT_EQ(S.MoonKoef[4], 0.6583);
}

TEST_F(MoonWindow, BadTickedRowStopsThePassThere) {
  Form21& f = Form<Form21>();
  S.MoonKoef[8] = 99;  // rows are applied 1..16, then 25..28
  S.MoonKoef[25] = 98;
  Type(Grid(&f, 3), "1.5");
  Type(Grid(&f, 7), "0,03 4");
  test::MessageLog log;
  Button(&f, "Command1")->click();
  EXPECT_TRUE(log.Only(kBadData, kTitle));
  EXPECT_EQ(S.MoonKoef[3], 1.5);
  EXPECT_EQ(S.MoonKoef[7], 0);
  EXPECT_EQ(S.MoonKoef[8], 99);
  EXPECT_EQ(S.MoonKoef[25], 98);
}

TEST_F(MoonWindow, ClosingKeepsTheTableAndReopeningRestoresTheDefaults) {
  Form21& f = Form<Form21>();
  Type(Grid(&f, 4), "0,5");
  Button(&f, "Command1")->click();
  Button(&f, "Command2")->click();
  EXPECT_FALSE(IsLoaded<Form21>());
  EXPECT_EQ(S.MoonKoef[4], 0.5);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  Form21& again = Form<Form21>();
  EXPECT_EQ(Text(Grid(&again, 4)), "0,6583");
  EXPECT_EQ(S.MoonKoef[4], 0.6583);
}

// ---- Planet coefficients -----------------------------------------------------------------

class PlanetWindow : public CoefficientWindow {
 protected:
  // Loads the window; without a coefficient file its load reports exactly one message, which
  // names the file.
  Form22& LoadWithoutFile() {
    test::MessageLog log;
    Form22& f = Form<Form22>();
    EXPECT_TRUE(log.Only("Не могу найти файл \\Dat\\dL1.dat", kTitle));
    return f;
  }
  static void ExpectNoOpenHandleOn(const std::string& path) {
    namespace fs = std::filesystem;
    for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
      std::error_code ec;
      fs::path target = fs::read_symlink(e.path(), ec);
      if (!ec) {
        EXPECT_NE(target.filename().string(), fs::path(path).filename().string());
      }
    }
  }
};

// Twelve lines: Mercury's first planet gets 1..8, Mars's second -1..-8, all else 0.
const std::string kCoefficientFile =
    "Меркурий\r\n1 2 3 4 5 6 7 8\r\n0 0 0 0 0 0 0 0\r\n"
    "Венера\r\n0 0 0 0 0 0 0 0\r\n0 0 0 0 0 0 0 0\r\n"
    "Земля\r\n0 0 0 0 0 0 0 0\r\n0 0 0 0 0 0 0 0\r\n"
    "Марс\r\n0 0 0 0 0 0 0 0\r\n-1 -2 -3 -4 -5 -6 -7 -8\r\n";

TEST_F(PlanetWindow, LoadWithoutFileShowsOneMessageAndAppliesZeros) {
  for (int k = 0; k <= 2; ++k)
    for (int c = 0; c <= 48; ++c) S.PlanKoef[k][c] = 5;
  Form22& f = LoadWithoutFile();
  EXPECT_EQ(f.windowTitle().toStdString(), "Возмущения планет dL  Orvena7m - форма 22");
  EXPECT_EQ(Text(Box(&f, "Text10")), "1");
  int boxes = 0;
  for (int k = 1; k <= 2; ++k)
    for (int J = 1; J <= 4; ++J)
      for (int i = 1; i <= 8; ++i) {
        EXPECT_EQ(Text(Grid(&f, 10 * J + 40 * (k - 1) + i)), "0");
        EXPECT_EQ(S.PlanKoef[k][10 * J + i], 0);
        ++boxes;
      }
  EXPECT_EQ(boxes, 64);
  EXPECT_EQ(S.PlanKoef[0][11], 5);  // not part of the window's table
  EXPECT_EQ(S.PlanKoef[1][19], 5);
  EXPECT_EQ(S.PlanKoef[2][10], 5);
  const int first[] = {0, 2, 3, 2, 3};
  for (int J = 1; J <= 4; ++J) {
    EXPECT_EQ(S.Ipl21[J], first[J]) << J;
    EXPECT_EQ(S.Ipl22[J], 5) << J;
  }
}

TEST_F(PlanetWindow, SavedMillionthsAreTruncatedAndLoadBack) {
  Form22& f = LoadWithoutFile();
  Type(Grid(&f, 11), "0,0000019");
  Type(Grid(&f, 51), "-0.0000019");
  Type(Grid(&f, 48), "1,25");
  Type(Grid(&f, 88), "-2,5");
  Button(&f, "Command4")->click();
  const std::string zeros = "0 0 0 0 0 0 0 0\r\n";
  EXPECT_EQ(dir.Read("Dat/dL1.dat"),
            "Меркурий\r\n1 0 0 0 0 0 0 0\r\n-1 0 0 0 0 0 0 0\r\n"
            "Венера\r\n" +
                zeros + zeros + "Земля\r\n" + zeros + zeros +
                "Марс\r\n0 0 0 0 0 0 0 1250000\r\n0 0 0 0 0 0 0 -2500000\r\n");
  EXPECT_EQ(S.PlanKoef[1][11], 0.0000019);  // the table keeps the boxes' values

  for (int b = 11; b <= 88; ++b)
    if (b % 10 != 0 && b % 10 != 9) Type(Grid(&f, b), "7");
  Button(&f, "Command3")->click();
  EXPECT_EQ(S.PlanKoef[1][11], 0.000001);
  EXPECT_EQ(S.PlanKoef[2][11], -0.000001);
  EXPECT_EQ(S.PlanKoef[1][48], 1.25);
  EXPECT_EQ(S.PlanKoef[2][48], -2.5);
  EXPECT_EQ(S.PlanKoef[1][12], 0);
  EXPECT_EQ(CDbl(Text(Grid(&f, 11))), 0.000001);
  EXPECT_EQ(Text(Grid(&f, 48)), "1,25");
  EXPECT_EQ(Text(Grid(&f, 12)), "0");
}

TEST_F(PlanetWindow, LoadingNeverTouchesThePerturbingPlanets) {
  // Names in the old code page, numbers separated by commas: the same numbers.
  std::string file = kCoefficientFile;
  file.replace(0, std::string("Меркурий").size(), "\xCC\xE5\xF0\xEA\xF3\xF0\xE8\xE9, 1");
  file.replace(file.find("1 2 3 4 5 6 7 8"), 15, "1,2, 3,4 ,5,6,7,8");
  dir.Write("Dat/dL1.dat", file);
  Form22& f = Form<Form22>();
  EXPECT_EQ(S.PlanKoef[1][13], 0.000003);
  EXPECT_EQ(S.PlanKoef[2][48], -0.000008);
  EXPECT_EQ(Text(Grid(&f, 88)), CStr(-0.000008));

  Type(Box(&f, "Text4"), "7");
  Type(Box(&f, "Text3"), "9");
  Button(&f, "Command3")->click();
  EXPECT_EQ(S.Ipl21[1], 2);
  EXPECT_EQ(S.Ipl22[2], 5);
  EXPECT_EQ(Text(Box(&f, "Text4")), "7");
  Button(&f, "Command1")->click();
  EXPECT_EQ(S.Ipl21[1], 7);
  EXPECT_EQ(S.Ipl22[2], 9);
}

TEST_F(PlanetWindow, PartlyReadFileLeavesTableAndBoxesAsTheyWere) {
  dir.Write("Dat/dL1.dat", kCoefficientFile);
  Form22& f = Form<Form22>();
  const auto before = S.PlanKoef;
  const std::string truncated = kCoefficientFile.substr(0, kCoefficientFile.find("Земля"));
  std::string junk = kCoefficientFile;
  junk.replace(junk.find("-5"), 2, "-5x");
  for (const std::string& bad : {truncated, junk}) {
    dir.Write("Dat/dL2.dat", "Меркурий\r\n9 9 9 9 9 9 9 9\r\n" + bad.substr(bad.find("0 0")));
    Type(Box(&f, "Text10"), "2");
    test::MessageLog log;
    Button(&f, "Command3")->click();
    EXPECT_TRUE(log.Only("Ошибка чтения данных из файла \\Dat\\dL2.dat", kTitle));
    EXPECT_EQ(S.PlanKoef, before);
    EXPECT_EQ(Text(Grid(&f, 11)), CStr(0.000001));
    ExpectNoOpenHandleOn(dir / "Dat/dL2.dat");
  }
}

// A line with an item more or less, or a coefficient with a decimal comma, would shift the
// coefficients of every later term: the file is refused whole.
TEST_F(PlanetWindow, ShiftedCoefficientLinesAreRefused) {
  dir.Write("Dat/dL1.dat", kCoefficientFile);
  Form22& f = Form<Form22>();
  const auto before = S.PlanKoef;
  using test::LineDamage;
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"Mercury, an item more", test::DamageLine(kCoefficientFile, 1, LineDamage::ItemMore)},
      {"Earth, an item less, and one more after",
       test::DamageLine(test::DamageLine(kCoefficientFile, 7, LineDamage::ItemLess), 8, LineDamage::ItemMore)},
      {"Mars, a decimal comma", test::DamageLine(kCoefficientFile, 11, LineDamage::DecimalComma)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("Dat/dL2.dat", c.text);
    Type(Box(&f, "Text10"), "2");
    test::MessageLog log;
    Button(&f, "Command3")->click();
    EXPECT_TRUE(log.Only("Ошибка чтения данных из файла \\Dat\\dL2.dat", kTitle));
    EXPECT_EQ(S.PlanKoef, before);
  }
  dir.Write("Dat/dL2.dat", test::AsCp1251LfFile(kCoefficientFile));
  S.PlanKoef = {};
  Button(&f, "Command3")->click();
  EXPECT_EQ(S.PlanKoef, before);
  EXPECT_EQ(S.PlanKoef[2][48], -0.000008);
}

// A save that fails keeps the old file and leaves no temporary one: a value that cannot be
// written, or a disk too full for the file, which the message names.
TEST_F(PlanetWindow, FailedSaveLeavesTheOldFile) {
  struct Case {
    const char* value;  // typed into the first box of Mars
    uint64_t room;      // bytes a file may hold; 0: no limit
    const char* message;
  } cases[] = {{"1E+303", 0, kBadData},  // a million times that is no number
               {"1,25", 100, "Ошибка записи в файл \\Dat\\dL1.dat"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    dir.Write("Dat/dL1.dat", kCoefficientFile);
    Form22& f = Form<Form22>();
    Type(Grid(&f, 45), c.value);
    {
      std::optional<test::FileSizeLimit> disk;
      if (c.room) disk.emplace(c.room);
      test::MessageLog log;
      Button(&f, "Command4")->click();
      EXPECT_TRUE(log.Only(c.message, kTitle)) << (log.count() ? log.calls()[0].text : "no message");
    }
    EXPECT_EQ(dir.Read("Dat/dL1.dat"), kCoefficientFile);
    EXPECT_EQ(S.PlanKoef[1][45], CDbl(c.value));  // the table took the boxes before the file failed
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir / "Dat")) {
      (void)e;
      ++files;
    }
    EXPECT_EQ(files, 1);  // no temporary left behind
  }
}

TEST_F(PlanetWindow, BadBoxesAndMissingFolderEachShowTheMessage) {
  dir.Write("Dat/dL1.dat", kCoefficientFile);
  Form22& f = Form<Form22>();
  const auto table = S.PlanKoef;
  struct Case {
    const char* fileNumber;
    const char* button;
    const char* message;
  };
  const Case cases[] = {{"1,5", "Command3", kBadData},
                        {"abc", "Command3", kBadData},
                        {"..", "Command4", kBadData},
                        {"", "Command4", kBadData},
                        {"2", "Command3", "Не могу найти файл \\Dat\\dL2.dat"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " with \"" + c.fileNumber + "\"");
    Type(Box(&f, "Text10"), c.fileNumber);
    test::MessageLog log;
    Button(&f, c.button)->click();
    EXPECT_TRUE(log.Only(c.message, kTitle));
    EXPECT_EQ(S.PlanKoef, table);
  }
  EXPECT_EQ(dir.Read("Dat/dL1.dat"), kCoefficientFile);

  std::filesystem::remove_all(dir / "Dat");  // the program never creates its folders
  Type(Box(&f, "Text10"), "1");
  test::MessageLog log;
  Button(&f, "Command4")->click();
  EXPECT_TRUE(log.Only(kBadData, kTitle));
  EXPECT_FALSE(std::filesystem::exists(dir / "Dat"));
}

TEST_F(PlanetWindow, ApplyStopsAtTheFirstBoxThatIsNoNumber) {
  Form22& f = LoadWithoutFile();
  Type(Grid(&f, 11), "1");
  Type(Grid(&f, 12), "2");
  Type(Grid(&f, 52), "x");  // second planet, Mercury, term 2
  Type(Grid(&f, 13), "3");
  Type(Box(&f, "Text4"), "8");
  S.PlanKoef[1][13] = 77;
  S.PlanKoef[2][12] = 66;
  {
    test::MessageLog log;
    Button(&f, "Command1")->click();
    EXPECT_TRUE(log.Only(kBadData, kTitle));
  }
  EXPECT_EQ(S.PlanKoef[1][11], 1);
  EXPECT_EQ(S.PlanKoef[1][12], 2);   // the first of the failing pair stands
  EXPECT_EQ(S.PlanKoef[2][12], 0);   // the second was cleared before its box failed
  EXPECT_EQ(S.PlanKoef[1][13], 77);  // the rest keeps its values
  EXPECT_EQ(S.Ipl21[1], 2);

  Type(Grid(&f, 52), "0");
  Type(Box(&f, "Text2"), "4");
  Type(Box(&f, "Text6"), "Юпитер");  // Earth's first perturbing planet
  {
    test::MessageLog log;
    Button(&f, "Command1")->click();
    EXPECT_TRUE(log.Only(kBadData, kTitle));
  }
  EXPECT_EQ(S.PlanKoef[1][13], 3);
  EXPECT_EQ(S.Ipl21[1], 8);
  EXPECT_EQ(S.Ipl21[2], 4);
  EXPECT_EQ(S.Ipl21[3], 2);  // kept from the load
}

TEST_F(PlanetWindow, PreloadLeavesBothTablesFilledAndNoWindowOpen) {
  dir.Write("Dat/dL1.dat", kCoefficientFile);
  PreloadCoefficientForms();
  EXPECT_FALSE(IsLoaded<Form21>());
  EXPECT_FALSE(IsLoaded<Form22>());
  EXPECT_EQ(S.MoonKoef[3], -1.2739);
  EXPECT_EQ(S.PlanKoef[1][18], 0.000008);
  EXPECT_EQ(S.Ipl21[2], 3);
  EXPECT_EQ(S.Ipl22[4], 5);
}

// The windows that open the coefficient tables at their own start (the observation and the
// Earth-rotation window) say what is wrong with a damaged file, not that the user typed badly,
// and go on with the tables as they were.
TEST_F(PlanetWindow, PreloadOfADamagedFileNamesIt) {
  dir.Write("Dat/dL1.dat", test::DamageLine(kCoefficientFile, 4, test::LineDamage::DecimalComma));
  S.PlanKoef[1][11] = 7;
  test::MessageLog log;
  PreloadCoefficientForms();
  EXPECT_TRUE(log.Only("Ошибка чтения данных из файла \\Dat\\dL1.dat", kTitle));
  EXPECT_FALSE(IsLoaded<Form22>());
  EXPECT_EQ(S.PlanKoef[1][11], 0);  // the load went on with the boxes' zeros
  EXPECT_EQ(S.MoonKoef[3], -1.2739);
}

TEST_F(CoefficientWindow, BothWindowsFitTheScreen) {
  dir.Write("Dat/dL1.dat", kCoefficientFile);
  for (VbForm* f : {static_cast<VbForm*>(&Form<Form21>()), static_cast<VbForm*>(&Form<Form22>())}) {
    SCOPED_TRACE(f->FormName());
    EXPECT_LE(f->width(), 1366);
    EXPECT_LE(f->height(), 768 - 40);  // room for the title bar and the task bar
    for (QWidget* w : f->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      EXPECT_TRUE(f->rect().contains(w->geometry())) << w->objectName().toStdString();
  }
}

}  // namespace
}  // namespace orv
