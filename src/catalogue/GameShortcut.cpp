/*
 * Writes freedesktop launcher files that start one game of the program through its "--play"
 * option, in the user's applications folder and, on request, on the desktop. create first checks
 * that the identifier can be written into an entry, then turns the game's snapshot into a square
 * PNG icon, then writes the same entry text into each target folder. Every file is written through
 * QSaveFile, so a failed write leaves no partial file. The Outcome reports the result, the path
 * that failed and the files written before it.
 */
#include "catalogue/GameShortcut.h"

#include "catalogue/Game.h"
#include "util/DesktopEntryText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// The program's own icon (its desktop identifier, the installed icon's
// name), for a game without a snapshot.
const QString programIcon = QStringLiteral("io.github.pelmaro.Pelmaro");
// Largest side of a generated icon in pixels; bigger snapshots are scaled down to fit it.
constexpr int iconSize = 256;

// QSaveFile writes to a temporary file and replaces the target only on commit; a short write
// cancels, so the old file is kept.
bool writeWhole(const QString &path, const QByteArray &bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// The snapshot as a square PNG icon (smaller ones are not enlarged); empty
// when the game has none or it cannot be read or written.
QString writeIcon(const Game &game, const QString &baseName) {
    // A game without a snapshot, or one Qt cannot decode, gets no icon, and the entry falls back
    // to the program icon.
    const QString snapshot = game.getSnapFilePath();
    QImage picture;
    if (snapshot.isEmpty() || !picture.load(snapshot))
        return QString();
    // Scales down to fit 256 by 256 while keeping the aspect ratio; 400x200 becomes 256x128.
    if (picture.width() > iconSize || picture.height() > iconSize)
        picture = picture.scaled(iconSize, iconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Centres the picture on a transparent square of its longer side: 256x128 is drawn at (0, 64)
    // on a 256x256 canvas.
    const int side = qMax(picture.width(), picture.height());
    QImage icon(side, side, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    {
        // The painter is scoped so it finishes with the image before the image is saved.
        QPainter painter(&icon);
        painter.drawImage((side - picture.width()) / 2, (side - picture.height()) / 2, picture);
    }
    const QString folder = GameShortcut::iconFolder();
    const QString path = folder + baseName + QStringLiteral(".png");
    QSaveFile file(path);
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) || !icon.save(&file, "PNG") ||
        !file.commit())
        return QString();
    return path;
}

} // namespace

QString GameShortcut::applicationsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation) +
           QLatin1Char('/');
}

QString GameShortcut::desktopFolder() {
    // Qt gives the home folder when no separate desktop folder exists; that case, like an empty or
    // missing path, counts as no desktop.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Without a desktop folder of its own, Qt names the home folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir() ||
        QDir(folder) == QDir(QStandardPaths::writableLocation(QStandardPaths::HomeLocation)))
        return QString();
    return folder + QLatin1Char('/');
}

QString GameShortcut::iconFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/pelmaro/shortcut-icons/");
}

std::optional<QString> GameShortcut::entryText(const QString &program, const QString &gameId,
                                               const QString &gameName, const QString &iconPath) {
    // Any value that cannot be quoted as an Exec word makes the whole entry impossible, so the
    // result is empty.
    const std::optional<QString> programWord = desktopEntryText::execWord(program);
    const std::optional<QString> idWord = desktopEntryText::execWord(gameId);
    // A blank identifier is no identifier: --play refuses it.
    if (!programWord || !idWord || gameId.trimmed().isEmpty())
        return std::nullopt;
    std::optional<QString> icon = desktopEntryText::stringValue(iconPath);
    // An empty or unquotable icon path falls back to the program's installed icon name.
    if (iconPath.isEmpty() || !icon)
        icon = programIcon;
    QString name = desktopEntryText::nameValue(gameName);
    // A game whose name yields nothing falls back to its identifier for the Name key.
    if (name.isEmpty())
        name = desktopEntryText::nameValue(gameId);
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Version=1.4\n"
                          "Name=%1\n"
                          "Exec=%2 --play %3\n"
                          "Icon=%4\n"
                          "Terminal=false\n"
                          "Categories=Game;\n")
        .arg(name, *programWord, *idWord, *icon);
}

GameShortcut::Outcome GameShortcut::create(const Game &game, bool onDesktop,
                                           const QString &program) {
    Outcome done;
    const QString starts = program.isEmpty() ? QCoreApplication::applicationFilePath() : program;
    const QString fileName = desktopEntryText::fileName(game.getId());
    // A trial build with no icon rejects a bad identifier before any icon or launcher file is
    // written.
    if (!entryText(starts, game.getId(), game.getName(), QString())) {
        done.what = Result::badIdentifier;
        return done;
    }
    const QString desktop = onDesktop ? desktopFolder() : QString();
    if (onDesktop && desktop.isEmpty()) {
        done.what = Result::noDesktopFolder;
        return done;
    }
    // Drops the last eight characters, the length of ".desktop" (sizeof counts the closing null),
    // so the icon shares the entry's base name.
    const QString icon = writeIcon(game, fileName.chopped(int(sizeof(".desktop")) - 1));
    const QByteArray text =
        entryText(starts, game.getId(), game.getName(), icon).value_or(QString()).toUtf8();
    QStringList folders{applicationsFolder()};
    if (onDesktop)
        folders.append(desktop);
    // Stops at the first folder that fails. Files already written stay on disk and are listed in
    // files, with failedPath naming the one that failed.
    for (const QString &folder : std::as_const(folders)) {
        const QString path = folder + fileName;
        if (!QDir().mkpath(folder) || !writeWhole(path, text)) {
            done.what = Result::notWritten;
            done.failedPath = path;
            return done;
        }
        // A launcher on the desktop starts only when it may be run.
        if (folder == desktop)
            QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
        done.files.append(path);
    }
    done.what = Result::written;
    return done;
}
