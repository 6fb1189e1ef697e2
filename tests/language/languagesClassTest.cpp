// The language list: what the languages folder contributes, the name lookups
// and where the folder is.
#include "language/languagesClass.h"

#include "settings/globalConfig.h"
#include "support/qtPrinters.h"
#include "support/scriptedUserInterface.h"
#include "support/testFolder.h"
#include "support/testSettings.h"

#include <gtest/gtest.h>

namespace {

// Resets the global config before and after each test, so a main folder switched by useMainFolder
// in one test cannot leak into the next.
class languagesClassTest : public ::testing::Test {
protected:
    void SetUp() override { globalConfig::instance().resetForTests(); }
    void TearDown() override { globalConfig::instance().resetForTests(); }

    // A valid language file named after the language.
    void writeLanguage(const QString &name) {
        // Writes name.lan straight into the temporary folder's root, with the language string set
        // to name, so the file name and the listed name agree.
        languageClass language;
        language.setLanguageString(name);
        ASSERT_TRUE(language.writeFile(folder.file(name + QStringLiteral(".lan"))));
    }

    scriptedUserInterface ui;
    testFolder folder;
};

TEST_F(languagesClassTest, emptyOrMissingFolderGivesTheBuiltInLanguageOnly) {
    // Both an existing empty folder and a path that does not exist give just the built-in entry,
    // and no language is current until one is set.
    for (const QString &path : {folder.path(), folder.file(QStringLiteral("missing/"))}) {
        languagesClass languages(path);
        EXPECT_EQ(languages.getNames(), QStringList{QStringLiteral("Italiano (Default)")})
            << path.toStdString();
        EXPECT_EQ(languages.getCurrentLanguageHndl(), nullptr);
    }
}

TEST_F(languagesClassTest, onlyValidLanguageFilesJoinAfterTheBuiltInOne) {
    writeLanguage(QStringLiteral("english"));
    writeLanguage(QStringLiteral("Deutsch"));
    // Another extension, a wrong header, a folder named like a language file.
    languageClass other;
    ASSERT_TRUE(other.writeFile(folder.file(QStringLiteral("Français.txt"))));
    folder.write(QStringLiteral("Broken.lan"), "not a language file\r\n");
    folder.write(QStringLiteral("Nested.lan/Inner.lan"), "x");

    // Only english.lan and Deutsch.lan count; Deutsch is expected first although it was written
    // second, so the listed order is not the order of writing.
    languagesClass languages(folder.path());
    EXPECT_EQ(languages.getNames(),
              (QStringList{QStringLiteral("Italiano (Default)"), QStringLiteral("Deutsch"),
                           QStringLiteral("english")}));
    // The list includes the built-in entry at index 0, so the second file-backed language sits at
    // index 2 and carries its .lan path.
    EXPECT_EQ(languages.getList().size(), 3u);
    EXPECT_EQ(languages.getList()[2]->getFilePath(), folder.file(QStringLiteral("english.lan")));
}

TEST_F(languagesClassTest, namesAreFoundIgnoringCaseAndTrimmedOnlyWhenMadeCurrent) {
    writeLanguage(QStringLiteral("English"));
    languagesClass languages(folder.path());

    // isPresent ignores case but does not trim, so a trailing space misses and an empty name never
    // matches.
    EXPECT_TRUE(languages.isPresent(QStringLiteral("ENGLISH")));
    EXPECT_TRUE(languages.isPresent(QStringLiteral("italiano (default)")));
    EXPECT_FALSE(languages.isPresent(QStringLiteral("English ")));
    EXPECT_FALSE(languages.isPresent(QString()));

    // Unlike isPresent, setting the current language trims the name, and the stored string keeps
    // the file's own spelling.
    languages.setCurrentLanguageString(QStringLiteral(" english "));
    ASSERT_NE(languages.getCurrentLanguageHndl(), nullptr);
    EXPECT_EQ(languages.getCurrentLanguageHndl()->getLanguageString(), QStringLiteral("English"));

    // An unknown name leaves the current language as it was.
    languages.setCurrentLanguageString(QStringLiteral("Klingon"));
    // Index 1 is English because index 0 is the built-in entry.
    EXPECT_EQ(languages.getCurrentLanguageHndl(), languages.getList()[1].get());
}

TEST_F(languagesClassTest, languagesFolderFollowsTheMainFolder) {
    globalConfig &config = globalConfig::instance();
    EXPECT_EQ(languagesClass::languagesFolder(),
              config.getPelmaroExecutablePath() + QStringLiteral("Config/Languages/"));
    useMainFolder(folder);
    EXPECT_EQ(languagesClass::languagesFolder(), folder.file(QStringLiteral("Config/Languages/")));

    // Lands in the folder root, outside Config/Languages, so the default-constructed list below
    // must not show it.
    writeLanguage(QStringLiteral("x")); // not in the languages folder
    QDir().mkpath(folder.file(QStringLiteral("Config/Languages")));
    languageClass spanish;
    spanish.setLanguageString(QStringLiteral("Español"));
    ASSERT_TRUE(spanish.writeFile(folder.file(QStringLiteral("Config/Languages/Español.lan"))));
    // The default constructor reads languagesFolder(), which now follows the main folder, so only
    // Español joins the built-in entry.
    EXPECT_EQ(languagesClass().getNames(),
              (QStringList{QStringLiteral("Italiano (Default)"), QString::fromUtf8("Español")}));
}

} // namespace
