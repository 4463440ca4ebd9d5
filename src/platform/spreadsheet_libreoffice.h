#pragma once
// The program's own spreadsheet engine: LibreOffice Calc, run headless and driven through its
// UNO interface by a small Python bridge that the engine starts on the first opening.
//
// The office cannot outlive the program: the bridge dies with this process and the office
// with the bridge (a parent-death signal on each), and every failure of the bridge, a time-out
// included, ends both at once. The office runs the real binary, not the wrapper script that
// would leave it a grandchild, in a profile of its own that is seeded so that its first start
// needs no set-up and no restart.
#include <sys/types.h>

#include <memory>
#include <string>

#include "platform/spreadsheet.h"

namespace orv {

struct OfficeTimeouts {
  int startMs = 120000;   // the bridge and the office up and connected
  int requestMs = 60000;  // opening a workbook, a cell, closing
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
