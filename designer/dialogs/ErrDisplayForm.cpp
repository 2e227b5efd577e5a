/*
 * Shows an action-point error and reports whether to undo the edit or delete the point. Each
 * button ends the dialog through done() with its own code, exec() returns that code, and
 * AnswerOf() turns it into the answer. Load() has to run before each showing, since it sets the
 * message, the Undo button's visibility and the default button.
 */
#include "ErrDisplayForm.h"

#include "DialogParts.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarv {

TErrDisplayForm::TErrDisplayForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("ErrDisplayForm"));
    setWindowTitle(QStringLiteral("Error"));
    auto* layout = new QVBoxLayout(this);

    MessageLabel = PlainLabel(QString(), QStringLiteral("MessageLabel"), this);
    MessageLabel->setAlignment(Qt::AlignCenter);
    QFont font = MessageLabel->font();
    font.setBold(true);
    MessageLabel->setFont(font);
    QPalette palette = MessageLabel->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    MessageLabel->setPalette(palette);
    MessageLabel->setMinimumWidth(320);
    layout->addWidget(MessageLabel);
    layout->addSpacing(8);

    UndoBtn = DialogButton(QStringLiteral("Undo (Restore Action Point Location)"),
                           QStringLiteral("UndoBtn"), this);
    DeleteBtn =
        DialogButton(QStringLiteral("Delete Action Point"), QStringLiteral("DeleteBtn"), this);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(UndoBtn);
    row->addWidget(DeleteBtn);
    row->addStretch(1);
    layout->addLayout(row);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The codes 2 and 3 stay clear of QDialog's Rejected (0) and Accepted (1). Escape ends with 0,
    // which AnswerOf() cannot mistake for Undo.
    connect(UndoBtn, &QPushButton::clicked, this, [this] { done(UndoResult); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { done(DeleteResult); });
}

void TErrDisplayForm::Load(const std::string& message, bool undoButton) {
    MessageLabel->setText(MessageText(message));
    UndoBtn->setVisible(undoButton);
    // Enter answers with the safe choice of the moment: Undo when offered.
    UndoBtn->setDefault(undoButton);
    // Both default flags are written on each load, because a reused dialog still holds those of
    // its last showing.
    DeleteBtn->setDefault(!undoButton);
    (undoButton ? UndoBtn : DeleteBtn)->setFocus();
}

TErrAnswer TErrDisplayForm::AnswerOf(int result) {
    return result == UndoResult ? TErrAnswer::Undo : TErrAnswer::Delete;
}

TErrAnswer TErrDisplayForm::Execute(const std::string& message, bool undoButton) {
    Load(message, undoButton);
    return AnswerOf(exec());
}

} // namespace tarv
