/*
 * The folder variant of the path dialog: the text starts at the initial import path, is checked as
 * a folder, and is returned in normalized form. Browse shows the chosen folder with a trailing
 * slash.
 */
#include "ui/dialogs/importFolderForm.h"

#include "catalogue/pathDialogChecks.h"
#include "language/Message.h"
#include "language/currentMessage.h"
#include "util/foldersUtils.h"
#include "util/utils.h"

importFolderForm::importFolderForm(QWidget *parent)
    : pathDialogForm(QStringLiteral("importFolderForm"), QStringLiteral("folderPathText"), parent) {
    setCaptions(currentMessage(Message::ImportFolderTitle), currentMessage(Message::FolderToImport),
                currentMessage(Message::OnlyPelmaroGamesImport));
    setPathText(initialImportPath());
    setLastAcceptedText(getPathText());
}

QString importFolderForm::acceptedPath(const QString &text) {
    if (!isImportFolderPathAccepted(text)) {
        tellInvalidPath();
        return QString();
    }
    // The normalized form, not the typed text, is the accepted result.
    return normalizeFolderPath(text);
}

void importFolderForm::browse() {
    const QString chosen = chooseFolder(currentMessage(Message::FolderOfGamesToImport),
                                        findExistingAncestor(getPathText()));
    // A cancelled chooser falls back to the last accepted text; only a real choice replaces it.
    QString text = chosen.isEmpty() ? lastAcceptedText() : normalizeFolderPath(chosen);
    if (!chosen.isEmpty())
        setLastAcceptedText(text);
    // The slash goes on the shown text only; the stored fallback keeps the normalized form and
    // gains the slash again on the next cancel.
    if (!text.endsWith(QLatin1Char('/')))
        text += QLatin1Char('/');
    setPathText(text);
}

QString importFolderForm::askForFolder(QWidget *parent) {
    QStringList paths;
    importFolderForm form(parent);
    form.setPathHandler(&paths);
    form.exec();
    return paths.value(0);
}
