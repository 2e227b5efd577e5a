#include "DesignDoc.h"

#include "FileIo.h"
#include "ImageFields.h"
#include "SampleDesign.h"
#include "TarvError.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace tarv {
namespace {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "tarv-doc-XXXXXX").string();
        Path = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(Path, ignored);
    }
    std::string File(const std::string& name) const { return (fs::path(Path) / name).string(); }
    std::string Path;
};

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    ASSERT_TRUE(ReplaceFile(path, text));
}

// The chip of "VN RYN2 (56 pin)": no ADR lines, CTL0..CTL2 only.
void ChooseSmallRyn2(TDesignDoc& doc) {
    TChipSelection chip;
    chip.SetChipIndex(3);
    doc.CommitChipDialog(chip);
}

// Data point and one point per control band in column 0, and one IDLE panel.
void ExpectFreshlyShown(const TWform& wform) {
    ASSERT_EQ(wform.States().size(), 1u);
    EXPECT_EQ(wform.States()[0]->Caption, "IDLE");
    EXPECT_EQ(wform.Band(DataBand).ActPts().size(), 1u);
    EXPECT_TRUE(wform.Band(AddrBand).Empty());
    for (int band = FirstCtrlBand; band < BandCount; ++band) {
        EXPECT_EQ(wform.Band(band).ActPts().size(), 1u) << "band " << band;
    }
}

TEST(DesignDoc, CreationShowsBankZeroWithTheInternalClock) {
    TDesignDoc doc;
    EXPECT_EQ(doc.ClockLabel(), "Clk 48 Mhz.");
    EXPECT_EQ(doc.ClockWord(), 0x00300001u); // internal, not inverted, 48 MHz
    EXPECT_EQ(doc.BankMgr().GetEnabledBanks(), 1);
    EXPECT_EQ(doc.BankMgr().GetCurrentBank(), 0);
    EXPECT_EQ(doc.BankMgr().GetBankName(), "Primary Bank");
    EXPECT_EQ(doc.Title(), "Varnel TARV Designer");
    EXPECT_EQ(doc.ActiveTab(), 1);
    EXPECT_TRUE(doc.ShowGrid());
    EXPECT_TRUE(doc.ProjectPath().empty());
    for (int wf = 0; wf < WformsPerBank; ++wf) {
        ExpectFreshlyShown(doc.BankMgr().Wform(0, wf));
        EXPECT_TRUE(doc.BankMgr().Wform(1, wf).States().empty()) << "bank 1 was never shown";
    }
}

TEST(DesignDoc, NewProjectResetsTheDesignAndTakesTheChipsClockRules) {
    TDesignDoc doc;
    BuildSampleDesign(doc, {.Banks = 3});
    doc.SetProjectPath("/somewhere/p.tvp");
    doc.ShowBank(2, BankCaption(2));
    doc.CommitProjectProperties({.ShowGrid = false, .DebugOutput = false, .EnabledBanks = 3});

    TChipSelection chip;
    chip.SetChipIndex(2); // "VN RYN (128 pin)": no clock output
    doc.NewProject(chip);

    EXPECT_EQ(doc.ClockLabel(), "Clk 48 Mhz.");
    EXPECT_EQ(doc.ClockConfig().IfClkOut, 0);
    EXPECT_EQ(doc.ClockConfig(), doc.Config().GetClkSettings());
    EXPECT_EQ(doc.BankMgr().GetEnabledBanks(), 1);
    EXPECT_EQ(doc.BankMgr().GetCurrentBank(), 0);
    EXPECT_EQ(doc.CheckedBank(), 0);
    EXPECT_TRUE(doc.ProjectPath().empty());
    EXPECT_EQ(doc.Title(), "Varnel TARV Designer");
    EXPECT_EQ(doc.Config().GetSlaveLabel(), "Un-named");
    EXPECT_TRUE(doc.ShowGrid());
    EXPECT_FALSE(doc.DebugOutput()) << "New keeps the debug-output choice";
    EXPECT_EQ(doc.BankMgr().GetWformName(2, 3), "FIFO Write");
    for (int wf = 0; wf < WformsPerBank; ++wf) {
        ExpectFreshlyShown(doc.BankMgr().Wform(0, wf));
        EXPECT_TRUE(doc.BankMgr().Wform(2, wf).ActPts().empty());
    }
}

TEST(DesignDoc, TheChipDecidesTheBandRows) {
    TDesignDoc doc;
    doc.FirstShow();
    EXPECT_EQ(doc.BandRows(0), AllBandsMask) << "every row is shown until the chip decides";
    ChooseSmallRyn2(doc);
    const TBandMask rows = 1u << DataBand | 1u << StatusBand | 0x7u << FirstCtrlBand;
    for (int wf = 0; wf < WformsPerBank; ++wf) {
        EXPECT_EQ(doc.BandRows(wf), rows) << "waveform " << wf;
    }
}

// Entering a waveform tab decides that editor's rows from the configuration as it is then: Addr by
// the enabled ADR lines, each control row by its CTL line; the line dialogs' commits agree.
TEST(DesignDoc, EnteringATabTakesItsBandRowsFromTheConfiguration) {
    constexpr TBandMask DataStatus = 1u << DataBand | 1u << StatusBand;
    struct TCase {
        const char* What;
        int ChipIndex;
        int AdrOff; // ADR lines switched off, -1 for all of them; 0 none
        int CtlOff; // CTL line switched off, -1 for none
        TBandMask Rows;
    };
    const TCase cases[] = {
        {"56 pin: no ADR lines, CTL0..CTL2", 3, 0, -1, DataStatus | 0x7u << FirstCtrlBand},
        {"100 pin, CTL5 off", 4, 0, 5, DataStatus | 1u << AddrBand | 0x1Fu << FirstCtrlBand},
        {"100 pin, ADR off, CTL1 off", 4, -1, 1, DataStatus | 0x3Du << FirstCtrlBand},
    };
    for (const TCase& c : cases) {
        TDesignDoc doc;
        doc.FirstShow();
        ASSERT_EQ(doc.BandRows(2), AllBandsMask) << "every row is shown until the chip decides";
        TChipSelection chip;
        chip.SetChipIndex(c.ChipIndex);
        doc.CommitChipDialog(chip);
        if (c.AdrOff == -1) {
            TAddrLinesConfig adr = doc.Config().Adr();
            adr.EnableAllAdrLines(false);
            doc.CommitAddrLinesDialog(adr);
        }
        if (c.CtlOff >= 0) {
            TCtrlLinesConfig ctl = doc.Config().Ctl();
            ASSERT_TRUE(ctl.SetCtlLineEnabled(c.CtlOff, false)) << c.What;
            doc.CommitCtrlLinesDialog(ctl);
        }
        EXPECT_EQ(doc.BandRows(2), c.Rows) << c.What;
        doc.SetActiveTab(3); // "FIFO Read", waveform 2
        EXPECT_EQ(doc.BandRows(2), c.Rows) << c.What;
    }
}

// Showing a waveform draws its shown control bands, which sets each point's output bit from its
// level (tri-state and high 1, low 0); the bit is stored with the point in the project file. A
// band whose row is hidden is not drawn.
TEST(DesignDoc, ShowingAWaveformSetsTheOutputBitsOfItsShownControlBands) {
    TDesignDoc doc;
    doc.FirstShow();
    ChooseSmallRyn2(doc);
    TWform& wform = doc.BankMgr().Wform(0, 0);
    struct TCase {
        int Band;
        std::uint8_t Level;
        std::int32_t BitBefore;
        std::int32_t BitAfter;
    };
    const TCase cases[] = {
        {FirstCtrlBand, CtlLevels::High, 0, 1},
        {FirstCtrlBand + 1, CtlLevels::TriState, 0, 1},
        {FirstCtrlBand + 2, CtlLevels::Low, 1, 0},
        {FirstCtrlBand + 3, CtlLevels::High, 0, 0}, // hidden row: not drawn
    };
    for (const TCase& c : cases) {
        TCtrlActPt& pt = *wform.Band(c.Band).RightMost()->AsCtrl();
        pt.Level = c.Level;
        pt.OutputBit = c.BitBefore;
    }
    doc.ShowBank(0, BankCaption(0));
    const TProjectData saved = ParseProjectFile(doc.ProjectBytes());
    for (const TCase& c : cases) {
        EXPECT_EQ(wform.Band(c.Band).RightMost()->AsCtrl()->OutputBit, c.BitAfter)
            << "band " << c.Band;
        EXPECT_EQ(saved.Banks.Wforms[0].Bands[static_cast<std::size_t>(c.Band)].back().OutputBit,
                  c.BitAfter)
            << "band " << c.Band;
    }
}

// Drawing a shown band also puts its points in horizontal order, the order the project file keeps
// them in; the band of a hidden row stays in the order its points came in.
TEST(DesignDoc, ShowingAWaveformPutsTheBandsOfItsShownRowsInOrder) {
    TDesignDoc doc;
    doc.FirstShow();
    ChooseSmallRyn2(doc);
    TWform& wform = doc.BankMgr().Wform(0, 0);
    for (const int band : {FirstCtrlBand, FirstCtrlBand + 3}) {
        for (const int column : {6, 3}) {
            std::unique_ptr<TActPt> pt = MakeActPt(band);
            pt->Left = ApLeft(column);
            wform.AddActPt(std::move(pt));
        }
    }
    doc.ShowBank(0, BankCaption(0));
    const TProjectData saved = ParseProjectFile(doc.ProjectBytes());
    const auto columns = [&saved](int band) {
        std::vector<int> out;
        for (const TActionPoint& rec :
             saved.Banks.Wforms[0].Bands[static_cast<std::size_t>(band)]) {
            out.push_back(ActPtColumn(rec.Left));
        }
        return out;
    };
    EXPECT_EQ(columns(FirstCtrlBand), (std::vector<int>{0, 3, 6}));
    EXPECT_EQ(columns(FirstCtrlBand + 3), (std::vector<int>{0, 6, 3}));
}

// The editors' clock word: bit 0 internal, byte 1 the inverted flag, bits 16..31 the MHz.
TEST(DesignDoc, TheClockWordCarriesSourceInversionAndFrequency) {
    struct TCase {
        TClkSettings Clk;
        std::uint32_t Word;
    };
    const TCase cases[] = {
        {{.IntClk = 1, .ClkFreqIdx = 1}, 0x00300001u},
        {{.IntClk = 1, .InvertIfClk = 1, .ClkFreqIdx = 0}, 0x001E0101u},
        {{.IntClk = 0, .ExtClkMHz = 5}, 0x00050000u},
        {{.IntClk = 0, .InvertIfClk = 1, .ExtClkMHz = 33, .InvertExtClk = 1}, 0x00210100u},
    };
    for (const TCase& c : cases) {
        TDesignDoc doc;
        doc.FirstShow(); // a RYN2 chip: the clock may be inverted
        TClkConfig clk = doc.Config().Clk();
        clk.SetClkSettings(c.Clk, doc.Config().IsRyn2Chip());
        doc.CommitClockDialog(clk);
        EXPECT_EQ(doc.ClockWord(), c.Word) << std::hex << c.Word;
    }
}

TEST(DesignDoc, ApplyEnabledBanksMovesOffABankThatIsNoLongerEnabled) {
    TDesignDoc doc;
    doc.ApplyEnabledBanks(8);
    doc.ShowBank(5, BankCaption(5));
    doc.ApplyEnabledBanks(3);
    EXPECT_EQ(doc.BankMgr().GetCurrentBank(), 0);
    EXPECT_EQ(doc.BankMgr().GetBankName(), "Primary Bank");

    doc.ShowBank(2, BankCaption(2));
    doc.ApplyEnabledBanks(3);
    EXPECT_EQ(doc.BankMgr().GetCurrentBank(), 2);
    EXPECT_EQ(doc.BankMgr().GetBankName(), "Bank 3");

    // Bounded into 1..8, as the Properties spin edit delivers it.
    doc.ApplyEnabledBanks(0);
    EXPECT_EQ(doc.BankMgr().GetEnabledBanks(), 1);
    doc.ApplyEnabledBanks(12);
    EXPECT_EQ(doc.BankMgr().GetEnabledBanks(), 8);
}

TEST(DesignDoc, LeavingATabGivesItsIdleLevelsToTheOtherWaveforms) {
    TDesignDoc doc;
    doc.FirstShow();
    doc.SetActiveTab(4); // "FIFO Write"
    TWform& fifoWrite = doc.BankMgr().Wform(0, 3);
    fifoWrite.Band(FirstCtrlBand + 2).RightMost()->AsCtrl()->Level = CtlLevels::High;
    fifoWrite.Band(DataBand).RightMost()->AsData()->DataCode = DataCodes::ActivateSame;
    doc.BankMgr().Wform(0, 1).ClearStates(); // stays as it is otherwise

    doc.SetActiveTab(0); // leaving "FIFO Write"
    for (int wf = 0; wf < 3; ++wf) {
        const TWform& w = doc.BankMgr().Wform(0, wf);
        EXPECT_EQ(w.Band(FirstCtrlBand + 2).RightMost()->AsCtrl()->Level, CtlLevels::High);
        EXPECT_EQ(w.Band(DataBand).RightMost()->AsData()->DataCode, DataCodes::ActivateSame);
    }
    // The block diagram propagates nothing; Save and export then commit "Single Read".
    doc.BankMgr().Wform(0, 0).Band(FirstCtrlBand).RightMost()->AsCtrl()->Level =
        CtlLevels::TriState;
    EXPECT_FALSE(doc.Save()) << "no project path";
    EXPECT_EQ(fifoWrite.Band(FirstCtrlBand).RightMost()->AsCtrl()->Level, CtlLevels::TriState);
}

TEST(DesignDoc, SaveAsThenOpenRestoresTheDesign) {
    TempDir dir;
    const std::string path = dir.File("design.tvp");
    TDesignDoc doc;
    BuildSampleDesign(doc, {.Banks = 5});
    doc.ShowBank(3, BankCaption(3));
    EXPECT_FALSE(doc.Save()) << "no project path: the caller runs Save As";
    doc.SaveAs(path);
    EXPECT_EQ(doc.Title(), "Varnel TARV Designer  [ " + path + " ]");
    const std::vector<std::uint8_t> saved = doc.ProjectBytes();

    TDesignDoc reopened;
    reopened.FirstShow();
    ASSERT_TRUE(reopened.OpenProjectFile(path));
    EXPECT_EQ(reopened.ProjectPath(), path);
    EXPECT_EQ(reopened.Title(), doc.Title());
    EXPECT_EQ(reopened.BankMgr().GetCurrentBank(), 3);
    EXPECT_EQ(reopened.CheckedBank(), 3);
    EXPECT_EQ(reopened.BankMgr().GetBankName(), "Bank 4");
    EXPECT_EQ(reopened.ProjectBytes(), saved);

    // Both compile to the same image.
    ASSERT_TRUE(doc.CompileImage().Ok());
    ASSERT_TRUE(reopened.CompileImage().Ok());
    EXPECT_EQ(std::memcmp(&doc.Image(), &reopened.Image(), sizeof(DataImage)), 0);
}

TEST(DesignDoc, ADamagedProjectChangesNothing) {
    TempDir dir;
    TDesignDoc source;
    BuildSampleDesign(source, {.Banks = 2});
    std::vector<std::uint8_t> bytes = source.ProjectBytes();
    bytes.resize(bytes.size() - 7); // the last point record is cut short
    const std::string damaged = dir.File("damaged.tvp");
    WriteBytes(damaged, bytes);

    TDesignDoc doc;
    BuildSampleDesign(doc, {.Banks = 3, .ChipIndex = 1});
    doc.SaveAs(dir.File("mine.tvp"));
    const std::vector<std::uint8_t> before = doc.ProjectBytes();
    const std::string title = doc.Title();

    EXPECT_THROW(doc.OpenProjectFile(damaged), TTarvError);
    EXPECT_THROW(doc.Open(damaged), TTarvError);
    EXPECT_EQ(doc.ProjectBytes(), before);
    EXPECT_EQ(doc.ProjectPath(), dir.File("mine.tvp"));
    EXPECT_EQ(doc.Title(), title);
}

TEST(DesignDoc, MissingFilesOnOpenAndAtStartUp) {
    TempDir dir;
    const std::string missing = dir.File("missing.tvp");
    {
        TDesignDoc doc;
        doc.FirstShow();
        doc.OpenStartupProject(missing);
        EXPECT_EQ(doc.ProjectPath(), missing) << "a later Save writes the project there";
        EXPECT_EQ(doc.Title(), "Varnel TARV Designer");
    }
    {
        TDesignDoc doc;
        doc.FirstShow();
        EXPECT_FALSE(doc.OpenProjectFile(missing));
        EXPECT_TRUE(doc.ProjectPath().empty());
        doc.Open(missing);
        EXPECT_EQ(doc.ProjectPath(), missing);
        EXPECT_EQ(doc.Title(), "Varnel TARV Designer  [ " + missing + " ]");
    }
    {
        // A folder is no file: nothing is loaded, as for a missing file.
        TDesignDoc doc;
        doc.FirstShow();
        EXPECT_FALSE(doc.OpenProjectFile(dir.Path));
        doc.OpenStartupProject(dir.Path);
        EXPECT_EQ(doc.ProjectPath(), dir.Path);
        EXPECT_EQ(doc.Title(), "Varnel TARV Designer");
    }
}

TEST(DesignDoc, TheStartUpProjectPath) {
    const std::string folder = "/opt/tarv";
    const std::string fifo = "/opt/tarv/fifo/fifo.tvp";
    struct TCase {
        std::vector<std::string> Args;
        std::string Last;
        std::string Expected;
    };
    const TCase cases[] = {
        {{"/p/a.tvp", "/p/b.tvp"}, "/p/last.tvp", "/p/a.tvp"}, // the first argument
        {{}, "/p/last.tvp", "/p/last.tvp"},                    // else the last project
        {{}, "", fifo},                                        // else the program's fifo
        {{""}, "/p/last.tvp", fifo},                           // an empty argument counts
        // A relative path is taken in the working folder and kept as a full path.
        {{"sub/a.tvp"}, "/p/last.tvp", (std::filesystem::current_path() / "sub/a.tvp").string()},
        {{}, "last.tvp", (std::filesystem::current_path() / "last.tvp").string()},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(TDesignDoc::StartupProjectPath(c.Args, c.Last, folder), c.Expected) << c.Expected;
    }
}

TEST(DesignDoc, ShowingABankHidesTheWaveformsShownBefore) {
    TDesignDoc doc;
    // "VN RYN2 (56 pin)": no ADR lines and CTL0..CTL2 only, so the Addr and Ctrl3..Ctrl5 rows
    // are hidden while the sample design has points on them.
    BuildSampleDesign(doc, {.Banks = 2, .ChipIndex = 3});
    const auto expectShown = [&doc](int shownBank) {
        for (int bank = 0; bank < 2; ++bank) {
            for (int wf = 0; wf < WformsPerBank; ++wf) {
                const TWform& w = doc.BankMgr().Wform(bank, wf);
                for (int band = 0; band < BandCount; ++band) {
                    const bool rowShown = (doc.BandRows(wf) >> band & 1) != 0;
                    for (const auto& pt : w.Band(band).ActPts()) {
                        EXPECT_EQ(pt->Visible, bank == shownBank && rowShown)
                            << "bank " << bank << " waveform " << wf << " band " << band;
                    }
                }
            }
        }
    };
    expectShown(0);
    doc.ShowBank(1, BankCaption(1));
    expectShown(1);
}

TEST(DesignDoc, AFailedSaveReportsAndKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir.File("keep.tvp");
    TDesignDoc doc;
    BuildSampleDesign(doc, {.Banks = 1});
    doc.SaveAs(path);
    std::vector<std::uint8_t> old;
    std::string reason;
    ASSERT_TRUE(ReadRegularFile(path, MaxProjectFileBytes, old, reason));

    TDesignDoc other;
    other.FirstShow();
    other.SetProjectPath(dir.File("keep.tvp/inside.tvp")); // a file is no folder
    EXPECT_THROW(other.Save(), TTarvError);
    // A failed Save As has already taken the new name; the title still shows the old one.
    const std::string bad = dir.File("keep.tvp/other.tvp");
    EXPECT_THROW(other.SaveAs(bad), TTarvError);
    EXPECT_EQ(other.ProjectPath(), bad);
    EXPECT_EQ(other.Title(), "Varnel TARV Designer");

    std::vector<std::uint8_t> now;
    ASSERT_TRUE(ReadRegularFile(path, MaxProjectFileBytes, now, reason));
    EXPECT_EQ(now, old);
}

TEST(DesignDoc, TheExportPathCommitsIdleAndReportsTheInconsistentBank) {
    TDesignDoc doc;
    BuildSampleDesign(doc, {.Banks = 4});
    ASSERT_TRUE(doc.CompileImage().Ok());
    EXPECT_EQ(GetImageLength(doc.Image()), static_cast<std::uint32_t>(ImageSize));
    EXPECT_EQ(doc.Image().EnabledBanks, 4);

    // The IDLE commit only reaches the current bank: a bank that is not shown keeps its
    // disagreement and the compiler names it.
    doc.BankMgr().Wform(2, 1).Band(FirstCtrlBand).RightMost()->AsCtrl()->Level = CtlLevels::High;
    const TCompileResult result = doc.CompileImage();
    EXPECT_EQ(result.FailedBank, 2);
    EXPECT_EQ(result.Message, "Inconsistent IDLE states were found in the waveforms of bank #3.");

    // Shown and left, the bank agrees again.
    doc.ShowBank(2, BankCaption(2));
    doc.SetActiveTab(2);
    EXPECT_TRUE(doc.CompileImage().Ok());
}

TEST(DesignDoc, ImportRebuildsBankZeroFromTheImage) {
    TDesignDoc source;
    BuildSampleDesign(source, {.Banks = 2, .WithFlowState = false});
    ASSERT_TRUE(source.CompileImage().Ok());
    const DataImage image = source.Image();

    TDesignDoc doc;
    doc.FirstShow();
    doc.SetProjectPath("/old/project.tvp");
    doc.LoadFromImage(image);
    EXPECT_TRUE(doc.ProjectPath().empty());
    EXPECT_EQ(doc.Title(), "Varnel TARV Designer");
    EXPECT_EQ(doc.Config().GetSlaveLabel(), "Un-named");
    EXPECT_EQ(doc.ActiveTab(), 0);
    EXPECT_EQ(doc.BankMgr().GetCurrentBank(), 0);
    EXPECT_EQ(doc.Config().GetChipType(), ctRyn2_128) << "the RYN2 family's 128-pin package";
    EXPECT_EQ(doc.BankMgr().GetWformName(1, 2), "B2 FIFO Read");
    EXPECT_TRUE(doc.BankMgr().Wform(1, 2).ActPts().empty());

    // Bank 0 compiles back to the same descriptors.
    ASSERT_TRUE(doc.CompileImage().Ok());
    for (int wf = 0; wf < WformsPerBank; ++wf) {
        EXPECT_EQ(std::memcmp(&doc.Image().BankImage[0].WaveDescriptor[wf],
                              &image.BankImage[0].WaveDescriptor[wf], sizeof(TARVWaveDescriptor)),
                  0)
            << "waveform " << wf;
    }
    EXPECT_EQ(std::memcmp(doc.Image().InitData, image.InitData, sizeof image.InitData), 0);
}

TEST(DesignDoc, ImportLeavesSingleReadAndGivesItsIdleToTheOtherWaveforms) {
    TDesignDoc source;
    BuildSampleDesign(source, {.Banks = 1, .WithFlowState = false});
    ASSERT_TRUE(source.CompileImage().Ok());
    DataImage image = source.Image();
    // "Single Write" ends with CTL0 the other way round than the rest of the bank.
    image.BankImage[0].WaveDescriptor[1].Output[ImageStateColumns - 1] ^= 0x01;

    TDesignDoc doc;
    doc.FirstShow();
    DataImage& host = doc.ImageForImport();
    EXPECT_EQ(GetImageLength(host), static_cast<std::uint32_t>(ImageSize));
    host = image; // as the plug-in fills the host's image
    doc.LoadFromImage(doc.Image());
    const TIdleConfig idle = doc.BankMgr().Wform(0, 0).GetIdleConfig();
    for (int wf = 1; wf < WformsPerBank; ++wf) {
        EXPECT_EQ(doc.BankMgr().Wform(0, wf).GetIdleConfig(), idle) << "waveform " << wf;
    }
}

} // namespace
} // namespace tarv
