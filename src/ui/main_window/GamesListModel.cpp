/*
 * A flat list model over the shown games. Each row points at a GameHandle and a name in lists the
 * model holds, and setRows swaps those lists while telling views only about the rows that really
 * change. data answers the name for display and builds tooltips, state keys and snapshots from the
 * game and from which emulators are present. Snapshots are read scaled to the tile size and pixel
 * ratio and cached by path; a change of size, ratio or emulators refreshes the state roles of
 * every row at once.
 */
#include "ui/main_window/GamesListModel.h"

#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "storage/StoredFormat.h"

#include <QImageReader>

#include <algorithm>
#include <utility>

namespace {

// Rows beyond the end of the names list point here, so they show an empty name.
const QString noName;

bool sameName(const QString &a, const QString &b) {
    // Names handed on from the catalogue share their text: the same data is
    // the same name without reading it.
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

} // namespace

void GamesListModel::setRows(Catalogue &catalogue, const QStringList &names) {
    QList<GameHandle> games = catalogue.getList();
    // Map entries count from 1, hence the - 1 when pointing into games.
    const QList<int> &map = catalogue.shown().getRowMap();
    std::vector<ShownRow> rows(size_t(map.size()));
    const GameHandle *first = games.constData();
    for (qsizetype r = 0; r < map.size(); ++r)
        rows[size_t(r)] = {first + map.at(r) - 1, r < names.size() ? &names.at(r) : &noName};
    setRows(std::move(games), names, std::move(rows));
}

void GamesListModel::setRows(const QList<GameHandle> &games, const QStringList &names) {
    std::vector<ShownRow> rows(size_t(games.size()));
    for (qsizetype r = 0; r < games.size(); ++r)
        rows[size_t(r)] = {games.constData() + r, r < names.size() ? &names.at(r) : &noName};
    // Every game is shown, in list order.
    setRows(games, names, std::move(rows));
}

void GamesListModel::setRows(QList<GameHandle> games, QStringList names,
                             std::vector<ShownRow> rows) {
    // The old lists stay alive until every row points into the new ones.
    QList<GameHandle> oldGames = std::exchange(m_games, std::move(games));
    QStringList oldNames = std::exchange(m_names, std::move(names));
    const auto sameGame = [](const ShownRow &a, const ShownRow &b) {
        // Rows match by the game they point to, not by the address of the handle.
        return a.game->get() == b.game->get();
    };

    const int oldCount = int(m_rows.size());
    const int newCount = int(rows.size());
    // Rows that hold the same game at the start and at the end stay.
    int head = 0;
    while (head < oldCount && head < newCount && sameGame(m_rows[size_t(head)], rows[size_t(head)]))
        ++head;
    int tail = 0;
    // The tail stops before the head, so no row is counted twice: old [A,B,C,D] and new [A,X,D]
    // give a head of 1 and a tail of 1.
    while (tail < oldCount - head && tail < newCount - head &&
           sameGame(m_rows[size_t(oldCount - 1 - tail)], rows[size_t(newCount - 1 - tail)]))
        ++tail;

    const int oldMiddle = oldCount - head - tail;
    const int newMiddle = newCount - head - tail;
    // Rows in the middle that still hold a game are changed in place; the
    // rest is removed or inserted.
    const int kept = std::min(oldMiddle, newMiddle);
    if (oldMiddle > kept) {
        beginRemoveRows(QModelIndex(), head + kept, head + oldMiddle - 1);
        m_rows.erase(m_rows.begin() + head + kept, m_rows.begin() + head + oldMiddle);
        endRemoveRows();
    }
    if (newMiddle > kept) {
        const int from = head + kept;
        const int added = newMiddle - kept;
        beginInsertRows(QModelIndex(), from, from + added - 1);
        // Inserted rows are copies of the wanted ones, so the loop below finds them the same and
        // reports no change for them.
        m_rows.insert(m_rows.begin() + from, rows.begin() + from, rows.begin() + from + added);
        endInsertRows();
    }
    // Changed rows next to each other are told in one signal.
    int changedFrom = -1;
    const auto tellChanged = [this, &changedFrom](int end) {
        if (changedFrom < 0)
            return;
        // Only the display and tooltip roles are reported here; the state roles go through
        // statesChanged.
        emit dataChanged(index(changedFrom), index(end - 1), {Qt::DisplayRole, Qt::ToolTipRole});
        changedFrom = -1;
    };
    for (int r = 0; r < newCount; ++r) {
        ShownRow &now = m_rows[size_t(r)];
        const ShownRow &wanted = rows[size_t(r)];
        // A row counts as the same when it holds the same game under the same name; in the
        // example, row 1 (B to X) is reported.
        const bool same = sameGame(now, wanted) && sameName(*now.name, *wanted.name);
        // Every row ends pointing into the new lists, changed or not.
        now = wanted;
        if (same) {
            tellChanged(r);
            continue;
        }
        if (changedFrom < 0)
            changedFrom = r;
    }
    // Closes a run of changed rows that reaches the last row.
    tellChanged(newCount);
}

int GamesListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant GamesListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const ShownRow &at = m_rows[size_t(index.row())];
    // The name is answered even for a row whose game is gone.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return *at.name;
    const Game *game = at.game->get();
    if (game == nullptr)
        return role == Qt::ToolTipRole ? QVariant(*at.name) : QVariant();
    switch (role) {
    case Qt::ToolTipRole:
        return QString(*at.name + QLatin1Char('\n') + stateText(*game));
    case Qt::AccessibleDescriptionRole:
        return stateText(*game);
    case stateKeysRole:
        return stateKeys(*game);
    case snapshotRole:
        return snapshotOf(*game);
    default:
        return {};
    }
}

void GamesListModel::setEmulatorsPresent(bool dosbox, bool scummVM) {
    // Nothing is signalled when neither flag changes.
    if (dosbox == m_dosboxPresent && scummVM == m_scummVMPresent)
        return;
    m_dosboxPresent = dosbox;
    m_scummVMPresent = scummVM;
    statesChanged();
}

void GamesListModel::forgetSnapshots() {
    // Every cached picture is dropped; each row's picture is read again at the next snapshotRole
    // request.
    m_snapshots.clear();
    statesChanged();
}

void GamesListModel::statesChanged() {
    if (!m_rows.empty())
        emit dataChanged(
            index(0), index(int(m_rows.size()) - 1),
            {Qt::ToolTipRole, Qt::AccessibleDescriptionRole, stateKeysRole, snapshotRole});
}

void GamesListModel::setSnapshotSize(const QSize &size) {
    if (size == m_snapshotSize)
        return;
    m_snapshotSize = size;
    forgetSnapshots();
}

void GamesListModel::setPixelRatio(qreal ratio) {
    // A ratio that is not positive, or that equals the current one, is ignored and the cache is
    // kept.
    if (qFuzzyCompare(ratio, m_pixelRatio) || ratio <= 0)
        return;
    m_pixelRatio = ratio;
    forgetSnapshots();
}

bool GamesListModel::emulatorPresent(const Game &game) const {
    switch (game.getLoader()) {
    case LoaderKind::dosbox:
        return m_dosboxPresent;
    case LoaderKind::scummVM:
        return m_scummVMPresent;
    default:
        // Windows games and games without a loader need no emulator.
        return true;
    }
}

QStringList GamesListModel::stateKeys(const Game &game) const {
    QStringList keys;
    // The first key is always one of the two installation keys; the favourite, loader and
    // unavailable keys follow only when they apply.
    keys.append(game.isInstalled() ? QStringLiteral("stateInstalled")
                                   : QStringLiteral("stateNotInstalled"));
    if (game.isFavourite())
        keys.append(QStringLiteral("stateFavourite"));
    switch (game.getLoader()) {
    case LoaderKind::dosbox:
        keys.append(QStringLiteral("stateDosbox"));
        break;
    case LoaderKind::scummVM:
        keys.append(QStringLiteral("stateScummvm"));
        break;
    case LoaderKind::windows:
        keys.append(QStringLiteral("stateWindows"));
        break;
    case LoaderKind::none:
        break;
    }
    if (!emulatorPresent(game))
        keys.append(QStringLiteral("stateUnavailable"));
    return keys;
}

QString GamesListModel::stateText(const Game &game) const {
    // The words of the status bar, which shows them for the selected game.
    const auto yesNo = [](bool value) {
        return currentMessage(value ? Message::Yes : Message::No);
    };
    QString text = currentMessage(Message::Installed) + QStringLiteral(": ") +
                   yesNo(game.isInstalled()) + QStringLiteral(", ") +
                   currentMessage(Message::Favourite) + QStringLiteral(": ") +
                   yesNo(game.isFavourite());
    const QString loader = loaderText(game.getLoader());
    if (!loader.isEmpty()) {
        text += QStringLiteral(", ") + currentMessage(Message::Emulator) + QStringLiteral(": ") +
                loader;
        // Windows games get no note on whether their emulator is there.
        if (game.getLoader() != LoaderKind::windows)
            text += QStringLiteral(" (") + currentMessage(emulatorPresent(game) ? 66 : 65) +
                    QLatin1Char(')');
    }
    return text;
}

QImage GamesListModel::snapshotOf(const Game &game) const {
    const QString path = game.getSnapFilePath();
    // A game without a snapshot path gives a null image, which a tile shows as the name's first
    // letter.
    if (path.isEmpty())
        return {};
    if (const QImage *kept = m_snapshots.object(path))
        return *kept;
    QImageReader reader(path);
    QImage image;
    const QSize size = reader.size();
    if (size.isValid() && !size.isEmpty()) {
        // Read at the tile's size: a large picture is never decoded whole.
        reader.setScaledSize(size.scaled(m_snapshotSize * m_pixelRatio, Qt::KeepAspectRatio));
        image = reader.read();
        image.setDevicePixelRatio(m_pixelRatio);
    }
    // A file whose size cannot be read is stored as a null image too, so the cache answers for it
    // on later calls.
    m_snapshots.insert(path, new QImage(image));
    return image;
}

GameHandle GamesListModel::gameAt(int row) const {
    // Rows out of range give a null handle.
    return row >= 0 && row < int(m_rows.size()) ? *m_rows[size_t(row)].game : nullptr;
}
