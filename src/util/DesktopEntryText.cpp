/*
 * Turns game data into text for a desktop entry file: quoted Exec arguments, escaped string
 * values, a cleaned display name and a file name built from a game id. execWord and stringValue
 * refuse text that holds control characters by returning no value, while nameValue and fileName
 * always return text.
 */
#include "util/DesktopEntryText.h"

#include <QCryptographicHash>

namespace desktopEntryText {

namespace {

constexpr qsizetype longestNamePart = 48;

// A control character here is a code unit below 0x20, or DEL (0x7f).
bool holdsControl(const QString &text) {
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    return false;
}

} // namespace

std::optional<QString> execWord(const QString &word) {
    if (word.isEmpty() || holdsControl(word))
        return std::nullopt;
    // A word holding any of these characters is wrapped in double quotes.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool quote = false;
    for (const QChar c : word)
        quote = quote || reserved.contains(c);
    QString text;
    if (quote)
        text += QLatin1Char('"');
    for (const QChar c : word) {
        // Inside quotes, each double quote, backtick, dollar sign and backslash gets a backslash.
        // A % is doubled whether the word is quoted or not, so 50% becomes 50%%.
        if (quote && (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
                      c == QLatin1Char('\\')))
            text += QLatin1Char('\\');
        text += c;
        if (c == QLatin1Char('%'))
            text += QLatin1Char('%');
    }
    if (quote)
        text += QLatin1Char('"');
    // The line is a string value as well: its backslashes are escaped again.
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    // Example: a\b becomes "a\\b" after quoting and "a\\\\b" after the backslash replacement.
    return text;
}

std::optional<QString> stringValue(const QString &value) {
    if (holdsControl(value))
        return std::nullopt;
    QString text = value;
    return text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
}

// Never fails: control characters turn into spaces, the ends are trimmed and backslashes are
// doubled.
QString nameValue(const QString &name) {
    QString text = name;
    for (QChar &c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char(' ');
    return text.trimmed().replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
}

QString fileName(const QString &gameId) {
    QString part;
    // The hash suffix is added whenever the id was cut, was empty or had any character replaced.
    // Ids that clean up to the same text therefore still get different names, unless their first
    // 10 hex digits agree. Example: loom gives pelmaro-game-loom.desktop, while my game gives
    // pelmaro-game-my_game-<10 hex digits>.desktop.
    bool changed = gameId.size() > longestNamePart || gameId.isEmpty();
    for (const QChar c : gameId.left(longestNamePart)) {
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                           c == QLatin1Char('-') || c == QLatin1Char('_');
        part += plain ? c : QLatin1Char('_');
        changed = changed || !plain;
    }
    if (changed)
        part += QLatin1Char('-') +
                QString::fromLatin1(
                    QCryptographicHash::hash(gameId.toUtf8(), QCryptographicHash::Sha256)
                        .toHex()
                        .left(10));
    return QStringLiteral("pelmaro-game-") + part + QStringLiteral(".desktop");
}

} // namespace desktopEntryText
