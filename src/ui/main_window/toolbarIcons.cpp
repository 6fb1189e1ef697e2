/*
 * Draws the toolbar and game-state icons. Each key maps to a colour and a short symbol, painted on
 * a rounded square at five sizes. Button keys may also name a desktop theme icon, which wins when
 * the theme has one, whereas state icons are always drawn. Both tables are built on their first
 * use, and an unknown key yields a null icon.
 */
#include "ui/main_window/toolbarIcons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace toolbarIcons {

namespace {

// theme is a desktop icon-theme name, or empty for none. symbol is the text painted in white on
// the square.
struct drawnIcon {
    const char *theme;
    QColor colour;
    QString symbol;
};

const QHash<QString, drawnIcon> &icons() {
    // Built on the first call and kept for the program's life. A key missing from this table makes
    // forButton return a null icon.
    static const QHash<QString, drawnIcon> table = {
        {QStringLiteral("addGameButton"),
         {"document-open", QColor(0x2e, 0x7d, 0x32), QStringLiteral("+")}},
        {QStringLiteral("addFolderButton"),
         {"folder-open", QColor(0xc7, 0x8a, 0x10), QStringLiteral("+")}},
        {QStringLiteral("createGameButton"),
         {"document-new", QColor(0x15, 0x65, 0xc0), QStringLiteral("\u2731")}},
        {QStringLiteral("archiveGameButton"),
         {"document-save-as", QColor(0x6d, 0x4c, 0x41), QStringLiteral("\u21a7")}},
        {QStringLiteral("installGameButton"),
         {"system-software-install", QColor(0x00, 0x83, 0x8f), QStringLiteral("\u2193")}},
        {QStringLiteral("configureGameButton"),
         {"preferences-system", QColor(0x54, 0x6e, 0x7a), QStringLiteral("\u2699")}},
        {QStringLiteral("playGameButton"),
         {"media-playback-start", QColor(0x38, 0x8e, 0x3c), QStringLiteral("\u25b6")}},
        {QStringLiteral("setupGameButton"),
         {"system-run", QColor(0x5e, 0x35, 0xb1), QStringLiteral("S")}},
        {QStringLiteral("removeGameButton"),
         {"list-remove", QColor(0xc6, 0x28, 0x28), QStringLiteral("\u2212")}},
        {QStringLiteral("addToFavouriteButton"),
         {"emblem-favorite", QColor(0xf9, 0xa8, 0x25), QStringLiteral("\u2605")}},
        {QStringLiteral("filterForFavouriteButton"),
         {"", QColor(0xf5, 0x7f, 0x17), QStringLiteral("\u2605")}},
        {QStringLiteral("filterForInstalledButton"),
         {"", QColor(0x00, 0x83, 0x8f), QStringLiteral("\u2713")}},
        {QStringLiteral("filterForScummVMButton"),
         {"", QColor(0x7b, 0x1f, 0xa2), QStringLiteral("Sv")}},
        {QStringLiteral("filterForDosboxButton"),
         {"", QColor(0x37, 0x47, 0x4f), QStringLiteral("Db")}},
        {QStringLiteral("filterForWindowsButton"),
         {"", QColor(0x02, 0x77, 0xbd), QStringLiteral("W")}},
        {QStringLiteral("filterForCDButton"),
         {"media-optical", QColor(0x60, 0x7d, 0x8b), QStringLiteral("\u25ce")}},
        {QStringLiteral("filterForAlphaButton"),
         {"view-sort-ascending", QColor(0x44, 0x5a, 0x64), QStringLiteral("Az")}},
        {QStringLiteral("aboutButton"),
         {"help-about", QColor(0x15, 0x65, 0xc0), QStringLiteral("?")}},
    };
    return table;
}

const QHash<QString, drawnIcon> &stateIcons() {
    static const QHash<QString, drawnIcon> table = {
        {QStringLiteral("stateInstalled"),
         {"", QColor(0x00, 0x83, 0x8f), QStringLiteral("\u2713")}},
        {QStringLiteral("stateNotInstalled"),
         {"", QColor(0x90, 0xa4, 0xae), QStringLiteral("\u2193")}},
        {QStringLiteral("stateFavourite"),
         {"", QColor(0xf9, 0xa8, 0x25), QStringLiteral("\u2605")}},
        {QStringLiteral("stateDosbox"), {"", QColor(0x37, 0x47, 0x4f), QStringLiteral("D")}},
        {QStringLiteral("stateScummvm"), {"", QColor(0x7b, 0x1f, 0xa2), QStringLiteral("S")}},
        {QStringLiteral("stateWindows"), {"", QColor(0x02, 0x77, 0xbd), QStringLiteral("W")}},
        {QStringLiteral("stateUnavailable"), {"", QColor(0xc6, 0x28, 0x28), QStringLiteral("!")}},
    };
    return table;
}

QPixmap draw(const drawnIcon &icon, int size) {
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The square is inset by 1.5 pixels on each side so its 1-pixel outline is not clipped at the
    // edge. Its corner radius is a fifth of the size.
    const QRectF frame(1.5, 1.5, size - 3.0, size - 3.0);
    QPainterPath path;
    path.addRoundedRect(frame, size / 5.0, size / 5.0);
    painter.fillPath(path, icon.colour);
    // The outline is a darker shade of the fill colour.
    painter.setPen(QPen(icon.colour.darker(140), 1.0));
    painter.drawPath(path);
    QFont font = painter.font();
    font.setBold(true);
    // Two-character symbols get a smaller font so they fit. size() counts UTF-16 code units.
    // Example at 32 pixels: "Az" gets 32*9/20 = 14 pixels and a one-character symbol gets 32*13/20
    // = 20, since integer division drops the fraction.
    font.setPixelSize(icon.symbol.size() > 1 ? size * 9 / 20 : size * 13 / 20);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(frame, Qt::AlignCenter, icon.symbol);
    return picture;
}

QIcon drawnAtEverySize(const drawnIcon &icon) {
    QIcon drawn;
    // Each common icon size gets its own pixmap, so Qt picks a drawn picture near the requested
    // size instead of scaling a single one.
    for (const int size : {16, 22, 24, 32, 48})
        drawn.addPixmap(draw(icon, size));
    return drawn;
}

} // namespace

QIcon forState(const QString &key) {
    const auto found = stateIcons().constFind(key);
    // State icons never consult the theme.
    return found == stateIcons().constEnd() ? QIcon() : drawnAtEverySize(*found);
}

QIcon forButton(const QString &key) {
    const auto found = icons().constFind(key);
    if (found == icons().constEnd())
        return {};
    const QIcon drawn = drawnAtEverySize(*found);
    const QString theme = QString::fromLatin1(found->theme);
    if (theme.isEmpty())
        return drawn;
    // fromTheme returns the drawn icon when the theme has no icon under that name.
    return QIcon::fromTheme(theme, drawn);
}

} // namespace toolbarIcons
