/*
 * Implements the single-package import dialog on PathDialog. The constructor starts from the
 * initial import path, browse picks a .zip through a file chooser, acceptedPath checks the text
 * and returns it trimmed, and askForPackage runs the dialog modally and returns the first
 * collected path.
 */
#include "ui/dialogs/ImportGameDialog.h"

#include "catalogue/PathDialogChecks.h"
#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "util/FoldersUtils.h"
#include "util/Utils.h"

ImportGameDialog::ImportGameDialog(QWidget *parent)
    : PathDialog(QStringLiteral("importGameForm"), QStringLiteral("filePathText"), parent) {
    setCaptions(currentMessage(Message::ImportGameTitle), currentMessage(Message::GameToImport),
                currentMessage(Message::OnlyPelmaroGamesImport));
    setPathText(initialImportPath());
    setLastAcceptedText(getPathText());
}

QString ImportGameDialog::acceptedPath(const QString &text) {
    if (!isImportFilePathAccepted(text)) {
        tellInvalidPath();
        return QString();
    }
    return text.trimmed();
}

void ImportGameDialog::browse() {
    const QString chosen =
        chooseFile(findExistingAncestor(getPathText()),
                   currentMessage(Message::ZipFiles) + QStringLiteral(" (*.zip);*.zip"),
                   currentMessage(Message::ChooseFile));
    // A cancelled chooser puts back the last accepted text instead of leaving the field as typed.
    if (chosen.isEmpty()) {
        setPathText(lastAcceptedText());
        return;
    }
    setPathText(chosen);
    setLastAcceptedText(chosen);
}

QString ImportGameDialog::askForPackage(QWidget *parent) {
    QStringList paths;
    ImportGameDialog form(parent);
    form.setPathHandler(&paths);
    form.exec();
    // value(0) gives empty text when no path was collected.
    return paths.value(0);
}
