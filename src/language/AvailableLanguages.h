#pragma once

#include "language/Language.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The languages the user can choose from: the built-in Italian first, then
// every valid language file (".lan" with the right header) of the languages
// folder, by name ignoring case. Also knows which language is current.
class AvailableLanguages {
public:
    using LanguageList = std::vector<std::unique_ptr<Language>>;

    // Builds the list from languagesFolder().
    AvailableLanguages();
    // Builds the list from the given folder (tests, the language editor).
    explicit AvailableLanguages(const QString &folder);
    AvailableLanguages(const AvailableLanguages &) = delete;
    AvailableLanguages &operator=(const AvailableLanguages &) = delete;

    // The main folder's Config/Languages/, or the executable folder's while
    // the main folder's Config folder is not known yet.
    static QString languagesFolder();

    // The list itself; callers may append (the objects never move, so
    // pointers to them stay valid).
    LanguageList &getList() { return m_list; }
    // The names of the languages, in list order.
    QStringList getNames() const;

    // True when a language carries this name, compared ignoring case (not
    // trimmed).
    [[nodiscard]] bool isPresent(const QString &language) const;

    // The first language whose name equals the given one, both trimmed and
    // compared ignoring case, becomes current; otherwise nothing changes.
    void setCurrentLanguageString(const QString &languageString);
    // The current language; nullptr until one is set.
    Language *current() const { return m_current; }

private:
    LanguageList m_list;
    Language *m_current = nullptr;
};
