#pragma once

#include <cstdint>

namespace tarv {

class TDesignDoc;

// Parts of the interface configuration that an operation changed (bits, combined).
enum TConfigPart : std::uint32_t {
    cpChip = 1u << 0,       // the chip selection (part number and package texts)
    cpClock = 1u << 1,      // the clock controls (source, options, caption)
    cpAdrLines = 1u << 2,   // the ADR lines
    cpRdyLines = 1u << 3,   // the RDY lines and the two internal status names
    cpCtlLines = 1u << 4,   // the CTL lines, their names and the tri-state choice
    cpSlaveLabel = 1u << 5, // the slave block's title
    cpBusses = 1u << 6,     // the upper data bus: present, in use
};
using TConfigParts = std::uint32_t;
inline constexpr TConfigParts cpAll =
    cpChip | cpClock | cpAdrLines | cpRdyLines | cpCtlLines | cpSlaveLabel | cpBusses;

// What the main window learns from the document. The document has one observer (null allowed)
// and calls it once per operation, after the operation is complete, with everything the operation
// changed: an operation that runs others (New runs the chip application, the enabled banks and
// the bank shown) reports each change once. The callbacks are called in the order they are
// declared here. A callback may read the document and may start another operation, which then
// reports on its own.
//
// Changes to single bands of a waveform (the IDLE propagation of leaving a tab, the editing rules)
// reach the editors through TWformObserver, not through this interface.
class TDesignDocObserver {
public:
    virtual ~TDesignDocObserver() = default;

    // The whole design was replaced (New, Open, an import): configuration, clock, banks, names,
    // grid, title, band rows and the active tab may all have changed. Nothing else is reported
    // for that operation. The editors take ShowGrid() at once, after Open too, so that the grid
    // shown always agrees with the choice the Properties dialog offers and the file stores.
    virtual void OnDesignReplaced(const TDesignDoc& /*doc*/) {}
    // Title().
    virtual void OnTitleChanged(const TDesignDoc& /*doc*/) {}
    // The enabled-bank count: which bank items can be chosen.
    virtual void OnEnabledBanksChanged(const TDesignDoc& /*doc*/) {}
    // Parts of Config(); the block diagram redraws them (line states, slave pin and flag labels).
    virtual void OnConfigChanged(const TDesignDoc& /*doc*/, TConfigParts /*parts*/) {}
    // The committed clock: ClockLabel(), ClockWord(), ClockInverted(), Config().ClockLine().
    virtual void OnClockChanged(const TDesignDoc& /*doc*/) {}
    // ProjectProperties().ShowGrid: the editors show or hide their graticule.
    virtual void OnGridChanged(const TDesignDoc& /*doc*/) {}
    // BandRows(wf) of editor `wf`.
    virtual void OnBandRowsChanged(const TDesignDoc& /*doc*/, int /*wf*/) {}
    // The current bank was shown again: its four waveforms in the editors, the bank label, the
    // captions of the four waveform tabs and CheckedBank().
    virtual void OnBankShown(const TDesignDoc& /*doc*/) {}
    // Waveform `wf` of `bank` was replaced as a whole (cleared, copied onto, restored); when it is
    // in the current bank its editor shows it anew. Not reported when the bank was shown anyway.
    virtual void OnWformChanged(const TDesignDoc& /*doc*/, int /*bank*/, int /*wf*/) {}
    // The caption of waveform tab `tab` (1..4), TabCaption(tab). Not reported when the bank was
    // shown anyway.
    virtual void OnTabLabelChanged(const TDesignDoc& /*doc*/, int /*tab*/) {}
    // ActiveTab(), and with it whether the tab strip offers its popup menu.
    virtual void OnActiveTabChanged(const TDesignDoc& /*doc*/) {}
};

} // namespace tarv
