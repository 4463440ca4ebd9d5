// Parameters of the two-body problem: from the theory Qel0 or a Pulsar file, stored in a
// Pulsar file, and turned into the initial state of both bodies.
#include <cmath>
#include <memory>
#include <string>

#include "core/angles.h"
#include "core/kepler.h"
#include "core/masses.h"
#include "core/state.h"
#include "core/theories.h"
#include "gravtest/twobody.h"
#include "platform/datatext.h"
#include "platform/errors.h"
#include "platform/numtext.h"
#include "platform/stages.h"

namespace orv {

namespace {

// Fills the form with two-body parameters, either from a numbered Pulsar file or from the theory's
// elements for a chosen body, and writes the form back to such a file. It also turns the form into
// initial positions and velocities of m1 (slot 11) and m2 (slot 0, with its mass in slot 13).
// Loading and saving run each stage under a Stages handler with its own message, reading or
// writing one record of seven numbers after a title line and a blank line. SetTwoBodyInitialState
// stores both bodies through StateToInitial, draws them and their centre of mass, and prints the
// effective mass and the analytic period.
constexpr const char* kTitleFiles = "Orvena7m";
constexpr const char* kTitleState = "Orvena7mm";
constexpr const char* kPulsarTitle =
    "km1= 1000000*m1 / mSol_____km2= 1000000*m2 / mSol___1000000*Eks___1000000*AlfaP град___1000000*Betta "
    "град___Rsr м___1000000*P0i сек";

constexpr int kM1 = 11;  // slot of m1
constexpr int kM2 = 0;   // slot of m2's position and velocity
constexpr int kM2Mass = 13;

std::string Cut(double x, double scale) { return CStr(Fix(scale * x) / scale); }

}  // namespace

// The file for number n is Dat/Pulsar<n>.dat.
DataPath PulsarPath(int16_t n) { return DataPath{"Dat", "Pulsar" + std::to_string(n) + ".dat"}; }

void LoadTwoBodyParameters(FormBoxes& w, bool fromFile, bool fromTheory) {
  // mSol is taken from slot 0 only after the theory's masses have been set.
  SetMassesQel0();
  S.mSol = S.Mass[0];
  Stages handler(kTitleFiles);
  if (fromFile) {
    int16_t n = 0;
    std::unique_ptr<DataTextReader> reader;
    handler.Run("Задайте правильно данные", [&] {
      // The file number comes from Text2 and is kept in FileNo.
      n = WholeNumberPart(w.Box("Text2"));
      S.FileNo = n;
    });
    handler.Run([&] { return "Не могу найти файл " + PulsarPath(n).Display(); },
                [&] { reader = std::make_unique<DataTextReader>(PulsarPath(n).Full()); });
    handler.Run([&] { return "Ошибка чтения данных из файла " + PulsarPath(n).Display(); },
                [&] {
                  reader->LineInput();  // the title, whatever it says
                  reader->LineInput();  // the blank line
                  // Straight into the variables, as the file has them: each number read
                  // stays even when a later one fails. The seven make up one record.
                  reader->InputRecord([&] {
                    S.km[kM1] = reader->InputNumber();
                    S.km[kM2Mass] = reader->InputNumber();
                    S.Eks[kM1] = reader->InputNumber();
                    S.AlfaP[kM1] = reader->InputNumber();
                    S.Betta[kM1] = reader->InputNumber();
                    S.R0sr[kM1] = reader->InputNumber();
                    S.BaseStep = reader->InputNumber();
                  });
                });
    // The reader is closed before the form is filled.
    reader.reset();
    // The stored numbers are divided by 1000000 for the form. The node is set to 0 because the
    // record holds none, and the period boxes are cleared.
    handler.Run("Задайте правильно данные", [&] {
      const double mk = 1000000;
      w.SetBox("Text4", CStr(S.km[kM1] / mk));
      w.SetBox("Text5", CStr(S.km[kM2Mass] / mk));
      w.SetBox("Text7", CStr(S.Eks[kM1] / mk));
      w.SetBox("Text10", CStr(S.R0sr[kM1] / mk));
      w.SetBox("Text8", CStr(S.AlfaP[kM1] / mk));
      w.SetBox("Text9", "0");
      w.SetBox("Text37", CStr(S.Betta[kM1] / mk));
      w.SetBox("Text22", CStr(S.BaseStep / mk));
      w.SetBox("Text40", "0");
      w.SetBox("Text13", "0");
    });
  }
  if (fromTheory) {
    handler.Run("Задайте правильно данные", [&] {
      // For body 11 the companion's mass comes from slot 13 instead of slot 0.
      const int16_t b = WholeNumberPart(w.Box("Text12"));
      S.BodyIndex = b;
      w.SetBox("Text4", Cut(Div(S.Mass[b], S.mSol), 1e12));
      w.SetBox("Text5", Cut(Div(S.Mass[0], S.mSol), 1e12));
      if (b == 11) w.SetBox("Text5", Cut(Div(S.Mass[13], S.mSol), 1e12));
      // The theory's elements are evaluated at this fixed JD, and the angles are reduced before
      // being shown in degrees.
      S.JD = 2378862.0;
      ElementsQel0();
      S.AlfaL[b] = ReduceRadians(S.AlfaL[b]);
      S.AlfaP[b] = ReduceRadians(S.AlfaP[b]);
      S.AlfaU[b] = ReduceRadians(S.AlfaU[b]);
      const double ku = S.kUgol;
      w.SetBox("Text1", CStr(S.AlfaL[b] * ku));
      w.SetBox("Text7", CStr(Fix6(S.Eks[b])));
      w.SetBox("Text8", CStr(Fix6(S.AlfaP[b] * ku)));
      w.SetBox("Text9", CStr(Fix6(S.AlfaU[b] * ku)));
      w.SetBox("Text10", CStr(Fix6(S.R0sr[b] / 1e6)));
      w.SetBox("Text37", CStr(Fix6(S.Betta[b] * ku)));
    });
  }
}

void SavePulsarFile(FormBoxes& w) {
  Stages handler(kTitleFiles);
  int16_t n = 0;
  double alfaPDegrees = 0;
  handler.Run("Задайте номер файла", [&] {
    n = WholeNumberPart(w.Box("Text2"));
    S.FileNo = n;
    S.km[kM1] = CDbl(w.Box("Text4"));
    S.km[kM2Mass] = CDbl(w.Box("Text5"));
    S.Eks[kM1] = CDbl(w.Box("Text7"));
    S.R0sr[kM1] = CDbl(w.Box("Text10")) * 1000000;
    // AlfaP goes to the file in degrees as typed, while S.AlfaP holds it divided by kUgol.
    alfaPDegrees = CDbl(w.Box("Text8"));
    S.AlfaP[kM1] = alfaPDegrees / S.kUgol;
    S.Betta[kM1] = CDbl(w.Box("Text37")) / S.kUgol;
    S.BaseStep = CDbl(w.Box("Text22"));
  });
  std::unique_ptr<DataTextWriter> writer;
  handler.Run([&] { return "Не могу найти файл " + PulsarPath(n).Display(); },
              [&] { writer = std::make_unique<DataTextWriter>(PulsarPath(n).Full()); });
  // The file is written through a temporary one, so a value that cannot be written leaves
  // the old file as it was.
  handler.Run([&] { return "Ошибка записи в файл " + PulsarPath(n).Display(); },
              [&] {
                // The seven values are in the same order as those read by LoadTwoBodyParameters.
                const double values[7] = {S.km[kM1],    S.km[kM2Mass],          S.Eks[kM1],
                                          alfaPDegrees, S.Betta[kM1] * S.kUgol, S.R0sr[kM1] / 1e6,
                                          S.BaseStep};
                std::string numbers;
                // The numbers go on one line, separated by single spaces.
                for (double v : values) numbers += (numbers.empty() ? "" : " ") + Format(Fix6Scaled(v), "0");
                writer->PrintLine(kPulsarTitle);
                writer->PrintLine("  ");
                writer->PrintLine(numbers);
                // Commit comes only after all three lines have been written.
                writer->Commit();
              });
}

void SetTwoBodyInitialState(FormBoxes& w, Canvas& orbit, TwoBodyVars& v, bool kodBary2) {
  Trap("Введите правильно данные", kTitleState, [&] {
    S.BodyIndex = kM1;
    S.Ipl = kM1;
    S.kodMoon = 1;
    S.kodBary = kodBary2 ? 2 : 1;
    const double ku = S.kUgol;
    S.AlfaL[kM1] = CDbl(w.Box("Text1")) / ku;
    S.AlfaP[kM1] = CDbl(w.Box("Text8")) / ku;
    S.Eks[kM1] = CDbl(w.Box("Text7"));
    S.R0sr[kM1] = CDbl(w.Box("Text10")) * 1000000;
    S.Betta[kM1] = CDbl(w.Box("Text37")) / ku;
    S.AlfaU[kM1] = CDbl(w.Box("Text9")) / ku;
    S.km[kM1] = CDbl(w.Box("Text4"));
    S.km[kM2Mass] = CDbl(w.Box("Text5"));
    S.Mass[kM1] = S.mSol * S.km[kM1];
    S.Mass[kM2Mass] = S.mSol * S.km[kM2Mass];
    const double m1 = S.Mass[kM1], m2 = S.Mass[kM2Mass];
    // m1 relative to m2 (kodBary 1) or to the centre of mass at the origin (kodBary 2).
    ElementsToPosition();
    // With kodBary 1, m2 sits at the origin. With kodBary 2 it is placed opposite m1, scaled by
    // m1/m2, so that the centre of mass is at the origin: m1/m2 = 0.5 and m1 at 2e9 put m2 at
    // -1e9.
    S.X[kM2] = S.Y[kM2] = S.Z[kM2] = 0;
    if (S.kodBary == 2) {
      S.X[kM2] = -S.X[kM1] * Div(m1, m2);
      S.Y[kM2] = -S.Y[kM1] * Div(m1, m2);
      S.Z[kM2] = -S.Z[kM1] * Div(m1, m2);
    }
    ElementsToVelocity();
    if (S.kodBary == 1) {
      // The relative velocity shared out so that the total momentum is zero.
      const double share = 1 + Div(m1, m2);
      S.VX[kM1] = S.VX[kM1] / share;
      S.VY[kM1] = S.VY[kM1] / share;
      S.VZ[kM1] = S.VZ[kM1] / share;
    }
    // In both variants m2 moves opposite to m1, scaled by m1/m2, so the total momentum is zero.
    S.VX[kM2] = -S.VX[kM1] * Div(m1, m2);
    S.VY[kM2] = -S.VY[kM1] * Div(m1, m2);
    S.VZ[kM2] = -S.VZ[kM1] * Div(m1, m2);
    StateToInitial(kM2);
    StateToInitial(kM1);

    const double ds = S.DrawScale;
    orbit.Circle(Div(S.X[kM2], ds), Div(S.Y[kM2], ds), 0.1, {0, 0, 250});
    orbit.Circle(Div(S.X[kM1], ds), Div(S.Y[kM1], ds), 0.05, {0, 250, 0});
    const double mc = S.Mass[S.CentreBody];
    const double mi = S.Mass[kM1];
    // The centre of mass goes into trail slot 14, the slot the run file uses for it.
    S.Xsled[14] = Div(S.X[kM2] * mc + S.X[kM1] * mi, mc + mi);
    S.Ysled[14] = Div(S.Y[kM2] * mc + S.Y[kM1] * mi, mc + mi);
    S.Zsled[14] = Div(S.Z[kM2] * mc + S.Z[kM1] * mi, mc + mi);
    const double xc = Div(S.Xsled[14], ds), yc = Div(S.Ysled[14], ds);
    orbit.Line(xc, yc + 1, xc, yc - 1, {250, 0, 0});
    orbit.Line(xc + 1, yc, xc - 1, yc, {250, 0, 0});

    auto km = [](double metres) { return Format(metres / 1e6, "000000.00"); };
    auto ms = [](double speed) { return Format(speed, "0000.0000"); };
    const std::string gap = "     ";
    orbit.Print(-9, 9.8, "X1  Y1  Z1 (тыс.км)=  " + km(S.X[kM1]) + gap + km(S.Y[kM1]) + gap + km(S.Z[kM1]));
    orbit.Print(-9, 9, "X2  Y2  Z2 (тыс.км)=  " + km(S.X[kM2]) + gap + km(S.Y[kM2]) + gap + km(S.Z[kM2]));
    orbit.Print(-10, -8.5, "VX1 VY1 VZ1 (м/с)=  " + ms(S.VX0[kM1]) + gap + ms(S.VY0[kM1]) + gap + ms(S.VZ0[kM1]));
    orbit.Print(-10, -9.2, "VX2 VY2 VZ2 (м/с)=  " + ms(S.VX0[kM2]) + gap + ms(S.VY0[kM2]) + gap + ms(S.VZ0[kM2]));

    const double sum = mc + S.Mass[S.Ipl];
    // The effective mass is mc³/(mc + mi)².
    v.EffectiveMass = Div(mc * mc * mc, sum * sum);
    orbit.Print(-9, 8, "m1=  " + CStr(Fix6(m1)) + "  m2 = " + CStr(Fix6(m2)));
    orbit.Print(-9, 7.2,
                "эффективная масса =  " + CStr(Fix(Div(1000 * v.EffectiveMass, S.Mass[0])) / 1000) + " * Msol");
    // The semi-major axis of the relative orbit: R1 is taken as m1's axis about the centre
    // of mass in both variants.
    S.Rsr[10] = S.R0sr[kM1] * (1 + Div(m1, m2));
    // Kepler's third law with a = Rsr[10] and the summed mass, converted to days by SekDay.
    S.Plast = 2 * S.Pi * Sqr(Div(Div(std::pow(S.Rsr[10], 3), S.gamma), m2 + m1)) / S.SekDay;
    orbit.Print(-9, 6.4, "P1 дни (аналитически)=  " + CStr(Finite(S.Plast)));
  });
}

}  // namespace orv
