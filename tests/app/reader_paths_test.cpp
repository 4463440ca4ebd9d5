// Every data file, read through each window and button that reads it. The file as the program
// writes it puts each of its numbers in its place; so does the same file with a record split
// over two lines, with its numbers in quotes, with commas between its items and its texts in
// quotes, or in Windows-1251 with LF ends. A decimal comma, a record line an item short or long,
// or a blank line between two lines of numbers would shift every number after it: the file is
// refused with the message that names it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <charconv>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/Form22.h"
#include "core/perturbation_file.h"
#include "core/state.h"
#include "earthrot/Form16.h"
#include "gravtest/Form25.h"
#include "initdata/Form1.h"
#include "initdata/orbit_file.h"
#include "observations/Form10.h"
#include "observations/obs_records.h"
#include "observations/obs_window_state.h"
#include "planning/Form13.h"
#include "planning/Form15.h"
#include "planning/Form18.h"
#include "planning/Form19.h"
#include "planning/obs_plan.h"
#include "planning/plan_builder.h"
#include "planning/plan_file.h"
#include "platform/datatext.h"
#include "platform/numtext.h"
#include "simulator/result_files.h"
#include "stats/Form6.h"
#include "stats/series_file.h"
#include "stats/shift_files.h"
#include "support/test_support.h"

namespace orv {
namespace {

// A number of the program's file, by line and item (counted from 0), and the place where a
// load puts it, in the units the file writes it in.
struct Probe {
  size_t line, item;
  std::function<double()> landed;
};

struct TextProbe {
  std::string expected;
  std::function<std::string()> landed;
};

struct ReaderPath {
  ReaderPath(std::string n, std::string f, std::string l, size_t r)
      : name(std::move(n)), file(std::move(f)), layout(std::move(l)), record(r) {}
  std::string name;
  std::string file;  // below the program folder
  // One letter a line: 'n' a record of numbers, 't' a text item, a digit that many numbers
  // and then a text the reader takes as it stands, '-' a line read whole or not read.
  std::string layout;
  size_t record;  // a record line in the middle, followed by another where it can be
  std::function<void(const test::TempProgramFolder&)> write;  // the program's own file(s)
  std::function<void()> load;
  std::vector<Probe> probes;
  std::vector<TextProbe> texts;
  std::string message, title;  // of a file refused
};

// Stands in a message for the program folder, where a window names a file by its full path.
const std::string kFolder = "<program folder>";

void PrintTo(const ReaderPath& p, std::ostream* os) { *os << p.name; }

// ---- Rewriting a file line by line -----------------------------------------------------------

std::string TrimmedRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

// A number as a print statement writes it turned to text: in quotes, a blank before a positive one.
std::string Quoted(const std::string& number) {
  return "\"" + std::string(number[0] == '-' ? "" : " ") + number + "\"";
}

char KindOf(const ReaderPath& p, size_t line) { return line < p.layout.size() ? p.layout[line] : '-'; }

// The text with the number items of each line rewritten by `numbers`; in a file whose items are
// separated by commas the texts read as items are in quotes, and a text after numbers follows a comma.
std::string Rewrite(const ReaderPath& p, const std::string& text,
                    const std::function<std::string(const std::vector<std::string>&)>& numbers, bool commas) {
  std::vector<std::string> lines = test::TextLines(text);
  for (size_t l = 0; l < lines.size(); ++l) {
    const char kind = KindOf(p, l);
    if (kind == 'n') lines[l] = numbers(test::Items(lines[l]));
    if (kind == 't' && commas) lines[l] = "\"" + TrimmedRight(lines[l]) + "\"";
    if (kind >= '1' && kind <= '9') {
      // The leading numbers are rewritten, what follows them stays as it is.
      const size_t count = kind - '0';
      size_t at = 0;
      for (size_t i = 0; i < count; ++i) at = lines[l].find(' ', lines[l].find_first_not_of(' ', at));
      const std::vector<std::string> lead = test::Items(lines[l].substr(0, at));
      const std::string rest = lines[l].substr(at);
      lines[l] = numbers(lead) + (commas ? "," + rest.substr(rest.find_first_not_of(' ')) : rest);
    }
  }
  return test::FileText(lines);
}

std::string Split(const std::string& text, size_t line) {
  std::vector<std::string> lines = test::TextLines(text);
  const std::vector<std::string> items = test::Items(lines.at(line));
  const auto half = items.begin() + static_cast<std::ptrdiff_t>(items.size() / 2);
  lines[line] = test::JoinItems({items.begin(), half}, " ");
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(line) + 1, test::JoinItems({half, items.end()}, " "));
  return test::FileText(lines);
}

std::string BlankLineAfter(const std::string& text, size_t line) {
  std::vector<std::string> lines = test::TextLines(text);
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(line) + 1, "");
  return test::FileText(lines);
}

struct Variant {
  std::string name;
  std::string text;
  bool refused;
};

std::vector<Variant> Variants(const ReaderPath& p, const std::string& good) {
  using test::LineDamage;
  const auto quoted = [](const std::vector<std::string>& items) {
    std::vector<std::string> q;
    for (const std::string& i : items) q.push_back(Quoted(i));
    return test::JoinItems(q, ",");
  };
  const auto separated = [](const std::vector<std::string>& items) { return test::JoinItems(items, ","); };
  std::vector<Variant> v = {
      {"as the program writes it", good, false},
      {"a record split over two lines", Split(good, p.record), false},
      {"numbers in quotes", Rewrite(p, good, quoted, false), false},
      {"commas, texts in quotes", Rewrite(p, good, separated, true), false},
      {"Windows-1251, LF ends", test::AsCp1251LfFile(good), false},
      {"a decimal comma", test::DamageLine(good, p.record, LineDamage::DecimalComma), true},
      {"a record an item short", test::DamageLine(good, p.record, LineDamage::ItemLess), true},
      {"a record an item long", test::DamageLine(good, p.record, LineDamage::ItemMore), true},
  };
  if (KindOf(p, p.record + 1) == 'n')
    v.push_back({"a blank line between two lines of numbers", BlankLineAfter(good, p.record), true});
  return v;
}

double Item(const std::string& text, size_t line, size_t item) {
  const std::string word = test::Items(test::TextLines(text).at(line)).at(item);
  double v = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  EXPECT_TRUE(ec == std::errc() && end == word.data() + word.size()) << word;
  return v;
}

double BoxNumber(QLineEdit* box) { return CDbl(Text(box)); }

// A path below the program folder as the program shows it: \Qel\Plan1\Orvena3Nab.txt.
std::string Shown(const std::string& rel) {
  std::string shown = "\\" + rel;
  for (char& c : shown)
    if (c == '/') c = '\\';
  return shown;
}

// A text as read, without the blanks its lines may end in.
std::string WithoutEndBlanks(const std::string& text) {
  std::vector<std::string> lines;
  for (const std::string& l : test::TextLines(text)) lines.push_back(TrimmedRight(l));
  return test::JoinItems(lines, "\r\n");
}

// ---- The files and the windows that read them ------------------------------------------------

// Distinct values in the units of a file, some negative, none zero: a number read into the
// place of another shows.
double Distinct(int a, int b, int c = 0) {
  return ((a + b + c) % 3 == 0 ? -1 : 1) * (1000003.0 * a + 10007.0 * b + 101.0 * c + 17);
}

ReaderPath OrbitDataFile() {
  ReaderPath p{"Form1_OrbitData", "Dat/Orvena1.dat", "3-n-nnnnnnnnnnn", 9};
  // Per column of a body line: the place in the state and its file units per state unit.
  struct Column {
    double& (*field)(int b);
    double perUnit;
  };
  static const auto columns = [] {
    const double ku = S.kUgol, deg = 1e6 * ku, sek = 1e6 * S.sekG;
    return std::vector<Column>{
        {[](int b) -> double& { return S.AlfaL[b]; }, deg}, {[](int b) -> double& { return S.R0sr[b]; }, 1e-3},
        {[](int b) -> double& { return S.W0sr[b]; }, sek},  {[](int b) -> double& { return S.Eks[b]; }, 1e6},
        {[](int b) -> double& { return S.Betta[b]; }, deg}, {[](int b) -> double& { return S.AlfaP[b]; }, deg},
        {[](int b) -> double& { return S.AlfaU[b]; }, deg}, {[](int b) -> double& { return S.X[b]; }, 1e-3},
        {[](int b) -> double& { return S.Y[b]; }, 1e-3},    {[](int b) -> double& { return S.Z[b]; }, 1e-3},
        {[](int b) -> double& { return S.VX[b]; }, 1e6},    {[](int b) -> double& { return S.VY[b]; }, 1e6},
        {[](int b) -> double& { return S.VZ[b]; }, 1e6},    {[](int b) -> double& { return S.km[b]; }, 1e6}};
  };
  p.write = [](const test::TempProgramFolder&) {
    const auto cols = columns();
    for (int b = 0; b <= S.NT; ++b)
      for (size_t c = 0; c < cols.size(); ++c) {
        const double v = Distinct(b + 1, static_cast<int>(c) + 1);
        cols[c].field(b) = (c == 0 ? std::abs(v) : v) / cols[c].perUnit;  // a mean longitude is shown within a turn
      }
    S.mSol = 1.98892e30;
    S.gamma = 6.67259e-11;
    S.Lae = 149597870691;
    WriteOrbitDataFile(1, 12.5, 3, 1850);
  };
  p.load = [] {
    Form1& f = Form<Form1>();
    SetValue(f.Option6, true);
    SetText(f.Text23, "1");
    f.Command3->click();
  };
  p.probes = {{0, 0, [] { return 1000 * S.Day0; }},
              {0, 1, [] { return double(S.Month0); }},
              {0, 2, [] { return double(S.Year0); }},
              {0, 2, [] { return BoxNumber(Form<Form1>().Text34); }},
              {2, 0, [] { return S.mSol / 1e25; }},
              {2, 1, [] { return S.gamma * 1e16; }},
              {2, 2, [] { return S.Lae; }}};
  for (int b = 0; b <= 10; ++b)
    for (size_t c = 0; c < 14; ++c)
      p.probes.push_back({4 + size_t(b), c + 1, [b, c] {
                            const auto cols = columns();
                            return cols[c].field(b) * cols[c].perUnit;
                          }});
  p.message = "Ошибка чтения данных из файла \\Dat\\Orvena1.dat";
  p.title = "Orvena7m";
  return p;
}

// Coefficient file 1, which a window that needs the coefficients loads when it opens; the
// coefficient window shows them in its grid.
ReaderPath PerturbationFile(const std::string& name, std::function<void()> load, bool grid) {
  ReaderPath p{name, "Dat/dL1.dat", "-nn-nn-nn-nn", 4};
  p.write = [](const test::TempProgramFolder&) {
    for (int k = 1; k <= 2; ++k)
      for (int J = 1; J <= 4; ++J)
        for (int i = 1; i <= 8; ++i) S.PlanKoef[k][10 * J + i] = Distinct(J, i, k) / 1e6;
    SavePerturbationFile(1);
  };
  p.load = std::move(load);
  for (int J = 1; J <= 4; ++J)
    for (int k = 1; k <= 2; ++k)
      for (int i = 1; i <= 8; ++i) {
        const size_t line = 3 * (J - 1) + k, item = i - 1;
        p.probes.push_back({line, item, [=] { return 1e6 * S.PlanKoef[k][10 * J + i]; }});
        if (grid)
          p.probes.push_back(
              {line, item, [=] { return 1e6 * BoxNumber(Form<Form22>().Text1[PlanetGridBox(k, J, i)]); }});
      }
  p.message = "Ошибка чтения данных из файла \\Dat\\dL1.dat";
  p.title = "Orvena7";
  return p;
}

// A series of five records of body 3 in the folder the options choose.
ReaderPath SeriesFile(const std::string& name, const std::string& folder, int16_t kind,
                      QRadioButton* Form6::*option) {
  const bool qel = kind == kSeriesQel;
  ReaderPath p{name, folder + "/Orvena3Nab.txt", "----nnnnnn", 6};
  p.write = [file = p.file, kind](const test::TempProgramFolder&) {
    S.SeriesKind = kind;
    S.SeriesHeader = "эксперимент № 1\r\nшаг решения 3600\r\nКлассика\r\n № замера     прошло дней";
    S.RecordCount = 5;
    S.JD0 = 2451545.25;
    S.SeriesT.assign(6, 0.0);
    S.dT.assign(6, 0.0);
    S.SeriesPar.Resize(6, 11);
    for (int r = 1; r <= 5; ++r) {
      S.SeriesT[r] = 100.5 * r;
      S.dT[r] = 10.25 * r;
      for (int j = 1; j <= 10; ++j) S.SeriesPar(r, j) = Distinct(r, j) / 1e8;
      S.SeriesPar(r, 1) = 100 + 0.5 * r + 0.01234567;  // the column drawn: within a turn, a small picture
      S.SeriesPar(r, 7) = Distinct(r, 7) / 1e6;
    }
    WriteParameterSeries(SeriesDataPath(Shown(file)));
  };
  p.load = [option] {
    Form6& f = Form<Form6>();
    f.Form_Activate();
    SetValue(f.Option7, true);
    SetValue(f.*option, true);
    SetValue(f.Option3[3], true);
    f.Command6->click();
  };
  p.probes = {{4, 1, [] { return 100 * S.JD0; }}};
  for (size_t r = 1; r <= 5; ++r) {
    const size_t line = 4 + r;
    p.probes.push_back({line, 1, [r] { return 100 * S.SeriesT[r]; }});
    if (qel) {
      p.probes.push_back({line, 2, [r] { return 100 * S.dT[r]; }});
      p.probes.push_back({line, 3, [r] { return 1e8 * S.SeriesPar(r, 10); }});
      for (size_t j = 1; j <= 6; ++j) p.probes.push_back({line, 3 + j, [r, j] { return 1e8 * S.SeriesPar(r, j); }});
      p.probes.push_back({line, 10, [r] { return 1e6 * S.SeriesPar(r, 7); }});
      for (size_t j = 8; j <= 9; ++j) p.probes.push_back({line, 3 + j, [r, j] { return 1e8 * S.SeriesPar(r, j); }});
    } else {
      for (size_t j = 1; j <= 6; ++j) p.probes.push_back({line, 1 + j, [r, j] { return 1e8 * S.SeriesPar(r, j); }});
    }
  }
  const size_t alfaP = qel ? 4 : 2;
  p.probes.push_back({5, alfaP, [] { return 1e8 * BoxNumber(Form<Form6>().Text17); }});
  p.probes.push_back({9, alfaP, [] { return 1e8 * BoxNumber(Form<Form6>().Text18); }});
  p.message = "Ошибка чтения данных из файла\r\n" + Shown(p.file);
  p.title = "Orvena7";
  return p;
}

// The plan file of plan 1: factor rows and weights.
ReaderPath PlanFile(const std::string& name, std::function<void()> load, std::vector<Probe> boxes,
                    const std::string& title) {
  ReaderPath p{name, "Plan1/OrvenaPlan1.dat", "ttnnnnnnntnnnnnnnnnn", 5};
  p.write = [](const test::TempProgramFolder&) {
    Arr2<double, 7, 4> factors{};
    for (int i = 1; i <= 7; ++i)
      for (int c = 1; c <= 4; ++c) factors[i][c] = Distinct(i, c) / 1e6;
    for (int pl = 1; pl <= 10; ++pl)
      for (int j = 1; j <= 6; ++j) S.ShiftWeight[pl][j] = pl + j / 8.0;
    WritePlanFile(1, PlanLevelsTitle(1), PlanKindLine(true, 3), kPlanWeightsTitle, factors);
  };
  p.load = std::move(load);
  for (size_t i = 1; i <= 7; ++i) {
    p.probes.push_back({1 + i, 0, [i] { return 1e6 * S.ZeroLevel[i]; }});
    p.probes.push_back({1 + i, 1, [i] { return 1e6 * S.VariationInterval[i]; }});
    p.probes.push_back({1 + i, 2, [i] { return 1e6 * S.Xopt[i]; }});
    p.probes.push_back({1 + i, 3, [i] { return 1e6 * S.XoptNat[i]; }});
  }
  for (size_t pl = 1; pl <= 10; ++pl)
    for (size_t j = 1; j <= 6; ++j) p.probes.push_back({9 + pl, j - 1, [pl, j] { return S.ShiftWeight[pl][j]; }});
  p.probes.insert(p.probes.end(), boxes.begin(), boxes.end());
  p.texts = {{"Уровни варьирования плана № 1", [] { return S.PlanTitleLines[1]; }},
             {"Roto - для  3  факторов", [] { return S.PlanTitleLines[2]; }},
             {"весовые коэффициенты смещений параметров орбит планет", [] { return S.PlanTitleLines[3]; }}};
  p.message = "Ошибка при чтении данных из файла \\Plan1\\OrvenaPlan1.dat";
  p.title = title;
  return p;
}

// The observed shifts of planets 1..11 in an imitator's folder.
ReaderPath ShiftTableFile(const std::string& name, const std::string& folder, size_t planets,
                          std::function<void()> load, std::vector<Probe> boxes, const std::string& message,
                          const std::string& title) {
  ReaderPath p{name, folder + "/OrvenaNab.dat", "ttnnnnnnnnnnn", 6};
  p.write = [folder](const test::TempProgramFolder&) {
    for (int pl = 1; pl <= 11; ++pl)
      for (int j = 1; j <= 6; ++j) S.DNab[pl][j] = Distinct(pl, j) / 1e6;
    WriteShiftTableFile(folder);
  };
  p.load = std::move(load);
  for (size_t pl = 1; pl <= planets; ++pl)
    for (size_t j = 1; j <= 6; ++j) p.probes.push_back({1 + pl, j, [pl, j] { return 1e6 * S.DNab[pl][j]; }});
  p.probes.insert(p.probes.end(), boxes.begin(), boxes.end());
  p.message = message;
  p.title = title;
  return p;
}

// The modelled shifts of planet 1 in the five experiments of plan 1.
ReaderPath ModelShiftFile(const std::string& name, std::function<void()> load, std::vector<Probe> boxes,
                          const std::string& message) {
  ReaderPath p{name, "Plan1/Orvena1Ras.dat", "tntnnnnn", 5};
  p.write = [](const test::TempProgramFolder&) {
    S.RunCount = 5;
    for (int u = 1; u <= 5; ++u)
      for (int j = 1; j <= 6; ++j) S.DRas[1][j][u] = Distinct(u, j) / 1e6;
    WriteModelShiftFile(1, 1);
  };
  p.load = std::move(load);
  for (size_t u = 1; u <= 5; ++u)
    for (size_t j = 1; j <= 6; ++j) p.probes.push_back({2 + u, j, [u, j] { return 1e6 * S.DRas[1][j][u]; }});
  p.probes.insert(p.probes.end(), boxes.begin(), boxes.end());
  p.message = message;
  p.title = "Orvena7";
  return p;
}

// The results of the simulator's test mode for the rotatable plan of factors 1..3 (16 runs).
ReaderPath NabPlanFile() {
  ReaderPath p{"Form18_NabPlan", "Dat/NabPlan3.txt", "tnnnn-nnnnnnnnnnnnnnnn", 10};
  p.write = [](const test::TempProgramFolder& dir) {
    S.FactorCount = 3;
    S.RunCount = 16;
    for (int j = 1; j <= 3; ++j) {
      S.ZeroLevel[j] = Distinct(j, 1) / 1e6;
      S.VariationInterval[j] = std::abs(Distinct(j, 2)) / 1e6;
    }
    dir.Write("Dat/NabPlan3.txt", test::FileText(NabPlanHeaderLines(true)));
    S.ResultFilePath = "\\Dat\\NabPlan3.txt";
    for (int u = 1; u <= 16; ++u) AppendNabPlanRecord(static_cast<int16_t>(u), Distinct(u, 9) / 1e6);
  };
  p.load = [] {
    Form18& f = Form<Form18>();
    for (int i = 1; i <= 6; ++i) SetValue(f.Check3[i], i <= 3 ? 1 : 0);
    f.Command14->click();
    SetValue(f.Option7, true);
    f.Command4->click();
  };
  for (size_t j = 1; j <= 3; ++j) {
    p.probes.push_back({1 + j, 0, [j] { return 1e6 * S.ZeroLevel[j]; }});
    p.probes.push_back({1 + j, 1, [j] { return 1e6 * S.VariationInterval[j]; }});
    p.probes.push_back({1 + j, 0, [j] { return 1e6 * BoxNumber(Form<Form18>().Text1[j]); }});
    p.probes.push_back({1 + j, 1, [j] { return 1e6 * BoxNumber(Form<Form18>().Text2[j]); }});
  }
  for (size_t u = 1; u <= 16; ++u) p.probes.push_back({5 + u, 1, [u] { return 1e6 * S.Yexp[u]; }});
  p.message = "Ошибка чтения данных из файла\r\n\\Dat\\NabPlan3.txt";
  p.title = "Orvena7m";
  return p;
}

ReaderPath PulsarFile() {
  ReaderPath p{"Form25_Pulsar", "Dat/Pulsar1913.dat", "--n", 2};
  p.write = [](const test::TempProgramFolder&) {
    Form25& f = Form<Form25>();
    f.Form_Activate();
    const std::pair<QLineEdit*, const char*> boxes[] = {
        {f.Text2, "1913"},     {f.Text4, "1,441"},  {f.Text5, "1,3886"},     {f.Text7, "0,617133"},
        {f.Text8, "292,5445"}, {f.Text37, "-23,4"}, {f.Text10, "957,05515"}, {f.Text22, "0,059"}};
    for (const auto& [box, text] : boxes) SetText(box, text);
    f.Command8->click();
  };
  p.load = [] {
    Form25& f = Form<Form25>();
    f.Form_Activate();
    SetText(f.Text2, "1913");
    f.Command7->click();
  };
  p.probes = {{2, 0, [] { return S.km[11]; }},
              {2, 1, [] { return S.km[13]; }},
              {2, 2, [] { return S.Eks[11]; }},
              {2, 3, [] { return S.AlfaP[11]; }},
              {2, 4, [] { return S.Betta[11]; }},
              {2, 5, [] { return S.R0sr[11]; }},
              {2, 6, [] { return S.BaseStep; }},
              {2, 0, [] { return 1e6 * BoxNumber(Form<Form25>().Text4); }},
              {2, 5, [] { return 1e6 * BoxNumber(Form<Form25>().Text10); }},
              {2, 6, [] { return 1e6 * BoxNumber(Form<Form25>().Text22); }}};
  p.message = "Ошибка чтения данных из файла \\Dat\\Pulsar1913.dat";
  p.title = "Orvena7m";
  return p;
}

QLineEdit* ObservationBox(const char* name) { return ControlOf<QLineEdit>("Form10", name); }

// An experiment file of the observation plan, read back into the plan window's table.
ReaderPath ObservationPlanFile() {
  ReaderPath p{"Form13_ExperimentFile", "Tab/Plan1/Almagest11_1.dat", "--n-nnnnnnnnn-n", 7};
  static const std::string kTitle = "план № 1 опыт № 1 по планете № 11 для Almagest в эпохе J2000 по R от 01.02.2026";
  p.write = [](const test::TempProgramFolder&) {
    SavePerturbationFile(1);  // the observation window loads the coefficients when it opens
    S.Day0 = 12.5;
    S.Month0 = 4;
    S.Year0 = 1990;
    S.YearEnd = 2015;
    S.JDsr = 1234.5;
    S.ZeroLevel[1] = 384400000;  // metres, written in km
    S.VariationInterval[1] = 10000000;
    S.Xopt[1] = 0.25;
    S.XoptNat[1] = 385000000;
    for (int i = 2; i <= 9; ++i) {
      S.ZeroLevel[i] = (i == 7 ? 1e3 : 1) * Distinct(i, 1) / 1e9;
      S.VariationInterval[i] = Distinct(i, 2) / 1e6;
      S.Xopt[i] = Distinct(i, 3) / 1e6;
      S.XoptNat[i] = Distinct(i, 4) / 1e6;
    }
    S.VXsys = 12345;
    S.VYsys = -23456;
    S.VZsys = 34567;
    S.Precess = 5029.0966;
    ObservedPointWeight() = 0.75;
    WriteObsPlanFile(DataPath{"Tab", "Plan1", "Almagest11_1.dat"}, kTitle, 0.5);
  };
  p.load = [] {
    Form13& f = Form<Form13>();
    S.SourceIndex = 1;
    S.SourceKind = "Tab";
    S.SourceName = "Almagest";
    SetValue(f.Option1, true);
    f.Command1->click();
  };
  p.probes = {{2, 0, [] { return 1e6 * S.Day0; }},
              {2, 1, [] { return double(S.Month0); }},
              {2, 2, [] { return double(S.Year0); }},
              {2, 3, [] { return double(S.YearEnd); }},
              {2, 4, [] { return 1e6 * S.JDsr; }},
              {2, 2, [] { return BoxNumber(ObservationBox("Text4")); }},
              {2, 3, [] { return BoxNumber(ObservationBox("Text65")); }},
              {4, 1, [] { return S.ZeroLevel[1] / 1000; }},
              {4, 2, [] { return S.VariationInterval[1] / 1000; }},
              {4, 3, [] { return 1e6 * S.Xopt[1]; }},
              {4, 4, [] { return S.XoptNat[1] / 1000; }},
              {14, 0, [] { return S.VXsys; }},
              {14, 1, [] { return S.VYsys; }},
              {14, 2, [] { return S.VZsys; }},
              {14, 3, [] { return 1e6 * S.Precess; }},
              {14, 4, [] { return 1e6 * ObservedPointWeight(); }},
              {14, 0, [] { return 1000 * BoxNumber(Form<Form13>().Text5); }}};
  for (size_t i = 2; i <= 9; ++i) {
    p.probes.push_back({3 + i, 1, [i] { return (i == 7 ? 1e6 : 1e9) * S.ZeroLevel[i]; }});
    p.probes.push_back({3 + i, 2, [i] { return 1e6 * S.VariationInterval[i]; }});
    p.probes.push_back({3 + i, 3, [i] { return 1e6 * S.Xopt[i]; }});
    p.probes.push_back({3 + i, 4, [i] { return 1e6 * S.XoptNat[i]; }});
    p.probes.push_back({3 + i, 2, [i] { return 1e6 * BoxNumber(Form<Form13>().Text2[i]); }});
  }
  p.texts = {{kTitle, [] { return S.TxtLines[2]; }}};
  p.message = "Ошибка чтения данных из файла\r\n\\Tab\\Plan1\\Almagest11_1.dat";
  p.title = "Orvena7";
  return p;
}

// An observatory's file: four header lines, the first and last year, then records of fixed columns.
ReaderPath ObservatoryFile() {
  ReaderPath p{"Form10_ObservatoryFile", "Obs/GREN11_G_100.txt", "----n", 4};
  p.write = [](const test::TempProgramFolder& dir) {
    SavePerturbationFile(1);  // the window loads the coefficients when it opens
    const test::ObsRecord r =
        test::ObsRecord{}.Date(1921, 10, "Jan").Time(6, 0, 0, 0).Ra(19, 20, 0, 0).Dec('-', 22, 0, 0, 0);
    dir.Write("Obs/GREN11_G_100.txt", "заголовок 1\r\nheader 2\r\nheader 3\r\nheader 4\r\n1921 1937\r\n" + r.Text() +
                                          "\r\n" + test::ObsRecord(r).Date(1925, 20, "Feb").Text() + "\r\n");
  };
  p.load = [] {
    Form10& f = Form<Form10>();
    SetValue(f.Option2, true);
    SetText(f.Text56, "100");
    SetValue(f.Option9[1], true);
  };
  p.probes = {{4, 0, [] { return double(S.Year0); }},
              {4, 1, [] { return double(S.YearEnd); }},
              {4, 0, [] { return BoxNumber(Form<Form10>().Text4); }},
              {4, 1, [] { return BoxNumber(Form<Form10>().Text14); }}};
  p.texts = {{"заголовок 1\r\nheader 2\r\nheader 3\r\nheader 4", [] { return S.TxtLines[1]; }}};
  p.message = "Не найден файл\n" + kFolder + "/Obs/GREN11_G_100.txt";
  p.title = "Orvena7";
  return p;
}

std::vector<ReaderPath> Paths() {
  std::vector<ReaderPath> paths = {
      OrbitDataFile(),
      PerturbationFile(
          "Form22_PlanetCoefficients", [] { Form<Form22>(); }, true),
      PerturbationFile(
          "Form16_PlanetCoefficients", [] { Form<Form16>(); }, false),
      SeriesFile("Form6_SeriesNEW", "NEW", kSeriesImitator, &Form6::Option13),
      SeriesFile("Form6_SeriesJPL", "JPL", kSeriesImitator, &Form6::Option14),
      SeriesFile("Form6_SeriesQel", "Qel/Plan1", kSeriesQel, &Form6::Option17),
      PlanFile(
          "Form15_PlanFile", [] { Form<Form15>().Command14->click(); },
          {{2, 1, [] { return 1e6 * BoxNumber(Form<Form15>().Text12[1]); }},
           {8, 2, [] { return 1e6 * BoxNumber(Form<Form15>().Text14[7]); }}},
          "Orvena7m"),
      PlanFile(
          "Form19_PlanFile", [] { Form<Form19>().Command4->click(); },
          {{10, 0, [] { return BoxNumber(Form<Form19>().Weight[1][1]); }},
           {19, 5, [] { return BoxNumber(Form<Form19>().Weight[6][10]); }}},
          "Orvena7"),
      ShiftTableFile(
          "Form6_ShiftTable", "JPL", 11,
          [] {
            Form6& f = Form<Form6>();
            f.Form_Activate();
            SetValue(f.Option7, true);
            SetValue(f.Option14, true);
            SetValue(f.Option3[2], true);
            SetValue(f.Option4[3], true);
            f.Command4->click();
          },
          {{3, 3, [] { return 1e6 * BoxNumber(Form<Form6>().Text25); }}},
          "Ошибка чтения данных из файла\r\n\\JPL\\OrvenaNab.dat", "Orvena7"),
      ShiftTableFile(
          "Form15_ShiftTable", "NEW", 10,
          [] {
            Form15& f = Form<Form15>();
            SetValue(f.Option9, true);
            f.Command4->click();
          },
          {}, "Ошибка при чтении данных из файла \\NEW\\OrvenaNab.dat", "Orvena7m"),
      ModelShiftFile(
          "Form6_ModelShifts",
          [] {
            Form6& f = Form<Form6>();
            f.Form_Activate();
            SetValue(f.Option8, true);
            SetValue(f.Option3[1], true);
            SetText(f.Text10, "3");
            f.Command4->click();
          },
          {{1, 0, [] { return double(S.RunCount); }}, {5, 1, [] { return 1e6 * BoxNumber(Form<Form6>().Text25); }}},
          "Ошибка чтения данных из файла\r\n\\Plan1\\Orvena1Ras.dat"),
      ModelShiftFile(
          "Form19_ModelShifts", [] { Form<Form19>().Command1->click(); },
          {{1, 0, [] { return double(S.LastRun); }},
           {1, 0, [] { return BoxNumber(Form<Form19>().Text10); }},
           {3, 2, [] { return 1e6 * BoxNumber(Form<Form19>().Shift[2][1]); }},
           {3, 6, [] { return 1e6 * BoxNumber(Form<Form19>().Shift[6][1]); }}},
          "Ошибка при чтении данных из файла \\Plan1\\Orvena1Ras.dat"),
      NabPlanFile(),
      PulsarFile(),
      ObservationPlanFile(),
      ObservatoryFile(),
  };
  return paths;
}

// ---- The table ---------------------------------------------------------------------------------

class ReaderPathsTest : public ::testing::TestWithParam<ReaderPath> {
 protected:
  // No window loaded, no file open, the state as the start window leaves it.
  static void Fresh() {
    Forms::UnloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CloseAllFiles();
    ResetObsWindowState();
    test::ResetProgramState();
  }
  void TearDown() override { Fresh(); }
  test::TempProgramFolder dir;
};

TEST_P(ReaderPathsTest, EveryNumberLandsInItsPlaceOrTheFileIsRefused) {
  const ReaderPath& p = GetParam();
  Fresh();
  std::filesystem::create_directories(std::filesystem::path(dir / p.file).parent_path());
  p.write(dir);
  Fresh();
  const std::string good = dir.Read(p.file);
  // The probed numbers of the file differ from each other and from zero, so that one read into
  // the place of another shows.
  std::set<std::pair<size_t, size_t>> places;
  std::set<double> values;
  for (const Probe& probe : p.probes)
    if (places.insert({probe.line, probe.item}).second) {
      const double v = Item(good, probe.line, probe.item);
      ASSERT_NE(v, 0) << "line " << probe.line << " item " << probe.item;
      ASSERT_TRUE(values.insert(v).second) << "line " << probe.line << " item " << probe.item << ": " << v;
    }
  std::string message = p.message;
  if (message.find(kFolder) != std::string::npos) message.replace(message.find(kFolder), kFolder.size(), dir.path());

  for (const Variant& v : Variants(p, good)) {
    SCOPED_TRACE(v.name);
    Fresh();
    dir.Write(p.file, v.text);
    test::MessageLog log;
    p.load();
    if (v.refused) {
      EXPECT_TRUE(log.Only(message, p.title)) << (log.count() ? log.calls()[0].text : "no message");
      continue;
    }
    if (log.count() != 0) {
      ADD_FAILURE() << "refused: " << log.calls()[0].text;
      continue;
    }
    for (const Probe& probe : p.probes) {
      const double expected = Item(good, probe.line, probe.item);
      EXPECT_NEAR(probe.landed(), expected, 1e-9 * std::abs(expected))
          << "line " << probe.line << " item " << probe.item;
    }
    for (const TextProbe& t : p.texts) EXPECT_EQ(WithoutEndBlanks(t.landed()), t.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(ReaderPaths, ReaderPathsTest, ::testing::ValuesIn(Paths()),
                         [](const ::testing::TestParamInfo<ReaderPath>& info) { return info.param.name; });

}  // namespace
}  // namespace orv
