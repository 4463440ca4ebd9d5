#pragma once
// The force laws of "Классика", each by its name. The program-wide switch kodPgr stores the
// law's number (the options window writes it, a plan series sets it, the result files print
// it), so every law keeps its number here.
//
// A new law needs a number and a name here (ForceLawOf letting its number through), and then a
// place in every switch on ForceLaw (without a default, so that the compiler names each switch
// that lacks it):
//  - the options window, Form23.cpp: its option, caption and starting coefficients;
//  - the general forms, force_laws.cpp (ApplyForceLaws): its force from the pair's Newtonian
//    one, and pair_kinematics.cpp if it needs pair arrays of its own between steps;
//  - the fast forms: its force in LawForce (or a vector law of its own, as Liénard-Wiechert's)
//    and its case in StageForcesOf, classic_forces.h; the arrays it reads between steps in
//    FastPairKinematics, classic_fast.cpp; until then, decline it in StageInputsOfStep and
//    FastPairKinematics, classic_fast.cpp, so that the general forms take its steps;
//  - the literal oracle, tests/simulator/literal_rhs.cpp, and the tables that run every law:
//    literal_oracle_test.cpp, fast_step_test.cpp (the lanes), force_laws_test.cpp, and the
//    benchmark bench/pass_bench.cpp.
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
