/*
 * Lists the names of the per-launch files written into an install folder, built from the launch
 * modules' helpers.
 */
#include "catalogue/LaunchFiles.h"

#include "launch/DosboxConfigFile.h"
#include "launch/LaunchScripts.h"

QStringList launchFileNames() {
    const QString launchScript = QStringLiteral("Pelmaro_go");
    return {QString::fromLatin1(dosboxConfigFileName),
            scriptFileName(launchScript, ScriptForm::shell),
            scriptFileName(launchScript, ScriptForm::batch), QStringLiteral("dosboxgo.bat")};
}
