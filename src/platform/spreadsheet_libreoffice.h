#pragma once
// The program's own spreadsheet engine: LibreOffice Calc, run headless and driven through its
// UNO interface by a small Python bridge that the engine starts on the first opening.
//
// The office cannot outlive the program: the bridge dies with this process and the office
// with the bridge (a parent-death signal on each), and every failure of the bridge, a time-out
// included, ends both at once. The office runs the real binary, not the wrapper script that
// would leave it a grandchild, in a profile of its own that is seeded so that its first start
// needs no set-up and no restart.
//
// A request that is not answered at once does not freeze the program: while it waits, the
// windows repaint and their stop buttons work (DoEventsWhileWaiting), and a stop pressed
// meanwhile ends the wait as a failure of the application. A workbook's call made from a
// handler run during that wait is refused: one request is on the way at a time.
#include <sys/types.h>

#include <memory>
#include <string>

#include "platform/spreadsheet.h"

namespace orv {

// On an idle desktop machine the office starts and connects in about a second, opens a workbook
// of 2 MB with 20,000 formulas in half a second, and answers a cell within 70 ms, recalculation
// included. A first start from a slow disk, or on a machine busy with other work, has been seen
// to take over a minute, so the limits only guard against an office that hangs; since a wait
// yields to the windows and a stop ends it at once, a long limit costs the user nothing.
struct OfficeTimeouts {
  int startMs = 120000;   // the bridge and the office up and connected
  int openMs = 120000;    // opening a workbook
  int requestMs = 30000;  // a cell, a closing
};

class OfficeBridge;

class LibreOfficeEngine : public SpreadsheetEngine {
 public:
  explicit LibreOfficeEngine(OfficeTimeouts timeouts = {});
  // Ends the office and the bridge; workbooks still open are let go.
  ~LibreOfficeEngine() override;
  LibreOfficeEngine(const LibreOfficeEngine&) = delete;
  LibreOfficeEngine& operator=(const LibreOfficeEngine&) = delete;

  std::unique_ptr<SpreadsheetWorkbook> Open(const std::string& fullPath) override;

  void SetTimeouts(OfficeTimeouts timeouts);
  // The processes of the running engine, 0 while none runs.
  pid_t BridgePid() const;
  pid_t OfficePid() const;

 private:
  std::shared_ptr<OfficeBridge> bridge_;
};

// Whether a process runs: one that has ended but is not reaped yet does not.
bool ProcessRuns(pid_t pid);

// Whether LibreOffice's import filter names a spreadsheet workbook (Excel binary or XML,
// OpenDocument), not a text, web page or other file that Calc merely imports as one sheet.
bool IsWorkbookFilter(const std::string& filter);

}  // namespace orv
