#include "stats/series_file.h"

#include "core/angles.h"
#include "core/calendar.h"
#include "core/state.h"
#include "platform/errors.h"
#include "platform/numtext.h"

namespace orv {

namespace {

constexpr int kErrOutOfMemory = 7;
// Capacity a header may announce: far above the records the window accepts, low enough that
// a damaged header cannot exhaust the memory.
constexpr int32_t kMaxCapacity = 1000000;
constexpr int kColumns = 10;  // SeriesPar columns 1..10

std::string Whole(double v) { return Format(Finite(v), "0"); }

struct SeriesCopy {
  Vec<double> T, dT;
  Vec2<double> Par;
};

// Copies of record r's interval and columns 1..10 (the test data of the fit has fewer
// columns and fails here, before anything changes).
void CopyRecord(const SeriesCopy& from, int32_t r, SeriesCopy& to, int32_t at) {
  to.dT[at] = from.dT[r];
  for (int j = 1; j <= kColumns; ++j) to.Par(at, j) = from.Par(r, j);
}

SeriesCopy CurrentSeries() { return {S.SeriesT, S.dT, S.SeriesPar}; }

SeriesCopy EmptySeries(int32_t n) {
  SeriesCopy c;
  c.T.assign(static_cast<size_t>(n) + 1, 0.0);
  c.dT.assign(static_cast<size_t>(n) + 1, 0.0);
  c.Par.Resize(static_cast<size_t>(n) + 1, kColumns + 1);
  return c;
}

void Commit(SeriesCopy&& c, int32_t n, double jd0) {
  S.SeriesT = std::move(c.T);
  S.dT = std::move(c.dT);
  S.SeriesPar = std::move(c.Par);
  S.RecordCount = n;
  S.JD0 = jd0;
}

}  // namespace

DataPath SeriesDataPath(const std::string& display) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= display.size()) {
    size_t end = display.find('\\', start);
    if (end == std::string::npos) end = display.size();
    if (end > start) parts.push_back(NamePart(display.substr(start, end - start)));
    start = end + 1;
  }
  if (parts.empty()) Raise(kErrBadFileNumber, "empty path");
  return DataPath(std::move(parts));
}

void ReadParameterSeries(DataTextReader& in, bool reduceAngle, const std::function<void(int32_t)>& begin,
                         const std::function<void(int32_t)>& record) {
  std::string header;
  for (int i = 1; i <= 4; ++i) header += (i > 1 ? "\r\n" : "") + in.LineInput();
  S.SeriesHeader = header;
  double counts[2];
  in.InputLine(counts);
  const int32_t ncap = CLng(counts[0]);
  const double start = counts[1];
  S.RecordCount = ncap;
  S.JD0 = start / 100;
  S.EpochJD = S.JD0;
  if (begin) begin(ncap);
  if (ncap < 0) Raise(kErrSubscript, "negative record count");
  if (ncap > kMaxCapacity) Raise(kErrOutOfMemory, "record count too large");

  S.SeriesT.assign(static_cast<size_t>(ncap) + 1, 0.0);
  S.dT.assign(static_cast<size_t>(ncap) + 1, 0.0);
  S.SeriesPar.Resize(static_cast<size_t>(ncap) + 1, kColumns + 1);

  const bool qel = S.SeriesKind == kSeriesQel;
  // A record is one line; its first item, the measurement number, is not used.
  double items[13];
  const std::span<double> line(items, qel ? 13 : 8);
  int32_t r = 0;
  while (!in.OnlyBlankLinesLeft()) {
    ++r;
    if (r > ncap) Raise(kErrSubscript, "more records than the header announces");
    in.InputLine(line);
    S.SeriesT[r] = items[1];
    if (qel) {
      S.dT[r] = items[2];
      S.SeriesPar(r, 10) = items[3];
      for (int j = 1; j <= 9; ++j) S.SeriesPar(r, j) = items[3 + j];
      S.SeriesT[r] /= 100;
      S.dT[r] /= 100;
    } else {
      for (int j = 1; j <= 6; ++j) S.SeriesPar(r, j) = items[1 + j];
      S.SeriesT[r] /= 100;
      S.dT[r] = 0;
      S.SeriesPar(r, 7) = 0;
      S.SeriesPar(r, 8) = 0;
      S.SeriesPar(r, 9) = 0;
      S.SeriesPar(r, 10) = S.MK;
    }
    for (int j = 1; j <= kColumns; ++j) S.SeriesPar(r, j) = Div(S.SeriesPar(r, j) / 100, S.MK);
    S.SeriesPar(r, 7) = S.SeriesPar(r, 7) * 100;

    if (reduceAngle && (S.ParIndex == 1 || S.ParIndex == 2 || S.ParIndex == 7)) {
      double x = S.SeriesPar(r, S.ParIndex);
      x = ReduceDegreesByFix(x);
      S.SeriesPar(r, S.ParIndex) = x;
    }
    if (record) record(r);
  }
  S.RecordCount = r;
}

void SubstituteMoonRates(bool p, bool u) {
  if (S.ParIndex != 6 || S.Ipl != 11) return;
  for (int32_t r = 1; r <= S.RecordCount; ++r) {
    if (p) S.SeriesPar(r, 6) = S.SeriesPar(r, 8);
    if (u) S.SeriesPar(r, 6) = S.SeriesPar(r, 9);
  }
}

void FindSeriesExtremes() {
  const bool moonLongitude = S.Ipl == 11 && (S.ParIndex == 1 || S.ParIndex == 2);
  for (int32_t r = 1; r <= S.RecordCount; ++r) {
    const double v = S.SeriesPar(r, S.ParIndex);
    if (v > S.SeriesYmax) S.SeriesYmax = v;
    if (v < S.SeriesYmin) S.SeriesYmin = v;
    if (moonLongitude || S.ParIndex == 7) S.dT[r] = 0;
  }
}

std::string SeriesListingBegin(int32_t ncap) {
  return S.SeriesHeader + "\r\n" + CStr(ncap) + "         " + CStr(S.JD0) + "\r\n";
}

std::string SeriesListingLine(int32_t r) {
  static const char* const kRule = "---------------------";
  JdToDmy(S.JD0 + S.SeriesT[r]);
  std::string s;
  if (r == S.EditPoint) s += std::string(kRule) + "\r\n";
  s += (r <= 9 ? "  " : "") + CStr(r);
  s += "   IG= " + Format(S.CalYear, "0000");
  s += "    dT= " + Format(S.SeriesT[r], "0000000.00");
  s += "    ddT= " + Format(S.dT[r], "000000.00");
  s += "    Ves= " + Format(S.SeriesPar(r, 10), "0.0000");
  s += "    AlfaP  = " + Format(S.SeriesPar(r, 1), "000000.00");
  s += "    AlfaU  = " + Format(S.SeriesPar(r, 2), "000000.00");
  s += "    Betta  = " + Format(S.SeriesPar(r, 3), "00.00000");
  s += "    Eks  = " + Format(S.SeriesPar(r, 4), "0.000000000");
  s += "    Rsr  = " + Format(S.SeriesPar(r, 5), "0000.0000000");
  s += "    W0  = " + Format(S.SeriesPar(r, 6), "0000.00000");
  s += "    AlfaL0  = " + Format(S.SeriesPar(r, 7), "0000000.000");
  s += "    dP11  = " + Format(S.SeriesPar(r, 8), "00.000000");
  s += "    dU11  = " + Format(S.SeriesPar(r, 9), "00.000000");
  s += r == S.EditPoint ? "\r\n" + std::string(kRule) + "\r\n" : "\r\n";
  return s;
}

int32_t NearestSeriesRecord(float T, int32_t fallback) {
  const auto& t = S.SeriesT;
  const int32_t n = S.RecordCount;
  int32_t picked = fallback;
  if (CSng(t[2] - (t[2] - t[1]) / 2) > T) picked = 1;
  for (int32_t i = 2; i <= n - 1; ++i) {
    const float before = CSng(t[i - 1] + (t[i] - t[i - 1]) / 2);
    const float after = CSng(t[i + 1] - (t[i + 1] - t[i]) / 2);
    if (before < T && T < after) picked = i;
  }
  if (CSng((t[n] - t[n - 1]) / 2 + t[n - 1]) < T) picked = n;
  return picked;
}

void DeleteSeriesRecord(int32_t k) {
  const int32_t n = S.RecordCount;
  if (k < 1 || k > n) Raise(kErrSubscript, "no such point");
  const SeriesCopy old = CurrentSeries();
  SeriesCopy c = CurrentSeries();
  Vec<double> D(static_cast<size_t>(n) + 1, 0.0);
  for (int32_t r = 1; r <= n; ++r) {
    D[r] = S.JD0 + old.T[r];
    CopyRecord(old, r, c, r);
  }
  const int32_t m = n - 1;
  for (int32_t r = k; r <= m; ++r) {
    c.T[r] = D[r + 1] - S.JD0;
    CopyRecord(old, r + 1, c, r);
  }
  double jd0 = S.JD0;
  if (k == 1) {
    // The first record went: the series starts at its new first date.
    for (int32_t r = 1; r <= m; ++r) D[r] = jd0 + c.T[r];
    jd0 = 2 * S.J2000;
    for (int32_t r = 1; r <= m; ++r)
      if (D[r] < jd0) jd0 = D[r];
    for (int32_t r = 1; r <= m; ++r) c.T[r] = D[r] - jd0;
  }
  Commit(std::move(c), m, jd0);
  S.EditPoint = CInt(static_cast<double>(k));
}

bool AddSeriesRecord(double jn, double v, double interval, int16_t column,
                     const std::function<bool(int32_t)>& replace) {
  const int32_t n0 = S.RecordCount;
  if (n0 + 1 > 32767) Raise(kErrOverflow, "too many points");
  if (column < 1 || column > kColumns) Raise(kErrSubscript);
  const SeriesCopy old = CurrentSeries();
  const int32_t n = n0 + 1;
  Vec<double> D(static_cast<size_t>(n) + 1, 0.0);
  SeriesCopy probe = EmptySeries(n0);
  for (int32_t r = 1; r <= n0; ++r) {
    D[r] = S.JD0 + old.T[r];
    CopyRecord(old, r, probe, r);
  }
  bool replaced = false;
  for (int32_t r = 1; r <= n0; ++r)
    if (jn == D[r] && replace && replace(r)) {
      S.SeriesPar(r, column) = v;
      S.dT[r] = interval;
      replaced = true;
    }
  if (replaced) return true;

  D[0] = 0;
  D[n] = 2 * S.J2000;
  int32_t k = 0;
  for (int32_t r = 1; r <= n; ++r)
    if (D[r - 1] < jn && jn < D[r]) k = r;
  if (k == 0 && jn > 0 && jn < 2 * S.J2000) {
    // Same date as existing records, whose replacement was declined: after them.
    for (int32_t r = 1; r <= n0; ++r)
      if (D[r] == jn) k = r + 1;
  }
  if (k == 0) Raise(kErrInvalidCall, "the date fits no place in the series");

  D[n] = jn;
  double jd0 = 2 * S.J2000;
  for (int32_t r = 1; r <= n; ++r)
    if (D[r] < jd0) jd0 = D[r];
  SeriesCopy c = EmptySeries(n);
  for (int32_t r = 1; r <= k - 1; ++r) {
    c.T[r] = D[r] - jd0;
    CopyRecord(old, r, c, r);
  }
  for (int32_t r = k + 1; r <= n; ++r) {
    c.T[r] = D[r - 1] - jd0;
    CopyRecord(old, r - 1, c, r);
  }
  c.T[k] = jn - jd0;
  c.dT[k] = interval;
  c.Par(k, column) = v;
  c.Par(k, 10) = 1;
  Commit(std::move(c), n, jd0);
  S.EditPoint = static_cast<int16_t>(k);
  return true;
}

void WriteParameterSeries(const DataPath& path) {
  // Every line is formed before the file is touched.
  std::vector<std::string> lines;
  const int32_t n = S.RecordCount;
  lines.push_back(S.SeriesHeader);
  lines.push_back(CStr(n) + " " + Whole(Fix(100 * S.JD0)));
  auto scaled = [](double v) { return Whole(Finite(Fix6Scaled(v * 100))); };
  for (int32_t r = 1; r <= n; ++r) {
    std::string line = std::to_string(r) + " " + Whole(Fix(100 * S.SeriesT[r]));
    if (S.SeriesKind == kSeriesQel) {
      line += " " + Whole(Fix(100 * S.dT[r])) + " " + scaled(S.SeriesPar(r, 10));
      for (int j = 1; j <= 6; ++j) line += " " + scaled(S.SeriesPar(r, j));
      line += " " + Whole(Finite(Fix6Scaled(S.SeriesPar(r, 7))));
      line += " " + scaled(S.SeriesPar(r, 8)) + " " + scaled(S.SeriesPar(r, 9));
    } else {
      for (int j = 1; j <= 6; ++j) line += " " + scaled(S.SeriesPar(r, j));
    }
    lines.push_back(line);
  }
  DataTextWriter w(path.Full());
  for (const auto& l : lines) w.PrintLine(l);
  w.Commit();
}

}  // namespace orv
