#include "observations/observatory_file.h"

#include <cmath>

#include "core/state.h"
#include "observations/obs_window_state.h"
#include "platform/datatext.h"
#include "platform/errors.h"
#include "platform/messages.h"
#include "platform/numtext.h"
#include "platform/paths.h"

namespace orv {

namespace {

// Characters start..start+len-1 (counted from 1) of a line, counting characters, not bytes, so
// a header-like text in the unread columns cannot shift the fields. Shorter when the line is.
std::string Mid(const std::string& s, int start, int len) {
  size_t i = 0;
  int ch = 1;
  auto next = [&s](size_t at) {
    unsigned char c = static_cast<unsigned char>(s[at]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    return std::min(s.size(), at + n);
  };
  while (i < s.size() && ch < start) {
    i = next(i);
    ++ch;
  }
  size_t from = i;
  for (int k = 0; k < len && i < s.size(); ++k) i = next(i);
  return s.substr(from, i - from);
}

const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

double Field(const std::string& line, int start, int len) { return CDbl(Mid(line, start, len)); }
int32_t WholeField(const std::string& line, int start, int len) { return CLng(Mid(line, start, len)); }

struct Years {
  double first, last;
};

Years ReadYearsRecord(DataTextReader& in) {
  double years[2];
  in.InputLine(years);
  return {years[0], years[1]};
}

}  // namespace

std::string GoodFileSuffix(ObsCriterion c) {
  switch (c) {
    case ObsCriterion::dR:
      return "LB";
    case ObsCriterion::AbsdL:
      return "L";
    default:
      return "";
  }
}

std::string NumberNamePart(const std::string& typed) {
  WholeNumberPart(typed);
  size_t a = typed.find_first_not_of(" \t");
  size_t b = typed.find_last_not_of(" \t");
  return typed.substr(a, b - a + 1);
}

std::string ObsFileName(const std::string& code, int32_t body, const std::string& number, const std::string& suffix) {
  return code + std::to_string(body) + "_G_" + number + suffix + ".txt";
}

void OpenObservatoryFile() {
  ObsWindowState& w = ObsWin();
  // A file still held from a window closed by its title bar is let go first.
  CloseObservatoryFile();
  S.TxtLines[1] = "";
  S.FileNoData = FreeFile();
  w.ObsFileNo = S.FileNoData;
  w.ObsFileState = 0;
  OpenForInput(w.ObsFileNo, S.FilePath);
  w.ObsFileState = 9;
  DataTextReader& in = InputFile(w.ObsFileNo);
  for (int k = 1; k <= 3; ++k) S.TxtLines[1] += in.LineInput() + "\r\n";
  S.TxtLines[1] += in.LineInput();
  const Years years = ReadYearsRecord(in);
  S.Year0 = CLng(years.first);
  S.YearEnd = CLng(years.last);
}

void CloseObservatoryFile() {
  ObsWindowState& w = ObsWin();
  if (w.ObsFileState == 9) CloseFile(w.ObsFileNo);
  w.ObsFileState = 0;
}

void RewindObservatoryFile() {
  ObsWindowState& w = ObsWin();
  CloseObservatoryFile();
  OpenForInput(w.ObsFileNo, S.FilePath);
  S.FileNoData = w.ObsFileNo;
  w.ObsFileState = 9;
  DataTextReader& in = InputFile(w.ObsFileNo);
  for (int k = 1; k <= 4; ++k) in.LineInput();
  // Passed as the record it is, not as a line: it may run over two.
  ReadYearsRecord(in);
}

RecordStatus ReadObservationRecord(ObsCriterion criterion) {
  ObsWindowState& w = ObsWin();
  try {
    // A file closed by an earlier read error is not read again.
    if (w.ObsFileState != 9) Raise(kErrBadFileNumber);
    DataTextReader& in = InputFile(w.ObsFileNo);
    for (;;) {
      if (in.Eof()) {
        S.EndOfDataFlag = 1;
        return RecordStatus::EndOfData;
      }
      const std::string line = in.LineInput();
      S.ObsLine = line;
      S.CurYear = WholeField(line, 11, 4);
      if (S.CurYear < S.Year0) continue;
      S.DayInt = WholeField(line, 16, 2);
      const std::string month = Mid(line, 19, 3);
      for (int m = 0; m < 12; ++m)
        if (month == kMonths[m]) S.CurMonth = m + 1;
      double h = Field(line, 24, 2);
      if (Mid(line, 23, 1) == "-") continue;
      double m = Field(line, 27, 2), s = Field(line, 30, 2), f = Field(line, 33, 4);
      S.DayHours = Finite(h + m / 60 + s / 3600 + f / 3600 / 10000);
      S.CurDay = S.DayInt + S.DayHours / 24;
      if (S.CurYear > S.YearEnd) {
        S.EndOfDataFlag = 1;
        return RecordStatus::EndOfData;
      }
      h = Field(line, 44, 2);
      if (Mid(line, 43, 1) == "-" || h > 23) continue;
      m = Field(line, 47, 2), s = Field(line, 50, 2), f = Field(line, 53, 5);
      const int32_t ipl = S.Ipl;
      S.Lobj[ipl] = Finite((h + m / 60 + s / 3600 + f / 3600 / 100000) * 360 / 24);
      const double d = Field(line, 70, 2);
      m = Field(line, 73, 2), s = Field(line, 76, 2), f = Field(line, 79, 4);
      S.Bobj[ipl] = Finite(d + m / 60 + s / 3600 + f / 3600 / 10000);
      if (Mid(line, 69, 1) == "-") S.Bobj[ipl] = -S.Bobj[ipl];
      if (criterion == ObsCriterion::AbsdL && S.Lobj[ipl] == 0) continue;
      if (criterion != ObsCriterion::dR) return RecordStatus::Accepted;
      if (S.Lobj[ipl] == 0) continue;
      if (S.Bobj[ipl] != 0 && S.Bobj[ipl] != 90) return RecordStatus::Accepted;
    }
  } catch (const std::exception&) {
    S.StopFlag = 1;
    CloseObservatoryFile();
    MsgBox("Ошибка чтения данных из файла\n" + S.FilePath, vbOKOnly, "Orvena7");
    return RecordStatus::ReadError;
  }
}

}  // namespace orv
