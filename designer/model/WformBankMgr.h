#pragma once

#include "WformBank.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace tarv {

constexpr int BankCount = 8;

// Caption of a bank: "Primary Bank", "Aux Bank", "Bank 3" .. "Bank 8"; empty outside 0..7.
std::string BankCaption(int bank);

// The project's eight banks of four waveforms, the bank being edited and the transaction map.
// Indexes out of range are refused with TTarvError.
class TWformBankMgr {
public:
    TWformBankMgr();
    TWformBankMgr(const TWformBankMgr&) = delete;
    TWformBankMgr& operator=(const TWformBankMgr&) = delete;

    TWformBank& Bank(int bank);
    const TWformBank& Bank(int bank) const;
    TWform& Wform(int bank, int wf) { return Bank(bank).Wform(wf); }
    const TWform& Wform(int bank, int wf) const { return Bank(bank).Wform(wf); }
    // Waveform `wf` of the current bank.
    TWform& CurrentWform(int wf) { return Wform(CurrentBank_, wf); }
    const TWform& CurrentWform(int wf) const { return Wform(CurrentBank_, wf); }

    int GetCurrentBank() const { return CurrentBank_; }
    // Selects `bank` only when it is an enabled bank (0 <= bank < EnabledBanks); otherwise nothing
    // changes.
    void SetCurrentBank(int bank);
    // Sets the current bank whether or not it is enabled, as a project file stores it; throws
    // TTarvError outside 0..7.
    void RestoreCurrentBank(int bank);

    int GetEnabledBanks() const { return EnabledBanks_; }
    // Stores the number of banks in use; throws TTarvError outside 0..8.
    void SetEnabledBanks(int count);

    const std::string& GetBankName() const { return BankName_; }
    void SetBankName(std::string name) { BankName_ = std::move(name); }

    // Index 0..3 of the waveform serving transaction kind `kind` (Single Read, Single Write, FIFO
    // Read, FIFO Write).
    int GetWfSelect(int kind) const;
    void SetWfSelect(int kind, int wf);

    const std::string& GetWformName(int bank, int wf) const { return Wform(bank, wf).Name; }
    void SetWformName(int bank, int wf, std::string name) {
        Wform(bank, wf).Name = std::move(name);
    }

    // Lists of the current bank.
    const std::vector<std::unique_ptr<TActPt>>& BandActPts(int wf, int band) const;
    const std::vector<TActPt*>& WformActPts(int wf) const;
    const std::vector<std::unique_ptr<TStatePanel>>& WformStates(int wf) const;

    // The editor of waveform index `wf` observes waveform `wf` of every bank (null detaches it).
    void SetWformObserver(int wf, TWformObserver* observer);

    // WfSelect back to 0, 1, 2, 3; every waveform cleared and given its default name. The current
    // bank, the enabled-bank count and the bank name stay.
    void ResetAll();

    // Deletes every point and state panel of the waveform; the name stays.
    void ClearWform(TWform& wform) { wform.Clear(); }
    void ClearWform(int bank, int wf) { Wform(bank, wf).Clear(); }
    void ClearBank(TWformBank& bank);
    void ClearBank(int bank) { ClearBank(Bank(bank)); }

    // Replaces the points of waveform `dst` of the bank with copies of those of `src`, band by
    // band in list order, through their snapshot records. The destination has no state panels
    // afterwards; its name stays. Copying a waveform onto itself keeps its points.
    void CopyWform(int bank, int src, int dst);

private:
    std::array<TWformBank, BankCount> Banks_;
    int CurrentBank_ = 0;
    int EnabledBanks_ = 0;
    std::string BankName_;
    std::array<int, WformsPerBank> WfSelect_{0, 1, 2, 3};
};

} // namespace tarv
