// pelmaro-language: writes a language file from a readable message table.
//
//   pelmaro-language TABLE.md FILE.lan
//
// The table is Markdown, one row per message: | 23 | "the text" |. Row 2 is
// the language's display name. The file is written by the program's own
// language code, so it is exactly what the language editor would save.
#include "language/Language.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>

#include <cstdio>

namespace {

int fail(const QString &message) {
    std::fprintf(stderr, "pelmaro-language: %s\n", QFile::encodeName(message).constData());
    return 1;
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc != 3) {
        std::fputs("Usage: pelmaro-language TABLE.md FILE.lan\n", stderr);
        return 1;
    }
    const QString tablePath = QFile::decodeName(argv[1]);
    const QString target = QFile::decodeName(argv[2]);
    QFile table(tablePath);
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(tablePath + QStringLiteral(": cannot read"));

    static const QRegularExpression row(QStringLiteral("^\\| (\\d+) \\| \"([^\"]*)\" \\|$"));
    Language language;
    int expected = 1;
    const QStringList lines = QString::fromUtf8(table.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QRegularExpressionMatch match = row.match(line);
        if (!match.hasMatch())
            continue;
        const int number = match.captured(1).toInt();
        if (number != expected)
            return fail(tablePath + QStringLiteral(": message %1 out of order").arg(number));
        ++expected;
        if (number == 2)
            language.setLanguageString(match.captured(2));
        else if (number > 2)
            language.setMsg(number, match.captured(2));
    }
    if (expected == 1)
        return fail(tablePath + QStringLiteral(": no messages"));
    if (!language.writeFile(target))
        return fail(target + QStringLiteral(": cannot write"));
    return 0;
}
