#include "platform/gui/gui_platform.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QMessageBox>
#include <QProxyStyle>
#include <QSoundEffect>
#include <QStyleOption>
#include <QUrl>
#include <csignal>
#include <list>
#include <memory>

#include "platform/events.h"
#include "platform/gui/controls.h"
#include "platform/gui/forms.h"
#include "platform/gui/stepping_display.h"
#include "platform/messages.h"

namespace orv {

namespace {

int ShowMessageBox(const MsgCall& call) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(call.title), QString::fromStdString(call.text));
  using B = QMessageBox;
  switch (call.buttons) {
    case vbOKCancel:
      box.setStandardButtons(B::Ok | B::Cancel);
      break;
    case vbAbortRetryIgnore:
      box.setStandardButtons(B::Abort | B::Retry | B::Ignore);
      break;
    case vbYesNoCancel:
      box.setStandardButtons(B::Yes | B::No | B::Cancel);
      break;
    case vbYesNo:
      box.setStandardButtons(B::Yes | B::No);
      break;
    case vbRetryCancel:
      box.setStandardButtons(B::Retry | B::Cancel);
      break;
    default:
      box.setStandardButtons(B::Ok);
      break;
  }
  switch (box.exec()) {
    case B::Cancel:
      return vbCancel;
    case B::Abort:
      return vbAbort;
    case B::Retry:
      return vbRetry;
    case B::Ignore:
      return vbIgnore;
    case B::Yes:
      return vbYes;
    case B::No:
      return vbNo;
    default:
      return vbOK;
  }
}

void PlayWithQt(const std::string& path) {
  QString file = QString::fromStdString(path);
  if (!QFileInfo::exists(file)) return;
  // Effects must outlive their playback; finished ones are dropped at the next call.
  static std::list<std::unique_ptr<QSoundEffect>> playing;
  playing.remove_if([](const auto& e) { return !e->isPlaying() && e->status() != QSoundEffect::Loading; });
  auto effect = std::make_unique<QSoundEffect>();
  effect->setSource(QUrl::fromLocalFile(file));
  effect->play();
  playing.push_back(std::move(effect));
}

// The platform's style, with a frame's title kept off the frame's edge: a title that starts
// at the edge loses the tail of a "J".
class FrameTitleStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                       const QWidget* widget) const override {
    QRect r = QProxyStyle::subControlRect(control, option, part, widget);
    if (control == CC_GroupBox && part == SC_GroupBoxLabel && r.left() <= option->rect.left() + 1)
      r.moveLeft(option->rect.left() + kTitleIndent);
    return r;
  }

 private:
  static constexpr int kTitleIndent = 3;
};

// While the program waits for another program, the user's input reaches only the stop buttons
// and a modal message box: no handler starts, chooses or closes anything in the middle of the
// request, and a window's close button does nothing meanwhile. Input is judged at the widget
// it is for; the window that passes it on lets it through.
class WaitInputFilter : public QObject {
 public:
  int waits = 0;

  bool eventFilter(QObject* target, QEvent* e) override {
    if (waits == 0 || !IsUserInput(e)) return false;
    const auto* w = qobject_cast<const QWidget*>(target);
    if (!w || IsStopButton(w)) return false;
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal && (modal == w || modal->isAncestorOf(w))) return false;
    // Taken, so that it goes to no parent either; a close refused.
    e->setAccepted(e->type() != QEvent::Close);
    return true;
  }

 private:
  static bool IsUserInput(const QEvent* e) {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Shortcut:
      case QEvent::ShortcutOverride:
      case QEvent::ContextMenu:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
        return true;
      case QEvent::Close:
        return e->spontaneous();  // the user's, not the program's own
      default:
        return false;
    }
  }
};

void ProcessEventsWhileWaiting() {
  static WaitInputFilter* filter = [] {
    auto* f = new WaitInputFilter;
    QCoreApplication::instance()->installEventFilter(f);
    return f;
  }();
  struct Waiting {
    explicit Waiting(WaitInputFilter* f) : filter(f) { ++filter->waits; }
    ~Waiting() { --filter->waits; }
    WaitInputFilter* filter;
  } waiting(filter);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  ClearUpperVectorState();
}

}  // namespace

void InstallGuiPlatform(bool realDialogs) {
  // A write past a file-size limit then fails as on a full disk, and the file layer takes the
  // record back and says so, instead of the program being ended in the middle of a record.
  std::signal(SIGXFSZ, SIG_IGN);
  // Small captions, as the windows were laid out for; DejaVu carries the Cyrillic glyphs.
  QApplication::setFont(QFont("DejaVu Sans", 8));
  if (!dynamic_cast<FrameTitleStyle*>(QApplication::style()))
    QApplication::setStyle(new FrameTitleStyle(QApplication::style()->name()));
  SetDoEventsBackend([] {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    ClearUpperVectorState();
    return Forms::LoadedCount();
  });
  SetWaitEventsBackend(ProcessEventsWhileWaiting);
  SetBeforeMessage(SteppingDisplay::RefreshAllQuietly);
  if (realDialogs) {
    SetMsgBoxHandler(ShowMessageBox);
    SetSoundBackend(PlayWithQt);
  }
}

}  // namespace orv
