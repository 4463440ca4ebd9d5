#pragma once
// Reader of the published JPL DE405 ASCII ephemeris: one file "\JPL\ascp<year>.405" per 20
// years, blocks of 32 days, each a header line "<block number> 1018" and 1020 values (the
// block's first and last Julian date, the Chebyshev coefficients in kilometres, equatorial
// frame of J2000, and two zeros of padding).
//
// The reader works on the De405 variables of the shared state. While FileState = 10 a DE405
// file is open on De405FileNo, positioned right after the block in memory (De405Coef,
// De405JD1, De405JD2, De405Block of De405Year's file with De405NBlocks blocks), so code that
// runs through time can go on block by block with ReadNextDE405Block. A failed positioning
// or block read never leaves a half-read block behind: it closes the file, sets FileState to
// 0, empties the block and passes the run-time error (VbError) to the caller's handler.
#include <cstdint>

namespace orv {

// First year of the DE405 file that serves the Julian date (1600, 1620, ..., 2180), or 0 for
// a date outside 2305424.5 .. 2524592.5. Each file serves from its own first date up to the
// next file's; the last one includes its upper bound.
int32_t De405FileYear(double jd);
// Number of blocks in the DE405 file of that first year (229 or 230), 0 for any other year.
int16_t De405FileBlocks(int32_t year);

// Closes the DE405 file if one is open and marks it closed (FileState 0), so that its number,
// free again for other files, is never closed in its name later.
void CloseDe405File();

// JDrun := JD, then opens the file that serves JDrun (closing a DE405 file that is still
// open) and reads its first block and the block that holds JDrun, found by its place in the
// file (a file whose blocks differ in length is read block by block up to it); a date on a
// block boundary is served by the later block. A date outside the DE405 files shows "В файлах
// DE405 нет такой даты", sets StopFlag and changes nothing else. A file that cannot be opened
// or read raises the error after closing the file and emptying the block.
void LoadDE405Block();

// Reads the block after the one in memory from the open DE405 file. When the file's last
// block (De405NBlocks) is in memory, it goes on in the next 20-year file, whose first block,
// a repeat of the one in memory, is passed over. Errors as LoadDE405Block (no open file,
// no next file, a short or damaged block).
void ReadNextDE405Block();

// Position and velocity of a body at JDrun from the block in memory, into X..VZ(body).
// body: 0 Sun, 1..9 Mercury..Pluto (3 is the Earth-Moon barycentre), 10 and 11 the Moon
// about the Earth; the others are about the barycentre of the Solar System.
// ecl = 1: ecliptic of J2000, m and m/s; ecl = 0: equatorial, AU and AU/day.
// Any failure (no block, a body without a series, a date outside the block, a series that
// overflows) sets StopFlag, shows "Ошибка чтения файлов JPL" and writes nothing.
void DE405Interpolate(int32_t body, int16_t ecl);

}  // namespace orv
