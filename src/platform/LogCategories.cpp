#include "platform/LogCategories.h"

// Only warnings pass by default: the categories speak at the info level.
Q_LOGGING_CATEGORY(logImport, "pelmaro.import", QtWarningMsg)
Q_LOGGING_CATEGORY(logInstall, "pelmaro.install", QtWarningMsg)
Q_LOGGING_CATEGORY(logArchive, "pelmaro.archive", QtWarningMsg)
Q_LOGGING_CATEGORY(logLaunch, "pelmaro.launch", QtWarningMsg)
Q_LOGGING_CATEGORY(logCheck, "pelmaro.check", QtWarningMsg)

void turnOnVerboseLogging() {
    QLoggingCategory::setFilterRules(QStringLiteral("pelmaro.*=true"));
}
