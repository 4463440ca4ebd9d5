// The options window of the motion model.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>
#include <utility>

#include "core/startup.h"
#include "core/state.h"
#include "gravtest/Form7.h"
#include "initdata/Form1.h"
#include "platform/events.h"
#include "platform/numtext.h"
#include "sim_fixture.h"
#include "simulator/Form2.h"
#include "simulator/Form23.h"
#include "simulator/force_law.h"
#include "support/test_support.h"

namespace orv {
namespace {

// Every choice of the window against the switches the program holds.
void ShowsTheHeldSwitches(Form23& w) {
  const std::pair<QRadioButton*, ForceLaw> laws[] = {
      {w.Option1, ForceLaw::Newton},          {w.Option2, ForceLaw::Weber},
      {w.Option3, ForceLaw::GerberSeries},    {w.Option4, ForceLaw::GerberClosedForm},
      {w.Option5, ForceLaw::LienardWiechert}, {w.Option6, ForceLaw::Tiren},
      {w.Option7, ForceLaw::Olvinov}};
  for (const auto& [option, law] : laws)
    EXPECT_EQ(Value(option), S.kodPgr == KodPgrOf(law)) << option->objectName().toStdString();
  QRadioButton* const dx[4] = {w.Option8, w.Option9, w.Option10, w.Option11};
  for (int k = 0; k <= 3; ++k) EXPECT_EQ(Value(dx[k]), S.kodDX == k) << "DX" << k;
  EXPECT_EQ(Value(w.Check2), S.kodDRdt);
  EXPECT_EQ(CDbl(Text(w.Text1)), S.kPgr1);
  EXPECT_EQ(CDbl(Text(w.Text2)), S.kPgr2);
  const std::pair<QCheckBox*, int16_t> checks[] = {{w.Check1, S.kodCM},    {w.Check3, S.kodOutCM},
                                                   {w.Check4, S.kodCMnow}, {w.Check5, S.kodA2},
                                                   {w.Check6, S.kodLW},    {w.Check7, S.kodSun}};
  for (const auto& [box, value] : checks) EXPECT_EQ(Value(box), value) << box->objectName().toStdString();
}

class Form23Test : public ::testing::Test {
 protected:
  void SetUp() override { ResetState(); }
  void TearDown() override { Forms::UnloadAll(); }
  Form23& Open() {
    if (IsLoaded<Form23>()) Unload<Form23>();
    return Form<Form23>();
  }
};

TEST_F(Form23Test, ShowsTheStoredSwitchesNotTheDefaultsOfTheLaw) {
  S.kodPgr = KodPgrOf(ForceLaw::GerberClosedForm);
  S.kPgr1 = 2;
  S.kPgr2 = 5.5;
  S.kodDX = 3;
  S.kodDRdt = 1;
  S.kodA2 = 1;
  S.kodSun = 1;
  Form23& w = Open();
  EXPECT_TRUE(Value(w.Option4));
  EXPECT_EQ(Text(w.Text1), "2");
  EXPECT_EQ(Text(w.Text2), "5,5");
  EXPECT_TRUE(Value(w.Option11));
  EXPECT_EQ(Value(w.Check2), 1);
  EXPECT_EQ(Value(w.Check5), 1);
  EXPECT_EQ(Value(w.Check7), 1);
  EXPECT_EQ(Value(w.Check1), 0);
  EXPECT_EQ(Caption(w.Option8), "не учитывать запаздвание потенциала по координатам");
}

TEST_F(Form23Test, ChoosingALawProposesItsCoefficientsAndOnlyTheButtonWritesThem) {
  Form23& w = Open();
  const struct {
    QRadioButton* option;
    const char *k1, *k2;
  } laws[] = {{w.Option3, "3", "6"}, {w.Option2, "0,5", "1"}, {w.Option5, "1", "1"}, {w.Option7, "0", "0"}};
  for (const auto& l : laws) {
    SetValue(l.option, true);
    EXPECT_EQ(Text(w.Text1), l.k1);
    EXPECT_EQ(Text(w.Text2), l.k2);
  }
  EXPECT_EQ(S.kodPgr, KodPgrOf(ForceLaw::Newton));

  // Without finite gravity speed on the modelling window only Newton's law may be set.
  Form<Form2>();
  SetValue(w.Option5, true);
  SetValue(w.Option10, true);
  SetValue(w.Check1, 1);
  {
    test::MessageLog log;
    w.Command1->click();
    EXPECT_TRUE(log.Only("Давление гравитации не может быть задано без скорости гравитации", "Orvena7"));
  }
  EXPECT_EQ(S.kodPgr, KodPgrOf(ForceLaw::Newton));
  EXPECT_EQ(S.kodDX, 0);
  EXPECT_EQ(S.kodCM, 0);
  EXPECT_EQ(S.kPgr1, 0);

  SetValue(ControlOf<QCheckBox>("Form2", "Check13"), 1);
  SetText(w.Text1, "0,25");
  w.Command1->click();
  EXPECT_EQ(S.kodPgr, KodPgrOf(ForceLaw::LienardWiechert));
  EXPECT_EQ(S.kPgr1, 0.25);
  EXPECT_EQ(S.kPgr2, 1);
  EXPECT_EQ(S.kodDX, 2);
  EXPECT_EQ(S.kodCM, 1);

  // Newton's law with a retardation variant goes through with the check clear; a coefficient
  // that is no number changes nothing.
  SetValue(ControlOf<QCheckBox>("Form2", "Check13"), 0);
  SetValue(w.Option1, true);
  SetValue(w.Option9, true);
  w.Command1->click();
  EXPECT_EQ(S.kodPgr, KodPgrOf(ForceLaw::Newton));
  EXPECT_EQ(S.kodDX, 1);
  SetText(w.Text2, "k2");
  SetValue(w.Option8, true);
  {
    test::MessageLog log;
    w.Command1->click();
    EXPECT_TRUE(log.Only("Введите правильно данные", "Orvena7"));
  }
  EXPECT_EQ(S.kodDX, 1);

  w.Command2->click();
  EXPECT_FALSE(IsLoaded<Form23>());
}

TEST_F(Form23Test, LoadingTheModellingWindowResetsAllButTwoSwitches) {
  StartupWithoutWindow();
  S.kodPgr = KodPgrOf(ForceLaw::LienardWiechert);
  S.kodDX = 2;
  S.kodA2 = 1;
  S.kodLW = 1;
  S.kPgr1 = 3;
  S.kodSun = 1;
  S.TestMode = 1;
  S.NabPlanHeaderMark = 88;
  S.km[2] = 408523.71;
  S.km[5] = 1047.3486;
  const Form2& modelling = Form<Form2>();
  EXPECT_EQ(S.kodPgr, KodPgrOf(ForceLaw::Newton));
  EXPECT_EQ(S.kodDX, 0);
  EXPECT_EQ(S.kodSun, 0);
  EXPECT_EQ(S.kPgr1, 0);
  EXPECT_EQ(S.TestMode, 0);
  EXPECT_EQ(S.NabPlanHeaderMark, 0);
  EXPECT_EQ(S.kodA2, 1);
  EXPECT_EQ(S.kodLW, 1);
  EXPECT_EQ(S.PairFirst, 1);
  EXPECT_EQ(S.PairSecond, 2);
  EXPECT_EQ(S.kmRef5, 1047.3486);
  EXPECT_EQ(modelling.MapScale, 1.8e12);
}

// A load of the modelling window resets the switches, so its options window never stays open
// across one: closed with the modelling window however that closes, and closed by its load.
TEST_F(Form23Test, TheOptionsWindowNeverShowsSwitchesTheModellingWindowReset) {
  StartupWithoutWindow();
  // Options set through the modelling window: a law, DX1 and the velocity terms.
  auto choose = [](Form23& w) {
    SetValue(ControlOf<QCheckBox>("Form2", "Check13"), 1);
    SetValue(w.Option5, true);
    SetValue(w.Option9, true);
    SetValue(w.Check2, 1);
    w.Command1->click();
    ASSERT_EQ(S.kodPgr, KodPgrOf(ForceLaw::LienardWiechert));
    ASSERT_EQ(S.kodDX, 1);
    ASSERT_EQ(S.kodDRdt, 1);
  };
  const struct {
    const char* way;
    std::function<void()> close;
  } ways[] = {{"Закрыть форму", [] { ControlOf<QPushButton>("Form2", "Command8")->click(); }},
              {"Выход", [] { ControlOf<QPushButton>("Form2", "Command6")->click(); }},
              {"title bar", [] { Forms::Find("Form2")->close(); }}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    Show<Form2>();
    ControlOf<QPushButton>("Form2", "Command9")->click();  // "Дополнительные параметры"
    choose(Form<Form23>());
    way.close();
    EXPECT_FALSE(IsLoaded<Form2>());
    EXPECT_FALSE(IsLoaded<Form23>());
    Show<Form2>();
    EXPECT_EQ(S.kodDX, 0);
    if (IsLoaded<Form23>()) ShowsTheHeldSwitches(Form<Form23>());
    ControlOf<QPushButton>("Form2", "Command9")->click();
    ShowsTheHeldSwitches(Form<Form23>());
    Forms::UnloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The options window open on its own when the modelling window loads.
  Show<Form23>();
  SetValue(Form<Form23>().Option10, true);
  Form<Form23>().Command1->click();
  ASSERT_EQ(S.kodDX, 2);
  Show<Form2>();
  EXPECT_EQ(S.kodDX, 0);
  EXPECT_FALSE(IsLoaded<Form23>());
}

// A run start, a plan series and the gravity-test bench write switches the options window
// shows. A write that changes one closes an open options window, which would otherwise show
// the old choice and put it back with its button; a write that changes none leaves it open.
TEST_F(Form23Test, AWriteElsewhereClosesTheOptionsWindowWhoseChoiceItChanged) {
  test::TempProgramFolder dir;
  const ClockSeam previous = SetClockSeam({nullptr, nullptr, nullptr, [](int) {}});
  // "Начать" in the imitator JPL0, daily steps to the end of the start year 1801.
  auto imitatorRun = [] {
    SetValue(ControlOf<QRadioButton>("Form2", "Option4"), true);
    SetValue(ControlOf<QCheckBox>("Form2", "Check4"), 0);
    SetText(ControlOf<QLineEdit>("Form2", "Text38"), "86400");
    SetText(ControlOf<QLineEdit>("Form2", "Text40"), "1801");
    ControlOf<QPushButton>("Form2", "Command1")->click();
    ASSERT_EQ(S.ModelMode, 0);
  };
  // A test series of one experiment with k1 = 1 at every level: the series sets DX2 and the
  // Lienard-Wiechert law, k1 and k2 = k1.
  auto series = [] {
    test::RunTestSeries("1", 1, 1);
    ASSERT_EQ(Text(ControlOf<QLineEdit>("Form15", "Text5")), "2");  // the experiment was run
  };
  // "Задать положение 2-х планет" by the theory, with the bench's own k1 and k2.
  auto bench = [](const char* k1, const char* k2) {
    return [=] {
      Form7& w = Form<Form7>();
      SetText(ControlOf<QLineEdit>("Form7", "Text40"), k1);
      SetText(ControlOf<QLineEdit>("Form7", "Text62"), k2);
      w.Command1->click();
    };
  };
  auto coefficients = [](const char* k1, const char* k2) {
    return [=](Form23& w) {
      SetText(w.Text1, k1);
      SetText(w.Text2, k2);
    };
  };
  auto seriesHeld = [] {
    EXPECT_EQ(S.kodPgr, KodPgrOf(ForceLaw::LienardWiechert));
    EXPECT_EQ(S.kodDX, 2);
    EXPECT_EQ(S.kPgr1, 1);
    EXPECT_EQ(S.kPgr2, 1);
  };
  const struct {
    const char* writer;
    std::function<void(Form23&)> choose;  // applied with the window's button
    std::function<void()> write;
    std::function<void()> held;  // what the program holds after the write
    bool closes;
  } cases[] = {
      {"imitator run, the Sun from the centre of mass ticked", [](Form23& w) { SetValue(w.Check7, 1); }, imitatorRun,
       [] { EXPECT_EQ(S.kodSun, 0); }, true},
      {"imitator run, the Sun's option clear", [](Form23& w) { SetValue(w.Check1, 1); }, imitatorRun,
       [] {
         EXPECT_EQ(S.kodSun, 0);
         EXPECT_EQ(S.kodCM, 1);
       },
       false},
      {"plan series start: DX2 and the law",
       [&](Form23& w) {
         SetValue(ControlOf<QCheckBox>("Form2", "Check13"), 1);
         SetValue(w.Option2, true);  // Weber
         SetValue(w.Option9, true);  // DX1
         coefficients("1", "1")(w);
       },
       series, seriesHeld, true},
      {"plan series experiment: k1 and k2",
       [&](Form23& w) {
         SetValue(ControlOf<QCheckBox>("Form2", "Check13"), 1);
         SetValue(w.Option5, true);   // Lienard-Wiechert
         SetValue(w.Option10, true);  // DX2
         coefficients("0,5", "0,5")(w);
       },
       series, seriesHeld, true},
      {"bench placement", coefficients("0,5", "0,25"), bench("1", "2,5"),
       [] {
         EXPECT_EQ(S.kPgr1, 1);
         EXPECT_EQ(S.kPgr2, 2.5);
       },
       true},
      {"bench placement cut short by a bad k2", coefficients("0,5", "0,25"),
       [&] {
         test::MessageLog log;
         bench("2", "k2")();
         EXPECT_TRUE(log.Only("Введите правильно данные или увеличьте MF или MV", "Orvena7"));
       },
       [] {
         EXPECT_EQ(S.kPgr1, 2);
         EXPECT_EQ(S.kPgr2, 0.25);
       },
       true},
      {"bench placement with the same coefficients", coefficients("1", "2,5"), bench("1", "2,5"),
       [] {
         EXPECT_EQ(S.kPgr1, 1);
         EXPECT_EQ(S.kPgr2, 2.5);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.writer);
    ResetState();
    Form<Form1>();
    ControlOf<QPushButton>("Form1", "Command1")->click();  // "К моделированию"
    Unload<Form1>();
    ControlOf<QPushButton>("Form2", "Command9")->click();  // "Дополнительные параметры"
    c.choose(Form<Form23>());
    Form<Form23>().Command1->click();
    c.write();
    EXPECT_EQ(IsLoaded<Form23>(), !c.closes);
    c.held();
    if (IsLoaded<Form23>()) {
      // Left open, it shows what the program holds, and its button keeps it.
      ShowsTheHeldSwitches(Form<Form23>());
      Form<Form23>().Command1->click();
      c.held();
    }
    ControlOf<QPushButton>("Form2", "Command9")->click();
    ShowsTheHeldSwitches(Form<Form23>());
    Forms::UnloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  SetClockSeam(previous);
}

}  // namespace
}  // namespace orv
