/*
 * Holds a game's DOSBox settings as edits against the standard template and rebuilds the full list
 * from them. The constructor trims the lines both share at the beginning and end, then stores
 * either one edit replacing the whole middle or one edit per run of changed lines. A line equal to
 * a template line keeps the template's string.
 */
#include "storage/DosboxSettingsDelta.h"

#include "storage/DosboxTemplate.h"

#include <QHash>

namespace {

// A line equal to a template line shares the template's text.
QString shared(const QString &line) {
    // Built once; mapping each template line to itself lets an equal line reuse the template's
    // implicitly shared string.
    static const QHash<QString, QString> templateLines = [] {
        QHash<QString, QString> lines;
        for (const QString &standard : getStandardDosboxSettings())
            lines.insert(standard, standard);
        return lines;
    }();
    return templateLines.value(line, line);
}

QStringList sharedLines(const QStringList &lines, qsizetype from, qsizetype count) {
    QStringList result;
    result.reserve(count);
    for (qsizetype i = from; i < from + count; ++i)
        result.append(shared(lines.at(i)));
    return result;
}

} // namespace

DosboxSettingsDelta::DosboxSettingsDelta(const QStringList &lines) {
    const QStringList &standard = getStandardDosboxSettings();
    const qsizetype own = lines.size();
    const qsizetype all = standard.size();
    qsizetype prefix = 0;
    while (prefix < own && prefix < all && lines.at(prefix) == standard.at(prefix))
        ++prefix;
    // Identical to the template: no edits, and lines() returns the template itself.
    if (prefix == own && prefix == all)
        return;
    qsizetype suffix = 0;
    // Bounded by what the prefix left, so the common end never overlaps the common beginning.
    while (suffix < own - prefix && suffix < all - prefix &&
           lines.at(own - 1 - suffix) == standard.at(all - 1 - suffix))
        ++suffix;

    const qsizetype ownMiddle = own - prefix - suffix;
    const qsizetype standardMiddle = all - prefix - suffix;
    // With 10 template lines, 11 own, a prefix of 4 and a suffix of 6, the middles are 1 and 0,
    // giving the edit {4, 0, one line}, an insertion.
    if (ownMiddle != standardMiddle) {
        // Lines added or taken away: the part between the common beginning
        // and end is the game's own.
        m_edits.append({prefix, standardMiddle, sharedLines(lines, prefix, ownMiddle)});
        return;
    }
    // Values changed in place: one edit per run of changed lines.
    for (qsizetype i = prefix; i < prefix + ownMiddle;) {
        if (lines.at(i) == standard.at(i)) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < prefix + ownMiddle && lines.at(end) != standard.at(end))
            ++end;
        m_edits.append({i, end - i, sharedLines(lines, i, end - i)});
        i = end;
    }
}

QStringList DosboxSettingsDelta::lines() const {
    const QStringList &standard = getStandardDosboxSettings();
    if (m_edits.isEmpty())
        return standard;
    QStringList result;
    result.reserve(standard.size());
    qsizetype position = 0;
    // The edits ascend by start and never overlap: template lines are copied up to each start, the
    // edit's lines are put in, and its count of template lines is skipped.
    for (const Edit &e : m_edits) {
        for (; position < e.start; ++position)
            result.append(standard.at(position));
        result.append(e.lines);
        position = e.start + e.count;
    }
    for (; position < standard.size(); ++position)
        result.append(standard.at(position));
    return result;
}
