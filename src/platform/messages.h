#pragma once
// Every message box of the program goes through MsgBox. The window layer installs a handler
// that shows a real box; tests install one that answers and records.
#include <functional>
#include <string>

namespace orv {

enum MsgButtons : int {
  vbOKOnly = 0,
  vbOKCancel = 1,
  vbAbortRetryIgnore = 2,
  vbYesNoCancel = 3,
  vbYesNo = 4,
  vbRetryCancel = 5,
};

enum MsgResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

struct MsgCall {
  std::string text;
  int buttons = vbOKOnly;
  std::string title;
};

using MsgHandler = std::function<int(const MsgCall&)>;

// Shows a message and returns the button pressed.
int MsgBox(const std::string& text, int buttons = vbOKOnly, const std::string& title = {});

// Installs the handler and returns the one it replaces.
MsgHandler SetMsgBoxHandler(MsgHandler handler);

// Runs before every message, whoever answers it (the window layer shows what running loops
// hold back, so the message stands over the window as it is).
void SetBeforeMessage(std::function<void()> hook);
// How many messages have been shown so far.
unsigned long long MessagesShown();

}  // namespace orv
