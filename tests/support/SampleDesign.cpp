#include "SampleDesign.h"

#include "ActPt.h"
#include "DesignDoc.h"
#include "ModelTestUtil.h"

#include <memory>
#include <string>

namespace tarv {

namespace {

void Add(TWform& wform, int band, int column, int value = 0) {
    test::AddPt(wform, band, column, static_cast<std::uint8_t>(value));
}

// A control band's own point in column 0 (the default one) takes `level`.
void SetColumn0Level(TWform& wform, int band, std::uint8_t level) {
    for (const auto& pt : wform.Band(band).ActPts()) {
        if (pt->Left == ApLeft(0)) {
            pt->AsCtrl()->Level = level;
        }
    }
}

void DesignWform(TWform& wform, int bank, int wf, const TSampleOptions& options) {
    const int shift = (bank + wf) % 3; // every waveform a little different
    const bool tri = options.Tristatable;
    const int ctlBands = tri ? 4 : 6;

    // s0: data driven, CTL0 high; a long state.
    Add(wform, DataBand, 0 + 1, DataCodes::ActivateSame);
    SetColumn0Level(wform, FirstCtrlBand, CtlLevels::High);
    // s1 from column 1 + shift: the address increments, CTL1 goes low / tri-state.
    Add(wform, AddrBand, 1 + shift);
    Add(wform, FirstCtrlBand + 1, 1 + shift, tri ? CtlLevels::TriState : CtlLevels::High);
    // s2: next FIFO data and CTL0 low.
    Add(wform, DataBand, 2 + shift, DataCodes::ActivateNext);
    Add(wform, FirstCtrlBand, 2 + shift, CtlLevels::Low);
    // s3: a decision point branching back to s1 or on to IDLE.
    {
        std::unique_ptr<TActPt> pt = MakeActPt(StatusBand);
        pt->Left = ApLeft(4 + shift);
        TStatusActPt& d = *pt->AsStatus();
        d.TermA = (bank + wf) % 8;
        d.LFunc = wf % 4;
        d.TermB = (bank * 3 + 1) % 8;
        d.BranchOn1 = 1;
        d.BranchOn0 = 7;
        d.ReExecute = static_cast<std::uint8_t>(wf & 1);
        wform.AddActPt(std::move(pt));
    }
    // IDLE: the same data code and control levels in every waveform of the bank.
    const int idle = 5 + shift;
    Add(wform, DataBand, idle, DataCodes::DeactivateSame);
    for (int k = 0; k < ctlBands; ++k) {
        Add(wform, FirstCtrlBand + k, idle, k % 2 == 0 ? CtlLevels::Low : CtlLevels::High);
    }
    wform.DeriveStates();

    // State properties: s0 lasts 40 cycles, s2 triggers the interrupt, the decision state is a
    // flow state.
    const auto& states = wform.States();
    states[0]->Rec.Duration = 40 + bank;
    states[0]->Rec.LongDuration = 1;
    states[2]->Rec.IntTrigger = 1;
    for (std::size_t k = 0; options.WithFlowState && k + 1 < states.size(); ++k) {
        if (states[k]->Rec.Decision == 0) {
            continue;
        }
        TStateRec& flow = states[k]->Rec;
        flow.FlowState = static_cast<std::uint8_t>(TStateRec::FlowStateBit | k);
        flow.FlowLogic = static_cast<std::uint8_t>(0x40 | (wf << 3) | bank % 8);
        flow.FlowEq0Ctl = 0x05;
        flow.FlowEq1Ctl = 0x0A;
        flow.FlowStb = static_cast<std::uint8_t>(0x10 | wf);
        flow.FlowHoldOff = 0x38;
        flow.FlowStbEdge = static_cast<std::uint8_t>(0x01 | (1 << 2));
        flow.FlowStbHPeriod() = static_cast<std::uint8_t>(12 + bank);
    }
    wform.LabelStates();
}

} // namespace

void BuildSampleDesign(TDesignDoc& doc, const TSampleOptions& options) {
    doc.FirstShow();
    TChipSelection chip;
    chip.SetChipIndex(options.ChipIndex);
    doc.CommitChipDialog(chip);
    TCtrlLinesConfig ctl = doc.Config().Ctl();
    ctl.SetTristatable(options.Tristatable);
    doc.CommitCtrlLinesDialog(ctl);
    doc.ApplyEnabledBanks(options.Banks);

    TWformBankMgr& banks = doc.BankMgr();
    for (int b = 0; b < options.Banks; ++b) {
        doc.ShowBank(b, BankCaption(b));
        std::string bank = "B";
        bank += std::to_string(b + 1);
        bank += ' ';
        for (int wf = 0; wf < WformsPerBank; ++wf) {
            banks.SetWformName(b, wf, bank + DefaultWformName(wf));
            DesignWform(banks.Wform(b, wf), b, wf, options);
        }
    }
    doc.ShowBank(0, BankCaption(0));
}

} // namespace tarv
