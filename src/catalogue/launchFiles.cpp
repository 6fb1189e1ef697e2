/*
 * Gives the names of the files a launch produces: the DOSBox configuration file, the shell and
 * batch forms of the "Pelmaro_go" script, and a fixed batch file name.
 */
#include "catalogue/launchFiles.h"

#include "launch/dosboxConfigFile.h"
#include "launch/launchScripts.h"

QStringList launchFileNames() {
    const QString launchScript = QStringLiteral("Pelmaro_go");
    return {QString::fromLatin1(dosboxConfigFileName),
            scriptFileName(launchScript, scriptForm::shell),
            scriptFileName(launchScript, scriptForm::batch), QStringLiteral("dosboxgo.bat")};
}
