#pragma once

#include "language/languageClass.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The languages the user can choose from: the built-in Italian first, then
// every valid language file (".lan" with the right header) of the languages
// folder, by name ignoring case. Also knows which language is current.
class languagesClass {
public:
    using languageList = std::vector<std::unique_ptr<languageClass>>;

    // Builds the list from languagesFolder().
    languagesClass();
    // Builds the list from the given folder (tests, the language editor).
    explicit languagesClass(const QString &folder);
    languagesClass(const languagesClass &) = delete;
    languagesClass &operator=(const languagesClass &) = delete;

    // The main folder's Config/Languages/, or the executable folder's while
    // the main folder's Config folder is not known yet.
    static QString languagesFolder();

    // The list itself; callers may append (the objects never move, so
    // pointers to them stay valid).
    languageList &getList() { return m_list; }
    // The names of the languages, in list order.
    QStringList getNames() const;

    // True when a language carries this name, compared ignoring case (not
    // trimmed).
    [[nodiscard]] bool isPresent(const QString &language) const;

    // The first language whose name equals the given one, both trimmed and
    // compared ignoring case, becomes current; otherwise nothing changes.
    void setCurrentLanguageString(const QString &languageString);
    // The current language; nullptr until one is set.
    languageClass *getCurrentLanguageHndl() const { return m_current; }

private:
    languageList m_list;
    languageClass *m_current = nullptr;
};
