/*
 * Turns the enums of the stored formats into their stored text and back. One table of loader names
 * serves both directions. The CD-ROM kind travels as its number, and a game choice as "True",
 * "False" or "default".
 */
#include "storage/StoredFormat.h"

#include <algorithm>
#include <array>

namespace {

struct LoaderName {
    LoaderKind loader;
    const char *text;
};

// LoaderKind::none has no entry, so loaderText(none) falls through to empty text and
// loaderFromText returns none only as its fallback.
constexpr std::array<LoaderName, 3> loaderNames = {{
    {LoaderKind::dosbox, "Dosbox"},
    {LoaderKind::scummVM, "ScummVM"},
    {LoaderKind::windows, "Windows"},
}};

} // namespace

QString storedDescription(const QString &description) {
    const QString marker = QLatin1String(descriptionLineBreak);
    QString text = description;
    // CR LF is replaced before its parts, so "a\r\nb" gives "a_aCapo_b" with one marker rather
    // than two.
    text.replace(QStringLiteral("\r\n"), marker);
    text.replace(QLatin1Char('\n'), marker);
    text.replace(QLatin1Char('\r'), marker);
    return text;
}

LoaderKind loaderFromText(const QString &text) {
    const QString trimmed = text.trimmed();
    // The match ignores case and surrounding blanks: " dosbox " reads as LoaderKind::dosbox.
    for (const LoaderName &name : loaderNames)
        if (trimmed.compare(QLatin1String(name.text), Qt::CaseInsensitive) == 0)
            return name.loader;
    return LoaderKind::none;
}

QString loaderText(LoaderKind loader) {
    for (const LoaderName &name : loaderNames)
        if (name.loader == loader)
            return QLatin1String(name.text);
    return QString();
}

GameChoice choiceFromText(const QString &text) {
    // ASCII text (every file this program writes) gives the same answers
    // compared ignoring case, without the upper-case copies; other text may
    // hold letters whose upper case is ASCII.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; })) {
        // Only "true" is trimmed, so " false" with a blank reads as byDefault while " true" reads
        // as on.
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return GameChoice::off;
        if (QStringView(text).trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return GameChoice::on;
        return GameChoice::byDefault;
    }
    if (text.toUpper() == QLatin1String("FALSE"))
        return GameChoice::off;
    if (text.trimmed().toUpper() == QLatin1String("TRUE"))
        return GameChoice::on;
    return GameChoice::byDefault;
}

QString choiceText(GameChoice choice) {
    switch (choice) {
    case GameChoice::on:
        return QStringLiteral("True");
    case GameChoice::off:
        return QStringLiteral("False");
    case GameChoice::byDefault:
        break;
    }
    // The return sits after the switch, so a value outside the three enumerators also gives
    // "default".
    return QStringLiteral("default");
}

bool choiceIsOn(GameChoice choice, bool defaultValue) {
    // choiceIsOn(byDefault, true) is true; choiceIsOn(off, true) is false.
    return choice == GameChoice::byDefault ? defaultValue : choice == GameChoice::on;
}

bool cdromKindFromText(const QString &text, CdromKind &kind) {
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    // kind is written only on success, so text that is not a number leaves the caller's value as
    // it was. No range check is made: "7" gives CdromKind 7.
    if (ok)
        kind = static_cast<CdromKind>(number);
    return ok;
}

QString cdromKindText(CdromKind kind) {
    // dosboxImage gives "2".
    return QString::number(static_cast<int>(kind));
}
