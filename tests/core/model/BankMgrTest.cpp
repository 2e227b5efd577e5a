/*
 * Checks a manager of eight banks with four waveforms each, and then single waveforms on their
 * own. Most of the tests build their input the same way: Show gives a waveform its default points
 * and an IDLE state, AddPt places further points, and DeriveStates must run before those points
 * appear as states. Each point is listed both in its band and in the waveform's own list, so the
 * tests compare the two. A recording observer, attached before the action under test, shows which
 * additions and removals were announced.
 */
#include "ModelTestUtil.h"
#include "TarvError.h"
#include "WformBankMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tarv {
namespace {

using test::AddPt;
using test::Show;

constexpr int Ctrl0 = FirstCtrlBand;

// Default waveform names, indexed by waveform kind; ResetAll brings them back.
const char* const Names[] = {"Single Read", "Single Write", "FIFO Read", "FIFO Write"};

// Checks the band lists and the waveform-wide list separately, so a point left behind in just one
// of them is noticed. The name does not count: a cleared waveform keeps it and is still empty.
bool IsEmpty(const TWform& wf) {
    for (int b = 0; b < BandCount; ++b) {
        if (!wf.Band(b).Empty()) {
            return false;
        }
    }
    return wf.ActPts().empty() && wf.States().empty();
}

TEST(WformBankMgr, NewManagerDefaults) {
    TWformBankMgr mgr;
    EXPECT_EQ(mgr.GetCurrentBank(), 0);
    EXPECT_EQ(mgr.GetEnabledBanks(), 0);
    EXPECT_EQ(mgr.GetBankName(), "");
    for (int kind = 0; kind < WformsPerBank; ++kind) {
        EXPECT_EQ(mgr.GetWfSelect(kind), kind);
    }
    for (int b = 0; b < BankCount; ++b) {
        for (int w = 0; w < WformsPerBank; ++w) {
            EXPECT_EQ(mgr.GetWformName(b, w), Names[w]);
            EXPECT_TRUE(IsEmpty(mgr.Wform(b, w)));
        }
    }
    // A waveform outside a manager has this name, so the four names above come from the manager.
    EXPECT_EQ(TWform().Name, "Un-named");
}

TEST(WformBankMgr, CurrentBankMustBeEnabled) {
    TWformBankMgr mgr;
    mgr.SetCurrentBank(1); // nothing is enabled yet
    EXPECT_EQ(mgr.GetCurrentBank(), 0);
    mgr.SetEnabledBanks(2);
    struct Case {
        int Request;
        int Result;
    };
    // The cases run in order and share the manager, because a refused request leaves the previous
    // bank in place. With two banks enabled only 0 and 1 are accepted: 3, 2 and -1 stay at 1, and
    // the last request, 8, stays at 0 because the case before it selected 0.
    const Case cases[] = {{1, 1}, {3, 1}, {2, 1}, {-1, 1}, {0, 0}, {8, 0}};
    for (const Case& c : cases) {
        mgr.SetCurrentBank(c.Request);
        EXPECT_EQ(mgr.GetCurrentBank(), c.Result) << "request " << c.Request;
    }
    EXPECT_THROW(mgr.SetEnabledBanks(9), TTarvError);
    EXPECT_EQ(mgr.GetEnabledBanks(), 2);
    // A project file's current bank is taken as stored, within the eight banks.
    mgr.RestoreCurrentBank(6);
    // Bank 6 is accepted although only two banks are enabled; SetCurrentBank would have ignored
    // it.
    EXPECT_EQ(mgr.GetCurrentBank(), 6);
    EXPECT_THROW(mgr.RestoreCurrentBank(8), TTarvError);
    EXPECT_EQ(mgr.GetCurrentBank(), 6);
}

TEST(WformBankMgr, CurrentBankListsAndIndexChecks) {
    TWformBankMgr mgr;
    mgr.SetEnabledBanks(8);
    mgr.SetCurrentBank(5);
    TWform& wf = mgr.Wform(5, 2);
    Show(wf);
    // These accessors take only the waveform kind and find the bank through the current bank, here
    // 5. Comparing addresses proves that they return the stored objects and not copies.
    EXPECT_EQ(&mgr.CurrentWform(2), &wf);
    EXPECT_EQ(&mgr.WformActPts(2), &wf.ActPts());
    EXPECT_EQ(&mgr.WformStates(2), &wf.States());
    EXPECT_EQ(&mgr.BandActPts(2, Ctrl0), &wf.Band(Ctrl0).ActPts());

    EXPECT_THROW(mgr.Bank(8), TTarvError);
    EXPECT_THROW(mgr.Wform(-1, 0), TTarvError);
    EXPECT_THROW(mgr.Wform(0, 4), TTarvError);
    EXPECT_THROW(mgr.BandActPts(0, 9), TTarvError);
    EXPECT_THROW(mgr.GetWfSelect(4), TTarvError);
    // Slot 0 is valid here; it is the selected value 4 that lies outside the four waveforms.
    EXPECT_THROW(mgr.SetWfSelect(0, 4), TTarvError);
    mgr.SetWfSelect(3, 1);
    EXPECT_EQ(mgr.GetWfSelect(3), 1);
}

TEST(WformBankMgr, ResetAllEmptiesAndRenamesButKeepsSelection) {
    TWformBankMgr mgr;
    mgr.SetEnabledBanks(4);
    mgr.SetCurrentBank(3);
    mgr.SetBankName("Bank 4");
    mgr.SetWfSelect(0, 3);
    mgr.SetWformName(3, 1, "Burst");
    Show(mgr.Wform(3, 1));
    // Bank 7 lies beyond the four enabled banks, which shows that ResetAll also empties disabled
    // ones.
    AddPt(mgr.Wform(7, 0), StatusBand, 4);

    mgr.ResetAll();
    EXPECT_EQ(mgr.GetWformName(3, 1), "Single Write");
    EXPECT_TRUE(IsEmpty(mgr.Wform(3, 1)));
    EXPECT_TRUE(IsEmpty(mgr.Wform(7, 0)));
    EXPECT_EQ(mgr.GetWfSelect(0), 0);
    EXPECT_EQ(mgr.GetCurrentBank(), 3);
    EXPECT_EQ(mgr.GetEnabledBanks(), 4);
    EXPECT_EQ(mgr.GetBankName(), "Bank 4");
}

TEST(WformBankMgr, ClearedWaveformShowsDefaultsAgain) {
    TWformBankMgr mgr;
    TWform& wf = mgr.Wform(0, 0);
    wf.Name = "Mine";
    Show(wf);
    AddPt(wf, Ctrl0, 4);
    AddPt(wf, StatusBand, 6);
    wf.DeriveStates();
    mgr.ClearWform(0, 0);
    // The reference taken before the clear is still used here, so clearing must empty the waveform
    // in place and not replace it.
    EXPECT_TRUE(IsEmpty(wf));
    EXPECT_EQ(wf.Name, "Mine");

    Show(wf);
    // All default points stand in column 0, so together they make a single state.
    ASSERT_EQ(wf.States().size(), 1u);
    EXPECT_EQ(wf.States()[0]->Caption, "IDLE");
    EXPECT_EQ(wf.ActPts().size(), 7u); // Data and six control bands, column 0
    EXPECT_TRUE(wf.Band(AddrBand).Empty());
    EXPECT_TRUE(wf.Band(StatusBand).Empty());

    wf.ClearStates(); // the image loader's fresh start: points stay
    EXPECT_TRUE(wf.States().empty());
    EXPECT_EQ(wf.ActPts().size(), 7u);

    mgr.ClearBank(0);
    EXPECT_TRUE(IsEmpty(wf));
}

// Counts the notifications and keeps the waveform behind each added point. Captions are copied
// inside the callback, so a panel must already have its caption when it is announced.
struct Log : TWformObserver {
    int Added = 0, Removing = 0, PanelsAdded = 0, PanelsRemoving = 0, Derived = 0;
    std::vector<TWform*> Sources;
    std::vector<std::string> PanelCaptions; // as each panel was announced
    void OnActPtAdded(TWform& w, TActPt& /*pt*/) override {
        ++Added;
        Sources.push_back(&w);
    }
    void OnActPtRemoving(TWform& /*w*/, TActPt& /*pt*/) override { ++Removing; }
    void OnStatePanelAdded(TWform& /*w*/, TStatePanel& p) override {
        ++PanelsAdded;
        PanelCaptions.push_back(p.Caption);
    }
    void OnStatePanelRemoving(TWform& /*w*/, TStatePanel& /*p*/) override { ++PanelsRemoving; }
    void OnStatesChanged(TWform& /*w*/) override { ++Derived; }
};

TEST(WformBankMgr, CopyWformCopiesPointsNotStates) {
    TWformBankMgr mgr;
    TWform& src = mgr.Wform(2, 0);
    TWform& dst = mgr.Wform(2, 3);
    Show(src);
    AddPt(src, Ctrl0, 4, CtlLevels::High);
    TStatusActPt& dec = *AddPt(src, StatusBand, 2)->AsStatus();
    dec.TermA = 6;
    dec.LFunc = 2;
    dec.BranchOn1 = 1;
    dec.BranchOn0 = 3;
    AddPt(src, AddrBand, 3);
    src.DeriveStates();
    src.States()[1]->Rec.IntTrigger = 1;
    Show(dst);
    AddPt(dst, DataBand, 7);

    Log log;
    // The observer is set for a waveform kind without naming a bank. Bank 0 is still current, yet
    // the copy within bank 2 has to reach it.
    mgr.SetWformObserver(3, &log);
    mgr.CopyWform(2, 0, 3);

    EXPECT_EQ(dst.Name, "FIFO Write");
    EXPECT_TRUE(dst.States().empty());
    for (int b = 0; b < BandCount; ++b) {
        const auto& from = src.Band(b).ActPts();
        const auto& to = dst.Band(b).ActPts();
        ASSERT_EQ(from.size(), to.size()) << "band " << b;
        for (std::size_t i = 0; i < from.size(); ++i) {
            EXPECT_EQ(SnapshotActPt(*from[i]), SnapshotActPt(*to[i])) << "band " << b;
            // The values match but the objects must differ, since each waveform needs points of
            // its own.
            EXPECT_NE(from[i].get(), to[i].get());
        }
    }
    // Show gave the destination seven points and AddPt an eighth. Its states were not derived
    // after that, so IDLE is the only panel to remove. The source has seven default points plus
    // three added ones, hence ten additions.
    EXPECT_EQ(log.Removing, 8); // the destination's old points
    EXPECT_EQ(log.PanelsRemoving, 1);
    EXPECT_EQ(log.Added, 10);
    EXPECT_TRUE(
        std::all_of(log.Sources.begin(), log.Sources.end(), [&](TWform* w) { return w == &dst; }));

    // Shown again, the destination derives the same states with default records.
    Show(dst);
    ASSERT_EQ(dst.States().size(), src.States().size());
    // The source's trigger was set on its state record, which is not copied with the points, so
    // the new state starts at 0.
    EXPECT_EQ(dst.States()[1]->Rec.IntTrigger, 0);
    EXPECT_EQ(dst.States()[1]->Rec.Decision, 1);
}

// A copy first removes the destination's points, which here are also the source. Without special
// handling the waveform would end up empty instead of keeping its seven default points and the
// added one.
TEST(WformBankMgr, CopyWformOntoItselfKeepsItsPoints) {
    TWformBankMgr mgr;
    TWform& wf = mgr.Wform(0, 1);
    Show(wf);
    AddPt(wf, Ctrl0, 3);
    mgr.CopyWform(0, 1, 1);
    EXPECT_EQ(wf.Band(Ctrl0).ActPts().size(), 2u);
    EXPECT_EQ(wf.ActPts().size(), 8u);
}

TEST(WformBankMgr, BankCaptions) {
    const char* const captions[] = {"Primary Bank", "Aux Bank", "Bank 3", "Bank 4",
                                    "Bank 5",       "Bank 6",   "Bank 7", "Bank 8"};
    for (int b = 0; b < BankCount; ++b) {
        EXPECT_EQ(BankCaption(b), captions[b]);
    }
    // An index past the last bank gives an empty caption, whereas the manager's Bank(8) throws.
    EXPECT_EQ(BankCaption(8), "");
}

TEST(WformPoints, FromRecordKindsSizesAndSkippedBands) {
    TWform wf;
    Log log;
    wf.SetObserver(&log);
    // A record with an unknown band is skipped with a null result instead of an exception, and the
    // observer hears nothing.
    for (const int band : {-1, 9, 1000}) {
        TActionPoint rec;
        rec.BandIndex = band;
        EXPECT_EQ(wf.AddActPtFromRecord(rec), nullptr);
    }
    EXPECT_TRUE(wf.ActPts().empty());
    EXPECT_EQ(log.Added, 0);

    TActionPoint rec;
    rec.BandIndex = StatusBand;
    rec.Left = ApLeft(3);
    rec.Width = 15;
    rec.Height = 15;
    rec.Visible = true;
    rec.TermB = 4;
    rec.ReExecute = 0;
    TActPt* dec = wf.AddActPtFromRecord(rec);
    ASSERT_NE(dec, nullptr);
    EXPECT_EQ(dec->Kind(), TActPtKind::Status);
    EXPECT_EQ(dec->Width, DecisionPtWidth); // the picture's size wins
    EXPECT_EQ(dec->Height, DecisionPtHeight);
    EXPECT_EQ(dec->AsStatus()->TermB, 4);
    EXPECT_EQ(dec->AsStatus()->ReExecute, 0);

    // Starts from a fresh record so that no decision values from the status point carry over.
    rec = TActionPoint{};
    rec.BandIndex = 8;
    rec.Left = ApLeft(1);
    rec.Value = 7; // any byte is kept; drawing is where a bad level is refused
    rec.OutputBit = 1;
    TActPt* ctrl = wf.AddActPtFromRecord(rec);
    EXPECT_EQ(ctrl->AsCtrl()->Level, 7);
    EXPECT_EQ(ctrl->AsCtrl()->OutputBit, 1);
    rec.BandIndex = AddrBand;
    EXPECT_EQ(wf.AddActPtFromRecord(rec)->Kind(), TActPtKind::Addr);

    // The status, control and address points count; the three skipped records do not. They were
    // added at columns 3, 1 and 1, so simply appending them would break the order checked below.
    EXPECT_EQ(log.Added, 3);
    EXPECT_EQ(wf.Band(StatusBand).ActPts().size(), 1u);
    // ActPts is kept in horizontal order.
    EXPECT_TRUE(std::is_sorted(wf.ActPts().begin(), wf.ActPts().end(),
                               [](auto* a, auto* b) { return a->Left < b->Left; }));
}

TEST(WformPoints, DefaultPointsFillOnlyEmptyDataAndControlBands) {
    TWform wf;
    TActPt* own = AddPt(wf, Ctrl0 + 2, 5, CtlLevels::High);
    // Data, Ctrl0 and Ctrl3 visible.
    const TBandMask visible = (1u << DataBand) | (1u << Ctrl0) | (1u << (Ctrl0 + 3));
    wf.AddDefaultActPts(visible);
    EXPECT_TRUE(wf.Band(AddrBand).Empty());
    EXPECT_TRUE(wf.Band(StatusBand).Empty());
    ASSERT_EQ(wf.Band(Ctrl0 + 2).ActPts().size(), 1u);
    EXPECT_EQ(wf.Band(Ctrl0 + 2).ActPts()[0].get(), own);
    // Every data and control band except the one that already had a point. Bands outside the mask
    // also get a default point, but a hidden one.
    for (const int b : {0, 3, 4, 6, 7, 8}) {
        ASSERT_EQ(wf.Band(b).ActPts().size(), 1u) << "band " << b;
        const TActPt& pt = *wf.Band(b).ActPts()[0];
        EXPECT_EQ(pt.Left, 78);
        EXPECT_EQ(pt.Top, BandTop(b) + 1);
        EXPECT_EQ(pt.Width, 15);
        EXPECT_EQ(pt.Height, 15);
        EXPECT_TRUE(pt.Enabled);
        EXPECT_FALSE(pt.Transparent);
        // The shift binds tighter than the mask. With bits 0, 3 and 6 set, visible is 73: band 4
        // gives 73 >> 4 = 4, whose low bit is 0, so it is hidden; band 6 gives 1, so it is shown.
        EXPECT_EQ(pt.Visible, (visible >> b & 1) != 0) << "band " << b;
        if (b == DataBand) {
            EXPECT_EQ(pt.AsData()->DataCode, 2);
        } else {
            EXPECT_EQ(pt.AsCtrl()->Level, 3);
            EXPECT_EQ(pt.AsCtrl()->OutputBit, 0);
        }
    }
    // No band that takes defaults is empty any more, so a wider mask adds nothing: six default
    // points and the existing one make seven.
    wf.AddDefaultActPts(AllBandsMask);
    EXPECT_EQ(wf.ActPts().size(), 7u);
}

TEST(WformPoints, RemoveTakesThePointOutOfBothLists) {
    TWform wf;
    Show(wf);
    TActPt* pt = AddPt(wf, Ctrl0, 3);
    TActPt* other = AddPt(wf, Ctrl0 + 1, 3);
    const std::size_t listed = wf.ActPts().size();
    EXPECT_TRUE(wf.RemoveActPt(pt));
    EXPECT_EQ(wf.ActPts().size(), listed - 1);
    // Only the pointer value is compared; the removed point itself is not read.
    EXPECT_EQ(std::find(wf.ActPts().begin(), wf.ActPts().end(), pt), wf.ActPts().end());
    EXPECT_EQ(wf.Band(Ctrl0).ActPts().size(), 1u);

    // A point of another waveform is not found and nothing changes.
    TWform elsewhere;
    // Same band and column as the other point, so deletion has to go by identity; a match by
    // position would remove the wrong one.
    TActPt* foreign = AddPt(elsewhere, Ctrl0 + 1, 3);
    const TDeleteResult r = wf.DeleteActPt(foreign);
    EXPECT_FALSE(r.Found);
    EXPECT_EQ(elsewhere.ActPts().size(), 1u);
    EXPECT_EQ(wf.Band(Ctrl0 + 1).ActPts().size(), 2u);
    EXPECT_EQ(wf.Band(Ctrl0 + 1).FindAt(ApLeft(3)), other);
    // The second argument is left out of the search, and no other point stands at that column.
    EXPECT_EQ(wf.Band(Ctrl0 + 1).FindAt(ApLeft(3), other), nullptr);
    EXPECT_THROW(wf.AddActPt(nullptr), TTarvError);
    EXPECT_THROW(MakeActPt(9), TTarvError);
    EXPECT_THROW(TCtrlActPt{DataBand}, TTarvError); // a point's kind always matches its band
}

TEST(WformPoints, DraggingBackAndForthBalancesPanels) {
    TWform wf;
    Log log;
    wf.SetObserver(&log);
    Show(wf);
    AddPt(wf, Ctrl0, 2);
    TActPt* moving = AddPt(wf, Ctrl0 + 1, 4);
    wf.DeriveStates();
    EXPECT_EQ(log.PanelCaptions, (std::vector<std::string>{"IDLE", "s0", "s1"}));
    const int added = log.PanelsAdded;
    const auto before = test::ViewStates(wf);
    for (int i = 0; i < 50; ++i) {
        // Even steps move the point to column 2, where it joins the Ctrl0 point and one state
        // disappears; odd steps move it back to column 4 and the state returns. Fifty steps give
        // 25 removals and 25 additions, and the last step, 49, is odd, so the waveform ends as it
        // began.
        wf.MoveActPt(*moving, ApLeft(i % 2 == 0 ? 2 : 4)); // merging and splitting a position
        wf.DeriveStates();
    }
    EXPECT_EQ(test::ViewStates(wf), before);
    EXPECT_EQ(log.PanelsAdded - added, 25);
    EXPECT_EQ(log.PanelsRemoving, 25);
}

TEST(WformPoints, PointsMadeAfterAClearAreAsNew) {
    // A cleared waveform reuses its points' storage: what comes back must be the point the record
    // describes, of the record's band, whatever the reused point was.
    TWform wf;
    for (int band = 0; band < BandCount; ++band) {
        AddPt(wf, band, 2, band == DataBand ? DataCodes::ActivateCrc : CtlLevels::TriState);
    }
    wf.Clear();
    ASSERT_TRUE(wf.ActPts().empty());

    // The bands are refilled in reverse order and at another column, so a band, position or level
    // left over from an earlier point would show up in the comparison with the record.
    for (int band = BandCount - 1; band >= 0; --band) {
        TActionPoint rec = SnapshotActPt(*MakeActPt(band));
        rec.Left = ApLeft(5);
        TActPt* pt = wf.AddActPtFromRecord(rec);
        ASSERT_NE(pt, nullptr);
        EXPECT_EQ(pt->BandIndex(), band);
        EXPECT_EQ(SnapshotActPt(*pt), rec) << "band " << band;
        EXPECT_EQ(wf.Band(band).ActPts().size(), 1u);
    }
    EXPECT_EQ(wf.ActPts().size(), static_cast<std::size_t>(BandCount));
}

} // namespace
} // namespace tarv
