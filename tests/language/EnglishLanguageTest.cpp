// The English language file that ships with the program stays in step with
// the built-in message table: every number, no empty text, and the marks
// that the windows rely on (a "..." on commands that open a window, a "?" on
// questions, a ":" before a field) kept where the Italian has them.
#include "language/AvailableLanguages.h"
#include "language/BuiltinMessages.h"
#include "language/Language.h"
#include "language/Message.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const QString tablePath = QStringLiteral(PELMARO_SOURCE_DIR "/data/languages/English.md");
const QString languageFolder = QStringLiteral(PELMARO_BUILD_DIR "/Config/Languages/");

// Number -> text of the table's rows, in the order they come; duplicate or
// unreadable rows are reported.
QList<QPair<int, QString>> readTable() {
    QFile table(tablePath);
    EXPECT_TRUE(table.open(QIODevice::ReadOnly | QIODevice::Text)) << tablePath.toStdString();
    static const QRegularExpression row(QStringLiteral("^\\| (\\d+) \\| \"([^\"]*)\" \\|$"));
    QList<QPair<int, QString>> rows;
    const QStringList lines = QString::fromUtf8(table.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (!line.startsWith(QLatin1String("| ")) || line.startsWith(QLatin1String("| #")))
            continue;
        const QRegularExpressionMatch match = row.match(line);
        EXPECT_TRUE(match.hasMatch()) << "row not understood: " << line.toStdString();
        if (match.hasMatch())
            rows.append({match.captured(1).toInt(), match.captured(2)});
    }
    return rows;
}

TEST(EnglishLanguageTest, theTableHasEveryNumberOfTheMessageTableOnceWithText) {
    const QList<QPair<int, QString>> rows = readTable();
    ASSERT_EQ(rows.size(), Language::builtinMessageCount);
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows.at(i).first, i + 1) << "numbers run from 1 without gaps";
        EXPECT_FALSE(rows.at(i).second.trimmed().isEmpty()) << "message " << i + 1;
    }
    EXPECT_EQ(rows.first().second, builtinMessages().first()) << "the language file header";
}

TEST(EnglishLanguageTest, theTextsKeepTheMarksTheWindowsRelyOn) {
    const QList<QPair<int, QString>> rows = readTable();
    const QStringList &italian = builtinMessages();
    ASSERT_EQ(rows.size(), italian.size());
    for (int i = 2; i < rows.size(); ++i) {
        const QString source = italian.at(i).trimmed();
        const QString english = rows.at(i).second.trimmed();
        SCOPED_TRACE(QStringLiteral("message %1: %2").arg(i + 1).arg(english).toStdString());
        for (const QString &mark :
             {QStringLiteral("..."), QStringLiteral("?"), QStringLiteral(":")}) {
            if (source.endsWith(mark)) {
                EXPECT_TRUE(english.endsWith(mark)) << "ends with " << mark.toStdString();
            }
        }
        // A text that the program follows with a name is a fragment in both.
        if (italian.at(i).endsWith(QLatin1Char(' '))) {
            EXPECT_TRUE(rows.at(i).second.endsWith(QLatin1Char(' ')));
        }
    }
}

TEST(EnglishLanguageTest, theBuiltLanguageFileHoldsTheTableAndIsOffered) {
    const QString path = languageFolder + QStringLiteral("English.lan");
    ASSERT_TRUE(QFileInfo::exists(path)) << "made at build time: " << path.toStdString();
    const Language english(path);
    ASSERT_TRUE(english.isValid());
    EXPECT_EQ(english.getLanguageString(), QStringLiteral("English"));
    EXPECT_EQ(english.getMsgCount(), Language::builtinMessageCount);
    const QList<QPair<int, QString>> rows = readTable();
    for (const auto &[number, text] : rows) {
        if (number > 2) {
            EXPECT_EQ(english.getMsg(number), text.trimmed()) << "message " << number;
        }
    }
    EXPECT_EQ(english.getMsg(Message::LanguageDisplayName), QStringLiteral("English"));

    const AvailableLanguages languages(languageFolder);
    EXPECT_TRUE(languages.isPresent(Language::defaultLanguageName()));
    EXPECT_TRUE(languages.isPresent(QStringLiteral("English")));
}

} // namespace
