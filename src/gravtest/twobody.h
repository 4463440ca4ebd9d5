#pragma once
// The two-body problem with a finite speed of gravity: parameters and the Pulsar file, the
// initial state, the retarded right-hand side, the integration loop with its orbit
// measurement and pulsar-timing outputs, and the interval of secular shifts. m1 (the body
// whose orbit is given and measured) lives in body slot 11, m2 in slot 0 with its mass in
// Mass(13); slot 14 is their centre of mass, 15 the zero point and 12 a scratch point.
#include <cstdint>
#include <string>

#include "gravtest/canvas.h"
#include "platform/paths.h"

namespace orv {

// Frame of the orbit picture, by the option selected in "показывать положения".
enum class OrbitFrame { M1FromCM = 1, M1From0 = 2, M1FromM2 = 6, BothFromCM = 7, BothFrom0 = 8 };

// The window's options as they stand; the run reads them afresh at every pass, so a change
// made while it yields takes effect at once.
struct TwoBodyLive {
  bool Option9 = false;  // "начать": finite speed of gravity, drag and Ft
  bool Option3 = true;   // Ft "численно"
  bool Option4 = false;  // Ft "аналитически"
  bool Option5 = false;  // Ft "с экрана"
  bool Check9 = false;   // "Ft1 определять по V2"
  bool Check2 = false;   // "+ Ft2"
  bool Check1 = true;    // orbit measured "от ЦМ"
  bool Check10 = false;  // "+0": references taken at the second revolution
  bool Check5 = false, Check6 = false, Check7 = false, Check8 = false;  // shift curves
  bool Check3 = true;                                                   // "+ траектории"
  bool Check4 = false;                                                  // "+ ЦМ системы"
  OrbitFrame frame = OrbitFrame::BothFrom0;
};

// What the two-body computations need of their window.
class TwoBodyWindow : public FormBoxes {
 public:
  virtual TwoBodyLive Live() = 0;
  virtual Canvas& Picture1() = 0;  // orbit picture
  virtual Canvas& Picture2() = 0;  // time picture
  // Yields to the event loop; false when the run must end (its window or the last window
  // of the program has been closed).
  virtual bool Yield() = 0;
};

// Values the two-body window keeps for itself (zero when it loads).
struct TwoBodyVars {
  double Ft = 0;                    // extra force of the right-hand side in work, N
  double Ft1 = 0;                   // Ft typed on the screen, N
  double kDragNow = 0;              // drag coefficient in force: kDrag inside the drag window, else 0
  double tShift0 = 0;               // model time at which the shift references were last taken, s
  double DragMax = 0, DragMin = 0;  // drag window, degrees
  double dTv = 0;                   // clock delay from the speed of m1, s
  double dTm = 0;                   // clock delay from the mass of m2, s
  double tDelay0 = 0;               // model time at which the two delays were last zeroed, s
  double ScaleEks = 0, ScaleAlfaP = 0, ScaleR = 0, ScaleP = 0;  // divisors of the shift curves
  double AlfaPecl = 0;          // periastron longitude in the ecliptic at the last passage, degrees
  double VYmin = 0, VYmax = 0;  // extremes of VY of m1 since the last passage, m/s
  double dTmin = 0, dTmax = 0;  // extremes of the Roemer delay since the last passage, s
  double RateTv = 0, RateTm = 0;
  double tArrival = 0, tArrivalPrev = 0;  // pulse arrival times at the output points, s
  double rSep = 0;                        // distance between m1 and m2 after the last step, m
  double EffectiveMass = 0;               // m2^3 / (m1 + m2)^2, kg
  // The interval of secular shifts
  double ShiftEndTime = 0, dTshift = 0;
  double dEks = 0, dAlfaP = 0, dRsr = 0, dP = 0, Wstart = 0, Wend = 0, dW = 0;
};

// --- Parameters, the Pulsar file and the initial state ---------------------------------

DataPath PulsarPath(int16_t n);

// "Загрузить параметры": the Qel0 mass table, then the parameters from the Pulsar file
// (fromFile) or from the theory Qel0 for the body typed in Text12 (fromTheory).
void LoadTwoBodyParameters(FormBoxes& w, bool fromFile, bool fromTheory);

// "Сохранить в файле": the boxes as they stand into the Pulsar file of Text2.
void SavePulsarFile(FormBoxes& w);

// "Задать координаты и скорости": masses, elements and initial state of both bodies from
// the boxes, with the marks and notes on the orbit picture. kodBary2: Check12 ticked.
void SetTwoBodyInitialState(FormBoxes& w, Canvas& orbit, TwoBodyVars& v, bool kodBary2);

// --- The run ---------------------------------------------------------------------------

// The derivative of the state vector (1..12) for one Runge-Kutta stage.
void RetardedTwoBodyDerivatives(TwoBodyVars& v, const TwoBodyLive& live);

// "Проверить параметры орбиты m1": the start state from the window, then the loop.
void StartTwoBodyRun(TwoBodyWindow& w, TwoBodyVars& v);
// The integration loop, from the current shared state until a stop, the closing of the
// window, or an error.
void Diffur11(TwoBodyWindow& w, TwoBodyVars& v);

// --- Pictures and the interval of secular shifts ---------------------------------------

void DrawOrbitGrid(Canvas& c);
void DrawTimeGrid(Canvas& c);
// The marks of m2, m1 and the centre of mass at their current positions (after a change of
// the scale).
void DrawCurrentBodyMarks(Canvas& c);
// "начать" and "закончить" of "расчет с учетом Vgr".
void StartShiftInterval(TwoBodyWindow& w, TwoBodyVars& v);
void EndShiftInterval(TwoBodyWindow& w, TwoBodyVars& v);

}  // namespace orv
