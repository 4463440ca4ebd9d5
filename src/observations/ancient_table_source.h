#pragma once
// The ancient table chosen in the observation window: its workbook, evaluated by the
// spreadsheet engine for the date of each pass.
#include <string>

#include "platform/paths.h"

namespace orv {

// "\Tab\" + name + ".xls"
DataPath TableWorkbookPath(const std::string& name);

// Opens the workbook of SourceName and binds its worksheets 1..TableSheetCount. Raises when it
// cannot be opened or a worksheet is missing; the workbook is then not usable.
void OpenTableWorkbook();

// Closes the open workbook without storing it: the dates written were the inputs of one
// evaluation, and the user's workbook stays as it was. Nothing to do when none is open.
void CloseTableWorkbook();

enum class TableResult { BodyRead, NothingRead, Failed };

// Writes the date CurYear, CurMonth, DayInt, DayHours into the table's input cells and reads
// the table's precession term into Prec and the longitude and latitude of body Ipl into
// Lobj(Ipl), Bobj(Ipl); then the table's own corrections (AlKhwarizmi's precession and, with
// `precessionFromEpoch`, the table's precession at the epoch plus the general precession
// since, PrecTab). NothingRead when the table gives nothing for the body. A failure is
// reported with the table's name and sets StopFlag.
TableResult EvaluateAncientTable(bool precessionFromEpoch);

}  // namespace orv
