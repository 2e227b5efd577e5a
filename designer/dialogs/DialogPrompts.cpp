/*
 * Answers each prompt by fetching a dialog through its accessor and passing the arguments to that
 * dialog's Execute, which blocks until the user closes it. The accessors share Created, which
 * fills a QPointer slot on first use and returns the same object afterwards. ShowError is the
 * exception and builds a fresh message box per call. An empty optional means the user cancelled,
 * which differs from accepting unchanged values.
 */
#include "DialogPrompts.h"

#include "ChipPropForm.h"
#include "CopyWformDlg.h"
#include "DblCheckForm.h"
#include "DialogParts.h"
#include "GlobWformPropForm.h"
#include "IdleErrorForm.h"
#include "ProjPropsForm.h"
#include "ProjectFileDialog.h"
#include "SaveChangesDlg.h"
#include "TabLabelDlg.h"

#include <QMessageBox>

namespace tarv {

namespace {

// The slot is null before the first use and again after Qt has destroyed the dialog, so both cases
// build a new one. The arguments matter only then; a call that finds a dialog ignores them.
template <typename T, typename... TArgs> T& Created(QPointer<T>& slot, TArgs&&... args) {
    if (slot.isNull()) {
        slot = new T(std::forward<TArgs>(args)...);
    }
    return *slot;
}

} // namespace

// Parent is kept as a plain pointer that does not notice its widget's death, so the accessors may
// only be called while that widget lives.
TDialogPrompts::TDialogPrompts(QWidget* parent, TAboutSource aboutTexts)
    : Parent(parent), AboutTexts(std::move(aboutTexts)) {}

// If Parent went first, its children are gone and these pointers read null, which makes each
// delete harmless. Otherwise deleting a dialog also takes it off Parent's child list, so it is not
// destroyed twice.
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
}

TDblCheckForm& TDialogPrompts::DblCheckForm() {
    return Created(DblCheck, Parent);
}

TSaveChangesDlg& TDialogPrompts::SaveChangesDlg() {
    return Created(SaveChanges, Parent);
}

// Open and Save have separate slots because the kind is fixed at construction; a shared one would
// keep whichever kind was asked for first.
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

bool TDialogPrompts::Confirm(const std::string& question) {
    return DblCheckForm().Execute(question);
}

// False covers the "No - Exit" button as well as Escape and closing the window; the caller cannot
// tell them apart.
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

std::optional<int> TDialogPrompts::CopyDestination(const TCopyWformChoice& choice) {
    return CopyWformDlg().Execute(choice);
}

// Reuses the one kept dialog, so each call replaces the message the last one left in it.
void TDialogPrompts::ShowIdleError(const std::string& message) {
    IdleErrorForm().Execute(message);
}

void TDialogPrompts::ShowError(const std::string& message) {
    // A box of its own each time: an error may come up while another one is still shown.
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(kAppTitle), MessageText(message),
                    QMessageBox::Ok, Parent);
    box.setObjectName(QStringLiteral("ErrorBox"));
    // Messages can contain file names, and the default format would read text that looks like
    // markup as rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void TDialogPrompts::ShowAbout() {
    // Calling an empty std::function throws, so without a source the box gets default-constructed
    // texts.
    VnAboutForm().Execute(AboutTexts ? AboutTexts() : TAboutTexts{});
}

} // namespace tarv
