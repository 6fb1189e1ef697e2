#pragma once

#include "language/Message.h"
#include "storage/TextFile.h"

#include <QString>
#include <QStringList>

#include <optional>

// One language: a numbered list of texts. Entry 1 is the language file's
// header, entry 2 the display text, entries 3 onwards the messages. Italian
// is built in; other languages are language files (".lan", scrambled, one
// text per CR LF line). Numbers that a language file lacks fall back, one by
// one, on the built-in Italian texts.
class Language {
public:
    static constexpr int builtinMessageCount = Message::count;

    // The built-in language, valid.
    Language();
    // The language of a file (see setFile).
    explicit Language(const QString &path);

    // Name of the built-in language: "Italiano (Default)".
    static QString defaultLanguageName();
    // What getMsg gives for a number that no table holds; never shown.
    static QString endOfMessagesMarker();
    // Header of the language files this program writes.
    static QString languageFileHeader();

    // The language file of a language name in the languages folder: folder
    // (normalised) + name + ".lan". Empty for a blank name and when
    // name + ".lan" is not a plain file name, so that no name can lead to a
    // file outside the folder.
    static QString languageFilePath(const QString &folder, const QString &name);

    // Makes this object the language of the file at path. Valid only when
    // the path ends in ".lan" (as written), the file exists and its header
    // reads "Pelmaro <version> language file". The name becomes the file's
    // name without ".lan".
    void setFile(const QString &path);
    [[nodiscard]] bool isValid() const { return m_valid; }
    // The language file's path; empty for the built-in language.
    QString getFilePath() const;

    // Entry n of this language, else of the built-in table, else the
    // end-of-messages marker.
    QString getMsg(int n) const;
    // Replaces entry n, or appends the text as the next entry when the list
    // is shorter than n. Numbers below 1 are ignored.
    void setMsg(int n, const QString &text);
    // Number of entries of this language's own list.
    int getMsgCount() const { return int(m_messages.size()); }

    void setLanguageString(const QString &name) { m_name = name; }
    QString getLanguageString() const { return m_name; }

    // Writes this language as a language file at path, replacing any file
    // there: the header (entry 1), the language's name, then every message
    // from 3 up to the last number of this language or of the built-in
    // table, each trimmed on one line, scrambled. Line breaks inside a text
    // become spaces so that the numbering stays whole. False on any failure.
    [[nodiscard]] bool writeFile(const QString &path) const;

private:
    void useBuiltin();

    QStringList m_messages;
    QStringList m_builtin;
    QString m_name;
    std::optional<TextFile> m_file;
    bool m_valid = true;
};
