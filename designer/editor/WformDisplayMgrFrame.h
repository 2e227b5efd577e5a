#pragma once

#include "BandLevels.h"
#include "DesignDoc.h"
#include "EditorGeometry.h"
#include "UserPrompts.h"
#include "WformEditSession.h"
#include "WformMenus.h"
#include "WformObserver.h"
#include "WformSnapshot.h"

#include <QRect>
#include <QRegion>
#include <QStaticText>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <span>
#include <string>

class QUndoStack;

namespace tarv {

// One band row of an editor: which band it shows, where, whether it is shown and its label.
class TWformBandRow {
public:
    int Band() const { return Band_; }
    TRect Rect() const { return TEditorGeometry::BandRow(Band_); }
    bool Shown() const { return Shown_; }
    const std::string& Label() const { return Label_; }

private:
    friend class TWformDisplayMgrFrame;

    int Band_ = 0;
    bool Shown_ = true;
    std::string Label_;
    QStaticText LabelText_;
};

// The waveform editor of one waveform tab: a single widget that paints the clock row, the
// graticule, the States row, the band rows with their level lines and points, the cycle-number
// indicator, the Delta T box and the bank label from the model, and turns the mouse into calls of
// the editing session. Every question goes through the prompts; every completed edit becomes one
// undo command on the stack it was given. Editor pixels are widget pixels: nothing is scaled.
//
// The frame observes waveform `wformIndex` of every bank; the document must outlive it.
class TWformDisplayMgrFrame : public QWidget, private TWformObserver {
    Q_OBJECT

public:
    // Undo texts of the edits.
    static constexpr const char* PlaceText = "Place Action Point";
    static constexpr const char* MoveText = "Move Action Point";
    static constexpr const char* DeleteText = "Delete Action Point";
    static constexpr const char* ChangeText = "Change Action Point";
    static constexpr const char* EditDecisionText = "Edit Decision Point";
    static constexpr const char* EditStateText = "Edit State Properties";

    TWformDisplayMgrFrame(TDesignDoc& doc, int wformIndex, QWidget* parent = nullptr);
    ~TWformDisplayMgrFrame() override;

    // The questions of the editor (warnings, the error dialog, menus, the state dialogs). Without
    // prompts warnings are skipped, menus do not open and the error dialog counts as Delete.
    void SetPrompts(TUserPrompts* prompts) { Prompts_ = prompts; }
    // Where completed edits go; none: no undo.
    void SetUndoStack(QUndoStack* stack) { UndoStack_ = stack; }

    int WformIndex() const { return WformIndex_; }
    // The waveform shown; null while none is.
    TWform* Wform() const { return Session_.Wform(); }
    int BoundBank() const { return BoundBank_; }

    // Binds the editor to waveform WformIndex() of the document's current bank (a gesture on the
    // waveform shown before is cancelled first), takes the document's band rows and clock and
    // repaints. The document has already prepared the waveform for showing.
    void ShowWform();
    // Shows no waveform.
    void HideWform();
    // The model was replaced under the editor (undo or redo, Clear, Copy): the gesture, its
    // pending answer, the menu point and the read-outs are forgotten, the clock row re-marked,
    // all repainted.
    void WformReplaced();

    // The clock word: bits 16..31 MHz, bits 8..15 non-zero when inverted. Throws TTarvError
    // "Clk Frequency Out of Range." for a frequency outside 5..48, changing nothing.
    void SetClock(std::uint32_t word);
    void SetRyn2(bool on) { Flags_.Ryn2 = on; }
    bool Ryn2() const { return Flags_.Ryn2; }
    void SetTristatable(bool on) { Flags_.Tristatable = on; }
    bool Tristatable() const { return Flags_.Tristatable; }

    void ShowGraticule();
    void HideGraticule();
    bool GraticuleShown() const { return GraticuleShown_; }

    // The band rows shown (bit i = band i); points of hidden rows are neither drawn nor hit.
    void SetBandRows(TBandMask rows);
    TBandMask BandRows() const { return Rows_; }
    // The band rows, in the order Data, Addr, Status, Ctrl0..Ctrl5.
    std::span<const TWformBandRow, BandCount> BandRowList() const { return BandRows_; }
    const TWformBandRow& DataBandRow() const { return BandRows_[DataBand]; }
    const TWformBandRow& AddrBandRow() const { return BandRows_[AddrBand]; }
    const TWformBandRow& StatusBandRow() const { return BandRows_[StatusBand]; }
    // Control band row `i` (0..5); null for any other i.
    const TWformBandRow* CtrlBandRow(int i) const;
    // The label of a band row (the configured CTL name of a control row); messages quote it.
    void SetBandLabel(int band, std::string text);
    void SetBankLabel(std::string text);
    const std::string& BankLabel() const { return BankLabel_; }

    // What the read-outs show: the indicator's text (empty while hidden) and the Delta T box.
    QString IndicatorText() const;
    const QString& DeltaTText() const { return DeltaT_; }
    const TEditorGeometry& Geometry() const { return Geometry_; }
    const TWformEditSession& Session() const { return Session_; }

    // Cancels a placing or a drag in progress (the model is as before its press).
    void CancelGesture();

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // TWformObserver: changes the model makes outside the editor's own calls.
    void OnActPtAdded(TWform& wform, TActPt& pt) override;
    void OnActPtRemoving(TWform& wform, TActPt& pt) override;
    void OnStatePanelAdded(TWform& wform, TStatePanel& panel) override;
    void OnStatePanelRemoving(TWform& wform, TStatePanel& panel) override;
    void OnStatesChanged(TWform& wform) override;
    void OnBandChanged(TWform& wform, int band) override;
    // A change from elsewhere to the waveform shown.
    void ModelChangedElsewhere(const TWform& wform, bool structural);
    // Brings the editor in step after such a change, before it paints or handles input.
    void CatchUp();

    // Shows an outcome: the regions it names repainted, the read-outs, its prompts in order
    // (the error dialog's answer goes back to the session) and the decision dialog it asks for.
    void Handle(TEditOutcome out);
    void Invalidate(const TEditOutcome& out);
    void ApplyReadout(const TReadout& readout);
    void RepaintMovingPt();
    void InvalidateBand(int band);
    void InvalidateAllRows();
    // Runs a call into the session with the observer callbacks it causes taken as its own.
    template <class F> TEditOutcome Call(F&& f);

    void PressLeft(int x, int y);
    void ReleaseLeft(int x);
    void ReleaseRight(int x, int y, QPoint globalPos);
    void ReleaseOverPanel(int x);
    void RunMenu(TWformMenu menu, QPoint globalPos);
    // The decision point dialog for `pt`; stores the values on OK.
    void EditDecision(TStatusActPt& pt);

    // Undo: the waveform as an edit starts, and the command once it is complete.
    void BeginEdit();
    void FinishEdit(const char* text);

    // The level lines of a band, computed when the band was last redrawn.
    const TBandLevels& Levels(int band);
    void ReportLevelError(int band, const char* error);

    void PaintClockRow(QPainter& p, const QRegion& dirty) const;
    void PaintGraticule(QPainter& p, const QRegion& dirty) const;
    void PaintStatesRow(QPainter& p, const QRegion& dirty) const;
    void PaintBandRow(QPainter& p, int band, const QRegion& dirty);
    void PaintPoints(QPainter& p, const QRegion& dirty) const;
    void PaintReadouts(QPainter& p, const QRegion& dirty) const;
    void PaintSettingsStrip(QPainter& p, const QRegion& dirty) const;

    TDesignDoc& Doc_;
    const int WformIndex_;
    int BoundBank_ = -1;
    TUserPrompts* Prompts_ = nullptr;
    QUndoStack* UndoStack_ = nullptr;

    TEditorGeometry Geometry_;
    TWformEditSession Session_;
    TMenuFlags Flags_;
    bool GraticuleShown_ = true;
    TBandMask Rows_ = AllBandsMask;
    std::array<TWformBandRow, BandCount> BandRows_;
    std::string BankLabel_;
    QStaticText BankLabelText_;

    // Level lines per band, valid until the band is redrawn again.
    std::array<TBandLevels, BandCount> Levels_;
    TBandMask LevelsValid_ = 0;
    TBandMask LevelErrorsShown_ = 0;

    // Read-outs.
    bool IndicatorShown_ = false;
    int IndicatorCycle_ = 0;
    QString DeltaT_;
    QRect MovingRect_; // where the moving point was last drawn

    // Undo.
    TWformSnapshot Before_;
    TWformSnapshot After_;
    bool EditOpen_ = false;

    // The session is running a call: observer callbacks are its own.
    bool InSession_ = false;
    // The model was changed under the editor: reset before the next paint or input.
    bool Stale_ = false;
};

} // namespace tarv
