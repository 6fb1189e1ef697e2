#include "ui/dialogs/importGameForm.h"

#include "catalogue/pathDialogChecks.h"
#include "language/currentMessage.h"
#include "util/foldersUtils.h"
#include "util/utils.h"

importGameForm::importGameForm(QWidget *parent)
    : pathDialogForm(QStringLiteral("importGameForm"), QStringLiteral("filePathText"), parent) {
    setCaptions(currentMessage(15), currentMessage(16), currentMessage(18));
    setPathText(initialImportPath());
    setLastAcceptedText(getPathText());
}

QString importGameForm::acceptedPath(const QString &text) {
    if (!isImportFilePathAccepted(text)) {
        tellInvalidPath();
        return QString();
    }
    return text.trimmed();
}

void importGameForm::browse() {
    const QString chosen =
        chooseFile(findExistingAncestor(getPathText()),
                   currentMessage(19) + QStringLiteral(" (*.zip);*.zip"), currentMessage(20));
    if (chosen.isEmpty()) {
        setPathText(lastAcceptedText());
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
    return paths.value(0);
}
