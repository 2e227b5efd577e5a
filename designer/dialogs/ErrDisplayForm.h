#pragma once

#include "WformEditSession.h"

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

namespace tarv {

// "Error": the action-point error dialog. A title bar without buttons, centred on its owner, the
// message centred in bold red, "Undo (Restore Action Point Location)" when the edit can be undone
// and "Delete Action Point". Closing it any other way (Escape) counts as Delete.
class TErrDisplayForm : public QDialog {
    Q_OBJECT

public:
    // The dialog results of its two buttons.
    static constexpr int UndoResult = 2;
    static constexpr int DeleteResult = 3;

    explicit TErrDisplayForm(QWidget* parent = nullptr);

    // Shows `message`; the Undo button only when `undoButton`.
    void Load(const std::string& message, bool undoButton);
    // The answer a dialog result stands for: Undo only for the Undo button.
    static TErrAnswer AnswerOf(int result);
    // Load, then modally until a button closes it.
    TErrAnswer Execute(const std::string& message, bool undoButton);

private:
    QLabel* MessageLabel;
    QPushButton* UndoBtn;
    QPushButton* DeleteBtn;
};

} // namespace tarv
