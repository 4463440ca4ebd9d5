#include "core/passage_windows.h"

#include <gtest/gtest.h>

#include "core/state.h"
#include "platform/errors.h"

namespace orv {
namespace {

// A perihelion window across 0 degrees (355..5) and a node window at 100..102; a base step of
// 60 divided by 4 inside them.
void SetUpWindows() {
  ResetState();
  S.BaseStep = 60;
  S.StepDivisor = 4;
  S.AlfaPmin = 355;
  S.AlfaPmax = 5;
  S.AlfaUmin = 100;
  S.AlfaUmax = 102;
}

// Where the perihelion step stands after one step, for either mark: the window's state, the
// step and whether the passage was measured.
TEST(PassageWindows, PerihelionStepTakesThePassageAtTheFirstStepThatNoLongerFalls) {
  const struct {
    const char* what;
    double L;
    int16_t stateBefore;
    double rplPrev, r;
    int16_t state;
    double step;
    bool measured;
  } cases[] = {
      {"outside", 10, 1, 2, 1, 0, 60, false},
      {"outside after the passage", 180, 2, 1, 2, 0, 60, false},
      {"inside after the passage", 0, 2, 1, 2, 2, 60, false},
      {"inside, still falling", 358, 0, 2, 1, 1, 15, false},
      {"on the lower end, still falling", 355, 0, 2, 1, 1, 15, false},
      {"on the upper end, rising", 5, 1, 1, 2, 2, 15, true},
      {"inside, as far as the step before", 2, 1, 1, 1, 2, 15, true},
  };
  for (PassageMark mark : {PassageMark::BeforeMeasuring, PassageMark::AfterMeasuring}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << (mark == PassageMark::BeforeMeasuring ? ", before" : ", after"));
      SetUpWindows();
      S.WindowState = c.stateBefore;
      S.RplPrev = c.rplPrev;
      int passages = 0;
      PerihelionWindowStep(c.L, c.r, mark, [&] { ++passages; });
      EXPECT_EQ(S.WindowState, c.state);
      EXPECT_EQ(S.CurrentStep, c.step);
      EXPECT_EQ(passages, c.measured ? 1 : 0);
    }
  }
}

// The mark decides what the measurement sees and what a failed one leaves: marked before, a
// continued run does not measure the passage again; marked after, it does.
TEST(PassageWindows, TheMarkSaysWhetherAFailedMeasurementIsMadeAgain) {
  const struct {
    PassageMark mark;
    int16_t seenWhileMeasuring, afterFailure;
  } cases[] = {{PassageMark::BeforeMeasuring, 2, 2}, {PassageMark::AfterMeasuring, 0, 0}};
  for (const auto& c : cases) {
    SetUpWindows();
    S.WindowState = 1;
    S.RplPrev = 1;
    int16_t seen = -1;
    PerihelionWindowStep(0, 2, c.mark, [&] { seen = S.WindowState; });
    EXPECT_EQ(seen, c.seenWhileMeasuring);
    EXPECT_EQ(S.WindowState, 2);

    SetUpWindows();
    S.WindowState = 1;
    S.RplPrev = 1;
    EXPECT_THROW(PerihelionWindowStep(0, 2, c.mark, [] { Raise(kErrDivisionByZero); }), VbError);
    EXPECT_EQ(S.WindowState, c.afterFailure);
    S.RplPrev = 2;
    int passages = 0;
    PerihelionWindowStep(1, 2, c.mark, [&] { ++passages; });
    EXPECT_EQ(passages, c.afterFailure == 2 ? 0 : 1);
  }
}

TEST(PassageWindows, NodeStepIsDividedInTheNodeWindowAndAcrossZero) {
  const struct {
    double L, step;
  } cases[] = {{101, 15}, {100, 15}, {102, 15}, {99.9, 60}, {102.1, 60}, {359.5, 15}, {359, 60}, {0, 60}};
  for (const auto& c : cases) {
    SetUpWindows();
    S.CurrentStep = 60;
    NodeWindowStep(c.L);
    EXPECT_EQ(S.CurrentStep, c.step) << c.L;
  }
}

}  // namespace
}  // namespace orv
