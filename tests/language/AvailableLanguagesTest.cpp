// The language list: what the languages folder contributes, the name lookups
// and where the folder is.
#include "language/AvailableLanguages.h"

#include "settings/Settings.h"
#include "support/QtPrinters.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFolder.h"
#include "support/TestSettings.h"

#include <gtest/gtest.h>

namespace {

class AvailableLanguagesTest : public ::testing::Test {
protected:
    // Settings is a singleton that useMainFolder changes, so it is reset on both sides of each
    // test.
    void SetUp() override { Settings::instance().resetForTests(); }
    void TearDown() override { Settings::instance().resetForTests(); }

    // A valid language file named after the language.
    void writeLanguage(const QString &name) {
        Language language;
        language.setLanguageString(name);
        // ASSERT_TRUE inside this void helper returns only from the helper. The calling test goes
        // on, but it is already marked failed.
        ASSERT_TRUE(language.writeFile(folder.file(name + QStringLiteral(".lan"))));
    }

    ScriptedUserInterface ui;
    TestFolder folder;
};

TEST_F(AvailableLanguagesTest, emptyOrMissingFolderGivesTheBuiltInLanguageOnly) {
    // Both an existing empty folder and a path that does not exist must give the same single
    // built-in entry.
    for (const QString &path : {folder.path(), folder.file(QStringLiteral("missing/"))}) {
        AvailableLanguages languages(path);
        EXPECT_EQ(languages.getNames(), QStringList{QStringLiteral("Italiano (Default)")})
            << path.toStdString();
        // No language is current until setCurrentLanguageString picks one, even though the
        // built-in one is listed.
        EXPECT_EQ(languages.current(), nullptr);
    }
}

TEST_F(AvailableLanguagesTest, onlyValidLanguageFilesJoinAfterTheBuiltInOne) {
    writeLanguage(QStringLiteral("english"));
    writeLanguage(QStringLiteral("Deutsch"));
    // Another extension, a wrong header, a folder named like a language file.
    Language other;
    // This is a valid language body under a .txt extension. Only the extension should keep it out.
    ASSERT_TRUE(other.writeFile(folder.file(QStringLiteral("Français.txt"))));
    folder.write(QStringLiteral("Broken.lan"), "not a language file\r\n");
    folder.write(QStringLiteral("Nested.lan/Inner.lan"), "x");

    AvailableLanguages languages(folder.path());
    EXPECT_EQ(languages.getNames(),
              (QStringList{QStringLiteral("Italiano (Default)"), QStringLiteral("Deutsch"),
                           QStringLiteral("english")}));
    // getList holds the built-in language too, so index 2 is the third entry, english.
    EXPECT_EQ(languages.getList().size(), 3u);
    EXPECT_EQ(languages.getList()[2]->getFilePath(), folder.file(QStringLiteral("english.lan")));
}

TEST_F(AvailableLanguagesTest, namesAreFoundIgnoringCaseAndTrimmedOnlyWhenMadeCurrent) {
    writeLanguage(QStringLiteral("English"));
    AvailableLanguages languages(folder.path());

    EXPECT_TRUE(languages.isPresent(QStringLiteral("ENGLISH")));
    EXPECT_TRUE(languages.isPresent(QStringLiteral("italiano (default)")));
    // Lookups ignore case but not blanks: "English " misses. setCurrentLanguageString below trims
    // before it looks.
    EXPECT_FALSE(languages.isPresent(QStringLiteral("English ")));
    EXPECT_FALSE(languages.isPresent(QString()));

    languages.setCurrentLanguageString(QStringLiteral(" english "));
    ASSERT_NE(languages.current(), nullptr);
    EXPECT_EQ(languages.current()->getLanguageString(), QStringLiteral("English"));

    // An unknown name leaves the current language as it was.
    languages.setCurrentLanguageString(QStringLiteral("Klingon"));
    // Index 1 is English, made current by the earlier call. "Klingon" matches nothing, so the
    // choice stays.
    EXPECT_EQ(languages.current(), languages.getList()[1].get());
}

TEST_F(AvailableLanguagesTest, languagesFolderFollowsTheMainFolder) {
    Settings &config = Settings::instance();
    // Before any main folder is set, the languages folder hangs off the executable path.
    EXPECT_EQ(AvailableLanguages::languagesFolder(),
              config.getPelmaroExecutablePath() + QStringLiteral("Config/Languages/"));
    useMainFolder(folder);
    EXPECT_EQ(AvailableLanguages::languagesFolder(),
              folder.file(QStringLiteral("Config/Languages/")));

    // writeLanguage writes into the test folder root, one level above Config/Languages/. The
    // default-constructed list below must not see "x".
    writeLanguage(QStringLiteral("x")); // not in the languages folder
    QDir().mkpath(folder.file(QStringLiteral("Config/Languages")));
    Language spanish;
    spanish.setLanguageString(QStringLiteral("Español"));
    ASSERT_TRUE(spanish.writeFile(folder.file(QStringLiteral("Config/Languages/Español.lan"))));
    // The default constructor reads languagesFolder(), so it picks up the main folder set above.
    EXPECT_EQ(AvailableLanguages().getNames(),
              (QStringList{QStringLiteral("Italiano (Default)"), QString::fromUtf8("Español")}));
}

} // namespace
