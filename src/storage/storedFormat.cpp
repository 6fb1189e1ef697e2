/*
 * Converts game values to and from the text the stored files hold: line breaks in descriptions,
 * loader names, three-way choices and CD-ROM kind numbers.
 */
#include "storage/storedFormat.h"

#include <array>

namespace {

struct loaderName {
    loaderKind loader;
    const char *text;
};

// One table serves both directions, so a name read back maps to the loader it was written for.
constexpr std::array<loaderName, 3> loaderNames = {{
    {loaderKind::dosbox, "Dosbox"},
    {loaderKind::scummVM, "ScummVM"},
    {loaderKind::windows, "Windows"},
}};

} // namespace

QString storedDescription(const QString &description) {
    const QString marker = QLatin1String(descriptionLineBreak);
    QString text = description;
    // CR LF is replaced first so it becomes one marker, not two: "a\r\nb\nc" gives a, marker, b,
    // marker, c.
    text.replace(QStringLiteral("\r\n"), marker);
    text.replace(QLatin1Char('\n'), marker);
    text.replace(QLatin1Char('\r'), marker);
    return text;
}

loaderKind loaderFromText(const QString &text) {
    // Case and surrounding spaces are ignored, so " dosbox " gives loaderKind::dosbox, and an
    // unknown name gives loaderKind::none.
    const QString trimmed = text.trimmed();
    for (const loaderName &name : loaderNames)
        if (trimmed.compare(QLatin1String(name.text), Qt::CaseInsensitive) == 0)
            return name.loader;
    return loaderKind::none;
}

QString loaderText(loaderKind loader) {
    for (const loaderName &name : loaderNames)
        if (name.loader == loader)
            return QLatin1String(name.text);
    return QString();
}

gameChoice choiceFromText(const QString &text) {
    // "false" in any case but without spaces gives off, "true" may carry surrounding spaces, and
    // anything else, such as "yes", gives byDefault.
    if (text.toUpper() == QLatin1String("FALSE"))
        return gameChoice::off;
    if (text.trimmed().toUpper() == QLatin1String("TRUE"))
        return gameChoice::on;
    return gameChoice::byDefault;
}

QString choiceText(gameChoice choice) {
    switch (choice) {
    case gameChoice::on:
        return QStringLiteral("True");
    case gameChoice::off:
        return QStringLiteral("False");
    case gameChoice::byDefault:
        break;
    }
    return QStringLiteral("default");
}

bool choiceIsOn(gameChoice choice, bool defaultValue) {
    return choice == gameChoice::byDefault ? defaultValue : choice == gameChoice::on;
}

bool cdromKindFromText(const QString &text, cdromKind &kind) {
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    // kind changes only when the trimmed text is an integer, and otherwise it keeps its value and
    // false is returned.
    if (ok)
        kind = static_cast<cdromKind>(number);
    return ok;
}

QString cdromKindText(cdromKind kind) {
    return QString::number(static_cast<int>(kind));
}
