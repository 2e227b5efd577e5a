/*
 * Replays edits by writing whole waveform snapshots back through the document. Done_ tracks
 * whether the edit is in the model: undo clears it and redo sets it, so a redo while it is set
 * does nothing.
 */
#include "CmdWformEdit.h"

#include <algorithm>
#include <utility>

namespace tarv {

namespace {

// Every waveform command may take in an IDLE copy that follows it.
constexpr int kWformEditId = 0x5746; // "WF"

} // namespace

TCmdWformEdit::TCmdWformEdit(TDesignDoc& doc, int bank, std::vector<TEntry> entries,
                             const QString& text, bool idleCopy)
    : QUndoCommand(text), Doc_(doc), Bank_(bank), Entries_(std::move(entries)),
      IdleCopy_(idleCopy) {}

// Pushing the entry after the delegation lets both snapshots be moved in; a braced initializer
// list would copy them.
TCmdWformEdit::TCmdWformEdit(TDesignDoc& doc, int bank, int wf, TWformSnapshot before,
                             TWformSnapshot after, const QString& text)
    : TCmdWformEdit(doc, bank, {}, text, false) {
    Entries_.push_back({wf, std::move(before), std::move(after)});
}

// The caller owns the returned command until it is pushed, when the undo stack takes it over.
TCmdWformEdit* TCmdWformEdit::IdleCopy(TDesignDoc& doc, int bank, std::vector<TEntry> entries) {
    return new TCmdWformEdit(doc, bank, std::move(entries), QString::fromLatin1(IdleCopyText),
                             true);
}

void TCmdWformEdit::undo() {
    for (auto it = Entries_.rbegin(); it != Entries_.rend(); ++it) {
        Doc_.RestoreWform(Bank_, it->Wf, it->Before);
    }
    Done_ = false;
}

void TCmdWformEdit::redo() {
    if (Done_) {
        return;
    }
    for (const TEntry& entry : Entries_) {
        Doc_.RestoreWform(Bank_, entry.Wf, entry.After);
    }
    Done_ = true;
}

int TCmdWformEdit::id() const {
    return kWformEditId;
}

// Qt deletes the other command after a successful merge, so its entries are copied here; this
// command keeps its own text.
bool TCmdWformEdit::mergeWith(const QUndoCommand* other) {
    const auto* copy = dynamic_cast<const TCmdWformEdit*>(other);
    if (copy == nullptr || !copy->IdleCopy_ || copy->Bank_ != Bank_ || !Done_ || !copy->Done_) {
        return false;
    }
    for (const TEntry& entry : copy->Entries_) {
        const auto known = std::find_if(Entries_.begin(), Entries_.end(),
                                        [&entry](const TEntry& e) { return e.Wf == entry.Wf; });
        // With A to B recorded and B to C copied, the merged entry reads A to C.
        if (known != Entries_.end()) {
            known->After = entry.After;
        } else {
            Entries_.push_back(entry);
        }
    }
    return true;
}

} // namespace tarv
