/*
 * Implements the folder-import dialog on PathDialog. The constructor starts from the initial
 * import path, browse fills the field from a folder chooser, acceptedPath checks the text on OK,
 * and askForFolder runs the dialog modally and returns the first collected path.
 */
#include "ui/dialogs/ImportFolderDialog.h"

#include "catalogue/PathDialogChecks.h"
#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "util/FoldersUtils.h"
#include "util/Utils.h"

ImportFolderDialog::ImportFolderDialog(QWidget *parent)
    : PathDialog(QStringLiteral("importFolderForm"), QStringLiteral("folderPathText"), parent) {
    setCaptions(currentMessage(Message::ImportFolderTitle), currentMessage(Message::FolderToImport),
                currentMessage(Message::OnlyPelmaroGamesImport));
    setPathText(initialImportPath());
    // Recording the starting text gives a cancelled browse something to fall back to.
    setLastAcceptedText(getPathText());
}

QString ImportFolderDialog::acceptedPath(const QString &text) {
    if (!isImportFolderPathAccepted(text)) {
        tellInvalidPath();
        return QString();
    }
    return normalizeFolderPath(text);
}

void ImportFolderDialog::browse() {
    const QString chosen = chooseFolder(currentMessage(Message::FolderOfGamesToImport),
                                        findExistingAncestor(getPathText()));
    // An empty chooser result, as on cancel, restores the last accepted text; only a real choice
    // becomes the new fallback.
    QString text = chosen.isEmpty() ? lastAcceptedText() : normalizeFolderPath(chosen);
    if (!chosen.isEmpty())
        setLastAcceptedText(text);
    // Ensures exactly one trailing slash is added when missing, e.g. "games" becomes "games/".
    if (!text.endsWith(QLatin1Char('/')))
        text += QLatin1Char('/');
    setPathText(text);
}

QString ImportFolderDialog::askForFolder(QWidget *parent) {
    QStringList paths;
    ImportFolderDialog form(parent);
    form.setPathHandler(&paths);
    form.exec();
    // value(0) gives empty text when no path was collected.
    return paths.value(0);
}
