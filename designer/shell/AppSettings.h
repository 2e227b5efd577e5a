#pragma once

// The application's identity texts, its folders and the four persistent settings.
//
// The settings live in an INI store with the same key paths as groups as the machine-wide store
// they stand for: "Software/Varnel/TARV Designer/Settings" with FirstInvoc, HelpAutoShow and
// ProjDir, and its "Defaults" group with StartDocType. Booleans are the integers 0 and 1, the
// project path a string. A value is read from the user's file ($XDG_CONFIG_HOME/Varnel/
// TARV Designer.ini), else from the system file (the same name under each $XDG_CONFIG_DIRS
// folder), else from the defaults shipped in the program folder (settings-defaults.ini), which
// hold what an installation writes. Writes go to the user's file only. Nothing is kept in
// memory: every operation goes to the files.

#include "Version.h"

#include <QString>

namespace tarv {

// General application parameters.
class TAppParams {
public:
    explicit TAppParams(TMessageSink versionMessages = {});
    virtual ~TAppParams();
    TAppParams(const TAppParams&) = delete;
    TAppParams& operator=(const TAppParams&) = delete;

    // The running program's version text ("1.0.0.0"); a failure is shown and gives "".
    virtual QString GetVersion();
    // The notice line under the version in the about box.
    virtual QString GetNotice();
    virtual QString GetAppTitle();

    // The running program file and its folder (no final '/').
    QString GetAppPath() const;
    QString GetAppDir() const;

protected:
    TMessageSink VersionMessages_;
    QString ProgramDir_; // when not empty, the program folder
};

// This program's settings.
class TThisAppSettings : public TAppParams {
public:
    // `programDir`, when given, stands for the program folder where the help pages and the
    // shipped defaults are looked for (tests); the program path stays the running program's.
    explicit TThisAppSettings(TMessageSink versionMessages = {}, QString programDir = {});

    QString GetNotice() override;
    QString GetAppTitle() override;

    // The program folder's "Help" folder.
    QString GetHelpDir() const;
    static QString GetSettingsKey();
    // The file holding the shipped defaults.
    QString GetDefaultsFile() const;
    // The user's file, where writes go.
    static QString GetUserFile();
    // Says on standard error that a setting could not be written to the user's file.
    static void ReportUnwritten();

    // Whether the program has never been ended yet. Any error (no value, not an integer, a
    // user file that cannot be read or parsed) reads as false.
    bool GetFirstInvoc();
    // Stores FirstInvoc := !done. Every write returns whether it reached the user's file.
    bool MarkFirstInvocDone(bool done);

    // Whether the help window opens at start-up. A missing or malformed value reads as true,
    // what an installation stores.
    bool GetHelpAutoShow();
    bool SetHelpAutoShow(bool show);

    // The help topic, 1 to 3, the start-up help opens. A missing or malformed value reads as
    // the installed choice 0, topic 1.
    int GetStartDocType();

    // The path of the project open when the program last ended; empty when none is stored.
    QString GetProjDir();
    // Stores `path`, a relative one made full against the working folder.
    bool SetProjDir(const QString& path);
};

} // namespace tarv
