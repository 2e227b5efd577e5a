#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tarv {

inline constexpr int kMaxCtlLines = 6;
inline constexpr int kCtlConfigBytes = 6;
inline constexpr std::uint8_t kCtlEnabledBit = 0x01;
inline constexpr std::uint8_t kCtlOpenDrainBit = 0x10;

using TCtlNameList = std::array<std::string, kMaxCtlLines>;

// Drive of a CTL output: "CMOS", "Open Drain", or neither button selected.
enum class TCtlDrive { None, Cmos, OpenDrain };

// One CTL row: an enable box, a name edit and the "CMOS" / "Open Drain" pair.
struct TCtlLnRow {
    bool Visible = false;      // the row itself
    bool BoxVisible = false;   // enable box shown
    bool Ticked = true;        // enable box ticked: the line is enabled
    bool NameVisible = false;  // name edit shown
    bool DriveVisible = false; // the two drive buttons shown
    TCtlDrive Drive = TCtlDrive::Cmos;
    std::string Name;

    bool operator==(const TCtlLnRow&) const = default;
};

// The CTL control outputs: six rows and the tri-state choice.
class TCtrlLinesConfig {
public:
    // Creation state: rows hidden, names "CTL0".."CTL5", tri-state "No", the name reset flag set.
    TCtrlLinesConfig();

    // Applies the chip's line count (0..6): more than 4 lines force tri-state "No"; the available
    // rows are shown, enabled and set to CMOS (and renamed "CTL0".. when the reset flag is set,
    // which this clears). Throws TTarvError for a count outside 0..6.
    void SetCtlLineCount(int count);
    int GetCtlLineCount() const { return Count; }

    // Byte i below the count: bit 0 enabled, bit 4 open drain. Bytes of rows at or beyond the
    // count keep what the buffer held. Returns the count.
    int GetCtlLineConfig(std::span<std::uint8_t, kCtlConfigBytes> out) const;
    // Rows below the count are shown and take their tick (bit 0), name and drive (bit 4 open
    // drain, else CMOS); bytes of other rows are not read.
    void SetCtlLineConfig(std::span<const std::uint8_t, kCtlConfigBytes> cfg,
                          std::span<const std::string, kMaxCtlLines> names);
    // All six names, also of rows the chip does not have.
    TCtlNameList GetCtlNames() const;

    // " Lines Can Be Tri-Stated?  ": "Yes" sets every row to CMOS and, on a chip with more than
    // 4 lines, hides and disables rows 4 and 5; "No" shows and enables them again.
    bool IsTristatable() const { return Tristate; }
    void SetTristatable(bool yes);

    const TCtlLnRow& Row(int row) const;
    bool IsCtlLineEnabled(int row) const { return Row(row).Ticked; }
    const std::string& CtlName(int row) const { return Row(row).Name; }
    // A user's tick: refused (false) when the row's box is hidden.
    bool SetCtlLineEnabled(int row, bool on);
    // A typed name: at most 6 characters.
    void SetCtlName(int row, std::string_view name);
    // A user's drive choice: refused (false) when the buttons are hidden or not usable.
    bool SetCtlDrive(int row, TCtlDrive drive);
    bool IsCtlOpenDrain(int row) const { return Row(row).Drive == TCtlDrive::OpenDrain; }

    // The name edit and "CMOS" can be changed exactly when the box is ticked; "Open Drain" also
    // needs tri-state "No", since tri-statable lines are always CMOS.
    bool IsNameEditable(int row) const { return Row(row).Ticked; }
    bool IsCmosUsable(int row) const { return Row(row).Ticked; }
    bool IsOpenDrainUsable(int row) const { return Row(row).Ticked && !Tristate; }

    bool ResetCtlNames() const { return ResetNames; }
    void SetResetCtlNames(bool on) { ResetNames = on; }

    bool operator==(const TCtrlLinesConfig&) const = default;

private:
    TCtlLnRow& RowRef(int row);
    static void ShowRow(TCtlLnRow& r, bool on);
    void ApplyTristateRule();

    int Count = 0;
    bool Tristate = false;
    std::array<TCtlLnRow, kMaxCtlLines> Rows;
    bool ResetNames = true;
};

} // namespace tarv
