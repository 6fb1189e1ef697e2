// An installed program finds its languages and sample games in
// PREFIX/share/pelmaro/; a program run from its build or its own folder keeps
// that folder.
#include "settings/Settings.h"
#include "support/TestFolder.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

TEST(ProgramFolderTest, anExecutableInBinBesideShareTakesTheSharedFolder) {
    struct FolderCase {
        const char *executable;
        QList<const char *> folders;
        const char *expected;
    };
    const QList<FolderCase> cases = {
        {"usr/bin", {"usr/bin", "usr/share/pelmaro"}, "usr/share/pelmaro"},
        {"usr/bin", {"usr/bin", "usr/share/other"}, "usr/bin"},
        {"build/test", {"build/test", "build/share/pelmaro"}, "build/test"},
        {"opt/Pelmaro", {"opt/Pelmaro"}, "opt/Pelmaro"},
    };
    for (const FolderCase &c : cases) {
        SCOPED_TRACE(c.executable);
        TestFolder made;
        for (const char *folder : c.folders)
            ASSERT_TRUE(QDir().mkpath(made.file(QLatin1String(folder))));
        const QString executable = made.file(QLatin1String(c.executable));
        EXPECT_EQ(Settings::programFolder(executable),
                  QDir::cleanPath(made.file(QLatin1String(c.expected))));
    }
}

} // namespace
