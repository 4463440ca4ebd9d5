// The blocks of a pass and of the run start that carry state from step to step: pair
// kinematics, orbit measurement, energy sums, result files and the test-mode criterion.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

#include "core/state.h"
#include "platform/datatext.h"
#include "platform/errors.h"
#include "platform/events.h"
#include "platform/numtext.h"
#include "sim_fixture.h"
#include "simulator/energy.h"
#include "simulator/force_law.h"
#include "simulator/result_files.h"
#include "simulator/run.h"
#include "simulator/run_start.h"
#include "simulator/test_mode.h"
#include "support/test_support.h"

namespace orv {
namespace {

using test::BareSystem;
using test::PairOnBoth;
using test::Place;

class RecordingView : public RunView {
 public:
  void SetBox(int textNo, const std::string& text) override { boxes[textNo] = text; }
  void PlotPoint(float, float, Rgb) override { ++points; }
  void PlotCircle(float, float, float, Rgb) override { ++circles; }
  void PrintAt(double, double, const std::string& text) override { printed.push_back(text); }
  std::map<int, std::string> boxes;
  std::vector<std::string> printed;
  int points = 0, circles = 0;
};

TEST(PairKinematics, FirstPassQuotientsAndAChangedStep) {
  BareSystem();
  Place(0, 0, 0, 0);
  Place(1, 6e10, 0, 0, 1e4, 0, 0);  // the receiver recedes along the line
  PairOnBoth(0, 1);
  S.kodPgr = KodPgrOf(ForceLaw::Weber);
  S.CurrentStep = S.BaseStep0 = 3600;
  PairKinematics();
  // dV20 = 0 at the start: the quotient is the projection over one step, and the projection
  // carried to the middle of the next step is 1.5 times the end-of-step one.
  EXPECT_DOUBLE_EQ(S.dV20[0][1], 1e4);
  EXPECT_DOUBLE_EQ(S.AV20[0][1], 1e4 / 3600);
  EXPECT_DOUBLE_EQ(S.dV2[0][1], 1.5e4);
  EXPECT_DOUBLE_EQ(S.dRdt[0][1], 1.5e4);
  EXPECT_DOUBLE_EQ(S.Alfa12[0][1], 2 * S.Pi);

  const double dAV2 = S.dAV2[0][1];
  S.CurrentStep = 360;  // entering a passage window
  Place(1, 6e10, 0, 0, 2e4, 0, 0);
  PairKinematics();
  EXPECT_EQ(S.dAV2[0][1], dAV2);
  EXPECT_DOUBLE_EQ(S.dV20[0][1], 2e4);
  EXPECT_EQ(S.BaseStep0, 360);

  S.kodPgr = KodPgrOf(ForceLaw::Newton);
  S.CurrentStep = 60;
  Place(1, 6e10, 0, 0, 3e4, 0, 0);
  PairKinematics();
  EXPECT_EQ(S.BaseStep0, 360);
  EXPECT_DOUBLE_EQ(S.dV20[0][1], 2e4);
}

TEST(PassOrigin, CentreOfMassOrTheSunPlacedFromIt) {
  BareSystem();
  for (int b = 0; b <= 10; ++b) {
    Place(b, 1e11 * (b + 1), -2e10 * b, 3e9 * b, 100.0 * b, -40.0 * b, 7.0);
    S.BodyOn[b] = b != 4;
    S.Msys += S.BodyOn[b] * S.Mass[b];
  }
  PassOptions o;
  o.cmOrigin = true;  // wins over the Sun
  for (int mode : {1, 0}) {
    S.ModelMode = static_cast<int16_t>(mode);
    const int last = mode == 1 ? 10 : 9;
    double m = 0, before = 0;
    for (int b = 0; b <= last; ++b) m += S.BodyOn[b] * S.Mass[b];
    for (int b = 0; b <= last; ++b) before += S.BodyOn[b] * S.Mass[b] * S.X[b];
    S.Msys = m;
    const double x10 = S.X[10];
    ApplyPassOrigin(o);
    double after = 0, scale = 0;
    for (int b = 0; b <= last; ++b) {
      after += S.BodyOn[b] * S.Mass[b] * S.X[b];
      scale += S.BodyOn[b] * S.Mass[b] * std::fabs(S.X[b]);
    }
    EXPECT_LT(std::fabs(after), 1e-14 * scale) << mode;
    EXPECT_DOUBLE_EQ(S.X[10], x10 - before / m);
    EXPECT_EQ(S.StateVector[10], S.X[10]);
    EXPECT_EQ(S.StateVector[66], before / m);
  }

  // With kodSun the Sun is put where the centre of mass rests at the origin.
  S.kodSun = 1;
  ApplyPassOrigin(o);
  double p = 0, mx = 0;
  for (int b = 0; b <= 10; ++b) {
    const double w = b == 0 ? S.Mass[0] : S.BodyOn[b] * S.Mass[b];
    p += w * S.VX[b];
    mx += w * S.Y[b];
  }
  EXPECT_NEAR(p, 0, 1e-15 * S.Mass[0] * 1e3);
  EXPECT_NEAR(mx, 0, 1e-15 * S.Mass[0] * 1e11);
  EXPECT_EQ(S.StateVector[33], S.VX[0]);
}

TEST(RunStart, BackwardsEveryVelocityTurnsWithTheSystemsOwn) {
  BareSystem();
  S.X0[3] = 1.5e11;
  S.VX0[3] = 1000;
  S.VXsys = 20;  // km/s
  S.TimeDirection = -1;
  InitialStateOfBodies();
  EXPECT_EQ(S.VX[3], -21000);
  EXPECT_EQ(S.VX[0], -20000);
  EXPECT_EQ(S.Xsled[3], 1.5e11);
  EXPECT_EQ(S.dX12[0][3], 1.5e11);

  // Five light-hours at the speed of light are five hour-long steps; faster gravity needs
  // fewer, but never less than two.
  S.BaseStep = 3600;
  S.Vgr = S.Vsv;
  AllocateDx3History();
  EXPECT_EQ(S.TraceLength, 5);
  EXPECT_EQ(S.Xhist(2, 3), 1.5e11 + 2 * 3600 * 21000.0);
  S.Vgr = 10 * S.Vsv;
  AllocateDx3History();
  EXPECT_EQ(S.TraceLength, 2);
  EXPECT_EQ(S.Xhist.Rows(), 3u);
}

// Each sample of the history moves every body's samples one place back and takes the bodies'
// positions as sample 0, once the integration time has advanced a history step since the last;
// arrays that are not those of the run's bodies and samples are sampled element by element,
// failing where an element lies outside them.
TEST(Dx3History, EachSampleMovesThePastOnePlaceBack) {
  struct Case {
    const char* name;
    int nt;            // the highest body number
    std::size_t rows;  // samples the arrays hold
    bool fails;
  } const cases[] = {
      {"the run's arrays", 10, 5, false},
      {"bodies 0 to 9 alone", 9, 5, false},
      {"arrays of another length", 10, 7, false},
      {"arrays never made", 10, 0, true},
  };
  for (const Case& c : cases) {
    BareSystem();
    S.NT = static_cast<int16_t>(c.nt);
    S.kodDX = 3;
    S.TraceLength = 4;
    S.BaseStep = 3600;
    for (auto* h : {&S.Xhist, &S.Yhist, &S.Zhist}) h->Resize(c.rows, c.rows ? 11 : 0);
    for (std::size_t j = 0; j < c.rows; ++j)
      for (int b = 0; b <= 10; ++b) S.Xhist(j, b) = S.Yhist(j, b) = S.Zhist(j, b) = -1.0 - j - 100.0 * b;
    if (c.fails) {
      S.Tint = 3600;
      EXPECT_THROW(SampleDx3History(), VbError) << c.name;
      continue;
    }
    int samples = 0;
    for (int pass = 1; pass <= 10; ++pass) {
      S.Tint = 2400.0 * pass;  // a sample at every pass but every third
      for (int b = 0; b <= 10; ++b) S.X[b] = S.Y[b] = S.Z[b] = 1000.0 * pass + b;
      SampleDx3History();
      if (pass % 3 != 1) ++samples;
      EXPECT_EQ(S.tSample, 3600.0 * samples) << c.name << ", pass " << pass;
    }
    ASSERT_EQ(samples, 6) << c.name;
    // The passes that sampled: 2, 3, 5, 6, 8, 9 (the clock passes 3600, 7200, ... at them).
    const int sampled[] = {9, 8, 6, 5, 3, 2};
    for (int b = 0; b <= 10; ++b) {
      for (int j = 0; j <= 4; ++j) {
        const double expected = b <= c.nt ? 1000.0 * sampled[j] + b : -1.0 - j - 100.0 * b;
        EXPECT_EQ(S.Xhist(j, b), expected) << c.name << ", body " << b << ", sample " << j;
        EXPECT_EQ(S.Yhist(j, b), expected) << c.name << ", body " << b << ", sample " << j;
        EXPECT_EQ(S.Zhist(j, b), expected) << c.name << ", body " << b << ", sample " << j;
      }
      // Samples past TraceLength stay as they were.
      for (std::size_t j = 5; j < c.rows; ++j) EXPECT_EQ(S.Xhist(j, b), -1.0 - j - 100.0 * b) << c.name;
    }
  }
}

TEST(OrbitMeasurement, StartWindowsAreWrappedOnce) {
  BareSystem();
  S.AlfaPpl = 350;
  S.AlfaUpl = 0.5;
  S.dAlfa = 1;
  PassageWindowsAtStart();
  EXPECT_DOUBLE_EQ(S.AlfaPmax, 35);
  EXPECT_DOUBLE_EQ(S.AlfaPmin, 305);
  EXPECT_DOUBLE_EQ(S.AlfaAmax, 215);
  EXPECT_DOUBLE_EQ(S.AlfaAmin, 125);
  EXPECT_DOUBLE_EQ(S.AlfaUmin, 359.5);
  EXPECT_DOUBLE_EQ(S.AlfaUmax, 1.5);
  EXPECT_DOUBLE_EQ(S.AlfaU2min, 179.5);
  EXPECT_DOUBLE_EQ(S.AlfaU2max, 181.5);
}

class Measurement : public ::testing::Test {
 protected:
  void SetUp() override {
    BareSystem();
    S.Ipl = 1;
    Place(0, 0, 0, 0);
    S.BaseStep = 3600;
    S.CurrentStep = 3600;
    S.StepDivisor = 1000;
    S.dAlfa = 1;
    S.RplPrev = 1e99;
    // Windows far from where the tests put the body.
    S.AlfaUmax = 201, S.AlfaUmin = 199, S.AlfaU2max = 211, S.AlfaU2min = 209;
    S.AlfaPmax = 122, S.AlfaPmin = 32, S.AlfaAmax = 302, S.AlfaAmin = 212;
    S.MK = 1e6;
    o.sunOrigin = true;
  }
  // The tracked body at ecliptic longitude and latitude (degrees) and distance r from the Sun.
  void Pass(double lon, double lat, double r) {
    const double l = lon / S.kUgol, b = lat / S.kUgol;
    Place(1, r * std::cos(b) * std::cos(l), r * std::cos(b) * std::sin(l), r * std::sin(b));
    MeasureTrackedOrbit(o, view);
    S.Tint += S.CurrentStep;
  }
  PassOptions o;
  RecordingView view;
};

TEST_F(Measurement, NodeAcrossLongitudeZeroIsNotTakenForItsOpposite) {
  S.AlfaEclip[1] = 359.5;
  S.Zpl0 = -1;
  S.JD = 2451545.0;
  Pass(0.1, 0.01, 5e10);
  EXPECT_NEAR(S.AlfaUpl, -0.2, 1e-9);
  EXPECT_NEAR(S.AlfaUmax, 0.8, 1e-9);
  EXPECT_NEAR(S.AlfaUmin, 358.8, 1e-9);
  EXPECT_EQ(S.NodePassed, 1);
  EXPECT_EQ(view.boxes[33], "2000");
  EXPECT_EQ(view.boxes[31], "1,5");
  EXPECT_EQ(view.boxes[24].substr(0, 8), "-0,19999");  // cut, not rounded, after six decimals
  // A crossing of longitude 0 also restarts the revolution clock.
  EXPECT_EQ(S.tPass, 0);
}

TEST_F(Measurement, PerihelionWindowDividesTheStepAndTakesThePassageAfterTheMinimum) {
  S.AlfaEclip[1] = 65;
  const struct {
    double lon, r;
    int state;
    double step;
  } passes[] = {
      {70, 5.0e10, 1, 3.6},  {75, 4.9e10, 1, 3.6},
      {80, 4.85e10, 1, 3.6}, {85, 4.9e10, 2, 3.6},  // distance grows again: the passage
      {83, 5.0e10, 2, 3600},                        // still inside the re-centred window
      {90, 5.1e10, 0, 3600},
  };
  for (const auto& p : passes) {
    Pass(p.lon, 0, p.r);
    EXPECT_EQ(S.WindowState, p.state) << p.lon;
    EXPECT_DOUBLE_EQ(S.CurrentStep, p.step) << p.lon;
  }
  // In the ecliptic plane the passage longitude is the perihelion: it becomes the reference.
  EXPECT_DOUBLE_EQ(S.AlfaPpl, 82.5);
  EXPECT_DOUBLE_EQ(S.AlfaPpl0, 82.5);
  EXPECT_DOUBLE_EQ(S.Lmin, 4.85e10);
  EXPECT_EQ(S.RevolutionCount, 1);
  EXPECT_DOUBLE_EQ(S.AlfaPmax, 83.5);
  EXPECT_DOUBLE_EQ(S.AlfaPmin, 81.5);
  EXPECT_EQ(view.boxes[34], "1");
  EXPECT_EQ(view.boxes[3], "82,5");
}

TEST(ResultFiles, LongitudesMoveByWholeTurnsNextToTheTheory) {
  const struct {
    double theory, measured, expected;
  } cases[] = {{350, 10, 370}, {10, 355, -5}, {-10, 350, -10}, {725, 3, 723}, {0, 359, 359}, {-370, 5, -355}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(UnwrapLongitude(c.theory, c.measured), c.expected) << c.theory;
}

TEST(ResultFiles, CapacityOfTheSeriesFile) {
  BareSystem();
  S.Year0 = 1801;
  S.YearEnd = 2000;
  S.Plast = 87.96926;
  S.IplDat = 1;
  S.BaseStep = 3600;
  S.NC0 = 1000;
  EXPECT_EQ(SeriesCapacity(false), static_cast<int32_t>(3 * 199 * 365.25 / 87.96926));
  EXPECT_EQ(SeriesCapacity(true), static_cast<int32_t>(1.1 * 199 * 365.25 * 24 * 3600 / 3600 / 1000));
  S.IplDat = 3;
  EXPECT_EQ(SeriesCapacity(false), 32000);
  S.NC0 = 0;
  EXPECT_THROW(SeriesCapacity(true), VbError);
}

class ResultFileText : public ::testing::Test {
 protected:
  void SetUp() override {
    BareSystem();
    previous_ = SetClockSeam({nullptr, nullptr, [] { return CalendarDay{2024, 3, 7}; }, [](int) {}});
    S.FileNo = 3;
    S.IplDat = S.Ipl = 1;
    S.NChecked = 2;
    S.Day0 = 1.5;
    S.Month0 = 1;
    S.Year0 = 1801;
    S.BaseStep = 3600;
    S.StepDivisor = 1000;
    S.dAlfa = 1;
    S.kodDX = 2;
    S.kodPgr = KodPgrOf(ForceLaw::LienardWiechert);
    S.RetardOn = 1;
    S.Vgr = 2 * S.Vsv;
    S.VXsys = 20;
    S.kPgr1 = 0.5;
    S.ModelLabel = "Классика  Qel0";
    S.JD0 = 2378862.0;
    S.RecordCount = 2;
    S.ModelMode = 1;
  }
  void TearDown() override { SetClockSeam(previous_); }
  std::vector<std::string> Lines(const std::string& rel) {
    std::vector<std::string> lines;
    std::istringstream in(dir.Read(rel));
    for (std::string l; std::getline(in, l);) {
      EXPECT_FALSE(l.empty() || l.back() != '\r') << "line without CR LF";
      if (!l.empty()) l.pop_back();
      lines.push_back(l);
    }
    return lines;
  }
  test::TempProgramFolder dir;
  ClockSeam previous_;
  RecordingView view;
};

TEST_F(ResultFileText, SeriesHeaderAndRecordsAsTheReadersExpectThem) {
  std::filesystem::create_directories(dir / "Plan0/Txt1");
  HeaderOptions h;
  h.writeSeries = true;
  WriteResultHeaders(h, view);
  EXPECT_EQ(S.ResultFilePath, "\\Plan0\\Txt1\\Orvena1Ras3.txt");
  std::vector<std::string> l = Lines("Plan0/Txt1/Orvena1Ras3.txt");
  ASSERT_EQ(l.size(), 5u);
  EXPECT_EQ(l[0],
            "эксперимент № 3 для объекта № 1 из 2 от 07.03.2024 плоскость эклиптики в эпоху J2000 начало "
            "01,50.01.1801");
  EXPECT_EQ(l[1],
            "шаг решения 3600 сек  уменьшен у перигелия в 1000 раз     dAlfa= 1   kodBary= 0   kodMoon= 0"
            "   kodDX= 2   kodPgr= 5   kodOTO=  0   kodSun=  0");
  EXPECT_EQ(l[2].substr(0, l[2].find("  m2=")),
            "Классика  Qel0    VXsys=  20   VYsys= 0   VZsys= 0   Vgr= 2 Vsv   k1= 0,5  k2= 0");
  EXPECT_EQ(l[3],
            " № замера     прошло дней   перигелий     восхождение     наклон   эксцентриситет    полуось"
            "     угл.скорость");
  EXPECT_EQ(l[4], "2 237886200");
  ASSERT_EQ(view.printed.size(), 2u);
  EXPECT_EQ(view.printed[0], "Классика  Qel0   План №  0   Эксперимент №  3   kodDX=  2   kodPgr=  5   kodOTO=  0");

  // A record at a passage: Mercury's theory perihelion is near 77 degrees, so 10 stays 10.
  S.RevolutionCount = 3;
  S.T = 100 * 86400.0 + 1;
  S.AlfaPpl = 10;
  S.AlfaUpl = 48.5;
  S.BettaPl = 7 / S.kUgol;
  S.EksPl = 0.2056;
  S.Rsr[1] = 57909175678.9;
  S.Plast = 87.96926;
  S.JD = 123;
  for (int n = 0; n < 3; ++n) AppendParameterRecord(false);
  EXPECT_EQ(S.JD, 123);  // the run's date is not the record's
  l = Lines("Plan0/Txt1/Orvena1Ras3.txt");
  ASSERT_EQ(l.size(), 8u);
  EXPECT_EQ(l[5], "3 10000 1000000000 4850000000 700000000 20560000 5790917567 " +
                      Format(Fix(100 * 1e6 * 2 * S.Pi * 36525 / 87.96926), "0"));
  // Three records outgrew the capacity of 2: line 5 was raised with them.
  std::istringstream line5(l[4]);
  int capacity = 0;
  line5 >> capacity;
  EXPECT_GE(capacity, 3);
  EXPECT_EQ(l[4].substr(l[4].find(' ')), " 237886200");
  EXPECT_EQ(l[7], l[5]);
}

TEST_F(ResultFileText, CoordinateFileAndEnergyRecords) {
  HeaderOptions h;
  h.writeSeries = true;
  h.energy = true;
  h.writeXyz = true;
  S.ModelMode = 0;
  S.ResultFilePath = ImitatorSeriesPath("JPL");
  S.E0sys = 2e33;
  S.MKD0sys = -4e38;
  S.EK0sys = 1e33;
  WriteResultHeaders(h, view);
  std::vector<std::string> series = Lines("JPL/Orvena1Nab.txt");
  EXPECT_NE(series[0].find(" E0sys= 2E+33 MKD0sys= -4E+38"), std::string::npos) << series[0];
  EXPECT_EQ(series[3], " № замера     прошло дней          dEsys %       dMKDsys %      dEKsys %");
  S.Esys = 2.002e33;  // +0.1 %
  S.MKDsys = -4e38;
  S.EKsys = 0.5e33;  // -50 %
  S.T = -86400;
  AppendParameterRecord(true);
  series = Lines("JPL/Orvena1Nab.txt");
  EXPECT_EQ(series.back(), "0 -100 10000000 0 -5000000000 0 0 0");

  std::vector<std::string> xyz = Lines("Dat/Orvena1XYZ3.txt");
  ASSERT_EQ(xyz.size(), 5u);
  EXPECT_EQ(xyz[4], "");
  EXPECT_EQ(xyz[1],
            "шаг решения 3600 сек  уменьшен у перигелия в 1000 раз     dAlfa= 1   kodBary= 0   kodMoon=  0"
            "   kodDX=  2   kodPgr=  5");
  S.CalDay = 1.5;
  S.CalMonth = 1;
  S.CalYear = 1801;
  S.T = 12345600;
  Place(1, -1.5e12, 2.25e11, 0, -45678.9, 1, 0);
  S.Rpl = 6e10;
  S.Vpl = 45679;
  S.Esys = -3.5e33;
  S.MKDsys = 0;
  AppendXyzRecord();
  xyz = Lines("Dat/Orvena1XYZ3.txt");
  EXPECT_EQ(xyz.back(),
            "01,500.01.1801____T= 000000012,346____X= -001500000,000____Y= 000225000,000____Z= 000000000,000"
            "____Rpl= 000060000,000____VX= -0045678,900____VY= 0000001,000____VZ= 0000000,000____Vpl= 0045679,000"
            "____Esys= -000003500,000____MKDsys= 000000000,000");
}

TEST_F(ResultFileText, NabPlanOfATestSeries) {
  S.TestMode = 1;
  S.FactorCount = 2;
  S.RunCount = 10;
  S.ZeroLevel[1] = 100;
  S.VariationInterval[1] = 20;
  S.ZeroLevel[2] = 1.5;
  S.VariationInterval[2] = 0.25;
  S.kmRef5 = 1047.3486;
  S.kmRef2 = 408523.71;
  HeaderOptions h;
  h.writeSeries = true;
  h.roto = true;
  WriteResultHeaders(h, view);
  EXPECT_EQ(S.ResultFilePath, "\\Dat\\NabPlan2.txt");
  // Experiment 4 at the reference point, experiment 5 with the first factor 10 % off it.
  // Experiment 6 has factors 1, 4 and 5 off; its sum, added onto the stored value in six
  // steps, lands a last bit below 0.855, which the file still holds as 855000.
  const double ref[8] = {0, 100, 100, 100, 100, 1, 1047.3486, 408523.71};
  for (int f = 1; f <= 7; ++f) S.PlanValues[f][4] = S.PlanValues[f][5] = S.PlanValues[f][6] = ref[f];
  S.PlanValues[1][5] = 110;
  S.PlanValues[1][6] = 95;
  S.PlanValues[4][6] = 95;
  S.PlanValues[5][6] = 0.5;
  for (int u : {4, 5, 6}) {
    S.CurrentRun = static_cast<int16_t>(u);
    RunTestExperiment();
  }
  EXPECT_EQ(S.Yexp[4], 0);
  EXPECT_NEAR(S.Yexp[5], 0.11, 1e-15);
  double y6 = 0.05 + 0.0 + 0.0;
  y6 = y6 + 0.05 + 0.5;
  y6 = y6 + 0.0 + 0.0;
  y6 = y6 + 0.05 * 0.05 + 0.0 + 0.0;
  y6 = y6 + 0.05 * 0.05 + 0.5 * 0.5;
  y6 = y6 + 0.0 + 0.0;
  EXPECT_EQ(S.Yexp[6], y6);
  EXPECT_EQ(S.NabPlanHeaderMark, 88);
  const std::vector<std::string> l = Lines("Dat/NabPlan2.txt");
  const std::vector<std::string> expected = {
      "эксперименты выполненные на форме 2 по тесту для  2 факторного   Roto   плана ",
      "2 10 0",
      "100000000 20000000",
      "1500000 250000",
      "   ",
      "4 0",
      "5 110000",
      "6 855000"};
  EXPECT_EQ(l, expected);
}

TEST(Energy, StartSumsOfTheTickedBodiesAndTheCentreOfMass) {
  BareSystem();
  S.ModelMode = 1;
  S.Mass[0] = 2e30;
  S.Mass[1] = 4e24;
  S.Mass[2] = 6e24;
  Place(0, 1e9, 0, 0, 0, 10, 0);
  Place(1, 1e9 + 1e11, 0, 0, 0, 3e4, 0);
  Place(2, 1e9, -2e11, 0, 2e4, 0, 0);
  PairOnBoth(0, 1);
  PairOnBoth(0, 2);
  S.PairOn[1][2] = S.PairOn[2][1] = 1;
  RecordingView view;
  EnergyAtStart(false, view);
  const double m0 = 2e30, m1 = 4e24, m2 = 6e24;
  EXPECT_DOUBLE_EQ(S.Msys, m0 + m1 + m2);
  EXPECT_DOUBLE_EQ(S.EK0sys, (m0 * 100 + m1 * 9e8 + m2 * 4e8) / 2);
  EXPECT_DOUBLE_EQ(S.E0sys, S.EK0sys);
  // About the Sun: m1 (3e4 - 10) 1e11 - m2 (2e4 (-2e11))... with relative velocities.
  EXPECT_DOUBLE_EQ(S.MKD0sys, m1 * ((3e4 - 10) * 1e11) + m2 * ((0 - 10) * 0 - 2e4 * (-2e11)));
  EXPECT_DOUBLE_EQ(S.X[14], (m0 * 1e9 + m1 * (1e9 + 1e11) + m2 * 1e9) / (m0 + m1 + m2));
  EXPECT_DOUBLE_EQ(S.R0body[2], 2e11);
  EXPECT_EQ(S.StateVector[45], 3e4);
  EXPECT_TRUE(view.printed.empty());

  // With the refinement the planets' mutual potential enters once per pair.
  S.kodCM = 1;
  EnergyAtStart(true, view);
  const double r12 = std::hypot(1e11, 2e11);
  EXPECT_NEAR(S.E0sys, S.EK0sys - S.gamma * m1 * m2 / r12, 1e-15 * S.EK0sys);
  EXPECT_EQ(view.printed.size(), 4u);

  // The Sun switched off: out of the mass and kinetic energy.
  S.kodCM = 0;
  S.BodyOn[0] = 0;
  EnergyAtStart(false, view);
  EXPECT_DOUBLE_EQ(S.Msys, m1 + m2);
}

TEST(Energy, DriftsAtAnOutputPoint) {
  BareSystem();
  S.ModelMode = 1;
  Place(0, 0, 0, 0);
  Place(1, 6e10, 0, 0, 0, 4.7e4, 0);
  PairOnBoth(0, 1);
  S.MT = S.Mx = 100;
  RecordingView view;
  EnergyAtStart(true, view);
  EnergyOptions o;
  o.energy = true;
  EnergyAtOutputPoint(o, view);
  EXPECT_EQ(S.dEsys, 0);
  EXPECT_EQ(S.dMKDsys, 0);
  EXPECT_EQ(view.circles, 2);
  EXPECT_EQ(view.boxes[19], "0");

  // Outward at the same speed: the potential energy grew by G m0 m1 (1/r0 - 1/r).
  Place(1, 9e10, 0, 0, 0, 4.7e4, 0);
  EnergyAtOutputPoint(o, view);
  const double de = S.gamma * S.Mass[0] * S.Mass[1] * (1 / 6e10 - 1 / 9e10);
  EXPECT_NEAR(S.dEsys, de * 100 / S.E0sys, 1e-12);
  EXPECT_NEAR(S.dMKDsys, 50, 1e-9);

  // A single moving body has no angular momentum about itself: the drift cannot be taken.
  Place(1, 6e10, 0, 0, 4.7e4, 0, 0);
  EnergyAtStart(true, view);
  EXPECT_THROW(EnergyAtOutputPoint(o, view), VbError);
}

}  // namespace
}  // namespace orv
