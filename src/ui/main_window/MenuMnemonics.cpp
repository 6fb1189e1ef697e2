/*
 * Adds keyboard mnemonics to captions in Qt's "&" form, giving each caption the first letter or
 * digit that no earlier caption has claimed, compared in lower case. withMenuMnemonics starts from
 * plain titles and escapes any "&" they hold. withButtonMnemonics reads captions already in Qt's
 * form: it first reserves every mnemonic they carry, then gives one to the rest. The file-local
 * mnemonicIndex finds a caption's mnemonic by skipping "&&" pairs.
 */
#include "ui/main_window/MenuMnemonics.h"

#include <QSet>

QStringList withMenuMnemonics(const QStringList &titles) {
    QStringList result;
    QSet<QChar> taken;
    for (const QString &title : titles) {
        qsizetype chosen = -1;
        // For "File" then "Favourites", the first takes "f" and becomes "&File". The second finds
        // "f" taken and "a" free, giving "F&avourites". "&" is never chosen, since it is neither a
        // letter nor a digit.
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
            // Doubling a title's own "&" keeps Qt from reading it as a mnemonic marker.
            if (title.at(i) == QLatin1Char('&'))
                caption += QLatin1Char('&');
        }
        if (chosen >= 0)
            taken.insert(title.at(chosen).toLower());
        result.append(caption);
    }
    return result;
}

namespace {

// The index in caption of the letter after a single "&", or -1.
qsizetype mnemonicIndex(const QString &caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) != QLatin1Char('&'))
            return i + 1;
        ++i;
    }
    return -1;
}

} // namespace

QStringList withButtonMnemonics(const QStringList &captions) {
    // Fixed mnemonics are collected before any caption chooses. So "No" before "&Next" finds "n"
    // taken and becomes "N&o".
    QSet<QChar> taken;
    for (const QString &caption : captions) {
        const qsizetype at = mnemonicIndex(caption);
        if (at >= 0)
            taken.insert(caption.at(at).toLower());
    }
    QStringList result;
    for (const QString &caption : captions) {
        if (mnemonicIndex(caption) >= 0) {
            result.append(caption);
            continue;
        }
        qsizetype chosen = -1;
        for (qsizetype i = 0; i < caption.size() && chosen < 0; ++i) {
            if (caption.at(i) == QLatin1Char('&')) {
                ++i; // the second "&" of a plain one
                continue;
            }
            const QChar letter = caption.at(i).toLower();
            if (letter.isLetterOrNumber() && !taken.contains(letter))
                chosen = i;
        }
        if (chosen < 0) {
            result.append(caption);
            continue;
        }
        taken.insert(caption.at(chosen).toLower());
        result.append(caption.left(chosen) + QLatin1Char('&') + caption.mid(chosen));
    }
    return result;
}
