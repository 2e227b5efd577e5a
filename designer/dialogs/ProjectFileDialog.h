#pragma once

#include <QFileDialog>

#include <optional>
#include <string>

namespace tarv {

// The Open and Save dialogs for project files (".tvp"). Both are Qt's own file dialog, so that
// the Save dialog can ask before a new file is created while the user is still in it.
class TProjectFileDialog : public QFileDialog {
    Q_OBJECT

public:
    enum class TKind { Open, Save };

    TProjectFileDialog(TKind kind, QWidget* parent = nullptr);

    // Shows the dialog modally in `folder` (a file-system path; empty: where it was last): the
    // chosen file as a file-system path, none on Cancel.
    std::optional<std::string> Execute(const std::string& folder);

    // The question the Save dialog asks before it creates the new file `path`.
    static QString CreatePromptText(const QString& path);

    void accept() override;

private:
    TKind Kind;
};

} // namespace tarv
