/*
 * Plays a byte string as a sequence of editor actions on a real design document and checks the
 * waveforms' rules after each one. RunEditScript() hands the bytes to a player, which builds a
 * starting design, then turns bytes into presses, menus, dialogs, undo steps and configuration
 * changes until the bytes or the action limit run out. The player keeps one edit session per
 * waveform of the current bank, so sessions must be bound again after a bank switch and reset when
 * the document rewrites a waveform. The first broken rule or exception ends the run and becomes
 * the result.
 */
#include "EditScript.h"

#include "DesignDoc.h"
#include "EditorGeometry.h"
#include "ProjectFile.h"
#include "SampleDesign.h"
#include "StateEdit.h"
#include "TarvError.h"
#include "WformEditSession.h"
#include "WformMenus.h"
#include "WformSnapshot.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

namespace tarv::fuzz {

namespace {

// Reads the script; past its end every value is 0.
class TScriptReader {
public:
    // The span is only a view, so the script's bytes must outlive the reader.
    explicit TScriptReader(std::span<const std::uint8_t> bytes) : Bytes_(bytes) {}
    bool AtEnd() const { return Pos_ >= Bytes_.size(); }
    // Reading past the end does not move the position and yields 0, so an action cut off by the
    // end of the script still completes, with zeros for its remaining choices.
    std::uint8_t Byte() { return AtEnd() ? 0 : Bytes_[Pos_++]; }
    // The divisor must be above 0, so callers test for empty lists first. As one byte is read,
    // results above 255 cannot come out.
    int Below(int n) { return Byte() % n; }
    bool Bit() { return (Byte() & 1) != 0; }
    // A pointer x: mostly over the diagram, sometimes far outside it.
    int X() {
        // The first byte is both the marker and the high half of the position. For example, bytes
        // 1 and 0 give 256 % 760 - 40 = 216, and the ordinary range is -40 to 719. Only 0xFF leads
        // to the integer limits, which exercise overflow in the geometry.
        const int kind = Byte();
        if (kind == 0xFF) {
            return Bit() ? INT_MAX : INT_MIN;
        }
        const int lo = Byte();
        return -40 + (((kind << 8) | lo) % 760);
    }
    // A pointer y: mostly inside a band row.
    int Y() {
        // Two bytes are read whatever the outcome. A row below BandCount lands inside that band,
        // since the offset is taken modulo the band's height. The remaining rows give -20 to 488,
        // or an integer limit when the offset byte is 0xFF.
        const int row = Below(12);
        const int off = Byte();
        if (row < BandCount) {
            return TEditorGeometry::BandRow(row).Top + off % BandHeight;
        }
        if (off == 0xFF) {
            return row == BandCount ? INT_MAX : INT_MIN;
        }
        return off * 2 - 20;
    }
    // A list selection: mostly an entry, sometimes none or beyond the list.
    int Selection(int count) {
        // Bytes below 0xF0 choose a real entry, or 0 when the list is empty. With 5 entries, byte
        // 12 gives 12 % 5 = 2, 0xF2 gives 5 + 2 = 7, beyond the list, and 0xFF gives -1. The
        // dialogs' Store() methods therefore meet selections that match no entry.
        const int b = Byte();
        if (b >= 0xF0) {
            return b == 0xFF ? -1 : count + (b & 7);
        }
        return count > 0 ? b % count : 0;
    }

private:
    std::span<const std::uint8_t> Bytes_;
    std::size_t Pos_ = 0;
};

// The saved form serves as the measure of equality throughout: two waveforms count as the same
// when they save to the same bytes.
std::vector<std::uint8_t> WformBytes(const TWform& wform) {
    std::vector<std::uint8_t> out;
    SaveWform(out, wform);
    return out;
}

// An undo step together with where it belongs. Bank and Wf are needed because the script may have
// moved to another bank or tab by the time the slot is restored.
struct TSlot {
    int Bank = 0;
    int Wf = 0;
    TBandMask Rows = 0; // the rows the editor showed
    TWformSnapshot Snapshot;
    std::vector<std::uint8_t> Bytes;
};

// Stands in for the window around the editors: it owns the document and the sessions, and does
// what the widgets would do with each outcome. Checks report through Fail() and do not stop the
// action that is running; Run() and CheckAll() stop at the next step.
class TScriptPlayer {
public:
    explicit TScriptPlayer(std::span<const std::uint8_t> bytes) : In_(bytes) {}

    TEditScriptResult Run(int maxActions, const std::function<void(TDesignDoc&)>& atEnd);

private:
    void Start();
    void Action();
    void Fail(std::string what);

    // Falls outside 0 to WformsPerBank - 1 when the active tab is not a waveform's, so
    // OnWformTab() must hold before the value is used as an index, including through Session().
    int ActiveWf() const { return Doc_.ActiveTab() - FirstWformTab; }
    bool OnWformTab() const { return ActiveWf() >= 0 && ActiveWf() < WformsPerBank; }
    TWformEditSession& Session() { return Sessions_[ActiveWf()]; }
    // Looks up the current bank at each call, so the same index names another waveform after a
    // bank switch, while a session keeps pointing at the one it was bound to.
    TWform& Wform(int wf) { return Doc_.BankMgr().CurrentWform(wf); }
    bool AnyGesture() const;
    TMenuFlags Flags() const {
        return {Doc_.Config().IsRyn2Chip(), Doc_.Config().Ctl().IsTristatable()};
    }

    void Rebind();
    void ResetSession(int wf);
    void Handle(int wf, const TEditOutcome& out);
    void RememberBeforeGesture(int wf);

    std::pair<int, int> Pointer(const TWform& wform);
    void Press();
    void Gesture();
    void Answer();
    void Cancel(int wf);
    void Menu();
    void DecisionDialog(TStatusActPt& pt);
    void StateProps();
    void TakeSlot();
    void RestoreSlot();
    void GuardedEdit();
    void AnyDecisionDialog();
    void Compile();
    void Configure();

    void CheckAll(const char* after);
    void CheckWform(int wf, const char* after);

    TScriptReader In_;
    // Declared before the sessions, which hold pointers to its waveforms, so that it is destroyed
    // after them.
    TDesignDoc Doc_;
    std::array<TWformEditSession, WformsPerBank> Sessions_;
    std::array<TSlot, 4> Slots_;
    std::array<bool, 4> SlotTaken_{};
    // The bound waveform's bytes when its current gesture began, while nothing else touched it.
    std::array<std::optional<std::vector<std::uint8_t>>, WformsPerBank> BeforeGesture_;
    // Whether the last error dialog had an Undo button. Answer() uses it to tell a refused drag,
    // which offers Undo, from a refused placement, which does not.
    std::array<bool, WformsPerBank> UndoOffered_{};
    TEditScriptResult Result_;
    // Scratch of the checks, kept to spare allocations.
    std::vector<std::int32_t> Lefts_;
    std::vector<const TActPt*> Listed_;
    std::vector<const TActPt*> Owned_;
    std::vector<std::uint8_t> Bytes_;
    std::vector<std::uint8_t> Derived_;
    // EDIT_SCRIPT_TRACE set: each action and press is described on standard error.
    bool Trace_ = std::getenv("EDIT_SCRIPT_TRACE") != nullptr;
};

// Each stage runs only if the ones before it passed. The order matters: gestures are finished
// first because CheckWform() skips a waveform in the middle of one, and the project is saved only
// after the last checks.
TEditScriptResult TScriptPlayer::Run(int maxActions,
                                     const std::function<void(TDesignDoc&)>& atEnd) {
    try {
        Start();
        CheckAll("start");
        // The counter goes up after the action, so a failure message carries the action's
        // zero-based number. Failures at the start also read "action 0", and those at the end
        // carry the total.
        while (Result_.Ok && !In_.AtEnd() && Result_.Actions < maxActions) {
            Action();
            ++Result_.Actions;
        }
        if (Result_.Ok) {
            // The end of a session: whatever is left of a gesture is let go.
            for (int wf = 0; wf < WformsPerBank && Result_.Ok; ++wf) {
                // Letting go may itself raise the error dialog, which has to be answered too, or
                // the waveform would stay in a gesture and escape the final checks.
                Handle(wf, Sessions_[wf].Release(0));
                if (Sessions_[wf].AnswerPending()) {
                    Handle(wf, Sessions_[wf].AnswerErrorDialog(TErrAnswer::Delete));
                }
            }
            CheckAll("the end");
        }
        if (Result_.Ok) {
            // Saving, reading into a fresh document and saving again must give identical bytes.
            // This catches anything that is written but not read back, or that reading alters.
            const std::vector<std::uint8_t> bytes = Doc_.ProjectBytes();
            TDesignDoc again;
            again.FirstShow();
            again.ReadProjectBytes(bytes);
            const std::vector<std::uint8_t> back = again.ProjectBytes();
            if (back != bytes) {
                const auto diff =
                    std::mismatch(bytes.begin(), bytes.end(), back.begin(), back.end());
                Fail("the project file does not read back as the same project: " +
                     std::to_string(bytes.size()) + " bytes written, " +
                     std::to_string(back.size()) + " read back, first difference at byte " +
                     std::to_string(diff.first - bytes.begin()));
            }
        }
        // An empty function is skipped. The callback runs inside the try block, so an exception
        // from it counts as a failure of the script.
        if (Result_.Ok && atEnd) {
            atEnd(Doc_);
        }
    } catch (const std::exception& e) {
        // If a check had already failed in the same action, its message stays and the exception's
        // text is dropped.
        Fail(std::string("exception: ") + e.what());
    }
    return Result_;
}

// Keeps the first failure only. Checks go on running after one, and what they then report is often
// just a consequence of it.
void TScriptPlayer::Fail(std::string what) {
    if (Result_.Ok) {
        Result_.Ok = false;
        Result_.Failure = "action " + std::to_string(Result_.Actions) + ": " + std::move(what);
    }
}

// Low two bits of 0 leave the document as first shown, which is also what an empty script gets.
// Otherwise the higher bits choose the sample: byte 13 (binary 1101) gives 2 banks, as bit 2 is
// set, and chip index 4, as bit 3 is set, with no tri-state and no flow state.
void TScriptPlayer::Start() {
    Doc_.FirstShow();
    const int choice = In_.Byte();
    if ((choice & 3) != 0) {
        TSampleOptions options;
        options.Banks = 1 + ((choice >> 2) & 1);
        options.ChipIndex = (choice & 8) != 0 ? 4 : 1;
        options.Tristatable = (choice & 16) != 0;
        options.WithFlowState = (choice & 32) != 0;
        BuildSampleDesign(Doc_, options);
    }
    Rebind();
}

// Has to follow every change of the current bank. The remembered bytes are dropped as well, since
// they describe a waveform of the bank that was left.
void TScriptPlayer::Rebind() {
    for (int wf = 0; wf < WformsPerBank; ++wf) {
        Sessions_[wf].Bind(&Wform(wf));
        BeforeGesture_[wf].reset();
    }
}

// For use after the document has cleared, overwritten or restored a waveform without going through
// its session, whose gesture state and remembered bytes then refer to contents that are gone.
void TScriptPlayer::ResetSession(int wf) {
    Sessions_[wf].Reset();
    BeforeGesture_[wf].reset();
}

// A pending error dialog counts as a gesture, because the model stays between two states until it
// is answered.
bool TScriptPlayer::AnyGesture() const {
    return std::any_of(Sessions_.begin(), Sessions_.end(), [](const TWformEditSession& s) {
        return s.Placing() || s.Dragging() || s.AnswerPending();
    });
}

// Does nothing while a gesture runs. A second press would otherwise replace the bytes from before
// the gesture with those of a half-finished one, and the later comparison would prove nothing.
void TScriptPlayer::RememberBeforeGesture(int wf) {
    const TWformEditSession& s = Sessions_[wf];
    if (!s.Placing() && !s.Dragging() && !s.AnswerPending()) {
        BeforeGesture_[wf] = WformBytes(Wform(wf));
        UndoOffered_[wf] = false;
    }
}

// What the widget does with an outcome: the model half of a redraw is the session's; the control
// bands it names must show their levels' output bits, and a decision point just placed gets its
// dialog at once.
void TScriptPlayer::Handle(int wf, const TEditOutcome& out) {
    const TWform& wform = Wform(wf);
    for (int band = FirstCtrlBand; band < BandCount; ++band) {
        // RedrawBands has one bit per band, bit n for band n. Bands the outcome does not name are
        // not examined here.
        if ((out.RedrawBands & (1u << band)) == 0) {
            continue;
        }
        for (const auto& pt : wform.Band(band).ActPts()) {
            const TCtrlActPt* ctrl = pt->AsCtrl();
            // Levels that are not valid are passed over. Of the valid ones, Low must show 0 and
            // the others 1.
            if (ctrl != nullptr && CtlLevels::IsValid(ctrl->Level) &&
                ctrl->OutputBit != (ctrl->Level == CtlLevels::Low ? 0 : 1)) {
                Fail("a redrawn control point's output bit does not follow its level");
            }
        }
    }
    // The loop stops short of the last prompt, the one place where an error dialog is allowed. The
    // code below depends on this, as it reads the Undo button from the last prompt.
    for (std::size_t i = 0; i + 1 < out.Prompts.size(); ++i) {
        if (out.Prompts[i].Kind == TEditPromptKind::ErrorDialog) {
            Fail("an error dialog is not the last prompt of an outcome");
        }
    }
    if (out.ErrorDialogPending()) {
        UndoOffered_[wf] = out.Prompts.back().UndoButton;
    }
    if (TStatusActPt* placed = out.DecisionDialogPt) {
        // A decision point just placed (not one whose menu asks for its dialog) branches to the
        // state it begins, both ways.
        const int state = wform.StateIndexAt(placed->Left + StateLeftOffset);
        // A menu that only asks for the dialog leaves ModelChanged false and skips this test. If
        // the index fits no state panel, at() throws and Run() reports it as a failure.
        if (out.ModelChanged && (placed->BranchOn1 != state || placed->BranchOn0 != state ||
                                 wform.States().at(static_cast<std::size_t>(state))->Left !=
                                     placed->Left + StateLeftOffset)) {
            Fail("a placed decision point does not branch to the state it begins");
        }
        // The dialog takes its choices from the script right here, before the action goes on, so
        // placing a decision point consumes extra bytes.
        DecisionDialog(*placed);
    }
}

// What a script byte asks for; the more common actions have more bytes.
enum class TAct : std::uint8_t {
    Press,
    Move,
    Release,
    Answer,
    Gesture,
    Menu,
    DecisionDialog,
    StateProps,
    Clear,
    Copy,
    TakeUndo,
    Undo,
    GuardedEdit,
    SelectBank,
    SelectTab,
    Compile,
    Configure,
    Cancel,
};

// The position in this table is the action byte modulo 32, so reordering entries changes what
// existing scripts do. SelectTab, Configure and Cancel are absent, because Action() derives them
// from the byte's high bits.
constexpr std::array<TAct, 32> ActOfByte{
    TAct::Press,      TAct::Press,          TAct::Press,      TAct::Move,       TAct::Move,
    TAct::Move,       TAct::Release,        TAct::Release,    TAct::Answer,     TAct::Answer,
    TAct::Gesture,    TAct::Gesture,        TAct::Gesture,    TAct::Gesture,    TAct::Gesture,
    TAct::Gesture,    TAct::Gesture,        TAct::Gesture,    TAct::Menu,       TAct::Menu,
    TAct::Menu,       TAct::DecisionDialog, TAct::StateProps, TAct::StateProps, TAct::Clear,
    TAct::Copy,       TAct::TakeUndo,       TAct::TakeUndo,   TAct::Undo,       TAct::GuardedEdit,
    TAct::SelectBank, TAct::Compile,
};

// The low five bits choose the table entry and the high bits a variant. Byte 0x1E is entry 30,
// SelectBank, while 0x9E is the same entry with bit 7 set and becomes SelectTab. Byte 0xC6 is
// entry 6, Release, and turns into Cancel because both top bits are set.
void TScriptPlayer::Action() {
    const std::uint8_t op = In_.Byte();
    TAct act = ActOfByte[op % ActOfByte.size()];
    if (act == TAct::SelectBank && (op & 0x80) != 0) {
        act = TAct::SelectTab;
    }
    if (act == TAct::Compile && (op & 0x80) != 0) {
        act = TAct::Configure;
    }
    if (act == TAct::Release && (op & 0xC0) == 0xC0) {
        act = TAct::Cancel;
    }
    if (Trace_) {
        std::fprintf(stderr, "action %d: op %d tab %d bank %d\n", Result_.Actions,
                     static_cast<int>(act), Doc_.ActiveTab(), Doc_.BankMgr().GetCurrentBank());
    }
    // Taken before the action, which may change the active tab. The check at the end must look at
    // the waveform the action worked on.
    const int wf = ActiveWf();
    const bool editor = OnWformTab();
    // The tab strip's popup, the bank menu, compiling and the dialogs cannot be reached while the
    // editor holds the mouse or shows the error dialog; an undo shortcut can.
    const bool idle = !AnyGesture();
    switch (act) {
    case TAct::Press:
        if (editor) {
            Press();
        }
        break;
    case TAct::Move:
        if (editor) {
            Handle(wf, Session().Move(In_.X()));
        }
        break;
    case TAct::Release:
        if (editor) {
            Handle(wf, Session().Release(In_.X()));
        }
        break;
    case TAct::Answer:
        if (editor) {
            Answer();
        }
        break;
    case TAct::Cancel:
        if (editor) {
            Cancel(wf);
        }
        break;
    case TAct::Gesture:
        if (editor) {
            Gesture();
        }
        break;
    case TAct::Menu:
        if (editor) {
            Menu();
        }
        break;
    case TAct::DecisionDialog:
        if (editor && idle) {
            AnyDecisionDialog();
        }
        break;
    case TAct::StateProps:
        if (editor && idle) {
            StateProps();
        }
        break;
    case TAct::Clear:
        // There is no test for a waveform tab here, so wf is a usable index only because
        // ClearWaveform() is relied on to return false on other tabs.
        if (idle && Doc_.ClearWaveform()) {
            ResetSession(wf);
        }
        break;
    case TAct::Copy: {
        const int p = In_.Below(5) - 1; // -1 and 3 are no entry
        if (editor && idle && Doc_.CopyWaveform(p)) {
            // The list of targets leaves out the active waveform, so entries from wf on stand for
            // the next index up. With waveform 1 active, entries 0, 1 and 2 mean waveforms 0, 2
            // and 3. The target's session is reset, since the target is what was overwritten.
            ResetSession(p < wf ? p : p + 1);
        }
        break;
    }
    case TAct::TakeUndo:
        TakeSlot();
        break;
    case TAct::Undo:
        // Allowed in the middle of a gesture, unlike most document actions. RestoreSlot() resets
        // the session if its waveform is on show.
        RestoreSlot();
        break;
    case TAct::GuardedEdit:
        if (editor && idle) {
            GuardedEdit();
        }
        break;
    case TAct::SelectBank:
        // A shortcut may switch banks in the middle of a gesture: the editors drop theirs first.
        if (std::none_of(Sessions_.begin(), Sessions_.end(),
                         [](const TWformEditSession& s) { return s.AnswerPending(); })) {
            // Cancelling must come before the switch: Cancel() compares the current bank's
            // waveform with the bytes remembered for it, and after the switch it would read
            // another waveform.
            for (int w = 0; w < WformsPerBank; ++w) {
                Cancel(w);
            }
            Doc_.SelectBank(In_.Below(BankCount));
            Rebind();
        }
        break;
    case TAct::SelectTab:
        if (idle) {
            Doc_.SetActiveTab(In_.Below(TabCount));
        }
        break;
    case TAct::Compile:
        if (idle) {
            Compile();
        }
        break;
    case TAct::Configure:
        if (idle) {
            Configure();
        }
        break;
    }
    // An editor's actions change its own waveform only; the document's may change all four.
    const bool editorAct = act == TAct::Press || act == TAct::Move || act == TAct::Release ||
                           act == TAct::Answer || act == TAct::Gesture || act == TAct::Menu ||
                           act == TAct::DecisionDialog || act == TAct::StateProps;
    // Narrowing the check to one waveform keeps frequent editor actions quick. Actions that go
    // through the document fall to the full check, as does an editor action ignored on another
    // tab.
    if (editorAct && editor) {
        CheckWform(wf, "the action");
    } else {
        CheckAll("the action");
    }
}

// A press, a few moves and the release; mostly the error dialog answered at once.
void TScriptPlayer::Gesture() {
    // The press may hit nothing, in which case the moves and the release reach a session with no
    // gesture, which must put up with them. One answer in eight is left out, so that later actions
    // run while the error dialog is pending.
    const int wf = ActiveWf();
    Press();
    for (int moves = In_.Below(4); moves > 0; --moves) {
        Handle(wf, Session().Move(In_.X()));
    }
    Handle(wf, Session().Release(In_.X()));
    if (Session().AnswerPending() && In_.Below(8) != 0) {
        Answer();
    }
}

// A pointer position for a press or a right click: anywhere, or on one of the waveform's points.
std::pair<int, int> TScriptPlayer::Pointer(const TWform& wform) {
    // Aiming at a listed point half the time makes hits common. One byte holds both offsets: 0x35
    // lands 5 right and 3 down in a rectangle larger than that. The remainder keeps the position
    // inside smaller ones, and max() avoids dividing by a zero width or height.
    const std::vector<TActPt*>& list = wform.ActPts();
    if (!list.empty() && In_.Bit()) {
        const TRect r = TEditorGeometry::PointRect(*list[In_.Below(static_cast<int>(list.size()))]);
        const int off = In_.Byte();
        return {r.Left + (off & 15) % std::max(1, r.Width),
                r.Top + (off >> 4) % std::max(1, r.Height)};
    }
    const int x = In_.X();
    return {x, In_.Y()};
}

void TScriptPlayer::Press() {
    const int wf = ActiveWf();
    TWform& wform = Wform(wf);
    const auto [x, y] = Pointer(wform);
    const THit hit = TEditorGeometry::HitTest(&wform, Doc_.BandRows(wf), Doc_.ShowGrid(), x, y);
    // Must come before the session sees the press, which may already change the waveform.
    RememberBeforeGesture(wf);
    if (Trace_) {
        std::fprintf(stderr, "  press %d,%d: hit %d index %d point band %d left %d\n", x, y,
                     static_cast<int>(hit.Kind), hit.Index,
                     hit.Point != nullptr ? hit.Point->BandIndex() : -1,
                     hit.Point != nullptr ? hit.Point->Left : 0);
    }
    // Hits of other kinds are ignored, but the script bytes for the position have been used by
    // then.
    if (hit.Kind == THitKind::Point && hit.Point != nullptr) {
        Handle(wf, Session().PressPoint(*hit.Point));
    } else if (hit.Kind == THitKind::BandRow) {
        Handle(wf, Session().PressBand(hit.Index, x));
    }
}

void TScriptPlayer::Answer() {
    const int wf = ActiveWf();
    TWformEditSession& s = Session();
    // Read before the answer is given, along with the Undo flag below, because answering ends the
    // pending state and handling the outcome may overwrite the flag.
    const bool pending = s.AnswerPending();
    const TErrAnswer answer = In_.Bit() ? TErrAnswer::Undo : TErrAnswer::Delete;
    const bool undoOffered = UndoOffered_[wf];
    const TEditOutcome out = s.AnswerErrorDialog(answer);
    Handle(wf, out);
    if (!pending) {
        // An answer that comes with no dialog open must produce exactly one prompt, the session's
        // NotRelocating text, and leave the model alone.
        const bool guard = out.Prompts.size() == 1 &&
                           out.Prompts[0].Text == TWformEditSession::NotRelocating &&
                           !out.ModelChanged;
        if (!guard) {
            Fail("an answer with no dialog pending did more than report it");
        }
        return;
    }
    // Undo of a refused drag, and any answer to a refused placement (which offers Delete only),
    // leave the waveform as it was before the press.
    const bool placing = !undoOffered;
    // Delete after a refused drag is the one answer not compared, as it is meant to change the
    // waveform. Nothing is compared either if the remembered bytes were dropped because something
    // else edited the waveform meanwhile.
    if ((placing || answer == TErrAnswer::Undo) && BeforeGesture_[wf].has_value() &&
        WformBytes(Wform(wf)) != *BeforeGesture_[wf]) {
        Fail(placing ? "a refused placement does not leave the waveform as it was"
                     : "Undo of a refused drag does not give back the waveform as it was");
    }
}

// The editor drops a gesture it has not released: the waveform must be as before the press.
void TScriptPlayer::Cancel(int wf) {
    TWformEditSession& s = Sessions_[wf];
    // Must be read before the call, which ends the gesture. With an error dialog pending the
    // outcome is still handled, but the waveform is not compared.
    const bool gesture = (s.Placing() || s.Dragging()) && !s.AnswerPending();
    Handle(wf, s.CancelGesture());
    if (gesture && BeforeGesture_[wf].has_value() && WformBytes(Wform(wf)) != *BeforeGesture_[wf]) {
        Fail("a cancelled gesture does not leave the waveform as it was");
    }
}

// Also runs while a gesture or the error dialog is active, on purpose: the chosen item must then
// leave the waveform's bytes as they are.
void TScriptPlayer::Menu() {
    const int wf = ActiveWf();
    TWform& wform = Wform(wf);
    TWformEditSession& s = Session();
    const auto [x, y] = Pointer(wform);
    const THit hit = TEditorGeometry::HitTest(&wform, Doc_.BandRows(wf), Doc_.ShowGrid(), x, y);
    std::optional<TWformMenu> menu;
    if (hit.Kind == THitKind::Point && hit.Point != nullptr) {
        menu = OpenActPtMenu(wform, *hit.Point, Flags());
    } else if (hit.Kind == THitKind::BandRow) {
        // The band row's menu is opened from the session, so the clicked position has to be stored
        // there first.
        s.SetRightClickAt(x);
        menu = OpenBandRowMenu(s, hit.Index, Flags());
    }
    if (!menu) {
        return;
    }
    // Delete only on a point's own menu and right of column 0; no transfer at IDLE.
    for (const TMenuItem& item : menu->Items()) {
        const bool del = item.Id == TMenuItemId::DataDelete || item.Id == TMenuItemId::CtrlDelete;
        if (del && item.Visible &&
            (menu->Owner != TMenuOwner::Point || menu->Target->Left <= ApLeft(0))) {
            Fail("a menu offers Delete for a column-0 point or on a band row");
        }
        const bool transfer = item.Id == TMenuItemId::SameData ||
                              item.Id == TMenuItemId::NextFifoData ||
                              item.Id == TMenuItemId::SglData || item.Id == TMenuItemId::CrcData;
        // Fails when both values are equal: a transfer item must be enabled away from IDLE and
        // disabled at it.
        if (transfer && item.Enabled == wform.AtIdle(*menu->Target)) {
            Fail("the data menu's transfer items do not follow the IDLE position");
        }
    }
    const int pick = In_.Byte();
    TMenuItemId id;
    if (pick >= 0xF0) {
        id = static_cast<TMenuItemId>(pick & 15); // any item, shown or not
    } else {
        // Visible and Enabled are not consulted, so the script can also run an item the user could
        // not click.
        id = menu->Items()[pick % menu->Count].Id;
    }
    const bool gesture = s.Placing() || s.Dragging() || s.AnswerPending();
    const std::vector<std::uint8_t> before = WformBytes(wform);
    const TEditOutcome out = RunMenuItem(s, *menu, id);
    if (gesture && WformBytes(wform) != before) {
        Fail("a menu item changed the waveform while a gesture runs");
    }
    Handle(wf, out);
    // The remembered bytes no longer describe the state an undone gesture should return to.
    if (out.ModelChanged) {
        BeforeGesture_[wf].reset();
    }
}

void TScriptPlayer::DecisionDialog(TStatusActPt& pt) {
    const TRdyLinesConfig& rdy = Doc_.Config().Rdy();
    TStatSpecEdit edit;
    // The term list depends on the configured ready lines and has to be filled before Show() and
    // before its size bounds the selections.
    edit.SetTermLists(rdy);
    edit.Show(pt, rdy);
    const int terms = static_cast<int>(edit.TermList().size());
    // Without this bit the values go back just as they were shown, which tests that opening the
    // dialog and pressing OK keeps the point in order.
    if (In_.Bit()) {
        edit.Values.TermA = In_.Selection(terms);
        edit.Values.LFunc = In_.Selection(4);
        edit.Values.TermB = In_.Selection(terms);
        edit.Values.BranchOn1 = In_.Selection(8);
        edit.Values.BranchOn0 = In_.Selection(8);
        edit.Values.Loop = In_.Bit();
    }
    if (In_.Below(8) != 0) { // else Cancel
        // The values may be -1 or beyond their lists here. CheckWform() later requires that the
        // point holds only numbers the dialog can show.
        edit.Store(pt, rdy);
        BeforeGesture_[ActiveWf()].reset();
    }
}

void TScriptPlayer::StateProps() {
    const int wf = ActiveWf();
    TWform& wform = Wform(wf);
    const int count = static_cast<int>(wform.States().size());
    // The index runs from -1 to count, so both ends lie outside the panels. With 4 states it is -1
    // to 4, and Open() may return nothing.
    std::optional<TStatePropsEdit> edit = TStatePropsEdit::Open(wform, In_.Below(count + 2) - 1);
    if (!edit) {
        return;
    }
    edit->IntTrigger = In_.Bit();
    if (edit->FlowStateEnabled) {
        edit->SetFlowStateChecked(In_.Bit());
    }
    // The duration and flow dialogs write to the edit's own EditRec. The waveform itself is passed
    // on only at Accept(), so leaving that out acts as Cancel.
    if (edit->DurationEnabled && In_.Bit()) {
        TStateDurationEdit duration;
        duration.Show(edit->StateName, edit->EditRec);
        duration.SetCalcDuration(In_.Bit());
        duration.Duration = TStateDurationEdit::MinDuration + In_.Byte();
        duration.Store(edit->EditRec);
    }
    // Asked after the flow state box has been set, so the answer can reflect that choice.
    if (edit->FlowParamsEnabled() && In_.Bit()) {
        const TRdyLinesConfig& rdy = Doc_.Config().Rdy();
        TFlowStateEdit flow;
        // The lists come first, because Show() and the selections below work against them.
        flow.SetFlowLists(rdy, Doc_.Config().Ctl());
        flow.Show(edit->EditRec, rdy);
        const int terms = static_cast<int>(flow.TermList().size());
        TFlowStateValues& v = flow.Values;
        v.TermA = In_.Selection(terms);
        v.LFunc = In_.Selection(4);
        v.TermB = In_.Selection(terms);
        const std::uint8_t ctl = In_.Byte();
        for (int i = 0; i < 6; ++i) {
            // One byte fills both sets, read from opposite ends: bit i goes to Eq1Ctl[i] and bit 7
            // - i to Eq0Ctl[i]. Byte 0x81 sets entry 0 of each and nothing else. Bits 2 to 5 serve
            // both sets.
            v.Eq1Ctl[i] = ((ctl >> i) & 1) != 0;
            v.Eq0Ctl[i] = ((ctl >> (7 - i)) & 1) != 0;
        }
        const std::uint8_t ts = In_.Byte();
        for (int i = 0; i < 4; ++i) {
            // Here the halves are independent: the low four bits go to Eq1Ts and the high four to
            // Eq0Ts.
            v.Eq1Ts[i] = ((ts >> i) & 1) != 0;
            v.Eq0Ts[i] = ((ts >> (4 + i)) & 1) != 0;
        }
        flow.SetSlave(In_.Bit());
        const std::uint8_t b = In_.Byte();
        v.RdyAsync = (b & 1) != 0;
        v.CtlTogl = (b & 2) != 0;
        v.Sustain = (b & 4) != 0;
        v.Rising = (b & 8) != 0;
        v.Falling = (b & 16) != 0;
        v.HoState = (b & 32) != 0;
        // The list's size is asked for only after SetSlave(), so the selection is measured against
        // the list as it stands in that mode.
        v.StrobePin = In_.Selection(static_cast<int>(flow.StrobePinList().size()));
        v.StrobeHalfPeriod = In_.Byte() + TFlowStateEdit::MinHalfPeriod;
        v.HoCtl = In_.Selection(static_cast<int>(flow.HoCtlList().size()));
        v.HoPeriod = In_.Below(20);
        v.HoldTime = In_.Selection(3);
        flow.Store(edit->EditRec, rdy);
    }
    if (In_.Below(8) != 0) { // else Cancel
        edit->Accept(wform);
        BeforeGesture_[wf].reset();
    }
}

// Undo steps are taken between gestures, never in the middle of one.
void TScriptPlayer::TakeSlot() {
    if (!OnWformTab() || AnyGesture()) {
        return;
    }
    TSlot& slot = Slots_[In_.Below(4)];
    const int wf = ActiveWf();
    slot.Bank = Doc_.BankMgr().GetCurrentBank();
    slot.Wf = wf;
    slot.Rows = Doc_.BandRows(wf);
    slot.Snapshot.Take(Wform(wf));
    // Taken from the waveform and not from the snapshot, so that the comparison in RestoreSlot()
    // does not rely on the snapshot being right.
    slot.Bytes = WformBytes(Wform(wf));
    // The slot's index is its distance from the start of the array, which spares reading the
    // choice into a variable.
    SlotTaken_[&slot - Slots_.data()] = true;
}

void TScriptPlayer::RestoreSlot() {
    const int i = In_.Below(4);
    if (!SlotTaken_[i]) {
        return;
    }
    const TSlot& slot = Slots_[i];
    // Goes to the bank and waveform the slot was taken from, whatever is active now.
    Doc_.RestoreWform(slot.Bank, slot.Wf, slot.Snapshot);
    std::vector<std::uint8_t> expected = slot.Bytes;
    if (slot.Bank == Doc_.BankMgr().GetCurrentBank()) {
        ResetSession(slot.Wf);
        // The configuration may have shown or hidden rows since the slot was taken, and then the
        // saved bytes may rightly differ. The comparison is skipped, but the general checks after
        // the action still apply.
        if (Doc_.BandRows(slot.Wf) != slot.Rows) {
            return; // shown with the rows of today's configuration
        }
    } else {
        // Restored into a bank no editor shows: the same, its points hidden.
        TWform hidden;
        // The expected bytes come from restoring the same snapshot into a separate waveform and
        // hiding its points there.
        slot.Snapshot.Restore(hidden);
        for (TActPt* pt : hidden.ActPts()) {
            pt->Visible = false;
        }
        expected = WformBytes(hidden);
    }
    if (WformBytes(Doc_.BankMgr().Wform(slot.Bank, slot.Wf)) != expected) {
        Fail("a restored snapshot does not save as the waveform it was taken from");
    }
}

// The decision dialog on one of the waveform's decision points.
void TScriptPlayer::AnyDecisionDialog() {
    // With no decision point in the waveform nothing happens and no script byte is used.
    std::vector<TStatusActPt*> decisions;
    for (TActPt* pt : Wform(ActiveWf()).ActPts()) {
        if (TStatusActPt* d = pt->AsStatus()) {
            decisions.push_back(d);
        }
    }
    if (!decisions.empty()) {
        DecisionDialog(*decisions[In_.Below(static_cast<int>(decisions.size()))]);
    }
}

// An undo step around one edit (a whole gesture, a menu item, a dialog's OK): the waveform taken
// before it and put back after it must be as it was.
void TScriptPlayer::GuardedEdit() {
    const int wf = ActiveWf();
    if (AnyGesture()) {
        return;
    }
    const int bank = Doc_.BankMgr().GetCurrentBank();
    const TWformSnapshot before(Wform(wf));
    const std::vector<std::uint8_t> bytes = WformBytes(Wform(wf));
    // Three of the six values fall to the default, so half of these edits are gestures.
    switch (In_.Below(6)) {
    case 0:
        Menu();
        break;
    case 1:
        StateProps();
        break;
    case 2:
        AnyDecisionDialog();
        break;
    default:
        Gesture();
        // Gesture() sometimes leaves the error dialog open. It is answered here so that the edit
        // is complete before it is checked and undone.
        if (Session().AnswerPending()) {
            Answer();
        }
        break;
    }
    // Has to run before the restore, which would wipe out the state the edit produced.
    CheckAll("an edit");
    Doc_.RestoreWform(bank, wf, before);
    ResetSession(wf);
    if (WformBytes(Wform(wf)) != bytes) {
        Fail("undo of an edit by its snapshot does not give back the waveform");
    }
}

void TScriptPlayer::Compile() {
    const TCompileResult result = Doc_.CompileImage();
    // A failure must name a bank from 0 to BankCount - 1 and say something. A successful result is
    // not examined further.
    if (!result.Ok() &&
        (*result.FailedBank < 0 || *result.FailedBank >= BankCount || result.Message.empty())) {
        Fail("a failed compile names no bank or no message");
    }
    for (int wf = 0; wf < WformsPerBank; ++wf) {
        BeforeGesture_[wf].reset();
    }
}

// One of the block diagram's dialogs changes the configuration the editors show.
void TScriptPlayer::Configure() {
    // Each case works on its own copy of one part of the configuration, changes one setting and
    // commits the copy, as a dialog closed with OK would.
    const TInterfaceConfig& config = Doc_.Config();
    switch (In_.Below(4)) {
    case 0: {
        TCtrlLinesConfig ctl = config.Ctl();
        if (In_.Below(4) == 0) {
            ctl.SetTristatable(!ctl.IsTristatable());
        } else {
            const int row = In_.Below(kMaxCtlLines);
            ctl.SetCtlLineEnabled(row, !ctl.IsCtlLineEnabled(row));
        }
        Doc_.CommitCtrlLinesDialog(ctl);
        break;
    }
    case 1: {
        TAddrLinesConfig adr = config.Adr();
        const int count = adr.GetAdrLineCount();
        // Without address lines there is no line to choose, and Below(0) would divide by zero, so
        // this case always takes the first branch.
        if (count == 0 || In_.Below(3) == 0) {
            adr.EnableAllAdrLines(In_.Bit());
        } else {
            const int line = In_.Below(count);
            adr.SetAdrLineEnabled(line, !adr.IsAdrLineEnabled(line));
        }
        Doc_.CommitAddrLinesDialog(adr);
        break;
    }
    case 2: {
        TRdyLinesConfig rdy = config.Rdy();
        const int row = In_.Below(6);
        rdy.SetRdyLineEnabled(row, !rdy.IsRdyLineEnabled(row));
        Doc_.CommitRdyLinesDialog(rdy);
        break;
    }
    default: {
        TChipSelection chip = config.Chip();
        chip.SetChipIndex(In_.Below(6));
        Doc_.CommitChipDialog(chip);
        break;
    }
    }
    for (int wf = 0; wf < WformsPerBank; ++wf) {
        // A new configuration can change which rows are shown and with them the waveforms, so no
        // earlier bytes may be compared again.
        BeforeGesture_[wf].reset();
    }
}

// Stops at the first waveform that fails.
void TScriptPlayer::CheckAll(const char* after) {
    for (int wf = 0; wf < WformsPerBank && Result_.Ok; ++wf) {
        CheckWform(wf, after);
    }
}

// Holds the rules for a waveform at rest. It calls DeriveStates() on the waveform itself, which
// must change nothing. After a failure most of the later tests still run, but only the first
// message is kept.
void TScriptPlayer::CheckWform(int wf, const char* after) {
    TWform& wform = Wform(wf);
    const TWformEditSession& s = Sessions_[wf];
    const auto fail = [&](const std::string& what) {
        Fail(what + " (waveform " + std::to_string(wf) + ", after " + after + ")");
    };
    // Ends here because the tests below would compare this waveform with another one's session.
    if (s.Wform() != &wform) {
        fail("the editor is not bound to its waveform");
        return;
    }
    if (s.Placing() || s.Dragging() || s.AnswerPending()) {
        return; // a gesture holds the model between its steps
    }
    if (s.MovingPt() != nullptr || s.NewPt() != nullptr || s.HiddenPt() != nullptr) {
        fail("the editor still shows a point moving with no gesture");
    }
    // Positions, one point per band and place, the column-0 data point.
    std::size_t bandPoints = 0;
    for (int band = 0; band < BandCount; ++band) {
        Lefts_.clear();
        for (const auto& pt : wform.Band(band).ActPts()) {
            Lefts_.push_back(pt->Left);
        }
        // Sorting brings equal positions side by side, so looking at neighbours finds duplicates
        // wherever they stood in the band.
        std::sort(Lefts_.begin(), Lefts_.end());
        if (std::adjacent_find(Lefts_.begin(), Lefts_.end()) != Lefts_.end()) {
            fail("two points of band " + std::to_string(band) + " at one Left");
        }
        bandPoints += Lefts_.size();
    }
    if (wform.CountPositions() > 8) {
        fail("more than 8 positions");
    }
    if (wform.Band(DataBand).FindAt(ApLeft(0)) == nullptr) {
        fail("no data point in column 0");
    }
    for (int band = FirstCtrlBand; band < BandCount; ++band) {
        // Only bands on show need a point in column 0; hidden ones may lack it.
        if ((Doc_.BandRows(wf) & (1u << band)) != 0 &&
            wform.Band(band).FindAt(ApLeft(0)) == nullptr) {
            fail("shown control band " + std::to_string(band) + " has no point in column 0");
        }
    }
    // ActPts(): sorted, the bands' points and at most the Terminator after a trailing decision.
    const std::vector<TActPt*>& list = wform.ActPts();
    Listed_.assign(list.begin(), list.end());
    Owned_.clear();
    for (int band = 0; band < BandCount; ++band) {
        for (const auto& pt : wform.Band(band).ActPts()) {
            Owned_.push_back(pt.get());
        }
    }
    if (wform.Terminator() != nullptr) {
        Owned_.push_back(wform.Terminator());
    }
    // One list is ordered by position and the other by band, so both are sorted by address to
    // compare their contents. A point listed twice or left out makes them differ.
    std::sort(Listed_.begin(), Listed_.end());
    std::sort(Owned_.begin(), Owned_.end());
    if (Listed_ != Owned_) {
        fail("ActPts() does not list each point of the bands once");
    }
    // Equal positions are in order too, since points of different bands may share a column.
    if (!std::is_sorted(list.begin(), list.end(),
                        [](const TActPt* a, const TActPt* b) { return a->Left < b->Left; })) {
        fail("ActPts() is not sorted");
    }
    std::size_t terminators = 0;
    std::int32_t lastLeft = INT_MIN;
    bool decisionLast = false;
    for (const TActPt* pt : list) {
        if (pt->IsTerminator()) {
            ++terminators;
            continue;
        }
        if (wform.Band(pt->BandIndex()).FindAt(pt->Left) == nullptr) {
            fail("ActPts() lists a point its band does not hold");
        }
        // Relies on the list being sorted: a larger Left opens a new column and clears the flag.
        // With a decision point at 10 and a data point at 39 the flag ends false; with another
        // decision point at 39 it ends true, in either order.
        if (pt->Left > lastLeft) {
            lastLeft = pt->Left;
            decisionLast = false;
        }
        decisionLast = decisionLast || pt->IsDecision();
    }
    if (list.size() != bandPoints + terminators || terminators > 1) {
        fail("ActPts() is not the bands' points and at most one Terminator");
    }
    const TActPt* term = wform.Terminator();
    // Works both ways: a trailing decision point needs a Terminator one cycle to its right, and
    // without such a point there must be none.
    if (decisionLast != (term != nullptr) ||
        (term != nullptr && term->Left != lastLeft + CycleWidth)) {
        fail("the Terminator is not 29 right of a trailing decision point");
    }
    // The states: derived, contiguous across the diagram.
    Bytes_.clear();
    // The bytes are saved before and after deriving. A difference means an edit left the states
    // out of step with the points.
    SaveWform(Bytes_, wform);
    wform.DeriveStates();
    Derived_.clear();
    SaveWform(Derived_, wform);
    if (Derived_ != Bytes_) {
        fail("deriving the states again changes the waveform");
    }
    // Walks the panels from the left edge: each must begin where the one before ended, so gaps and
    // overlaps both show up, and the last must reach the grid's right end.
    std::int32_t left = ApLeft(0) + StateLeftOffset;
    for (const auto& panel : wform.States()) {
        if (panel->Left != left) {
            fail("state panels are not contiguous");
            break;
        }
        left += panel->Width;
    }
    if (left != GridRightEnd) {
        fail("state panels do not end at 666");
    }
    // The IDLE rules hold: no address point at IDLE, no FIFO step in IDLE.
    for (const TActPt* pt : list) {
        if (pt->Kind() == TActPtKind::Addr && wform.AtIdle(*pt)) {
            fail("an address point at IDLE");
        }
    }
    // A data band without points gives null and is skipped here.
    if (const TActPt* data = wform.Band(DataBand).RightMost();
        data != nullptr && wform.AtIdle(*data)) {
        const std::uint8_t code = data->AsData()->DataCode;
        if (code == DataCodes::ActivateNext || code == DataCodes::DeactivateNext) {
            fail("the data point at IDLE fetches the next FIFO data");
        }
    }
    // Shown control rows show their levels' output bits.
    const TBandMask rows = Doc_.BandRows(wf);
    for (int band = FirstCtrlBand; band < BandCount; ++band) {
        if ((rows & (1u << band)) == 0) {
            continue;
        }
        for (const auto& pt : wform.Band(band).ActPts()) {
            const TCtrlActPt* ctrl = pt->AsCtrl();
            if (ctrl != nullptr && CtlLevels::IsValid(ctrl->Level) &&
                ctrl->OutputBit != (ctrl->Level == CtlLevels::Low ? 0 : 1)) {
                fail("a shown control point's output bit does not follow its level");
            }
        }
    }
    // Decision points hold what their dialog can store; one flow state at most.
    for (const auto& pt : wform.Band(StatusBand).ActPts()) {
        const TStatusActPt* d = pt->AsStatus();
        // The bounds are inclusive: terms and branch targets run from 0 to 7, the logic function
        // from 0 to 3.
        const auto in = [](std::int32_t v, int hi) { return v >= 0 && v <= hi; };
        if (d != nullptr && !(in(d->TermA, 7) && in(d->TermB, 7) && in(d->LFunc, 3) &&
                              in(d->BranchOn1, 7) && in(d->BranchOn0, 7))) {
            fail("a decision point holds a value its dialog cannot show");
        }
    }
    int flowStates = 0;
    for (const auto& panel : wform.States()) {
        // The IDLE panel is left out, so a flow state bit there is neither counted nor reported.
        if (panel.get() != wform.IdlePanel() && (panel->Rec.FlowState & TStateRec::FlowStateBit)) {
            ++flowStates;
            if (panel->Rec.Decision == 0) {
                fail("a state without a decision point is a flow state");
            }
        }
    }
    if (flowStates > 1) {
        fail("more than one flow state");
    }
    // The clock row.
    TClockMarks marks;
    // The marks are rebuilt from the points and compared with those the session keeps, which
    // catches an edit that did not update the clock row.
    for (const TActPt* pt : list) {
        if (pt->IsDecision()) {
            marks.Set(pt->Column(), true);
        }
    }
    if (marks != s.ClockMarks()) {
        fail("the clock marks are not the columns of the decision points");
    }
}

} // namespace

// Each call uses a new player, so nothing carries over between scripts. An empty atEnd is allowed;
// otherwise it receives the final document, and only if every check passed.
TEditScriptResult RunEditScript(std::span<const std::uint8_t> bytes, int maxActions,
                                const std::function<void(TDesignDoc&)>& atEnd) {
    TScriptPlayer player(bytes);
    return player.Run(maxActions, atEnd);
}

} // namespace tarv::fuzz
