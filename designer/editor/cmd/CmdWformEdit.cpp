#include "CmdWformEdit.h"

#include <utility>

namespace tarv {

TCmdWformEdit::TCmdWformEdit(TDesignDoc& doc, int bank, int wf, TWformSnapshot before,
                             TWformSnapshot after, const QString& text)
    : QUndoCommand(text), Doc_(doc), Bank_(bank), Wf_(wf), Before_(std::move(before)),
      After_(std::move(after)) {}

void TCmdWformEdit::undo() {
    Doc_.RestoreWform(Bank_, Wf_, Before_);
    Done_ = false;
}

void TCmdWformEdit::redo() {
    if (Done_) {
        return;
    }
    Doc_.RestoreWform(Bank_, Wf_, After_);
    Done_ = true;
}

} // namespace tarv
