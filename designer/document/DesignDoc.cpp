#include "DesignDoc.h"

#include "FileIo.h"
#include "ImageFields.h"
#include "ImageLoader.h"
#include "NameText.h"
#include "TarvError.h"

#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

namespace tarv {

namespace {

// Takes a waveform tab: tab 1 gives waveform 0 and tab 4 gives waveform 3. Callers rule out the
// block diagram first, which would give -1.
constexpr int WformOfTab(int tab) {
    return tab - FirstWformTab;
}

// A folder is no file: opening one loads nothing, as opening a path where no file exists.
bool FileExists(const std::string& path) {
    // With the error_code overloads a path that cannot be examined counts as no file instead of
    // throwing.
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

// The parts in which two configurations differ.
TConfigParts ChangedParts(const TInterfaceConfig& a, const TInterfaceConfig& b) {
    // Applying a chip can alter lines, busses and clock together, so callers copy the
    // configuration beforehand and compare here afterwards. Equal configurations give 0, which
    // Notify does not report.
    TConfigParts parts = 0;
    if (!(a.Chip() == b.Chip())) {
        parts |= cpChip;
    }
    if (!(a.Clk() == b.Clk())) {
        parts |= cpClock;
    }
    if (!(a.Adr() == b.Adr())) {
        parts |= cpAdrLines;
    }
    if (!(a.Rdy() == b.Rdy())) {
        parts |= cpRdyLines;
    }
    if (!(a.Ctl() == b.Ctl())) {
        parts |= cpCtlLines;
    }
    if (a.GetSlaveLabel() != b.GetSlaveLabel()) {
        parts |= cpSlaveLabel;
    }
    if (a.IsUpperBusPresent() != b.IsUpperBusPresent() || a.UseUpperBus() != b.UseUpperBus()) {
        parts |= cpBusses;
    }
    return parts;
}

// A line dialog edits the lines the chip gave it; a copy laid out for another count is refused.
void CheckLineCount(int edited, int current, const char* group) {
    if (edited != current) {
        throw TTarvError(std::string("The ") + group + " lines were edited for another chip.");
    }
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
    // No observer is attached during construction, so Notify discards what these steps mark, the
    // clock and title included. An observer set later starts with nothing pending.
    ApplyEnabledBanks(1);
    // Needs BandRows_ filled above, since ShowWform takes from it the bands whose points become
    // visible.
    ShowBank(0, BankCaption(0));
}

// ---- Notifications ----------------------------------------------------------------------------

TDesignDoc::TNotifyScope::TNotifyScope(TDesignDoc& doc)
    : Doc_(doc), Uncaught_(std::uncaught_exceptions()) {
    // The depth makes inner operations silent: NewProject calls ApplyEnabledBanks and ShowBank,
    // yet the observer is told once, when the depth is back at 0.
    ++Doc_.NotifyDepth_;
}

TDesignDoc::TNotifyScope::~TNotifyScope() noexcept(false) {
    if (--Doc_.NotifyDepth_ != 0) {
        return;
    }
    // More exceptions in flight than at construction means this scope is being left by a throw.
    // Comparing counts, not testing for nonzero, keeps the answer right for a scope opened while
    // another exception is already unwinding. An observer's exception must not escape here, as a
    // second one leaving a destructor during unwinding ends the program.
    if (std::uncaught_exceptions() > Uncaught_) {
        // An operation that failed half way still reports what it had changed; the error it
        // raised is the one the caller sees.
        try {
            Doc_.Notify();
        } catch (...) {
        }
        return;
    }
    // On the normal path an observer's exception does reach the caller, which is why the
    // destructor is declared noexcept(false).
    Doc_.Notify();
}

void TDesignDoc::Notify() {
    // Emptied before the observer is called. The depth is already 0, so an operation the observer
    // starts reports by itself, with its own changes and not these again.
    const TPending p = std::exchange(Pending_, TPending{});
    TDesignDocObserver* const obs = Observer_;
    if (obs == nullptr) {
        return;
    }
    // A replaced design makes the observer take everything anew, so the finer marks gathered with
    // it are dropped.
    if (p.Replaced) {
        obs->OnDesignReplaced(*this);
        return;
    }
    if (p.Title) {
        obs->OnTitleChanged(*this);
    }
    if (p.EnabledBanks) {
        obs->OnEnabledBanksChanged(*this);
    }
    if (p.Config != 0) {
        obs->OnConfigChanged(*this, p.Config);
    }
    if (p.Clock) {
        obs->OnClockChanged(*this);
    }
    if (p.Grid) {
        obs->OnGridChanged(*this);
    }
    for (int wf = 0; wf < WformsPerBank; ++wf) {
        if ((p.BandRows >> wf & 1u) != 0) {
            obs->OnBandRowsChanged(*this, wf);
        }
    }
    if (p.Bank) {
        obs->OnBankShown(*this);
    }
    for (int bank = 0; bank < BankCount; ++bank) {
        for (int wf = 0; wf < WformsPerBank; ++wf) {
            // Showing the bank has shown its waveforms anew.
            const bool shown = p.Bank && bank == Banks_.GetCurrentBank();
            // Bank 2, waveform 3 is bit 2 * 4 + 3 = 11. The last, bank 7 with waveform 3, is bit
            // 31, so the eight banks just fill the 32-bit mask.
            if ((p.Wforms >> (bank * WformsPerBank + wf) & 1u) != 0 && !shown) {
                obs->OnWformChanged(*this, bank, wf);
            }
        }
    }
    // A bank report covers the captions of its waveform tabs, so the loop does not run at all when
    // p.Bank is set.
    for (int tab = FirstWformTab; tab < TabCount && !p.Bank; ++tab) {
        if ((p.TabLabels >> tab & 1u) != 0) {
            obs->OnTabLabelChanged(*this, tab);
        }
    }
    if (p.ActiveTab) {
        obs->OnActiveTabChanged(*this);
    }
}

// ---- Project properties -----------------------------------------------------------------------

TProjectProperties TDesignDoc::ProjectProperties() const {
    // The order must follow the members of TProjectProperties; the two bools could be swapped
    // without a compile error.
    return {ShowGrid_, DebugOutput_, Banks_.GetEnabledBanks()};
}

void TDesignDoc::CommitProjectProperties(const TProjectProperties& props) {
    TNotifyScope scope(*this);
    ApplyEnabledBanks(props.EnabledBanks);
    if (ShowGrid_ != props.ShowGrid) {
        ShowGrid_ = props.ShowGrid;
        Pending_.Grid = true;
    }
    // Has no mark in Pending_: the choice is read when the project is saved or the image compiled.
    DebugOutput_ = props.DebugOutput;
}

// ---- Clock ------------------------------------------------------------------------------------

void TDesignDoc::CommitClock() {
    // Config_ holds the clock as the dialogs edit it, ClockConfig_ the last committed copy from
    // which the label is built. No scope is opened here, so the caller must hold one for the
    // change to be reported.
    const TClkSettings settings = Config_.GetClkSettings();
    if (!(settings == ClockConfig_)) {
        // The clock line shows the clock output too, so any field counts.
        ClockConfig_ = settings;
        Pending_.Clock = true;
    }
    UpdateClockLabel();
}

void TDesignDoc::UpdateClockLabel() {
    const TClkSummary sum = ClkSummaryOf(ClockConfig_);
    // Taken before the three summary fields are overwritten; the test below compares it with the
    // word they give afterwards.
    const std::uint32_t word = ClockWord();
    ClockInternal_ = sum.Internal ? 1 : 0;
    ClockInverted_ = sum.Inverted ? 1 : 0;
    ClockMHz_ = static_cast<std::uint16_t>(sum.MHz);
    std::string label = ClkLabelText(ClockConfig_);
    if (word != ClockWord() || label != ClockLabel_) {
        ClockLabel_ = std::move(label);
        Pending_.Clock = true;
    }
}

std::uint32_t TDesignDoc::ClockWord() const {
    // An internal, uninverted clock of 48 MHz gives 1 + (48 << 16) = 0x00300001.
    return static_cast<std::uint32_t>(ClockInternal_) |
           (static_cast<std::uint32_t>(ClockInverted_) << 8) |
           (static_cast<std::uint32_t>(ClockMHz_) << 16);
}

// ---- Configuration dialogs --------------------------------------------------------------------

void TDesignDoc::CommitChipDialog(const TChipSelection& chip) {
    TNotifyScope scope(*this);
    const TInterfaceConfig before = Config_;
    // The dialog's own OK: the clock layouts and caption for the new chip.
    Config_.Chip() = chip;
    Config_.ApplyChipToClock();
    // The main window's follow-ups.
    CommitClock();
    ApplyChipSelection();
    // ApplyChipSelection has ended with the same call; SetBandRows marks just the rows that
    // differ, so repeating it adds no report.
    UpdateBandRows();
    // Compared after the last step that touches Config_, so the side effects of the chip on lines,
    // busses and clock are reported along with the chip.
    Pending_.Config |= ChangedParts(before, Config_);
    ShowCurrentBank();
}

void TDesignDoc::CommitClockDialog(const TClkConfig& clock) {
    TNotifyScope scope(*this);
    if (!(clock == Config_.Clk())) {
        Config_.Clk() = clock;
        Pending_.Config |= cpClock;
    }
    CommitClock();
    // Done even when the clock is unchanged, so OK in the dialog still refreshes the bank.
    ShowCurrentBank();
}

void TDesignDoc::CommitAddrLinesDialog(const TAddrLinesConfig& adr) {
    // Checked before a scope is opened or a value copied, so a refused dialog neither changes nor
    // reports anything.
    CheckLineCount(adr.GetAdrLineCount(), Config_.Adr().GetAdrLineCount(), "ADR");
    TNotifyScope scope(*this);
    if (!(adr == Config_.Adr())) {
        Config_.Adr() = adr;
        Pending_.Config |= cpAdrLines;
    }
    // The count of enabled ADR lines decides the Addr row, so the rows are renewed before the bank
    // is shown by them.
    UpdateBandRows();
    ShowCurrentBank();
}

void TDesignDoc::CommitRdyLinesDialog(const TRdyLinesConfig& rdy) {
    CheckLineCount(rdy.GetRdyLineCount(), Config_.Rdy().GetRdyLineCount(), "RDY");
    TNotifyScope scope(*this);
    if (!(rdy == Config_.Rdy())) {
        Config_.Rdy() = rdy;
        Pending_.Config |= cpRdyLines;
    }
}

void TDesignDoc::CommitCtrlLinesDialog(const TCtrlLinesConfig& ctl) {
    CheckLineCount(ctl.GetCtlLineCount(), Config_.Ctl().GetCtlLineCount(), "CTL");
    TNotifyScope scope(*this);
    if (!(ctl == Config_.Ctl())) {
        Config_.Ctl() = ctl;
        Pending_.Config |= cpCtlLines;
    }
    UpdateBandRows();
    ShowCurrentBank();
}

void TDesignDoc::CommitSlaveLabel(std::string_view text) {
    TNotifyScope scope(*this);
    const std::string before = Config_.GetSlaveLabel();
    Config_.EditSlaveLabel(text);
    // Compares the stored labels, not the typed text: characters typed beyond the length limit
    // change nothing and cause no report.
    if (Config_.GetSlaveLabel() != before) {
        Pending_.Config |= cpSlaveLabel;
    }
}

void TDesignDoc::SetUseUpperBus(bool on) {
    TNotifyScope scope(*this);
    if (Config_.IsUpperBusPresent() && Config_.UseUpperBus() != on) {
        Config_.SetUseUpperBus(on);
        Pending_.Config |= cpBusses;
    }
}

// ---- Banks and tabs ---------------------------------------------------------------------------

void TDesignDoc::ShowBank(int bank, const std::string& caption) {
    TNotifyScope scope(*this);
    // Comes before the loop, because ShowWform works on the current bank and records it in
    // ShownBank_.
    Banks_.SetCurrentBank(bank);
    Banks_.SetBankName(caption);
    for (int wf = 0; wf < WformsPerBank; ++wf) {
        ShowWform(wf);
    }
    Pending_.Bank = true;
}

void TDesignDoc::ShowCurrentBank() {
    const int bank = Banks_.GetCurrentBank();
    ShowBank(bank, BankCaption(bank));
}

void TDesignDoc::SelectBank(int bank) {
    if (bank < 0 || bank >= Banks_.GetEnabledBanks()) {
        return;
    }
    TNotifyScope scope(*this);
    CheckedBank_ = bank;
    ShowBank(bank, BankCaption(bank));
    for (int tab = FirstWformTab; tab < TabCount; ++tab) {
        TabbedPgOnEnterHandler(tab);
    }
}

void TDesignDoc::ApplyEnabledBanks(int count) {
    TNotifyScope scope(*this);
    // A count of 0 becomes 1 and a count of 12 becomes 8.
    count = count < 1 ? 1 : (count > BankCount ? BankCount : count);
    if (count != Banks_.GetEnabledBanks()) {
        Pending_.EnabledBanks = true;
    }
    Banks_.SetEnabledBanks(count);
    // Bank numbers start at 0: a count of 3 leaves banks 0 to 2, so with bank 3 current the view
    // falls back to bank 0.
    if (Banks_.GetCurrentBank() >= count) {
        CheckedBank_ = 0;
        ShowBank(0, BankCaption(0));
    }
}

void TDesignDoc::CommitWfSelect(const std::array<int, WformsPerBank>& map) {
    // The whole map is checked before the first entry is stored, so a bad last entry cannot leave
    // half a map. Duplicates pass: two transactions may share one waveform.
    for (const int wf : map) {
        if (wf < 0 || wf >= WformsPerBank) {
            throw TTarvError("Waveform index out of range.");
        }
    }
    for (int kind = 0; kind < WformsPerBank; ++kind) {
        Banks_.SetWfSelect(kind, map[static_cast<std::size_t>(kind)]);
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
        // Drawing a shown band puts its points in horizontal order (the order the project file
        // keeps) and sets a control band's output bits; then the points of every shown band are
        // shown.
        wform.Band(band).SortByLeft();
        wform.UpdateOutputBits(band);
        for (const auto& pt : wform.Band(band).ActPts()) {
            pt->Visible = true;
        }
    }
}

TBandMask TDesignDoc::BandRows(int wf) const {
    return BandRows_.at(static_cast<std::size_t>(wf));
}

void TDesignDoc::SetBandRows(int wf, TBandMask rows) {
    TBandMask& current = BandRows_.at(static_cast<std::size_t>(wf));
    if (current != rows) {
        // As in CommitClock, the mark reaches the observer through a scope held by the caller.
        current = rows;
        Pending_.BandRows |= static_cast<std::uint8_t>(1u << wf);
    }
}

void TDesignDoc::UpdateBandRows() {
    const TBandMask rows = ConfiguredBandRows(Config_);
    for (int wf = 0; wf < WformsPerBank; ++wf) {
        SetBandRows(wf, rows);
    }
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
    TNotifyScope scope(*this);
    // ActiveTab_ is overwritten before the handlers run, so the tab being left is kept here and
    // passed to them by number.
    const int left = ActiveTab_;
    ActiveTab_ = tab;
    Pending_.ActiveTab = true;
    TabbedPgOnHideHandler(left);
    TabbedPgOnEnterHandler(tab);
}

std::string_view TDesignDoc::TabCaption(int tab) const {
    if (tab == BlockDiagramTab) {
        return kBlockDiagramCaption;
    }
    if (!IsWformTab(tab)) {
        throw TTarvError("Tab index out of range.");
    }
    return Banks_.GetWformName(Banks_.GetCurrentBank(), WformOfTab(tab));
}

void TDesignDoc::SetTabLabel(int tab, std::string_view text) {
    if (!IsWformTab(tab)) {
        throw TTarvError("Tab index out of range.");
    }
    TNotifyScope scope(*this);
    std::string label = TypedName(text, kTabLabelMaxLen);
    const int bank = Banks_.GetCurrentBank();
    const int wf = WformOfTab(tab);
    if (label != Banks_.GetWformName(bank, wf)) {
        Banks_.SetWformName(bank, wf, std::move(label));
        // The mask is indexed by tab, bits 1 to 4, unlike BandRows, which uses waveform bits 0 to
        // 3.
        Pending_.TabLabels |= static_cast<std::uint8_t>(1u << tab);
    }
}

bool TDesignDoc::ClearWaveform() {
    if (!IsWformTab(ActiveTab_)) {
        return false;
    }
    TNotifyScope scope(*this);
    const int bank = Banks_.GetCurrentBank();
    const int wf = WformOfTab(ActiveTab_);
    Banks_.ClearWform(bank, wf);
    // The cleared waveform gets its default points back here, so the editor is not left without
    // them.
    ShowWform(wf);
    TabbedPgOnEnterHandler(ActiveTab_);
    Pending_.Wforms |= 1u << (bank * WformsPerBank + wf);
    return true;
}

std::optional<TCopyWformChoice> TDesignDoc::CopyWaveformChoice() const {
    if (!IsWformTab(ActiveTab_)) {
        return std::nullopt;
    }
    TCopyWformChoice choice;
    choice.Label = "Copy ";
    choice.Label += TabCaption(ActiveTab_);
    // Skipping the active tab leaves three of the four waveform tabs, which just fills the array.
    // With tab 2 active the list holds tabs 1, 3 and 4.
    std::size_t entry = 0;
    for (int tab = FirstWformTab; tab < TabCount; ++tab) {
        if (tab != ActiveTab_) {
            choice.Destinations[entry++] = std::string(TabCaption(tab));
        }
    }
    return choice;
}

std::optional<int> TDesignDoc::CopyWaveformDest(int destPosition) const {
    if (!IsWformTab(ActiveTab_) || destPosition < 0 || destPosition >= WformsPerBank - 1) {
        return std::nullopt;
    }
    const int src = WformOfTab(ActiveTab_);
    return destPosition < src ? destPosition : destPosition + 1;
}

bool TDesignDoc::CopyWaveform(int destPosition) {
    const std::optional<int> dest = CopyWaveformDest(destPosition);
    if (!dest) {
        return false;
    }
    TNotifyScope scope(*this);
    const int bank = Banks_.GetCurrentBank();
    const int src = WformOfTab(ActiveTab_);
    const int dst = *dest;
    Banks_.CopyWform(bank, src, dst);
    ShowWform(dst);
    Pending_.Wforms |= 1u << (bank * WformsPerBank + dst);
    return true;
}

void TDesignDoc::RestoreWform(int bank, int wf, const TWformSnapshot& snapshot) {
    TWform& wform = Banks_.Wform(bank, wf);
    TNotifyScope scope(*this);
    // Must be worked out before Restore puts the snapshot's name into the waveform; afterwards the
    // two would agree.
    const bool renamed = wform.Name != snapshot.Name();
    snapshot.Restore(wform);
    Pending_.Wforms |= 1u << (bank * WformsPerBank + wf);
    if (bank == Banks_.GetCurrentBank()) {
        ShowWform(wf);
        if (renamed) {
            Pending_.TabLabels |= static_cast<std::uint8_t>(1u << (wf + FirstWformTab));
        }
    } else {
        // No editor shows it: its points are hidden, as a bank left for another is, whatever they
        // were when the snapshot was taken. Visible is saved with each point.
        for (TActPt* pt : wform.ActPts()) {
            pt->Visible = false;
        }
    }
}

void TDesignDoc::TabbedPgOnEnterHandler(int tab) {
    if (!IsWformTab(tab)) {
        return;
    }
    // Entering a tab decides its ADR row by the enabled ADR lines alone (whatever the chip) and
    // its CTL rows by the enabled CTL lines; Data and Status are shown.
    TBandMask rows = AlwaysAndCtlRows(Config_);
    if (Config_.Adr().CountEnabledAdrLines() != 0) {
        rows |= 1u << AddrBand;
    }
    SetBandRows(WformOfTab(tab), rows);
}

void TDesignDoc::TabbedPgOnHideHandler(int tab) {
    if (!IsWformTab(tab)) {
        return;
    }
    const int source = WformOfTab(tab);
    // Taken from the current bank and given to the current bank: waveforms of other banks keep
    // their own IDLE configuration.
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

bool TDesignDoc::FirstShow() {
    if (!FirstShowPending_) {
        return false;
    }
    // Cleared before the work starts, so a second call returns false even if the first one failed
    // part way.
    FirstShowPending_ = false;
    TNotifyScope scope(*this);
    const TInterfaceConfig before = Config_;
    Config_.FirstShow();
    Pending_.Config |= ChangedParts(before, Config_);
    return true;
}

void TDesignDoc::NewProject(const TChipSelection& chip) {
    TNotifyScope scope(*this);
    // Marked before the first change, so that if a later step throws, the observer still learns
    // that the design is no longer the old one.
    Pending_.Replaced = true;
    // The chip dialog's own OK: the clock layouts and caption for the chosen chip.
    Config_.Chip() = chip;
    Config_.ApplyChipToClock();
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
    // ApplyEnabledBanks shows bank 0 only when the current bank has dropped out of range, so it is
    // shown here in either case.
    ShowBank(0, BankCaption(0));
    SetPlainTitle();
}

bool TDesignDoc::OpenProjectFile(const std::string& path) {
    if (!FileExists(path)) {
        return false;
    }
    TNotifyScope scope(*this);
    std::vector<std::uint8_t> bytes;
    std::string reason;
    if (!ReadRegularFile(path, MaxProjectFileBytes, bytes, reason)) {
        throw TTarvError("Cannot read the project file \"" + path + "\": " + reason + ".");
    }
    OpenProjectBytes(path, bytes);
    return true;
}

void TDesignDoc::OpenProjectBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    TNotifyScope scope(*this);
    // Throws on a damaged file before the next two lines run, which keeps the old project path and
    // title.
    ReadProjectBytes(bytes);
    ProjectPath_ = path;
    SetProjectTitle();
}

void TDesignDoc::ReadProjectBytes(std::span<const std::uint8_t> bytes) {
    // The whole file is parsed before anything is applied: a damaged file changes nothing.
    ParseProjectFile(bytes, ReadScratch_);
    TNotifyScope scope(*this);
    // Set once parsing has succeeded, so a damaged file does not make the observer redraw an
    // unchanged design.
    Pending_.Replaced = true;
    ApplyProjectData(ReadScratch_);
}

void TDesignDoc::Open(const std::string& path) {
    TNotifyScope scope(*this);
    if (!OpenProjectFile(path)) {
        ProjectPath_ = path;
        SetProjectTitle();
    }
}

void TDesignDoc::OpenStartupProject(const std::string& path) {
    TNotifyScope scope(*this);
    if (!OpenProjectFile(path)) {
        ProjectPath_ = path;
    }
}

std::string TDesignDoc::StartupProjectPath(std::span<const std::string> args,
                                           const std::string& lastProjectPath,
                                           const std::string& programFolder) {
    // The first argument wins even when it is empty: it then leads to the project in the program
    // folder, not to the last project path.
    const std::string& candidate = args.empty() ? lastProjectPath : args.front();
    if (!candidate.empty()) {
        // The project path is a full path: the title shows where the file is, and the path
        // stored at the end finds it again from another working folder.
        std::error_code error;
        // Works on the text of the path, so the file need not exist: "demo.tvp" started from /work
        // gives "/work/demo.tvp". On an error the path is used as it was given.
        std::filesystem::path full = std::filesystem::absolute(candidate, error);
        return error ? candidate : full.string();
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
    // The grid and the bank count get no marks of their own, because the caller has already marked
    // the design as replaced.
    ShowGrid_ = data.Banks.ShowGrid != 0;
    DebugOutput_ = data.Banks.DebugOutput != 0;

    const int bank = Banks_.GetCurrentBank();
    CheckedBank_ = bank;
    ShowBank(bank, BankCaption(bank));
}

std::vector<std::uint8_t> TDesignDoc::ProjectBytes() const {
    std::vector<std::uint8_t> out;
    // Room set aside to avoid repeated growth, not a limit on the size.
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
    // A view of the caller's bytes without a copy; it is valid for the length of this call.
    const std::string_view contents(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!ReplaceFile(path, contents, &reason)) {
        throw TTarvError("Cannot save the project to \"" + path + "\": " + reason + ".");
    }
}

} // namespace

bool TDesignDoc::Save() {
    // Runs before the path test on purpose of order: when Save returns false and the caller goes
    // on to SaveAs, which does no IDLE commit, the IDLE settings have already been passed on.
    CommitIdleOfActiveTab();
    if (ProjectPath_.empty()) {
        return false;
    }
    WriteProject(ProjectPath_, ProjectBytes());
    return true;
}

void TDesignDoc::SaveAs(const std::string& path) {
    TNotifyScope scope(*this);
    ProjectPath_ = path;
    WriteProject(path, ProjectBytes());
    SetProjectTitle();
}

// ---- Plug-in paths ----------------------------------------------------------------------------

TCompileResult TDesignDoc::CompileImage() {
    // Removes what an earlier compilation or import left in the shared image before the
    // configuration is written into it.
    ClearImage(Image_);
    FillImageConfig(Image_, Banks_, Config_, DebugOutput_);
    CommitIdleOfActiveTab();
    return CompileWaveforms(Image_, Banks_, Config_);
}

DataImage& TDesignDoc::ImageForImport() {
    ClearImage(Image_);
    return Image_;
}

void TDesignDoc::LoadFromImage(const DataImage& image) {
    // The host may have let the plug-in fill Image() itself.
    if (&image != &Image_) {
        Image_ = image;
    }
    TNotifyScope scope(*this);
    Pending_.Replaced = true;
    Banks_.ResetAll();
    // The loader works on a local copy of the choice, so DebugOutput_ is replaced only after it
    // has returned without throwing.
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
    // Shown after the waveforms have been rebuilt, so that the points made from the image receive
    // their visible flags.
    ShowBank(0, BankCaption(0));
    ProjectPath_.clear();
    SetPlainTitle();
    // Needs no cpSlaveLabel mark, since the replacement report at the end of the scope covers the
    // label.
    Config_.SetSlaveLabel(kSlaveLabelUnnamed);
}

// ---- Titles -----------------------------------------------------------------------------------

std::string TDesignDoc::ProjectFileName() const {
    return std::filesystem::path(ProjectPath_).filename().string();
}

void TDesignDoc::SetPlainTitle() {
    SetTitle(kAppTitle);
}

void TDesignDoc::SetProjectTitle() {
    // For /work/demo.tvp the title reads "Varnel TARV Designer  [ /work/demo.tvp ]", with the full
    // path and not just the file name.
    SetTitle(std::string(kAppTitle) + "  [ " + ProjectPath_ + " ]");
}

void TDesignDoc::SetTitle(std::string title) {
    // Setting the same title again, as when the open project is reopened, leaves no title mark.
    if (title != Title_) {
        Title_ = std::move(title);
        Pending_.Title = true;
    }
}

} // namespace tarv
