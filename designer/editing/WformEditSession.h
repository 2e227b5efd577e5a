#pragma once

#include "BandLevels.h"
#include "ClockMarks.h"
#include "EditorGeometry.h"
#include "Wform.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarv {

// What the editor has to show after an edit, in order.
enum class TEditPromptKind : std::uint8_t {
    Warning,     // warning box with OK and Cancel; the answer changes nothing
    Message,     // plain message box (internal guards, a point missing from its band)
    ErrorDialog, // the action-point error dialog "Error"; its answer goes to AnswerErrorDialog
};

struct TEditPrompt {
    TEditPromptKind Kind = TEditPromptKind::Message;
    std::string Text;
    // ErrorDialog only: "Undo (Restore Action Point Location)" is shown beside "Delete Action
    // Point".
    bool UndoButton = false;

    bool operator==(const TEditPrompt&) const = default;
};

// The buttons of the error dialog: Undo (result Cancel) and Delete (result Abort). Closing the
// dialog any other way counts as Delete.
enum class TErrAnswer : std::uint8_t { Undo, Delete };

// The result of one edit call: what to show, what changed, and what to open next. A plain value;
// pointers in it are valid until the next change of the waveform.
struct TEditOutcome {
    // Shown in order. An ErrorDialog is always the last one: the edit waits for its answer
    // (AnswerErrorDialog) before it goes on.
    std::vector<TEditPrompt> Prompts;

    TBandMask RedrawBands = 0;      // bands whose level lines or points changed
    bool StatesChanged = false;     // the states were derived again
    bool ClockMarksChanged = false; // some clock cell was marked or unmarked
    bool ModelChanged = false;      // a point or a state record of the waveform changed
    bool MovingPtChanged = false;   // the point being placed or dragged appeared, moved or went

    // The cycle-number indicator and the Delta T box.
    TReadout Readout;

    // Open the decision point dialog for this point (a decision point was just placed).
    TStatusActPt* DecisionDialogPt = nullptr;

    bool ErrorDialogPending() const {
        return !Prompts.empty() && Prompts.back().Kind == TEditPromptKind::ErrorDialog;
    }

    // Appends what a later step of the same edit did.
    void Append(TEditOutcome&& later);
};

// The editing rules of one waveform editor: placing a new point on a band row, dragging a point to
// another column, deleting a point, and the clock-cell marks. The editor turns mouse events into
// editor-pixel x and the band or point under the pointer, calls these, shows the outcome and
// repaints. Nothing here talks to a GUI.
//
// Placing and dragging are gestures: a press starts one, moves follow the pointer, the release
// ends it (possibly waiting for the error dialog's answer). While a gesture runs, or an answer is
// pending, other presses are ignored. The point being placed belongs to the session until the
// release adds it to the waveform; the editor draws it from MovingPt().
class TWformEditSession {
public:
    static constexpr const char* TooManyStates = "Too Many States.";
    static constexpr const char* CannotMove = "Cannot move Action Point to this location.";
    static constexpr const char* RedundantDecision =
        "Moving Decision Point here will create redundancy. Deleting New Decision Point.";
    static constexpr const char* RedundantActPt =
        "Moving Action Point here will create redundancy. Deleting New Action Point.";
    static constexpr const char* AddrAtIdleDeleted =
        "Action Point Deleted; Can't Locate Address Action Point Adjacent to Idle State.";
    static constexpr const char* NotInBand = "AP not found in band: ";
    static constexpr const char* MovedNotFound = "Moved Action Point not found.";
    static constexpr const char* NotRelocating = "Not Relocating Action Point.";

    TWformEditSession();
    ~TWformEditSession();
    TWformEditSession(const TWformEditSession&) = delete;
    TWformEditSession& operator=(const TWformEditSession&) = delete;

    // ---- Binding

    // Binds the editor to another waveform (null: none), forgetting what Reset forgets.
    void Bind(TWform* wform);
    TWform* Wform() const { return Wform_; }

    // After the bound waveform's contents were replaced under the editor (a snapshot restored by
    // undo, Clear or Copy waveform): forgets the gesture in progress, its pending answer and the
    // menu point without touching the model, destroys a point being placed, and marks the clock
    // row from the waveform's decision points. A gesture dropped on a waveform that stays is
    // CancelGesture's.
    TEditOutcome Reset();

    // The band row names that messages quote: " Data", " Addr", "Status", "Ctrl0".."Ctrl5" at
    // first; the control rows later show the configured CTL names.
    void SetBandName(int band, std::string name);
    const std::string& BandName(int band) const;

    // ---- Gestures (editor-pixel x)

    // Left button down over an empty place of a band row: starts placing a new point there.
    TEditOutcome PressBand(int band, int x);
    // Left button down over a point of the bound waveform: starts dragging it. The column-0 data
    // and control points cannot be dragged: nothing happens.
    TEditOutcome PressPoint(TActPt& pt);
    // The pointer moved: the point being placed or dragged follows to the column under x. Neither
    // derives nor allocates.
    TEditOutcome Move(int x);
    // Left button up: ends the gesture.
    TEditOutcome Release(int x);
    // The answer to the error dialog the last outcome asked for.
    TEditOutcome AnswerErrorDialog(TErrAnswer answer);
    // The gesture is abandoned before its release (the editor lost the pointer, Escape, the
    // editor is about to show another waveform): a point being placed is destroyed, a dragged
    // point goes back to its start Left with its column's mark, so the model is as before the
    // press. While the error dialog waits, its answer decides instead: nothing happens.
    TEditOutcome CancelGesture();

    // ---- Deleting and the clock row

    // Deletes a point of the bound waveform: it leaves its band, the states are derived again, the
    // Terminator is rebuilt and the IDLE rules run. `redrawBand`: the point's band is redrawn.
    TEditOutcome DeleteActPt(TActPt& pt, bool redrawBand);

    // Marks every column that begins with a decision point and unmarks the others.
    TEditOutcome RemarkClockRow();

    // ---- Right button (the menus find their target from these)

    // The decision point whose menu was opened; null when none.
    TStatusActPt* MenuPt() const { return MenuPt_; }
    void SetMenuPt(TStatusActPt* pt) { MenuPt_ = pt; }
    // The x the last right click on a band row recorded (the pointer's x less 8), which the band
    // row's menu finds its target with.
    int RightClickX() const { return RightClickX_; }
    void SetRightClickAt(int pointerX) { RightClickX_ = pointerX - StateLeftOffset; }

    // ---- Drag state

    bool Placing() const { return Placing_; }
    bool Dragging() const { return Dragging_; }
    bool Snapped() const { return Snapped_; }
    bool AnswerPending() const { return Pending_ != TPending::None; }
    int StartLeft() const { return StartLeft_; }
    // The point being placed (not yet in the waveform) or dragged, shown with its "UnFix"
    // picture; null when no gesture runs or an answer is pending.
    const TActPt* MovingPt() const {
        if (Pending_ != TPending::None) {
            return nullptr;
        }
        return Placing_ ? NewPt_.get() : (Dragging_ ? DragPt_ : nullptr);
    }
    // The point being placed, owned by the session until the release adds it; else null.
    const TActPt* NewPt() const { return NewPt_.get(); }
    // The dragged point that stays hidden while "Cannot move Action Point to this location."
    // waits for its answer (it overlaps another point); else null.
    const TActPt* HiddenPt() const {
        return Pending_ == TPending::DragCannotMove ? DragPt_ : nullptr;
    }

    const TClockMarks& ClockMarks() const { return Marks_; }

private:
    enum class TPending : std::uint8_t { None, PlaceTooMany, DragTooMany, DragCannotMove };

    TEditOutcome ReleasePlacing();
    TEditOutcome ReleaseDragging(int x);
    // A drag's point is still where the press found it: in its band of the bound waveform.
    bool DragPtInBand() const;
    void EndGesture();

    void DeleteInto(TEditOutcome& out, TActPt& pt, bool redrawBand);
    // The model's part of redrawing the bands an outcome names.
    void Redrawn(const TEditOutcome& out);
    void Derive(TEditOutcome& out);
    void AddIdleRules(TEditOutcome& out, const TIdleRulesResult& idle);
    void SetMark(TEditOutcome& out, int column, bool marked);
    bool DecisionInColumn(int column) const;
    static void Prompt(TEditOutcome& out, TEditPromptKind kind, std::string text,
                       bool undo = false);

    TWform* Wform_ = nullptr;
    std::array<std::string, BandCount> BandNames_;
    TClockMarks Marks_;

    bool Placing_ = false;
    bool Dragging_ = false;
    bool Snapped_ = false;
    TPending Pending_ = TPending::None;
    std::int32_t StartLeft_ = 0;
    std::unique_ptr<TActPt> NewPt_; // the point being placed
    TActPt* DragPt_ = nullptr;      // the point being dragged, or the placed point awaiting delete
    int DragBand_ = NoBand;
    TStatusActPt* MenuPt_ = nullptr;
    int RightClickX_ = 0;
    // The data point whose code the IDLE rules changed while "Too Many States." waits, and its
    // code before; Undo gives it back.
    TActPt* UndoDataPt_ = nullptr;
    std::uint8_t UndoDataCode_ = 0;
    TBandLevels Levels_; // scratch of the model's part of a band redraw
};

} // namespace tarv
