// What reaches a person when no window is there to show it, and what the
// program's log categories let through.
#include "platform/LogCategories.h"
#include "platform/UserInterface.h"

#include <QLoggingCategory>

#include <gtest/gtest.h>

namespace {

TEST(UserSeamFallbackTest, withoutAWindowNoticesAndQuestionsGoToStandardError) {
    // With no interface installed, currentUserInterface falls back to one that writes to standard
    // error. The previously installed interface is put back before the checks run.
    UserInterface *installed = setUserInterface(nullptr);
    testing::internal::CaptureStderr();
    currentUserInterface().showMessage(QStringLiteral("Il file non esiste"),
                                       QStringLiteral("Biscia"), MessageIcon::warning);
    const UserReply answer =
        currentUserInterface().askUser(QStringLiteral("Sovrascrivere?"), QStringLiteral("Pelmaro"),
                                       false, {QStringLiteral("Sì"), QStringLiteral("No")});
    const std::string said = testing::internal::GetCapturedStderr();
    setUserInterface(installed);
    // A message is written as "pelmaro: ", the title, ": " and the text. A question gets only the
    // prefix and the question, with no title and no buttons.
    EXPECT_EQ(said, "pelmaro: Biscia: Il file non esiste\npelmaro: Sovrascrivere?\n");
    // Nobody answered: as if the question's window had been closed.
    EXPECT_EQ(answer.button, UserAnswer::Closed);
    EXPECT_FALSE(answer.remember);
}

TEST(LogCategoriesTest, offUntilVerboseTurnsEveryCategoryOn) {
    const QLoggingCategory *categories[] = {&logImport(), &logInstall(), &logArchive(),
                                            &logLaunch(), &logCheck()};
    for (const QLoggingCategory *category : categories) {
        SCOPED_TRACE(category->categoryName());
        EXPECT_TRUE(QByteArray(category->categoryName()).startsWith("pelmaro."));
        EXPECT_FALSE(category->isInfoEnabled());
        EXPECT_TRUE(category->isWarningEnabled());
    }
    // Info output is off and warnings are on for every category until turnOnVerboseLogging is
    // called.
    turnOnVerboseLogging();
    for (const QLoggingCategory *category : categories)
        EXPECT_TRUE(category->isInfoEnabled()) << category->categoryName();
    // Empty filter rules are set afterwards, so the verbose switch does not carry into later
    // tests.
    QLoggingCategory::setFilterRules(QString());
}

} // namespace
