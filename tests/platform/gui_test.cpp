#include <gtest/gtest.h>

#include <QtTest/qtestspontaneevent.h>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QTest>
#include <algorithm>
#include <csignal>
#include <filesystem>

#include "platform/datatext.h"
#include "platform/errors.h"
#include "platform/events.h"
#include "platform/gui/controls.h"
#include "platform/gui/forms.h"
#include "platform/gui/gui_platform.h"
#include "platform/gui/picturebox.h"
#include "platform/paths.h"
#include "platform/stages.h"
#include "support/file_size_limit.h"
#include "support/test_support.h"

namespace orv {
namespace {

// With a file-size limit (ulimit -f), a write past it would end the program in the middle of a
// record; after the platform's start-up it fails as on a full disk, with the write message.
TEST(PlatformStartUp, AWritePastAFileSizeLimitGivesTheWriteMessage) {
  std::signal(SIGXFSZ, SIG_DFL);
  InstallGuiPlatform(false);
  struct sigaction action {};
  ASSERT_EQ(sigaction(SIGXFSZ, nullptr, &action), 0);
  ASSERT_EQ(action.sa_handler, SIG_IGN) << "a write past the limit would end the program";
  test::TempProgramFolder dir;
  test::MessageLog log;
  {
    test::FileSizeLimit limit(64);
    TrapNamingFile("Введите правильно данные", "Orvena7", [] {
      AppendLine(DataPath{"Dat", "big.dat"}.Full(), std::string(100, '7'));
    });
  }
  EXPECT_TRUE(log.Only("Ошибка записи в файл \\Dat\\big.dat", "Orvena7"));
  EXPECT_FALSE(std::filesystem::exists(dir / "Dat/big.dat"));
}

// Scale (x1, y1)-(x2, y2) puts (x1, y1) at the top left corner of the picture and (x2, y2) at
// the bottom right; a centimetre is 96 / 2.54 pixels and a twip 1/15 pixel.
TEST(PictureBox, UserScaleCornersAndUnitsInPixels) {
  PictureBox pic(nullptr, "Picture1", 440, 440);
  pic.Scale(-10, 12, 10, -10);
  QPointF origin = pic.ToPixel(0, 0);
  EXPECT_DOUBLE_EQ(origin.x(), 0.5 * 440);
  EXPECT_DOUBLE_EQ(origin.y(), 12.0 / 22.0 * 440);
  QPointF corner = pic.ToPixel(10, -10);
  EXPECT_DOUBLE_EQ(corner.x(), 440);
  EXPECT_DOUBLE_EQ(corner.y(), 440);
  EXPECT_EQ(CmToPixels(2.54), 96);
  EXPECT_EQ(TwipsToPixels(1440), 96);
}

TEST(PictureBox, DrawingSurvivesInTheSavedBitmapUntilCls) {
  test::TempProgramFolder dir;
  PictureBox pic(nullptr, "Picture1", 220, 220);
  pic.BackColor = Qt::black;
  pic.Cls();
  pic.Scale(-10, 12, 10, -10);
  pic.FillStyle = 0;
  pic.FillColor = RGB(240, 240, 0);
  pic.Circle(0, 0, 2, RGB(240, 240, 0));
  pic.CurrentX = -9;
  pic.CurrentY = 11;
  pic.ForeColor = Qt::white;
  pic.Print("Масштаб");
  EXPECT_LT(pic.CurrentY, 11);  // moved down a line
  EXPECT_EQ(pic.CurrentX, -10);

  pic.SavePicture(dir / "Risunki/pic.bmp");
  QImage back(QString::fromStdString(dir / "Risunki/pic.bmp"));
  ASSERT_FALSE(back.isNull());
  QPointF c = pic.ToPixel(0, 0);
  EXPECT_EQ(back.pixelColor(c.toPoint()), QColor(240, 240, 0));  // filled circle
  QPointF edge = pic.ToPixel(5, 0);
  EXPECT_EQ(back.pixelColor(edge.toPoint()), QColor(Qt::black));
  int textPixels = 0;
  QPointF t0 = pic.ToPixel(-9, 11);
  for (int x = int(t0.x()); x < int(t0.x()) + 60; ++x)
    for (int y = int(t0.y()); y < int(t0.y()) + 15; ++y)
      if (back.pixelColor(x, y) != QColor(Qt::black)) ++textPixels;
  EXPECT_GT(textPixels, 20);

  EXPECT_TRUE(QFontMetrics(pic.font()).inFont(QChar(0x0416)));  // Ж: a Cyrillic font was found

  pic.Cls();
  EXPECT_EQ(pic.Point(0, 0), QColor(Qt::black));
  EXPECT_THROW(pic.SavePicture(dir / "Nope/pic.bmp"), std::exception);
}

// No picture grows beyond what the largest sensible graph needs; a size beyond that is an
// invalid property value, and the picture keeps its size and its drawing.
TEST(PictureBox, SizeIsCappedWithInvalidPropertyValue) {
  PictureBox pic(nullptr, "Picture1", 100, 50);
  pic.Resize(PictureBox::kMaxSide, 10);
  pic.Resize(10, PictureBox::kMaxSide);
  pic.Resize(100, 50);
  pic.PSet(0, 0, Qt::red);
  const struct {
    int w, h;
  } refused[] = {{0, 10},
                 {10, -1},
                 {PictureBox::kMaxSide + 1, 10},
                 {10, PictureBox::kMaxSide + 1},
                 {PictureBox::kMaxSide, PictureBox::kMaxSide},
                 {5200000, 100}};
  for (const auto& r : refused) {
    try {
      pic.Resize(r.w, r.h);
      ADD_FAILURE() << r.w << " x " << r.h << " was made";
    } catch (const VbError& e) {
      EXPECT_EQ(e.code(), kErrInvalidPropertyValue) << r.w << " x " << r.h;
    }
    EXPECT_EQ(pic.Image().size(), QSize(100, 50));
    EXPECT_EQ(pic.Image().pixelColor(0, 0), QColor(Qt::red));
  }
}

// A saved picture replaces the old file through a temporary file: the old file itself is never
// opened for writing (another name for it keeps the old bytes), and a read-only one stays.
TEST(PictureBox, SavingReplacesTheFileWholeAndNeverAReadOnlyOne) {
  namespace fs = std::filesystem;
  test::TempProgramFolder dir;
  PictureBox pic(nullptr, "Picture1", 20, 10);
  dir.Write("Risunki/pic.bmp", "old");
  fs::create_hard_link(dir / "Risunki/pic.bmp", dir / "Risunki/other-name.bmp");
  pic.SavePicture(dir / "Risunki/pic.bmp");
  EXPECT_EQ(QImage(QString::fromStdString(dir / "Risunki/pic.bmp")).size(), QSize(20, 10));
  EXPECT_EQ(dir.Read("Risunki/other-name.bmp"), "old");

  fs::permissions(dir / "Risunki/other-name.bmp", fs::perms::owner_read);
  try {
    pic.SavePicture(dir / "Risunki/other-name.bmp");
    ADD_FAILURE() << "a read-only picture was replaced";
  } catch (const VbError& e) {
    EXPECT_EQ(e.code(), kErrPathFileAccess);
  }
  EXPECT_EQ(dir.Read("Risunki/other-name.bmp"), "old");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir / "Risunki")) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"other-name.bmp", "pic.bmp"}));  // no temporary left
}

TEST(PictureBox, FarPointsAreClippedNotFatal) {
  PictureBox pic(nullptr, "Picture1", 100, 100);
  pic.Scale(-10, 12, 10, -10);
  pic.Line(-1e30, 0, 1e30, 0, Qt::red);
  pic.Circle(1e20, 1e20, 0.06, Qt::red);
  pic.PSet(1e25, -1e25, Qt::red);
  EXPECT_EQ(pic.Point(0, 0), QColor(Qt::red));
}

TEST(PictureBox, GridLinesCrossAPictureWhoseAxisIsOffTheMiddle) {
  PictureBox pic(nullptr, "Picture1", 220, 242);
  pic.Scale(-10, 12, 10, -10);
  GridLines(&pic, 2, -10, 12, 10, -10, Qt::red);
  // Within a pixel of the point, as the line may fall on either side of a pixel boundary.
  auto lineAt = [&](double x, double y) {
    const QPoint c = pic.ToPixel(x, y).toPoint();
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (pic.Image().pixelColor(c + QPoint(dx, dy)) == QColor(Qt::red)) return true;
    return false;
  };
  EXPECT_TRUE(lineAt(2, 11.5));  // the verticals reach the top, 12 units above the axis,
  EXPECT_TRUE(lineAt(2, -9.5));  // and the bottom, 10 below it
  EXPECT_TRUE(lineAt(1, 10));    // a horizontal every 2 units
  EXPECT_TRUE(lineAt(1, -8));
  EXPECT_FALSE(lineAt(1, 3));  // between the lines
  EXPECT_FALSE(lineAt(1, 11.5));
}

class ProbeForm : public VbForm {
 public:
  static constexpr const char* kName = "ProbeForm";
  ProbeForm() : VbForm(kName, "Проба") {
    Text1 = NewTextBox(this, "Text1", "Text1");
    Check1 = NewCheck(this, "Check1", "Земля", true);
    OnChange(Text1, [this] { ++changes; });
    OnClick(Check1, [this] { ++clicks; });
  }
  void Form_Load() override {
    ++loads;
    SetText(Text1, "загружено");
  }
  void Form_Activate() override { ++activations; }
  QLineEdit* Text1;
  QCheckBox* Check1;
  int loads = 0, activations = 0, changes = 0, clicks = 0;
};

TEST(Forms, LoadOnDemandUnloadAndReloadFromDesignerDefaults) {
  ASSERT_FALSE(IsLoaded<ProbeForm>());
  ProbeForm& f = Form<ProbeForm>();
  EXPECT_TRUE(IsLoaded<ProbeForm>());
  EXPECT_FALSE(f.isVisible());  // loaded hidden
  EXPECT_EQ(f.loads, 1);
  EXPECT_EQ(Text(f.Text1), "загружено");
  EXPECT_EQ(f.changes, 1);
  EXPECT_EQ(&Form<ProbeForm>(), &f);  // no second load
  EXPECT_EQ(DoEvents(), Forms::LoadedCount());

  SetValue(f.Check1, 0);  // code changes fire the click handler as a user's click does
  SetValue(f.Check1, 0);  // no change, no click
  EXPECT_EQ(f.clicks, 1);
  FireTrigger(f.Text1);
  FireTrigger(f.Text1);  // twice in the same second still runs twice
  EXPECT_EQ(f.changes, 3);

  QPointer<ProbeForm> old(&f);
  int before = Forms::LoadedCount();
  Unload<ProbeForm>();
  EXPECT_FALSE(IsLoaded<ProbeForm>());
  EXPECT_EQ(Forms::LoadedCount(), before - 1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(old.isNull());

  ProbeForm& again = Form<ProbeForm>();
  EXPECT_EQ(again.loads, 1);
  EXPECT_EQ(Value(again.Check1), 1);  // designer state again
  Unload<ProbeForm>();
}

TEST(Forms, ClosingTheWindowUnloadsIt) {
  Show<ProbeForm>();
  ASSERT_TRUE(Form<ProbeForm>().isVisible());
  Form<ProbeForm>().close();
  EXPECT_FALSE(IsLoaded<ProbeForm>());
}

// While the program waits for another program, the user's clicks and keys reach only the stop
// buttons and a modal box, and a window's close button does nothing; outside a wait all of it
// goes through.
TEST(Forms, WhileWaitingOnlyStopButtonsAndModalBoxesTakeTheUsersInput) {
  Show<ProbeForm>();
  ProbeForm& f = Form<ProbeForm>();
  QPushButton* go = NewButton(&f, "Command1", "Начать", {0, 40, 80, 24});
  QPushButton* stop = NewButton(&f, "Command4", "Остановить", {90, 40, 80, 24});
  MarkStopButton(stop);
  int goes = 0, stops = 0;
  OnClick(go, [&] { ++goes; });
  OnClick(stop, [&] { ++stops; });
  const int clicks = f.clicks, changes = f.changes;
  auto user = [&] {
    QTest::mouseClick(go, Qt::LeftButton);
    QTest::keyClick(go, Qt::Key_Space);
    QTest::mouseClick(f.Check1, Qt::LeftButton);
    QTest::keyClicks(f.Text1, "7");
    QTest::mouseClick(stop, Qt::LeftButton);
    QTest::keyClick(stop, Qt::Key_Space);
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    qApp->notify(&f, &close);  // as the window system delivers it; sendEvent would make it the program's
  };

  const uint64_t presses = StopPresses();
  QTimer::singleShot(0, user);
  DoEventsWhileWaiting();
  EXPECT_EQ(goes, 0);
  EXPECT_EQ(f.clicks, clicks);
  EXPECT_EQ(f.changes, changes);
  EXPECT_EQ(stops, 2);
  EXPECT_EQ(StopPresses(), presses + 2);
  ASSERT_TRUE(IsLoaded<ProbeForm>());

  // A box shown meanwhile is answered.
  int answer = 0;
  bool unanswered = false;
  QTimer::singleShot(0, [&] {
    QMessageBox box(QMessageBox::NoIcon, "Orvena", "?", QMessageBox::Ok | QMessageBox::Cancel);
    QTimer::singleShot(0, &box, [&] { QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton); });
    QTimer::singleShot(5000, &box, [&] {  // only if the answer did not get through
      unanswered = true;
      box.reject();
    });
    answer = box.exec();
  });
  DoEventsWhileWaiting();
  EXPECT_FALSE(unanswered);
  EXPECT_EQ(answer, QMessageBox::Ok);

  user();
  EXPECT_EQ(goes, 2);
  EXPECT_EQ(f.clicks, clicks + 1);
  EXPECT_EQ(f.changes, changes + 1);
  EXPECT_EQ(StopPresses(), presses + 4);
  EXPECT_FALSE(IsLoaded<ProbeForm>());
}

}  // namespace
}  // namespace orv
