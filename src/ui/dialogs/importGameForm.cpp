/*
 * The package variant of the path dialog: the text starts at the initial import path, OK takes a
 * trimmed file path that passes the import check, and browse offers zip files only. Unlike the
 * archive form, it never asks about overwriting and never adds an extension.
 */
#include "ui/dialogs/importGameForm.h"

#include "catalogue/pathDialogChecks.h"
#include "language/Message.h"
#include "language/currentMessage.h"
#include "util/foldersUtils.h"
#include "util/utils.h"

importGameForm::importGameForm(QWidget *parent)
    : pathDialogForm(QStringLiteral("importGameForm"), QStringLiteral("filePathText"), parent) {
    setCaptions(currentMessage(Message::ImportGameTitle), currentMessage(Message::GameToImport),
                currentMessage(Message::OnlyPelmaroGamesImport));
    setPathText(initialImportPath());
    setLastAcceptedText(getPathText());
}

QString importGameForm::acceptedPath(const QString &text) {
    if (!isImportFilePathAccepted(text)) {
        tellInvalidPath();
        return QString();
    }
    // Only surrounding whitespace is removed.
    return text.trimmed();
}

void importGameForm::browse() {
    const QString chosen =
        chooseFile(findExistingAncestor(getPathText()),
                   currentMessage(Message::ZipFiles) + QStringLiteral(" (*.zip);*.zip"),
                   currentMessage(Message::ChooseFile));
    if (chosen.isEmpty()) {
        setPathText(lastAcceptedText());
        // Cancel puts back the last accepted text and leaves that fallback unchanged.
        return;
    }
    setPathText(chosen);
    setLastAcceptedText(chosen);
}

QString importGameForm::askForPackage(QWidget *parent) {
    QStringList paths;
    importGameForm form(parent);
    form.setPathHandler(&paths);
    form.exec();
    // Empty when the dialog was cancelled and nothing was handed to paths.
    return paths.value(0);
}
