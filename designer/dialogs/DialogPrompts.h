/*
 * Maps each prompt of the interface to a dialog or a one-time box. An override calls one of the
 * accessors, which fills its QPointer slot if needed, and then runs that dialog; PopupMenu,
 * ShowError, ShowWarning and ShowMessage use no slot. A new kept dialog therefore needs several
 * matching pieces: a type known here, an accessor, a slot and a delete in the destructor. The
 * accessors are public, so code that holds this class rather than the interface can reach a dialog
 * directly.
 */
#pragma once

// The program's answers to TUserPrompts: the real dialogs, parented to the main window. Each
// dialog is created the first time it is needed and kept until the prompts are destroyed, so it
// keeps what it holds between uses (the file dialogs their folder, for one).

#include "UserPrompts.h"
#include "VnAboutForm.h"

#include <QPointer>

#include <functional>

class QWidget;

namespace tarv {

// Names are enough for the references and QPointer slots below, so users of this header do not
// pull in the forms. Code that creates, deletes or runs a dialog must include its full header.
// TVnAboutForm is not listed because its header is included above.
class TAddrLinesPropForm;
class TChipPropForm;
class TClkPropForm;
class TCopyWformDlg;
class TCtrlLinesPropForm;
class TDblCheckForm;
class TErrDisplayForm;
class TGlobWformPropForm;
class TIdleErrorForm;
class TProjPropsForm;
class TProjectFileDialog;
class TRdyLinesPropForm;
class TSaveChangesDlg;
class TSlavePropForm;
class TStatePropsForm;
class TStatSpecForm;
class TTabLabelDlg;

class TDialogPrompts final : public TUserPrompts {
public:
    // Asked for the about box's texts at every showing.
    using TAboutSource = std::function<TAboutTexts()>;

    // `parent` is kept as a plain pointer and must still exist whenever a prompt is shown.
    // `aboutTexts` may be empty.
    TDialogPrompts(QWidget* parent, TAboutSource aboutTexts);
    ~TDialogPrompts() override;
    // A copy would share the dialogs, and the first of the two to be destroyed would delete them
    // for both.
    TDialogPrompts(const TDialogPrompts&) = delete;
    TDialogPrompts& operator=(const TDialogPrompts&) = delete;

    bool Confirm(const std::string& question) override;
    bool AskSaveChanges(const std::string& fileName) override;
    std::optional<std::string> OpenProjectName(const std::string& folder) override;
    std::optional<std::string> SaveProjectName(const std::string& folder) override;
    std::optional<TChipSelection> ChooseChip(const TChipSelection& current) override;
    std::optional<TProjectProperties> EditProperties(const TProjectProperties& current) override;
    std::optional<std::array<int, WformsPerBank>>
    MapWfSelect(const std::array<std::string, WformsPerBank>& captions,
                const std::array<int, WformsPerBank>& map) override;
    std::optional<std::string> TabLabel(const std::string& current) override;
    std::optional<int> CopyDestination(const TCopyWformChoice& choice) override;
    void ShowIdleError(const std::string& message) override;
    void ShowError(const std::string& message) override;
    void ShowAbout() override;
    std::optional<TClkConfig> EditClock(const TInterfaceConfig& config) override;
    std::optional<TAddrLinesConfig> EditAdrLines(const TAddrLinesConfig& current) override;
    std::optional<TRdyLinesConfig> EditRdyLines(const TRdyLinesConfig& current) override;
    // Edits a copy: `current` stays as it is, and the caller has to store the returned lines
    // itself. Empty on Cancel.
    std::optional<TCtrlLinesConfig> EditCtrlLines(const TCtrlLinesConfig& current) override;
    std::string EditSlaveLabel(const std::string& current) override;
    std::optional<std::size_t> PopupMenu(std::span<const TPopupItem> items, TScreenPos at) override;
    void ShowWarning(const std::string& text) override;
    void ShowMessage(const std::string& text) override;
    // Any way of closing the dialog other than its Undo button answers Delete, so callers must be
    // ready for that after Escape too.
    TErrAnswer ShowActPtError(const std::string& message, bool undoButton) override;
    std::optional<TStatSpecValues> EditDecision(const TStatSpecEdit& edit, TScreenPos at) override;
    std::optional<TStatePropsEdit> EditStateProps(const TStatePropsEdit& edit,
                                                  const TInterfaceConfig& config) override;

    // The dialogs, created on first call.
    TDblCheckForm& DblCheckForm();
    // A reference from these accessors is good only while the dialog lives; do not keep it beyond
    // this object or the parent widget.
    TSaveChangesDlg& SaveChangesDlg();
    TProjectFileDialog& OpenProjDlg();
    TProjectFileDialog& SaveAsDlg();
    TChipPropForm& ChipPropForm();
    TProjPropsForm& ProjPropsForm();
    TGlobWformPropForm& GlobWformPropForm();
    TTabLabelDlg& TabLabelDlg();
    TCopyWformDlg& CopyWformDlg();
    TIdleErrorForm& IdleErrorForm();
    TVnAboutForm& VnAboutForm();
    TErrDisplayForm& ErrDisplayForm();
    TStatSpecForm& StatSpecForm();
    TStatePropsForm& StatePropsForm();
    TClkPropForm& ClkPropForm();
    TAddrLinesPropForm& AddrLinesPropForm();
    TRdyLinesPropForm& RdyLinesPropForm();
    TCtrlLinesPropForm& CtrlLinesPropForm();
    TSlavePropForm& SlavePropForm();

private:
    // Not owned. It is handed to the dialogs, boxes and menus as their parent.
    QWidget* Parent;
    // Tested before each call, as it may hold no function.
    TAboutSource AboutTexts;
    // Owned here, and also children of Parent: whichever goes first takes them along, and a
    // QPointer knows when the parent already has.
    QPointer<TDblCheckForm> DblCheck;
    QPointer<TSaveChangesDlg> SaveChanges;
    QPointer<TProjectFileDialog> OpenDlg;
    QPointer<TProjectFileDialog> SaveDlg;
    QPointer<TChipPropForm> ChipProp;
    QPointer<TProjPropsForm> ProjProps;
    QPointer<TGlobWformPropForm> GlobWformProp;
    QPointer<TTabLabelDlg> TabLabelForm;
    QPointer<TCopyWformDlg> CopyWform;
    QPointer<TIdleErrorForm> IdleError;
    QPointer<TVnAboutForm> About;
    QPointer<TErrDisplayForm> ErrDisplay;
    QPointer<TStatSpecForm> StatSpec;
    QPointer<TStatePropsForm> StateProps;
    QPointer<TClkPropForm> ClkProp;
    QPointer<TAddrLinesPropForm> AddrLinesProp;
    QPointer<TRdyLinesPropForm> RdyLinesProp;
    QPointer<TCtrlLinesPropForm> CtrlLinesProp;
    QPointer<TSlavePropForm> SlaveProp;
};

} // namespace tarv
