#pragma once
// What a stepping loop shows. A loop computes every pass, but painting text boxes and pictures
// costs many times a pass, so while a loop runs its window is refreshed at most every
// kRefreshInterval seconds of wall time (the platform clock), and always at the end of a pass
// that wrote a record or showed a message, at the end the loop asks for (the last pass, a
// stop, a single step, a pause) and when the loop ends.
//
// While a SteppingDisplay is alive, the texts its window's boxes are given are held: Text()
// reads the held text at once, the box shows it at the next refresh. A box with a change
// handler is never held, since its handler must run when the text changes. The window's
// pictures are repainted only at a refresh.
//
// Drawings that only show where things are now (a mark erased and drawn anew each pass) are
// handed to Draw. Drawing them costs far more than a pass, so they are not done at every pass:
// a pass's drawings are done at the end of the loop's first pass and of every kDrawEvery-th
// after it, of a pass that wrote a record or showed a message, of a pass the loop asks for
// (and of every pass of pictures that keep every pass's marks), and when the loop ends. Until
// then the drawings of the last pass that handed any over wait; a later pass that hands some
// over replaces them. Which passes are drawn never depends on the clock, so what a run leaves
// on its pictures is the same however fast it ran and however often it was shown; a refresh
// shows the pictures as the last drawn pass left them.
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/gui/forms.h"

namespace orv {

class PictureBox;

class SteppingDisplay {
 public:
  static constexpr double kRefreshInterval = 0.05;
  static constexpr int kDrawEvery = 1024;

  explicit SteppingDisplay(VbForm* window);
  // Shows what is held, unless the window is gone; a drawing that fails here is dropped (its
  // pass has ended or reported its error already).
  ~SteppingDisplay();
  SteppingDisplay(const SteppingDisplay&) = delete;
  SteppingDisplay& operator=(const SteppingDisplay&) = delete;

  // A drawing of the current pass, in the order given.
  void Draw(std::function<void()> drawing);
  // The end of a pass, before the loop yields. Draws when `now` is set, with `keepDrawings`
  // (pictures that keep every pass's marks), when the pass wrote a record or showed a message,
  // and at the first pass and every kDrawEvery-th; refreshes when `now` is set, when the pass
  // wrote a record or showed a message, or when the interval has passed since the last
  // refresh. A drawing may raise: the pass's own error then, so a loop asks for its last pass
  // to be drawn here rather than when the display ends.
  void EndPass(bool now = false, bool keepDrawings = false);
  // The current pass's drawings are done at its end (one of them clears a picture or leaves a
  // mark that must stay).
  void KeepThisPass() { keepPass_ = true; }

  // The innermost running display of the window, or nullptr.
  static SteppingDisplay* Of(const QWidget* window);

  // A box whose change handler must run at every change of its text: never held.
  static void NeverHold(QLineEdit* box);
  // For the controls and pictures: whether the text or repaint is held by a running display.
  static bool HoldText(QLineEdit* box, const QString& text);
  // A text made only when it is shown or read (`make` is taken when held).
  static bool HoldMade(QLineEdit* box, std::function<std::string()>& make);
  // The text a running display holds for the box, unless the box was changed meanwhile.
  static std::optional<QString> HeldText(const QLineEdit* box);
  static bool HoldRepaint(PictureBox* picture);
  // Before a message box: every running display shows its window as it is.
  static void RefreshAllQuietly();

 private:
  bool Holds(const QWidget* control) const;
  bool WindowLoaded() const;
  void Refresh();      // shows everything now
  void RunDrawings();  // the waiting drawings, then the current pass's
  void ShowHeld();
  void RefreshQuietly();

  QPointer<VbForm> window_;
  std::string name_;
  std::vector<std::function<void()>> drawings_;  // of the current pass
  std::vector<std::function<void()>> pending_;   // of the last pass that drew, not yet done
  int undrawn_ = kDrawEvery - 1;                 // passes ended since the last drawing (so the first pass draws)
  struct HeldBox {
    QPointer<QLineEdit> box;
    QString shown;  // what the box showed when its text was first held
    QString text;
    std::function<std::string()> make;  // set while the text is still to be made
    QString Text();                     // the text to show, made now if it is still to be made
  };
  // The running display that holds the box, and the box's entry when it has one.
  struct Hold {
    SteppingDisplay* display = nullptr;
    HeldBox* held = nullptr;
  };
  static Hold Find(const QLineEdit* box);
  HeldBox* Entry(QLineEdit* box);
  HeldBox* Held(const QLineEdit* box);

  std::unordered_map<const QLineEdit*, HeldBox> held_;
  std::vector<QPointer<PictureBox>> pictures_;
  double lastRefresh_ = 0;
  unsigned long long records_ = 0, messages_ = 0;
  bool drawing_ = false;
  bool keepPass_ = false;
};

// A drawing of the window's running pass, done when the pass is drawn; at once when no
// stepping loop of the window runs.
void DrawWhenShown(const QWidget* window, std::function<void()> drawing);

}  // namespace orv
