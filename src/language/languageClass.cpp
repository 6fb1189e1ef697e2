/*
 * Holds one language as a list in which message n is at index n - 1, with the built-in table kept
 * beside it. The constructor loads the built-in messages; setFile then replaces them with a file's
 * lines once its header checks out. getMsg falls back on the built-in table entry by entry, and
 * writeFile flattens everything into CR LF lines.
 */
#include "language/languageClass.h"

#include "language/Message.h"
#include "language/builtinMessages.h"
#include "util/foldersUtils.h"
#include "util/plainFileName.h"
#include "util/stringsUtils.h"

#include <algorithm>

languageClass::languageClass() : m_builtin(builtinMessages()) {
    useBuiltin();
}

// Delegating first gives the built-in messages, so a file that setFile rejects leaves those
// messages in place, marked invalid.
languageClass::languageClass(const QString &path) : languageClass() {
    setFile(path);
}

QString languageClass::defaultLanguageName() {
    return QStringLiteral("Italiano (Default)");
}

QString languageClass::endOfMessagesMarker() {
    return QStringLiteral("?_?END_OF_MESSAGES?_?");
}

QString languageClass::languageFileHeader() {
    return builtinMessages().first();
}

// A name such as "../x" gives "../x.lan", which is not a plain file name, so no path is returned.
QString languageClass::languageFilePath(const QString &folder, const QString &name) {
    const QString fileName = name + QStringLiteral(".lan");
    if (folder.trimmed().isEmpty() || name.trimmed().isEmpty() || !isPlainFileName(fileName))
        return QString();
    return normalizeFolderPath(folder) + fileName;
}

void languageClass::useBuiltin() {
    m_messages = m_builtin;
    m_name = defaultLanguageName();
}

QString languageClass::getFilePath() const {
    return m_file ? m_file->getPath() : QString();
}

void languageClass::setFile(const QString &path) {
    m_valid = false;
    m_name.clear();
    m_file.emplace();
    m_file->setPath(path);
    m_name = m_file->getBaseName();
    // The last four characters are dropped, which for a proper file is ".lan". "Deutsch.lan"
    // becomes "Deutsch".
    m_name.chop(4);

    // A rejected file returns with m_valid false but keeps the messages and the name set above.
    if (!m_file->getPath().endsWith(QLatin1String(".lan")) || !m_file->exists())
        return;
    if (!headerWordsMatch(m_file->getHeader(true), languageFileHeader()))
        return;

    m_valid = true;
    // A file whose header passes but whose lines cannot be read stays valid with the built-in
    // messages and the built-in name.
    if (m_file->readAll(true))
        m_messages = m_file->getContent();
    else
        useBuiltin();
}

// Example: a file with 100 lines answers 50 itself, 200 from the built-in table, and 0 with the
// marker.
QString languageClass::getMsg(int n) const {
    if (n >= 1 && n <= m_messages.size())
        return m_messages[n - 1];
    if (n >= 1 && n <= m_builtin.size())
        return m_builtin[n - 1];
    return endOfMessagesMarker();
}

void languageClass::setMsg(int n, const QString &text) {
    if (n < 1)
        return;
    // Appending ignores n: setMsg(10) on a 5-entry list makes the text entry 6.
    if (m_messages.size() < n)
        m_messages.append(text);
    else
        m_messages[n - 1] = text;
}

bool languageClass::writeFile(const QString &path) const {
    fileClass file;
    file.setPath(path);

    QStringList lines;
    auto addLine = [&lines](QString text) {
        // CR LF is replaced first, so one line break becomes one space rather than two.
        text.replace(QLatin1String("\r\n"), QLatin1String(" "));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        lines.append(trimSpaces(text) + QLatin1String("\r\n"));
    };

    // Entry 1 comes from getMsg and entry 2 is always the name, so the stored entry 2 is never
    // written.
    addLine(getMsg(Message::LanguageFileHeader));
    addLine(m_name);
    // The larger size is used so that a language shorter than the built-in table still writes a
    // line for every built-in number.
    const int last = int(std::max(m_messages.size(), m_builtin.size()));
    for (int n = 3; n <= last; ++n)
        addLine(getMsg(n));
    return file.replaceWithPieces(lines, true);
}
