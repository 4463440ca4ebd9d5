#include "earthrot/step_records.h"

#include "core/angles.h"
#include "core/horizon.h"
#include "core/precession.h"
#include "core/rotations.h"
#include "core/state.h"
#include "platform/datatext.h"
#include "platform/numtext.h"
#include "platform/paths.h"

namespace orv {

namespace {
DataPath TimeYerPath() { return DataPath{"Dat", "TimeYer_data.txt"}; }
DataPath ParamPath() { return DataPath{"Dat", "Param_data.txt"}; }

// A number as a print statement writes it: a blank for the sign of a positive number, and a
// blank after it.
std::string Printed(double v) {
  const std::string digits = Format(v, "0");
  return (v < 0 && digits != "0" ? "" : " ") + digits + " ";
}
}  // namespace

void CreateTimeYerFile() {
  DataTextWriter out(TimeYerPath().Full());
  const std::string title = "дата наблюдения LTet2 (местное по ET2)" + std::string(6, ' ') + "JD по UT" +
                            std::string(6, ' ') + "ГЕО ЭКЛ (GeoB=0)" + std::string(18, ' ') + "ГЕО ЭКВ +Nut" +
                            std::string(42, ' ') + "ТОПО ЭКВ" + std::string(54, ' ') + "ТОПО ГОР";
  out.PrintLine("");
  out.PrintLine("равноденствия и солнцестояния по " + S.SourceName +
                "   ГЕО (ТОПО) координаты Солнца где JDut солнечное время для Гринвича");
  out.PrintLine(
      "рассчитанные в первых колонках прямым расчетом от ГЕО ЭКЛ до ТОПО ГОР и во вторых колонках обратным "
      "рассчетом от ТОПО ГОР до ГЕО ЭКЛ ");
  out.PrintLine("(если отмечен чекбокс ++Test, то в ТОПО ГОР координатах рефракция не учитывается)");
  out.PrintLine("");
  out.PrintLine(title);
  out.PrintLine("");
  out.Commit();
}

void CreateParamFile() {
  DataTextWriter out(ParamPath().Full());
  out.PrintLine("");
  out.PrintLine("планета  № " + CStr(S.Ipl) + "   обсерватория " + S.SourceName + "   данные умножены на 1000 ");
  out.PrintLine("");
  out.PrintLine("");
  out.PrintLine("дата наблюдения (день с часами, месяц, год), долгота и широта (Солнца потом планеты)");
  out.PrintLine("");
  out.Commit();
}

std::string ParamRecord() {
  const int p = S.Ipl;
  return Printed(Fix(1000 * S.CalDay)) + Printed(1000.0 * S.CalMonth) + Printed(1000.0 * S.CalYear) +
         Printed(Fix(1000 * S.Lobj[0])) + Printed(Fix(1000 * S.Bobj[0])) + Printed(Fix(1000 * S.Lobj[p])) +
         Printed(Fix(1000 * S.Bobj[p]));
}

void AppendParamRecord() { AppendLine(ParamPath().Full(), ParamRecord()); }

void TimeYerBackChain(EclipseWindow& w, bool noRefractionTest, bool theories) {
  const double T = (S.JD - S.J2000) / 36525;
  w.Atopo[18] = w.Atopo[0];
  w.Htopo[18] = w.Htopo[0];
  // Added again even when the altitude shown already holds the refraction.
  if (!noRefractionTest) w.Htopo[18] += RefractionDeg(90 - w.Htopo[18]);
  S.Apl = w.Atopo[18];
  S.Hpl = w.Htopo[18];
  HorizontalToEquatorialXYZ(19);
  RelativeSpherical(15, 19);
  S.TAU = S.AlfaEclip[19];
  S.Lobj[19] = AddTurnIfNegative(S.LMST - S.TAU, 360);
  S.Bobj[19] = S.BettaEclip;
  SphericalToCartesian(16, S.Lobj[19], S.Bobj[19], S.Rik[12][0]);
  S.X[16] += S.X[12];
  S.Y[16] += S.Y[12];
  S.Z[16] += S.Z[12];
  RelativeSpherical(15, 16);
  S.Lobj[20] = S.AlfaEclip[16];
  S.Bobj[20] = S.BettaEclip;
  if (theories) ApplyNutation(T, S.X[16], S.Y[16], S.Z[16], 1);
  S.BodyIndex = 16;
  EquatorialToEcliptic(T);
  RelativeSpherical(3, 16);
  S.Lobj[21] = S.AlfaEclip[16];
}

std::string TimeYerRecord(const EclipseWindow& w) {
  const auto& L = S.Lobj;
  const auto& B = S.Bobj;
  return S.TxtLines[2] + "  " + S.TxtLines[4] + "  JDut= " + Format(S.JDut, "0000000.0000") +
         "   L= " + Format(L[16], "000.000") + "  " + Format(L[21], "000.000") +
         "   L= " + Format(L[17], "000.0000") + "  " + Format(L[20], "000.0000") +
         "   B= " + Format(B[17], "00.00000000") + "  " + Format(B[20], "00.00000000") +
         "   L= " + Format(L[18], "000.0000") + "  " + Format(L[19], "000.0000") +
         "   B= " + Format(B[18], "00.00000000") + "  " + Format(B[19], "00.00000000") +
         "   A= " + Format(w.Atopo[0], "000.0") + "  " + Format(w.Atopo[18], "000.0") +
         "   H= " + Format(w.Htopo[0], "00.0") + "  " + Format(w.Htopo[18], "00.0");
}

void AppendTimeYerRecord(const EclipseWindow& w) {
  S.TextBuf = TimeYerRecord(w);
  AppendLine(TimeYerPath().Full(), S.TextBuf);
}

}  // namespace orv
