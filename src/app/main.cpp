#include <QApplication>

#include "initdata/Form1.h"
#include "platform/datatext.h"
#include "platform/gui/forms.h"
#include "platform/gui/gui_platform.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  orv::InstallGuiPlatform(true);
  orv::Forms::SetQuitWhenLastUnloaded(true);
  orv::Show<orv::Form1>();
  int rc = app.exec();
  orv::CloseAllFiles();
  return rc;
}
