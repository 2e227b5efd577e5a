#pragma once

// The project file (".tvp"): the interface configuration header followed by the bank section
// with all 32 waveforms. No signature and no version field; existing files are read as they are.
//
// Reading is done in two steps so that a damaged file changes nothing: ParseProjectFile reads the
// whole file into a TProjectData (or refuses it), and only a whole file is then applied.

#include "ActionPoint.h"
#include "CycleGrid.h"
#include "InterfaceConfig.h"
#include "StateRec.h"
#include "WformBankMgr.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tarv {

inline constexpr int ProjectWformCount = BankCount * WformsPerBank; // 32

// One state as stored: its panel's place and its record.
struct TStoredState {
    std::int32_t Left = 0;
    std::int32_t Width = 0;
    TStateRec Rec;

    bool operator==(const TStoredState&) const = default;
};

// One waveform record.
struct TStoredWform {
    std::string Name;
    std::vector<TStoredState> States;                       // IDLE last
    std::array<std::vector<TActionPoint>, BandCount> Bands; // the nine band groups, in file order

    bool operator==(const TStoredWform&) const = default;
};

// The bank section, as stored (values not yet bounded).
struct TBankSection {
    std::int32_t EnabledBanks = 1;
    std::int32_t CurrentBank = 0;
    std::uint8_t ShowGrid = 1;
    std::uint8_t DebugOutput = 1;
    std::array<std::int32_t, WformsPerBank> WfSelect{0, 1, 2, 3};
    std::array<TStoredWform, ProjectWformCount> Wforms; // bank 0 waveforms 0..3, bank 1, ...

    bool operator==(const TBankSection&) const = default;
};

struct TProjectData {
    TConfigHeader Header;
    TBankSection Banks;

    bool operator==(const TProjectData&) const = default;
};

// The project properties the bank section carries besides the banks.
struct TBankProps {
    std::uint8_t ShowGrid = 1;
    std::uint8_t DebugOutput = 1;
};

// ---- Writing

// Appends the header: text blocks with CR LF, the invert-clock byte twice, 9 ADR bytes, 8 RDY
// bytes with byte 6 always 1, the 8 ready-input names, 6 CTL bytes and 6 CTL names. Whatever the
// header holds, the fixed bytes are written as the format has them: flags as 0 or 1, the second
// invert-clock byte equal to the first, RDY byte 6 as 1, ADR, RDY and CTL bytes of lines the
// chip lacks as 0, and CTL bytes with only their enable and open-drain bits.
//
// Text lines are 8-bit text written as they are, except that CR, LF and NUL, which a line cannot
// hold without shifting every later field, are left out. The same holds for waveform names.
void WriteProjectHeader(std::vector<std::uint8_t>& out, const TConfigHeader& header);

// Appends the bank section: counts, properties, WfSelect, then SaveWform for the 32 waveforms.
void WriteBanks(std::vector<std::uint8_t>& out, const TWformBankMgr& banks,
                const TBankProps& props);

// Appends one waveform record: name, states (Left, Width, record), then the nine bands in list
// order with their record tags, each record's BandIndex being the band it stands in. The
// Terminator belongs to no band and is never written. A waveform never shown has no states and
// empty bands: N = 0 and nine counts of 0.
void SaveWform(std::vector<std::uint8_t>& out, const TWform& wform);

// ---- Reading

// Parses a whole project file. Text blocks are read as existing files need (lines split at
// CR LF, lone CR or lone LF, stopping at a NUL; the position advances by each line's length
// plus 2); a block is scanned only up to its last line end. Values are kept as stored, the
// repeated invert-clock byte included; bytes after the last waveform record are ignored.
// Throws TTarvError for a file that ends early, holds a count the rest of the file cannot hold
// (or a negative one) or misses text lines; the message says what is wrong and at which byte
// offset, e.g. "The project file is damaged: the state count of waveform record 5 (bank 1,
// waveform 1) at byte offset 1234 is 1000000, more than the rest of the file can hold."
TProjectData ParseProjectFile(std::span<const std::uint8_t> bytes);
// The same into `data`, reusing its storage (a document that opens project after project keeps
// one). When it throws, `data` holds part of the file and must not be applied.
void ParseProjectFile(std::span<const std::uint8_t> bytes, TProjectData& data);

// The bank section applied to the bank manager, as reading a project does, without showing
// anything: ResetAll, the enabled-bank count bounded into 1..8 (no re-show), the current bank as
// stored when it lies in 0..7 (else 0), WfSelect entries taken & 3, then LoadWform for the 32
// waveforms. The properties are the caller's to apply.
void ApplyBanks(const TBankSection& section, TWformBankMgr& banks);

// One waveform record applied to a waveform, which is cleared first: name, state panels as
// stored (Left, Width, record; not laid out again), then every point through AddActPtFromRecord
// (which skips a BandIndex outside 0..8, whatever group the record stood in).
void LoadWform(const TStoredWform& stored, TWform& wform);

} // namespace tarv
