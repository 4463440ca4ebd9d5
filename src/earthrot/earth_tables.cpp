#include "earthrot/earth_tables.h"

#include <array>

#include "core/state.h"
#include "observations/ancient_tables.h"
#include "platform/errors.h"

namespace orv {

const EarthTable* EarthTableOf(int element) {
  static constexpr std::array<EarthTable, 7> kTables = {{
      {1, "AlBattani", "AlBattani", 9, 37, 1, 1, 900, false},
      {2, "Alfonso*", "AlfonsoTab", 7, -4, 1, 1, 1252, false},
      {3, "AlKhwarizmi*", "AlKhwarizmi", 9, 44, 1, 1, 800, false},
      {4, "Almagest*", "Almagest", 8, 30, 16, 6, 884, true},
      {7, "Rudolphine*", "RudolphineTables", 11, 12.5, 1, 1, 1600, false},
      {8, "Streete*", "Streete", 10, 0, 1, 1, 1620, false},
      {10, "Wing", "Wing", 10, 0, 1, 1, 1640, false},
  }};
  for (const EarthTable& t : kTables)
    if (t.element == element) return &t;
  return nullptr;
}

double EvaluateEarthTable(SpreadsheetWorkbook& book, const std::string& name, bool correctPrecession, bool moon) {
  const AncientTableCells* t = AncientTableCellMap(name);
  if (!t) Raise(kErrInvalidCall, "no cells for table " + name);
  WriteAncientTableDate(book, *t, S.CurYear, S.CurMonth, S.DayInt, S.DayHours);
  double L = 0, B = 0;
  ReadAncientTableBody(book, *t, 0, L, B);
  S.Lobj[0] = L;
  S.Bobj[0] = 0;
  // The chosen body, and the Moon as a second body when it is wanted besides another one.
  const int p = S.Ipl;
  const int bodies[2] = {p, 11};
  const int count = moon && p != 11 ? 2 : 1;
  bool read[2] = {false, false};
  for (int i = 0; i < count; ++i) {
    const int k = bodies[i];
    if (k != 1 && k != 2 && k != 4 && k != 11) continue;
    read[i] = ReadAncientTableBody(book, *t, k, L, B);
    if (read[i]) {
      S.Lobj[k] = L;
      S.Bobj[k] = B;
    }
  }
  // This window counts the Almagest's precession from 6.83 degrees at its epoch.
  if (t->precession == AncientTableCells::Precession::Almagest)
    S.Prec = (S.JDut - S.JDepoch) / 36525 + 6.83;
  else
    S.Prec = AncientTablePrecession(book, *t, S.JDut, S.JDepoch);
  if (name == "AlKhwarizmi") {
    S.Lobj[0] += S.Prec;
    for (int i = 0; i < count; ++i)
      if (bodies[i] != 0 && read[i]) S.Lobj[bodies[i]] += S.Prec;
  }
  if (!correctPrecession) return 0;
  S.PrecTab = (S.JDut - S.JDepoch) * 5025 / 36525 / 3600;
  const double shift = -S.Prec + S.PrecTab0 + S.PrecTab;
  S.Lobj[0] += shift;
  for (int i = 0; i < count; ++i)
    if (bodies[i] != 0) S.Lobj[bodies[i]] += shift;
  return S.PrecTab0 + S.PrecTab;
}

}  // namespace orv
