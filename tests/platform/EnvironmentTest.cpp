/*
 * Checks environmentValue and the user folder helpers. environmentValue matches a variable name
 * without regard to case. When no spelling of WINDIR, USERPROFILE, ProgramFiles or SystemDrive is
 * set, it gives a fixed Linux folder for each. The desktop and documents folders hang off
 * USERPROFILE when it is set, and come from QStandardPaths otherwise. EnvironmentGuard undoes each
 * change to the process environment when a test ends, so tests do not leak variables into each
 * other.
 */
#include "platform/Environment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QStandardPaths>

namespace {

// Sets (or unsets) variables for one test and puts the old values back.
class EnvironmentGuard {
public:
    // save prepends, so the newest save comes first. For a name saved twice, its oldest value is
    // put back last and wins.
    ~EnvironmentGuard() {
        for (const auto &[name, value] : m_saved) {
            // A null saved value marks a variable that was unset before, so it is unset again
            // rather than set to empty.
            if (value.isNull())
                qunsetenv(name.constData());
            else
                qputenv(name.constData(), value);
        }
    }
    void set(const char *name, const QByteArray &value) {
        save(name);
        qputenv(name, value);
    }
    void unset(const char *name) {
        save(name);
        qunsetenv(name);
    }

private:
    void save(const char *name) {
        // An unset variable is saved as a null array, so the destructor can tell it apart from a
        // set one.
        m_saved.prepend(
            {QByteArray(name), qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray()});
    }
    QList<QPair<QByteArray, QByteArray>> m_saved;
};

TEST(Environment, linuxStandInsWhenUnset) {
    EnvironmentGuard guard;
    // Both spellings of each name are removed, so only the built-in fallbacks can answer.
    for (const char *name : {"WINDIR", "windir", "USERPROFILE", "userprofile", "ProgramFiles",
                             "PROGRAMFILES", "programfiles", "SystemDrive", "SYSTEMDRIVE"})
        guard.unset(name);
    EXPECT_EQ(environmentValue(QStringLiteral("WINDIR")), QStringLiteral("/usr"));
    EXPECT_EQ(environmentValue(QStringLiteral("userprofile")), QDir::homePath());
    EXPECT_EQ(environmentValue(QStringLiteral("ProgramFiles")), QStringLiteral("/opt"));
    EXPECT_EQ(environmentValue(QStringLiteral("systemdrive")), QStringLiteral("/"));
    // A name with neither a variable nor a fallback gives empty text.
    EXPECT_TRUE(environmentValue(QStringLiteral("PELMARO_NOT_SET_ANYWHERE")).isEmpty());
}

TEST(Environment, namesAreComparedIgnoringCase) {
    EnvironmentGuard guard;
    // WINDIR is unset while windir holds the value, so a match can only come from ignoring case.
    guard.unset("WINDIR");
    guard.set("windir", "/srv/windows");
    guard.unset("ProgramFiles");
    guard.set("PROGRAMFILES", "/srv/programs");
    EXPECT_EQ(environmentValue(QStringLiteral("WINDIR")), QStringLiteral("/srv/windows"));
    EXPECT_EQ(environmentValue(QStringLiteral("WinDir")), QStringLiteral("/srv/windows"));
    EXPECT_EQ(environmentValue(QStringLiteral("ProgramFiles")), QStringLiteral("/srv/programs"));
}

TEST(Environment, desktopAndDocumentsFolders) {
    EnvironmentGuard guard;
    guard.unset("userprofile");
    guard.set("USERPROFILE", "/home/someone");
    EXPECT_EQ(userDesktopFolder(), QStringLiteral("/home/someone/Desktop"));
    EXPECT_EQ(userDocumentsFolder(), QStringLiteral("/home/someone/Documents"));
    // userprofile was already unset, so with USERPROFILE gone as well, both folders fall back to
    // QStandardPaths.
    guard.unset("USERPROFILE");
    EXPECT_EQ(userDesktopFolder(),
              QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    EXPECT_EQ(userDocumentsFolder(),
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

} // namespace
