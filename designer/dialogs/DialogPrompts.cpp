/*
 * Answers the program's requests for user input by passing each to a dialog. Most methods work
 * alike: an accessor fetches the dialog through Created(), which builds it on first use, and the
 * dialog's Execute() takes the arguments and gives back the answer. The dialogs stay in their
 * slots between calls, so a later request meets the same object with whatever state it kept.
 * Message boxes and the popup menu are built on the stack instead and vanish after one showing.
 */
#include "DialogPrompts.h"

#include "AddrLinesPropForm.h"
#include "ChipPropForm.h"
#include "ClkPropForm.h"
#include "CopyWformDlg.h"
#include "CtrlLinesPropForm.h"
#include "DblCheckForm.h"
#include "DialogParts.h"
#include "ErrDisplayForm.h"
#include "GlobWformPropForm.h"
#include "IdleErrorForm.h"
#include "ProjPropsForm.h"
#include "ProjectFileDialog.h"
#include "RdyLinesPropForm.h"
#include "SaveChangesDlg.h"
#include "SlavePropForm.h"
#include "StatSpecForm.h"
#include "StatePropsForm.h"
#include "TabLabelDlg.h"

#include <QActionGroup>
#include <QMenu>
#include <QMessageBox>

#include <map>

namespace tarv {

namespace {

// Returns the dialog in `slot`, first building it from `args` when the slot is empty. With a
// filled slot the arguments are ignored, so a dialog keeps the parent and kind it was created
// with. T must be a complete type here, which is why the form headers are included above.
template <typename T, typename... TArgs> T& Created(QPointer<T>& slot, TArgs&&... args) {
    if (slot.isNull()) {
        slot = new T(std::forward<TArgs>(args)...);
    }
    return *slot;
}

} // namespace

// Creates no dialog and does not call the source; both wait until a prompt needs them.
TDialogPrompts::TDialogPrompts(QWidget* parent, TAboutSource aboutTexts)
    : Parent(parent), AboutTexts(std::move(aboutTexts)) {}

// Deletes the dialogs that are still alive. A slot reads null if its dialog was never created or
// went with the parent, and deleting null does nothing. A dialog added to the class needs its own
// line here, or it lives on until the parent goes.
TDialogPrompts::~TDialogPrompts() {
    delete DblCheck;
    delete SaveChanges;
    delete OpenDlg;
    delete SaveDlg;
    delete ChipProp;
    delete ProjProps;
    delete GlobWformProp;
    delete TabLabelForm;
    delete CopyWform;
    delete IdleError;
    delete About;
    delete ErrDisplay;
    delete StatSpec;
    delete StateProps;
    delete ClkProp;
    delete AddrLinesProp;
    delete RdyLinesProp;
    delete CtrlLinesProp;
    delete SlaveProp;
}

TDblCheckForm& TDialogPrompts::DblCheckForm() {
    return Created(DblCheck, Parent);
}

TSaveChangesDlg& TDialogPrompts::SaveChangesDlg() {
    return Created(SaveChanges, Parent);
}

// Opening and saving use the same class but separate slots, so what one dialog remembers, such as
// its folder, does not leak into the other.
TProjectFileDialog& TDialogPrompts::OpenProjDlg() {
    return Created(OpenDlg, TProjectFileDialog::TKind::Open, Parent);
}

TProjectFileDialog& TDialogPrompts::SaveAsDlg() {
    return Created(SaveDlg, TProjectFileDialog::TKind::Save, Parent);
}

TChipPropForm& TDialogPrompts::ChipPropForm() {
    return Created(ChipProp, Parent);
}

TProjPropsForm& TDialogPrompts::ProjPropsForm() {
    return Created(ProjProps, Parent);
}

TGlobWformPropForm& TDialogPrompts::GlobWformPropForm() {
    return Created(GlobWformProp, Parent);
}

TTabLabelDlg& TDialogPrompts::TabLabelDlg() {
    return Created(TabLabelForm, Parent);
}

TCopyWformDlg& TDialogPrompts::CopyWformDlg() {
    return Created(CopyWform, Parent);
}

TIdleErrorForm& TDialogPrompts::IdleErrorForm() {
    return Created(IdleError, Parent);
}

TVnAboutForm& TDialogPrompts::VnAboutForm() {
    return Created(About, Parent);
}

TErrDisplayForm& TDialogPrompts::ErrDisplayForm() {
    return Created(ErrDisplay, Parent);
}

TStatSpecForm& TDialogPrompts::StatSpecForm() {
    return Created(StatSpec, Parent);
}

TStatePropsForm& TDialogPrompts::StatePropsForm() {
    return Created(StateProps, Parent);
}

TClkPropForm& TDialogPrompts::ClkPropForm() {
    return Created(ClkProp, Parent);
}

TAddrLinesPropForm& TDialogPrompts::AddrLinesPropForm() {
    return Created(AddrLinesProp, Parent);
}

TRdyLinesPropForm& TDialogPrompts::RdyLinesPropForm() {
    return Created(RdyLinesProp, Parent);
}

TCtrlLinesPropForm& TDialogPrompts::CtrlLinesPropForm() {
    return Created(CtrlLinesProp, Parent);
}

TSlavePropForm& TDialogPrompts::SlavePropForm() {
    return Created(SlaveProp, Parent);
}

bool TDialogPrompts::Confirm(const std::string& question) {
    return DblCheckForm().Execute(question);
}

bool TDialogPrompts::AskSaveChanges(const std::string& fileName) {
    return SaveChangesDlg().Execute(fileName);
}

std::optional<std::string> TDialogPrompts::OpenProjectName(const std::string& folder) {
    return OpenProjDlg().Execute(folder);
}

std::optional<std::string> TDialogPrompts::SaveProjectName(const std::string& folder) {
    return SaveAsDlg().Execute(folder);
}

std::optional<TChipSelection> TDialogPrompts::ChooseChip(const TChipSelection& current) {
    return ChipPropForm().Execute(current);
}

std::optional<TProjectProperties>
TDialogPrompts::EditProperties(const TProjectProperties& current) {
    return ProjPropsForm().Execute(current);
}

std::optional<std::array<int, WformsPerBank>>
TDialogPrompts::MapWfSelect(const std::array<std::string, WformsPerBank>& captions,
                            const std::array<int, WformsPerBank>& map) {
    return GlobWformPropForm().Execute(captions, map);
}

std::optional<std::string> TDialogPrompts::TabLabel(const std::string& current) {
    return TabLabelDlg().Execute(current);
}

// The answer is a position in the dialog's list of the other three tabs, 0 to 2, and not a tab
// number.
std::optional<int> TDialogPrompts::CopyDestination(const TCopyWformChoice& choice) {
    return CopyWformDlg().Execute(choice);
}

void TDialogPrompts::ShowIdleError(const std::string& message) {
    IdleErrorForm().Execute(message);
}

void TDialogPrompts::ShowError(const std::string& message) {
    // A box of its own each time: an error may come up while another one is still shown.
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(kAppTitle), MessageText(message),
                    QMessageBox::Ok, Parent);
    box.setObjectName(QStringLiteral("ErrorBox"));
    // By default Qt guesses the format, and a file name or design name with angle brackets could
    // then be read as rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void TDialogPrompts::ShowAbout() {
    // Calling an empty std::function throws, so without a source the about box gets
    // default-constructed texts.
    VnAboutForm().Execute(AboutTexts ? AboutTexts() : TAboutTexts{});
}

// Builds a menu with one action per item, shows it and returns the index of the chosen item.
// `actions` runs parallel to `items`, with separators and hidden entries counted, so the index
// needs no translation: for Cut, a separator and Paste, choosing Paste returns 2.
std::optional<std::size_t> TDialogPrompts::PopupMenu(std::span<const TPopupItem> items,
                                                     TScreenPos at) {
    QMenu menu(Parent);
    // A QMenu does not show its actions' tooltips unless told to, and the hints below are set as
    // tooltips.
    menu.setToolTipsVisible(true);
    std::map<int, QActionGroup*> groups;
    std::vector<QAction*> actions;
    actions.reserve(items.size());
    for (const TPopupItem& item : items) {
        // An empty caption makes a separator, which still takes its place in the numbering.
        QAction* action = item.Caption.empty()
                              ? menu.addSeparator()
                              : menu.addAction(QString::fromLatin1(item.Caption.c_str()));
        action->setVisible(item.Visible);
        action->setEnabled(item.Enabled);
        if (!item.Hint.empty()) {
            action->setToolTip(QString::fromLatin1(item.Hint.c_str()));
        }
        if (item.Checkable) {
            action->setCheckable(true);
            action->setChecked(item.Checked);
            // Group 0 means no group, so the item is ticked independently. Items with the same
            // nonzero number exclude each other, even when they are not adjacent.
            if (item.RadioGroup != 0) {
                // A new number gets a null pointer from operator[], and the reference lets the
                // group made below go straight into the map. The menu owns the group, so it is
                // freed with the menu.
                QActionGroup*& group = groups[item.RadioGroup];
                if (group == nullptr) {
                    group = new QActionGroup(&menu);
                }
                group->addAction(action);
            }
        }
        actions.push_back(action);
    }
    // The position is in global screen coordinates. exec() blocks until the menu closes and
    // returns null when it is dismissed without a choice, which leads to the empty result below.
    QAction* chosen = menu.exec(QPoint(at.X, at.Y));
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (chosen != nullptr && actions[i] == chosen) {
            return i;
        }
    }
    return std::nullopt;
}

void TDialogPrompts::ShowWarning(const std::string& text) {
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kAppTitle), MessageText(text),
                    QMessageBox::Ok | QMessageBox::Cancel, Parent);
    box.setObjectName(QStringLiteral("WarningBox"));
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// Like the other boxes, this one takes no slot, so a message can appear while another box or
// dialog is open.
void TDialogPrompts::ShowMessage(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kAppTitle), MessageText(text),
                    QMessageBox::Ok, Parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

std::optional<TClkConfig> TDialogPrompts::EditClock(const TInterfaceConfig& config) {
    return ClkPropForm().Execute(config);
}
std::optional<TAddrLinesConfig> TDialogPrompts::EditAdrLines(const TAddrLinesConfig& current) {
    return AddrLinesPropForm().Execute(current);
}
std::optional<TRdyLinesConfig> TDialogPrompts::EditRdyLines(const TRdyLinesConfig& current) {
    return RdyLinesPropForm().Execute(current);
}
std::optional<TCtrlLinesConfig> TDialogPrompts::EditCtrlLines(const TCtrlLinesConfig& current) {
    return CtrlLinesPropForm().Execute(current);
}
// Unlike the other Edit methods this one has no empty answer: the caller gets a string whichever
// way the dialog closed.
std::string TDialogPrompts::EditSlaveLabel(const std::string& current) {
    return SlavePropForm().Execute(current);
}
TErrAnswer TDialogPrompts::ShowActPtError(const std::string& message, bool undoButton) {
    return ErrDisplayForm().Execute(message, undoButton);
}
// The position crosses the prompt interface as a TScreenPos and becomes a QPoint only here.
std::optional<TStatSpecValues> TDialogPrompts::EditDecision(const TStatSpecEdit& edit,
                                                            TScreenPos at) {
    return StatSpecForm().Execute(edit, QPoint(at.X, at.Y));
}
std::optional<TStatePropsEdit> TDialogPrompts::EditStateProps(const TStatePropsEdit& edit,
                                                              const TInterfaceConfig& config) {
    return StatePropsForm().Execute(edit, config);
}

} // namespace tarv
