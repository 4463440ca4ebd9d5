#include "platform/gui/stepping_display.h"

#include <QLineEdit>
#include <algorithm>
#include <exception>
#include <unordered_set>

#include "platform/datatext.h"
#include "platform/events.h"
#include "platform/gui/picturebox.h"
#include "platform/messages.h"

namespace orv {

namespace {

// Running displays, innermost last.
std::vector<SteppingDisplay*>& Running() {
  static std::vector<SteppingDisplay*> running;
  return running;
}

// Boxes whose change handler must run on every change of their text.
std::unordered_set<const QLineEdit*>& WithChangeHandler() {
  static std::unordered_set<const QLineEdit*> boxes;
  return boxes;
}
bool HasChangeHandler(const QLineEdit* box) { return WithChangeHandler().count(box) != 0; }

}  // namespace

void SteppingDisplay::NeverHold(QLineEdit* box) {
  if (!WithChangeHandler().insert(box).second) return;
  QObject::connect(box, &QObject::destroyed, [box] { WithChangeHandler().erase(box); });
}

SteppingDisplay::SteppingDisplay(VbForm* window) : window_(window), name_(window->FormName()) {
  // A display already running for the window (a loop started from a yield of another) shows
  // what it holds first, so that nothing older is shown after what this one shows.
  for (SteppingDisplay* d : Running())
    if (d->window_ == window_) d->RefreshQuietly();
  Running().push_back(this);
  lastRefresh_ = Timer();
  records_ = RecordsWritten();
  messages_ = MessagesShown();
}

SteppingDisplay::~SteppingDisplay() {
  if (WindowLoaded()) RefreshQuietly();
  auto& running = Running();
  running.erase(std::remove(running.begin(), running.end(), this), running.end());
}

bool SteppingDisplay::WindowLoaded() const { return window_ && Forms::Find(name_) == window_.data(); }

bool SteppingDisplay::Holds(const QWidget* control) const { return window_ && control->window() == window_.data(); }

void SteppingDisplay::Draw(std::function<void()> drawing) {
  // A drawing handed over by a drawing that is being done belongs right there.
  if (drawing_)
    drawing();
  else
    drawings_.push_back(std::move(drawing));
}

void SteppingDisplay::EndPass(bool now, bool keepDrawings) {
  const double elapsed = Timer() - lastRefresh_;
  const unsigned long long records = RecordsWritten(), messages = MessagesShown();
  // A clock that went back has passed midnight.
  const bool due = now || elapsed < 0 || elapsed >= kRefreshInterval || records != records_ || messages != messages_;
  records_ = records;
  messages_ = messages;
  const bool keep = keepDrawings || keepPass_;
  keepPass_ = false;
  if (due) {
    Refresh();
  } else if (keep) {
    RunDrawings();
  } else {
    drawings_.clear();
  }
}

void SteppingDisplay::Refresh() {
  RunDrawings();
  ShowHeld();
  lastRefresh_ = Timer();
  ++refreshes_;
}

void SteppingDisplay::RefreshQuietly() {
  try {
    Refresh();
  } catch (const std::exception&) {
    drawings_.clear();
    ShowHeld();
  }
}

void SteppingDisplay::RunDrawings() {
  std::vector<std::function<void()>> drawings;
  drawings.swap(drawings_);
  struct Drawing {
    bool& flag;
    explicit Drawing(bool& f) : flag(f) { flag = true; }
    ~Drawing() { flag = false; }
  } now(drawing_);
  for (auto& d : drawings) d();
}

void SteppingDisplay::ShowHeld() {
  std::vector<HeldBox> texts;
  texts.swap(texts_);
  for (HeldBox& h : texts) {
    // A box the user (or code going round SetText) changed meanwhile keeps its new text.
    if (h.box && h.box->text() == h.shown && h.text != h.shown) {
      h.box->setText(h.text);
      h.box->setCursorPosition(0);
    }
  }
  std::vector<QPointer<PictureBox>> pictures;
  pictures.swap(pictures_);
  for (auto& p : pictures)
    if (p) p->update();
}

bool SteppingDisplay::HoldText(QLineEdit* box, const QString& text) {
  if (HasChangeHandler(box)) return false;
  auto& running = Running();
  for (auto it = running.rbegin(); it != running.rend(); ++it) {
    SteppingDisplay* d = *it;
    if (!d->Holds(box)) continue;
    for (HeldBox& h : d->texts_) {
      if (h.box != box) continue;
      if (box->text() != h.shown) h.shown = box->text();
      h.text = text;
      return true;
    }
    if (box->text() != text) d->texts_.push_back({box, text, box->text()});
    return true;
  }
  return false;
}

const QString* SteppingDisplay::HeldText(const QLineEdit* box) {
  auto& running = Running();
  for (auto it = running.rbegin(); it != running.rend(); ++it) {
    SteppingDisplay* d = *it;
    if (!d->Holds(box)) continue;
    for (HeldBox& h : d->texts_)
      if (h.box == box) return box->text() == h.shown ? &h.text : nullptr;
    return nullptr;
  }
  return nullptr;
}

bool SteppingDisplay::HoldRepaint(PictureBox* picture) {
  auto& running = Running();
  for (auto it = running.rbegin(); it != running.rend(); ++it) {
    SteppingDisplay* d = *it;
    if (!d->Holds(picture)) continue;
    if (std::find(d->pictures_.begin(), d->pictures_.end(), picture) == d->pictures_.end())
      d->pictures_.push_back(picture);
    return true;
  }
  return false;
}

void SteppingDisplay::RefreshAllQuietly() {
  for (SteppingDisplay* d : std::vector<SteppingDisplay*>(Running()))
    if (d->WindowLoaded()) d->RefreshQuietly();
}

}  // namespace orv
