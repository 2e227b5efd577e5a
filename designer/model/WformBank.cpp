/*
 * Gives access by checked index to a fixed set of waveforms, each named from a constant table on
 * construction.
 */
#include "WformBank.h"

#include "TarvError.h"

#include <utility>

namespace tarv {

const char* DefaultWformName(int wf) {
    static constexpr const char* names[WformsPerBank] = {"Single Read", "Single Write", "FIFO Read",
                                                         "FIFO Write"};
    return wf >= 0 && wf < WformsPerBank ? names[wf] : nullptr;
}

TWformBank::TWformBank() {
    SetDefaultNames();
}

TWform& TWformBank::Wform(int wf) {
    // The const overload does the range check; the cast is valid because this bank is not const.
    return const_cast<TWform&>(std::as_const(*this).Wform(wf));
}

const TWform& TWformBank::Wform(int wf) const {
    if (wf < 0 || wf >= WformsPerBank) {
        throw TTarvError("Waveform index out of range.");
    }
    return Wforms_[wf];
}

void TWformBank::SetDefaultNames() {
    for (int wf = 0; wf < WformsPerBank; ++wf) {
        // The index stays in range, so the name is not null.
        Wforms_[wf].Name = DefaultWformName(wf);
    }
}

} // namespace tarv
