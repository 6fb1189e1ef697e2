/*
 * A language is either the built-in table or a ".lan" file. setFile checks the file's extension,
 * existence and header before loading its lines. getMsg falls back from the file's messages to the
 * built-in ones, and writeFile writes one line for every number up to the longer of the two
 * tables.
 */
#include "language/Language.h"

#include "language/BuiltinMessages.h"
#include "language/Message.h"
#include "util/FoldersUtils.h"
#include "util/PlainFileName.h"
#include "util/StringsUtils.h"

#include <algorithm>

Language::Language() : m_builtin(builtinMessages()) {
    useBuiltin();
}

Language::Language(const QString &path) : Language() {
    setFile(path);
}

QString Language::defaultLanguageName() {
    return QStringLiteral("Italiano (Default)");
}

QString Language::endOfMessagesMarker() {
    return QStringLiteral("?_?END_OF_MESSAGES?_?");
}

QString Language::languageFileHeader() {
    return builtinMessages().first();
}

QString Language::languageFilePath(const QString &folder, const QString &name) {
    const QString fileName = name + QStringLiteral(".lan");
    if (folder.trimmed().isEmpty() || name.trimmed().isEmpty() || !isPlainFileName(fileName))
        return QString();
    return normalizeFolderPath(folder) + fileName;
}

void Language::useBuiltin() {
    m_messages = m_builtin;
    m_name = defaultLanguageName();
}

QString Language::getFilePath() const {
    return m_file ? m_file->getPath() : QString();
}

void Language::setFile(const QString &path) {
    m_valid = false;
    m_name.clear();
    m_file.emplace();
    m_file->setPath(path);
    m_name = m_file->getBaseName();
    // chop(4) removes four characters, the length of ".lan", from the base name.
    m_name.chop(4);

    if (!m_file->getPath().endsWith(QLatin1String(".lan")) || !m_file->exists())
        return;
    if (!headerWordsMatch(m_file->getHeader(true), languageFileHeader()))
        return;

    m_valid = true;
    // A valid file that cannot be read falls back to the built-in table, and that also resets the
    // name to the default.
    if (m_file->readAll(true))
        m_messages = m_file->getContent();
    else
        useBuiltin();
}

QString Language::getMsg(int n) const {
    // Example: with a file of 50 messages and a built-in table of 300, getMsg(120) returns the
    // built-in text 120, and getMsg(400) returns the end marker.
    if (n >= 1 && n <= m_messages.size())
        return m_messages[n - 1];
    if (n >= 1 && n <= m_builtin.size())
        return m_builtin[n - 1];
    return endOfMessagesMarker();
}

void Language::setMsg(int n, const QString &text) {
    if (n < 1)
        return;
    // A number past the end appends the text as the next message.
    if (m_messages.size() < n)
        m_messages.append(text);
    else
        m_messages[n - 1] = text;
}

bool Language::writeFile(const QString &path) const {
    TextFile file;
    file.setPath(path);

    QStringList lines;
    // Line breaks inside a message become spaces, so each message takes exactly one CRLF-ended
    // line.
    auto addLine = [&lines](QString text) {
        text.replace(QLatin1String("\r\n"), QLatin1String(" "));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        lines.append(trimSpaces(text) + QLatin1String("\r\n"));
    };

    addLine(getMsg(Message::LanguageFileHeader));
    addLine(m_name);
    const int last = int(std::max(m_messages.size(), m_builtin.size()));
    for (int n = 3; n <= last; ++n)
        addLine(getMsg(n));
    return file.replaceWithPieces(lines, true);
}
