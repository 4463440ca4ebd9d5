#pragma once
// The program is built for the baseline instruction set. Its floating-point code runs many
// times slower while the upper halves of the processor's AVX registers are in use, and some
// libraries (Qt among them) leave them so after their own work. A long computation clears
// them before it starts; where there are no such registers this does nothing.

namespace orv {

void ClearUpperVectorState();

}  // namespace orv
