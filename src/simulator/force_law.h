#pragma once
// The force laws of "Классика", each by its name. The program-wide switch kodPgr stores the
// law's number (the options window writes it, a plan series sets it, the result files print
// it), so every law keeps its number here; a new one takes the next (force_laws.cpp fails the
// build on a gap).
//
// No switch on ForceLaw has a default, and the build fails on a law that a switch leaves out
// (-Werror=switch), so that a new law makes the build name, a round at a time, the places it
// must go:
//  - IsForceLaw below (ForceLawOf then lets its number through and kForceLawCount counts it);
//  - the general forms, force_laws.cpp (ApplyForceLaws): its force from the pair's Newtonian
//    one;
//  - the fast forms, classic_forces.h: whether it takes the line's rates (TakesRates) and the
//    projections times the length (TakesScaledProjections), its case in StageForcesOf, and
//    then its force in LawForce (or a vector law of its own, as Liénard-Wiechert's; LawForce
//    switches on a constant, which GCC checks only once StageForcesOf takes the law);
//  - the options window, Form23.cpp: its option, caption and starting coefficients in
//    kLawOptions, and then its button (two static_asserts).
// The build does not name:
//  - pair arrays of its own between steps, which pair_kinematics.cpp (the general form) and
//    FastPairKinematics in classic_fast.cpp compute for Liénard-Wiechert's law alone; to leave
//    a law's steps to the general forms meanwhile, decline it in StageInputsOfStep and
//    FastPairKinematics;
//  - the literal oracle, tests/simulator/literal_rhs.cpp, which takes Newton's force for a law
//    it does not know, and the tables that run every law: literal_oracle_test.cpp,
//    fast_step_test.cpp (the lanes), force_laws_test.cpp, form23_test.cpp, and the benchmark
//    bench/pass_bench.cpp.
#include <cstdint>

namespace orv {

enum class ForceLaw : int16_t {
  Newton = 0,  // "Не учитывать давление гравитации": the velocity terms are not computed
  // No option sets it, and a number without a law of its own acts as it does: the velocity
  // terms are computed, the forces stay Newton's.
  Unlisted = 1,
  Weber = 2,
  GerberSeries = 3,
  GerberClosedForm = 4,
  LienardWiechert = 5,  // a vector law of its own
  Tiren = 6,            // "Тирэн"
  Olvinov = 7,          // "Ольвинов"
};

// Whether a number is a law's. Its switch names every law, as the build requires.
constexpr bool IsForceLaw(int16_t kodPgr) {
  switch (static_cast<ForceLaw>(kodPgr)) {
    case ForceLaw::Newton:
    case ForceLaw::Unlisted:
    case ForceLaw::Weber:
    case ForceLaw::GerberSeries:
    case ForceLaw::GerberClosedForm:
    case ForceLaw::LienardWiechert:
    case ForceLaw::Tiren:
    case ForceLaw::Olvinov:
      return true;
  }
  return false;
}

// The number of the laws, numbered from 0 without a gap (force_laws.cpp checks that none lies
// beyond).
inline constexpr int16_t kForceLawCount = [] {
  int16_t n = 0;
  while (IsForceLaw(n)) ++n;
  return n;
}();

// The law a stored kodPgr chooses.
inline ForceLaw ForceLawOf(int16_t kodPgr) {
  return IsForceLaw(kodPgr) ? static_cast<ForceLaw>(kodPgr) : ForceLaw::Unlisted;
}

// The number kodPgr stores for a law.
inline int16_t KodPgrOf(ForceLaw law) { return static_cast<int16_t>(law); }

// Whether the stages of a run take the force-law block: a law other than Newton's, with a
// finite speed of gravity (RetardOn). The velocity terms are then computed at every stage, and
// the forces changed by every law but Unlisted.
inline bool ForceLawBlockOn(int16_t kodPgr, int16_t retardOn) {
  return ForceLawOf(kodPgr) != ForceLaw::Newton && retardOn != 0;
}

}  // namespace orv
