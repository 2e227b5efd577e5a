/*
 * Builds the Designer's main window around one document: a tab page for the block diagram, one for
 * each waveform editor, and the menus. A command asks the user through the prompts and hands the
 * answer to Doc_; the document then calls back through the On... observer methods, and these
 * repaint the widgets concerned. Commands that alter waveforms compare snapshots taken before and
 * after, and push the difference on UndoStack_. Menu and tab handlers run through RunHandler, so a
 * thrown error is reported there and simply ends the command. The observer is attached after the
 * widgets exist and detached before the editors go.
 */
#include "MainForm.h"

#include "AppSettings.h"
#include "BlkDiagView.h"
#include "CmdWformEdit.h"
#include "DesignerApp.h"
#include "HelpForm.h"
#include "PlugInFolder.h"
#include "TarvError.h"
#include "UserPrompts.h"
#include "WformDisplayMgrFrame.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <filesystem>
#include <type_traits>
#include <utility>

namespace tarv {
namespace {

constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 540;
// Object names of the bank items, indexed by bank. The captions the user reads come from
// BankCaption instead.
constexpr const char* kBankItemNames[BankCount] = {"PrimaryBank", "AuxBank", "Bank3", "Bank4",
                                                   "Bank5",       "Bank6",   "Bank7", "Bank8"};

// The length comes from the view, so the text needs no closing zero. Each byte becomes one
// character, which makes this unfit for file paths; those go through QFile::decodeName.
QString Latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The platform's standard keys for `key`, or `fallback` where the platform has none (a platform
// without a desktop theme gives no Save As and no Quit keys).
QList<QKeySequence> StandardKeys(QKeySequence::StandardKey key, QKeySequence fallback) {
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    if (keys.isEmpty()) {
        keys.append(fallback);
    }
    return keys;
}

// The menu owns the action returned, so callers keep plain pointers and never delete it.
QAction* AddItem(QMenu* menu, const char* caption, const char* name) {
    QAction* action = menu->addAction(QString::fromLatin1(caption));
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

// The order of the steps matters: LoadPlugIns appends to the Tools menu that CreateMenus makes,
// and RedrawAll reaches into pages, bank items and editors alike.
TMainForm::TMainForm(TMainFormOptions options, TUserPrompts* prompts, QWidget* parent)
    : QMainWindow(parent), Options_(std::move(options)), Prompts_(prompts) {
    setObjectName(QStringLiteral("MainForm"));
    CreatePages();
    CreateMenus();
    LoadPlugIns();
    setFixedSize(kWindowWidth, kWindowHeight);
    // Centres the window on the part of the screen that panels leave free. With a free area of
    // 1920 x 1040 at the origin, the centre is (959, 519) and the window goes to (560, 250).
    // Without a screen the position is left to the platform.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    // Attached only now, because the callbacks index editors and bank items that the steps above
    // create. What the document held until here is drawn by RedrawAll.
    Doc_.SetObserver(this);
    RedrawAll();
}

TMainForm::~TMainForm() {
    // Detached first, so that no callback can reach an editor that is already deleted.
    Doc_.SetObserver(nullptr);
    // The editors observe the document's waveforms: they go while the document is still there.
    for (TWformDisplayMgrFrame*& frame : WformFrames_) {
        // Left to Qt, the editors would go with their sheets in the base class destructor, which
        // runs after this class's own members are destroyed. Deleting a child widget here also
        // takes it off its sheet, so it is not deleted a second time.
        delete frame;
        frame = nullptr;
    }
}

// The editors are given the pointer separately, so a change has to be passed on to each of them.
void TMainForm::SetPrompts(TUserPrompts* prompts) {
    Prompts_ = prompts;
    for (TWformDisplayMgrFrame* frame : WformFrames_) {
        frame->SetPrompts(prompts);
    }
}

// Throws instead of returning null, so commands can use the result without a test. A command
// started from a menu then ends with this message in RunHandler.
TUserPrompts& TMainForm::Prompts() const {
    if (Prompts_ == nullptr) {
        throw TTarvError("No dialogs to ask the user.");
    }
    return *Prompts_;
}

// Takes either a member function of this class, called on this window, or any callable, such as
// the lambdas of the bank items. The handler is copied into the connection, so it must not capture
// references to locals of the caller. The connection ends with the window, which is its context
// object.
template <typename Handler> void TMainForm::OnTriggered(QAction* item, Handler handler) {
    connect(item, &QAction::triggered, this, [this, handler] {
        RunHandler([&] {
            // A command given by its keys while the mouse is still down in an editor: the
            // placing or drag is dropped first, so that the command (a Save, an export) sees the
            // model as it was before the press and not a position the release has not checked.
            CancelGestures();
            if constexpr (std::is_member_function_pointer_v<Handler>) {
                (this->*handler)();
            } else {
                handler();
            }
        });
    });
}

// Runs a step that may change several waveforms of the current bank as a side effect, and records
// those changes as one undo command. All the waveforms are photographed first; if the step alters
// waveforms 0 and 2, the command holds just these two and undoes them together. The step's own
// result is passed through to the caller.
template <typename Step> auto TMainForm::RecordIdleCopy(Step step) {
    // Remembered before the step runs, so that both sets of snapshots are of the same bank even if
    // the step selects another.
    const int bank = Doc_.BankMgr().GetCurrentBank();
    std::array<TWformSnapshot, WformsPerBank> before;
    for (int wf = 0; wf < WformsPerBank; ++wf) {
        before[static_cast<std::size_t>(wf)].Take(Doc_.BankMgr().Wform(bank, wf));
    }
    bool recorded = false;
    const auto record = [&] {
        // The flag lets the body run once. Should record itself throw after a successful step, the
        // catch block below calls it again, and by then some of the earlier snapshots may have
        // been moved away. Nothing is recorded either when the step left another bank current.
        if (std::exchange(recorded, true) || Doc_.BankMgr().GetCurrentBank() != bank) {
            return;
        }
        std::vector<TCmdWformEdit::TEntry> changed;
        for (int wf = 0; wf < WformsPerBank; ++wf) {
            TWformSnapshot after(Doc_.BankMgr().Wform(bank, wf));
            TWformSnapshot& was = before[static_cast<std::size_t>(wf)];
            if (!(after == was)) {
                changed.push_back({wf, std::move(was), std::move(after)});
            }
        }
        if (!changed.empty()) {
            // The stack takes ownership of the command and calls its redo at once, while the
            // waveforms already hold the new contents. Commands that had been undone are dropped
            // from the stack.
            UndoStack_.push(TCmdWformEdit::IdleCopy(Doc_, bank, std::move(changed)));
        }
    };
    // What the step changed is recorded also when it fails afterwards (a Save that cannot write).
    try {
        // A void step has no result to hold, so it needs a branch of its own. In the other branch
        // the result waits in a local until the changes are recorded.
        if constexpr (std::is_void_v<decltype(step())>) {
            step();
            record();
        } else {
            auto result = step();
            record();
            return result;
        }
    } catch (...) {
        record();
        throw;
    }
}

// ---- Construction -----------------------------------------------------------------------------

void TMainForm::CreatePages() {
    TARVPageCtrl_ = new QTabWidget(this);
    TARVPageCtrl_->setObjectName(QStringLiteral("TARVPageCtrl"));
    // No frame around the pages: the style draws it with long lines, for which the raster
    // engine starts its drawing threads, the dearest step of the first paint.
    TARVPageCtrl_->setDocumentMode(true);

    BlkDiagView_ = new TBlkDiagView(Doc_);
    connect(BlkDiagView_, &TBlkDiagView::CommandRequested, this,
            [this](blkdiag::TBlkDiagCommand command, QPoint at) {
                RunHandler([&] { RunBlkDiagCommand(command, {at.x(), at.y()}); });
            });
    // The order of the addTab calls has to match the document's tab numbers, since setTabText and
    // setCurrentIndex use those numbers directly as page indexes.
    TARVPageCtrl_->addTab(BlkDiagView_, QString::fromLatin1(kBlockDiagramCaption));

    // The tab control takes over each sheet and the sheet is the parent of its editor.
    // WformFrames_ holds the editors by waveform index, not by tab index.
    for (int wf = 0; wf < WformsPerBank; ++wf) {
        auto* sheet = new QWidget;
        sheet->setObjectName(QStringLiteral("WformSheet%1").arg(wf));
        auto* frame = new TWformDisplayMgrFrame(Doc_, wf, sheet);
        frame->move(0, 4);
        frame->SetPrompts(Prompts_);
        frame->SetUndoStack(&UndoStack_);
        WformFrames_[static_cast<std::size_t>(wf)] = frame;
        TARVPageCtrl_->addTab(sheet, Latin1(Doc_.TabCaption(FirstWformTab + wf)));
    }
    for (int tab = 0; tab < TabCount; ++tab) {
        TARVPageCtrl_->tabBar()->setTabData(tab, tab); // the sheet's tag is its index
    }
    setCentralWidget(TARVPageCtrl_);
    // Connected after the pages are added: the first addTab makes its page current and emits this
    // signal, which would otherwise reach the document as a choice of the user.
    connect(TARVPageCtrl_, &QTabWidget::currentChanged, this,
            [this](int index) { RunHandler([&] { OnPageChanged(index); }); });

    PgCtrlPropPopup_ = new QMenu(this);
    PgCtrlPropPopup_->setObjectName(QStringLiteral("PgCtrlPropPopup"));
    OnTriggered(AddItem(PgCtrlPropPopup_, "Set Tab Label ...", "ChangeTabLabel1"),
                &TMainForm::ChangeTabLabel1Click);
    OnTriggered(AddItem(PgCtrlPropPopup_, "Clear waveform", "ClearWaveformItem"),
                &TMainForm::ClearWaveformItemClick);
    OnTriggered(AddItem(PgCtrlPropPopup_, "Copy waveform . . .", "CopyWaveformItem"),
                &TMainForm::CopyWaveformItemClick);
    // Qt emits this signal only while the tab bar's policy is CustomContextMenu, which
    // RedrawActiveTab switches on and off.
    connect(TARVPageCtrl_->tabBar(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { RunHandler([&] { ShowTabPopup(pos); }); });
}

void TMainForm::CreateMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));

    FileMenu_ = bar->addMenu(QStringLiteral("&File"));
    FileMenu_->setObjectName(QStringLiteral("File1"));
    QAction* item = AddItem(FileMenu_, "&New . . .", "FileNew");
    item->setShortcuts(StandardKeys(QKeySequence::New, QKeySequence(Qt::CTRL | Qt::Key_N)));
    OnTriggered(item, &TMainForm::FileNewClick);
    item = AddItem(FileMenu_, "&Open . . .", "FileOpen");
    item->setShortcuts(StandardKeys(QKeySequence::Open, QKeySequence(Qt::CTRL | Qt::Key_O)));
    OnTriggered(item, &TMainForm::FileOpenClick);
    item = AddItem(FileMenu_, "&Save", "FileSave");
    item->setShortcuts(StandardKeys(QKeySequence::Save, QKeySequence(Qt::CTRL | Qt::Key_S)));
    OnTriggered(item, &TMainForm::FileSaveClick);
    item = AddItem(FileMenu_, "Save &As . . .", "FileSaveAs");
    item->setShortcuts(
        StandardKeys(QKeySequence::SaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)));
    OnTriggered(item, &TMainForm::FileSaveAsClick);
    FileMenu_->addSeparator();
    OnTriggered(AddItem(FileMenu_, "Properties . . .", "Properties"), &TMainForm::PropertiesClick);
    FileMenu_->addSeparator();
    item = AddItem(FileMenu_, "E&xit", "FileExit");
    item->setShortcuts(StandardKeys(QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q)));
    OnTriggered(item, &TMainForm::FileExitClick);
    // The File menu's title carries Ctrl+F: the shortcut opens the menu.
    auto* fileShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    fileShortcut->setObjectName(QStringLiteral("FileMenuShortcut"));
    connect(fileShortcut, &QShortcut::activated, this,
            [this] { RunHandler([&] { menuBar()->setActiveAction(FileMenu_->menuAction()); }); });

    // Called between the File and Tools menus because the menu bar shows its menus in the order
    // they are added.
    CreateEditMenu();

    ToolsMenu_ = bar->addMenu(QStringLiteral("&Tools"));
    ToolsMenu_->setObjectName(QStringLiteral("Tools1"));
    QMenu* banks = ToolsMenu_->addMenu(QStringLiteral("Select Waveform Bank "));
    banks->setObjectName(QStringLiteral("SelectWaveformBank1"));
    BankGroup_ = new QActionGroup(this);
    // Qt moves the check mark by itself when an item is clicked; RedrawBankItems sets it again
    // from the document, which has the last word on the bank shown.
    BankGroup_->setExclusive(true);
    for (int bank = 0; bank < BankCount; ++bank) {
        QAction* bankItem = banks->addAction(QString::fromStdString(BankCaption(bank)));
        bankItem->setObjectName(QString::fromLatin1(kBankItemNames[bank]));
        bankItem->setCheckable(true);
        bankItem->setData(bank); // the item's tag
        BankGroup_->addAction(bankItem);
        // The bank number is captured by value, so every item keeps its own after the loop has
        // moved on.
        OnTriggered(bankItem, [this, bank] { SelectBankClick(bank); });
        BankItems_[static_cast<std::size_t>(bank)] = bankItem;
    }
    OnTriggered(AddItem(ToolsMenu_, "Map Waveforms to WFSELECT . . .", "ConfigureWFSELECT1"),
                &TMainForm::ConfigureWFSELECT1Click);
    ToolsMenu_->addSeparator();
    // The template of the plug-in items, never shown; the items follow it.
    PlugInMenuItem_ = AddItem(ToolsMenu_, "PlugIn 1", "PlugInMenuItem");
    PlugInMenuItem_->setVisible(false);

    HelpMenu_ = bar->addMenu(QStringLiteral("&Help"));
    HelpMenu_->setObjectName(QStringLiteral("Help1"));
    OnTriggered(AddItem(HelpMenu_, "This &Tool", "HelpBramble"), &TMainForm::HelpBrambleClick);
    OnTriggered(AddItem(HelpMenu_, "This &Project", "HelpAppNote"), &TMainForm::HelpAppNoteClick);
    OnTriggered(AddItem(HelpMenu_, "General &TARV", "HelpTARV"), &TMainForm::HelpTARVClick);
    HelpMenu_->addSeparator();
    OnTriggered(AddItem(HelpMenu_, "About . . .", "HelpAbout"), &TMainForm::HelpAboutClick);
}

void TMainForm::CreateEditMenu() {
    EditMenu_ = menuBar()->addMenu(QStringLiteral("&Edit"));
    EditMenu_->setObjectName(QStringLiteral("Edit1"));
    // The stack's own items keep their captions ("Undo Clear Waveform") and enabled states; they
    // run through the handler wrapper instead of calling the stack directly, so that an error of
    // an undo step is shown like any other.
    UndoItem_ = UndoStack_.createUndoAction(this);
    RedoItem_ = UndoStack_.createRedoAction(this);
    for (QAction* item : {UndoItem_, RedoItem_}) {
        // Without this one click would undo two steps, one through Qt's own connection and one
        // through EditUndoClick. The connections that keep caption and enabled state up to date
        // run from the stack to the item and are not touched.
        disconnect(item, &QAction::triggered, &UndoStack_, nullptr);
        EditMenu_->addAction(item);
    }
    UndoItem_->setObjectName(QStringLiteral("EditUndo"));
    UndoItem_->setShortcuts(StandardKeys(QKeySequence::Undo, QKeySequence(Qt::CTRL | Qt::Key_Z)));
    OnTriggered(UndoItem_, &TMainForm::EditUndoClick);
    RedoItem_->setObjectName(QStringLiteral("EditRedo"));
    // Both common Redo keys, whichever of them the platform names.
    QList<QKeySequence> redoKeys =
        StandardKeys(QKeySequence::Redo, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    for (const QKeySequence& key :
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}) {
        // Keeps a key from being listed twice. If the platform names only Ctrl+Y, Ctrl+Shift+Z is
        // appended and Ctrl+Y is skipped, which gives two keys in all.
        if (!redoKeys.contains(key)) {
            redoKeys.append(key);
        }
    }
    RedoItem_->setShortcuts(redoKeys);
    OnTriggered(RedoItem_, &TMainForm::EditRedoClick);
}

void TMainForm::LoadPlugIns() {
    for (const std::string& path : PlugInLibraryPaths(Options_.ProgramFolder)) {
        PlugInMgr_.Add(path); // a library that fails is dropped without a word
    }
    // Tags count the entries the manager holds, not the paths tried, so a dropped library leaves
    // no gap. PlugInMenuItemClick finds the entry again from this number, which is why the entries
    // must keep their order afterwards.
    int tag = 1;
    for (CTARVPlugInEntry* entry = PlugInMgr_.First(); entry != nullptr;
         entry = PlugInMgr_.Next(), ++tag) {
        QAction* item = ToolsMenu_->addAction(Latin1(entry->Name()));
        item->setObjectName(QStringLiteral("PlugInMenuItem%1").arg(tag));
        item->setData(tag);
        OnTriggered(item, [this, tag] { PlugInMenuItemClick(tag); });
        PlugInMenuItems_.push_back(item);
    }
}

// ---- Redrawing from the document --------------------------------------------------------------

void TMainForm::RedrawAll() {
    // Reads everything afresh from the document without asking what changed, so it serves both the
    // first drawing and a design that has been replaced.
    RedrawTitle();
    RedrawBankItems();
    RedrawBlockDiagram();
    RedrawTabCaptions();
    RedrawEditorSettings();
    RedrawGraticule();
    for (int wf = 0; wf < WformsPerBank; ++wf) {
        WformFrames_[static_cast<std::size_t>(wf)]->SetBandRows(Doc_.BandRows(wf));
        RedrawWformView(wf);
    }
    RedrawActiveTab();
}

void TMainForm::RedrawTitle() {
    // The title holds the project path, a file-system name.
    setWindowTitle(QFile::decodeName(QByteArray::fromStdString(Doc_.Title())));
}

void TMainForm::RedrawBankItems() {
    for (int bank = 0; bank < BankCount; ++bank) {
        QAction* bankItem = BankItems_[static_cast<std::size_t>(bank)];
        bankItem->setEnabled(Doc_.IsBankItemEnabled(bank));
        // Setting the mark from code emits toggled but not triggered, so this does not run
        // SelectBankClick and select the bank again.
        bankItem->setChecked(bank == Doc_.CheckedBank());
    }
}

void TMainForm::RedrawBlockDiagram() {
    // Only schedules a paint; several calls within one command end in a single repaint.
    BlkDiagView_->update(); // painted from the document
}

void TMainForm::RedrawTabCaptions() {
    // Starts after the block-diagram page, whose caption is fixed when the page is created.
    for (int tab = FirstWformTab; tab < TabCount; ++tab) {
        TARVPageCtrl_->setTabText(tab, Latin1(Doc_.TabCaption(tab)));
    }
}

void TMainForm::RedrawWformView(int wf) {
    TWformDisplayMgrFrame* frame = WformFrames_[static_cast<std::size_t>(wf)];
    // A label is laid out anew each time it is set: only a changed one is.
    if (frame->BankLabel() != Doc_.BankMgr().GetBankName()) {
        frame->SetBankLabel(Doc_.BankMgr().GetBankName());
    }
    frame->ShowWform(); // with the document's clock
}

void TMainForm::RedrawEditorSettings() {
    const TInterfaceConfig& config = Doc_.Config();
    for (TWformDisplayMgrFrame* frame : WformFrames_) {
        frame->SetTristatable(config.Ctl().IsTristatable());
        frame->SetRyn2(config.IsRyn2Chip());
        for (int line = 0; line < CtrlBandCount; ++line) {
            const std::string& name = config.Ctl().CtlName(line);
            // Spares the layout work for a name that has not changed. CtrlBandRow takes the number
            // of the control line, while SetBandLabel takes the number of the band, hence the
            // offset in the call.
            if (frame->CtrlBandRow(line)->Label() != name) {
                frame->SetBandLabel(FirstCtrlBand + line, name);
            }
        }
    }
}

void TMainForm::RedrawGraticule() {
    for (TWformDisplayMgrFrame* frame : WformFrames_) {
        if (Doc_.ShowGrid()) {
            frame->ShowGraticule();
        } else {
            frame->HideGraticule();
        }
    }
}

void TMainForm::RedrawActiveTab() {
    // setCurrentIndex emits currentChanged before it returns. The flag makes OnPageChanged ignore
    // that signal, so a tab change that came from the document is not sent back to it as a new
    // one.
    SyncingPage_ = true;
    TARVPageCtrl_->setCurrentIndex(Doc_.ActiveTab());
    SyncingPage_ = false;
    // The tab popup is attached only while a waveform tab is active.
    TARVPageCtrl_->tabBar()->setContextMenuPolicy(Doc_.HasTabPopup() ? Qt::CustomContextMenu
                                                                     : Qt::PreventContextMenu);
}

bool TMainForm::IsTabPopupAttached() const {
    return TARVPageCtrl_->tabBar()->contextMenuPolicy() == Qt::CustomContextMenu;
}

void TMainForm::OnDesignReplaced(const TDesignDoc&) {
    // The edits recorded belong to the design that is gone.
    UndoStack_.clear();
    RedrawAll();
}
void TMainForm::OnTitleChanged(const TDesignDoc&) {
    RedrawTitle();
}
void TMainForm::OnEnabledBanksChanged(const TDesignDoc&) {
    RedrawBankItems();
}
void TMainForm::OnConfigChanged(const TDesignDoc&, TConfigParts) {
    // The argument telling which parts changed is not used: the editor settings and the diagram
    // are both brought up to date for any change.
    RedrawEditorSettings();
    RedrawBlockDiagram();
}
void TMainForm::OnClockChanged(const TDesignDoc&) {
    RedrawBlockDiagram();
    for (TWformDisplayMgrFrame* frame : WformFrames_) {
        frame->SetClock(Doc_.ClockWord());
    }
}
void TMainForm::OnGridChanged(const TDesignDoc&) {
    RedrawGraticule();
}
void TMainForm::OnBandRowsChanged(const TDesignDoc&, int wf) {
    // The index comes from the document here, so at() is used and throws for a wrong one, unlike
    // the loops of this class, which count within the array.
    WformFrames_.at(static_cast<std::size_t>(wf))->SetBandRows(Doc_.BandRows(wf));
}

void TMainForm::OnBankShown(const TDesignDoc&) {
    RedrawBankItems();
    RedrawTabCaptions();
    // Editors on hidden pages are turned to the new bank as well, because changing the active tab
    // later does not redraw them.
    for (int wf = 0; wf < WformsPerBank; ++wf) {
        RedrawWformView(wf);
    }
}

void TMainForm::OnWformChanged(const TDesignDoc& doc, int bank, int wf) {
    // The editors show the current bank only. A change elsewhere needs no drawing now, since
    // OnBankShown draws all the waveforms when that bank is selected.
    if (bank != doc.BankMgr().GetCurrentBank()) {
        return;
    }
    TWformDisplayMgrFrame* frame = WformFrames_.at(static_cast<std::size_t>(wf));
    // An editor already bound to this bank only has to take in new contents; one still bound to
    // another bank must be pointed at the waveform first.
    if (frame->BoundBank() == bank) {
        frame->WformReplaced(); // the same waveform, its contents put back or replaced
    } else {
        RedrawWformView(wf);
    }
}

void TMainForm::OnTabLabelChanged(const TDesignDoc&, int tab) {
    TARVPageCtrl_->setTabText(tab, Latin1(Doc_.TabCaption(tab)));
}

void TMainForm::OnActiveTabChanged(const TDesignDoc&) {
    RedrawActiveTab();
}

void TMainForm::OnPageChanged(int index) {
    if (!SyncingPage_) {
        // Leaving or entering a page can make the document alter waveforms, so the switch goes
        // through RecordIdleCopy and such a change can be undone.
        RecordIdleCopy([&] { Doc_.SetActiveTab(index); });
    }
}

void TMainForm::ShowTabPopup(const QPoint& pos) {
    if (Doc_.HasTabPopup()) {
        // The position arrives in the tab bar's own coordinates. popup returns at once, and the
        // choice comes later through the triggered signals of the items.
        PgCtrlPropPopup_->popup(TARVPageCtrl_->tabBar()->mapToGlobal(pos));
    }
}

// ---- Showing and closing ----------------------------------------------------------------------

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (event->spontaneous()) {
        return; // restored by the window system, not shown by the program
    }
    RunHandler([this] {
        // Runs each time the program shows the window, while the opening of a project below
        // depends on FirstShow.
        StartUpHelp();
        if (Doc_.FirstShow()) {
            OpenDialogFolder_ = Options_.ProgramFolder;
            std::string lastProject;
            // The stored project is looked up only when the command line is empty; with arguments,
            // or without settings, lastProject stays empty.
            if (Options_.Settings != nullptr && Options_.Args.empty()) {
                // The document keeps paths as encoded bytes in a std::string, the settings as
                // QString, so a path is encoded on the way in and decoded on the way out.
                lastProject = QFile::encodeName(Options_.Settings->GetProjDir()).toStdString();
            }
            Doc_.OpenStartupProject(
                TDesignDoc::StartupProjectPath(Options_.Args, lastProject, Options_.ProgramFolder));
        }
    });
}

void TMainForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The chip block shows from the window's first activation on.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // The same event type arrives when the window loses activation, which the isActiveWindow
        // test filters out. Later activations just set the same value again.
        BlkDiagView_->SetChipShown(true);
    }
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // Already true when FileExitClick closes the window; the user would otherwise be asked about
    // saving a second time.
    if (!Ending_) {
        // When the save the user asked for fails, its error stops the steps and the window
        // stays open with the design as it was.
        RunHandler([this] {
            RunEndSteps();
            // Reached only if every end step succeeded. After an error the flag is still false, so
            // the event is refused and the next attempt to close runs the steps again.
            Ending_ = true;
        });
    }
    event->setAccepted(Ending_);
    if (Ending_) {
        emit ProgramEnded();
    }
}

void TMainForm::RunEndSteps() {
    // A project that has a file is offered for saving under its name; one without goes straight to
    // the Save As dialog. Declining or cancelling does not stop the ending, only an exception
    // does.
    if (!Doc_.ProjectPath().empty()) {
        AskSaveChanges();
    } else {
        FileSaveAsClick();
    }
    StoreSettingsAtEnd();
}

void TMainForm::StoreSettingsAtEnd() {
    TThisAppSettings* settings = Options_.Settings;
    if (settings == nullptr) {
        return;
    }
    bool written = true;
    // Written only while the flag still says first invocation, so later runs leave this value
    // alone.
    if (settings->GetFirstInvoc()) {
        written = settings->MarkFirstInvocDone(true);
    }
    // SetProjDir stands on the left so that it runs even if the first write failed. With the
    // operands swapped, && would skip it and the project path would not be stored.
    written =
        settings->SetProjDir(QFile::decodeName(QByteArray::fromStdString(Doc_.ProjectPath()))) &&
        written;
    // A failed write is reported but not thrown, so it does not keep the program from ending.
    if (!written) {
        TThisAppSettings::ReportUnwritten();
    }
}

// ---- Help -------------------------------------------------------------------------------------

void TMainForm::StartUpHelp() {
    TThisAppSettings* settings = Options_.Settings;
    if (settings == nullptr) {
        return;
    }
    // On the first invocation the start-up topic 0 is shown after a short wait, whatever
    // HelpAutoShow says. Later runs show the chosen topic at once, or nothing when the user has
    // turned it off.
    if (settings->GetFirstInvoc()) {
        // A second show during the wait finds the timer still set and does not start another.
        if (HelpDelayTimer_ == nullptr) {
            HelpDelayTimer_ = new QTimer(this);
            HelpDelayTimer_->setSingleShot(true);
            connect(HelpDelayTimer_, &QTimer::timeout, this, [this] {
                // The timer is in the middle of emitting its signal, so it may not be deleted
                // directly. The pointer is cleared before the help opens, so an error there leaves
                // no pointer to a dying timer.
                HelpDelayTimer_->deleteLater();
                HelpDelayTimer_ = nullptr;
                RunHandler([this] { ShowHelp(0); });
            });
            HelpDelayTimer_->start(250);
        }
    } else if (settings->GetHelpAutoShow()) {
        ShowHelp(settings->GetStartDocType());
    }
}

void TMainForm::ShowHelp(int topic) {
    // The help window holds a reference to the settings, so it cannot be made without them.
    if (Options_.Settings == nullptr) {
        throw TTarvError("The help window needs the application settings.");
    }
    // Created at the first request and then reused, so the signal is connected once. It has no
    // parent widget; the smart pointer owns it.
    if (!HelpForm_) {
        HelpForm_ = std::make_unique<THelpForm>(*Options_.Settings);
        connect(HelpForm_.get(), &THelpForm::SettingWriteFailed, this, [] {
            ReportHandlerError("The start-up help choice could not be written to " +
                               QFile::encodeName(TThisAppSettings::GetUserFile()).toStdString() +
                               ".");
        });
    }
    HelpForm_->ShowTopic(topic, QFile::decodeName(QByteArray::fromStdString(Doc_.ProjectPath())));
}

// ---- Project commands -------------------------------------------------------------------------

void TMainForm::AskSaveChanges() {
    // Not a veto: after a No the caller simply carries on, be it an Open, an import or the end of
    // the program. Only an error thrown by the save stops it.
    if (Prompts().AskSaveChanges(Doc_.ProjectFileName())) {
        FileSaveClick();
    }
}

void TMainForm::FileNewClick() {
    if (!Prompts().Confirm(kNewProjectQuestion)) {
        return;
    }
    const auto chip = Prompts().ChooseChip(Doc_.Config().Chip());
    if (!chip) {
        return; // the chip dialog works on a copy: nothing has changed
    }
    Doc_.NewProject(*chip);
}

void TMainForm::FileOpenClick() {
    // The save comes before the file dialog, so cancelling that dialog leaves a save already made
    // in place.
    AskSaveChanges();
    const auto path = Prompts().OpenProjectName(OpenDialogFolder_);
    if (path) {
        Doc_.Open(*path);
    }
}

void TMainForm::FileSaveClick() {
    // Saving can alter waveforms, hence the recording. A false result leads to Save As, whereas a
    // failed write arrives as an exception and ends the command without another dialog.
    if (!RecordIdleCopy([&] { return Doc_.Save(); })) {
        FileSaveAsClick();
    }
}

void TMainForm::FileSaveAsClick() {
    std::string folder;
    // The dialog starts in the folder of the current project, "/work/a" for "/work/a/x", or gets
    // an empty folder when there is no project file yet.
    if (!Doc_.ProjectPath().empty()) {
        folder = std::filesystem::path(Doc_.ProjectPath()).parent_path().string();
    }
    const auto path = Prompts().SaveProjectName(folder);
    if (path) {
        Doc_.SaveAs(*path);
    }
}

void TMainForm::FileExitClick() {
    // An error in these steps leaves the function before the flag is set, so the window stays
    // open. Once it is set, closeEvent accepts the close without repeating the steps.
    RunEndSteps();
    Ending_ = true;
    close();
}

// ---- Bank and tab commands --------------------------------------------------------------------

void TMainForm::PropertiesClick() {
    const auto props = Prompts().EditProperties(Doc_.ProjectProperties());
    if (props) {
        Doc_.CommitProjectProperties(*props);
    }
}

void TMainForm::SelectBankClick(int bank) {
    Doc_.SelectBank(bank);
}

void TMainForm::ConfigureWFSELECT1Click() {
    std::array<std::string, WformsPerBank> captions;
    std::array<int, WformsPerBank> map{};
    // The index has two meanings here: a waveform for the captions, but a transaction kind for the
    // map. A value of 0 in map[2] says that FIFO Read is served by waveform 0.
    for (int wf = 0; wf < WformsPerBank; ++wf) {
        captions[static_cast<std::size_t>(wf)] = std::string(Doc_.TabCaption(FirstWformTab + wf));
        map[static_cast<std::size_t>(wf)] = Doc_.BankMgr().GetWfSelect(wf);
    }
    const auto chosen = Prompts().MapWfSelect(captions, map);
    if (chosen) {
        Doc_.CommitWfSelect(*chosen);
    }
}

// Records an edit of a single waveform of the current bank. `wf` is the waveform index, so callers
// holding a tab number subtract FirstWformTab first. An edit that leaves the contents equal adds
// no entry and so keeps the commands waiting for Redo.
template <typename Edit> void TMainForm::RecordWformEdit(int wf, const char* text, Edit edit) {
    const int bank = Doc_.BankMgr().GetCurrentBank();
    TWformSnapshot before(Doc_.BankMgr().Wform(bank, wf));
    edit();
    TWformSnapshot after(Doc_.BankMgr().Wform(bank, wf));
    if (after == before) {
        return; // nothing to undo
    }
    UndoStack_.push(new TCmdWformEdit(Doc_, bank, wf, std::move(before), std::move(after),
                                      QString::fromLatin1(text)));
}

void TMainForm::ChangeTabLabel1Click() {
    // On a page without a waveform the subtraction below would give an index outside 0..3, which
    // the bank refuses with an error.
    if (!Doc_.HasTabPopup()) {
        return;
    }
    const int tab = Doc_.ActiveTab();
    const auto text = Prompts().TabLabel(std::string(Doc_.TabCaption(tab)));
    if (text) {
        RecordWformEdit(tab - FirstWformTab, "Set Tab Label",
                        [&] { Doc_.SetTabLabel(tab, *text); });
    }
}

void TMainForm::ClearWaveformItemClick() {
    if (!Doc_.HasTabPopup()) {
        return;
    }
    RecordWformEdit(Doc_.ActiveTab() - FirstWformTab, "Clear Waveform",
                    [&] { Doc_.ClearWaveform(); });
}

void TMainForm::CopyWaveformItemClick() {
    const auto choice = Doc_.CopyWaveformChoice();
    if (!choice) {
        return;
    }
    const auto position = Prompts().CopyDestination(*choice);
    if (!position) {
        return;
    }
    // The answer is a place in the list offered, not a waveform index. It is translated here
    // because the snapshots must be taken of the destination, the waveform that changes.
    if (const auto dest = Doc_.CopyWaveformDest(*position)) {
        RecordWformEdit(*dest, "Copy Waveform", [&] { Doc_.CopyWaveform(*position); });
    }
}

// ---- Undo and redo ----------------------------------------------------------------------------

void TMainForm::CancelGestures() {
    // Every editor is told, not only the one on the active page, so the caller need not know where
    // a gesture is under way.
    for (TWformDisplayMgrFrame* frame : WformFrames_) {
        frame->CancelGesture();
    }
}

void TMainForm::ShowBankOfCommand(int index) {
    // Selects the bank a command belongs to, so that the user sees what undo or redo changes. An
    // index outside the stack gives null, which the cast passes on, and then nothing happens. If
    // the bank is no longer enabled the view stays, though the command itself still runs.
    const auto* cmd = dynamic_cast<const TCmdWformEdit*>(UndoStack_.command(index));
    if (cmd != nullptr && cmd->Bank() != Doc_.BankMgr().GetCurrentBank() &&
        Doc_.IsBankItemEnabled(cmd->Bank())) {
        Doc_.SelectBank(cmd->Bank());
    }
}

void TMainForm::EditUndoClick() {
    if (UndoStack_.canUndo()) {
        // index() is the number of commands in force, so the next to undo is one below it and the
        // next to redo is at it. With three commands and one undone it is 2: Undo takes command 1,
        // Redo command 2.
        ShowBankOfCommand(UndoStack_.index() - 1);
        UndoStack_.undo();
    }
}

void TMainForm::EditRedoClick() {
    if (UndoStack_.canRedo()) {
        ShowBankOfCommand(UndoStack_.index());
        UndoStack_.redo();
    }
}

// ---- Block-diagram commands ------------------------------------------------------------------

void TMainForm::DeviceBtnOnClickHandler() {
    // This handler and the next four work alike: the prompt gets the current values and returns
    // new ones, or nothing on cancel. The document changes only at the commit, and its callbacks
    // do the redrawing.
    const auto chip = Prompts().ChooseChip(Doc_.Config().Chip());
    if (chip) {
        Doc_.CommitChipDialog(*chip);
    }
}

void TMainForm::ClockPropOnClickHandler() {
    const auto clock = Prompts().EditClock(Doc_.Config());
    if (clock) {
        Doc_.CommitClockDialog(*clock);
    }
}

void TMainForm::AddrLinesPropOnClickHandler() {
    const auto adr = Prompts().EditAdrLines(Doc_.Config().Adr());
    if (adr) {
        Doc_.CommitAddrLinesDialog(*adr);
    }
}

void TMainForm::RdyLinesPropOnClickHandler() {
    const auto rdy = Prompts().EditRdyLines(Doc_.Config().Rdy());
    if (rdy) {
        Doc_.CommitRdyLinesDialog(*rdy);
    }
}

void TMainForm::CtrlLinesPropOnClickHandler() {
    const auto ctl = Prompts().EditCtrlLines(Doc_.Config().Ctl());
    if (ctl) {
        Doc_.CommitCtrlLinesDialog(*ctl);
    }
}

void TMainForm::SlaveChipFrameClick() {
    // Unlike in the handlers above, the answer goes to the document without being looked at here.
    Doc_.CommitSlaveLabel(Prompts().EditSlaveLabel(Doc_.Config().GetSlaveLabel()));
}

void TMainForm::UpperBusOnClickHandler(TScreenPos at) {
    if (!Doc_.Config().IsUpperBusPresent()) {
        return;
    }
    // Read before the menu opens, because choosing the item means the opposite of the state it
    // displayed: a checked item, once chosen, turns the bus off.
    const bool inUse = Doc_.Config().UseUpperBus();
    TPopupItem item;
    item.Caption = "Use This Bus";
    item.Checkable = true;
    item.Checked = inUse;
    if (Prompts().PopupMenu(std::span<const TPopupItem>(&item, 1), at)) {
        Doc_.SetUseUpperBus(!inUse);
    }
}

void TMainForm::RunBlkDiagCommand(blkdiag::TBlkDiagCommand command, TScreenPos at) {
    using blkdiag::TBlkDiagCommand;
    // Without a default case, a compiler can warn when a new command is added to the enumeration
    // and not handled here. Only the upper bus needs the position, for its popup menu.
    switch (command) {
    case TBlkDiagCommand::Chip:
        DeviceBtnOnClickHandler();
        break;
    case TBlkDiagCommand::Clock:
        ClockPropOnClickHandler();
        break;
    case TBlkDiagCommand::AdrLines:
        AddrLinesPropOnClickHandler();
        break;
    case TBlkDiagCommand::RdyLines:
        RdyLinesPropOnClickHandler();
        break;
    case TBlkDiagCommand::CtlLines:
        CtrlLinesPropOnClickHandler();
        break;
    case TBlkDiagCommand::SlaveLabel:
        SlaveChipFrameClick();
        break;
    case TBlkDiagCommand::UpperBus:
        UpperBusOnClickHandler(at);
        break;
    case TBlkDiagCommand::None:
        break;
    }
}

// ---- Plug-ins --------------------------------------------------------------------------------

void TMainForm::PlugInMenuItemClick(int tag) {
    if (CTARVPlugInEntry* entry = EntryAtTag(PlugInMgr_, tag)) {
        RunPlugIn(*entry);
    }
}

void TMainForm::RunPlugIn(CTARVPlugInEntry& entry) {
    // The plug-in may parent its own dialogs to the main window.
    void* owner = static_cast<QWidget*>(this);
    // An export needs an up-to-date image, so the design is compiled first and a failure ends the
    // command before the plug-in is called. Compiling may change waveforms; those changes are
    // recorded even if the result is an error.
    if (!entry.IsImport()) {
        const TCompileResult compiled = RecordIdleCopy([&] { return Doc_.CompileImage(); });
        if (!compiled.Ok()) {
            Prompts().ShowIdleError(compiled.Message);
            return;
        }
        entry.CallExecute(owner, &Doc_.Image()); // an export's result is not looked at
        return;
    }
    AskSaveChanges();
    DataImage& image = Doc_.ImageForImport();
    // The plug-in writes into the image, not into the design. A return of 0 leaves the design
    // alone; any other value has it loaded from the image.
    if (entry.CallExecute(owner, &image) == 0) {
        return; // the design is unchanged
    }
    Doc_.LoadFromImage(Doc_.Image());
}

void TMainForm::HelpAboutClick() {
    Prompts().ShowAbout();
}

} // namespace tarv
