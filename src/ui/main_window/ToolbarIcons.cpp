#include "ui/main_window/ToolbarIcons.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace toolbarIcons {

namespace {

// The desktop theme's icon that stands for a button, where there is one
// that means the same. Filters and the uninstall look have none: their
// pictures tell the list's own states.
const QHash<QString, const char *> &themeNames() {
    static const QHash<QString, const char *> table = {
        {QStringLiteral("addGameButton"), ""},
        {QStringLiteral("addFolderButton"), "folder-open"},
        {QStringLiteral("createGameButton"), "document-new"},
        {QStringLiteral("archiveGameButton"), ""},
        {QStringLiteral("installGameButton"), ""},
        {QStringLiteral("uninstallGameButton"), ""},
        {QStringLiteral("configureGameButton"), "preferences-system"},
        {QStringLiteral("playGameButton"), "media-playback-start"},
        {QStringLiteral("setupGameButton"), ""},
        {QStringLiteral("removeGameButton"), "list-remove"},
        {QStringLiteral("addToFavouriteButton"), ""},
        {QStringLiteral("filterForFavouriteButton"), ""},
        {QStringLiteral("filterForInstalledButton"), ""},
        {QStringLiteral("filterForScummVMButton"), ""},
        {QStringLiteral("filterForDosboxButton"), ""},
        {QStringLiteral("filterForWindowsButton"), ""},
        {QStringLiteral("filterForCDButton"), ""},
        {QStringLiteral("filterForAlphaButton"), ""},
        {QStringLiteral("aboutButton"), "help-about"},
    };
    return table;
}

bool isStateKey(const QString &key) {
    static const QStringList keys = {
        QStringLiteral("stateInstalled"),  QStringLiteral("stateNotInstalled"),
        QStringLiteral("stateFavourite"),  QStringLiteral("stateDosbox"),
        QStringLiteral("stateScummvm"),    QStringLiteral("stateWindows"),
        QStringLiteral("stateUnavailable")};
    return keys.contains(key);
}

// Pixmaps at the sizes toolbars, lists and title bars ask for, and at twice
// those for screens with two device pixels to a pixel: the icon engine
// takes the one that matches the screen's pixels, so nothing is scaled up.
QIcon rendered(const QString &resource) {
    QSvgRenderer renderer(resource);
    if (!renderer.isValid())
        return {};
    QIcon icon;
    for (const int size : {16, 20, 22, 24, 32, 40, 44, 48, 64, 96, 128, 256}) {
        QPixmap picture(size, size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, size, size));
        painter.end();
        icon.addPixmap(picture);
    }
    return icon;
}

} // namespace

QIcon drawn(const QString &key) {
    // Drawn once a run; kept to the end, past the application object.
    static auto *const cache = new QHash<QString, QIcon>;
    const auto cached = cache->constFind(key);
    if (cached != cache->constEnd())
        return *cached;
    if (key != QStringLiteral("pelmaro") && !themeNames().contains(key) && !isStateKey(key))
        return {};
    const QString resource = QStringLiteral(":/icons/") + key + QStringLiteral(".svg");
    const QIcon icon = QFile::exists(resource) ? rendered(resource) : QIcon();
    cache->insert(key, icon);
    return icon;
}

QIcon forState(const QString &key) {
    return isStateKey(key) ? drawn(key) : QIcon();
}

QIcon forButton(const QString &key) {
    const auto found = themeNames().constFind(key);
    if (found == themeNames().constEnd())
        return {};
    const QIcon own = drawn(key);
    const QString theme = QString::fromLatin1(*found);
    if (theme.isEmpty())
        return own;
    return QIcon::fromTheme(theme, own);
}

QIcon programIcon() {
    return drawn(QStringLiteral("pelmaro"));
}

} // namespace toolbarIcons
