#include "platform/messages.h"

#include <cstdio>
#include <utility>

namespace orv {

namespace {
MsgHandler& Handler() {
  static MsgHandler handler;
  return handler;
}
std::function<void()>& Before() {
  static std::function<void()> hook;
  return hook;
}
unsigned long long shown = 0;
}  // namespace

void SetBeforeMessage(std::function<void()> hook) { Before() = std::move(hook); }
unsigned long long MessagesShown() { return shown; }

int MsgBox(const std::string& text, int buttons, const std::string& title) {
  ++shown;
  if (Before()) Before()();
  MsgCall call{text, buttons, title};
  if (Handler()) return Handler()(call);
  std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
  return (buttons == vbYesNo || buttons == vbYesNoCancel) ? vbYes : vbOK;
}

MsgHandler SetMsgBoxHandler(MsgHandler handler) { return std::exchange(Handler(), std::move(handler)); }

}  // namespace orv
