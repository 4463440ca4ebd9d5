#pragma once
// A stepping check of the start window or the Earth-Moon window run on its window.
#include <functional>

#include "initdata/orbit_check.h"

namespace orv {

class VbForm;

// Runs `loop` with the window's display callbacks, its passes shown through a stepping
// display. The yield ends the loop once no window is open, or once this window was closed
// (and perhaps opened anew): the window itself is not touched then. A run-time error of the
// loop shows "Ошибка решения уравнений".
void RunCheckOnWindow(VbForm* window, CheckDisplay display, const std::function<void(const CheckDisplay&)>& loop);

}  // namespace orv
