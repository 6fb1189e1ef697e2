/*
 * Subclasses PathDialog to ask for the zip file that a game is archived into. setGame fills the
 * path box with the game's input file and records it as the last accepted text. acceptedPath
 * checks the typed path on OK, and browse keeps the box naming a zip file after each chooser.
 * askForArchive gives a local list as the path handler and returns its first entry.
 */
#include "ui/dialogs/ArchiveGameDialog.h"

#include "catalogue/Game.h"
#include "catalogue/PathDialogChecks.h"
#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "util/FilesUtils.h"
#include "util/FoldersUtils.h"
#include "util/Utils.h"

ArchiveGameDialog::ArchiveGameDialog(QWidget *parent)
    : PathDialog(QStringLiteral("archiveGameForm"), QStringLiteral("filePathText"), parent) {
    setCaptions(currentMessage(Message::ArchiveGame), currentMessage(Message::ChooseArchiveFile),
                QString());
}

void ArchiveGameDialog::setGame(Game *game) {
    setPathText(game != nullptr ? game->getInputFile() : QString());
    // Recording the first text as last accepted lets a cancelled browse put it back.
    setLastAcceptedText(getPathText());
}

QString ArchiveGameDialog::acceptedPath(const QString &text) {
    // The check gets the text as typed; the path is trimmed only after the check passes.
    if (!isArchivePathAccepted(text)) {
        tellInvalidPath();
        return QString();
    }
    const QString path = text.trimmed();
    // An existing file is taken only after the user confirms the overwrite; a refusal returns
    // empty text, as an invalid path does.
    if (fileExists(path) && !confirmOverwrite(path))
        return QString();
    return path;
}

void ArchiveGameDialog::browse() {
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

QString ArchiveGameDialog::askForArchive(Game &game, QWidget *parent) {
    QStringList paths;
    ArchiveGameDialog form(parent);
    form.setGame(&game);
    form.setPathHandler(&paths);
    form.exec();
    // value(0) gives an empty string when nothing was added to the list.
    return paths.value(0);
}
