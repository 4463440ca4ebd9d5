#include "planning/Form19.h"

#include <algorithm>

#include "core/state.h"
#include "planning/plan_file.h"
#include "planning/shift_listing.h"
#include "planning/six_decimals.h"
#include "platform/datatext.h"
#include "platform/errors.h"
#include "platform/messages.h"
#include "platform/numtext.h"
#include "platform/paths.h"
#include "platform/stages.h"

namespace orv {

namespace {
constexpr const char* kTitle = "Orvena7";
constexpr const char* kBadData = "Задайте правильно данные";

const char* const kPlanets[11] = {"",       "Меркурий", "Венера", "Земля",  "Марс", "Юпитер",
                                  "Сатурн", "Уран",     "Нептун", "Плутон", "Ксена"};
const char* const kShiftDefaults[7] = {"", "Text1", "Text2", "0", "1", "0", "100"};
struct Heading {
  const char* name;
  const char* caption;
};
const Heading kHeadings[7] = {{"", ""},
                              {"Label5", "перигелий, вес"},
                              {"Label21", "угол восхождения, вес"},
                              {"Label18", "угол наклона, вес"},
                              {"Label17", "эксцентриситет, вес"},
                              {"Label19", "полуось, вес"},
                              {"Label20", "угловая скорость, вес"}};

}  // namespace

ORV_REGISTER_FORM(Form19);

Form19::Form19() : VbForm(kName, "Весовые коэффициенты      Orvena7m - форма 19") {
  QWidget* w = this;
  resize(1190, 690);
  Graph = std::make_unique<GraphPicture>(w, 8, 8, 759, 289);
  Picture1 = Graph->Picture1;

  NewLabel(w, "Label1", "план №", {8, 322, 60, 22});
  Text7 = NewTextBox(w, "Text7", "Text7", {70, 322, 60, 22});
  NewLabel(w, "Label6", "эксперимент№", {150, 322, 100, 22});
  Text8 = NewTextBox(w, "Text8", "Text8", {252, 322, 60, 22});
  NewLabel(w, "Label3", "прочитано записей", {332, 322, 130, 22});
  Text10 = NewTextBox(w, "Text10", "Text10", {464, 322, 60, 22});

  constexpr int kLeft = 112, kPair = 176, kRow0 = 374;
  for (int j = 1; j <= 6; ++j)
    NewLabel(w, kHeadings[j].name, kHeadings[j].caption, {kLeft + (j - 1) * kPair, 350, kPair - 6, 20});
  auto* frame = NewFrame(w, "Frame2", "", {8, kRow0 - 8, 100, 10 * 26 + 12});
  for (int p = 1; p <= 10; ++p) {
    const int y = kRow0 + (p - 1) * 26;
    Option9[p] = NewOption(frame, Indexed("Option9", p), kPlanets[p], p == 1, {6, y - kRow0 + 8, 92, 22});
    for (int j = 1; j <= 6; ++j) {
      const int x = kLeft + (j - 1) * kPair;
      Shift[j][p] = NewTextBox(w, Indexed(QString("Text%1").arg(j), p), kShiftDefaults[j], {x, y, 108, 22});
      Weight[j][p] = NewTextBox(w, Indexed(QString("Text%1").arg(10 + j), p), QString("Text%1").arg(10 + j),
                                {x + 110, y, 58, 22});
    }
  }

  const int yb = kRow0 + 10 * 26 + 16;
  Command4 = NewButton(w, "Command4", "Загрузить  весовые коэффициенты", {8, yb, 250, 28});
  Command5 = NewButton(w, "Command5", "Сохранить", {264, yb, 110, 28});
  Command1 = NewButton(w, "Command1", "Просмотреть данные моделирования по одной планете", {380, yb, 390, 28});
  Command2 = NewButton(w, "Command2", "Сохранить", {776, yb, 110, 28});
  Command3 = NewButton(w, "Command3", "Закрыть форму", {892, yb, 150, 28});
  OnClick(Command1, [this] { Command1_Click(); });
  OnClick(Command2, [this] { Command2_Click(); });
  OnClick(Command3, [this] { Command3_Click(); });
  OnClick(Command4, [this] { Command4_Click(); });
  OnClick(Command5, [this] { Command5_Click(); });
}

// The plan number is this window's own: what it shows, loads and saves never becomes the plan
// that the next run of the simulator writes into.
void Form19::Form_Load() {
  SetText(Text7, CStr(S.PlanNumber == 0 ? int16_t{1} : S.PlanNumber));
  SetText(Text8, "1");
  for (int p = 1; p <= 10; ++p)
    for (int j = 1; j <= 6; ++j) {
      SetText(Shift[j][p], "1");
      SetText(Weight[j][p], "1");
    }
}

void Form19::PrepareWeightsPicture() {
  Picture1->Cls();
  Graph->SetPictureSize(S.PicWidth * kGraphPixelsPerCm, S.PicHeight * kGraphPixelsPerCm);
  Picture1->Scale(0, S.PicHeight, S.PicWidth, 0);
  Graph->HScroll1_Change();
  Graph->VScroll1_Change();
}

// ---- Weights and the plan file ----------------------------------------------------------------

void Form19::Command4_Click() {
  if (!LoadTypedPlanFile(Text(Text7), kTitle)) return;
  shownPlan_ = PlanFileHead{S.PlanTitleLines, PlanFactorsInMemory()};

  S.PicHeight = 10;
  S.PicWidth = 30;
  PrepareWeightsPicture();
  std::string text = S.PlanTitleLines[3];
  for (const std::string& line : PlanWeightListing()) text += "\r\n" + line;
  PrintAt(Picture1, 1.6, S.PicHeight, text + "\r\n");
  for (int p = 1; p <= 10; ++p)
    for (int j = 1; j <= 6; ++j) SetText(Weight[j][p], SixDecimals(S.ShiftWeight[p][j]));
}

void Form19::Command5_Click() {
  Stages stages(kTitle);
  int16_t n = 0;
  stages.Run(kBadData, [&] {
    for (int p = 1; p <= 10; ++p)
      for (int j = 1; j <= 6; ++j) S.ShiftWeight[p][j] = CDbl(Text(Weight[j][p]));
    n = WholeNumberPart(Text(Text7));
  });
  const DataPath path = PlanFilePath(n);
  // Only the weights are new: a plan keeps the title lines and factor rows its file holds,
  // whatever other windows have loaded since. A new file takes those of the plan this window
  // loaded, if any.
  PlanFileHead head = shownPlan_.value_or(PlanFileHead{});
  if (stages.ok() && path.Exists())
    stages.Run("Ошибка при чтении данных из файла " + path.Display(), [&] {
      DataTextReader in(path.Full());
      head = ReadPlanFileHead(in);
    });
  stages.Run("Ошибка при записи данных в файл " + path.Display(),
             [&] { WritePlanFile(n, head.titles[1], head.titles[2], head.titles[3], head.factors); });
}

// ---- Modelled shifts ----------------------------------------------------------------------------

void Form19::Command1_Click() {
  Stages stages(kTitle);
  int16_t n = 0;
  if (!stages.Run(kBadData, [&] { n = WholeNumberPart(Text(Text7)); })) return;
  S.Ipl = 0;
  for (int p = 1; p <= 10; ++p)
    if (Value(Option9[p])) S.Ipl = p;
  const int32_t planet = S.Ipl;
  const DataPath path = ModelShiftFilePath(n, planet);
  std::unique_ptr<DataTextReader> in;
  // A show that fails leaves no file for "Сохранить" to rewrite.
  shown_.known = false;
  stages.Run("Не могу найти файл " + path.Display(), [&] { in = std::make_unique<DataTextReader>(path.Full()); });
  bool counted = false;
  int16_t count = 0;
  stages.Run("Ошибка при чтении данных из файла " + path.Display(), [&] {
    const std::string title = in->InputTextLine();
    count = CInt(in->InputNumberLine());
    S.LastRun = count;
    const std::string columns = in->InputTextLine();
    counted = true;

    // A count beyond the experiments a plan can have reads what fits and then fails; the
    // picture is sized for what can be read.
    const int readable = std::clamp<int>(count, 0, 91);
    S.PicHeight = readable / 2.0 + 5;
    S.PicWidth = 36;
    PrepareWeightsPicture();
    PrintAt(Picture1, 1, S.PicHeight, title);
    PrintAt(Picture1, 0, S.PicHeight - 0.5, columns);
    for (S.CurrentRun = 1; S.CurrentRun <= readable; ++S.CurrentRun) {
      const int u = S.CurrentRun;
      ReadModelShiftRecord(*in, planet, u);
      PrintAt(Picture1, 0.1, S.PicHeight - 1 - u / 2.0, ModelShiftLine(planet, u));
    }
    if (count != readable) Raise(kErrSubscript, "experiment count outside 0..91");
    in.reset();
    shown_ = {true, n, planet, count, title, columns};
    SetText(Text10, CStr(count));
    const int32_t e = CLng(Text(Text8));
    if (e < 0 || e > 91) Raise(kErrSubscript, "experiment outside 0..91");
    for (int j = 1; j <= 6; ++j) SetText(Shift[j][planet], CStr(S.DRas[planet][j][e]));
  });
  in.reset();
  if (!stages.ok() && counted) SetText(Text10, CStr(count));
}

void Form19::Command2_Click() {
  // Only a file that a show has named, counted and titled is ever rewritten.
  if (!shown_.known) {
    MsgBox(kBadData, vbOKOnly, kTitle);
    return;
  }
  Stages stages(kTitle);
  const int32_t planet = shown_.planet;
  stages.Run(kBadData, [&] {
    const int32_t e = CLng(Text(Text8));
    if (e < 0 || e > 91) Raise(kErrSubscript, "experiment outside 0..91");
    for (int j = 1; j <= 6; ++j) S.DRas[planet][j][e] = CDbl(Text(Shift[j][planet]));
  });
  const DataPath path = ModelShiftFilePath(shown_.plan, planet);
  stages.Run("Ошибка при записи данных в файл " + path.Display(),
             [&] { WriteModelShiftFile(shown_.plan, planet, shown_.title, shown_.count, shown_.columns); });
}

void Form19::Command3_Click() { Unload<Form19>(); }

}  // namespace orv
