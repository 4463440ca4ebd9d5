#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>

#include "core/de405.h"
#include "core/state.h"
#include "earthrot/Form24.h"
#include "initdata/Form1.h"
#include "initdata/orbit_file.h"
#include "platform/datatext.h"
#include "platform/numtext.h"
#include "support/test_support.h"

namespace orv {
namespace {

class Form1Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetState();
    f = &Form<Form1>();
  }
  void TearDown() override {
    Unload<Form1>();
    CloseAllFilesForTest();
  }
  static void CloseAllFilesForTest();

  void Choose(QRadioButton* source) { SetValue(source, true); }
  void Load() { f->Command3->click(); }
  void Compute() { f->Command12->click(); }
  void SetDate(const char* day, const char* month, const char* year) {
    SetText(f->Text32, day);
    SetText(f->Text33, month);
    SetText(f->Text34, year);
  }
  // Links the published DE405 file of 2000-2020 into the program folder.
  void LinkDe405() { std::filesystem::create_symlink(test::RefDataFile("ascp2000.405"), dir / "JPL/ascp2000.405"); }

  test::TempProgramFolder dir;
  Form1* f = nullptr;
};

void Form1Test::CloseAllFilesForTest() {
  if (S.FileState == 10) CloseFile(S.De405FileNo);
}

TEST_F(Form1Test, StartsWithQel0ElementsFor1801) {
  EXPECT_EQ(S.JD, 2378862.0);
  EXPECT_EQ(S.JD0, 2378862.0);
  EXPECT_EQ(S.JD0i, 2378862.0);
  EXPECT_EQ(Text(f->Text24), "2378862");
  EXPECT_EQ(S.JDepoch, S.J2000);
  EXPECT_EQ(S.kodMoon, 0);
  EXPECT_EQ(S.kodBary, 0);
  EXPECT_EQ(S.Mass[0], S.mSol);
  EXPECT_EQ(Text(f->Text26), "6,67259E-11");
  EXPECT_EQ(Text(f->Text11), "149597870,691");
  EXPECT_EQ(Caption(f->RowLabel[2]), "R0sr, тыс.км");
  // Mercury's grid column shows its elements cut after six decimals.
  EXPECT_EQ(Text(f->Text4[1]), CStr(Fix(1e6 * S.Eks[1]) / 1e6));
  // The Sun rests at the origin; the planets have their heliocentric state.
  EXPECT_EQ(S.X0[0], 0);
  EXPECT_EQ(S.VY0[0], 0);
  EXPECT_NEAR(std::hypot(S.X0[3], S.Y0[3]) / S.Lae, 1.0, 0.02);

  // The bodies are drawn at the designer scale on black.
  f->Form_Activate();
  EXPECT_EQ(Caption(f->Label10), "Масштаб изображения=300млн.км/см");
  const QImage& img = f->Picture1->Image();
  int sun = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixelColor(x, y) == QColor(240, 240, 0)) ++sun;
  EXPECT_GT(sun, 0);
  EXPECT_EQ(f->Picture1->Point(-9.5, -9.5), QColor(Qt::black));
}

TEST_F(Form1Test, GridCutsValuesAndReducesTheMeanLongitude) {
  S.AlfaL[1] = -0.5;
  S.Eks[1] = 0.2056359;
  S.R0sr[1] = 149597870691.0;
  S.AlfaL[2] = 2 * S.Pi;
  f->Option2_Click();
  EXPECT_EQ(Text(f->Text1[1]), "331,35211");
  EXPECT_DOUBLE_EQ(S.AlfaL[1], 2 * S.Pi - 0.5);
  EXPECT_EQ(Text(f->Text4[1]), "0,205635");
  EXPECT_EQ(Text(f->Text2[1]), "149597,870691");
  EXPECT_EQ(Text(f->Text1[2]), "0");
  S.VX[4] = -29780.1234567;
  SetValue(f->Option3, true);
  EXPECT_EQ(Text(f->Text4[4]), "-29780,123456");
  EXPECT_EQ(Caption(f->RowLabel[2]), "Y, тыс.км ");
  EXPECT_EQ(Caption(f->RowLabel[7]), "mSol/mPl");
  f->HScroll1->setValue(1);
  EXPECT_EQ(Caption(f->Label10), "Масштаб изображения=0,1 млн.км/см");
  EXPECT_EQ(S.DrawScale, 1e8);
}

TEST_F(Form1Test, TheorySourcesTakeTheirMassesEpochAndTimeScale) {
  const double deltaT1801 = -17.892;  // ET-UT of 1801 by the quadratic law, seconds
  struct Case {
    QRadioButton* Form1::*option;
    double sunMass, gammaValue;
    bool epochJ2000, ephemerisTime;
  } cases[] = {
      {&Form1::Option4, 1.98976e30, 66.7006e-12, false, true},
      {&Form1::Option5, 1.98892e30, 66.7259e-12, true, true},
      {&Form1::Option8, 1.98976e30, 66.7259e-12, true, false},
  };
  for (const auto& c : cases) {
    Choose(f->*(c.option));
    Load();
    EXPECT_DOUBLE_EQ(S.mSol, c.sunMass);
    EXPECT_DOUBLE_EQ(S.gamma, c.gammaValue);
    EXPECT_EQ(S.JD0, 2378862.0);
    EXPECT_NEAR((S.JDet1 - S.JD0) * 86400, deltaT1801, 0.001);
    EXPECT_EQ(S.JDepoch, c.epochJ2000 ? S.J2000 : S.JD0);
    EXPECT_EQ(S.JD, c.ephemerisTime ? S.JDet1 : S.JD0);
    EXPECT_EQ(S.km[10], 9888777.0);  // default tenth object
    EXPECT_DOUBLE_EQ(S.Mass[10], S.Mass[0] / 19412.24);
    for (int b = 1; b <= 10; ++b) EXPECT_DOUBLE_EQ(S.V0sr[b], S.R0sr[b] * S.W0sr[b]);
  }
}

TEST_F(Form1Test, ADateTheConverterRefusesLoadsNothing) {
  // New0 would bring its own gravitational constant and the elements of the date itself.
  Choose(f->Option4);
  const double gamma = S.gamma, alfaL = S.AlfaL[1], x3 = S.X0[3];
  const char* const dates[][3] = {{"1,5", "1", "99999"}, {"1,5", "40000", "1801"}};
  for (const auto& d : dates) {
    SetDate(d[0], d[1], d[2]);
    test::MessageLog log;
    Load();
    EXPECT_TRUE(log.Only("Введите правильно дату", "Orvena7.0")) << d[1] << "." << d[2];
    EXPECT_EQ(S.gamma, gamma);
    EXPECT_EQ(S.AlfaL[1], alfaL);
    EXPECT_EQ(S.X0[3], x3);
    EXPECT_EQ(S.JD0, 2378862.0);
    EXPECT_EQ(S.JD0i, 2378862.0);
    EXPECT_EQ(S.Year0, 1801);
    EXPECT_EQ(S.Month0, 1);
    EXPECT_EQ(Text(f->Text24), "2378862");
  }
}

TEST_F(Form1Test, EarthMoonModeCopiesTheMoonAndSaysWhichTheory) {
  SetValue(f->Check3, 1);
  EXPECT_EQ(Caption(f->Check2[10]), "Луна");
  EXPECT_EQ(Value(f->Check2[10]), 1);
  struct Case {
    QRadioButton* Form1::*option;
    const char* message;
  } cases[] = {
      {&Form1::Option5,
       "Для расчета параметров орбиты Луны использована \nтеория из Мееуса с пересчетом в эпоху J2000 "},
      {&Form1::Option4, "Для расчета параметров орбиты Луны использована \nтеория Брауна в книге Чеботарева "},
      {&Form1::Option8, nullptr},
  };
  for (const auto& c : cases) {
    test::MessageLog log;
    Choose(f->*(c.option));
    Load();
    if (c.message)
      EXPECT_TRUE(log.Only(c.message, "Orvena7")) << log.count();
    else
      EXPECT_EQ(log.count(), 0u);
    EXPECT_EQ(S.kodMoon, 1);
    EXPECT_EQ(S.km[10], S.km[11]);
    EXPECT_EQ(S.Mass[10], S.Mass[11]);
    EXPECT_EQ(S.Eks[10], S.Eks[11]);
    EXPECT_GE(S.AlfaL[11], 0);
    EXPECT_LT(S.AlfaL[11], 2 * S.Pi);
  }
}

TEST_F(Form1Test, Bary3PutsTheSunAndBody3CentreOfMassAtRest) {
  SetValue(f->Check4, 1);
  Compute();
  EXPECT_EQ(S.kodBary, 2);
  const double* pairs[6][2] = {{&S.X0[0], &S.X0[3]},   {&S.Y0[0], &S.Y0[3]},   {&S.Z0[0], &S.Z0[3]},
                               {&S.VX0[0], &S.VX0[3]}, {&S.VY0[0], &S.VY0[3]}, {&S.VZ0[0], &S.VZ0[3]}};
  for (auto& p : pairs) {
    double sum = S.Mass[0] * *p[0] + S.Mass[3] * *p[1];
    EXPECT_NEAR(sum, 0, 1e-12 * S.Mass[3] * std::fabs(*p[1]) + 1e-300);
  }
  EXPECT_EQ(S.X[0], S.X0[0]);
}

TEST_F(Form1Test, EarthMoonSplitUsesTheMassRatio) {
  SetValue(f->Check3, 1);
  Load();  // Qel0: Earth/Moon ratio 81.3
  Compute();
  ASSERT_EQ(S.km[11], 81.3);
  const double r[3] = {S.X0[11] - S.X0[13], S.Y0[11] - S.Y0[13], S.Z0[11] - S.Z0[13]};
  const double v[3] = {S.VX0[11] - S.VX0[13], S.VY0[11] - S.VY0[13], S.VZ0[11] - S.VZ0[13]};
  const double e[3] = {S.X0[13], S.Y0[13], S.Z0[13]};
  const double m[3] = {S.X0[11], S.Y0[11], S.Z0[11]};
  const double ve[3] = {S.VX0[13], S.VY0[13], S.VZ0[13]};
  const double vm[3] = {S.VX0[11], S.VY0[11], S.VZ0[11]};
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(e[c], -r[c] / 81.3, 1e-9 * std::fabs(r[c]) + 1e-6);
    EXPECT_NEAR(m[c], 80.3 * r[c] / 81.3, 1e-9 * std::fabs(r[c]) + 1e-6);
    EXPECT_NEAR(vm[c], 81.3 * v[c] / 82.3, 1e-12 * std::fabs(v[c]) + 1e-12);
    EXPECT_NEAR(ve[c], -v[c] / 82.3, 1e-12 * std::fabs(v[c]) + 1e-12);
  }
  // Slot 3 is the Earth alone, slot 10 the Moon about the Sun.
  EXPECT_EQ(S.Mass[3], S.Mass[13]);
  EXPECT_DOUBLE_EQ(S.km[3], S.mSol / S.Mass[13]);
  EXPECT_NEAR(S.X0[10] - S.X0[3], S.X0[11] - S.X0[13], 1e-3);

  // Computing again without a new loading gives the same state.
  const double x3 = S.X0[3], vx10 = S.VX0[10], m13 = S.Mass[13];
  Compute();
  EXPECT_EQ(S.X0[3], x3);
  EXPECT_EQ(S.VX0[10], vx10);
  EXPECT_EQ(S.Mass[13], m13);

  // A ratio that another window put into km(3) since is the one split, as it stands.
  S.km[3] = 330000;
  Compute();
  EXPECT_DOUBLE_EQ(S.Mass[13] + S.Mass[11], S.mSol / 330000);
}

TEST_F(Form1Test, InitialStateTakesTheMassRatiosAsTheyStand) {
  Load();
  S.km[3] = 330000;  // as a window with its own mass set leaves it
  Compute();
  EXPECT_DOUBLE_EQ(S.Mass[3], S.mSol / 330000);
}

TEST_F(Form1Test, ZeroMassRatioStopsBeforeAnyStateVector) {
  const double x1 = S.X0[1];
  S.km[4] = 0;
  S.X[1] = 12345;
  test::MessageLog log;
  Compute();
  EXPECT_TRUE(log.Only("Задайте правильно данные", "Orvena7m"));
  EXPECT_EQ(S.X0[1], x1);
  EXPECT_EQ(S.X[1], 12345);
}

TEST_F(Form1Test, CentreOfMassToolsForEverySource) {
  test::MessageLog log;  // Earth-Moon mode is off: no theory message is expected
  f->Command4->click();  // an orbit data file for the file source
  ASSERT_EQ(log.count(), 0u);
  for (QRadioButton* source : {f->Option4, f->Option5, f->Option8, f->Option6, f->Option7}) {
    Choose(source);
    Load();
    if (source != f->Option6 && source != f->Option7) Compute();
    ASSERT_EQ(log.count(), 0u) << source->objectName().toStdString() << " " << log.calls()[0].text;

    f->Command16->click();
    EXPECT_TRUE(Value(f->Option3));
    double scale = 0;
    for (int k = 0; k <= 10; ++k) scale += S.Mass[k] * std::hypot(S.VX0[k], S.VY0[k], S.VZ0[k]);
    double px = 0, py = 0, pz = 0;
    for (int k = 0; k <= 10; ++k) {
      px += S.BodyOn[k] * S.Mass[k] * S.VX0[k];
      py += S.BodyOn[k] * S.Mass[k] * S.VY0[k];
      pz += S.BodyOn[k] * S.Mass[k] * S.VZ0[k];
    }
    EXPECT_LE(std::hypot(px, py, pz), 1e-12 * scale) << source->objectName().toStdString();

    f->Command2->click();
    f->Command15->click();
    EXPECT_EQ(Text(f->Text17), "0");
    EXPECT_EQ(Text(f->Text18), "0");
    EXPECT_EQ(Text(f->Text19), "0");
    double cx = 0, m = 0;
    for (int k = 0; k <= 10; ++k) {
      cx += S.BodyOn[k] * S.Mass[k] * S.X0[k];
      m += S.BodyOn[k] * S.Mass[k];
    }
    EXPECT_NEAR(cx / m, 0, 1e-3);
    SetValue(f->Option2, true);
  }
}

TEST_F(Form1Test, OrbitDataFileRoundTripAndLayout) {
  SetValue(f->Option3, true);
  S.Y[5] = 1500.6;  // written as 2 km: the mask rounds 1.5 up
  S.X[5] = 1500.6;  // written as 1 km: the quotient is truncated
  SetDate("1,5", "1", "1801");
  SetText(f->Text23, "3");
  f->Command4->click();
  std::string text = dir.Read("Dat/Orvena3.dat");
  std::vector<std::string> lines;
  for (size_t a = 0, b; (b = text.find("\r\n", a)) != std::string::npos; a = b + 2)
    lines.push_back(text.substr(a, b - a));
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[0].substr(0, 12), "1500 1 1801 ");
  EXPECT_EQ(lines[1], "mSol / 10^25____gamma * 10^16____Lae");
  EXPECT_EQ(lines[2], "198976 667259 149597870691");
  EXPECT_EQ(lines[3].substr(0, std::string("№ объкта_").size()), "№ объкта_");
  for (int b = 0; b <= 10; ++b) EXPECT_EQ(lines[4 + b].substr(0, 3), Format(b, "00") + " ") << b;
  std::istringstream jupiter(lines[9]);
  std::vector<std::string> items{std::istream_iterator<std::string>(jupiter), {}};
  ASSERT_EQ(items.size(), 15u);
  EXPECT_EQ(items[8], "1");
  EXPECT_EQ(items[9], "2");

  // Keep what was saved, spoil the state, and read it back.
  struct Saved {
    double alfaL, r0, w0, eks, betta, alfaP, alfaU, x, y, z, vx, vy, vz, km;
  } saved[11];
  for (int b = 0; b <= 10; ++b)
    saved[b] = {S.AlfaL[b], S.R0sr[b], S.W0sr[b], S.Eks[b], S.Betta[b], S.AlfaP[b], S.AlfaU[b],
                S.X[b],     S.Y[b],    S.Z[b],    S.VX[b],  S.VY[b],    S.VZ[b],    S.km[b]};
  const double mSol = S.mSol;
  SetDate("5", "6", "1999");
  Choose(f->Option6);
  S.Ipl = 4;
  Load();
  EXPECT_EQ(S.Ipl, 4);  // the file's body numbers leave the selected body alone
  EXPECT_EQ(Text(f->Text32), "1,5");
  EXPECT_EQ(Text(f->Text33), "1");
  EXPECT_EQ(Text(f->Text34), "1801");
  EXPECT_EQ(S.JD0, 2378862.0);
  EXPECT_EQ(S.JDepoch, S.JD0);
  EXPECT_NEAR(S.mSol, mSol, 1e25);
  const double mu = 1e-6, deg = S.kUgol;
  for (int b = 0; b <= 10; ++b) {
    EXPECT_NEAR(S.AlfaL[b] * deg, saved[b].alfaL * deg, mu) << b;
    EXPECT_NEAR(S.R0sr[b], saved[b].r0, 1000) << b;
    EXPECT_NEAR(S.W0sr[b] * S.sekG, saved[b].w0 * S.sekG, mu) << b;
    EXPECT_NEAR(S.Eks[b], saved[b].eks, mu) << b;
    EXPECT_NEAR(S.Betta[b] * deg, saved[b].betta * deg, mu) << b;
    EXPECT_NEAR(S.AlfaP[b] * deg, saved[b].alfaP * deg, mu) << b;
    EXPECT_NEAR(S.AlfaU[b] * deg, saved[b].alfaU * deg, mu) << b;
    EXPECT_NEAR(S.X0[b], saved[b].x, 1000) << b;
    EXPECT_NEAR(S.Y0[b], saved[b].y, 1000) << b;
    EXPECT_NEAR(S.Z0[b], saved[b].z, 1000) << b;
    EXPECT_NEAR(S.VX0[b], saved[b].vx, mu) << b;
    EXPECT_NEAR(S.VY0[b], saved[b].vy, mu) << b;
    EXPECT_NEAR(S.VZ0[b], saved[b].vz, mu) << b;
    EXPECT_NEAR(S.km[b], saved[b].km, mu) << b;
    EXPECT_DOUBLE_EQ(S.Mass[b], S.mSol / S.km[b]) << b;
  }
}

TEST_F(Form1Test, OrbitDataFileErrors) {
  Choose(f->Option6);
  {
    test::MessageLog log;
    SetText(f->Text23, "7");
    Load();
    EXPECT_TRUE(log.Only("Не могу найти файл \\Dat\\Orvena7.dat", "Orvena7m"));
  }
  {
    // A file cut after nine bodies: the read error, and nothing of the file is taken.
    Choose(f->Option8);
    SetText(f->Text23, "1");
    f->Command4->click();
    std::string text = dir.Read("Dat/Orvena1.dat");
    size_t cut = 0;
    for (int i = 0; i < 4 + 9; ++i) cut = text.find("\r\n", cut) + 2;
    dir.Write("Dat/Orvena1.dat", text.substr(0, cut));
    S.Eks[8] = 0.5;
    Choose(f->Option6);
    test::MessageLog log;
    Load();
    EXPECT_TRUE(log.Only("Ошибка чтения данных из файла \\Dat\\Orvena1.dat", "Orvena7m"));
    EXPECT_EQ(S.Eks[8], 0.5);
  }
  for (const char* bad : {"../1", "x"}) {
    auto before = std::distance(std::filesystem::directory_iterator(dir / "Dat"), {});
    SetText(f->Text23, bad);
    {
      test::MessageLog log;
      Load();
      EXPECT_TRUE(log.Only("Задайте правильно данные", "Orvena7m")) << bad;
    }
    {
      test::MessageLog log;
      f->Command4->click();
      EXPECT_TRUE(log.Only("Задайте номер файла", "Orvena7m")) << bad;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "Dat"), {}), before);
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/Orvena1.dat"));
  }
}

// A damaged file, whether its items are shifted, a scaled value overflows or its date cannot be
// converted, gives the read error alone and changes neither the boxes nor the data; the next
// load of a good file goes through without retyping the date.
TEST_F(Form1Test, DamagedOrbitDataFileChangesNothing) {
  SetText(f->Text23, "2");
  f->Command4->click();
  const std::string good = dir.Read("Dat/Orvena2.dat");
  using test::LineDamage;
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"constants, an item more", test::DamageLine(good, 2, LineDamage::ItemMore)},
      {"constants, a decimal comma", test::DamageLine(good, 2, LineDamage::DecimalComma)},
      {"Jupiter, an item less", test::DamageLine(good, 9, LineDamage::ItemLess)},
      {"Mercury, a decimal comma", test::DamageLine(good, 5, LineDamage::DecimalComma)},
      {"tenth body, an item more", test::DamageLine(good, 14, LineDamage::ItemMore)},
      {"mSol * 1e25 overflows", test::ReplaceItem(good, 2, 0, "1e308")},
      {"R0sr * 1000 overflows", test::ReplaceItem(good, 4, 2, "-1e307")},
      {"X * 1000 overflows", test::ReplaceItem(good, 7, 8, "1e308")},
      {"Z * 1000 overflows", test::ReplaceItem(good, 14, 10, "1e306")},
      {"mass ratio 0", test::ReplaceItem(good, 8, 14, "0")},
      {"a year the dates cannot take", test::ReplaceItem(good, 0, 2, "40000")},
  };
  Choose(f->Option6);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("Dat/Orvena1.dat", c.text);
    SetDate("5", "6", "1999");
    SetText(f->Text23, "1");
    S.Eks[8] = 0.5;
    S.X[5] = S.X0[5] = 7e11;
    S.Mass[5] = 1e27;
    S.mSol = 2e30;
    {
      test::MessageLog log;
      Load();
      EXPECT_TRUE(log.Only("Ошибка чтения данных из файла \\Dat\\Orvena1.dat", "Orvena7m"));
    }
    EXPECT_EQ(Text(f->Text32), "5");
    EXPECT_EQ(Text(f->Text33), "6");
    EXPECT_EQ(Text(f->Text34), "1999");
    EXPECT_EQ(S.Year0, 1999);
    EXPECT_EQ(S.Eks[8], 0.5);
    EXPECT_EQ(S.X[5], 7e11);
    EXPECT_EQ(S.X0[5], 7e11);
    EXPECT_EQ(S.Mass[5], 1e27);
    EXPECT_EQ(S.mSol, 2e30);

    SetText(f->Text23, "2");
    test::MessageLog log;
    Load();
    EXPECT_EQ(log.count(), 0u);
    EXPECT_EQ(Text(f->Text34), "1801");
    EXPECT_EQ(S.JD0, 2378862.0);
  }
}

// The file in Windows-1251, with LF or CR LF ends and blanks after the last item, reads
// as the file itself does.
TEST_F(Form1Test, OrbitDataFileInCp1251WithLfReadsAlike) {
  SetText(f->Text23, "2");
  f->Command4->click();
  const std::string good = dir.Read("Dat/Orvena2.dat");
  Choose(f->Option6);
  Load();
  std::vector<double> expected;
  for (int b = 0; b <= 10; ++b)
    for (double v : {S.AlfaL[b], S.R0sr[b], S.W0sr[b], S.X0[b], S.VZ0[b], S.km[b], S.Mass[b]}) expected.push_back(v);
  const double mSol = S.mSol, gamma = S.gamma, lae = S.Lae;
  for (bool crlf : {false, true}) {
    SCOPED_TRACE(crlf);
    dir.Write("Dat/Orvena1.dat", test::AsCp1251LfFile(good, crlf));
    for (int b = 0; b <= 10; ++b) S.AlfaL[b] = S.R0sr[b] = S.W0sr[b] = S.X0[b] = S.VZ0[b] = S.km[b] = S.Mass[b] = 0;
    S.mSol = S.gamma = S.Lae = 0;
    SetDate("5", "6", "1999");
    SetText(f->Text23, "1");
    Load();
    std::vector<double> got;
    for (int b = 0; b <= 10; ++b)
      for (double v : {S.AlfaL[b], S.R0sr[b], S.W0sr[b], S.X0[b], S.VZ0[b], S.km[b], S.Mass[b]}) got.push_back(v);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(S.mSol, mSol);
    EXPECT_EQ(S.gamma, gamma);
    EXPECT_EQ(S.Lae, lae);
    EXPECT_EQ(Text(f->Text34), "1801");
  }
}

TEST_F(Form1Test, ScreenSourceReadsTheGrid) {
  Choose(f->Option7);
  SetText(f->Text25, "2e30");
  SetText(f->Text1[4], "90");
  SetText(f->Text4[4], "0,1");
  const double mass4 = S.Mass[4];
  Load();
  EXPECT_EQ(S.mSol, 2e30);
  EXPECT_DOUBLE_EQ(S.AlfaL[4], 90 / S.kUgol);
  EXPECT_EQ(S.Eks[4], 0.1);
  EXPECT_EQ(S.Mass[4], mass4);  // the orbit grid leaves the masses

  test::MessageLog log;
  SetText(f->Text5[2], "abc");
  Load();
  EXPECT_TRUE(log.Only("Задайте правильно данные", "Orvena7m"));
}

TEST_F(Form1Test, Jpl2TakesTheStateFromTheEphemeris) {
  LinkDe405();
  Choose(f->Option9);
  SetDate("1", "1", "2010");
  Load();
  ASSERT_EQ(S.JDepoch, S.J2000);
  EXPECT_DOUBLE_EQ(S.mSol, 1.98892e30);
  // The state of every body is DE405's at the date in ephemeris time.
  const double jdEt = S.JDet1;
  double x[10], vy[10];
  for (int k = 0; k <= 9; ++k) x[k] = S.X0[k], vy[k] = S.VY0[k];
  S.JD = jdEt;
  LoadDE405Block();
  for (int k = 0; k <= 9; ++k) {
    DE405Interpolate(k, 1);
    EXPECT_EQ(x[k], S.X[k]) << k;
    EXPECT_EQ(vy[k], S.VY[k]) << k;
  }
  EXPECT_EQ(S.X0[10], 7555444333222.0);
  EXPECT_EQ(S.VY0[10], 4333.0);

  // A date the ephemeris does not serve ends the loading with the reader's message.
  SetDate("1", "1", "1500");
  test::MessageLog log;
  const double x3 = S.X0[3];
  Load();
  EXPECT_TRUE(log.Only("В файлах DE405 нет такой даты", "Orvena7m"));
  EXPECT_EQ(S.X0[3], x3);

  // A date whose file is not in the folder: the message names the file.
  SetDate("1", "1", "1969");
  log.clear();
  Load();
  EXPECT_TRUE(log.Only("Не могу найти файл \\JPL\\ascp1960.405", "Orvena7m"));
  EXPECT_EQ(S.X0[3], x3);
}

TEST_F(Form1Test, Jpl2InEarthMoonMode) {
  LinkDe405();
  SetValue(f->Check3, 1);
  Choose(f->Option9);
  SetDate("1", "1", "2010");
  test::MessageLog log;
  Load();
  EXPECT_TRUE(log.Only("Для расчета параметров неоскулирующей \nорбиты Луны использована теория Qel0 ", "Orvena7"));
  // The Moon stands at DE405's geocentric vector r from the Earth, and the Earth at
  // -r m/M from DE405's Earth-Moon barycentre (the positions are split with the ratio m/M).
  const double earth = S.X0[3], moon = S.X0[10];
  S.JD = S.JDet1;
  LoadDE405Block();
  DE405Interpolate(11, 1);
  const double r = S.X[11];
  DE405Interpolate(3, 1);
  EXPECT_NEAR(moon - earth, r, 1e-3);
  EXPECT_NEAR(earth, S.X[3] - r / 81.300585, 1e-3);
}

// The loading closes the DE405 file it read, and the state says so: the file number is free
// for another window's file, which a later positioning must leave alone.
TEST_F(Form1Test, Jpl2LoadingLeavesItsDe405FileClosed) {
  LinkDe405();
  Choose(f->Option9);
  for (const char* year : {"2010", "1500"}) {  // a date served, and one refused after an open file
    SCOPED_TRACE(year);
    S.JD = 2455000.5;
    LoadDE405Block();
    ASSERT_EQ(S.FileState, 10);
    SetDate("1", "1", year);
    test::MessageLog log;
    Load();
    EXPECT_EQ(S.FileState, 0);
    EXPECT_FALSE(IsFileOpen(S.De405FileNo));

    // Another window's file takes the number the ephemeris had.
    dir.Write("Dat/other.txt", "1 2 3\r\n");
    const int16_t other = FreeFile();
    EXPECT_EQ(other, S.De405FileNo);
    OpenForInput(other, dir / "Dat/other.txt");
    Form<Form24>();
    SetText(ControlOf<QLineEdit>("Form24", "Text9"), "2012");
    ControlOf<QPushButton>("Form24", "Command1")->click();
    EXPECT_TRUE(IsFileOpen(other));
    EXPECT_EQ(InputFile(other).InputNumber(), 1);
    EXPECT_NE(Text(ControlOf<QLineEdit>("Form24", "Text1")), "Text1");  // the date was served
    Unload<Form24>();
    CloseFile(other);
  }
}

TEST_F(Form1Test, BodySelection) {
  SetValue(f->Check2[3], 0);
  EXPECT_EQ(S.BodyOn[3], 0);
  EXPECT_EQ(S.NChecked, 9);
  for (int i = 0; i <= 10; ++i) {
    EXPECT_EQ(S.PairOn[3][i], 0);
    EXPECT_EQ(S.PairOn[i][3], 0);
  }
  EXPECT_FALSE(f->Option1[3]->isEnabled());
  SetValue(f->Check2[3], 1);

  SetValue(f->Check3, 1);
  EXPECT_EQ(Caption(f->Check2[10]), "Луна");
  EXPECT_EQ(Caption(f->Option1[10]), "Луна");
  EXPECT_EQ(S.NChecked, 11);
  EXPECT_FALSE(f->Option1[3]->isEnabled());
  EXPECT_TRUE(f->Option1[10]->isEnabled());
  SetValue(f->Check3, 0);
  EXPECT_EQ(Caption(f->Check2[10]), "Ксена");
  EXPECT_EQ(Value(f->Check2[10]), 0);
  EXPECT_EQ(S.NChecked, 10);
  EXPECT_TRUE(f->Option1[3]->isEnabled());
  EXPECT_FALSE(f->Option1[0]->isEnabled());
}

}  // namespace
}  // namespace orv
