// The document as the main window's model: what each dialog commit and tab command does, and what
// the observer is told.
#include "DesignDoc.h"

#include "SampleDesign.h"
#include "TarvError.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace tarv {
namespace {

namespace fs = std::filesystem;

// Builds the text in table order, not in the order the bits were set: cpCtlLines | cpChip gives
// "chip,ctl". An empty mask gives an empty string, and a bit with no table entry is left out, so a
// new TConfigPart needs a row here before the tests can see it.
std::string PartsText(TConfigParts parts) {
    static constexpr std::pair<TConfigPart, const char*> names[] = {
        {cpChip, "chip"},    {cpClock, "clock"},      {cpAdrLines, "adr"}, {cpRdyLines, "rdy"},
        {cpCtlLines, "ctl"}, {cpSlaveLabel, "slave"}, {cpBusses, "busses"}};
    std::string text;
    for (const auto& [part, name] : names) {
        if ((parts & part) != 0) {
            text += text.empty() ? name : std::string(",") + name;
        }
    }
    return text;
}

// Writes down every callback, in order.
class TRecorder : public TDesignDocObserver {
public:
    // The tests compare this whole list, so an extra, repeated or misplaced callback fails just as
    // a missing one does.
    std::vector<std::string> Events;
    std::function<void(const std::string&)> OnEvent; // runs after an event is written down

    void OnDesignReplaced(const TDesignDoc&) override { Add("replaced"); }
    void OnTitleChanged(const TDesignDoc& doc) override { Add("title " + doc.Title()); }
    // The value is read from the document during the callback, as in most of these methods. The
    // expected texts therefore also require the document to hold its new state before it calls the
    // observer.
    void OnEnabledBanksChanged(const TDesignDoc& doc) override {
        Add("banks " + std::to_string(doc.BankMgr().GetEnabledBanks()));
    }
    void OnConfigChanged(const TDesignDoc&, TConfigParts parts) override {
        Add("config " + PartsText(parts));
    }
    void OnClockChanged(const TDesignDoc& doc) override { Add("clock " + doc.ClockLabel()); }
    void OnGridChanged(const TDesignDoc& doc) override {
        Add(doc.ShowGrid() ? "grid on" : "grid off");
    }
    void OnBandRowsChanged(const TDesignDoc&, int wf) override {
        Add("rows " + std::to_string(wf));
    }
    // Writes the current bank and the checked menu item side by side, so an update of one without
    // the other shows up in the text.
    void OnBankShown(const TDesignDoc& doc) override {
        Add("bank " + std::to_string(doc.BankMgr().GetCurrentBank()) + " checked " +
            std::to_string(doc.CheckedBank()));
    }
    // Both numbers count from 0, while waveform tabs count from 1 because tab 0 is the block
    // diagram. Clearing on tab 1 of bank 1 is thus written as "wform 1:0".
    void OnWformChanged(const TDesignDoc&, int bank, int wf) override {
        Add("wform " + std::to_string(bank) + ":" + std::to_string(wf));
    }
    void OnTabLabelChanged(const TDesignDoc& doc, int tab) override {
        Add("label " + std::to_string(tab) + " " + std::string(doc.TabCaption(tab)));
    }
    void OnActiveTabChanged(const TDesignDoc& doc) override {
        Add("tab " + std::to_string(doc.ActiveTab()));
    }

private:
    // The event is stored before the hook runs. If the hook starts another operation, the events
    // of that operation come after the one that caused them; with the two steps swapped they would
    // come first.
    void Add(const std::string& event) {
        Events.push_back(event);
        if (OnEvent) {
            OnEvent(event);
        }
    }
};

// The action point records of a waveform, band by band.
std::vector<TActionPoint> Records(const TWform& wform) {
    std::vector<TActionPoint> records;
    for (int band = 0; band < BandCount; ++band) {
        for (const auto& pt : wform.Band(band).ActPts()) {
            records.push_back(SnapshotActPt(*pt, band));
        }
    }
    return records;
}

TChipSelection Chip(int index) {
    TChipSelection chip;
    chip.SetChipIndex(index);
    return chip;
}

// Band n is bit n of the mask, so Row(3) is 8. The shift is done on an unsigned int and then cast
// to the mask type.
constexpr TBandMask Row(int band) {
    return static_cast<TBandMask>(1u << band);
}

TEST(DesignDocNotify, EachOperationReportsWhatItChangedOnce) {
    // The process id keeps test processes that run at the same time from sharing files. The test
    // writes nothing to this path itself; the second path is written by the "open" case and
    // removed after the loop.
    const std::string missing =
        (fs::temp_directory_path() / ("tarv-notify-" + std::to_string(::getpid()) + ".tvp"))
            .string();
    const std::string project =
        (fs::temp_directory_path() / ("tarv-notify-" + std::to_string(::getpid()) + "-p.tvp"))
            .string();
    struct TCase {
        const char* Name;
        std::function<void(TDesignDoc&)> Run;
        std::vector<std::string> Expected;
    };
    // The tail expected from a dialog that changes which rows exist: one event for each of the
    // four waveforms, then the current bank shown again. It must be declared before the table,
    // whose initialisers copy from it.
    const std::vector<std::string> allRowsAndBank1 = {"rows 0", "rows 1", "rows 2", "rows 3",
                                                      "bank 1 checked 1"};
    const TCase cases[] = {
        {"tab entered", [](TDesignDoc& d) { d.SetActiveTab(3); }, {"tab 3"}},
        {"tab already active", [](TDesignDoc& d) { d.SetActiveTab(1); }, {}},
        {"bank chosen", [](TDesignDoc& d) { d.SelectBank(0); }, {"bank 0 checked 0"}},
        {"bank not enabled", [](TDesignDoc& d) { d.SelectBank(2); }, {}},
        {"fewer banks",
         [](TDesignDoc& d) { d.ApplyEnabledBanks(1); },
         {"banks 1", "bank 0 checked 0"}},
        {"properties",
         [](TDesignDoc& d) {
             // The values are grid, debug output and enabled banks. Bank 1 is still enabled among
             // 4, so no bank event follows, unlike the case above, where a limit of 1 forces the
             // change to bank 0.
             d.CommitProjectProperties({false, false, 4});
         },
         {"banks 4", "grid off"}},
        {"properties unchanged",
         [](TDesignDoc& d) { d.CommitProjectProperties(d.ProjectProperties()); },
         {}},
        {"chip",
         [](TDesignDoc& d) { d.CommitChipDialog(Chip(3)); },
         {"config chip,adr,rdy,ctl", "rows 0", "rows 1", "rows 2", "rows 3", "bank 1 checked 1"}},
        {"clock",
         [](TDesignDoc& d) {
             // The dialog cases work on a copy of the configuration part, edit it and hand it
             // back. The document changes only at the commit.
             TClkConfig clk = d.Config().Clk();
             clk.SelectClkSource(TClkSource::External, true);
             clk.SetExtClkMHz(12);
             // A changed clock reports the configuration, then the label, then the bank. The next
             // case commits an equal value and still expects the bank to be shown again, so only
             // the first two events depend on a difference.
             d.CommitClockDialog(clk);
         },
         {"config clock", "clock Clk 12 Mhz.", "bank 1 checked 1"}},
        {"clock OK unchanged",
         [](TDesignDoc& d) { d.CommitClockDialog(d.Config().Clk()); },
         {"bank 1 checked 1"}},
        {"ADR lines",
         [](TDesignDoc& d) {
             TAddrLinesConfig adr = d.Config().Adr();
             adr.EnableAllAdrLines(false);
             d.CommitAddrLinesDialog(adr);
         },
         [&] {
             // A braced list cannot splice in another vector, so a lambda called on the spot
             // builds the list: "config adr", "rows 0" to "rows 3", then the bank, six events in
             // all.
             std::vector<std::string> e{"config adr"};
             e.insert(e.end(), allRowsAndBank1.begin(), allRowsAndBank1.end());
             return e;
         }()},
        {"RDY lines",
         [](TDesignDoc& d) {
             TRdyLinesConfig rdy = d.Config().Rdy();
             rdy.SetFifoFlagName("Full");
             // RDY lines have no effect on the band rows, so neither row events nor a bank event
             // are expected, in contrast to the ADR and CTL cases.
             d.CommitRdyLinesDialog(rdy);
         },
         {"config rdy"}},
        {"CTL lines",
         [](TDesignDoc& d) {
             TCtrlLinesConfig ctl = d.Config().Ctl();
             ctl.SetTristatable(true);
             d.CommitCtrlLinesDialog(ctl);
         },
         [&] {
             std::vector<std::string> e{"config ctl"};
             e.insert(e.end(), allRowsAndBank1.begin(), allRowsAndBank1.end());
             return e;
         }()},
        {"CTL name only",
         [](TDesignDoc& d) {
             TCtrlLinesConfig ctl = d.Config().Ctl();
             // A new name leaves the set of rows alone, so the row events are missing, but the
             // bank is still shown again.
             ctl.SetCtlName(0, "RD");
             d.CommitCtrlLinesDialog(ctl);
         },
         {"config ctl", "bank 1 checked 1"}},
        {"slave label", [](TDesignDoc& d) { d.CommitSlaveLabel("Memory"); }, {"config slave"}},
        {"slave label unchanged", [](TDesignDoc& d) { d.CommitSlaveLabel("Un-named"); }, {}},
        {"upper bus", [](TDesignDoc& d) { d.SetUseUpperBus(false); }, {"config busses"}},
        {"tab label", [](TDesignDoc& d) { d.SetTabLabel(2, "Burst"); }, {"label 2 Burst"}},
        {"clear", [](TDesignDoc& d) { d.ClearWaveform(); }, {"wform 1:0"}},
        {"copy", [](TDesignDoc& d) { d.CopyWaveform(2); }, {"wform 1:3"}},
        {"copy without entry", [](TDesignDoc& d) { d.CopyWaveform(-1); }, {}},
        {"restore",
         [](TDesignDoc& d) {
             // The snapshot equals the waveform it is put back into, and the restore still reports
             // the waveform. No label event follows because the name is the same.
             const TWformSnapshot before(d.BankMgr().Wform(1, 2));
             d.RestoreWform(1, 2, before);
         },
         {"wform 1:2"}},
        {"new", [](TDesignDoc& d) { d.NewProject(Chip(1)); }, {"replaced"}},
        {"read", [](TDesignDoc& d) { d.ReadProjectBytes(d.ProjectBytes()); }, {"replaced"}},
        {"open",
         [&](TDesignDoc& d) {
             const std::vector<std::uint8_t> bytes = d.ProjectBytes();
             // The stream is a temporary, so it is closed and flushed at the end of this
             // statement, before the document opens the file. A named stream would have to be
             // closed first.
             std::ofstream(project, std::ios::binary)
                 .write(reinterpret_cast<const char*>(bytes.data()),
                        static_cast<std::streamsize>(bytes.size()));
             // A failing ASSERT inside a lambda returns from the lambda only; the event comparison
             // in the loop still runs. It also requires the lambda to return void.
             ASSERT_TRUE(d.OpenProjectFile(project));
         },
         {"replaced"}},
        {"open a missing file",
         [&](TDesignDoc& d) { d.Open(missing); },
         {"title Varnel TARV Designer  [ " + missing + " ]"}},
        {"start-up without its file", [&](TDesignDoc& d) { d.OpenStartupProject(missing); }, {}},
        {"import",
         [](TDesignDoc& d) {
             // The image has to be compiled before it can be loaded back. Compiling reports
             // nothing, as the "export" case shows, so the single "replaced" comes from the load.
             ASSERT_TRUE(d.CompileImage().Ok());
             d.LoadFromImage(d.Image());
         },
         {"replaced"}},
        {"export", [](TDesignDoc& d) { d.CompileImage(); }, {}},
        {"save without a path", [](TDesignDoc& d) { d.Save(); }, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets its own document, so no case depends on what an earlier one left behind.
        TDesignDoc doc;
        BuildSampleDesign(doc, {.Banks = 2});
        // Bank 1 is chosen before the observer is attached. The expected texts count on that bank,
        // and the setup itself must not be written down.
        doc.SelectBank(1);
        TRecorder recorder;
        doc.SetObserver(&recorder);
        c.Run(doc);
        EXPECT_EQ(recorder.Events, c.Expected);
        // Locals are destroyed in reverse order, so the recorder goes before the document.
        // Detaching it here leaves the document no pointer to a dead object.
        doc.SetObserver(nullptr);
    }
    fs::remove(project);
}

TEST(DesignDocNotify, TheFirstShowLaysOutTheLinesAndNamesTheSlave) {
    TDesignDoc doc;
    TRecorder recorder;
    doc.SetObserver(&recorder);
    EXPECT_TRUE(doc.FirstShow());
    // One single event carries all four parts. Their order in the text comes from the table in
    // PartsText.
    EXPECT_EQ(recorder.Events, (std::vector<std::string>{"config adr,rdy,ctl,slave"}));

    // The window may be shown again (restored after being minimised): the configuration made
    // since stays.
    TCtrlLinesConfig ctl = doc.Config().Ctl();
    ASSERT_TRUE(ctl.SetCtlLineEnabled(2, false));
    doc.CommitCtrlLinesDialog(ctl);
    doc.CommitSlaveLabel("Memory");
    // A copy, taken after both commits, so the later comparison covers the whole configuration and
    // not just the two values checked by name.
    const TInterfaceConfig configured = doc.Config();
    // The commits above were written down too; without clearing, the empty check at the end would
    // fail.
    recorder.Events.clear();
    EXPECT_FALSE(doc.FirstShow());
    EXPECT_EQ(doc.Config().GetSlaveLabel(), "Memory");
    EXPECT_FALSE(doc.Config().Ctl().IsCtlLineEnabled(2));
    EXPECT_TRUE(doc.Config() == configured);
    EXPECT_TRUE(recorder.Events.empty());
}

TEST(DesignDocNotify, ACallbackMayStartAnotherOperation) {
    TDesignDoc doc;
    BuildSampleDesign(doc, {.Banks = 1});
    TRecorder recorder;
    // The hook runs inside SetActiveTab's own callback. ClearWaveform acts on the active tab, so
    // the new tab must already be in place: tab 2 is waveform 1, giving "wform 0:1". That event
    // does not match the condition, so the hook does not start itself again.
    recorder.OnEvent = [&doc](const std::string& event) {
        if (event == "tab 2") {
            doc.ClearWaveform();
        }
    };
    doc.SetObserver(&recorder);
    doc.SetActiveTab(2);
    EXPECT_EQ(recorder.Events, (std::vector<std::string>{"tab 2", "wform 0:1"}));
}

TEST(DesignDocNotify, FailuresChangeNothingAndReportNothing) {
    TDesignDoc doc;
    BuildSampleDesign(doc, {.Banks = 2});
    TRecorder recorder;
    doc.SetObserver(&recorder);
    // The saved bytes stand for the document's state: the comparison at the end catches a failed
    // call that had already changed part of the project.
    const std::vector<std::uint8_t> before = doc.ProjectBytes();

    std::vector<std::uint8_t> damaged = before;
    // Half of a valid project makes the read fail on content that starts out correct.
    damaged.resize(damaged.size() / 2);
    EXPECT_THROW(doc.ReadProjectBytes(damaged), TTarvError);

    // Lines edited for another chip are refused.
    TDesignDoc other;
    other.FirstShow();
    other.CommitChipDialog(Chip(3)); // 0 ADR, 2 RDY, 3 CTL lines
    EXPECT_THROW(doc.CommitAddrLinesDialog(other.Config().Adr()), TTarvError);
    EXPECT_THROW(doc.CommitRdyLinesDialog(other.Config().Rdy()), TTarvError);
    EXPECT_THROW(doc.CommitCtrlLinesDialog(other.Config().Ctl()), TTarvError);

    // The map entries are waveform numbers 0 to 3, so the 4 is refused. The two calls below try
    // the tabs on either side of the valid range 1 to 4: tab 0 is the block diagram and has a
    // fixed caption.
    EXPECT_THROW(doc.CommitWfSelect({1, 0, 4, 2}), TTarvError);
    EXPECT_THROW(doc.SetTabLabel(0, "Diagram"), TTarvError);
    EXPECT_THROW(doc.SetTabLabel(5, "Five"), TTarvError);

    EXPECT_EQ(doc.ProjectBytes(), before);
    EXPECT_TRUE(recorder.Events.empty());
}

// ---- Configuration dialogs

TEST(DesignDocCommit, AChipChangeReappliesTheClockLinesAndBandRows) {
    TDesignDoc doc;
    BuildSampleDesign(doc, {.Banks = 2});
    // RYN2 internal 30 MHz, inverted, with the clock output.
    TClkConfig clk = doc.Config().Clk();
    clk.SetClkFreqIdx(0);
    clk.SetInvertClk(true);
    doc.CommitClockDialog(clk);
    // The leading "n" marks the inverted clock. Asserting it here makes sure there is a
    // non-default clock for the chip change to replace.
    ASSERT_EQ(doc.ClockLabel(), "nClk 30 Mhz.");
    doc.SelectBank(1);

    doc.CommitChipDialog(Chip(0)); // "VN RYN (52 pin)": no ADR lines, no upper bus
    EXPECT_EQ(doc.Config().GetChipType(), ctRyn52);
    EXPECT_EQ(doc.ClockLabel(), "Clk 48 Mhz.");
    // The editor's clock settings and those in the configuration must agree after the change;
    // updating only one of them would fail here.
    EXPECT_EQ(doc.ClockConfig(), doc.Config().GetClkSettings());
    EXPECT_EQ(doc.ClockConfig().IfClkOut, 0);
    EXPECT_EQ(doc.ClockConfig().InvertIfClk, 0);
    EXPECT_EQ(doc.Config().Clk().SourceCaption(), "XCLK");
    EXPECT_FALSE(doc.Config().IsUpperBusPresent());
    // Data, status and six control rows; the address row is the one missing because this chip has
    // no ADR lines. The shift binds tighter than the bitwise or, so no parentheses are needed.
    const TBandMask rows = Row(DataBand) | Row(StatusBand) | 0x3Fu << FirstCtrlBand;
    for (int wf = 0; wf < WformsPerBank; ++wf) {
        EXPECT_EQ(doc.BandRows(wf), rows) << "waveform " << wf;
        // The current bank was shown again: its Addr points are hidden.
        for (const auto& pt : doc.BankMgr().Wform(1, wf).Band(AddrBand).ActPts()) {
            EXPECT_FALSE(pt->Visible);
        }
    }
    EXPECT_EQ(doc.BankMgr().GetCurrentBank(), 1);
    EXPECT_EQ(doc.BankMgr().GetBankName(), "Aux Bank");

    // Without the bus, "Use This Bus" is not offered.
    doc.SetUseUpperBus(true);
    EXPECT_FALSE(doc.Config().UseUpperBus());
}

TEST(DesignDocCommit, TheClockDialogSetsTheLabelAndTheEditorsClockWord) {
    TDesignDoc doc;
    BuildSampleDesign(doc, {.Banks = 1});
    TClkConfig clk = doc.Config().Clk();
    clk.SelectClkSource(TClkSource::External, doc.Config().IsRyn2Chip());
    clk.SetExtClkMHz(12);
    clk.SetInvertClk(true);
    doc.CommitClockDialog(clk);
    EXPECT_EQ(doc.ClockLabel(), "nClk 12 Mhz.");
    EXPECT_TRUE(doc.ClockInverted());
    EXPECT_FALSE(doc.ClockInternal());
    EXPECT_EQ(doc.ClockWord(), 0x000C0100u);
    // With the external source, the inversion ends up in this field; the chip change test above
    // looks at InvertIfClk for the internal one.
    EXPECT_EQ(doc.ClockConfig().InvertExtClk, 1);
    EXPECT_EQ(doc.Config().Clk(), clk);
}

TEST(DesignDocCommit, LineDialogsDecideTheBandRows) {
    TDesignDoc doc;
    BuildSampleDesign(doc, {.Banks = 1}); // "VN RYN2 (100 pin)": 9 ADR, 6 RDY, 6 CTL lines
    ASSERT_EQ(doc.BandRows(0), AllBandsMask);

    TCtrlLinesConfig ctl = doc.Config().Ctl();
    ctl.SetTristatable(true); // hides and disables CTL4 and CTL5
    ctl.SetCtlLineEnabled(1, false);
    doc.CommitCtrlLinesDialog(ctl);
    // CTLn has row FirstCtrlBand + n. Row 1 goes because of the line switched off, rows 4 and 5
    // because of the tristate setting. The checks look at different waveforms, since a line dialog
    // sets the rows of all of them.
    const TBandMask noCtl =
        AllBandsMask & ~Row(FirstCtrlBand + 1) & ~Row(FirstCtrlBand + 4) & ~Row(FirstCtrlBand + 5);
    EXPECT_EQ(doc.BandRows(2), noCtl);
    EXPECT_TRUE(doc.Config().Ctl().IsTristatable());
    for (const auto& pt : doc.BankMgr().Wform(0, 2).Band(FirstCtrlBand + 4).ActPts()) {
        EXPECT_FALSE(pt->Visible) << "the bank is shown again with the new rows";
    }

    TAddrLinesConfig adr = doc.Config().Adr();
    adr.EnableAllAdrLines(false);
    doc.CommitAddrLinesDialog(adr);
    // The address row goes in addition to the control rows: each commit replaces its own part of
    // the configuration and the rows follow from all parts together.
    EXPECT_EQ(doc.BandRows(3), noCtl & ~Row(AddrBand));

    // The RDY dialog changes no row.
    TRdyLinesConfig rdy = doc.Config().Rdy();
    rdy.SetRdyLineEnabled(0, false);
    rdy.SetRdyName(1, "Busy");
    rdy.SetRdy5IsTcx(true);
    doc.CommitRdyLinesDialog(rdy);
    EXPECT_EQ(doc.Config().Rdy(), rdy);
    EXPECT_EQ(doc.BandRows(3), noCtl & ~Row(AddrBand));
}

TEST(DesignDocCommit, SlaveLabelAndWfSelect) {
    TDesignDoc doc;
    doc.FirstShow();
    doc.CommitSlaveLabel("A very long slave device name");
    EXPECT_EQ(doc.Config().GetSlaveLabel(), "A very long slave d") << "19 characters";
    // An empty label is kept as it is and does not fall back to a default name.
    doc.CommitSlaveLabel("");
    EXPECT_EQ(doc.Config().GetSlaveLabel(), "");

    // Nothing checks that the map is a permutation.
    doc.CommitWfSelect({0, 0, 3, 1});
    EXPECT_EQ(doc.BankMgr().GetWfSelect(0), 0);
    EXPECT_EQ(doc.BankMgr().GetWfSelect(1), 0);
    EXPECT_EQ(doc.BankMgr().GetWfSelect(2), 3);
    EXPECT_EQ(doc.BankMgr().GetWfSelect(3), 1);
}

TEST(DesignDocCommit, WhatTheFileAndToolsMenusShow) {
    TDesignDoc doc;
    doc.FirstShow();
    EXPECT_EQ(doc.ProjectFileName(), "") << "an unnamed project";
    doc.SetProjectPath("/home/me/designs/fifo.tvp");
    EXPECT_EQ(doc.ProjectFileName(), "fifo.tvp");

    doc.ApplyEnabledBanks(3);
    for (int bank = 0; bank < BankCount; ++bank) {
        // Enabled banks are counted from bank 0 without gaps, so 3 means banks 0, 1 and 2.
        EXPECT_EQ(doc.IsBankItemEnabled(bank), bank < 3) << "bank " << bank;
    }
    doc.ApplyEnabledBanks(1);
    EXPECT_TRUE(doc.IsBankItemEnabled(0));
    EXPECT_FALSE(doc.IsBankItemEnabled(1));
    // An index outside the banks gives false, not an error.
    EXPECT_FALSE(doc.IsBankItemEnabled(-1));
    EXPECT_FALSE(doc.IsBankItemEnabled(BankCount));
}

TEST(DesignDocCommit, ProjectProperties) {
    TDesignDoc doc;
    BuildSampleDesign(doc, {.Banks = 8});
    doc.SelectBank(5);
    doc.CommitProjectProperties({.ShowGrid = false, .DebugOutput = false, .EnabledBanks = 3});
    EXPECT_EQ(doc.ProjectProperties(), (TProjectProperties{false, false, 3}));
    // Bank 5 is no longer available with 3 banks enabled. The document goes back to bank 0, not to
    // the highest bank still enabled, and the menu check follows.
    EXPECT_EQ(doc.BankMgr().GetCurrentBank(), 0);
    EXPECT_EQ(doc.CheckedBank(), 0);
    doc.SelectBank(4);
    EXPECT_EQ(doc.BankMgr().GetCurrentBank(), 0) << "bank 5 is no longer enabled";
    // A request for 0 banks is raised to 1, so there is at least one bank left to show.
    doc.CommitProjectProperties({.ShowGrid = true, .DebugOutput = true, .EnabledBanks = 0});
    EXPECT_EQ(doc.ProjectProperties(), (TProjectProperties{true, true, 1}));
}

// ---- Banks and tabs

TEST(DesignDocTabs, ChoosingABankWhileTheBlockDiagramIsActive) {
    TDesignDoc doc;
    BuildSampleDesign(doc, {.Banks = 3});
    EXPECT_TRUE(doc.HasTabPopup());
    doc.SetActiveTab(BlockDiagramTab);
    EXPECT_FALSE(doc.HasTabPopup());
    // A bank can be chosen from the block diagram. The waveform captions take the new bank's
    // prefix at once, while the diagram keeps its caption and stays the active tab, so there is
    // still no popup.
    doc.SelectBank(2);
    EXPECT_EQ(doc.BankMgr().GetCurrentBank(), 2);
    EXPECT_EQ(doc.CheckedBank(), 2);
    EXPECT_EQ(doc.BankMgr().GetBankName(), "Bank 3");
    EXPECT_EQ(doc.TabCaption(1), "B3 Single Read");
    EXPECT_EQ(doc.TabCaption(0), "Block Diagram");
    EXPECT_FALSE(doc.HasTabPopup());
    // The tab commands act on waveform tabs only.
    const std::vector<std::uint8_t> before = doc.ProjectBytes();
    EXPECT_FALSE(doc.ClearWaveform());
    EXPECT_FALSE(doc.CopyWaveform(0));
    EXPECT_FALSE(doc.CopyWaveformChoice().has_value());
    EXPECT_EQ(doc.ProjectBytes(), before);
}

TEST(DesignDocTabs, ATabLabelBelongsToItsBank) {
    TDesignDoc doc;
    BuildSampleDesign(doc, {.Banks = 4});
    doc.SelectBank(3);
    doc.SetActiveTab(2);
    // The line break is removed before the text is cut. Cutting to 24 characters first would spend
    // two of them on the break and leave only "Write with a label far".
    doc.SetTabLabel(2, "Write\r\n with a label far too long");
    EXPECT_EQ(doc.TabCaption(2), "Write with a label far t") << "24 characters, no line break";
    EXPECT_EQ(doc.BankMgr().GetWformName(3, 1), "Write with a label far t");
    doc.SelectBank(0);
    EXPECT_EQ(doc.TabCaption(2), "B1 Single Write");
    doc.SelectBank(3);
    EXPECT_EQ(doc.TabCaption(2), "Write with a label far t");
}

TEST(DesignDocTabs, ClearWaveformLeavesTheDefaultPointsAndOneIdleState) {
    TDesignDoc doc;
    BuildSampleDesign(doc, {.Banks = 2});
    doc.SelectBank(1);
    doc.SetActiveTab(3);
    const std::string name = doc.BankMgr().GetWformName(1, 2);
    // Waveform 1 of the same bank is recorded beforehand to show that clearing waveform 2 does not
    // touch its neighbours.
    const std::vector<TActionPoint> other = Records(doc.BankMgr().Wform(1, 1));
    ASSERT_TRUE(doc.ClearWaveform());

    const TWform& cleared = doc.BankMgr().Wform(1, 2);
    ASSERT_EQ(cleared.States().size(), 1u);
    EXPECT_EQ(cleared.States()[0]->Caption, "IDLE");
    EXPECT_EQ(cleared.Band(DataBand).ActPts().size(), 1u);
    EXPECT_TRUE(cleared.Band(AddrBand).Empty());
    EXPECT_TRUE(cleared.Band(StatusBand).Empty());
    for (int band = FirstCtrlBand; band < BandCount; ++band) {
        // An ASSERT, because the next line reads the first point and must not run on an empty
        // band.
        ASSERT_EQ(cleared.Band(band).ActPts().size(), 1u);
        EXPECT_TRUE(cleared.Band(band).ActPts()[0]->Visible);
    }
    EXPECT_EQ(cleared.Name, name);
    EXPECT_EQ(Records(doc.BankMgr().Wform(1, 1)), other);
}

TEST(DesignDocTabs, CopyWaveformSkipsTheSource) {
    struct TCase {
        int SourceTab;
        int Position;
        int Destination;
    };
    // The list offers the three waveforms other than the source, in order, so entries from the
    // source onward move up by one. Tab 3 is waveform 2: entries 0, 1 and 2 mean waveforms 0, 1
    // and 3. Tab 4 is waveform 3, the last, so its entries keep their numbers.
    const TCase cases[] = {{3, 2, 3}, {1, 0, 1}, {1, 2, 3}, {4, 0, 0}, {4, 2, 2}, {2, 1, 2}};
    for (const TCase& c : cases) {
        SCOPED_TRACE("tab " + std::to_string(c.SourceTab) + " entry " + std::to_string(c.Position));
        TDesignDoc doc;
        BuildSampleDesign(doc, {.Banks = 2});
        doc.SelectBank(1);
        doc.SetActiveTab(c.SourceTab);
        TWformBankMgr& banks = doc.BankMgr();
        const int src = c.SourceTab - 1;
        const std::string name = banks.GetWformName(1, c.Destination);
        // Source and destination must differ beforehand, or the comparison after the copy would
        // pass even if nothing had been copied.
        ASSERT_NE(Records(banks.Wform(1, src)), Records(banks.Wform(1, c.Destination)));
        EXPECT_EQ(doc.CopyWaveformDest(c.Position), c.Destination);
        ASSERT_TRUE(doc.CopyWaveform(c.Position));
        EXPECT_EQ(Records(banks.Wform(1, c.Destination)), Records(banks.Wform(1, src)));
        EXPECT_EQ(banks.GetWformName(1, c.Destination), name);
        // Shown again: states derived with fresh records.
        const TWform& copied = banks.Wform(1, c.Destination);
        ASSERT_EQ(copied.States().size(), banks.Wform(1, src).States().size());
        // The source's third state has its trigger set, so the 0 in the copy proves that the
        // settings kept in state records are not carried over, only the action points.
        ASSERT_EQ(banks.Wform(1, src).States()[2]->Rec.IntTrigger, 1);
        EXPECT_EQ(copied.States()[2]->Rec.IntTrigger, 0);
    }
}

TEST(DesignDocTabs, TheCopyDialogsCaptions) {
    TDesignDoc doc;
    BuildSampleDesign(doc, {.Banks = 1});
    doc.SetActiveTab(3);
    const std::optional<TCopyWformChoice> choice = doc.CopyWaveformChoice();
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->Label, "Copy B1 FIFO Read");
    // The captions stand in the order CopyWaveformDest counts them, with the source, "B1 FIFO
    // Read", left out.
    EXPECT_EQ(choice->Destinations,
              (std::array<std::string, 3>{"B1 Single Read", "B1 Single Write", "B1 FIFO Write"}));

    const std::vector<std::uint8_t> before = doc.ProjectBytes();
    EXPECT_FALSE(doc.CopyWaveform(-1)) << "no entry selected";
    // Entry 3 is one past the three destinations. Both bad entries are turned down by the return
    // value, with the project left as it was.
    EXPECT_FALSE(doc.CopyWaveform(3));
    EXPECT_FALSE(doc.CopyWaveformDest(-1).has_value());
    EXPECT_FALSE(doc.CopyWaveformDest(3).has_value());
    EXPECT_EQ(doc.ProjectBytes(), before);
}

// ---- Snapshots

// Undo puts a waveform back from its snapshot: the project then saves the bytes it saved before
// the edit, whatever the edit was.
TEST(DesignDocSnapshots, RestoringUndoesEveryKindOfEdit) {
    struct TCase {
        const char* Name;
        int Bank;
        int Wf;
        std::function<void(TDesignDoc&)> Edit;
        std::vector<std::string> Expected; // what restoring it reports
    };
    const TCase cases[] = {
        {"cleared",
         1,
         2,
         [](TDesignDoc& d) {
             d.SetActiveTab(3);
             d.ClearWaveform();
         },
         {"wform 1:2"}},
        {"copied onto",
         1,
         0,
         [](TDesignDoc& d) {
             d.SetActiveTab(4);
             // Tab 4 is the source, so entry 0 is waveform 0, the one whose snapshot was taken.
             d.CopyWaveform(0);
         },
         {"wform 1:0"}},
        {"renamed",
         1,
         1,
         [](TDesignDoc& d) { d.SetTabLabel(2, "Renamed"); },
         {"wform 1:1", "label 2 B2 Single Write"}},
        {"point deleted",
         1,
         3,
         [](TDesignDoc& d) {
             // Edits the waveform directly, past the document's commands, so the restore must also
             // undo changes the document was never told about.
             TWform& w = d.BankMgr().Wform(1, 3);
             ASSERT_TRUE(w.DeleteActPt(w.Band(StatusBand).ActPts()[0].get()).Found);
         },
         {"wform 1:3"}},
        {"point moved, not derived",
         1,
         3,
         [](TDesignDoc& d) {
             TWform& w = d.BankMgr().Wform(1, 3);
             w.MoveActPt(*w.Band(AddrBand).ActPts()[0], ApLeft(9));
         },
         {"wform 1:3"}},
        {"in a bank not shown",
         0,
         1,
         [](TDesignDoc& d) {
             d.BankMgr().ClearWform(0, 1);
             // The old name of this waveform comes back too, but no label event is expected: the
             // tabs show bank 1, and their captions do not change.
             d.BankMgr().SetWformName(0, 1, "Gone");
         },
         {"wform 0:1"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TDesignDoc doc;
        BuildSampleDesign(doc, {.Banks = 2});
        doc.SelectBank(1);
        const std::vector<std::uint8_t> before = doc.ProjectBytes();
        const TWformSnapshot snapshot(doc.BankMgr().Wform(c.Bank, c.Wf));
        c.Edit(doc);
        // The edit must change the saved bytes, otherwise the equality after the restore would
        // prove nothing.
        ASSERT_NE(doc.ProjectBytes(), before);

        TRecorder recorder;
        // Attached after the edit, so only the restore's own events are written down.
        doc.SetObserver(&recorder);
        doc.RestoreWform(c.Bank, c.Wf, snapshot);
        EXPECT_EQ(recorder.Events, c.Expected);
        // The "cleared" and "copied onto" cases leave another tab active and still match, so the
        // active tab is not part of the saved project.
        EXPECT_EQ(doc.ProjectBytes(), before);
        EXPECT_EQ(TWformSnapshot(doc.BankMgr().Wform(c.Bank, c.Wf)), snapshot);
        doc.SetObserver(nullptr);
    }
}

// The editor shows the restored waveform with the rows it has now.
TEST(DesignDocSnapshots, ARestoredWaveformIsShownWithTodaysRows) {
    TDesignDoc doc;
    BuildSampleDesign(doc, {.Banks = 1});
    // Taken while the CTL2 row is still there, so its points are recorded as visible. The restore
    // has to follow the current rows and not the recorded flag.
    const TWformSnapshot snapshot(doc.BankMgr().Wform(0, 1));
    TCtrlLinesConfig ctl = doc.Config().Ctl();
    ctl.SetCtlLineEnabled(2, false);
    doc.CommitCtrlLinesDialog(ctl);
    doc.BankMgr().ClearWform(0, 1);

    doc.RestoreWform(0, 1, snapshot);
    const TWform& wform = doc.BankMgr().Wform(0, 1);
    // Without points in this band, the loop below would never test the hidden row.
    ASSERT_FALSE(wform.Band(FirstCtrlBand + 2).Empty());
    for (int band = 0; band < BandCount; ++band) {
        for (const auto& pt : wform.Band(band).ActPts()) {
            EXPECT_EQ(pt->Visible, band != FirstCtrlBand + 2) << "band " << band;
        }
    }
}

// An undo step taken while its bank was shown and applied after switching to another bank: the
// waveform's points stay hidden like the rest of the bank, so the project reads back the same.
TEST(DesignDocSnapshots, ARestoredWaveformOfABankNotShownKeepsItsPointsHidden) {
    TDesignDoc doc;
    BuildSampleDesign(doc, {.Banks = 2});
    const TWformSnapshot shown(doc.BankMgr().Wform(0, 1));
    doc.SelectBank(1);
    // The reference is taken after the switch, when bank 0's points are already hidden. Putting
    // the snapshot's visible flags back unchanged would make the points visible again.
    const std::vector<std::uint8_t> switched = doc.ProjectBytes();

    doc.RestoreWform(0, 1, shown);
    for (const TActPt* pt : doc.BankMgr().Wform(0, 1).ActPts()) {
        EXPECT_FALSE(pt->Visible) << "band " << pt->BandIndex() << " Left " << pt->Left;
    }
    const std::vector<std::uint8_t> bytes = doc.ProjectBytes();
    EXPECT_EQ(bytes, switched);
    TDesignDoc again;
    // The second document reads the bytes and saves them again; equal output shows that the
    // restored state survives a save and a load.
    again.FirstShow();
    again.ReadProjectBytes(bytes);
    EXPECT_EQ(again.ProjectBytes(), bytes);
}

} // namespace
} // namespace tarv
