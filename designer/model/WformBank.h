#pragma once

#include "Wform.h"

#include <array>

namespace tarv {

constexpr int WformsPerBank = 4;

// The default names of the four waveforms of a bank, index 0..3; null outside that range.
const char* DefaultWformName(int wf);

// Four waveforms: 0 Single Read, 1 Single Write, 2 FIFO Read, 3 FIFO Write.
class TWformBank {
public:
    TWformBank();
    TWformBank(const TWformBank&) = delete;
    TWformBank& operator=(const TWformBank&) = delete;

    // Throws TTarvError for an index outside 0..3.
    TWform& Wform(int wf);
    const TWform& Wform(int wf) const;

    // Gives the four waveforms their default names.
    void SetDefaultNames();

private:
    std::array<TWform, WformsPerBank> Wforms_;
};

} // namespace tarv
