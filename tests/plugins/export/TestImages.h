#pragma once

// Data images for the generator tests, built field by field the way the compiler fills them.

#include "TARVPlugIn.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarv::test {

inline void SetName(char (&field)[ImageNameSize], std::string_view text) {
    std::memset(field, 0, ImageNameSize);
    std::memcpy(field, text.data(), std::min<size_t>(text.size(), ImageNameSize));
}

// A cleared image as the host hands it over: all zero but ImageLength.
inline std::unique_ptr<DataImage> ClearedImage() {
    auto image = std::make_unique<DataImage>();
    std::memset(image.get(), 0, sizeof(DataImage));
    TARV_SetU32(image->ImageLength, ImageSize);
    return image;
}

struct TColumn {
    uint8_t LenBr, Opcode, Output, LFun;
};

inline void SetWave(DataImage& image, unsigned bank, unsigned wave,
                    const std::vector<TColumn>& columns) {
    TARVWaveDescriptor& d = image.BankImage[bank].WaveDescriptor[wave];
    for (size_t k = 0; k < columns.size() && k < ImageStateColumns; ++k) {
        d.LenBr[k] = columns[k].LenBr;
        d.Opcode[k] = columns[k].Opcode;
        d.Output[k] = columns[k].Output;
        d.LFun[k] = columns[k].LFun;
    }
}

// A small RYN design: a read waveform with a wait, a decision (OR of BUSY and the FIFO flag,
// then state 2, else IDLE), a 256-cycle state that advances data and triggers the interrupt, and
// four one-cycle states; binary CTL lines.
inline std::unique_ptr<DataImage> RynImage() {
    auto image = ClearedImage();
    TARV_SetU32(image->ChipFamily, 0);
    image->EnabledBanks = 1;
    const uint8_t init[7] = {0x40, 0x02, 0x01, 0x07, 0xE6, 0x1B, 0x00};
    std::memcpy(image->InitData, init, sizeof init);
    SetWave(*image, 0, 0,
            {{0x05, 0x0A, 0x01, 0x00},
             {0x17, 0x01, 0x03, 0x46},
             {0x00, 0x14, 0x06, 0x00},
             {0x01, 0x00, 0x00, 0x00},
             {0x01, 0x00, 0x00, 0x00},
             {0x01, 0x00, 0x00, 0x00},
             {0x01, 0x00, 0x00, 0x00},
             {0x07, 0x00, 0x07, 0x3F}});
    TARVBankImage& bank0 = image->BankImage[0];
    SetName(bank0.WaveName[0], "SnglRead");
    SetName(bank0.WaveName[1], "SingleWrite");
    SetName(bank0.WaveName[2], "FR");
    const char* ctl[6] = {"nCS", "nOE", "nWE", "Ctl-NoOp", "Ctl-NoOp", "Ctl-NoOp"};
    for (unsigned n = 0; n < 6; ++n) {
        SetName(image->CtlName[n], ctl[n]);
        SetName(image->RdyName[n], n == 0 ? "BUSY" : "Rdy-NoOp");
    }
    SetName(image->FifoFlagName, "FF");
    SetName(image->IntReadyName, "IntRdy");
    return image;
}

} // namespace tarv::test
