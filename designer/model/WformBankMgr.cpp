/*
 * Routes bank and waveform indexes to waveforms held by value, and keeps the selection state
 * beside them. Bank access goes through one range check here, after which the bank itself checks
 * the waveform index. The list getters follow the current bank, so what they return changes with
 * SetCurrentBank and RestoreCurrentBank, whereas observers and resets are applied to every bank.
 */
#include "WformBankMgr.h"

#include "TarvError.h"
#include "WformSnapshot.h"

#include <utility>

namespace tarv {

std::string BankCaption(int bank) {
    if (bank == 0) {
        return "Primary Bank";
    }
    if (bank == 1) {
        return "Aux Bank";
    }
    if (bank > 1 && bank < BankCount) {
        // The number shown counts from one: index 2 gives "Bank 3" and index 7 gives "Bank 8".
        return "Bank " + std::to_string(bank + 1);
    }
    return {};
}

TWformBankMgr::TWformBankMgr() = default;

TWformBank& TWformBankMgr::Bank(int bank) {
    // Adds const to reach the checked overload below, then casts it away; this is sound because
    // the object is not const in this overload.
    return const_cast<TWformBank&>(std::as_const(*this).Bank(bank));
}

const TWformBank& TWformBankMgr::Bank(int bank) const {
    if (bank < 0 || bank >= BankCount) {
        throw TTarvError("Bank index out of range.");
    }
    return Banks_[bank];
}

void TWformBankMgr::SetCurrentBank(int bank) {
    // With EnabledBanks_ at 3, index 2 is taken and 3 is ignored; at the initial 0 no bank can be
    // selected here.
    if (bank >= 0 && bank < EnabledBanks_) {
        CurrentBank_ = bank;
    }
}

void TWformBankMgr::RestoreCurrentBank(int bank) {
    if (bank < 0 || bank >= BankCount) {
        throw TTarvError("Bank index out of range.");
    }
    CurrentBank_ = bank;
}

void TWformBankMgr::SetEnabledBanks(int count) {
    if (count < 0 || count > BankCount) {
        throw TTarvError("Enabled bank count out of range.");
    }
    EnabledBanks_ = count;
}

int TWformBankMgr::GetWfSelect(int kind) const {
    if (kind < 0 || kind >= WformsPerBank) {
        throw TTarvError("Transaction kind out of range.");
    }
    return WfSelect_[kind];
}

void TWformBankMgr::SetWfSelect(int kind, int wf) {
    if (kind < 0 || kind >= WformsPerBank) {
        throw TTarvError("Transaction kind out of range.");
    }
    if (wf < 0 || wf >= WformsPerBank) {
        throw TTarvError("Waveform index out of range.");
    }
    WfSelect_[kind] = wf;
}

const std::vector<std::unique_ptr<TActPt>>& TWformBankMgr::BandActPts(int wf, int band) const {
    return CurrentWform(wf).Band(band).ActPts();
}

const std::vector<TActPt*>& TWformBankMgr::WformActPts(int wf) const {
    return CurrentWform(wf).ActPts();
}

const std::vector<std::unique_ptr<TStatePanel>>& TWformBankMgr::WformStates(int wf) const {
    return CurrentWform(wf).States();
}

void TWformBankMgr::SetWformObserver(int wf, TWformObserver* observer) {
    // A bad wf throws on the first bank, before any observer has been changed.
    for (TWformBank& bank : Banks_) {
        bank.Wform(wf).SetObserver(observer);
    }
}

void TWformBankMgr::ResetAll() {
    WfSelect_ = {0, 1, 2, 3};
    for (TWformBank& bank : Banks_) {
        ClearBank(bank);
        bank.SetDefaultNames();
    }
}

void TWformBankMgr::ClearBank(TWformBank& bank) {
    for (int wf = 0; wf < WformsPerBank; ++wf) {
        bank.Wform(wf).Clear();
    }
}

void TWformBankMgr::CopyWform(int bank, int src, int dst) {
    // Snapshot first: clearing the destination must not lose the source when they are the same.
    const TWformSnapshot from(Wform(bank, src));
    TWform& to = Wform(bank, dst);
    // Both indexes have been checked by now, so a bad one throws before any point is lost.
    to.Clear();
    for (int band = 0; band < BandCount; ++band) {
        for (const TActionPoint& rec : from.BandPoints(band)) {
            to.AddActPtFromRecord(rec);
        }
    }
}

} // namespace tarv
