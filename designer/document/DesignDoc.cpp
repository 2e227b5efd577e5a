#include "DesignDoc.h"

#include "FileIo.h"
#include "ImageFields.h"
#include "ImageLoader.h"
#include "TarvError.h"

#include <filesystem>
#include <system_error>

namespace tarv {

namespace {

constexpr int WformOfTab(int tab) {
    return tab - FirstWformTab;
}

// A folder is no file: opening one loads nothing, as opening a path where no file exists.
bool FileExists(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::exists(path, error) &&
           !std::filesystem::is_directory(path, error);
}

// Data and Status, and the control row of every enabled CTL line.
TBandMask AlwaysAndCtlRows(const TInterfaceConfig& config) {
    TBandMask rows = (1u << DataBand) | (1u << StatusBand);
    std::array<std::uint8_t, kCtlConfigBytes> ctl{};
    config.Ctl().GetCtlLineConfig(ctl);
    for (int k = 0; k < kCtlConfigBytes; ++k) {
        if ((ctl[static_cast<std::size_t>(k)] & kCtlEnabledBit) != 0) {
            rows |= static_cast<TBandMask>(1u << (FirstCtrlBand + k));
        }
    }
    return rows;
}

} // namespace

TBandMask ConfiguredBandRows(const TInterfaceConfig& config) {
    TBandMask rows = AlwaysAndCtlRows(config);
    if (config.GetChipType() != ctRyn52 && config.Adr().CountEnabledAdrLines() != 0) {
        rows |= 1u << AddrBand;
    }
    return rows;
}

TDesignDoc::TDesignDoc() {
    // The form's band rows are all shown until the configuration first decides.
    BandRows_.fill(AllBandsMask);
    ClockConfig_.IntClk = 1;
    ClockConfig_.ClkFreqIdx = 1;
    ClockConfig_.InvertExtClk = 0;
    UpdateClockLabel();
    SetPlainTitle();
    ApplyEnabledBanks(1);
    ShowBank(0, BankCaption(0));
}

// ---- Clock ------------------------------------------------------------------------------------

void TDesignDoc::CommitClock() {
    ClockConfig_ = Config_.GetClkSettings();
    UpdateClockLabel();
}

void TDesignDoc::UpdateClockLabel() {
    const TClkSummary sum = ClkSummaryOf(ClockConfig_);
    ClockInternal_ = sum.Internal ? 1 : 0;
    ClockInverted_ = sum.Inverted ? 1 : 0;
    ClockMHz_ = static_cast<std::uint16_t>(sum.MHz);
    ClockLabel_ = ClkLabelText(ClockConfig_);
}

std::uint32_t TDesignDoc::ClockWord() const {
    return static_cast<std::uint32_t>(ClockInternal_) |
           (static_cast<std::uint32_t>(ClockInverted_) << 8) |
           (static_cast<std::uint32_t>(ClockMHz_) << 16);
}

// ---- Banks and tabs ---------------------------------------------------------------------------

void TDesignDoc::ShowBank(int bank, const std::string& caption) {
    Banks_.SetCurrentBank(bank);
    Banks_.SetBankName(caption);
    for (int wf = 0; wf < WformsPerBank; ++wf) {
        ShowWform(wf);
    }
}

void TDesignDoc::ApplyEnabledBanks(int count) {
    count = count < 1 ? 1 : (count > BankCount ? BankCount : count);
    Banks_.SetEnabledBanks(count);
    if (Banks_.GetCurrentBank() >= count) {
        CheckedBank_ = 0;
        ShowBank(0, BankCaption(0));
    }
}

void TDesignDoc::ShowWform(int wf) {
    // The waveform the editor showed before is hidden first: every point of it, the Terminator
    // included. A point's Visible flag is stored with it in the project file.
    int& shown = ShownBank_.at(static_cast<std::size_t>(wf));
    if (shown >= 0) {
        for (TActPt* pt : Banks_.Wform(shown, wf).ActPts()) {
            pt->Visible = false;
        }
    }
    TWform& wform = Banks_.CurrentWform(wf);
    shown = Banks_.GetCurrentBank();
    const TBandMask rows = BandRows(wf);
    wform.PrepareForShow(rows);
    for (int band = 0; band < BandCount; ++band) {
        if ((rows & (1u << band)) == 0) {
            continue;
        }
        // Drawing a shown control band sets its points' output bits; then the points of every
        // shown band are shown.
        wform.UpdateOutputBits(band);
        for (const auto& pt : wform.Band(band).ActPts()) {
            pt->Visible = true;
        }
    }
}

TBandMask TDesignDoc::BandRows(int wf) const {
    return BandRows_.at(static_cast<std::size_t>(wf));
}

void TDesignDoc::UpdateBandRows() {
    BandRows_.fill(ConfiguredBandRows(Config_));
}

void TDesignDoc::ApplyChipSelection() {
    UpdateClockLabel();
    Config_.ApplyChipSelection();
    UpdateBandRows();
}

void TDesignDoc::SetActiveTab(int tab) {
    if (tab < 0 || tab >= TabCount || tab == ActiveTab_) {
        return;
    }
    const int left = ActiveTab_;
    ActiveTab_ = tab;
    TabbedPgOnHideHandler(left);
    TabbedPgOnEnterHandler(tab);
}

void TDesignDoc::TabbedPgOnEnterHandler(int tab) {
    if (tab < FirstWformTab || tab >= TabCount) {
        return;
    }
    // Entering a tab decides its ADR row by the enabled ADR lines alone (whatever the chip) and
    // its CTL rows by the enabled CTL lines; Data and Status are shown.
    TBandMask rows = AlwaysAndCtlRows(Config_);
    if (Config_.Adr().CountEnabledAdrLines() != 0) {
        rows |= 1u << AddrBand;
    }
    BandRows_[static_cast<std::size_t>(WformOfTab(tab))] = rows;
}

void TDesignDoc::TabbedPgOnHideHandler(int tab) {
    if (tab < FirstWformTab || tab >= TabCount) {
        return;
    }
    const int source = WformOfTab(tab);
    const TIdleConfig idle = Banks_.CurrentWform(source).GetIdleConfig();
    for (int wf = 0; wf < WformsPerBank; ++wf) {
        if (wf != source) {
            Banks_.CurrentWform(wf).ApplyIdleConfig(idle);
        }
    }
}

void TDesignDoc::CommitIdleOfActiveTab() {
    TabbedPgOnHideHandler(ActiveTab_ == BlockDiagramTab ? FirstWformTab : ActiveTab_);
}

// ---- Start-up and project commands ------------------------------------------------------------

void TDesignDoc::FirstShow() {
    Config_.FirstShow();
}

void TDesignDoc::NewProject() {
    Config_.NewProject();
    UpdateBandRows();
    // The chip's clock rules have already been applied to the new project's clock: a RYN chip
    // reports no clock output.
    CommitClock();
    ProjectPath_.clear();
    Banks_.ResetAll();
    ApplyEnabledBanks(1);
    ShowGrid_ = true;
    CheckedBank_ = 0;
    ShowBank(0, BankCaption(0));
    SetPlainTitle();
}

bool TDesignDoc::OpenProjectFile(const std::string& path) {
    if (!FileExists(path)) {
        return false;
    }
    std::vector<std::uint8_t> bytes;
    std::string reason;
    if (!ReadRegularFile(path, MaxProjectFileBytes, bytes, reason)) {
        throw TTarvError("Cannot read the project file \"" + path + "\": " + reason + ".");
    }
    ReadProjectBytes(bytes);
    ProjectPath_ = path;
    SetProjectTitle();
    return true;
}

void TDesignDoc::ReadProjectBytes(std::span<const std::uint8_t> bytes) {
    // The whole file is parsed before anything is applied: a damaged file changes nothing.
    ParseProjectFile(bytes, ReadScratch_);
    ApplyProjectData(ReadScratch_);
}

void TDesignDoc::Open(const std::string& path) {
    if (!OpenProjectFile(path)) {
        ProjectPath_ = path;
        SetProjectTitle();
    }
}

void TDesignDoc::OpenStartupProject(const std::string& path) {
    if (!OpenProjectFile(path)) {
        ProjectPath_ = path;
    }
}

std::string TDesignDoc::StartupProjectPath(std::span<const std::string> args,
                                           const std::string& lastProjectPath,
                                           const std::string& programFolder) {
    const std::string& candidate = args.empty() ? lastProjectPath : args.front();
    if (!candidate.empty()) {
        return candidate;
    }
    return (std::filesystem::path(programFolder) / "fifo" / "fifo.tvp").string();
}

void TDesignDoc::ApplyProjectData(const TProjectData& data) {
    // The header, as reading it applies it: the configuration rebuilt for the chip, the band rows,
    // then the clock committed.
    Config_.ApplyHeader(data.Header);
    UpdateBandRows();
    CommitClock();

    // The bank section: the enabled-bank count is stored without showing anything; the current
    // bank is shown once, after every waveform has been read.
    ApplyBanks(data.Banks, Banks_);
    ShowGrid_ = data.Banks.ShowGrid != 0;
    DebugOutput_ = data.Banks.DebugOutput != 0;

    const int bank = Banks_.GetCurrentBank();
    CheckedBank_ = bank;
    ShowBank(bank, BankCaption(bank));
}

std::vector<std::uint8_t> TDesignDoc::ProjectBytes() const {
    std::vector<std::uint8_t> out;
    out.reserve(16 * 1024);
    WriteProjectHeader(out, Config_.GetHeader());
    TBankProps props;
    props.ShowGrid = ShowGrid_ ? 1 : 0;
    props.DebugOutput = DebugOutput_ ? 1 : 0;
    WriteBanks(out, Banks_, props);
    return out;
}

namespace {

void WriteProject(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::string reason;
    const std::string_view contents(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!ReplaceFile(path, contents, &reason)) {
        throw TTarvError("Cannot save the project to \"" + path + "\": " + reason + ".");
    }
}

} // namespace

bool TDesignDoc::Save() {
    CommitIdleOfActiveTab();
    if (ProjectPath_.empty()) {
        return false;
    }
    WriteProject(ProjectPath_, ProjectBytes());
    return true;
}

void TDesignDoc::SaveAs(const std::string& path) {
    ProjectPath_ = path;
    WriteProject(path, ProjectBytes());
    SetProjectTitle();
}

// ---- Plug-in paths ----------------------------------------------------------------------------

TCompileResult TDesignDoc::CompileImage() {
    ClearImage(Image_);
    FillImageConfig(Image_, Banks_, Config_, DebugOutput_);
    CommitIdleOfActiveTab();
    return CompileWaveforms(Image_, Banks_, Config_);
}

void TDesignDoc::LoadFromImage(const DataImage& image) {
    // The host may have let the plug-in fill Image() itself.
    if (&image != &Image_) {
        Image_ = image;
    }
    Banks_.ResetAll();
    bool debugOutput = DebugOutput_;
    LoadImageConfig(Image_, Banks_, Config_, debugOutput);
    DebugOutput_ = debugOutput;
    UpdateBandRows();
    CommitClock();
    RebuildWaveforms(Image_, Banks_);
    RestoreStateTiming(Image_, Banks_);
    // The loader's last step brings the block diagram to the front, leaving the waveform tab.
    SetActiveTab(BlockDiagramTab);

    CheckedBank_ = 0;
    ShowBank(0, BankCaption(0));
    ProjectPath_.clear();
    SetPlainTitle();
    Config_.SetSlaveLabel(kSlaveLabelUnnamed);
}

// ---- Titles -----------------------------------------------------------------------------------

void TDesignDoc::SetPlainTitle() {
    Title_ = kAppTitle;
}

void TDesignDoc::SetProjectTitle() {
    Title_ = std::string(kAppTitle) + "  [ " + ProjectPath_ + " ]";
}

} // namespace tarv
