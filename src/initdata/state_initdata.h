#pragma once
// Program-wide state of the start window's companions: system velocity and Earth-Moon data.
// Variables that only one window uses belong to that window's class, not here.
#include <cstdint>
#include <string>

#include "platform/arrays.h"

namespace orv {

struct InitDataState {
  // Which source option of the start window is set: 4..9 for its Option4..Option9, 0 before
  // the start window has chosen one. Runs are labelled from here, so a closed start window
  // is never loaded (and its start-up loading never rerun) to find out.
  int16_t SourceOption = 0;
};

}  // namespace orv
