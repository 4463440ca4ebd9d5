#pragma once
// Program-wide state of the statistics window and the plan, regression and shift-file procedures.
// Variables that only one window uses belong to that window's class, not here.
// (The plan design, regression coefficients, equation table, secular shifts and the series
// arrays themselves are declared with the shared tables in core/state_tables.h.)
#include <cstdint>
#include <string>

#include "platform/arrays.h"

namespace orv {

struct StatsState {
  // Sums of the regression over the plan's runs
  double SumYall = 0, SumYstar = 0, SumYcore = 0, SumSqXY = 0, SumSqB = 0;
  Arr<double, 27> SumXY{}, SumXYstar{};

  // The loaded orbit-parameter series: its selectors and its file
  int16_t SeriesKind = 0;  // 0 none, 3 New/JPL imitator, 4 model, 5 Qel imitator, 6 fit test data
  int16_t ParIndex = 0;    // column of SeriesPar: 1..7, 10 for the weight
  int32_t SampleStart = 0;
  int16_t EditPoint = 0;
  double SeriesYmin = 0, SeriesYmax = 0;
  double EpochJD = 0;
  // The four header lines of the loaded file joined by CR LF; kept apart from the shared
  // scratch lines, which the plan solver overwrites.
  std::string SeriesHeader;
  // The file the series in memory was read from whole (its SeriesPath then): the only file
  // that point edits may rewrite. Empty from the start of a load until it has read every
  // record, so a series that a load left half-read is never written anywhere.
  std::string SeriesSourcePath;
  // The load replaced a column in memory (the Moon's W by dP11 or dU11; the intervals of a Qel
  // series for AlfaL0, or for the Moon's AlfaP or AlfaU): written back, the file would change.
  bool SeriesColumnsReplaced = false;

  // Results of the trend fit that outlive the statistics window
  double TrendShift = 0, TrendLimit = 0;
  double GroupPlotBase = 0;
};

}  // namespace orv
