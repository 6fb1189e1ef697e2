/*
 * Fills a pathDialogForm with the checks for an archive target. The text starts as the game's
 * package path, browse offers only zip files and always leaves a ".zip" name, and acceptedPath
 * trims the text and asks before overwriting. askForArchive runs the dialog as a local object and
 * reads the result from the list given to setPathHandler.
 */
#include "ui/dialogs/archiveGameForm.h"

#include "catalogue/gameClass.h"
#include "catalogue/pathDialogChecks.h"
#include "language/Message.h"
#include "language/currentMessage.h"
#include "util/filesUtils.h"
#include "util/foldersUtils.h"
#include "util/utils.h"

archiveGameForm::archiveGameForm(QWidget *parent)
    : pathDialogForm(QStringLiteral("archiveGameForm"), QStringLiteral("filePathText"), parent) {
    setCaptions(currentMessage(Message::ArchiveGame), currentMessage(Message::ChooseArchiveFile),
                QString());
}

void archiveGameForm::setGame(gameClass *game) {
    setPathText(game != nullptr ? game->getInputFile() : QString());
    // The starting text becomes the fallback that a cancelled chooser returns to.
    setLastAcceptedText(getPathText());
}

QString archiveGameForm::acceptedPath(const QString &text) {
    if (!isArchivePathAccepted(text)) {
        tellInvalidPath();
        return QString();
    }
    const QString path = text.trimmed();
    // Declining the overwrite gives empty text, the same result as a refused path.
    if (fileExists(path) && !confirmOverwrite(path))
        return QString();
    return path;
}

void archiveGameForm::browse() {
    // The chooser starts in the nearest existing folder of what is typed, so a path to a file not
    // yet made still opens near it.
    const QString chosen =
        chooseFile(findExistingAncestor(getPathText()),
                   currentMessage(Message::ZipFiles) + QStringLiteral(" (*.zip);*.zip"),
                   currentMessage(Message::ChooseFile));
    if (chosen.isEmpty()) {
        setPathText(lastAcceptedText());
    } else {
        setPathText(chosen);
        setLastAcceptedText(chosen);
    }
    // Also after a cancelled chooser: the box always names a zip file.
    setPathText(withZipExtension(getPathText()));
}

QString archiveGameForm::askForArchive(gameClass &game, QWidget *parent) {
    QStringList paths;
    archiveGameForm form(parent);
    form.setGame(&game);
    form.setPathHandler(&paths);
    form.exec();
    // value(0) gives an empty string when nothing was added to paths, as on Cancel.
    return paths.value(0);
}
