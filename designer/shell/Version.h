#pragma once

// The version text of a program file, read from the version record compiled into it.

#include "VersionRecord.h"

#include <QString>

#include <functional>

namespace tarv {

// Shows one message to the user. The program's default is a message box (standard error when
// there is no GUI application); tests capture the texts.
using TMessageSink = std::function<void(const QString& message)>;
TMessageSink DefaultMessageSink();

// Has no state of its own: create one, ask for a text, drop it.
class TVersion {
public:
    explicit TVersion(TMessageSink showMessage = {});

    // The running program file's version text, failures shown.
    QString GetVersionString();

    // A file's version text ("1.0.0.0"), or an empty text when the file does not exist or has
    // no version record; the failure is shown when `showErrors`. An empty path means the
    // running program file.
    QString GetVersionString(const QString& path, bool showErrors);

    // A file's version record. Throws TTarvError with the failure's text (shown first when
    // `showErrors`) when the file has no readable record.
    TFixedFileVersion GetNumericalFileVerInfo(const QString& path, bool showErrors);

    // The running program file.
    static QString ProgramPath();

private:
    TMessageSink Show_;
};

} // namespace tarv
