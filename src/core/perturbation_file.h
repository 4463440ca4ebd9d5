#pragma once
// The planet perturbation coefficients: PlanKoef(k, 10 J + i) is coefficient i (1..8) of the
// perturbation of the longitude of planet J (1 Mercury .. 4 Mars) by its k-th perturbing
// planet, whose body number is Ipl21(J) (k = 1) or Ipl22(J) (k = 2). The coefficient window
// shows them in a grid of boxes; the tables go to and from numbered coefficient files.
#include <array>
#include <cstdint>
#include <string>

#include "platform/paths.h"

namespace orv {

// Index of the grid box that holds PlanKoef(k, 10 J + i): 11..48 for k = 1, 51..88 for k = 2.
constexpr int PlanetGridBox(int k, int J, int i) { return 10 * J + 40 * (k - 1) + i; }

// Texts of the grid boxes by box index (11..88; the others unused).
using PlanetGridTexts = std::array<std::string, 89>;

// Texts of the boxes of the perturbing planets, by planet J = 1..4 (element 0 unused).
struct PerturbingPlanetTexts {
  std::array<std::string, 5> first;
  std::array<std::string, 5> second;
};

// For J = 1..4 and i = 1..8: both coefficients of the pair set to 0, then read from their
// boxes; then Ipl21(J) and Ipl22(J) from their boxes, rounded to whole numbers. A box that is
// not a number raises there: what came before stays set, the rest keeps its old values.
void ApplyPlanetCoefficients(const PlanetGridTexts& grid, const PerturbingPlanetTexts& planets);

// The 64 grid boxes into PlanKoef in the same order, without clearing first; a box that is not
// a number raises there.
void ReadPlanetCoefficients(const PlanetGridTexts& grid);

// "\Dat\dL" + n + ".dat"
DataPath PerturbationFilePath(int16_t n);

// Reads the coefficient file of number n: per planet a name line, a line of eight numbers of
// the first and one of eight of the second perturbing planet, in millionths. PlanKoef takes
// the values only when the whole file was read; a missing or unreadable file raises and leaves
// it as it was.
void LoadPerturbationFile(int16_t n);

// Writes PlanKoef to the coefficient file of number n, each value in millionths truncated
// toward zero. The file is replaced only when it was written completely.
void SavePerturbationFile(int16_t n);

}  // namespace orv
