// An installed program finds its languages and sample games in
// PREFIX/share/pelmaro/; a program run from its build or its own folder keeps
// that folder.
#include "settings/globalConfig.h"
#include "support/testFolder.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

TEST(programFolderTest, anExecutableInBinBesideShareTakesTheSharedFolder) {
    struct folderCase {
        const char *executable;
        QList<const char *> folders;
        const char *expected;
    };
    const QList<folderCase> cases = {
        {"usr/bin", {"usr/bin", "usr/share/pelmaro"}, "usr/share/pelmaro"},
        {"usr/bin", {"usr/bin", "usr/share/other"}, "usr/bin"},
        {"build/test", {"build/test", "build/share/pelmaro"}, "build/test"},
        {"opt/Pelmaro", {"opt/Pelmaro"}, "opt/Pelmaro"},
    };
    for (const folderCase &c : cases) {
        SCOPED_TRACE(c.executable);
        testFolder made;
        for (const char *folder : c.folders)
            ASSERT_TRUE(QDir().mkpath(made.file(QLatin1String(folder))));
        const QString executable = made.file(QLatin1String(c.executable));
        EXPECT_EQ(globalConfig::programFolder(executable),
                  QDir::cleanPath(made.file(QLatin1String(c.expected))));
    }
}

} // namespace
