#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarv {

// The clock settings as one record (the main window keeps a committed copy).
struct TClkSettings {
    std::uint8_t IntClk = 0;       // 1 internal, 0 external
    std::uint8_t IfClkOut = 0;     // the clock is driven out on its pin
    std::uint8_t InvertIfClk = 0;  // always 0 for a RYN chip
    std::int16_t ClkFreqIdx = 0;   // internal frequency: 0 = 30 MHz, 1 = 48 MHz
    std::int16_t ExtClkMHz = 0;    // external frequency, 5..48
    std::uint8_t InvertExtClk = 0; // always equal to InvertIfClk

    bool operator==(const TClkSettings&) const = default;
};

// The settings a new project starts with.
inline constexpr TClkSettings kNewProjectClkSettings{1, 1, 0, 1, 5, 0};

inline constexpr int kMinExtClkMHz = 5;
inline constexpr int kMaxExtClkMHz = 48;

enum class TClkSource { Internal, External };

// Which clock controls a dialog shows and which it lets the user change.
struct TClkControls {
    bool FreqGroupVisible = true; // "30 MHz" / "48 MHz"
    bool FreqGroupEnabled = true;
    bool ExtGroupVisible = false; // the MHz spin value, in the same place
    bool IfClkOutVisible = true;  // "IFCLK Output"
    bool InvertClkVisible = true; // "Invert Clock"

    bool operator==(const TClkControls&) const = default;
};

inline constexpr std::string_view kClkSourceCaptionInitial = " IFCLK Source ";
inline constexpr std::string_view kClkSourceCaptionRyn2 = "IFCLK";
inline constexpr std::string_view kClkSourceCaptionRyn = "XCLK";

// The clock choice: the interface clock source, the internal frequency, the external frequency
// and the two pin options, with the layout rules of the chip family. The family is passed in by
// the owner, which knows the chip.
class TClkConfig {
public:
    // Creation state: "48 MHz", "IFCLK Output" ticked, "Invert Clock" unticked, external 5 MHz,
    // "Internal" selected with its layout for the given family.
    explicit TClkConfig(bool ryn2);

    TClkSettings GetClkSettings(bool ryn2) const;
    // Selects the source (running its layout), then sets the ticks, the frequency item and the
    // external frequency from the record.
    void SetClkSettings(const TClkSettings& settings, bool ryn2);

    void ApplyClkLayout(TClkSource source, bool ryn2);
    // Runs the layout of the other source, then that of the selected one, so that the selected
    // source's layout ends up in force (for a RYN chip this always resets the internal options).
    void ApplyBothClkLayouts(bool ryn2);

    // The controls as values of their own.
    TClkSource Source() const { return IntClk ? TClkSource::Internal : TClkSource::External; }
    bool IsIntClkSelected() const { return IntClk; }
    // Also what a click on "Internal" or "External" does: the source's layout runs.
    void SelectClkSource(TClkSource source, bool ryn2);
    // The two source buttons set one after the other, as a file stores them; the external button
    // wins when both are set, and the clock counts as external when neither is.
    void SetClkSourceButtons(bool internal, bool external, bool ryn2);

    bool IfClkOutTicked() const { return IfClkOut; }
    void SetIfClkOut(bool on) { IfClkOut = on; }
    bool InvertClkTicked() const { return InvertClk; }
    void SetInvertClk(bool on) { InvertClk = on; }
    // 0 = "30 MHz", 1 = "48 MHz"; any other value selects "48 MHz".
    int ClkFreqIdx() const { return FreqIdx; }
    void SetClkFreqIdx(int index);
    // The spin value cannot leave 5..48; other values are bounded to that range.
    int ExtClkMHz() const { return ExtMHz; }
    void SetExtClkMHz(int mhz);

    const TClkControls& Controls() const { return Layout; }

    std::string_view SourceCaption() const { return Caption; }
    // "IFCLK" for a RYN2 chip, "XCLK" for a RYN chip.
    void ApplySourceCaption(bool ryn2);

    bool operator==(const TClkConfig&) const = default;

private:
    bool IntClk = true;
    bool IfClkOut = true;
    bool InvertClk = false;
    int FreqIdx = 1;
    int ExtMHz = kMinExtClkMHz;
    TClkControls Layout;
    std::string_view Caption = kClkSourceCaptionInitial;
};

// The clock summary built from a settings record.
struct TClkSummary {
    bool Internal = false;
    bool Inverted = false;
    int MHz = 0;
};

// Internal: 48 or 30 MHz by ClkFreqIdx, inverted by InvertIfClk; external: ExtClkMHz, inverted by
// InvertExtClk.
TClkSummary ClkSummaryOf(const TClkSettings& settings);
// "Clk " or "nClk ", the frequency in decimal, " Mhz.".
std::string ClkLabelText(const TClkSettings& settings);
// The external frequency for a consumer that needs it in range: throws TTarvError
// "Clk Frequency Out of Range." outside 5..48.
int CheckedExtClkMHz(int mhz);

} // namespace tarv
