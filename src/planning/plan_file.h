#pragma once
// The plan file "\Plan<N>\OrvenaPlan<N>.dat" of the gravity-speed optimisation: three title
// lines, the zero level, interval, coded and natural optimum of the seven factors (scaled by
// MK and truncated) and the weights of the criterion, ten planets by six orbit parameters.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/arrays.h"
#include "platform/datatext.h"
#include "platform/paths.h"

namespace orv {

DataPath PlanFilePath(int16_t plan);

// Lines 1, 2 and 10 of a plan file and its seven factor rows (zero level, interval, coded and
// natural optimum in columns 1..4): all of the file but its weights.
struct PlanFileHead {
  Arr<std::string, 3> titles{};
  Arr2<double, 7, 4> factors{};
};

// Reads the 20 lines of an opened plan file into PlanTitleLines(1..3), ZeroLevel,
// VariationInterval, Xopt, XoptNat (1..7) and ShiftWeight (1..10, 1..6). A
// line that cannot be read, or that holds an item more or less than its layout (a weight
// written with a decimal comma is two items), throws; the lines read before it stay.
void ReadPlanFile(DataTextReader& in);
// Reads the head of an opened plan file and nothing else; throws when it cannot be read.
PlanFileHead ReadPlanFileHead(DataTextReader& in);

// Loads the plan file of a typed plan number, which is handed to `numberTaken` as soon as it is
// read. A number that is not a whole one, a missing file and a file that cannot be read each
// show their message under `title`; false when one of them stopped the load.
bool LoadTypedPlanFile(const std::string& typedNumber, const std::string& title,
                       const std::function<void(int16_t)>& numberTaken = {});

// The factor rows as the shared arrays ZeroLevel, VariationInterval, Xopt, XoptNat hold them.
Arr2<double, 7, 4> PlanFactorsInMemory();

// Writes the whole file from the given factor rows and the weights in memory, with the given
// title lines 1, 2 and 10. Throws when the folder is missing or a write fails; the old file
// then stays as it was.
void WritePlanFile(int16_t plan, const std::string& line1, const std::string& line2, const std::string& line10,
                   const Arr2<double, 7, 4>& factors);

// Lines 1, 2 and 10 as the optimisation window composes them.
std::string PlanLevelsTitle(int16_t plan);
std::string PlanKindLine(bool rotatable, int16_t factorCount);
extern const char* const kPlanWeightsTitle;

// A weight as the file holds it: whole weights as plain integers, others with a point.
std::string WeightFileText(double w);

// The printout of a loaded plan: the seven factor lines and the ten weight lines.
std::vector<std::string> PlanFactorListing();
std::vector<std::string> PlanWeightListing();

}  // namespace orv
