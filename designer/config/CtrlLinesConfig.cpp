/*
 * Keeps six CTL rows, of which the first Count exist on the chip, and the tri-state choice that
 * limits them. SetCtlLineCount puts the rows in their default state, so stored values go in
 * afterwards: the tri-state choice first, then the row bytes and names. A user's tick or drive
 * choice is checked against what the row currently shows and is refused with false, while a row
 * index outside 0..5 throws.
 */
#include "CtrlLinesConfig.h"

#include "NameText.h"
#include "TarvError.h"

namespace tarv {

namespace {

std::string DefaultCtlName(int row) {
    return "CTL" + std::to_string(row);
}

} // namespace

TCtrlLinesConfig::TCtrlLinesConfig() {
    for (int i = 0; i < kMaxCtlLines; ++i) {
        Rows[i].Name = DefaultCtlName(i);
    }
}

// The tick follows the visibility, so showing a row again enables it whatever its tick was before.
void TCtrlLinesConfig::ShowRow(TCtlLnRow& r, bool on) {
    r.BoxVisible = on;
    r.Ticked = on;
    r.NameVisible = on;
    r.Visible = on;
    r.DriveVisible = on;
}

void TCtrlLinesConfig::SetCtlLineCount(int count) {
    if (count < 0 || count > kMaxCtlLines) {
        throw TTarvError("CTL line count " + std::to_string(count) + " is outside 0..6.");
    }
    Count = count;
    for (TCtlLnRow& r : Rows) {
        r.Visible = false;
        ShowRow(r, false);
    }
    // Only rows 4 and 5 clash with tri-stating, so a chip with 3 lines keeps an earlier "Yes".
    // Count is already updated here, as ApplyTristateRule loops up to it.
    if (count > 4) {
        SetTristatable(false);
    }
    for (int i = 0; i < count; ++i) {
        TCtlLnRow& r = Rows[i];
        if (ResetNames) {
            r.Name = DefaultCtlName(i);
        }
        r.Drive = TCtlDrive::Cmos;
        ShowRow(r, true);
    }
    // The reset works once: later changes of the line count keep the names unless the flag is set
    // again.
    ResetNames = false;
}

int TCtrlLinesConfig::GetCtlLineConfig(std::span<std::uint8_t, kCtlConfigBytes> out) const {
    for (int i = 0; i < Count; ++i) {
        const TCtlLnRow& r = Rows[i];
        // A ticked open-drain row gives 0x11, a ticked CMOS row 0x01, and an unticked open-drain
        // row 0x10.
        out[i] =
            static_cast<std::uint8_t>((r.Ticked ? kCtlEnabledBit : 0) |
                                      (r.Drive == TCtlDrive::OpenDrain ? kCtlOpenDrainBit : 0));
    }
    return Count;
}

void TCtrlLinesConfig::SetCtlLineConfig(std::span<const std::uint8_t, kCtlConfigBytes> cfg,
                                        std::span<const std::string, kMaxCtlLines> names) {
    for (int i = 0; i < kMaxCtlLines; ++i) {
        TCtlLnRow& r = Rows[i];
        r.Visible = false;
        if (i < Count) {
            r.Visible = true;
            r.Ticked = (cfg[i] & kCtlEnabledBit) != 0;
            r.Name = CleanName(names[i]);
            r.Drive = (cfg[i] & kCtlOpenDrainBit) != 0 ? TCtlDrive::OpenDrain : TCtlDrive::Cmos;
        }
    }
}

TCtlNameList TCtrlLinesConfig::GetCtlNames() const {
    TCtlNameList list;
    for (int i = 0; i < kMaxCtlLines; ++i) {
        list[i] = Rows[i].Name;
    }
    return list;
}

void TCtrlLinesConfig::SetTristatable(bool yes) {
    // Choosing the same answer again must change nothing: a repeated "No" would otherwise tick
    // rows 4 and 5 again after the user had unticked them.
    if (yes == Tristate) {
        return;
    }
    Tristate = yes;
    ApplyTristateRule();
}

void TCtrlLinesConfig::ApplyTristateRule() {
    if (Tristate) {
        for (TCtlLnRow& r : Rows) {
            r.Drive = TCtlDrive::Cmos;
        }
    }
    // "Open Drain" usability follows from the tri-state choice (IsOpenDrainUsable).
    // Rows 4 and 5 cannot be tri-stated: they are withdrawn while "Yes" is selected (only rows
    // the chip has).
    for (int i = 4; i < Count; ++i) {
        ShowRow(Rows[i], !Tristate);
    }
}

const TCtlLnRow& TCtrlLinesConfig::Row(int row) const {
    if (row < 0 || row >= kMaxCtlLines) {
        throw TTarvError("CTL row " + std::to_string(row) + " does not exist.");
    }
    return Rows[row];
}

TCtlLnRow& TCtrlLinesConfig::RowRef(int row) {
    if (row < 0 || row >= kMaxCtlLines) {
        throw TTarvError("CTL row " + std::to_string(row) + " does not exist.");
    }
    return Rows[row];
}

bool TCtrlLinesConfig::SetCtlLineEnabled(int row, bool on) {
    TCtlLnRow& r = RowRef(row);
    // The box is hidden for rows beyond the count, and for rows 4 and 5 while tri-state is "Yes".
    if (!r.BoxVisible) {
        return false;
    }
    r.Ticked = on;
    return true;
}

void TCtrlLinesConfig::SetCtlName(int row, std::string_view name) {
    RowRef(row).Name = TypedName(name, kCtlNameMaxLen);
}

bool TCtrlLinesConfig::SetCtlDrive(int row, TCtlDrive drive) {
    TCtlLnRow& r = RowRef(row);
    const bool usable = r.DriveVisible && (drive == TCtlDrive::OpenDrain ? IsOpenDrainUsable(row)
                                                                         : IsCmosUsable(row));
    // None is tested above as if it were CMOS and could pass, so it needs its own refusal.
    if (!usable || drive == TCtlDrive::None) {
        return false;
    }
    r.Drive = drive;
    return true;
}

} // namespace tarv
