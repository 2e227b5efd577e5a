#pragma once

// The waveform compiler: turns the design (the eight banks of waveforms and the interface
// configuration) into the data image handed to an export plug-in. It reads the model and never
// changes it.

#include "TARVPlugIn.h"

#include <optional>
#include <string>

namespace tarv {

class TActPt;
class TInterfaceConfig;
class TWformBankMgr;

// The IDLE State Error dialog's fixed texts; its message line is IdleErrorMessage.
inline constexpr const char* kIdleErrorCaption = "IDLE State Error";
inline constexpr const char* kIdleErrorFixedLine =
    "For any given bank, all the waveforms must have identical IDLE states.";

// "Inconsistent IDLE states were found in the waveforms of bank #" followed by bank + 1 and ".".
std::string IdleErrorMessage(int bank);

// Writes the header, the names and the configuration bytes into a cleared image (ImageLength
// set): waveform names of all eight banks, WFSELECT, chip family, enabled banks, CTL and RDY names
// and InitData bytes 0, 1, 4 and 5. `debugOutput` is the project properties' debug-output choice.
void FillImageConfig(DataImage& image, const TWformBankMgr& banks, const TInterfaceConfig& config,
                     bool debugOutput);

// What CompileWaveforms reports.
struct TCompileResult {
    // The bank (0..7) whose four IDLE columns differ; none when every bank compiled.
    std::optional<int> FailedBank;
    // The IDLE error dialog's message line for FailedBank; empty on success.
    std::string Message;

    bool Ok() const { return !FailedBank.has_value(); }
};

// Compiles every waveform of every bank (all eight, whatever EnabledBanks says) into its
// descriptor and flow-state bytes, bank by bank, checking after each bank that its four waveforms
// agree on the IDLE column. Stops at the first bank that does not, leaving the later bank blocks
// as they were. On success InitData[3] = Output[7] of waveform 0 of bank 0. States beyond the
// eighth of a waveform are not compiled; nothing is written outside the descriptor.
TCompileResult CompileWaveforms(DataImage& image, const TWformBankMgr& banks,
                                const TInterfaceConfig& config);

// The band (0..8) a point lies on; -1 for the Terminator, which lies on none.
int BandIndexOf(const TActPt& pt);

// Applies one action point to column `column` (0..7) of `d`, reading the chip family, the
// tri-state choice and the CTL line enables from `config`. Returns true exactly when the point
// is a decision point. Throws TTarvError for a column outside 0..7.
bool ApplyActionPoint(TARVWaveDescriptor& d, const TActPt& pt, int column,
                      const TInterfaceConfig& config);

} // namespace tarv
