#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarv {

inline constexpr int kMaxRdyLines = 6;
inline constexpr int kRdyConfigBytes = 8;
inline constexpr int kRdyNameCount = 8; // RDY0..RDY5, FIFO flag, internal ready
inline constexpr int kFifoFlagTerm = 6;
inline constexpr int kIntReadyTerm = 7;

inline constexpr std::string_view kDefaultFifoFlagName = "FIFOFlag";
inline constexpr std::string_view kDefaultIntReadyName = "IntReady";
inline constexpr std::string_view kTcxName = "TCXpire";

// The RDY name list; a name's position is the RDY term number of decision points.
using TRdyNameList = std::array<std::string, kRdyNameCount>;

// One RDY row: an enable box and a name edit.
struct TRdyLnRow {
    bool Visible = false;     // the row itself
    bool BoxVisible = false;  // enable box shown
    bool Ticked = true;       // enable box ticked: the line is enabled
    bool BoxUsable = true;    // the enable box can be changed (not for a substituted RDY5)
    bool NameVisible = false; // name edit shown
    std::string Name;

    // The name edit can be changed exactly when the box is ticked.
    bool NameEditable() const { return Ticked; }

    bool operator==(const TRdyLnRow&) const = default;
};

// The RDY ready inputs: six external rows, the two internal status inputs and their options.
class TRdyLinesConfig {
public:
    // Creation state: rows hidden, names "RDY0".."RDY5", the name reset flag set.
    TRdyLinesConfig();

    // Applies the chip's line count (0..6): the available rows are shown and enabled (and renamed
    // "RDY0".. when the reset flag is set, which this clears); the internal names and the
    // internal-ready initial value are reset. With 2 lines RDY5 is substituted by "TCXpire".
    // Throws TTarvError for a count outside 0..6.
    void SetRdyLineCount(int count);
    int GetRdyLineCount() const { return Count; }

    // Bytes 0..count-1: row enabled; byte 6: 1; byte 7: IntReadyInit. Bytes of rows at or beyond
    // the count keep what the buffer held.
    void GetRdyLineConfig(std::span<std::uint8_t, kRdyConfigBytes> out) const;
    // Rows below the count are shown and take their tick (byte != 0) and name; the internal names
    // come from entries 6 and 7 and IntReadyInit from byte 7. Bytes of other rows and byte 6 are
    // not read.
    void SetRdyLineConfig(std::span<const std::uint8_t, kRdyConfigBytes> cfg,
                          std::span<const std::string, kRdyNameCount> names);

    // All six row names (also rows the chip does not have), the FIFO-flag and internal-ready name.
    TRdyNameList GetRdyNames() const;
    // Entry 0..7 of the name list without copying it.
    const std::string& RdyNameOfTerm(int term) const;
    // Position of the first entry of the name list equal to text ignoring case, or -1.
    int IndexOfRdyName(std::string_view text) const;
    // The term choice of decision points: the names of the ticked rows in row order, then the
    // FIFO-flag and internal-ready names.
    std::vector<std::string> GetRdyTermNames() const;

    const TRdyLnRow& Row(int row) const;
    bool IsRdyLineEnabled(int row) const { return Row(row).Ticked; }
    // A user's tick: refused (false) when the row's box is hidden or not usable.
    bool SetRdyLineEnabled(int row, bool on);
    const std::string& RdyName(int row) const { return Row(row).Name; }
    // A typed name: at most 8 characters.
    void SetRdyName(int row, std::string_view name);

    const std::string& FifoFlagName() const { return FifoFlag; }
    void SetFifoFlagName(std::string_view name);
    const std::string& IntReadyName() const { return IntReady; }
    void SetIntReadyName(std::string_view name);

    bool IntReadyInit() const { return IntReadyOne; }
    void SetIntReadyInit(bool one) { IntReadyOne = one; }
    bool SyncRdy() const { return Sync; }
    void SetSyncRdy(bool on) { Sync = on; }

    // "Subst TC for RDY5". Ticking names row 5 "TCXpire", enables it and locks its box;
    // unticking unlocks the box and keeps the name.
    bool Rdy5IsTcx() const { return Tcx; }
    void SetRdy5IsTcx(bool on);
    // The check box is hidden on a 2-line chip, where the substitution is forced.
    bool IsTcxBoxVisible() const { return TcxBoxVisible; }

    bool ResetRdyNames() const { return ResetNames; }
    void SetResetRdyNames(bool on) { ResetNames = on; }

    bool operator==(const TRdyLinesConfig&) const = default;

private:
    TRdyLnRow& RowRef(int row);
    static void ShowLine(TRdyLnRow& r, bool on);
    void ApplyTcxRule();

    int Count = 0;
    std::array<TRdyLnRow, kMaxRdyLines> Rows;
    std::string FifoFlag{kDefaultFifoFlagName};
    std::string IntReady{kDefaultIntReadyName};
    bool IntReadyOne = true;
    bool Sync = false;
    bool Tcx = false;
    bool TcxBoxVisible = true;
    bool ResetNames = true;
};

} // namespace tarv
