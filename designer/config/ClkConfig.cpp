/*
 * Holds the clock choice and turns it into a settings record, a summary and a label. Selecting a
 * source also runs its layout, and for a RYN chip the internal layout resets the frequency and
 * both pin options, so the order of calls decides which values survive. The chip family is passed
 * to the calls that depend on it and is never stored here.
 */
#include "ClkConfig.h"

#include "TarvError.h"

#include <algorithm>

namespace tarv {

TClkConfig::TClkConfig(bool ryn2) {
    SelectClkSource(TClkSource::Internal, ryn2);
}

TClkSettings TClkConfig::GetClkSettings(bool ryn2) const {
    TClkSettings s;
    s.IntClk = IntClk ? 1 : 0;
    s.IfClkOut = IfClkOut ? 1 : 0;
    // Masked here because the external layout leaves InvertClk as it was, so the tick can still be
    // set on a RYN chip.
    s.InvertIfClk = InvertClk && ryn2 ? 1 : 0;
    s.ClkFreqIdx = static_cast<std::int16_t>(FreqIdx);
    s.ExtClkMHz = static_cast<std::int16_t>(ExtMHz);
    s.InvertExtClk = s.InvertIfClk;
    return s;
}

void TClkConfig::SetClkSettings(const TClkSettings& settings, bool ryn2) {
    // The source goes first because its layout may reset the ticks and the frequency, which the
    // lines below then load from the record.
    SelectClkSource(settings.IntClk == 1 ? TClkSource::Internal : TClkSource::External, ryn2);
    IfClkOut = settings.IfClkOut != 0;
    InvertClk = settings.InvertIfClk != 0;
    SetClkFreqIdx(settings.ClkFreqIdx);
    SetExtClkMHz(settings.ExtClkMHz);
}

void TClkConfig::ApplyClkLayout(TClkSource source, bool ryn2) {
    if (source == TClkSource::Internal) {
        Layout.ExtGroupVisible = false;
        Layout.FreqGroupVisible = true;
        Layout.FreqGroupEnabled = ryn2;
        Layout.IfClkOutVisible = ryn2;
        Layout.InvertClkVisible = ryn2;
        if (!ryn2) {
            FreqIdx = 1;
            IfClkOut = false;
            InvertClk = false;
        }
    } else {
        Layout.FreqGroupVisible = false;
        Layout.ExtGroupVisible = true;
        Layout.InvertClkVisible = ryn2;
        Layout.IfClkOutVisible = false; // the tick stays and is still reported
    }
}

void TClkConfig::ApplyBothClkLayouts(bool ryn2) {
    if (IntClk) {
        ApplyClkLayout(TClkSource::External, ryn2);
        ApplyClkLayout(TClkSource::Internal, ryn2);
    } else {
        // This layout runs although its source is not selected: on a RYN chip it forces 48 MHz and
        // clears both ticks. The external layout must follow to show the right groups again.
        ApplyClkLayout(TClkSource::Internal, ryn2);
        ApplyClkLayout(TClkSource::External, ryn2);
    }
}

void TClkConfig::SelectClkSource(TClkSource source, bool ryn2) {
    IntClk = source == TClkSource::Internal;
    ApplyClkLayout(source, ryn2);
}

void TClkConfig::SetClkSourceButtons(bool internal, bool external, bool ryn2) {
    SelectClkSource(internal && !external ? TClkSource::Internal : TClkSource::External, ryn2);
}

void TClkConfig::SetClkFreqIdx(int index) {
    // The clock label reads any value but 0 as 48 MHz, and so does this bound.
    FreqIdx = index == 0 ? 0 : 1;
}

void TClkConfig::SetExtClkMHz(int mhz) {
    ExtMHz = std::clamp(mhz, kMinExtClkMHz, kMaxExtClkMHz);
}

void TClkConfig::ApplySourceCaption(bool ryn2) {
    Caption = ryn2 ? kClkSourceCaptionRyn2 : kClkSourceCaptionRyn;
}

TClkSummary ClkSummaryOf(const TClkSettings& settings) {
    TClkSummary sum;
    if (settings.IntClk == 1) {
        sum.Internal = true;
        sum.MHz = settings.ClkFreqIdx != 0 ? 48 : 30;
        sum.Inverted = settings.InvertIfClk == 1;
    } else {
        sum.MHz = settings.ExtClkMHz;
        sum.Inverted = settings.InvertExtClk == 1;
    }
    return sum;
}

// The record {1, 1, 0, 1, 5, 0} gives "Clk 48 Mhz."; an external one with 5 MHz and InvertExtClk 1
// gives "nClk 5 Mhz.".
std::string ClkLabelText(const TClkSettings& settings) {
    const TClkSummary sum = ClkSummaryOf(settings);
    return (sum.Inverted ? "nClk " : "Clk ") + std::to_string(sum.MHz) + " Mhz.";
}

// Rejects where SetExtClkMHz clamps, since a record can hold any value, including its default 0.
int CheckedExtClkMHz(int mhz) {
    if (mhz < kMinExtClkMHz || mhz > kMaxExtClkMHz) {
        throw TTarvError("Clk Frequency Out of Range.");
    }
    return mhz;
}

} // namespace tarv
