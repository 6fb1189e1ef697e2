/*
 * Puts an & before one letter of each menu title, in order, so earlier titles get first pick.
 */
#include "ui/main_window/menuMnemonics.h"

#include <QSet>

QStringList withMenuMnemonics(const QStringList &titles) {
    QStringList result;
    QSet<QChar> taken;
    for (const QString &title : titles) {
        qsizetype chosen = -1;
        // Letters are compared lower-cased, and taken holds lower-case letters. Example: "File"
        // then "Find" give "&File" and "F&ind".
        for (qsizetype i = 0; i < title.size() && chosen < 0; ++i) {
            const QChar letter = title.at(i).toLower();
            if (letter.isLetterOrNumber() && !taken.contains(letter))
                chosen = i;
        }
        QString caption;
        for (qsizetype i = 0; i < title.size(); ++i) {
            if (i == chosen)
                caption += QLatin1Char('&');
            caption += title.at(i);
            // Doubling a literal & keeps it from being read as a mnemonic marker.
            if (title.at(i) == QLatin1Char('&'))
                caption += QLatin1Char('&');
        }
        if (chosen >= 0)
            taken.insert(title.at(chosen).toLower());
        result.append(caption);
    }
    return result;
}
