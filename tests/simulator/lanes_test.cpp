// The choices of the lane forms answer as the scalar comparisons do, lane by lane, at every
// width: a NaN makes an ordered comparison false and its negation true (the fast forms catch a
// line that is not finite by "not at most DBL_MAX").
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "simulator/lanes.h"

#pragma GCC diagnostic ignored "-Wpsabi"

namespace orv {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Pairs (a, b) of every order, with NaN and infinities on either side.
constexpr double kA[] = {1, 2, 2, -0.0, kNaN, 3, kInf, DBL_MAX, kNaN, -kInf, 5, 0};
constexpr double kB[] = {2, 1, 2, 0.0, 1, kNaN, DBL_MAX, kInf, kNaN, 0, 5, -1};
constexpr int kCases = sizeof kA / sizeof kA[0];

// Per lane: Lt, Le, Eq, not Le, not Gt, and Pick(Lt, 10, 20), each from the choices and
// through AsLanes / AsChoice and back.
struct Answers {
  bool lt, le, eq, notLe, notGt;
  double picked, pickedBack;
};

template <class V>
inline void Answer(int from, Answers* out) {
  using sim::kLanes;
  V a, b;
  for (int j = 0; j < kLanes<V>; ++j) {
    a[j] = kA[(from + j) % kCases];
    b[j] = kB[(from + j) % kCases];
  }
  const auto lt = sim::ChooseLt(a, b), le = sim::ChooseLe(a, b), eq = sim::ChooseEq(a, b);
  const auto notLe = sim::ChooseNotLe(a, b), notGt = sim::ChooseNotGt(a, b);
  const V ten = sim::Splat<V>(10), twenty = sim::Splat<V>(20);
  const V picked = sim::Pick(lt, ten, twenty);
  const V back = sim::Pick(sim::AsChoice<V>(sim::AsLanes<V>(lt)), ten, twenty);
  const sim::MaskOf<V> lanes[] = {sim::AsLanes<V>(lt), sim::AsLanes<V>(le), sim::AsLanes<V>(eq),
                                  sim::AsLanes<V>(notLe), sim::AsLanes<V>(notGt)};
  for (int j = 0; j < kLanes<V>; ++j) {
    for (const auto& m : lanes) EXPECT_TRUE(m[j] == 0 || m[j] == -1) << "lane " << j;
    out[j] = {lanes[0][j] != 0, lanes[1][j] != 0, lanes[2][j] != 0, lanes[3][j] != 0,
              lanes[4][j] != 0, picked[j],        back[j]};
  }
}

#if ORV_HAVE_V4
__attribute__((target("avx2"), flatten)) void Answer4(int from, Answers* out) { Answer<sim::V4>(from, out); }
__attribute__((ORV_AVX512, flatten)) void Answer8(int from, Answers* out) { Answer<sim::V8>(from, out); }
#endif

void Check(const char* width, int from, int lanes, const Answers* got) {
  for (int j = 0; j < lanes; ++j) {
    const double a = kA[(from + j) % kCases], b = kB[(from + j) % kCases];
    const std::string at = std::string(width) + " lanes, " + std::to_string(a) + " vs " + std::to_string(b);
    EXPECT_EQ(got[j].lt, a < b) << at;
    EXPECT_EQ(got[j].le, a <= b) << at;
    EXPECT_EQ(got[j].eq, a == b) << at;
    EXPECT_EQ(got[j].notLe, !(a <= b)) << at;
    EXPECT_EQ(got[j].notGt, !(a > b)) << at;
    EXPECT_EQ(got[j].picked, a < b ? 10 : 20) << at;
    EXPECT_EQ(got[j].pickedBack, a < b ? 10 : 20) << at;
  }
}

TEST(Lanes, ChoicesAnswerAsTheScalarComparisons) {
  for (int from = 0; from < kCases; ++from) {
    Answers got[8];
    Answer<sim::V2>(from, got);
    Check("2", from, 2, got);
#if ORV_HAVE_V4
    // (Only the widths the processor has; the fast forms take no other.)
    if (__builtin_cpu_supports("avx2")) {
      Answer4(from, got);
      Check("4", from, 4, got);
    }
    if (sim::UseEightLanes()) {
      Answer8(from, got);
      Check("8", from, 8, got);
    }
#endif
  }
}

// A form runs in the widest lanes the processor has and LaneLimit allows, eight only where
// they pay (the rest of a row of 12 then in four), else four, else two.
TEST(Lanes, AFormTakesTheWidestLanesAllowed) {
#if ORV_HAVE_V4
  const bool four = __builtin_cpu_supports("avx2");
  const bool eight = four && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
                     __builtin_cpu_supports("avx512vl");
#else
  const bool four = false, eight = false;
#endif
  for (const int limit : {2, 4, 8}) {
    for (const bool eightPay : {false, true}) {
      sim::LaneLimit() = limit;
      const int widths = sim::InLanes(eightPay,
                                      []<class V, class W>() { return 10 * sim::kLanes<V> + sim::kLanes<W>; });
      sim::LaneLimit() = 8;
      const int want = eight && eightPay && limit >= 8 ? 84 : four && limit >= 4 ? 44 : 22;
      EXPECT_EQ(widths, want) << "limit " << limit << (eightPay ? ", eight lanes pay" : "");
    }
  }
}

}  // namespace
}  // namespace orv
