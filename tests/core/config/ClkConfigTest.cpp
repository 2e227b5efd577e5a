/*
 * Drives TClkConfig through source switches, stored records and layout changes, and reads the
 * outcome back as a settings record and as the visibility of the controls. The family flag passed
 * with the calls decides which options a layout offers or resets, so the same starting record ends
 * differently for RYN and RYN2. The setters pull values into range silently, while
 * CheckedExtClkMHz throws TTarvError. ClkLabelText works from a settings record alone.
 */
#include "ClkConfig.h"
#include "TarvError.h"

#include <gtest/gtest.h>

namespace tarv {
namespace {

// Internal 30 MHz with both pin options ticked and an external frequency of 12 MHz.
TClkConfig BusyClock() {
    TClkConfig clk(true);
    // These values differ from the creation state {1, 1, 0, 1, 5, 0} in both inversions, the
    // frequency index and the external MHz, so a layout that resets one of them shows up.
    clk.SetClkSettings({1, 1, 1, 0, 12, 1}, true);
    return clk;
}

TEST(ClkConfig, CreationState) {
    const TClkConfig clk(true);
    // The extra parentheses keep the commas inside the braces from splitting the macro arguments.
    EXPECT_EQ(clk.GetClkSettings(true), (TClkSettings{1, 1, 0, 1, 5, 0}));
    EXPECT_EQ(clk.Controls(), (TClkControls{true, true, false, true, true}));
    EXPECT_EQ(clk.SourceCaption(), " IFCLK Source ");
}

struct LayoutCase {
    bool Ryn2;
    TClkSource Source;
    TClkControls Controls;
    TClkSettings Settings; // GetClkSettings after the layout
};

TEST(ClkConfig, LayoutsFollowTheFamilyRules) {
    const LayoutCase cases[] = {
        // RYN2 internal: everything offered, nothing reset.
        {true, TClkSource::Internal, {true, true, false, true, true}, {1, 1, 1, 0, 12, 1}},
        // RYN2 external: "IFCLK Output" hidden but its tick still reported.
        {true, TClkSource::External, {false, true, true, false, true}, {0, 1, 1, 0, 12, 1}},
        // RYN internal: frequency fixed at 48 MHz, no pin options.
        {false, TClkSource::Internal, {true, false, false, false, false}, {1, 0, 0, 1, 12, 0}},
        // RYN external: only the MHz value; inversion reported as 0.
        {false, TClkSource::External, {false, true, true, false, false}, {0, 1, 0, 0, 12, 0}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(std::string(c.Ryn2 ? "RYN2 " : "RYN ") +
                     (c.Source == TClkSource::Internal ? "internal" : "external"));
        TClkConfig clk = BusyClock();
        clk.SelectClkSource(c.Source, c.Ryn2);
        const TClkControls& ctl = clk.Controls();
        EXPECT_EQ(ctl.FreqGroupVisible, c.Controls.FreqGroupVisible);
        EXPECT_EQ(ctl.ExtGroupVisible, c.Controls.ExtGroupVisible);
        EXPECT_EQ(ctl.IfClkOutVisible, c.Controls.IfClkOutVisible);
        EXPECT_EQ(ctl.InvertClkVisible, c.Controls.InvertClkVisible);
        // The external layout hides the frequency group, so its enabled state is compared for the
        // internal source alone.
        if (c.Source == TClkSource::Internal) {
            EXPECT_EQ(ctl.FreqGroupEnabled, c.Controls.FreqGroupEnabled);
        }
        EXPECT_EQ(clk.GetClkSettings(c.Ryn2), c.Settings);
    }
}

TEST(ClkConfig, SourceSwitchOnRyn2KeepsTheTicks) {
    TClkConfig clk = BusyClock();
    clk.SelectClkSource(TClkSource::External, true);
    clk.SelectClkSource(TClkSource::Internal, true);
    EXPECT_EQ(clk.GetClkSettings(true), (TClkSettings{1, 1, 1, 0, 12, 1}));
}

TEST(ClkConfig, BothLayoutsEndWithTheSelectedSource) {
    for (const TClkSource source : {TClkSource::Internal, TClkSource::External}) {
        TClkConfig clk = BusyClock();
        clk.SelectClkSource(source, true);
        // Selecting the external source on a RYN chip leaves the stored internal options alone, as
        // the last layout case shows with IfClkOut 1 and ClkFreqIdx 0. Running both layouts resets
        // them as well.
        clk.ApplyBothClkLayouts(false);
        // Whichever source is selected, a RYN chip ends with the internal options reset.
        const TClkSettings s = clk.GetClkSettings(false);
        EXPECT_EQ(s.IfClkOut, 0);
        EXPECT_EQ(s.InvertIfClk, 0);
        EXPECT_EQ(s.ClkFreqIdx, 1);
        EXPECT_EQ(clk.Source(), source);
        // The layout of the selected source has to come last; in the other order the external
        // group would be shown for the internal clock and hidden for the external one.
        EXPECT_EQ(clk.Controls().ExtGroupVisible, source == TClkSource::External);
    }
}

TEST(ClkConfig, SetClkSettingsRoundTripsAndBoundsValues) {
    const TClkSettings records[] = {
        {1, 1, 0, 1, 5, 0}, {1, 0, 1, 0, 48, 1}, {0, 1, 1, 1, 12, 1}, {0, 0, 0, 0, 30, 0}};
    for (const TClkSettings& r : records) {
        TClkConfig clk(true);
        clk.SetClkSettings(r, true);
        EXPECT_EQ(clk.GetClkSettings(true), r);
    }
    TClkConfig clk(true);
    // Index 7 becomes 1, and 4 MHz is raised to 5, the lower end of the range; 49 further down is
    // cut to 48, the upper end.
    clk.SetClkSettings({0, 0, 0, 7, 4, 0}, true);
    EXPECT_EQ(clk.ExtClkMHz(), 5);
    EXPECT_EQ(clk.ClkFreqIdx(), 1);
    clk.SetExtClkMHz(49);
    EXPECT_EQ(clk.ExtClkMHz(), 48);
    // Only 0 is "30 MHz"; every other value reads as "48 MHz", as the clock label shows it.
    const struct { int Stored, Item; } items[] = {{0, 0}, {1, 1}, {-1, 1}, {-3, 1}, {2, 1}, {7, 1}};
    for (const auto& c : items) {
        clk.SetClkFreqIdx(c.Stored);
        EXPECT_EQ(clk.ClkFreqIdx(), c.Item) << c.Stored;
    }
}

TEST(ClkConfig, SourceButtonsAsStoredInAFile) {
    struct {
        bool Int, Ext, Internal;
    } const cases[] = {
        {true, false, true}, {false, true, false}, {true, true, false}, {false, false, false}};
    for (const auto& c : cases) {
        TClkConfig clk(true);
        // Internal needs its own button set and the external one clear. Both or neither reads as
        // external, although a new clock starts as internal.
        clk.SetClkSourceButtons(c.Int, c.Ext, true);
        EXPECT_EQ(clk.IsIntClkSelected(), c.Internal) << c.Int << c.Ext;
    }
}

TEST(ClkConfig, LabelText) {
    // An internal clock takes its number from ClkFreqIdx, an external one from the MHz value: {0,
    // 0, 1, 1, 12, 1} ignores index 1 and gives 12.
    struct {
        TClkSettings Settings;
        const char* Text;
    } const cases[] = {
        {{1, 0, 0, 1, 5, 0}, "Clk 48 Mhz."},  {{1, 0, 1, 0, 5, 1}, "nClk 30 Mhz."},
        {{1, 0, 0, 0, 5, 1}, "Clk 30 Mhz."}, // internal clock: InvertIfClk decides
        {{0, 0, 0, 1, 5, 0}, "Clk 5 Mhz."},   {{0, 0, 1, 1, 12, 1}, "nClk 12 Mhz."},
        {{0, 0, 1, 1, 12, 0}, "Clk 12 Mhz."}, // external clock: InvertExtClk decides
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClkLabelText(c.Settings), c.Text);
    }
}

TEST(ClkConfig, ExternalFrequencyOutOfRangeIsAnError) {
    EXPECT_EQ(CheckedExtClkMHz(5), 5);
    EXPECT_EQ(CheckedExtClkMHz(48), 48);
    for (int mhz : {0, 4, 49, -1}) {
        try {
            CheckedExtClkMHz(mhz);
            ADD_FAILURE() << mhz << " accepted";
        } catch (const TTarvError& e) {
            EXPECT_STREQ(e.what(), "Clk Frequency Out of Range.");
        }
    }
}

} // namespace
} // namespace tarv
