/*
 * Edits a private copy of the clock settings. Each control's handler passes the new value to the
 * copy and then calls ShowClock, which sets every control from it again, since one change can
 * alter what other controls show. ShowClock silences the controls while it does so, or they would
 * call their handlers in turn. Load must supply both the clock and the chip family before the user
 * edits, and Execute wraps it in a modal run.
 */
#include "ClkPropForm.h"

#include "ConfigDialogParts.h"
#include "DialogParts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tarv {

TClkPropForm::TClkPropForm(QWidget* parent) : QDialog(parent, kConfigDialogFlags) {
    setObjectName(QStringLiteral("ClkPropForm"));
    setWindowTitle(QStringLiteral("Clock Properties"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);

    ClockSelRadGrp = new QGroupBox(DesignText(kClkSourceCaptionInitial), this);
    ClockSelRadGrp->setObjectName(QStringLiteral("ClockSelRadGrp"));
    auto* source = new QVBoxLayout(ClockSelRadGrp);
    IntClkRadBtn = new QRadioButton(QStringLiteral("Internal"), ClockSelRadGrp);
    IntClkRadBtn->setObjectName(QStringLiteral("IntClkRadBtn"));
    ExtClkRadBtn = new QRadioButton(QStringLiteral("External"), ClockSelRadGrp);
    ExtClkRadBtn->setObjectName(QStringLiteral("ExtClkRadBtn"));
    source->addWidget(IntClkRadBtn);
    source->addWidget(ExtClkRadBtn);
    top->addWidget(ClockSelRadGrp);

    // The internal and the external frequency share one place; only one of them is shown.
    auto* frequency = new QWidget(this);
    auto* place = new QGridLayout(frequency);
    place->setContentsMargins(0, 0, 0, 0);
    ClkFreqRadGrp = new QGroupBox(QStringLiteral("Clock Frequency"), frequency);
    ClkFreqRadGrp->setObjectName(QStringLiteral("ClkFreqRadGrp"));
    auto* items = new QVBoxLayout(ClkFreqRadGrp);
    ClkFreqItems = new QButtonGroup(this);
    const QString freqTexts[] = {QStringLiteral("30 MHz"), QStringLiteral("48 MHz")};
    for (int i = 0; i < 2; ++i) {
        auto* item = new QRadioButton(freqTexts[i], ClkFreqRadGrp);
        item->setObjectName(QStringLiteral("ClkFreqItem%1").arg(i));
        // The button's id is the frequency index: 0 for 30 MHz, 1 for 48 MHz. The toggle handler
        // passes it to the clock, and ShowClock uses it to find the button to check.
        ClkFreqItems->addButton(item, i);
        items->addWidget(item);
    }
    ExtClkGrpBox = new QGroupBox(QStringLiteral("Clock Frequency"), frequency);
    ExtClkGrpBox->setObjectName(QStringLiteral("ExtClkGrpBox"));
    auto* ext = new QHBoxLayout(ExtClkGrpBox);
    MHzSpinEdit = new QSpinBox(ExtClkGrpBox);
    MHzSpinEdit->setObjectName(QStringLiteral("MHzSpinEdit"));
    MHzSpinEdit->setRange(kMinExtClkMHz, kMaxExtClkMHz);
    // A typed number outside the range becomes the nearest limit when editing ends, instead of
    // going back to the previous value.
    MHzSpinEdit->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    auto* unit = PlainLabel(QStringLiteral("MHz"), QStringLiteral("MHzLabel"), ExtClkGrpBox);
    unit->setBuddy(MHzSpinEdit);
    ext->addWidget(MHzSpinEdit);
    ext->addWidget(unit);
    ext->addStretch(1);
    // Both groups go into cell (0, 0), and ShowClock sets which is visible. The minimum size takes
    // the larger width and the larger height of the two: hints of 110 x 70 and 130 x 60 would give
    // 130 x 70.
    place->addWidget(ClkFreqRadGrp, 0, 0);
    place->addWidget(ExtClkGrpBox, 0, 0);
    // The place keeps its size whichever group it shows, so the window does not jump.
    frequency->setMinimumSize(ClkFreqRadGrp->sizeHint().expandedTo(ExtClkGrpBox->sizeHint()));
    top->addWidget(frequency);

    InvertIfClkPinChkBox = new QCheckBox(QStringLiteral("Invert Clock"), this);
    InvertIfClkPinChkBox->setObjectName(QStringLiteral("InvertIfClkPinChkBox"));
    EnableIfClkPinChkBox = new QCheckBox(QStringLiteral("IFCLK Output"), this);
    EnableIfClkPinChkBox->setObjectName(QStringLiteral("EnableIfClkPinChkBox"));
    auto* pins = new QHBoxLayout;
    pins->addWidget(InvertIfClkPinChkBox);
    pins->addWidget(EnableIfClkPinChkBox);
    pins->addStretch(1);
    layout->addLayout(pins);

    const TDialogButtons buttons = AddOkCancelRow(this, layout, this);
    OkBtn = buttons.Accept;
    CancelBtn = buttons.Reject;
    // The window follows the layout's size hint and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Every change goes to the clock, which may change other controls: they are shown again.
    const auto source_clicked = [this](TClkSource s) {
        // The family is read at the time of the click, so the value from the latest Load counts.
        Clock.SelectClkSource(s, Ryn2);
        ShowClock();
    };
    // The two buttons exclude each other, so one click toggles both: one off, one on. Acting only
    // on the one that goes on selects the source once per click. The helper is captured by value
    // because it is local to the constructor, while the connection lasts longer.
    connect(IntClkRadBtn, &QRadioButton::toggled, this, [source_clicked](bool on) {
        if (on) {
            source_clicked(TClkSource::Internal);
        }
    });
    connect(ExtClkRadBtn, &QRadioButton::toggled, this, [source_clicked](bool on) {
        if (on) {
            source_clicked(TClkSource::External);
        }
    });
    // Changing the frequency also gives an off and an on signal, and only the id switched on is
    // the new index.
    connect(ClkFreqItems, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) {
            Clock.SetClkFreqIdx(id);
            ShowClock();
        }
    });
    // By default the spin box reports each valid value while it is being typed, so the clock can
    // change several times before the entry is complete.
    connect(MHzSpinEdit, &QSpinBox::valueChanged, this, [this](int mhz) {
        Clock.SetExtClkMHz(mhz);
        ShowClock();
    });
    connect(InvertIfClkPinChkBox, &QCheckBox::toggled, this, [this](bool on) {
        Clock.SetInvertClk(on);
        ShowClock();
    });
    connect(EnableIfClkPinChkBox, &QCheckBox::toggled, this, [this](bool on) {
        Clock.SetIfClkOut(on);
        ShowClock();
    });
    // Brings the controls in line with the default clock, so the form is consistent even before
    // Load.
    ShowClock();
}

// Replaces any earlier edits with the clock of the given configuration. The focus goes to the
// source that is selected, so the keyboard starts on the checked button.
void TClkPropForm::Load(const TInterfaceConfig& config) {
    Clock = config.Clk();
    Ryn2 = config.IsRyn2Chip();
    ShowClock();
    (Clock.IsIntClkSelected() ? IntClkRadBtn : ExtClkRadBtn)->setFocus();
}

std::optional<TClkConfig> TClkPropForm::Execute(const TInterfaceConfig& config) {
    Load(config);
    if (exec() != Accepted) {
        return std::nullopt;
    }
    return Result();
}

void TClkPropForm::ShowClock() {
    // The blockers last until the function returns. Without them, showing 48 MHz where 30 MHz was
    // checked would run the frequency handler, which writes to the clock and calls ShowClock from
    // within itself.
    const QSignalBlocker blockInt(IntClkRadBtn);
    const QSignalBlocker blockExt(ExtClkRadBtn);
    // Blocking the group is enough, because the handler is connected to the group's signal and not
    // to the single buttons.
    const QSignalBlocker blockFreq(ClkFreqItems);
    const QSignalBlocker blockMHz(MHzSpinEdit);
    const QSignalBlocker blockInvert(InvertIfClkPinChkBox);
    const QSignalBlocker blockOut(EnableIfClkPinChkBox);

    ClockSelRadGrp->setTitle(DesignText(Clock.SourceCaption()));
    (Clock.IsIntClkSelected() ? IntClkRadBtn : ExtClkRadBtn)->setChecked(true);
    // button() gives null for an index other than 0 or 1, and the checked item then stays as it
    // is.
    if (QAbstractButton* item = ClkFreqItems->button(Clock.ClkFreqIdx())) {
        item->setChecked(true);
    }
    MHzSpinEdit->setValue(Clock.ExtClkMHz());
    InvertIfClkPinChkBox->setChecked(Clock.InvertClkTicked());
    EnableIfClkPinChkBox->setChecked(Clock.IfClkOutTicked());

    // Read after the values are set; hidden controls have been given their values too, so they are
    // right when they appear.
    const TClkControls& shown = Clock.Controls();
    ClkFreqRadGrp->setVisible(shown.FreqGroupVisible);
    ClkFreqRadGrp->setEnabled(shown.FreqGroupEnabled);
    ExtClkGrpBox->setVisible(shown.ExtGroupVisible);
    EnableIfClkPinChkBox->setVisible(shown.IfClkOutVisible);
    InvertIfClkPinChkBox->setVisible(shown.InvertClkVisible);
}

} // namespace tarv
