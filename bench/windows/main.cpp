// The window benchmarks run the windows offscreen on a Qt application of their own, shown as a
// user sees them, so that their repaints are part of what is measured.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "platform/gui/gui_platform.h"

int main(int argc, char** argv) {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  orv::InstallGuiPlatform(false);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
