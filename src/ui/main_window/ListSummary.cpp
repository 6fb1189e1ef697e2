/*
 * Builds the status-bar count and the empty-list explanation from the current language's messages,
 * joined with spaces. Filter captions come from commandStates::filterControls, so the reason names
 * the filters by the same captions the controls use.
 */
#include "ui/main_window/ListSummary.h"

#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "ui/main_window/CommandStates.h"

#include <QStringList>

namespace listSummary {

namespace {

// The captions of the filters that are on, without their menu letters.
QString filterNames(const ListFlags &flags) {
    // Skips alpha, which orders rather than filters, and strips '&' so the captions read as plain
    // words; the names are joined with a semicolon and a space.
    QStringList names;
    for (const commandStates::FilterControl &filter : commandStates::filterControls()) {
        if (filter.flag == ListFlag::alpha || !listFilters::isSet(flags, filter.flag))
            continue;
        names.append(currentMessage(filter.caption).remove(QLatin1Char('&')));
    }
    return names.join(QStringLiteral("; "));
}

QString quoted(const QString &words) {
    // simplified trims the words and collapses runs of whitespace, so words typed with extra
    // spaces are quoted as one evenly spaced phrase.
    return QStringLiteral("\u201c") + words.simplified() + QStringLiteral("\u201d");
}

} // namespace

QString countText(int shown, int total) {
    // The noun follows total, not shown. Shown 6 of 6 gives the count and the noun alone; shown 3
    // of 6 gives 3, the GamesOf text, 6 and the noun.
    const QString noun = currentMessage(total == 1 ? Message::OneGame : Message::Games);
    if (shown == total)
        return QString::number(total) + QLatin1Char(' ') + noun;
    return QString::number(shown) + QLatin1Char(' ') + currentMessage(Message::GamesOf) +
           QLatin1Char(' ') + QString::number(total) + QLatin1Char(' ') + noun;
}

QString emptyReason(const EmptyList &list) {
    // A catalogue with no game gives no reason at all.
    if (list.total <= 0)
        return {};
    // Words that are only spaces count as not finding. Only the two finding reasons add the Escape
    // hint on a new line.
    const bool finding = !list.words.trimmed().isEmpty();
    const QString hint = QLatin1Char('\n') + currentMessage(Message::FindEscapeHint);
    if (!finding)
        return currentMessage(Message::FiltersHideAll) + QLatin1Char(' ') + filterNames(list.flags);
    // Words held by no game are named as the cause whatever the filters are; otherwise the filters
    // hide every game that holds them.
    if (list.wordsAnywhere == 0)
        return currentMessage(Message::FindNoMatch) + QLatin1Char(' ') + quoted(list.words) + hint;
    return currentMessage(Message::FindHiddenByFilters) + QLatin1Char(' ') +
           filterNames(list.flags) + hint;
}

} // namespace listSummary
