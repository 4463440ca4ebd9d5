#pragma once
// Shared test fixtures: answering message boxes, a temporary program folder, the reference
// data files.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QWidget>

#include "platform/gui/forms.h"
#include "platform/messages.h"

namespace orv::test {

// Called once by the test main: a message box that no test expects fails the running test.
void InstallTestPlatform();

// While alive, answers every message box with `reply` and records it.
class MessageLog {
 public:
  explicit MessageLog(int reply = vbOK);
  ~MessageLog();
  MessageLog(const MessageLog&) = delete;
  MessageLog& operator=(const MessageLog&) = delete;

  const std::vector<MsgCall>& calls() const { return calls_; }
  size_t count() const { return calls_.size(); }
  void clear() { calls_.clear(); }
  // True when exactly one message with this text and title was shown, and nothing else.
  bool Only(const std::string& text, const std::string& title) const;
  void set_reply(int reply) { reply_ = reply; }

 private:
  std::vector<MsgCall> calls_;
  int reply_;
  MsgHandler previous_;
};

// A temporary program folder with the data folders of the shipped skeleton, set as the
// program folder while alive.
class TempProgramFolder {
 public:
  TempProgramFolder();
  ~TempProgramFolder();
  TempProgramFolder(const TempProgramFolder&) = delete;
  TempProgramFolder& operator=(const TempProgramFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& rel) const { return path_ + "/" + rel; }
  // Writes a file below the folder (raw bytes).
  void Write(const std::string& rel, const std::string& bytes) const;
  std::string Read(const std::string& rel) const;

 private:
  std::string path_;
  std::string previous_;
};

// While alive, the window name `name` makes a stand-in of class F (a test double with the
// controls another window touches), whatever window is registered under that name.
template <class F>
class StandInForm {
 public:
  explicit StandInForm(const std::string& name) : name_(name) {
    Forms::Unload(name_);
    previous_ = Forms::Replace(name_, [] { return new F(); });
  }
  ~StandInForm() {
    Forms::Unload(name_);
    Forms::Replace(name_, std::move(previous_));
  }
  StandInForm(const StandInForm&) = delete;
  StandInForm& operator=(const StandInForm&) = delete;

 private:
  std::string name_;
  Forms::Factory previous_;
};

// Whether the text shows "nan", "inf" or "infinity" as a word, in any case.
bool ShowsNanOrInf(const std::string& text);

// Huge and tiny numbers typed into a window: for each enabled text box of a freshly opened
// window in turn and each value, every enabled button but the closing ones is pressed, with
// message boxes answered and a stepping run stopped at its third yield. Returns one line for
// each press after which a text box of the window shows an infinity or a NaN, or that gave
// more than `maxMessages` messages. With `onlyBoxes` only those boxes are typed into. `open`
// loads the window and makes it ready (for instance a theory chosen); `close` unloads it and
// whatever it opened.
std::vector<std::string> PressWithExtremeNumbers(const std::function<QWidget*()>& open,
                                                 const std::function<void()>& close,
                                                 const std::vector<std::string>& onlyBoxes = {},
                                                 size_t maxMessages = 3);

// The same for a window class under each of `setups` (options chosen after the load), from a
// fresh program state each time; every finding is a test failure. The windows are unloaded and
// the platform restored at the end.
template <class F>
void ExpectNoExtremeNumberShown(const std::vector<std::function<void(F&)>>& setups,
                                const std::vector<std::string>& onlyBoxes = {});

// The lines of a text, without their line ends (CR LF or LF).
std::vector<std::string> TextLines(const std::string& text);

// Path of reference file `name` in the project's test data (tests/data: the DE405 file of
// 2000, its header, the JPL test points, the eclipse catalogues). A missing file throws, so
// the test that needs it fails with the file's name instead of passing without its check.
std::string RefDataFile(const std::string& name);

// The items of a line as blanks separate them; items joined into a line; lines joined into a
// data file's text, each ended with CR LF.
std::vector<std::string> Items(const std::string& line);
std::string JoinItems(const std::vector<std::string>& items, const std::string& between = " ");
std::string FileText(const std::vector<std::string>& lines);

// Damaged copies of a data file's text (lines counted from 0, written back with CR LF): an
// item added at the end of the line, its last item taken away, its last item written with a
// decimal comma ("…,5"), or item `item` replaced.
enum class LineDamage { ItemMore, ItemLess, DecimalComma };
std::string DamageLine(const std::string& text, size_t line, LineDamage how);
std::string ReplaceItem(const std::string& text, size_t line, size_t item, const std::string& value);
// The text with line `line` replaced by `value`, or taken out.
std::string ReplaceLine(const std::string& text, size_t line, const std::string& value);
std::string RemoveLine(const std::string& text, size_t line);
// A data file's text in Windows-1251, line ends LF (or CR LF), and blanks after the last item of
// every line.
std::string AsCp1251LfFile(const std::string& text, bool crlf = false);

void ResetProgramState();   // a fresh program state, as the start window leaves it
void RestoreGuiPlatform();  // the event loop and the seams as the test main installed them

template <class F>
void ExpectNoExtremeNumberShown(const std::vector<std::function<void(F&)>>& setups,
                                const std::vector<std::string>& onlyBoxes) {
  for (size_t i = 0; i < setups.size(); ++i) {
    SCOPED_TRACE("setup " + std::to_string(i));
    ResetProgramState();
    const auto found = PressWithExtremeNumbers(
        [&] {
          F& f = Form<F>();
          f.Form_Activate();
          setups[i](f);
          return &f;
        },
        [] { Forms::UnloadAll(); }, onlyBoxes);
    for (const std::string& line : found) ADD_FAILURE() << line;
  }
  RestoreGuiPlatform();
}

}  // namespace orv::test
