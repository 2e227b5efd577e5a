#include "WformSnapshot.h"

#include "ModelTestUtil.h"
#include "ProjectFile.h"
#include "TarvError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace tarv {
namespace {

using test::AddPt;

class TRng {
public:
    explicit TRng(unsigned seed) : Gen_(seed) {}
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(Gen_); }
    bool Chance(int percent) { return Int(0, 99) < percent; }
    std::uint8_t Byte() { return static_cast<std::uint8_t>(Int(0, 255)); }

private:
    std::mt19937 Gen_;
};

// Positions as a project file can carry them once bounded.
int OddPosition(TRng& r) {
    return r.Chance(80) ? r.Int(-100, 800) : r.Int(-(1 << 20), 1 << 20);
}

std::string Name(TRng& r, bool anyByte) {
    std::string name(static_cast<std::size_t>(r.Int(0, 24)), 'x');
    for (char& c : name) {
        c = static_cast<char>(anyByte ? r.Byte() : r.Int(32, 126));
    }
    return name;
}

TStateRec Rec(TRng& r) {
    std::array<std::uint8_t, TStateRec::Size> bytes;
    for (std::uint8_t& b : bytes) {
        b = r.Chance(70) ? 0 : r.Byte();
    }
    return TStateRec::Decode(bytes);
}

// A point of the waveform by its band and place in the band's list; null when it has none.
TActPt* SomePoint(TWform& w, TRng& r) {
    std::vector<TActPt*> all;
    for (int b = 0; b < BandCount; ++b) {
        for (const auto& pt : w.Band(b).ActPts()) {
            all.push_back(pt.get());
        }
    }
    return all.empty() ? nullptr : all[static_cast<std::size_t>(r.Int(0, int(all.size()) - 1))];
}

// What the editor would draw: shown, points in columns, states derived and edited.
void BuildDrawn(TWform& w, TRng& r) {
    w.Name = Name(r, false);
    w.PrepareForShow(static_cast<TBandMask>(r.Int(0, AllBandsMask)));
    for (int n = r.Int(0, 9); n > 0; --n) {
        const int band = r.Int(0, BandCount - 1);
        const int column = r.Int(1, CycleCount - 1);
        if (w.Band(band).FindAt(ApLeft(column)) == nullptr) {
            AddPt(w, band, column, static_cast<std::uint8_t>(r.Int(1, 3)));
        }
    }
    w.DeriveStates();
    for (const auto& panel : w.States()) {
        panel->Rec.IntTrigger = r.Chance(30) ? 1 : 0;
        if (r.Chance(20)) {
            panel->Rec.LongDuration = 1;
            panel->Rec.Duration = r.Int(1, 300);
        }
        if (panel->Rec.Decision != 0 && r.Chance(50)) {
            panel->Rec.FlowState = static_cast<std::uint8_t>(TStateRec::FlowStateBit | r.Int(0, 7));
            panel->Rec.FlowLogic = r.Byte();
        }
    }
    if (r.Chance(70)) {
        w.LabelStates();
    }
    for (int band = FirstCtrlBand; band < BandCount; ++band) {
        if (r.Chance(50)) {
            w.UpdateOutputBits(band);
        }
    }
}

// What a damaged or hand-made file, or an edit halfway, leaves: panels as stored and never
// labelled, points anywhere with any values, redundant points, unsorted lists, a Terminator that
// no longer matches.
void BuildOdd(TWform& w, TRng& r) {
    w.Name = Name(r, true);
    for (int n = r.Int(0, 4); n > 0; --n) {
        w.AppendStatePanel(OddPosition(r), OddPosition(r), Rec(r));
    }
    for (int n = r.Int(0, 14); n > 0; --n) {
        std::array<std::uint8_t, TActionPoint::Size> bytes;
        for (std::uint8_t& b : bytes) {
            b = r.Byte();
        }
        TActionPoint rec = TActionPoint::Decode(bytes);
        rec.BandIndex = r.Int(-1, BandCount);
        rec.Left = r.Chance(50) ? ApLeft(r.Int(0, CycleCount)) : OddPosition(r);
        rec.Top = OddPosition(r);
        rec.Width = OddPosition(r);
        rec.Height = OddPosition(r);
        if (TActPt* pt = w.AddActPtFromRecord(rec); pt != nullptr && r.Chance(30)) {
            pt->Width = rec.Width; // a decision point of another size than its picture
        }
    }
    if (r.Chance(50)) {
        w.RebuildTerminator();
    }
    if (TActPt* pt = SomePoint(w, r); pt != nullptr && r.Chance(60)) {
        pt->Left = OddPosition(r); // moved without sorting, as a drag does
    }
}

void Mutate(TWform& w, TRng& r) {
    for (int n = r.Int(1, 12); n > 0; --n) {
        TActPt* pt = SomePoint(w, r);
        switch (r.Int(0, 10)) {
        case 0:
            AddPt(w, r.Int(0, BandCount - 1), r.Int(0, CycleCount - 1));
            break;
        case 1:
            if (pt != nullptr) {
                w.DeleteActPt(pt);
            }
            break;
        case 2:
            if (pt != nullptr) {
                w.MoveActPt(*pt, ApLeft(r.Int(0, CycleCount - 1)));
            }
            break;
        case 3:
            if (pt != nullptr) {
                pt->Left = OddPosition(r);
                pt->Visible = !pt->Visible;
                pt->Enabled = r.Chance(50);
            }
            break;
        case 4:
            if (pt != nullptr && pt->AsData() != nullptr) {
                pt->AsData()->DataCode = r.Byte();
            } else if (pt != nullptr && pt->AsCtrl() != nullptr) {
                pt->AsCtrl()->Level = r.Byte();
                pt->AsCtrl()->OutputBit = r.Int(-2, 2);
            } else if (pt != nullptr && pt->AsStatus() != nullptr) {
                pt->AsStatus()->TermA = r.Int(0, 7);
                pt->AsStatus()->BranchOn0 = r.Int(0, 7);
                pt->AsStatus()->ReExecute = r.Byte();
            }
            break;
        case 5:
            w.DeriveStates();
            break;
        case 6:
            w.Clear();
            break;
        case 7:
            w.Name = Name(r, true);
            break;
        case 8:
            if (!w.States().empty()) {
                w.States().front()->Rec = Rec(r);
                w.States().back()->Caption = "changed";
            }
            break;
        case 9:
            w.ApplyIdleRules();
            break;
        default:
            w.PrepareForShow(AllBandsMask);
            break;
        }
    }
}

// What a waveform holds, read through its public face independently of the snapshot: the saved
// bytes, the panels' derived texts, the order of ActPts() by band and place, and the Terminator.
struct TWformView {
    std::vector<std::uint8_t> Saved;
    std::vector<std::tuple<std::string, int, std::string>> Labels;
    std::vector<std::tuple<int, int, int>> Listed; // band (-1: Terminator), place, Left
    std::vector<std::tuple<int, int, int, bool, bool>> Terminator;

    bool operator==(const TWformView&) const = default;
};

TWformView View(const TWform& w) {
    TWformView v;
    SaveWform(v.Saved, w);
    for (const auto& panel : w.States()) {
        v.Labels.emplace_back(panel->Caption, panel->Index, panel->Hint);
    }
    for (const TActPt* pt : w.ActPts()) {
        int place = -1;
        if (!pt->IsTerminator()) {
            const auto& owned = w.Band(pt->BandIndex()).ActPts();
            place = int(std::find_if(owned.begin(), owned.end(),
                                     [pt](const auto& p) { return p.get() == pt; }) -
                        owned.begin());
        }
        v.Listed.emplace_back(pt->BandIndex(), place, pt->Left);
    }
    if (const TActPt* t = w.Terminator()) {
        v.Terminator.emplace_back(t->Left, t->Top, t->Width, t->Visible, t->Enabled);
    }
    return v;
}

// Counts what the observer hears, to check it ends up knowing exactly the waveform's contents.
struct TCounting : TWformObserver {
    void OnActPtAdded(TWform&, TActPt&) override { ++Points; }
    void OnActPtRemoving(TWform&, TActPt&) override { --Points; }
    void OnStatePanelAdded(TWform&, TStatePanel&) override { ++Panels; }
    void OnStatePanelRemoving(TWform&, TStatePanel&) override { --Panels; }
    int Points = 0;
    int Panels = 0;
};

int BandPoints(const TWform& w) {
    int n = 0;
    for (int b = 0; b < BandCount; ++b) {
        n += int(w.Band(b).ActPts().size());
    }
    return n;
}

// For many drawn and odd waveforms: a snapshot, arbitrary edits, the restore gives back the same
// waveform (the same saved bytes, labels, list order and Terminator), into itself or into another
// waveform, and both then behave alike under the same edits.
TEST(WformSnapshot, RestoreGivesBackExactlyWhatWasTaken) {
    TWformSnapshot snap; // reused, as an undo stack reuses its snapshots
    for (unsigned seed = 1; seed <= 600; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TRng r(seed);
        TWform a;
        if (seed % 3 == 0) {
            BuildOdd(a, r);
        } else if (seed % 3 == 1) {
            BuildDrawn(a, r);
            Mutate(a, r); // a drawn waveform edited further, possibly into an odd one
        } else if (seed % 7 != 0) {
            BuildDrawn(a, r);
        } // else never shown: no panels, no points
        const TWformView before = View(a);
        snap.Take(a);
        ASSERT_EQ(snap, TWformSnapshot(a));

        Mutate(a, r);
        snap.Restore(a);
        ASSERT_EQ(View(a), before);
        EXPECT_EQ(TWformSnapshot(a), snap);

        TWform b;
        TCounting heard;
        {
            TRng other(seed + 100000);
            BuildOdd(b, other);
            b.SetObserver(&heard);
            heard.Points = BandPoints(b);
            heard.Panels = int(b.States().size());
        }
        snap.Restore(b);
        ASSERT_EQ(View(b), before);
        EXPECT_EQ(heard.Points, BandPoints(b));
        EXPECT_EQ(heard.Panels, int(b.States().size()));
        EXPECT_EQ(b.Observer(), &heard);

        TRng ra(seed * 7919u);
        TRng rb(seed * 7919u);
        Mutate(a, ra);
        Mutate(b, rb);
        EXPECT_EQ(View(a), View(b));
    }
}

TEST(WformSnapshot, ContentsOfADrawnWaveform) {
    TWform w;
    test::Show(w);
    w.Name = "Burst";
    AddPt(w, FirstCtrlBand, 3, CtlLevels::High);
    AddPt(w, StatusBand, 5);
    w.DeriveStates();
    const TWformSnapshot snap(w);
    EXPECT_EQ(snap.Name(), "Burst");
    ASSERT_EQ(snap.States().size(), 4u); // s0, s1, the decision state s2, IDLE
    EXPECT_EQ(snap.States()[2].Hint, "Indefinite");
    EXPECT_EQ(snap.BandPoints(FirstCtrlBand).size(), 2u);
    EXPECT_EQ(snap.BandPoints(StatusBand)[0].Width, DecisionPtWidth);
    EXPECT_TRUE(snap.HasTerminator());
    EXPECT_THROW(snap.BandPoints(BandCount), TTarvError);

    // The snapshot keeps no pointer into the waveform: it outlives its points.
    w.Clear();
    TWform other;
    snap.Restore(other);
    ASSERT_NE(other.Terminator(), nullptr);
    EXPECT_EQ(other.Terminator()->Left, ApLeft(6));
    EXPECT_EQ(other.ActPts().size(), 10u); // the 7 default points, 2 added, the Terminator
}

} // namespace
} // namespace tarv
