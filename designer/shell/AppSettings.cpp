/*
 * Reads and writes the program's settings through QSettings and derives the folders it works with.
 * The settings' getters go through ReadValue, which falls back to the shipped defaults, and each
 * then replaces an unusable value by a fallback of its own. The setters go through WriteValue,
 * whose result tells whether the value reached the user's file.
 */
#include "AppSettings.h"

#include "DesignDoc.h"
#include "HelpTopics.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QVariant>

#include <cstdio>
#include <optional>

namespace tarv {

namespace {

const QString Organisation = QStringLiteral("Varnel");
const QString Application = QStringLiteral("TARV Designer");
const QString SettingsKey = QStringLiteral("Software/Varnel/TARV Designer/Settings");
// Built from SettingsKey, as the names below are built from both keys; these constants are
// initialised in the order they stand in, so a key must stay above its users.
const QString DefaultsKey = SettingsKey + QStringLiteral("/Defaults");
const QString DefaultsFileName = QStringLiteral("settings-defaults.ini");

const QString FirstInvocName = SettingsKey + QStringLiteral("/FirstInvoc");
const QString HelpAutoShowName = SettingsKey + QStringLiteral("/HelpAutoShow");
const QString ProjDirName = SettingsKey + QStringLiteral("/ProjDir");
const QString StartDocTypeName = DefaultsKey + QStringLiteral("/StartDocType");

QSettings UserStore() {
    // QSettings can be neither copied nor moved; returning it unnamed builds it directly in the
    // caller's variable.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, Organisation, Application);
}

// A value as the store holds it, and whether the user's and system files could be read.
struct TStoredValue {
    QVariant Value;
    bool StoreReadable = true;
};

TStoredValue ReadValue(const QString& name, const QString& defaultsFile) {
    TStoredValue result;
    {
        QSettings store = UserStore();
        // Parsing every section first: a lookup alone only parses the section that sorts
        // right before the key, and misses the value in a hand-written file whose nested
        // group sections sort differently.
        store.allKeys();
        // QSettings itself falls back from the user's file to the system-wide ones in this lookup.
        result.Value = store.value(name);
        // Asked after the lookup, because errors met while parsing only then show in the status.
        result.StoreReadable = store.status() == QSettings::NoError;
    }
    // A malformed value still counts as found, so the shipped defaults are not consulted in its
    // place.
    if (!result.Value.isValid() && !defaultsFile.isEmpty()) {
        QSettings defaults(defaultsFile, QSettings::IniFormat);
        defaults.allKeys();
        result.Value = defaults.value(name);
    }
    return result;
}

// The stored integer; none for a missing value or one that is not a single integer.
std::optional<long long> AsInteger(const QVariant& value) {
    // Values from an INI file arrive as strings, but one with unquoted commas arrives as a list:
    // "1, 2" is refused here, while text such as "yes" fails the conversion below.
    if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::Int &&
        value.typeId() != QMetaType::LongLong) {
        return std::nullopt;
    }
    bool ok = false;
    const long long number = value.toLongLong(&ok);
    return ok ? std::optional<long long>(number) : std::nullopt;
}

bool WriteValue(const QString& name, const QVariant& value) {
    QSettings store = UserStore();
    store.setValue(name, value);
    // setValue only changes the copy in memory; without the sync a failed write would not show in
    // the status returned.
    store.sync();
    return store.status() == QSettings::NoError;
}

} // namespace

TAppParams::TAppParams(TMessageSink versionMessages)
    : VersionMessages_(std::move(versionMessages)) {}

TAppParams::~TAppParams() = default;

QString TAppParams::GetVersion() {
    TVersion version(VersionMessages_);
    return version.GetVersionString();
}

QString TAppParams::GetNotice() {
    return {};
}

QString TAppParams::GetAppTitle() {
    return QString::fromLatin1(kAppTitle);
}

QString TAppParams::GetAppPath() const {
    return TVersion::ProgramPath();
}

QString TAppParams::GetAppDir() const {
    return ProgramDir_.isEmpty() ? QFileInfo(GetAppPath()).absolutePath() : ProgramDir_;
}

TThisAppSettings::TThisAppSettings(TMessageSink versionMessages, QString programDir)
    : TAppParams(std::move(versionMessages)) {
    // Assigned in the body, since a constructor's initialiser list cannot name a member of the
    // base class.
    ProgramDir_ = std::move(programDir);
}

QString TThisAppSettings::GetNotice() {
    return QStringLiteral("Designs the TARV interface of RYN and RYN2 microcontrollers.");
}

QString TThisAppSettings::GetAppTitle() {
    return QString::fromLatin1(kAppTitle);
}

QString TThisAppSettings::GetHelpDir() const {
    return GetAppDir() + QStringLiteral("/Help");
}

QString TThisAppSettings::GetSettingsKey() {
    return SettingsKey;
}

QString TThisAppSettings::GetDefaultsFile() const {
    return GetAppDir() + '/' + DefaultsFileName;
}

QString TThisAppSettings::GetUserFile() {
    return UserStore().fileName();
}

void TThisAppSettings::ReportUnwritten() {
    std::fprintf(stderr, "Designer: the settings could not be written to %s\n",
                 qPrintable(GetUserFile()));
}

bool TThisAppSettings::GetFirstInvoc() {
    const TStoredValue stored = ReadValue(FirstInvocName, GetDefaultsFile());
    // An unreadable store outranks the value found: a 1 from the shipped defaults does not count
    // while the user's file cannot be read.
    if (!stored.StoreReadable) {
        return false;
    }
    const auto number = AsInteger(stored.Value);
    return number.has_value() && *number != 0;
}

bool TThisAppSettings::MarkFirstInvocDone(bool done) {
    // Stored inverted: done writes 0, which GetFirstInvoc reads as false.
    return WriteValue(FirstInvocName, done ? 0 : 1);
}

bool TThisAppSettings::GetHelpAutoShow() {
    const auto number = AsInteger(ReadValue(HelpAutoShowName, GetDefaultsFile()).Value);
    // Only a proper 0 turns the help off; a missing value, stray text or any other integer reads
    // as true.
    return !number.has_value() || *number != 0;
}

bool TThisAppSettings::SetHelpAutoShow(bool show) {
    return WriteValue(HelpAutoShowName, show ? 1 : 0);
}

int TThisAppSettings::GetStartDocType() {
    const auto number = AsInteger(ReadValue(StartDocTypeName, GetDefaultsFile()).Value);
    return StartDocTopic(number.value_or(0));
}

QString TThisAppSettings::GetProjDir() {
    const QVariant value = ReadValue(ProjDirName, GetDefaultsFile()).Value;
    // In a hand-written file a path with an unquoted comma parses as a list, and reads as empty
    // here instead of as a piece of the path.
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

// An empty path is stored as it is, since completing it would yield the working folder itself. A
// relative one must arrive while the working folder it refers to is still current.
bool TThisAppSettings::SetProjDir(const QString& path) {
    // Stored as a full path: a project named relative to the folder the program was started in
    // would be looked for in another folder at the next start.
    return WriteValue(ProjDirName, path.isEmpty() ? path : QDir::current().absoluteFilePath(path));
}

} // namespace tarv
