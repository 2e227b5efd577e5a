#pragma once

// A designed project for tests and benchmarks: every enabled bank holds four waveforms with data,
// address, decision and control points, state properties (a long state, an interrupt trigger, a
// flow state) and names of their own, laid out so that the four waveforms of a bank agree on
// IDLE and the project compiles.

namespace tarv {

class TDesignDoc;

struct TSampleOptions {
    int Banks = 8;             // enabled banks, each designed
    int ChipIndex = 4;         // selection-list item of the chip ("VN RYN2 (100 pin)")
    bool Tristatable = false;  // CTL lines tri-statable
    bool WithFlowState = true; // the decision states are flow states (meaningful for RYN2)
};

// Builds the design in a document fresh from its creation: first show, the chip, the enabled
// banks, then each bank shown and drawn. Leaves bank 0 shown as "Primary Bank".
void BuildSampleDesign(TDesignDoc& doc, const TSampleOptions& options = {});

} // namespace tarv
