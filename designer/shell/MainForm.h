#pragma once

// The main window: the page control with the block diagram and the four waveform tabs, the main
// menu and the tab popup. Every command reads its answers through TUserPrompts, runs the design
// document and redraws from what the document reports; the window itself decides nothing the
// document could decide.

#include "BlkDiagGeometry.h"
#include "DesignDoc.h"
#include "DesignDocObserver.h"
#include "TARVPlugInManager.h"

#include <QMainWindow>
#include <QUndoStack>

#include <array>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QTabWidget;
class QTimer;

namespace tarv {

class TBlkDiagView;
class THelpForm;
class TWformDisplayMgrFrame;
class TThisAppSettings;
class TUserPrompts;
struct TScreenPos;

// The question New asks before it clears the project.
inline constexpr const char* kNewProjectQuestion =
    "CAUTION!  This action will clear the current project.";

// What the window takes from its surroundings.
struct TMainFormOptions {
    // The command line after the program name: the first argument names the start-up project.
    std::vector<std::string> Args;
    // The program folder: the default start-up project, the Open dialog's first folder, the
    // plug-ins.
    std::string ProgramFolder;
    // The application's settings (not owned; they outlive the window). Without them nothing is
    // read or stored: no start-up help, no last project, nothing written at the end.
    TThisAppSettings* Settings = nullptr;
};

class TMainForm : public QMainWindow, private TDesignDocObserver {
    Q_OBJECT

public:
    // `prompts` answers every question the window asks; it must outlive the window or be
    // replaced first with SetPrompts.
    TMainForm(TMainFormOptions options, TUserPrompts* prompts, QWidget* parent = nullptr);
    ~TMainForm() override;

    // The window's questions and those of its waveform editors.
    void SetPrompts(TUserPrompts* prompts);

    TDesignDoc& Doc() { return Doc_; }
    const TDesignDoc& Doc() const { return Doc_; }

    QTabWidget* PageCtrl() const { return TARVPageCtrl_; }
    // The Block Diagram page.
    TBlkDiagView* BlockDiagram() const { return BlkDiagView_; }
    // The waveform editor of waveform `wf` (0..3), on waveform tab wf + 1.
    TWformDisplayMgrFrame* WformFrame(int wf) const {
        return WformFrames_.at(static_cast<std::size_t>(wf));
    }
    QMenu* TabPopup() const { return PgCtrlPropPopup_; }
    // The tab strip offers the tab popup.
    bool IsTabPopupAttached() const;
    // The edits that Undo and Redo step through; New, Open and an import clear it.
    QUndoStack& UndoStack() { return UndoStack_; }
    CTARVPlugInManager& PlugInMgr() { return PlugInMgr_; }
    // The Tools menu's plug-in items, tags 1, 2, ... in list order.
    const std::vector<QAction*>& PlugInMenuItems() const { return PlugInMenuItems_; }
    // The help window, once it was first needed.
    THelpForm* HelpWindow() const { return HelpForm_.get(); }
    // The start-up help is waiting for its timer.
    bool IsHelpDelayPending() const { return HelpDelayTimer_ != nullptr; }
    // The Open dialog's folder (the program folder once the window was first shown).
    const std::string& OpenDialogFolder() const { return OpenDialogFolder_; }

    // ---- Menu commands

    void FileNewClick();
    void FileOpenClick();
    void FileSaveClick();
    void FileSaveAsClick();
    // Offers to save, stores the settings, ends the program. When the save the user asked for
    // fails, its error leaves the command, is shown, and the program goes on.
    void FileExitClick();
    void PropertiesClick();
    void SelectBankClick(int bank);
    void ConfigureWFSELECT1Click();
    void ChangeTabLabel1Click();
    void ClearWaveformItemClick();
    void CopyWaveformItemClick();
    // The Edit menu: the last edit undone, the last one undone done again.
    void EditUndoClick();
    void EditRedoClick();

    // ---- Block-diagram commands (right-clicks and left-clicks on the diagram)

    // The chip dialog; on OK the chip is applied.
    void DeviceBtnOnClickHandler();
    void ClockPropOnClickHandler();
    void AddrLinesPropOnClickHandler();
    void RdyLinesPropOnClickHandler();
    void CtrlLinesPropOnClickHandler();
    void SlaveChipFrameClick();
    // The upper bus's menu at `at` with its check item "Use This Bus".
    void UpperBusOnClickHandler(TScreenPos at);
    // Runs the handler of a click on the diagram.
    void RunBlkDiagCommand(blkdiag::TBlkDiagCommand command, TScreenPos at);
    void HelpBrambleClick() { ShowHelp(1); }
    void HelpAppNoteClick() { ShowHelp(2); }
    void HelpTARVClick() { ShowHelp(3); }
    void HelpAboutClick();
    // The plug-in item with tag `tag` (1, 2, ...): runs that plug-in.
    void PlugInMenuItemClick(int tag);
    // Export: the design compiled into the image, then the plug-in given it; an IDLE error is
    // shown instead and the plug-in is not called. Import: the offer to save, the plug-in fills
    // the cleared image, and on success the design is rebuilt from it.
    void RunPlugIn(CTARVPlugInEntry& entry);

    // "Save?": on "Yes - Save" the project is saved; the caller goes on in both cases.
    void AskSaveChanges();

signals:
    // Exit or the window's close has run its steps: the program ends.
    void ProgramEnded();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // TDesignDocObserver
    void OnDesignReplaced(const TDesignDoc& doc) override;
    void OnTitleChanged(const TDesignDoc& doc) override;
    void OnEnabledBanksChanged(const TDesignDoc& doc) override;
    void OnConfigChanged(const TDesignDoc& doc, TConfigParts parts) override;
    void OnClockChanged(const TDesignDoc& doc) override;
    void OnGridChanged(const TDesignDoc& doc) override;
    void OnBandRowsChanged(const TDesignDoc& doc, int wf) override;
    void OnBankShown(const TDesignDoc& doc) override;
    void OnWformChanged(const TDesignDoc& doc, int bank, int wf) override;
    void OnTabLabelChanged(const TDesignDoc& doc, int tab) override;
    void OnActiveTabChanged(const TDesignDoc& doc) override;

    // Runs `handler` (a member or a callable) when `item` is chosen, its errors shown; a placing
    // or a drag in progress in an editor is dropped first.
    template <typename Handler> void OnTriggered(QAction* item, Handler handler);
    void CreateMenus();
    void CreateEditMenu();
    // Runs `edit` on waveform `wf` of the current bank; when it changed the waveform, the change
    // goes on the undo stack as one command named `text`.
    template <typename Edit> void RecordWformEdit(int wf, const char* text, Edit edit);
    // Runs `step`, which may give the IDLE levels of a tab to the other waveforms of the current
    // bank (leaving a tab, Save, an export); the waveforms it changed go on the undo stack, joined
    // to the command before when that one is about the same bank.
    template <typename Step> auto RecordIdleCopy(Step step);
    // Before the command at `index` of the undo stack is undone or redone: its bank is shown
    // when it is enabled, so that the user sees what changes.
    void ShowBankOfCommand(int index);
    // A placing or a drag in progress is dropped before a menu command (Undo and Redo among
    // them), so that it starts from the model as it was before the press.
    void CancelGestures();
    // Loads the libraries of the program folder's plug-in folder and appends one Tools item for
    // each usable one.
    void LoadPlugIns();
    void CreatePages();
    void RedrawAll();
    void RedrawTitle();
    void RedrawBankItems();
    void RedrawBlockDiagram();
    void RedrawTabCaptions();
    // Editor `wf` bound to its waveform of the current bank, with the bank's caption and the
    // document's clock.
    void RedrawWformView(int wf);
    // What every editor takes from the configuration: the tri-state choice, the chip family and
    // the CTL names as the labels of the control rows.
    void RedrawEditorSettings();
    void RedrawGraticule();
    void RedrawActiveTab();
    void OnPageChanged(int index);
    void ShowTabPopup(const QPoint& pos);
    // The steps Exit and the close share: the save offer, then the settings. Throws when the
    // save the user asked for fails.
    void RunEndSteps();
    // The first-invocation flag cleared and the project path stored; a store that cannot be
    // written does not keep the program from ending, and is reported on standard error.
    void StoreSettingsAtEnd();
    // The start-up help: after a short delay at the first invocation, else the stored start
    // page when the settings ask for it.
    void StartUpHelp();
    // The help window, created at its first use, showing `topic`.
    void ShowHelp(int topic);

    TUserPrompts& Prompts() const;

    TDesignDoc Doc_;
    TMainFormOptions Options_;
    TUserPrompts* Prompts_;
    std::string OpenDialogFolder_;
    // Exit has run its steps; the close that follows only closes.
    bool Ending_ = false;
    // The page control is being set from the document; its change is not a user's choice.
    bool SyncingPage_ = false;

    QTabWidget* TARVPageCtrl_ = nullptr;
    TBlkDiagView* BlkDiagView_ = nullptr;
    // The editors of the four waveform tabs, in tab order.
    std::array<TWformDisplayMgrFrame*, WformsPerBank> WformFrames_{};

    QUndoStack UndoStack_;

    QMenu* FileMenu_ = nullptr;
    QMenu* EditMenu_ = nullptr;
    QAction* UndoItem_ = nullptr;
    QAction* RedoItem_ = nullptr;
    QMenu* ToolsMenu_ = nullptr;
    QMenu* HelpMenu_ = nullptr;
    QActionGroup* BankGroup_ = nullptr;
    std::array<QAction*, BankCount> BankItems_{};
    QAction* PlugInMenuItem_ = nullptr;
    QMenu* PgCtrlPropPopup_ = nullptr;

    std::unique_ptr<THelpForm> HelpForm_;
    QTimer* HelpDelayTimer_ = nullptr;

    // Declared last: the plug-in items go before the libraries are unloaded.
    CTARVPlugInManager PlugInMgr_;
    std::vector<QAction*> PlugInMenuItems_;
};

} // namespace tarv
