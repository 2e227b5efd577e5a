/*
 * Keeps the RDY rows in a fixed array of six, of which the chip's line count decides how many are
 * shown and enabled. The count has to be set before stored values are applied, because loading and
 * saving touch only rows below it. Names are addressed by term number: 0 to 5 are the rows, 6 and
 * 7 the two internal inputs, whatever the count is. Row 5 can be taken over by the TCXpire
 * substitution, which ticks and locks it even when the count excludes it.
 */
#include "RdyLinesConfig.h"

#include "NameText.h"
#include "TarvError.h"

namespace tarv {

namespace {

std::string DefaultRdyName(int row) {
    return "RDY" + std::to_string(row);
}

} // namespace

TRdyLinesConfig::TRdyLinesConfig() {
    for (int i = 0; i < kMaxRdyLines; ++i) {
        Rows[i].Name = DefaultRdyName(i);
    }
}

void TRdyLinesConfig::ShowLine(TRdyLnRow& r, bool on) {
    r.BoxVisible = on;
    r.Ticked = on;
    r.NameVisible = on;
}

void TRdyLinesConfig::SetRdyLineCount(int count) {
    if (count < 0 || count > kMaxRdyLines) {
        throw TTarvError("RDY line count " + std::to_string(count) + " is outside 0..6.");
    }
    Count = count;
    for (TRdyLnRow& r : Rows) {
        r.Visible = false;
        // Hiding also unticks, so a row left over from a chip with more lines drops out of
        // GetRdyTermNames.
        ShowLine(r, false);
    }
    for (int i = 0; i < count; ++i) {
        if (ResetNames) {
            Rows[i].Name = DefaultRdyName(i);
        }
        ShowLine(Rows[i], true);
        Rows[i].Visible = true;
    }
    FifoFlag = kDefaultFifoFlagName;
    IntReady = kDefaultIntReadyName;
    IntReadyOne = true;
    if (count == 2) {
        SetRdy5IsTcx(true);
        // SetRdy5IsTcx returns early when the substitution is already on, yet the loop above has
        // just hidden and unticked row 5. The direct call restores it in that case.
        ApplyTcxRule();
        TcxBoxVisible = false;
    } else {
        TcxBoxVisible = true;
    }
    // The reset works once: later count changes keep the names unless the flag is set again.
    ResetNames = false;
}

void TRdyLinesConfig::GetRdyLineConfig(std::span<std::uint8_t, kRdyConfigBytes> out) const {
    for (int i = 0; i < Count; ++i) {
        out[i] = Rows[i].Ticked ? 1 : 0;
    }
    out[6] = 1;
    out[7] = IntReadyOne ? 1 : 0;
}

void TRdyLinesConfig::SetRdyLineConfig(std::span<const std::uint8_t, kRdyConfigBytes> cfg,
                                       std::span<const std::string, kRdyNameCount> names) {
    for (int i = 0; i < kMaxRdyLines; ++i) {
        TRdyLnRow& r = Rows[i];
        r.Visible = false;
        // Rows at or beyond the count keep their tick and name, so a substituted row 5 survives
        // loading on a 2-line chip.
        if (i < Count) {
            r.Visible = true;
            r.Ticked = cfg[i] != 0;
            // Stored names are cleaned but not cut, unlike names typed through SetRdyName.
            r.Name = CleanName(names[i]);
        }
    }
    FifoFlag = CleanName(names[kFifoFlagTerm]);
    IntReady = CleanName(names[kIntReadyTerm]);
    IntReadyOne = cfg[7] != 0;
}

TRdyNameList TRdyLinesConfig::GetRdyNames() const {
    TRdyNameList list;
    for (int i = 0; i < kMaxRdyLines; ++i) {
        list[i] = Rows[i].Name;
    }
    list[kFifoFlagTerm] = FifoFlag;
    list[kIntReadyTerm] = IntReady;
    return list;
}

const std::string& TRdyLinesConfig::RdyNameOfTerm(int term) const {
    if (term == kFifoFlagTerm) {
        return FifoFlag;
    }
    if (term == kIntReadyTerm) {
        return IntReady;
    }
    return Row(term).Name;
}

// Unticked rows are searched too, and with duplicate names the lowest term wins.
int TRdyLinesConfig::IndexOfRdyName(std::string_view text) const {
    for (int term = 0; term < kRdyNameCount; ++term) {
        if (SameTextIgnoringCase(RdyNameOfTerm(term), text)) {
            return term;
        }
    }
    return -1;
}

// Positions here are not term numbers. After SetRdyLineCount(2) rows 0, 1 and 5 are ticked, so the
// FIFO flag stands at position 3 although its term is 6.
std::vector<std::string> TRdyLinesConfig::GetRdyTermNames() const {
    std::vector<std::string> list;
    list.reserve(kRdyNameCount);
    for (const TRdyLnRow& r : Rows) {
        if (r.Ticked) {
            list.push_back(r.Name);
        }
    }
    list.push_back(FifoFlag);
    list.push_back(IntReady);
    return list;
}

const TRdyLnRow& TRdyLinesConfig::Row(int row) const {
    if (row < 0 || row >= kMaxRdyLines) {
        throw TTarvError("RDY row " + std::to_string(row) + " does not exist.");
    }
    return Rows[row];
}

TRdyLnRow& TRdyLinesConfig::RowRef(int row) {
    if (row < 0 || row >= kMaxRdyLines) {
        throw TTarvError("RDY row " + std::to_string(row) + " does not exist.");
    }
    return Rows[row];
}

bool TRdyLinesConfig::SetRdyLineEnabled(int row, bool on) {
    TRdyLnRow& r = RowRef(row);
    if (!r.BoxVisible || !r.BoxUsable) {
        return false;
    }
    r.Ticked = on;
    return true;
}

void TRdyLinesConfig::SetRdyName(int row, std::string_view name) {
    RowRef(row).Name = TypedName(name, kRdyNameMaxLen);
}

void TRdyLinesConfig::SetFifoFlagName(std::string_view name) {
    FifoFlag = TypedName(name, kRdyNameMaxLen);
}

void TRdyLinesConfig::SetIntReadyName(std::string_view name) {
    IntReady = TypedName(name, kRdyNameMaxLen);
}

void TRdyLinesConfig::SetRdy5IsTcx(bool on) {
    // Setting the current state again changes nothing, so a name given to row 5 since then is
    // kept.
    if (on == Tcx) {
        return;
    }
    Tcx = on;
    if (on) {
        ApplyTcxRule();
    } else {
        Rows[5].BoxUsable = true;
    }
}

void TRdyLinesConfig::ApplyTcxRule() {
    TRdyLnRow& r = Rows[5];
    r.Name = kTcxName;
    ShowLine(r, true);
    // The cleared flag makes SetRdyLineEnabled refuse changes to this row until the substitution
    // is switched off.
    r.BoxUsable = false;
}

} // namespace tarv
