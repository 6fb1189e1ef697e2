/*
 * Holds the rows the game list view shows: parallel lists of game handles and display names, with
 * each game's state worked out when asked. setRows compares a new list with the current one and
 * keeps the rows they share at the start and end. It signals removal, insertion or change only for
 * the rows that differ. data answers the name, the tooltip, accessible text, state icon keys and a
 * snapshot image. Snapshots are decoded at the tile's size and cached by path. setSnapshotSize,
 * setPixelRatio and setEmulatorsPresent drop or refresh that derived data for every row.
 */
#include "ui/main_window/gamesListModel.h"

#include "language/currentMessage.h"
#include "storage/storedFormat.h"

#include <QImageReader>

#include <algorithm>

void gamesListModel::setRows(gamesClass &catalogue, const QStringList &names) {
    QList<gameHandle> games;
    // Games are taken in the order of the catalogue's row map. Each entry is an index passed to
    // getGame.
    for (const int index : catalogue.getRowMap())
        games.append(catalogue.getGame(index));
    setRows(games, names);
}

void gamesListModel::setRows(const QList<gameHandle> &games, const QStringList &names) {
    const int oldCount = int(m_games.size());
    const int newCount = int(games.size());
    // Rows that hold the same game at the start and at the end stay.
    int head = 0;
    while (head < oldCount && head < newCount && m_games.at(head) == games.at(head))
        ++head;
    int tail = 0;
    // Bounding by oldCount - head and newCount - head stops the tail from reaching into rows
    // already counted in head.
    while (tail < oldCount - head && tail < newCount - head &&
           m_games.at(oldCount - 1 - tail) == games.at(newCount - 1 - tail))
        ++tail;

    // Example: old rows A B C D and new rows A X Y Z D give head 1, tail 1, oldMiddle 2 and
    // newMiddle 3. Then kept is 2, so one row is inserted at row 3, and rows 1 and 2 change from B
    // and C to X and Y below.
    const int oldMiddle = oldCount - head - tail;
    const int newMiddle = newCount - head - tail;
    // Rows in the middle that still hold a game are changed in place; the
    // rest is removed or inserted.
    const int kept = std::min(oldMiddle, newMiddle);
    if (oldMiddle > kept) {
        beginRemoveRows(QModelIndex(), head + kept, head + oldMiddle - 1);
        m_games.remove(head + kept, oldMiddle - kept);
        m_names.remove(head + kept, oldMiddle - kept);
        endRemoveRows();
    }
    if (newMiddle > kept) {
        // Made room for at once: one at a time would move the rows after
        // them once per inserted row.
        const int first = head + kept;
        const int added = newMiddle - kept;
        beginInsertRows(QModelIndex(), first, first + added - 1);
        m_games.insert(first, added, nullptr);
        m_names.insert(first, added, QString());
        for (int row = first; row < first + added; ++row) {
            // Rows up to the end of the middle sit at the same positions in the model and in
            // games, so the new list is indexed directly.
            m_games[row] = games.at(row);
            m_names[row] = names.value(row);
        }
        endInsertRows();
    }
    // Changed rows next to each other are told in one signal.
    int changedFrom = -1;
    const auto tellChanged = [this, &changedFrom](int end) {
        if (changedFrom < 0)
            return;
        emit dataChanged(index(changedFrom), index(end - 1), {Qt::DisplayRole, Qt::ToolTipRole});
        changedFrom = -1;
    };
    // Head, tail and inserted rows already hold the right game, so only their names are compared;
    // rows in the kept middle compare the game too. A run of differing rows ends at the next equal
    // row or at the end, giving one dataChanged per run.
    for (int row = 0; row < newCount; ++row) {
        const bool inMiddle = row >= head && row < head + kept;
        const QString name = names.value(row);
        const bool same =
            m_names.at(row) == name && (!inMiddle || m_games.at(row) == games.at(row));
        if (same) {
            tellChanged(row);
            continue;
        }
        m_games[row] = games.at(row);
        m_names[row] = name;
        if (changedFrom < 0)
            changedFrom = row;
    }
    tellChanged(newCount);
}

int gamesListModel::rowCount(const QModelIndex &parent) const {
    // The model is a flat list: a valid parent has no children.
    return parent.isValid() ? 0 : int(m_names.size());
}

QVariant gamesListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_names.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return m_names.at(index.row());
    // A row may hold a null handle. It still shows its name, with the name as its tooltip, and
    // answers nothing else.
    const gameClass *game = m_games.at(index.row()).get();
    if (game == nullptr)
        return role == Qt::ToolTipRole ? QVariant(m_names.at(index.row())) : QVariant();
    switch (role) {
    case Qt::ToolTipRole:
        return QString(m_names.at(index.row()) + QLatin1Char('\n') + stateText(*game));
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

void gamesListModel::setEmulatorsPresent(bool dosbox, bool scummVM) {
    // Unchanged values send no signal, so repeated calls do not refresh every row.
    if (dosbox == m_dosboxPresent && scummVM == m_scummVMPresent)
        return;
    m_dosboxPresent = dosbox;
    m_scummVMPresent = scummVM;
    statesChanged();
}

void gamesListModel::forgetSnapshots() {
    m_snapshots.clear();
    statesChanged();
}

void gamesListModel::statesChanged() {
    // An empty model sends nothing, since index(-1) would be invalid.
    if (!m_names.isEmpty())
        emit dataChanged(
            index(0), index(int(m_names.size()) - 1),
            {Qt::ToolTipRole, Qt::AccessibleDescriptionRole, stateKeysRole, snapshotRole});
}

void gamesListModel::setSnapshotSize(const QSize &size) {
    if (size == m_snapshotSize)
        return;
    m_snapshotSize = size;
    forgetSnapshots();
}

void gamesListModel::setPixelRatio(qreal ratio) {
    // A ratio of zero or less is ignored, and qFuzzyCompare treats tiny floating-point differences
    // as equal.
    if (qFuzzyCompare(ratio, m_pixelRatio) || ratio <= 0)
        return;
    m_pixelRatio = ratio;
    forgetSnapshots();
}

bool gamesListModel::emulatorPresent(const gameClass &game) const {
    // Loaders other than DOSBox and ScummVM need no emulator, so they count as present.
    switch (game.getLoader()) {
    case loaderKind::dosbox:
        return m_dosboxPresent;
    case loaderKind::scummVM:
        return m_scummVMPresent;
    default:
        return true;
    }
}

QStringList gamesListModel::stateKeys(const gameClass &game) const {
    QStringList keys;
    // These are the state keys toolbarIcons::forState draws, in this order: installed state,
    // favourite, loader, unavailable. The none loader adds no key.
    keys.append(game.isInstalled() ? QStringLiteral("stateInstalled")
                                   : QStringLiteral("stateNotInstalled"));
    if (game.isFavourite())
        keys.append(QStringLiteral("stateFavourite"));
    switch (game.getLoader()) {
    case loaderKind::dosbox:
        keys.append(QStringLiteral("stateDosbox"));
        break;
    case loaderKind::scummVM:
        keys.append(QStringLiteral("stateScummvm"));
        break;
    case loaderKind::windows:
        keys.append(QStringLiteral("stateWindows"));
        break;
    case loaderKind::none:
        break;
    }
    if (!emulatorPresent(game))
        keys.append(QStringLiteral("stateUnavailable"));
    return keys;
}

QString gamesListModel::stateText(const gameClass &game) const {
    // The words of the status bar, which shows them for the selected game.
    const auto yesNo = [](bool value) { return currentMessage(value ? 47 : 48); };
    QString text = currentMessage(46) + QStringLiteral(": ") + yesNo(game.isInstalled()) +
                   QStringLiteral(", ") + currentMessage(45) + QStringLiteral(": ") +
                   yesNo(game.isFavourite());
    const QString loader = loaderText(game.getLoader());
    if (!loader.isEmpty()) {
        text += QStringLiteral(", ") + currentMessage(35) + QStringLiteral(": ") + loader;
        if (game.getLoader() != loaderKind::windows)
            text += QStringLiteral(" (") + currentMessage(emulatorPresent(game) ? 66 : 65) +
                    QLatin1Char(')');
    }
    return text;
}

QImage gamesListModel::snapshotOf(const gameClass &game) const {
    const QString path = game.getSnapFilePath();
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
    // A failed read is cached as a null image too, so an unreadable file is not opened again while
    // its entry is kept.
    m_snapshots.insert(path, new QImage(image));
    return image;
}

gameHandle gamesListModel::gameAt(int row) const {
    // A row outside the list gives a null handle.
    return row >= 0 && row < m_games.size() ? m_games.at(row) : nullptr;
}
