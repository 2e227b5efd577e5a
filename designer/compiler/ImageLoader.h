#pragma once

// The image loader: rebuilds the design from a data image filled by an import plug-in, the
// inverse of the compiler as far as the image allows. The caller resets the bank manager first
// (ResetAll) and then runs LoadImageConfig, RebuildWaveforms and RestoreStateTiming in that
// order. Any 2478 bytes are accepted: nothing is read or written outside the image, the
// descriptor columns or the model's arrays, whatever they hold.

#include "StateRec.h"
#include "TARVPlugIn.h"

namespace tarv {

class TInterfaceConfig;
class TWformBankMgr;

// Restores the configuration and the names: the waveform names of all eight banks (CR and LF
// dropped, as a name is one line of a project file; default names for fields that are empty or
// hold nothing else), the WFSELECT map, the chip (item 5 for the RYN2 family, item 2 otherwise)
// with everything that depends on it, the CTL and RDY lines with their names, and the clock (the
// external frequency 5 MHz) under the chip family's clock rules, as accepting a chip applies them.
// `debugOutput` receives InitData[4] bit 2. The caller then commits the clock (GetClkSettings) as
// its clock configuration.
void LoadImageConfig(const DataImage& image, TWformBankMgr& banks, TInterfaceConfig& config,
                     bool& debugOutput);

// Adds the action points of the four waveforms of bank 0 from their descriptors, with a
// Terminator after a trailing decision point.
//
// A waveform the compiler compiled is drawn as compiled. With IDLE of index k < 7, column 7 holds
// IDLE's values, column k the state before IDLE put back and the columns up to 6 carry that state
// on (the smallest k for which columns k..7 are exactly what the compiler writes); with seven
// states column 7 is IDLE's own. Columns 0..k-1 become states, each beginning with at least one
// point (a data point of its own mode when nothing changes there), and IDLE is drawn from column
// 7 where column k starts, again with at least one point; the padding adds nothing, so importing
// and exporting again gives the same descriptor. A descriptor no compiler wrote is drawn column by
// column, a point wherever something changes.
void RebuildWaveforms(const DataImage& image, TWformBankMgr& banks);

// Derives the state panels of bank 0's four waveforms (new IDLE panel, DeriveStates) and takes
// each panel's interrupt trigger, decision flag and timing from its descriptor column: panel i
// from column i, so a compiled IDLE of index k from its put-back column k. Panels beyond the
// eighth take nothing from the image, and the IDLE panel takes no interrupt trigger.
void RestoreStateTiming(const DataImage& image, TWformBankMgr& banks);

// One descriptor column decoded into a state record (StartCycle left 0). `column` is 0..7.
TWfState DecodeColumn(const TARVWaveDescriptor& d, int column, bool ryn2, bool tri);

} // namespace tarv
