#pragma once
// Workbooks of ancient astronomical tables are evaluated by a spreadsheet application: the
// program writes a date into input cells and reads results from formula cells. The engine is
// behind this interface; the program's own engine drives LibreOffice headless, tests install
// a fake.
//
// A workbook is the user's reference file: it is opened read-only and never stored. The
// values written are the inputs of one evaluation and live only in the open document.
#include <memory>
#include <string>

namespace orv {

class SpreadsheetWorkbook {
 public:
  virtual ~SpreadsheetWorkbook() = default;
  // Worksheets are counted from 1. A missing worksheet or a bad cell name raises error 9.
  virtual int SheetCount() = 0;
  // Writes a number into the open document; every formula that depends on the cell is up to
  // date at the next read. The file is not changed.
  virtual void SetNumber(int sheet, const std::string& cell, double value) = 0;
  // Reads a number: an empty cell gives 0, a text that is not a number raises error 13.
  virtual double GetNumber(int sheet, const std::string& cell) = 0;
  virtual std::string GetText(int sheet, const std::string& cell) = 0;
  // Closes the document without storing it; the object is then unusable. Never raises: a
  // workbook that the engine has lost is let go all the same.
  virtual void Close() = 0;
};

class SpreadsheetEngine {
 public:
  virtual ~SpreadsheetEngine() = default;
  // Opens a workbook read-only; raises error 53 when the file is missing, 321 when it is not
  // a spreadsheet workbook, 429 when no spreadsheet application is available.
  virtual std::unique_ptr<SpreadsheetWorkbook> Open(const std::string& fullPath) = 0;
};

// The engine in use; the program's own one unless a test installed another.
SpreadsheetEngine& Spreadsheets();
// Installs an engine and returns the one it replaces (nullptr when it was the program's own).
std::unique_ptr<SpreadsheetEngine> SetSpreadsheetEngine(std::unique_ptr<SpreadsheetEngine> engine);

}  // namespace orv
