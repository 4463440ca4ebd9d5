#pragma once
// The modelling window as the start window leaves it: Qel0 elements of 1801, the orbit
// parameters handed over, the pauses skipped. The start window is closed again and the plan
// window's stand-in is only registered: a run must not need either of them loaded.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <filesystem>
#include <string>
#include <vector>

#include "core/state.h"
#include "initdata/Form1.h"
#include "initdata/initial_state.h"
#include "platform/datatext.h"
#include "platform/events.h"
#include "sim_fixture.h"
#include "simulator/Form2.h"
#include "support/test_support.h"

namespace orv::test {

class Form2Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetState();
    PlanWindowDouble::OnRunDone() = nullptr;
    PlanWindowDouble::RunDoneCount() = 0;
    previousClock_ = SetClockSeam({nullptr, nullptr, nullptr, [this](int ms) { sleeps.push_back(ms); }});
    Form<Form1>();
    HandOverOrbitElements();  // as the start window's "К моделированию" does
    Unload<Form1>();
    Reload();
  }
  void TearDown() override {
    if (S.FileState == 10) CloseFile(S.De405FileNo);
    S.FileState = 0;
    Forms::UnloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetClockSeam(previousClock_);
  }
  // A fresh modelling window with its designer defaults.
  void Reload() {
    if (IsLoaded<Form2>()) Unload<Form2>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f = &Form<Form2>();
    f->Form_Activate();
  }
  // Only the Sun and the listed bodies are ticked, and only their pairs act.
  static void OnlyBodies(std::initializer_list<int> bodies) {
    for (int i = 0; i <= 12; ++i) {
      S.BodyOn[i] = 0;
      for (int k = 0; k <= 12; ++k) S.PairOn[i][k] = 0;
    }
    std::vector<int> on = {0};
    on.insert(on.end(), bodies);
    for (int i : on) {
      S.BodyOn[i] = 1;
      for (int k : on) S.PairOn[i][k] = 1;
    }
    S.NChecked = static_cast<int16_t>(on.size());
  }
  std::vector<std::string> FileLines(const std::string& rel) const {
    std::vector<std::string> lines;
    DataTextReader in(dir / rel);
    while (!in.Eof()) lines.push_back(in.LineInput());
    return lines;
  }
  // Runs a handler at the first yield after the run has made a step: its first output point.
  // (A start yields once before its first step, with the integration time still 0.)
  // A handler still waiting when the test ends is dropped with the test.
  void AtFirstOutputPoint(std::function<void()> action) {
    QTimer::singleShot(0, &pending_, [this, action] {
      if (S.Tint == 0)
        AtFirstOutputPoint(action);
      else
        action();
    });
  }

  TempProgramFolder dir;
  StandInForm<PlanWindowDouble> plan_{"Form15"};
  Form2* f = nullptr;
  std::vector<int> sleeps;

 private:
  ClockSeam previousClock_;
  QObject pending_;
};

}  // namespace orv::test
