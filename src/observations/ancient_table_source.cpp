#include "observations/ancient_table_source.h"

#include "core/state.h"
#include "observations/ancient_tables.h"
#include "observations/obs_window_state.h"
#include "platform/errors.h"
#include "platform/messages.h"
#include "platform/spreadsheet.h"

namespace orv {

DataPath TableWorkbookPath(const std::string& name) { return DataPath{"Tab", name + ".xls"}; }

void OpenTableWorkbook() {
  ObsWindowState& w = ObsWin();
  w.TableBook = Spreadsheets().Open(TableWorkbookPath(S.SourceName).Full());
  w.BoundSheets = 0;
  if (w.TableBook->SheetCount() < w.TableSheetCount) Raise(kErrSubscript, "worksheet missing");
  w.BoundSheets = w.TableSheetCount;
}

void CloseTableWorkbook() {
  ObsWindowState& w = ObsWin();
  std::unique_ptr<SpreadsheetWorkbook> book = std::move(w.TableBook);
  w.BoundSheets = 0;
  if (book) book->Close();
}

TableResult EvaluateAncientTable(bool precessionFromEpoch) {
  ObsWindowState& w = ObsWin();
  TableResult result = TableResult::NothingRead;
  try {
    // Without a chosen table there is nothing to evaluate, and a run could never reach its end.
    if (S.SourceName.empty()) Raise(kErrInvalidCall, "no table");
    const AncientTableCells* t = AncientTableCellMap(S.SourceName);
    if (t) {
      if (!w.TableBook) Raise(kErrInvalidCall, "no workbook");
      // Only the bound worksheets may be used, as with a workbook whose binding failed.
      struct Bound : SpreadsheetWorkbook {
        SpreadsheetWorkbook& book;
        int sheets;
        Bound(SpreadsheetWorkbook& b, int n) : book(b), sheets(n) {}
        void Check(int sheet) {
          if (sheet < 1 || sheet > sheets) Raise(kErrSubscript, "worksheet not bound");
        }
        int SheetCount() override { return sheets; }
        void SetNumber(int sheet, const std::string& cell, double v) override {
          Check(sheet);
          book.SetNumber(sheet, cell, v);
        }
        double GetNumber(int sheet, const std::string& cell) override {
          Check(sheet);
          return book.GetNumber(sheet, cell);
        }
        std::string GetText(int sheet, const std::string& cell) override {
          Check(sheet);
          return book.GetText(sheet, cell);
        }
        void Close() override {}
      } book(*w.TableBook, w.BoundSheets);

      WriteAncientTableDate(book, *t, S.CurYear, S.CurMonth, S.DayInt, S.DayHours);
      S.Prec = AncientTablePrecession(book, *t, S.JDut, S.JDepoch);
      double L = 0, B = 0;
      const int body = S.Ipl;
      if (ReadAncientTableBody(book, *t, body, L, B)) {
        S.Lobj[body] = L;
        S.Bobj[body] = B;
        result = TableResult::BodyRead;
      }
    }
    const int32_t ipl = S.Ipl;
    if (S.SourceName == "AlKhwarizmi") {
      S.Lobj[0] = S.Lobj[0] + S.Prec;
      if (ipl > 0) S.Lobj[ipl] = S.Lobj[ipl] + S.Prec;
    }
    if (precessionFromEpoch) {
      S.PrecTab = (S.JDut - S.JDepoch) * 5025 / 36525 / 3600;
      S.Lobj[0] = S.Lobj[0] - S.Prec + S.PrecTab0 + S.PrecTab;
      if (ipl > 0) S.Lobj[ipl] = S.Lobj[ipl] - S.Prec + S.PrecTab0 + S.PrecTab;
    }
    return result;
  } catch (const std::exception&) {
    MsgBox("Ошибка вычислений в таблицах" + S.SourceName, vbOKOnly, "Orvena7.0");
    S.StopFlag = 1;
    return TableResult::Failed;
  }
}

}  // namespace orv
