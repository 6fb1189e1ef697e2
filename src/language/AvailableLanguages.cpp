/*
 * Builds the list of selectable languages. A built-in default comes first, then each valid file of
 * a folder, with their names sorted ignoring case. One entry can be marked current by name.
 */
#include "language/AvailableLanguages.h"

#include "settings/Settings.h"

#include <QDir>

AvailableLanguages::AvailableLanguages() : AvailableLanguages(languagesFolder()) {}

AvailableLanguages::AvailableLanguages(const QString &folder) {
    // The built-in entry is added before the folder check, so even an empty folder path leaves one
    // language in the list.
    m_list.push_back(std::make_unique<Language>());
    if (folder.isEmpty())
        return;
    // Files only, no links: a stable order that a person can follow in the
    // language menu.
    const QDir dir(folder);
    const QStringList files =
        dir.entryList(QDir::Files | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : files) {
        auto language = std::make_unique<Language>(dir.filePath(name));
        // Files that fail Language's checks (extension, existence or header) are dropped silently.
        if (language->isValid())
            m_list.push_back(std::move(language));
    }
}

QString AvailableLanguages::languagesFolder() {
    const Settings &config = Settings::instance();
    const QString configFolder = config.getHardDiskPelmaroConfigPath();
    // An empty configuration path falls back to the executable's own Config/Languages/.
    if (!configFolder.isEmpty())
        return configFolder + QStringLiteral("Languages/");
    return config.getPelmaroExecutablePath() + QStringLiteral("Config/Languages/");
}

QStringList AvailableLanguages::getNames() const {
    QStringList names;
    for (const auto &language : m_list)
        names.append(language->getLanguageString());
    return names;
}

bool AvailableLanguages::isPresent(const QString &language) const {
    for (const auto &candidate : m_list) {
        if (candidate->getLanguageString().compare(language, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void AvailableLanguages::setCurrentLanguageString(const QString &languageString) {
    // Only the first match becomes current; a name that matches nothing leaves the previous
    // current language in place.
    const QString wanted = languageString.trimmed();
    for (const auto &candidate : m_list) {
        if (candidate->getLanguageString().trimmed().compare(wanted, Qt::CaseInsensitive) == 0) {
            m_current = candidate.get();
            return;
        }
    }
}
