/*
 * Judges the typed text of the single-path dialogs and supplies their first text, all from the
 * trimmed text, the file system and the settings; confirmOverwrite builds its question from
 * message texts and asks through the current user interface.
 */
#include "catalogue/PathDialogChecks.h"

#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "platform/UserInterface.h"
#include "settings/Settings.h"
#include "util/FilesUtils.h"
#include "util/FoldersUtils.h"

#include <QDir>

namespace {

bool isAbsolute(const QString &trimmed) {
    // Backslashes become slashes first, so a Windows-style path such as C:\Games is judged by QDir
    // like C:/Games.
    return !trimmed.isEmpty() &&
           !QDir::isRelativePath(QString(trimmed).replace(QLatin1Char('\\'), QLatin1Char('/')));
}

} // namespace

QString initialImportPath() {
    const Settings &config = Settings::instance();
    const QString last = config.getLastImportedPath();
    // The last import path is offered only when it is not blank and is still an existing folder.
    if (!last.trimmed().isEmpty() && folderExists(last))
        return last;
    // Normalised twice: once so the folder name can be appended, then the whole result.
    return normalizeFolderPath(normalizeFolderPath(config.getPelmaroExecutablePath()) +
                               QStringLiteral("Data/ZipGames"));
}

bool isImportFilePathAccepted(const QString &typed) {
    const QString trimmed = typed.trimmed();
    return isAbsolute(trimmed) && !folderExists(trimmed);
}

bool isImportFolderPathAccepted(const QString &typed) {
    const QString trimmed = typed.trimmed();
    return isAbsolute(trimmed) && folderExists(trimmed);
}

bool isArchivePathAccepted(const QString &typed) {
    const QString trimmed = typed.trimmed();
    return trimmed.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive) && isAbsolute(trimmed) &&
           !folderExists(trimmed);
}

QString withZipExtension(const QString &text) {
    // The test uses the trimmed text, but the text is returned untrimmed: "game.ZIP " comes back
    // as is, "game" becomes "game.zip".
    if (text.trimmed().endsWith(QLatin1String(".zip"), Qt::CaseInsensitive))
        return text;
    return text + QStringLiteral(".zip");
}

bool confirmOverwrite(const QString &path) {
    const QString text = currentMessage(Message::TheFile) + QLatin1Char(' ') + path +
                         QLatin1Char(' ') + currentMessage(Message::AlreadyExists) +
                         QLatin1Char(' ') + currentMessage(Message::ReplaceIt);
    // True only for the first button.
    return currentUserInterface()
               .askUser(text, currentMessage(Message::ReplaceFileTitle), false,
                        {currentMessage(Message::Yes), currentMessage(Message::No)})
               .button == UserAnswer::Yes;
}
