/*
 * Paints one waveform in a fixed-size widget and turns mouse and key events into operations on an
 * editing session. Operations that change the model through the session run inside Call; the
 * outcome they return goes to Handle or Invalidate, which repaint what it names and run its
 * prompts. Changes made elsewhere arrive as observer notices: structural ones set Stale_, and
 * CatchUp then resets the session before its pointers are used again. BeginEdit and FinishEdit
 * take snapshots around an edit and push one undo command when they differ. Painting reads cached
 * band levels, which are recomputed at the next paint after their valid bit is cleared.
 */
#include "WformDisplayMgrFrame.h"

#include "CmdWformEdit.h"
#include "HintTime.h"
#include "StateEdit.h"
#include "TarvError.h"
#include "WformPaintParams.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>
#include <QUndoStack>

#include <algorithm>
#include <utility>
#include <vector>

namespace tarv {
namespace {

using G = TEditorGeometry;

// QRect counts its last pixel as part of the rectangle: Left 10 and Width 5 give left() 10 and
// right() 14. The one-pixel adjustments in the painters below depend on this.
QRect ToQRect(const TRect& r) {
    return {r.Left, r.Top, r.Width, r.Height};
}

QString Latin1(const std::string& s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

// The text is laid out at its first paint, with the painter's font: the editors of the hidden
// tabs do no text layout at start-up.
void SetStaticText(QStaticText& text, const std::string& s) {
    // PlainText keeps characters such as "<" as they are; by default QStaticText guesses whether a
    // text is rich text.
    text.setText(Latin1(s));
    text.setTextFormat(Qt::PlainText);
}

// A band row's rectangle with the decision pictures that reach one pixel below it.
QRect BandPaintRect(int band) {
    return ToQRect(G::BandRow(band)).adjusted(0, 0, 0, DecisionPtHeight - BandHeight + 1);
}

// A band row's label, left of the row.
QRect BandLabelRect(int band) {
    return {G::BandLabelX, BandTop(band), G::BandRowLeft - G::BandLabelX, BandHeight};
}

// The States row with the left IDLE marker and the panels, which are one pixel higher.
QRect StatesPaintRect() {
    return ToQRect(G::StatesRow).united(ToQRect(G::LeftIdleMarker)).adjusted(0, 0, 0, 1);
}

// The raster engine shares a fill of many lines out among its drawing threads, which costs far
// more than it saves on areas this small; tall areas are filled as a stack of short ones.
constexpr int FillStripHeight = 32;

// A rectangle 70 pixels high is filled as strips of 32, 32 and 6. bottom() is the last row inside
// the rectangle, hence the + 1 in the remaining height. An empty rectangle has bottom() above
// top(), so the loop does not run.
void FillInStrips(QPainter& p, const QRect& r, const QColor& colour) {
    for (int y = r.top(); y <= r.bottom(); y += FillStripHeight) {
        p.fillRect(QRect(r.left(), y, r.width(), std::min(FillStripHeight, r.bottom() + 1 - y)),
                   colour);
    }
}

// A sunken box: white inside, dark upper-left edges.
void PaintSunkenBox(QPainter& p, const QRect& r, const QColor& fill) {
    const TWformPaintParams& pp = TWformPaintParams::Get();
    p.fillRect(r, fill);
    p.setPen(pp.DarkGray);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    // Drawn second, so the two corners the edges share, top-right and bottom-left, end up white.
    p.setPen(pp.White);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

TPopupItem PopupItemOf(const TMenuItem& item) {
    TPopupItem out;
    out.Caption = std::string(item.Caption);
    out.Hint = std::string(item.Hint);
    out.Visible = item.Visible;
    out.Enabled = item.Enabled;
    // An item checked outside a radio group must be checkable as well, or its mark could not be
    // shown.
    out.Checkable = item.RadioGroup != 0 || item.Checked;
    out.Checked = item.Checked;
    out.RadioGroup = item.RadioGroup;
    return out;
}

// The sum over all bands, which FinishEdit compares before and after a drag to recognise one that
// ended in a delete.
std::size_t PointCount(const TWformSnapshot& snap) {
    std::size_t n = 0;
    for (int band = 0; band < BandCount; ++band) {
        n += snap.BandPoints(band).size();
    }
    return n;
}

// Whether two snapshots hold the same waveform as the file and the editor see it: name, states,
// each band's points and the Terminator. The order of equal positions in ActPts() is not part of
// it (a drag that went back leaves equal positions in another order).
bool SameStored(const TWformSnapshot& a, const TWformSnapshot& b) {
    if (a.Name() != b.Name() || a.States() != b.States() ||
        a.HasTerminator() != b.HasTerminator()) {
        return false;
    }
    for (int band = 0; band < BandCount; ++band) {
        if (a.BandPoints(band) != b.BandPoints(band)) {
            return false;
        }
    }
    return true;
}

} // namespace

// ---- Construction and binding ------------------------------------------------------------------

TWformDisplayMgrFrame::TWformDisplayMgrFrame(TDesignDoc& doc, int wformIndex, QWidget* parent)
    : QWidget(parent), Doc_(doc), WformIndex_(wformIndex) {
    setObjectName(QStringLiteral("WformDisplayMgrFrame%1").arg(wformIndex));
    setFixedSize(G::ClientWidth, G::ClientHeight);
    // Without tracking, Qt reports moves only while a button is held, and the read-outs in
    // mouseMoveEvent would not follow a hovering pointer.
    setMouseTracking(true);
    // A click gives the widget the keyboard focus, which keyPressEvent needs to see Escape during
    // a gesture.
    setFocusPolicy(Qt::ClickFocus);
    // Qt no longer erases the background, so paintEvent has to cover every dirty pixel itself; it
    // does so by filling the region before anything else is drawn.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setToolTipDuration(kHintShowMs); // the state panels' hints
    for (int band = 0; band < BandCount; ++band) {
        TWformBandRow& row = BandRows_[static_cast<std::size_t>(band)];
        row.Band_ = band;
        row.Label_ = G::DefaultBandLabel(band);
        SetStaticText(row.LabelText_, row.Label_);
    }
    SetBankLabel(BankCaption(0));
    try {
        Geometry_.SetClock(doc.ClockWord());
    } catch (const TTarvError&) {
        // No cycle times until a valid clock is set; ShowWform reports a bad one.
    }
    Doc_.BankMgr().SetWformObserver(WformIndex_, this);
}

TWformDisplayMgrFrame::~TWformDisplayMgrFrame() {
    // The bank manager would otherwise keep calling a destroyed widget. It must itself still exist
    // at this point, so the document has to outlive its editors.
    Doc_.BankMgr().SetWformObserver(WformIndex_, nullptr);
}

QSize TWformDisplayMgrFrame::sizeHint() const {
    return {G::ClientWidth, G::ClientHeight};
}

// Runs one session operation with InSession_ set, so that the observer notices it causes are
// ignored: its outcome already says what to repaint. The flag is cleared by a destructor and so
// also when f throws. Calls must not nest, because the inner one would clear the flag for the rest
// of the outer one. Dialogs are run outside Call, so that changes made while they are open are
// still noticed.
template <class F> TEditOutcome TWformDisplayMgrFrame::Call(F&& f) {
    InSession_ = true;
    struct TEnd {
        bool& Flag;
        ~TEnd() { Flag = false; }
    } end{InSession_};
    return std::forward<F>(f)();
}

void TWformDisplayMgrFrame::ShowWform() {
    // Comes first, while the session is still bound to the old waveform and can put a dragged
    // point back there.
    CancelGesture();
    TWform& wform = Doc_.BankMgr().CurrentWform(WformIndex_);
    // Kept for the undo commands: an edit belongs to the bank that was current at binding,
    // whichever bank is current later.
    BoundBank_ = Doc_.BankMgr().GetCurrentBank();
    // The rows the document showed the points of.
    SetBandRows(Doc_.BandRows(WformIndex_));
    EditOpen_ = false;
    Stale_ = false;
    Call([&] {
        Session_.Bind(&wform);
        return TEditOutcome{};
    });
    LevelsValid_ = 0;
    LevelErrorsShown_ = 0;
    IndicatorShown_ = false;
    DeltaT_.clear();
    MovingRect_ = {};
    update();
    // Comes last because it throws on an invalid clock word. By then the waveform is bound and the
    // caches are reset, so the exception leaves a usable editor behind.
    SetClock(Doc_.ClockWord());
}

// Afterwards Session_.Wform() is null: presses and menus return early, and the painters draw empty
// rows without levels, panels or points.
void TWformDisplayMgrFrame::HideWform() {
    CancelGesture();
    Call([&] {
        Session_.Bind(nullptr);
        return TEditOutcome{};
    });
    BoundBank_ = -1;
    EditOpen_ = false;
    Stale_ = false;
    LevelsValid_ = 0;
    IndicatorShown_ = false;
    DeltaT_.clear();
    MovingRect_ = {};
    update();
}

// Makes the session forget whatever it held of the old points, without putting anything back.
// Closing the edit matters too: Before_ describes a waveform that has since changed, so a later
// FinishEdit must not build a command from it. Reset's outcome can be dropped because the whole
// widget is repainted.
void TWformDisplayMgrFrame::WformReplaced() {
    Call([&] { return Session_.Reset(); });
    Stale_ = false;
    EditOpen_ = false;
    LevelsValid_ = 0;
    LevelErrorsShown_ = 0;
    // The read-outs spoke of points that may be gone.
    IndicatorShown_ = false;
    DeltaT_.clear();
    MovingRect_ = {};
    update();
}

// The observer notices only set Stale_, since a point being removed is still in the middle of its
// removal when they arrive. The real reset happens here, at the start of the mouse handlers and of
// paintEvent, and after the popup menu and the edit dialogs return.
void TWformDisplayMgrFrame::CatchUp() {
    if (Stale_) {
        WformReplaced();
    }
}

// ---- Settings
// ------------------------------------------------------------------------------------

void TWformDisplayMgrFrame::SetClock(std::uint32_t word) {
    // PaintReadouts writes the indicator in red while the clock is inverted, so a flip has to
    // repaint its box.
    const bool wasInverted = Geometry_.ClockInverted();
    Geometry_.SetClock(word);
    if (wasInverted != Geometry_.ClockInverted()) {
        update(ToQRect(G::Indicator));
    }
}

void TWformDisplayMgrFrame::ShowGraticule() {
    if (!GraticuleShown_) {
        GraticuleShown_ = true;
        update();
    }
}

void TWformDisplayMgrFrame::HideGraticule() {
    if (GraticuleShown_) {
        GraticuleShown_ = false;
        update();
    }
}

// Bit b of the mask stands for band b, so 0b101 shows bands 0 and 2; bits beyond the bands are
// dropped. Rows_ serves hit testing and painting here, while Shown_ repeats the same state in each
// row, so both have to change together.
void TWformDisplayMgrFrame::SetBandRows(TBandMask rows) {
    rows &= AllBandsMask;
    if (rows == Rows_) {
        return;
    }
    Rows_ = rows;
    for (TWformBandRow& row : BandRows_) {
        row.Shown_ = (rows & (1u << row.Band_)) != 0;
    }
    update();
}

// i counts from the first control band, not from band 0; an index outside 0 to CtrlBandCount - 1
// gives null.
const TWformBandRow* TWformDisplayMgrFrame::CtrlBandRow(int i) const {
    if (i < 0 || i >= CtrlBandCount) {
        return nullptr;
    }
    return &BandRows_[static_cast<std::size_t>(FirstCtrlBand + i)];
}

void TWformDisplayMgrFrame::SetBandLabel(int band, std::string text) {
    if (!IsValidBand(band)) {
        return;
    }
    TWformBandRow& row = BandRows_[static_cast<std::size_t>(band)];
    // The session gets its name first, because the next statement moves the text away.
    Session_.SetBandName(band, text);
    row.Label_ = std::move(text);
    SetStaticText(row.LabelText_, row.Label_);
    update(BandLabelRect(band));
}

void TWformDisplayMgrFrame::SetBankLabel(std::string text) {
    BankLabel_ = std::move(text);
    SetStaticText(BankLabelText_, BankLabel_);
    update(ToQRect(G::BankLabel));
}

QString TWformDisplayMgrFrame::IndicatorText() const {
    // The qualified name is needed: inside the class, plain IndicatorText would find this member
    // function.
    return IndicatorShown_ ? QString::fromLatin1(tarv::IndicatorText(IndicatorCycle_).c_str())
                           : QString();
}

// ---- Observer
// ------------------------------------------------------------------------------------

void TWformDisplayMgrFrame::ModelChangedElsewhere(const TWform& wform, bool structural) {
    // The widget's own operations are described by their outcomes, and a waveform other than the
    // bound one is not on show, so neither needs anything here.
    if (InSession_ || &wform != Session_.Wform()) {
        return;
    }
    if (structural) {
        // Points or panels came or went under the session: it may hold pointers to them.
        Stale_ = true;
        LevelsValid_ = 0;
    }
    update();
}

void TWformDisplayMgrFrame::OnActPtAdded(TWform& wform, TActPt& /*pt*/) {
    ModelChangedElsewhere(wform, true);
}

void TWformDisplayMgrFrame::OnActPtRemoving(TWform& wform, TActPt& /*pt*/) {
    ModelChangedElsewhere(wform, true);
}

void TWformDisplayMgrFrame::OnStatePanelAdded(TWform& wform, TStatePanel& /*panel*/) {
    ModelChangedElsewhere(wform, false);
}

void TWformDisplayMgrFrame::OnStatePanelRemoving(TWform& wform, TStatePanel& /*panel*/) {
    ModelChangedElsewhere(wform, false);
}

void TWformDisplayMgrFrame::OnStatesChanged(TWform& wform) {
    ModelChangedElsewhere(wform, false);
}

void TWformDisplayMgrFrame::OnBandChanged(TWform& wform, int band) {
    if (InSession_ || &wform != Session_.Wform() || !IsValidBand(band)) {
        return;
    }
    // Unlike the notices about points, this one leaves Stale_ alone: the row's levels are dropped
    // and its rectangle is repainted, while the session and a running gesture carry on.
    InvalidateBand(band);
}

// ---- Repainting what an outcome names
// ------------------------------------------------------------

void TWformDisplayMgrFrame::InvalidateBand(int band) {
    // Clears just this band's bit, so that Levels recomputes it at the next paint: with band 2,
    // 0b0111 becomes 0b0011. The cast is needed because ~ promotes the mask to int.
    LevelsValid_ &= static_cast<TBandMask>(~(1u << band));
    update(BandPaintRect(band));
}

void TWformDisplayMgrFrame::InvalidateAllRows() {
    LevelsValid_ = 0;
    // united() gives the bounding rectangle, so the rows between the Data band and the last band
    // are covered too.
    update(BandPaintRect(DataBand).united(BandPaintRect(BandCount - 1)));
}

// The point has already moved when this runs, so its former place is known only from MovingRect_.
// That place is repainted first, to erase the old picture, and then the new one. When no point is
// moving any more, MovingRect_ becomes null and just the old place is repainted.
void TWformDisplayMgrFrame::RepaintMovingPt() {
    if (!MovingRect_.isNull()) {
        update(MovingRect_);
    }
    const TActPt* moving = Session_.MovingPt();
    MovingRect_ = moving != nullptr ? ToQRect(G::PointRect(*moving)) : QRect();
    if (!MovingRect_.isNull()) {
        update(MovingRect_);
    }
}

void TWformDisplayMgrFrame::Invalidate(const TEditOutcome& out) {
    if (out.ModelChanged) {
        // Points may have gone from any row (a delete redraws no band, the IDLE rules act on
        // others).
        update(BandPaintRect(DataBand).united(BandPaintRect(BandCount - 1)));
    }
    // Only the bands named here lose their cached levels. The repaint for ModelChanged above keeps
    // them, so after a delete that redraws no band the point's picture goes while the row's level
    // lines stay as they were.
    for (int band = 0; band < BandCount; ++band) {
        if ((out.RedrawBands & (1u << band)) != 0) {
            InvalidateBand(band);
        }
    }
    if (out.StatesChanged || out.ModelChanged) {
        update(StatesPaintRect());
    }
    if (out.ClockMarksChanged) {
        update(ToQRect(G::ClockRow));
    }
    if (out.MovingPtChanged) {
        RepaintMovingPt();
    }
    ApplyReadout(out.Readout);
}

// Runs on every mouse move, so a box is repainted only when what it shows really changes. Keep
// leaves a read-out as it is, which is different from Hide.
void TWformDisplayMgrFrame::ApplyReadout(const TReadout& readout) {
    switch (readout.Indicator) {
    case TReadoutChange::Keep:
        break;
    case TReadoutChange::Show:
        if (!IndicatorShown_ || IndicatorCycle_ != readout.Cycle) {
            IndicatorShown_ = true;
            IndicatorCycle_ = readout.Cycle;
            update(ToQRect(G::Indicator));
        }
        break;
    case TReadoutChange::Hide:
        if (IndicatorShown_) {
            IndicatorShown_ = false;
            update(ToQRect(G::Indicator));
        }
        break;
    }
    switch (readout.DeltaT) {
    case TReadoutChange::Keep:
        break;
    case TReadoutChange::Show: {
        const QString text = QString::fromLatin1(Geometry_.DeltaTText(readout.DeltaTCycles));
        // The finished text is compared, not the number of cycles, so that the same distance under
        // another clock word still refreshes the box.
        if (text != DeltaT_) {
            DeltaT_ = text;
            update(ToQRect(G::DeltaTEdit));
        }
        break;
    }
    case TReadoutChange::Hide:
        if (!DeltaT_.isEmpty()) {
            DeltaT_.clear();
            update(ToQRect(G::DeltaTEdit));
        }
        break;
    }
}

// Repaints first, so that the view is up to date behind a modal prompt, then shows the prompts in
// order. An error dialog leaves the session waiting; its answer yields a new outcome, which may
// hold prompts of its own, so the loop goes on until an outcome asks no question. For example, an
// error dialog followed by a warning takes two rounds.
void TWformDisplayMgrFrame::Handle(TEditOutcome out) {
    for (;;) {
        Invalidate(out);
        bool pending = false;
        // Also the answer when no prompt handler is set: the session must get one, or
        // AnswerPending would stay true and block further presses.
        TErrAnswer answer = TErrAnswer::Delete;
        for (const TEditPrompt& prompt : out.Prompts) {
            switch (prompt.Kind) {
            case TEditPromptKind::Warning:
                if (Prompts_ != nullptr) {
                    Prompts_->ShowWarning(prompt.Text);
                }
                break;
            case TEditPromptKind::Message:
                if (Prompts_ != nullptr) {
                    Prompts_->ShowMessage(prompt.Text);
                }
                break;
            case TEditPromptKind::ErrorDialog:
                pending = true;
                if (Prompts_ != nullptr) {
                    answer = Prompts_->ShowActPtError(prompt.Text, prompt.UndoButton);
                }
                break;
            }
        }
        // Not opened while a question is unanswered, since the answer may delete the point. The
        // outcome of the answer can ask for the dialog again.
        if (out.DecisionDialogPt != nullptr && !pending) {
            EditDecision(*out.DecisionDialogPt);
        }
        if (!pending) {
            return;
        }
        out = Call([&] { return Session_.AnswerErrorDialog(answer); });
    }
}

// ---- Undo
// ----------------------------------------------------------------------------------------

void TWformDisplayMgrFrame::BeginEdit() {
    // Gives up an edit left open earlier. Without an undo stack or a waveform the flag stays
    // false, and the matching FinishEdit does nothing.
    EditOpen_ = false;
    if (UndoStack_ == nullptr || Session_.Wform() == nullptr) {
        return;
    }
    Before_.Take(*Session_.Wform());
    EditOpen_ = true;
}

void TWformDisplayMgrFrame::FinishEdit(const char* text) {
    if (!EditOpen_) {
        return;
    }
    EditOpen_ = false;
    // When the waveform was also changed elsewhere, the two snapshots would no longer enclose just
    // this edit, and undoing it would take back the other change as well.
    if (UndoStack_ == nullptr || Session_.Wform() == nullptr || Stale_) {
        return;
    }
    After_.Take(*Session_.Wform());
    // A drag back to its start or a cancelled dialog leaves equal snapshots and so no empty step
    // in the undo history.
    if (SameStored(After_, Before_)) {
        return;
    }
    // A drag that ended with the point deleted is a delete.
    if (text == MoveText && PointCount(After_) < PointCount(Before_)) {
        text = DeleteText;
    }
    // The stack takes ownership of the command, and push() calls its redo() at once, on a waveform
    // that already is in the state of After_.
    UndoStack_->push(new TCmdWformEdit(Doc_, BoundBank_, WformIndex_, Before_, After_,
                                       QString::fromLatin1(text)));
}

// ---- Mouse
// ---------------------------------------------------------------------------------------

void TWformDisplayMgrFrame::mousePressEvent(QMouseEvent* event) {
    CatchUp();
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        PressLeft(pos.x(), pos.y());
    }
    event->accept();
}

void TWformDisplayMgrFrame::PressLeft(int x, int y) {
    if (Session_.Wform() == nullptr || Session_.Placing() || Session_.Dragging() ||
        Session_.AnswerPending()) {
        return;
    }
    const THit hit = G::HitTest(Session_.Wform(), Rows_, GraticuleShown_, x, y);
    TEditOutcome out;
    // Taken before the session sees the press, so that Before_ holds the waveform as it was before
    // the gesture touched it.
    BeginEdit();
    if (hit.Kind == THitKind::Point && hit.Point != nullptr) {
        out = Call([&] { return Session_.PressPoint(*hit.Point); });
    } else if (hit.Kind == THitKind::BandRow) {
        out = Call([&] { return Session_.PressBand(hit.Index, x); });
    }
    // While the button is held Qt delivers every move and the release here (its implicit
    // grab); a gesture whose release never comes is cancelled on hide and deactivation.
    if (!Session_.Placing() && !Session_.Dragging()) {
        // A press that started no gesture has no release to finish it, so the edit is closed here
        // without a command.
        EditOpen_ = false;
    }
    Handle(std::move(out));
}

void TWformDisplayMgrFrame::mouseMoveEvent(QMouseEvent* event) {
    CatchUp();
    const QPoint pos = event->position().toPoint();
    if (Session_.Placing() || Session_.Dragging()) {
        // Goes to Invalidate and not to Handle, so no prompt or dialog opens in the middle of a
        // drag. Only x counts: a point stays in its band whatever the pointer's height.
        Invalidate(Call([&] { return Session_.Move(pos.x()); }));
        return;
    }
    const THit hit = G::HitTest(Session_.Wform(), Rows_, GraticuleShown_, pos.x(), pos.y());
    ApplyReadout(G::At(hit, Session_.Wform(), pos.x()));
}

void TWformDisplayMgrFrame::mouseReleaseEvent(QMouseEvent* event) {
    CatchUp();
    const QPoint pos = event->position().toPoint();
    // A left release ends a running gesture. With no gesture it falls through to the last branch,
    // where a release over a state panel opens the panel's dialog. A right release during a
    // gesture is turned away inside ReleaseRight.
    if (event->button() == Qt::LeftButton && (Session_.Placing() || Session_.Dragging())) {
        ReleaseLeft(pos.x());
    } else if (event->button() == Qt::RightButton) {
        ReleaseRight(pos.x(), pos.y(), event->globalPosition().toPoint());
    } else if (!Session_.Placing() && !Session_.Dragging()) {
        const THit hit = G::HitTest(Session_.Wform(), Rows_, GraticuleShown_, pos.x(), pos.y());
        if (hit.Kind == THitKind::StatePanel) {
            ReleaseOverPanel(pos.x());
        }
    }
    event->accept();
}

void TWformDisplayMgrFrame::ReleaseLeft(int x) {
    // Read before Release, which ends the gesture and with it the answer to this question.
    const bool placing = Session_.Placing();
    // Handle also runs the error dialog and applies its answer, so FinishEdit has to come after
    // it: the gesture and the correction then form one undo step.
    Handle(Call([&] { return Session_.Release(x); }));
    FinishEdit(placing ? PlaceText : MoveText);
}

void TWformDisplayMgrFrame::ReleaseRight(int x, int y, QPoint globalPos) {
    if (Session_.Wform() == nullptr || Session_.Placing() || Session_.Dragging() ||
        Session_.AnswerPending()) {
        return;
    }
    const THit hit = G::HitTest(Session_.Wform(), Rows_, GraticuleShown_, x, y);
    std::optional<TWformMenu> menu;
    if (hit.Kind == THitKind::Point && hit.Point != nullptr) {
        if (TStatusActPt* decision = hit.Point->AsStatus()) {
            Session_.SetMenuPt(decision);
        }
        menu = OpenActPtMenu(*Session_.Wform(), *hit.Point, Flags_);
    } else if (hit.Kind == THitKind::BandRow) {
        // Has to precede OpenBandRowMenu, which picks the target point from the session's last
        // right click.
        Session_.SetRightClickAt(x);
        menu = OpenBandRowMenu(Session_, hit.Index, Flags_);
    } else if (hit.Kind == THitKind::StatePanel) {
        ReleaseOverPanel(x);
        return;
    }
    if (menu) {
        RunMenu(*menu, globalPos);
    }
}

// Shows the menu and runs the item chosen. The menu is taken by value because shown refers to the
// items stored in it, and these must last until the popup has closed.
void TWformDisplayMgrFrame::RunMenu(TWformMenu menu, QPoint globalPos) {
    if (Prompts_ == nullptr) {
        return;
    }
    std::array<TPopupItem, TWformMenu::MaxItems> items;
    const std::span<const TMenuItem> shown = menu.Items();
    // Hidden items are passed on too, so the index the popup returns is also the index in shown:
    // an answer of 3 means shown[3], even if item 1 is invisible.
    for (std::size_t k = 0; k < shown.size(); ++k) {
        items[k] = PopupItemOf(shown[k]);
    }
    const std::optional<std::size_t> chosen = Prompts_->PopupMenu(
        std::span<const TPopupItem>(items.data(), shown.size()), {globalPos.x(), globalPos.y()});
    // A waveform replaced while the menu was up no longer holds its target.
    const bool replaced = Stale_;
    CatchUp();
    if (!chosen || replaced || *chosen >= shown.size() || Session_.Wform() == nullptr) {
        return;
    }
    const TMenuItemId id = shown[*chosen].Id;
    // Taken only after the popup has closed, so that a change made elsewhere in the meantime does
    // not count as part of this edit.
    BeginEdit();
    const TEditOutcome out = Call([&] { return RunMenuItem(Session_, menu, id); });
    const bool editing = out.DecisionDialogPt != nullptr;
    const bool deleting = id == TMenuItemId::DataDelete || id == TMenuItemId::CtrlDelete ||
                          id == TMenuItemId::AddrDelete || id == TMenuItemId::StatusDelete;
    // For "&Edit..." this call opens the decision dialog and stores its values, so these too fall
    // between BeginEdit and FinishEdit and become one command.
    Handle(out);
    FinishEdit(editing ? EditDecisionText : (deleting ? DeleteText : ChangeText));
}

// Lets the user edit a copy of the point's values; the point itself is written only by Store,
// after the dialog was accepted. The undo step is the caller's business: nothing is recorded
// unless an edit is open around this call.
void TWformDisplayMgrFrame::EditDecision(TStatusActPt& pt) {
    if (Prompts_ == nullptr) {
        return;
    }
    const TRdyLinesConfig& rdy = Doc_.Config().Rdy();
    TStatSpecEdit edit;
    edit.SetTermLists(rdy);
    edit.Show(pt, rdy);
    // The Status row's place in the editor, taken as a place on the screen: the dialog opens
    // there wherever the main window stands.
    const TScreenPos at{G::DecisionDialogAt.X, G::DecisionDialogAt.Y};
    const std::optional<TStatSpecValues> values = Prompts_->EditDecision(edit, at);
    // A waveform replaced while the dialog was up no longer holds the point.
    const bool replaced = Stale_;
    CatchUp();
    if (!values || replaced) {
        return;
    }
    edit.Values = *values;
    if (edit.Store(pt, rdy)) {
        update(ToQRect(G::PointRect(pt)));
    }
}

void TWformDisplayMgrFrame::ReleaseOverPanel(int x) {
    TWform* wform = Session_.Wform();
    if (wform == nullptr || Prompts_ == nullptr) {
        return;
    }
    const TStatePanel* panel = G::PanelAt(*wform, x);
    if (panel == nullptr) {
        return;
    }
    const auto& states = wform->States();
    // The dialog data is opened by index, while the hit gives a pointer, so the panel's position
    // is looked up by address.
    const auto it = std::find_if(states.begin(), states.end(),
                                 [panel](const auto& p) { return p.get() == panel; });
    const std::optional<TStatePropsEdit> edit =
        TStatePropsEdit::Open(*wform, static_cast<int>(it - states.begin()));
    if (!edit) {
        return; // IDLE
    }
    const std::optional<TStatePropsEdit> result = Prompts_->EditStateProps(*edit, Doc_.Config());
    CatchUp();
    // The editor may have been hidden or bound to another waveform while the dialog was open; the
    // answer is then dropped. The old pointer is only compared here, not followed.
    if (!result || Session_.Wform() != wform) {
        return;
    }
    BeginEdit();
    const TStatePropsOutcome done = result->Accept(*wform);
    if (done.Applied) {
        update(StatesPaintRect());
    }
    // If Accept changed nothing, the snapshots are equal and no command is pushed.
    FinishEdit(EditStateText);
}

void TWformDisplayMgrFrame::CancelGesture() {
    if (Stale_) {
        // The points the gesture held may be gone: forget it instead of putting anything back.
        WformReplaced();
        return;
    }
    // While the error dialog waits, its answer ends the gesture (the dialog itself takes the
    // window's activation) and the edit stays open for its command.
    if (Session_.AnswerPending() || (!Session_.Placing() && !Session_.Dragging())) {
        return;
    }
    Invalidate(Call([&] { return Session_.CancelGesture(); }));
    // The gesture was taken back, so its edit closes without a command.
    EditOpen_ = false;
}

void TWformDisplayMgrFrame::keyPressEvent(QKeyEvent* event) {
    // Escape is consumed only while it has a gesture to cancel; otherwise the base class lets it
    // go on to the parent widget.
    if (event->key() == Qt::Key_Escape && (Session_.Placing() || Session_.Dragging())) {
        CancelGesture();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TWformDisplayMgrFrame::leaveEvent(QEvent* event) {
    // The pointer left for another widget: the read-outs go as over the background. A gesture
    // keeps them, the pointer is still the point's.
    if (!Session_.Placing() && !Session_.Dragging()) {
        TReadout gone;
        gone.Indicator = TReadoutChange::Hide;
        gone.DeltaT = TReadoutChange::Hide;
        ApplyReadout(gone);
    }
    QWidget::leaveEvent(event);
}

void TWformDisplayMgrFrame::hideEvent(QHideEvent* event) {
    CancelGesture();
    QWidget::hideEvent(event);
}

void TWformDisplayMgrFrame::changeEvent(QEvent* event) {
    // The event comes when the window gains activation as well, hence the second test.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        CancelGesture(); // the pointer went to another window: no release will come
    }
    QWidget::changeEvent(event);
}

bool TWformDisplayMgrFrame::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const THit hit =
            G::HitTest(Session_.Wform(), Rows_, GraticuleShown_, help->pos().x(), help->pos().y());
        if (hit.Kind == THitKind::StatePanel && hit.Panel != nullptr && !Stale_ &&
            !hit.Panel->Hint.empty()) {
            // The rectangle makes Qt hide the hint once the pointer leaves the panel, even when it
            // is still inside this widget.
            QToolTip::showText(help->globalPos(), Latin1(hit.Panel->Hint), this,
                               ToQRect(G::PanelRect(*hit.Panel)), toolTipDuration());
        } else {
            // A hint still on show belongs to a panel the pointer has left. The ignored event is
            // passed on to the parent widget.
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

// ---- Painting
// ------------------------------------------------------------------------------------

const TBandLevels& TWformDisplayMgrFrame::Levels(int band) {
    // Levels are computed when a paint first needs them and kept until the band's bit in
    // LevelsValid_ is cleared, so uncovering part of the window costs no new calculation. Without
    // a waveform the entry is emptied, so that no segments of an earlier one remain.
    TBandLevels& levels = Levels_[static_cast<std::size_t>(band)];
    const TBandMask bit = static_cast<TBandMask>(1u << band);
    if ((LevelsValid_ & bit) == 0) {
        if (Session_.Wform() != nullptr) {
            BandLevels(Session_.Wform()->Band(band), levels);
        } else {
            levels.Segments.clear();
            levels.Error = nullptr;
        }
        LevelsValid_ |= bit;
        if (levels.Error != nullptr) {
            ReportLevelError(band, levels.Error);
        }
    }
    return levels;
}

void TWformDisplayMgrFrame::ReportLevelError(int band, const char* error) {
    // An error is shown once per band, not at each paint or change. ShowWform and WformReplaced
    // clear the bits, after which it may be shown again.
    const TBandMask bit = static_cast<TBandMask>(1u << band);
    if ((LevelErrorsShown_ & bit) != 0) {
        return;
    }
    LevelErrorsShown_ |= bit;
    // Never a modal box inside a paint: the message is shown once the paint is over.
    QPointer<TWformDisplayMgrFrame> self(this);
    // The queued call runs after this function has returned, so it carries its own copy of the
    // text, and a guarded pointer in case the widget has been destroyed by then.
    const std::string text = error;
    QMetaObject::invokeMethod(
        this,
        [self, text] {
            if (self && self->Prompts_ != nullptr) {
                self->Prompts_->ShowError(text);
            }
        },
        Qt::QueuedConnection);
}

void TWformDisplayMgrFrame::paintEvent(QPaintEvent* event) {
    CatchUp();
    const TWformPaintParams& pp = TWformPaintParams::Get();
    // Qt clips the painter to this region. The intersects() tests in the painters therefore only
    // save work, and a painter may redraw a whole row for a small dirty part.
    const QRegion& dirty = event->region();
    QPainter p(this);
    for (const QRect& r : dirty) {
        FillInStrips(p, r, pp.ButtonFace);
    }
    PaintClockRow(p, dirty);
    PaintGraticule(p, dirty);
    PaintStatesRow(p, dirty);
    for (int band = 0; band < BandCount; ++band) {
        if ((Rows_ & (1u << band)) != 0) {
            PaintBandRow(p, band, dirty);
        }
    }
    // Comes after all rows, because a decision picture reaches below its own row and the fill of
    // the next one would cut it off.
    PaintPoints(p, dirty);
    PaintReadouts(p, dirty);
    PaintSettingsStrip(p, dirty);
}

void TWformDisplayMgrFrame::PaintClockRow(QPainter& p, const QRegion& dirty) const {
    if (!dirty.intersects(ToQRect(G::ClockRow))) {
        return;
    }
    const TWformPaintParams& pp = TWformPaintParams::Get();
    const TClockMarks& marks = Session_.ClockMarks();
    for (int cell = 0; cell < CycleCount; ++cell) {
        const TRect r = G::ClockCell(cell);
        if (!dirty.intersects(ToQRect(r).adjusted(0, 0, 1, 0))) {
            continue;
        }
        if (marks.Marked(cell)) {
            const auto& m = G::MarkedCell;
            p.setPen(pp.MarkedClockPen);
            p.drawLine(r.Left + m[0].X, r.Top + m[0].Y, r.Left + m[1].X, r.Top + m[1].Y);
            p.setPen(pp.ClockPen);
            p.drawLine(r.Left + m[1].X, r.Top + m[1].Y, r.Left + m[2].X, r.Top + m[2].Y);
            continue;
        }
        const auto& c = G::ClockPulse;
        // ClockPulse must not have more points than this array holds. The last cell draws only
        // four of them and so omits the final stroke.
        QPoint line[5];
        for (std::size_t k = 0; k < c.size(); ++k) {
            line[k] = QPoint(r.Left + c[k].X, r.Top + c[k].Y);
        }
        p.setPen(pp.ClockPen);
        p.drawPolyline(line, cell == CycleCount - 1 ? 4 : 5);
    }
}

void TWformDisplayMgrFrame::PaintGraticule(QPainter& p, const QRegion& dirty) const {
    if (!GraticuleShown_) {
        return;
    }
    const TWformPaintParams& pp = TWformPaintParams::Get();
    // Only the dotted lines: the column's face is the editor's background. Drawn in short
    // pieces, as the fills are.
    const int height = pp.GraticuleColumn.height();
    for (int column = 0; column < CycleCount; ++column) {
        const QRect r = ToQRect(G::Graticule(column));
        if (!dirty.intersects(r)) {
            continue;
        }
        const int x = GraticuleLineX(column);
        // y also serves as the offset into the pixmap, so the dots run on unbroken from piece to
        // piece: a column of 100 pixels is copied as 32, 32, 32 and 4.
        for (int y = 0; y < height; y += FillStripHeight) {
            const int h = std::min(FillStripHeight, height - y);
            if (dirty.intersects(QRect(x, r.top() + y, 1, h))) {
                p.drawPixmap(x, r.top() + y, pp.GraticuleColumn, GraticuleLineOffset, y, 1, h);
            }
        }
    }
}

void TWformDisplayMgrFrame::PaintStatesRow(QPainter& p, const QRegion& dirty) const {
    const TWformPaintParams& pp = TWformPaintParams::Get();
    if (dirty.intersects(QRect(0, StatesRowTop, G::LeftIdleMarker.Left, StatesRowHeight))) {
        p.setFont(pp.LabelFont);
        p.setPen(pp.Black);
        p.drawStaticText(G::StatesLabel.X, G::StatesLabel.Y + 1, pp.StatesLabel);
    }
    if (!dirty.intersects(StatesPaintRect())) {
        return;
    }

    const QRect row = ToQRect(G::StatesRow);
    p.fillRect(row, pp.ButtonFace);
    p.setPen(pp.FramePen);
    // With a one-pixel pen drawRect covers one pixel more than the width and height given, so a
    // 100-pixel row is passed as 99 to keep the frame inside it.
    p.drawRect(row.adjusted(0, 0, -1, -1));
    p.fillRect(ToQRect(G::LeftIdleMarker), pp.Colour(TEditorColour::SkyBlue));

    const TWform* wform = Session_.Wform();
    // The empty row above is still drawn, so that no old picture remains on the screen.
    if (wform == nullptr || Stale_) {
        return;
    }
    const auto& states = wform->States();
    for (std::size_t k = 0; k < states.size(); ++k) {
        const TStatePanel& panel = *states[k];
        const QRect r = ToQRect(G::PanelRect(panel));
        if (!dirty.intersects(r) || r.isEmpty()) {
            continue;
        }
        p.fillRect(r, pp.Colour(StatePanelColour(*wform, k)));
        p.setPen(pp.DarkGray);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(pp.Black);
        // Known captions come already laid out and only need centring: in a panel 60 wide, a
        // caption 41 wide starts 9.5 pixels from the left edge. Any other caption is laid out by
        // drawText at each paint.
        if (const QStaticText* caption = pp.StateCaption(panel.Caption)) {
            const QSizeF size = caption->size();
            p.drawStaticText(QPointF(r.left() + (r.width() - size.width()) / 2.0,
                                     r.top() + (r.height() - size.height()) / 2.0),
                             *caption);
        } else {
            p.drawText(r, Qt::AlignCenter, Latin1(panel.Caption));
        }
    }
}

void TWformDisplayMgrFrame::PaintBandRow(QPainter& p, int band, const QRegion& dirty) {
    const TWformPaintParams& pp = TWformPaintParams::Get();
    const TWformBandRow& info = BandRows_[static_cast<std::size_t>(band)];
    const QRect row = ToQRect(G::BandRow(band));

    if (dirty.intersects(BandLabelRect(band))) {
        p.setFont(pp.LabelFont);
        p.setPen(pp.Black);
        p.drawStaticText(G::BandLabelX, row.top() + 1, info.LabelText_);
    }
    if (!dirty.intersects(BandPaintRect(band))) {
        return;
    }

    p.fillRect(row, pp.Colour(BandRowColour(band)));
    p.setPen(pp.FramePen);
    p.drawRect(row.adjusted(0, 0, -1, -1));
    if (IsCtrlBand(band)) {
        p.fillRect(row.left(), row.bottom() - G::CtrlBaseLineWidth + 1, row.width(),
                   G::CtrlBaseLineWidth, pp.Colour(TEditorColour::Blue));
    }
    if (Session_.Wform() == nullptr || Stale_) {
        return;
    }
    for (const TLevelSegment& s : Levels(band).Segments) {
        const int width = s.X1 - s.X0;
        if (width <= 0) {
            continue;
        }
        // Y is the top edge of a bar but the centre of the other shapes: with Y 10 and Thickness 3
        // those start at 9 and cover 9 to 11. X0 and Y count from the row's corner, and X1 is the
        // first column no longer filled.
        const int top = s.Shape == TLevelShape::Bar ? s.Y : s.Y - s.Thickness / 2;
        p.fillRect(QRect(row.left() + s.X0, row.top() + top, width, s.Thickness),
                   pp.Colour(s.Colour));
    }
}

void TWformDisplayMgrFrame::PaintPoints(QPainter& p, const QRegion& dirty) const {
    const TWform* wform = Session_.Wform();
    if (wform == nullptr || Stale_) {
        return;
    }
    const TWformPaintParams& pp = TWformPaintParams::Get();
    const TActPt* moving = Session_.MovingPt();
    const TActPt* hidden = Session_.HiddenPt();
    for (int band = 0; band < BandCount; ++band) {
        if ((Rows_ & (1u << band)) == 0 || !dirty.intersects(BandPaintRect(band))) {
            continue;
        }
        for (const auto& pt : wform->Band(band).ActPts()) {
            if (pt.get() == hidden || !G::PointShown(*pt, Rows_)) {
                continue;
            }
            const QRect r = ToQRect(G::PointRect(*pt));
            if (dirty.intersects(r)) {
                p.drawPixmap(r.topLeft(), pp.Picture(PointPicture(*pt, pt.get() == moving)));
            }
        }
    }
    // The point being placed is not in the waveform yet.
    if (const TActPt* placed = Session_.NewPt();
        placed != nullptr && placed == moving && (Rows_ & (1u << placed->BandIndex())) != 0) {
        // Drawn after the stored points, so it lies on top of any it passes over.
        const QRect r = ToQRect(G::PointRect(*placed));
        if (dirty.intersects(r)) {
            p.drawPixmap(r.topLeft(), pp.Picture(PointPicture(*placed, true)));
        }
    }
}

void TWformDisplayMgrFrame::PaintReadouts(QPainter& p, const QRegion& dirty) const {
    const TWformPaintParams& pp = TWformPaintParams::Get();
    const QRect indicator = ToQRect(G::Indicator);
    if (IndicatorShown_ && dirty.intersects(indicator)) {
        PaintSunkenBox(p, indicator, pp.ButtonFace);
        p.setFont(pp.LabelFont);
        p.setPen(Geometry_.ClockInverted() ? pp.Red : pp.Black);
        p.drawText(indicator, Qt::AlignCenter, IndicatorText());
    }
}

void TWformDisplayMgrFrame::PaintSettingsStrip(QPainter& p, const QRegion& dirty) const {
    const QRect strip = ToQRect(G::SettingsStrip);
    if (!dirty.intersects(strip)) {
        return;
    }
    const TWformPaintParams& pp = TWformPaintParams::Get();
    // Light above and left, dark below and right: the strip looks raised, the reverse of
    // PaintSunkenBox.
    p.setPen(pp.White);
    p.drawLine(strip.topLeft(), strip.topRight());
    p.drawLine(strip.topLeft(), strip.bottomLeft());
    p.setPen(pp.DarkGray);
    p.drawLine(strip.bottomLeft(), strip.bottomRight());
    p.drawLine(strip.topRight(), strip.bottomRight());

    // The Delta T group and its read-only box.
    const QRect group = ToQRect(G::DeltaTGroup);
    p.setPen(pp.DarkGray);
    // The frame's top line is 6 pixels lower than the group, so that it runs behind the title; the
    // fill that follows erases the part of the line under the text.
    p.drawRect(group.adjusted(0, 6, -1, -1));
    p.setFont(pp.LabelFont);
    const QSizeF title = pp.DeltaTTitle.size();
    p.fillRect(QRectF(group.left() + 6, group.top(), title.width(), title.height()), pp.ButtonFace);
    p.setPen(pp.Black);
    p.drawStaticText(group.left() + 6, group.top(), pp.DeltaTTitle);
    const QRect edit = ToQRect(G::DeltaTEdit);
    PaintSunkenBox(p, edit, pp.White);
    if (!DeltaT_.isEmpty()) {
        p.setPen(pp.Black);
        p.drawText(edit.adjusted(3, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, DeltaT_);
    }

    p.setFont(pp.BoldFont);
    p.setPen(pp.Black);
    // The label is painted with the strip, so its rectangle has to touch the strip: otherwise the
    // early return above would skip it when SetBankLabel asks for its repaint.
    const QRect bank = ToQRect(G::BankLabel);
    p.drawStaticText(bank.left(), bank.top() + 1, BankLabelText_);
}

} // namespace tarv
