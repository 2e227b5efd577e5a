#pragma once

#include "DesignDoc.h"
#include "WformSnapshot.h"

#include <QString>
#include <QUndoCommand>

namespace tarv {

// One edit of a waveform on the undo stack: what waveform `wf` of `bank` held before and after
// it. Undo and redo put the whole waveform back through the document, so the project file holds
// the same bytes as before the edit (or after it). The edit itself is already done when the
// command is pushed: the first redo, which pushing runs, changes nothing.
class TCmdWformEdit : public QUndoCommand {
public:
    TCmdWformEdit(TDesignDoc& doc, int bank, int wf, TWformSnapshot before, TWformSnapshot after,
                  const QString& text);

    void undo() override;
    void redo() override;

    int Bank() const { return Bank_; }
    int Wform() const { return Wf_; }
    const TWformSnapshot& Before() const { return Before_; }
    const TWformSnapshot& After() const { return After_; }

private:
    TDesignDoc& Doc_;
    int Bank_;
    int Wf_;
    TWformSnapshot Before_;
    TWformSnapshot After_;
    bool Done_ = true; // the edit is in the model already
};

} // namespace tarv
