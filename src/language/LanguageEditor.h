#pragma once

#include "language/AvailableLanguages.h"

#include <QString>
#include <QStringList>

// The logic of the language editor: the texts of the current language beside
// editable copies, one row per message from 3 to the end of the built-in
// table, and the language file written from them. It modifies the current
// language (a language file) or creates a new one that starts from the
// current language's texts. Messages and questions go through the user seam.
class LanguageEditor {
public:
    // The languages and their folder; the list's current language (else the
    // settings' language, else the built-in one) is the base.
    LanguageEditor(AvailableLanguages &languages, const QString &folder);

    void setCreateMode(bool create);
    [[nodiscard]] bool isCreateMode() const { return m_create; }

    // The language shown on the left.
    const Language &baseLanguage() const { return *m_base; }

    // Rows: message numbers 3 to the last number of the built-in table.
    int rowCount() const { return int(m_edited.size()); }
    static int messageNumber(int row) { return row + 3; }
    QString baseText(int row) const;
    QString editedText(int row) const { return m_edited.value(row); }
    void setEditedText(int row, const QString &text);

    // Name of the base language in modify mode, message 113 in create mode.
    QString oldName() const;
    QString newName() const { return m_newName; }
    void setNewName(const QString &name) { m_newName = name; }

    // The checks of OK, the overwrite question, then the language file:
    // written whole beside its final name and moved there, and only then (in
    // modify mode, under another name) the old file deleted. The list and
    // the settings follow. False while the editor should stay open.
    [[nodiscard]] bool save();

    // Modify mode: after the question, deletes the language file; the
    // built-in language becomes current. False when it did not happen.
    [[nodiscard]] bool deleteLanguage();

    // True when a typed name may become a language file name: a plain file
    // name (no separator, no control character, not "." or ".."), not
    // beginning with "." (a hidden file), and not the built-in language's.
    [[nodiscard]] static bool isUsableName(const QString &name);

private:
    QString filePath(const QString &name) const;
    [[nodiscard]] bool writeLanguageFile(const QString &path, const QString &name) const;

    AvailableLanguages &m_languages;
    QString m_folder;
    Language *m_base = nullptr;
    bool m_create = false;
    QString m_newName;
    QStringList m_edited;
};
