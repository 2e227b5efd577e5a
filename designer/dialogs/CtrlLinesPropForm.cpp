/*
 * Edits a private copy of the CTL line settings, Lines, in a modal dialog. A change by the user
 * takes one path: the widget's signal calls a setter on Lines, then ShowLines() rewrites all the
 * controls from Lines, so a change in one place can show or grey controls anywhere. ShowLines()
 * holds the widgets' signals back while it writes, or its own updates would return as edits.
 * Load() replaces the copy, and Execute() hands it back on OK.
 */
#include "CtrlLinesPropForm.h"

#include "ConfigDialogParts.h"
#include "DialogParts.h"
#include "NameText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tarv {

namespace {

constexpr int kMaxLen = static_cast<int>(kCtlNameMaxLen);
// Button ids in a row's Drive group: idToggled reports them, and the row's handler turns them into
// a TCtlDrive.
constexpr int kCmosId = 0;
constexpr int kOpenDrainId = 1;

} // namespace

TCtrlLinesPropForm::TCtrlLinesPropForm(QWidget* parent)
    : QDialog(parent, kClosableConfigDialogFlags) {
    setObjectName(QStringLiteral("CtrlLinesPropForm"));
    setWindowTitle(QStringLiteral("Config CTL Lines"));
    auto* layout = new QVBoxLayout(this);

    TristatableRadGrp = new QGroupBox(QStringLiteral(" Lines Can Be Tri-Stated?  "), this);
    TristatableRadGrp->setObjectName(QStringLiteral("TristatableRadGrp"));
    auto* tristate = new QHBoxLayout(TristatableRadGrp);
    TristatableItems = new QButtonGroup(this);
    const QString tristateTexts[] = {QStringLiteral("No"), QStringLiteral("Yes")};
    // The index doubles as the button id, 0 for No and 1 for Yes; the toggle handler and
    // ShowLines() both count on that.
    for (int i = 0; i < 2; ++i) {
        auto* item = new QRadioButton(tristateTexts[i], TristatableRadGrp);
        item->setObjectName(QStringLiteral("TristatableItem%1").arg(i));
        TristatableItems->addButton(item, i);
        tristate->addWidget(item);
    }
    tristate->addStretch(1);
    layout->addWidget(TristatableRadGrp);

    for (int i = 0; i < kMaxCtlLines; ++i) {
        TRowControls& c = Rows[i];
        c.Panel = new QWidget(this);
        c.Panel->setObjectName(QStringLiteral("CtlLnPropFrame%1").arg(i));
        auto* row = new QHBoxLayout(c.Panel);
        row->setContentsMargins(0, 0, 0, 0);
        // The controls inside a row have the same object names in all rows. Only the panel's name
        // carries the index, so look a control up through its panel.
        c.Line = new TSigLinePropFrame(kMaxLen, QStringLiteral("SigLinePropFrame"), c.Panel);
        c.Cmos = new QRadioButton(QStringLiteral("CMOS"), c.Panel);
        c.Cmos->setObjectName(QStringLiteral("CmosRadBtn"));
        c.OpenDrain = new QRadioButton(QStringLiteral("Open Drain"), c.Panel);
        c.OpenDrain->setObjectName(QStringLiteral("OpenDrainRadBtn"));
        // One group per row, so that a choice in one row does not clear the choice in another.
        c.Drive = new QButtonGroup(c.Panel);
        c.Drive->addButton(c.Cmos, kCmosId);
        c.Drive->addButton(c.OpenDrain, kOpenDrainId);
        row->addWidget(c.Line, 1);
        row->addWidget(c.Cmos);
        row->addWidget(c.OpenDrain);
        layout->addWidget(c.Panel);

        // `i` is captured by value because the handler runs long after the loop variable is gone.
        connect(c.Line, &TSigLinePropFrame::TickChanged, this, [this, i](bool on) {
            Lines.SetCtlLineEnabled(i, on);
            ShowLines();
        });
        connect(c.Line, &TSigLinePropFrame::NameChanged, this, [this, i] {
            Lines.SetCtlName(i, Rows[i].Line->Name());
            ShowLines();
        });
        connect(c.Drive, &QButtonGroup::idToggled, this, [this, i](int id, bool on) {
            // A switch emits idToggled twice, once for the button going off and once for the one
            // going on. From CMOS to Open Drain these are (0, false) and (1, true); only the
            // second is stored.
            if (on) {
                Lines.SetCtlDrive(i, id == kOpenDrainId ? TCtlDrive::OpenDrain : TCtlDrive::Cmos);
                ShowLines();
            }
        });
    }

    const TDialogButtons buttons = AddOkCancelRow(this, layout, this);
    OkBtn = buttons.Accept;
    CancelBtn = buttons.Reject;
    // Ties the dialog's size to its layout, so it shrinks or grows as ShowLines() hides or shows
    // rows.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(TristatableItems, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) {
            Lines.SetTristatable(id == 1);
            ShowLines();
        }
    });
    // Has to come last, as it touches the tri-state buttons and the controls of all rows.
    ShowLines();
}

void TCtrlLinesPropForm::Load(const TCtrlLinesConfig& lines) {
    Lines = lines;
    // The names as their edits hold them, so that OK gives back what the dialog shows.
    for (int i = 0; i < kMaxCtlLines; ++i) {
        Lines.SetCtlName(i, NameForEdit(Lines.CtlName(i), kMaxLen));
    }
    ShowLines();
    // The dialog may be loaded many times, so the focus is put back on OK and not left where the
    // last use ended.
    OkBtn->setFocus();
}

std::optional<TCtrlLinesConfig> TCtrlLinesPropForm::Execute(const TCtrlLinesConfig& lines) {
    Load(lines);
    // On Cancel, Lines keeps the abandoned edits until the next Load(), so Result() is meaningful
    // only after OK.
    if (exec() != Accepted) {
        return std::nullopt;
    }
    return Result();
}

void TCtrlLinesPropForm::ShowLines() {
    {
        // Blocking the group is enough: the handler listens to its idToggled, not to the buttons.
        const QSignalBlocker block(TristatableItems);
        TristatableItems->button(Lines.IsTristatable() ? 1 : 0)->setChecked(true);
    }
    for (int i = 0; i < kMaxCtlLines; ++i) {
        const TCtlLnRow& r = Lines.Row(i);
        const TRowControls& c = Rows[i];
        // These three blockers last until the end of the loop body, so they cover each write to
        // the row below.
        const QSignalBlocker blockBox(c.Line->EnableBox());
        const QSignalBlocker blockEdit(c.Line->Edit());
        const QSignalBlocker blockDrive(c.Drive);
        c.Line->EnableBox()->setChecked(r.Ticked);
        c.Line->EnableBox()->setVisible(r.BoxVisible);
        ShowName(*c.Line->Edit(), r.Name);
        c.Line->Edit()->setVisible(r.NameVisible);
        c.Line->Edit()->setEnabled(Lines.IsNameEditable(i));

        if (r.Drive == TCtlDrive::None) {
            // An exclusive group keeps one button checked; clearing needs it lifted for a moment.
            c.Drive->setExclusive(false);
            c.Cmos->setChecked(false);
            c.OpenDrain->setChecked(false);
            c.Drive->setExclusive(true);
        } else {
            (r.Drive == TCtlDrive::OpenDrain ? c.OpenDrain : c.Cmos)->setChecked(true);
        }
        c.Cmos->setVisible(r.DriveVisible);
        c.OpenDrain->setVisible(r.DriveVisible);
        c.Cmos->setEnabled(Lines.IsCmosUsable(i));
        c.OpenDrain->setEnabled(Lines.IsOpenDrainUsable(i));
        c.Panel->setVisible(r.Visible);
    }
}

} // namespace tarv
