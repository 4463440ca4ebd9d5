#include "core/passage_windows.h"

#include "core/angles.h"
#include "core/state.h"
#include "platform/errors.h"

namespace orv {

void PerihelionWindowStep(double L, double r, PassageMark mark, const std::function<void()>& passage) {
  if (!InArc(L, S.AlfaPmin, S.AlfaPmax)) {
    S.WindowState = 0;
    S.CurrentStep = S.BaseStep;
  } else if (S.WindowState == 2) {
    S.CurrentStep = S.BaseStep;
  } else {
    S.CurrentStep = Div(S.BaseStep, S.StepDivisor);
    S.WindowState = 0;
    if (S.RplPrev > r) {
      S.WindowState = 1;
    } else if (mark == PassageMark::BeforeMeasuring) {
      S.WindowState = 2;
      passage();
    } else {
      passage();
      S.WindowState = 2;
    }
  }
}

void NodeWindowStep(double L) {
  if (InArc(L, S.AlfaUmin, S.AlfaUmax)) S.CurrentStep = Div(S.BaseStep, S.StepDivisor);
  if (L > 359) S.CurrentStep = Div(S.BaseStep, S.StepDivisor);
}

}  // namespace orv
