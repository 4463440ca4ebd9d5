// The default run as a user starts it: the start window's defaults handed over with
// "К моделированию", then "Начать" in the modelling window with its own defaults (1801 to
// 2000, Mercury tracked, steps of 3600 s divided by 1000 in the passage windows, an output
// point every 1000 steps), the windows offscreen. Its CPU time is set against passes x the
// step of the independent tight integrator on the same bodies, measured before and after it.
// ORV_BENCH_RUN_END=year ends the run earlier; the ratio is per pass either way.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/state.h"
#include "initdata/Form1.h"
#include "platform/events.h"
#include "platform/gui/controls.h"
#include "platform/gui/forms.h"
#include "platform/gui/gui_platform.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "sim_bench_support.h"
#include "simulator/Form2.h"
#include "simulator/run.h"

namespace orv::bench {
namespace {

double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

void StartQt() {
  static std::unique_ptr<QApplication> app;
  if (app) return;
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "orv_bench";
  static char* argv[] = {name, nullptr};
  app = std::make_unique<QApplication>(argc, argv);
  InstallGuiPlatform(false);
}

// A program folder with the data folders of the shipped skeleton.
std::string ProgramFolderForRun() {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "orv-bench-program";
  fs::create_directories(dir);
  for (const auto& e : fs::directory_iterator(fs::path(ORV_SOURCE_DIR) / "data"))
    if (e.is_directory()) fs::create_directories(dir / e.path().filename());
  return dir.string();
}

// Seconds per step of the tight integrator on the bodies that are on.
double TightStepSeconds(int steps) {
  std::vector<int> bodies;
  for (int b = 0; b <= 10; ++b)
    if (S.BodyOn[b] != 0) bodies.push_back(b);
  TightRk4 tight;
  tight.Load(bodies);
  const double t0 = ThreadCpuSeconds();
  for (int n = 0; n < steps; ++n) tight.Step(S.BaseStep);
  benchmark::DoNotOptimize(tight.Position(0));
  return (ThreadCpuSeconds() - t0) / steps;
}

void BM_DefaultRunVsTight(benchmark::State& state) {
  StartQt();
  SetProgramFolder(ProgramFolderForRun());
  int messages = 0;
  SetMsgBoxHandler([&](const MsgCall&) {
    ++messages;
    return static_cast<int>(vbOK);
  });
  const char* end = std::getenv("ORV_BENCH_RUN_END");

  double cpu = 0, wall = 0, tight = 0, passes = 0, headless = 0, yields = 0;
  for (auto _ : state) {
    ResetState();
    Forms::UnloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Show<Form1>();
    Form<Form1>().Command1_Click();  // "К моделированию"
    Form2& f = Form<Form2>();
    if (end) SetText(f.Text40, end);

    // The state at the run's first yield, before its first pass, for the headless replay
    // that counts the passes.
    std::unique_ptr<State> start;
    SetDoEventsBackend([&] {
      if (!start && S.Tint == 0) start = std::make_unique<State>(S);
      const double y0 = ProcessCpuSeconds();
      QCoreApplication::processEvents(QEventLoop::AllEvents);
      yields += ProcessCpuSeconds() - y0;
      return Forms::LoadedCount();
    });
    const double before = TightStepSeconds(200000);
    const double c0 = ProcessCpuSeconds();
    const auto w0 = std::chrono::steady_clock::now();
    f.Command1_Click();  // "Начать"
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    cpu += ProcessCpuSeconds() - c0;
    const double after = TightStepSeconds(200000);
    tight += (before + after) / 2;
    InstallGuiPlatform(false);

    const std::vector<double> run(S.StateVector.begin(), S.StateVector.begin() + 66);
    const int yearEnd = S.YearEnd;
    S = *start;
    RunView quiet;
    const PassOptions o;
    long n = 0;
    const double h0 = ThreadCpuSeconds();
    do {
      RunPass(o, quiet);
      ++n;
    } while (S.CalYear < yearEnd + 1);
    headless += ThreadCpuSeconds() - h0;
    if (!std::equal(run.begin(), run.end(), S.StateVector.begin())) {
      state.SkipWithError("the headless replay did not retrace the window's run");
      break;
    }
    passes += static_cast<double>(n);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["passes"] = passes / runs;
  state.counters["wall_s"] = wall / runs;
  state.counters["cpu_s"] = cpu / runs;
  state.counters["tight_ns"] = 1e9 * tight / runs;
  state.counters["headless_ns"] = 1e9 * headless / passes;
  state.counters["ratio_cpu"] = cpu / (passes * tight / runs);
  state.counters["ratio_wall"] = wall / (passes * tight / runs);
  state.counters["messages"] = messages;
  state.counters["yield_ns"] = 1e9 * yields / passes;
  Forms::UnloadAll();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_DefaultRunVsTight)->Iterations(1)->Unit(benchmark::kSecond)->Apply(AddMin);

}  // namespace
}  // namespace orv::bench
