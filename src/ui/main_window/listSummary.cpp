/*
 * Builds the texts shown with the game list: a count of shown games against the total and, when
 * nothing is shown, the reason, which names the filters that are on or quotes the words being
 * searched for.
 */
#include "ui/main_window/listSummary.h"

#include "language/currentMessage.h"
#include "ui/main_window/commandStates.h"
#include "ui/main_window/listViewMessages.h"

#include <QStringList>

namespace listSummary {

namespace {

using namespace listViewMessages;

// The captions of the filters that are on, without their menu letters.
QString filterNames(const listFlags &flags) {
    QStringList names;
    for (const commandStates::filterControl &filter : commandStates::filterControls()) {
        // alpha is never named, even when it is set.
        if (filter.flag == listFlag::alpha || !listFilters::isSet(flags, filter.flag))
            continue;
        names.append(currentMessage(filter.caption).remove(QLatin1Char('&')));
    }
    return names.join(QStringLiteral("; "));
}

QString quoted(const QString &words) {
    return QStringLiteral("\u201c") + words.simplified() + QStringLiteral("\u201d");
}

} // namespace

QString countText(int shown, int total) {
    // The noun follows total, not shown, so 1 of 1 takes the singular. Example: shown 3 and total
    // 10 give "3 <of> 10 <noun>", while shown 10 and total 10 give "10 <noun>".
    const QString noun = currentMessage(total == 1 ? msgOneGame : 249);
    if (shown == total)
        return QString::number(total) + QLatin1Char(' ') + noun;
    return QString::number(shown) + QLatin1Char(' ') + currentMessage(msgGamesOf) +
           QLatin1Char(' ') + QString::number(total) + QLatin1Char(' ') + noun;
}

QString emptyReason(const emptyList &list) {
    // An empty catalogue has no reason text.
    if (list.total <= 0)
        return {};
    const bool finding = !list.words.trimmed().isEmpty();
    const QString hint = QLatin1Char('\n') + currentMessage(msgFindEscapeHint);
    if (!finding)
        return currentMessage(msgFiltersHideAll) + QLatin1Char(' ') + filterNames(list.flags);
    // When no game anywhere has the words, the filters are not to blame. Otherwise the words match
    // games that the filters hide.
    if (list.wordsAnywhere == 0)
        return currentMessage(msgFindNoMatch) + QLatin1Char(' ') + quoted(list.words) + hint;
    return currentMessage(msgFindHiddenByFilters) + QLatin1Char(' ') + filterNames(list.flags) +
           hint;
}

} // namespace listSummary
