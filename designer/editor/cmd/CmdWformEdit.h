#pragma once

#include "DesignDoc.h"
#include "WformSnapshot.h"

#include <QString>
#include <QUndoCommand>

#include <vector>

namespace tarv {

// One edit of the waveforms of a bank on the undo stack: what each waveform it changed held
// before and after it. Undo and redo put the whole waveforms back through the document, so the
// project file holds the same bytes as before the edit (or after it). The edit itself is already
// done when the command is pushed: the first redo, which pushing runs, changes nothing.
//
// Leaving a waveform tab gives its IDLE levels to the other waveforms of the bank. Those changes
// are recorded as an IDLE copy, which joins the command before it on the stack when that command
// is about the same bank: undoing an edit whose IDLE levels went to the other waveforms takes them
// back as well, so that no waveform keeps the levels of an edit that was undone.
class TCmdWformEdit : public QUndoCommand {
public:
    static constexpr const char* IdleCopyText = "Copy IDLE Levels";

    // A waveform of the bank as it was before and after the command.
    struct TEntry {
        int Wf = 0;
        TWformSnapshot Before;
        TWformSnapshot After;
    };

    TCmdWformEdit(TDesignDoc& doc, int bank, int wf, TWformSnapshot before, TWformSnapshot after,
                  const QString& text);
    // The IDLE levels given to the waveforms of `entries` (not empty).
    static TCmdWformEdit* IdleCopy(TDesignDoc& doc, int bank, std::vector<TEntry> entries);

    void undo() override;
    void redo() override;
    int id() const override;
    // Takes in an IDLE copy of the same bank: a waveform already recorded keeps its state of
    // before and takes the copy's state of after.
    bool mergeWith(const QUndoCommand* other) override;

    int Bank() const { return Bank_; }
    // The waveform the command was made for; an IDLE copy joined to it may add others.
    int Wform() const { return Entries_.front().Wf; }
    const std::vector<TEntry>& Entries() const { return Entries_; }
    bool IsIdleCopy() const { return IdleCopy_; }

private:
    TCmdWformEdit(TDesignDoc& doc, int bank, std::vector<TEntry> entries, const QString& text,
                  bool idleCopy);

    TDesignDoc& Doc_;
    int Bank_;
    std::vector<TEntry> Entries_;
    bool IdleCopy_ = false;
    bool Done_ = true; // the edit is in the model already
};

} // namespace tarv
