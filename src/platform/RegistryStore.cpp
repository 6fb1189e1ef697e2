/*
 * Keeps registry-like keys and values in an INI-style text file: bracketed group lines hold
 * backslash key paths, and each group holds name=value lines. Every call parses the whole file
 * into a StoredFile. Writers first take a lock file, then read, change and rewrite the file
 * through QSaveFile, so two processes cannot interleave their changes. Key paths and value names
 * are compared ignoring case, and lines that are not values (comments, blanks) are written back
 * unchanged.
 */
#include "platform/RegistryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// One line inside a group: a value, or a line kept as it was (blank lines and
// comments written by hand).
struct StoredLine {
    // Value lines are written back from name and value in encoded form; other lines are written
    // from raw.
    bool isValue = false;
    QString name;
    QString value;
    QString raw;
};

struct StoredKey {
    QString path;
    QList<StoredLine> lines;
};

struct StoredFile {
    QList<QString> leading; // lines before the first group
    QList<StoredKey> keys;
};

// " /Software//Pelmaro/ " becomes "Software\Pelmaro": '/' counts as '\', doubled separators
// collapse, and separators at both ends go.
QString normalizedKeyPath(const QString &keyPath) {
    QString path = keyPath.trimmed();
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    while (path.contains(QLatin1String("\\\\")))
        path.replace(QLatin1String("\\\\"), QLatin1String("\\"));
    while (path.startsWith(QLatin1Char('\\')))
        path.remove(0, 1);
    while (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    return path.trimmed();
}

bool sameText(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool hasControlCharacter(const QString &text) {
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    return false;
}

// Escapes only backslash, quote, \n, \r and \t; for example a"b becomes "a\"b".
QString quoted(const QString &text) {
    QString result = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            result += QLatin1String("\\\\");
            break;
        case '"':
            result += QLatin1String("\\\"");
            break;
        case '\n':
            result += QLatin1String("\\n");
            break;
        case '\r':
            result += QLatin1String("\\r");
            break;
        case '\t':
            result += QLatin1String("\\t");
            break;
        default:
            result += c;
        }
    }
    return result + QLatin1Char('"');
}

// Reads a quoted text starting at text[start] == '"'; returns the position
// after the closing quote, or -1 when there is none.
qsizetype unquote(const QString &text, qsizetype start, QString *out) {
    out->clear();
    for (qsizetype i = start + 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"'))
            return i + 1;
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text.at(++i);
            if (next == QLatin1Char('n'))
                *out += QLatin1Char('\n');
            else if (next == QLatin1Char('r'))
                *out += QLatin1Char('\r');
            else if (next == QLatin1Char('t'))
                *out += QLatin1Char('\t');
            else
                *out += next;
        } else {
            *out += c;
        }
    }
    return -1;
}

QString encodedName(const QString &name) {
    // A name is quoted when reading it back plainly would change it: '=' would split it, a leading
    // '[' could make a group line, ';' and '#' a comment, '"' a quoted name, and outer blanks
    // would be trimmed away.
    const bool plain = !name.isEmpty() && !name.contains(QLatin1Char('=')) &&
                       name.trimmed() == name && !hasControlCharacter(name) &&
                       !name.startsWith(QLatin1Char('[')) && !name.startsWith(QLatin1Char(';')) &&
                       !name.startsWith(QLatin1Char('#')) && !name.startsWith(QLatin1Char('"'));
    return plain ? name : quoted(name);
}

QString encodedValue(const QString &value) {
    // An empty value stays plain, so "name=" reads back as empty text. A leading quote forces
    // quoting so that the value is not unquoted when read back.
    const bool plain = value.trimmed() == value && !hasControlCharacter(value) &&
                       !value.startsWith(QLatin1Char('"'));
    return plain ? value : quoted(value);
}

bool parseValueLine(const QString &line, QString *name, QString *value) {
    const QString text = line.trimmed();
    qsizetype equals = -1;
    if (text.startsWith(QLatin1Char('"'))) {
        // For a quoted name, only blanks may stand between the closing quote and '='.
        const qsizetype after = unquote(text, 0, name);
        if (after < 0)
            return false;
        equals = text.indexOf(QLatin1Char('='), after);
        if (equals < 0 || !text.mid(after, equals - after).trimmed().isEmpty())
            return false;
    } else {
        equals = text.indexOf(QLatin1Char('='));
        // equals <= 0 refuses lines with no '=' and lines whose name would be empty.
        if (equals <= 0)
            return false;
        *name = text.left(equals).trimmed();
    }
    const QString rest = text.mid(equals + 1).trimmed();
    // The value is unquoted only when the whole rest is one quoted text: "\"a\" b" stays literal,
    // quotes included, while "\"a\tb\"" (with the escape) gives a, tab, b.
    if (rest.size() >= 2 && rest.startsWith(QLatin1Char('"')) && rest.endsWith(QLatin1Char('"'))) {
        QString inner;
        if (unquote(rest, 0, &inner) == rest.size()) {
            *value = inner;
            return true;
        }
    }
    *value = rest;
    return true;
}

StoredFile readStore(const QString &filePath) {
    StoredFile result;
    QFile file(filePath);
    // A missing or unreadable file reads as an empty store, so the first write creates it.
    if (!file.open(QIODevice::ReadOnly))
        return result;
    const QString content = QString::fromUtf8(file.readAll());
    QStringList lines = content.split(QLatin1Char('\n'));
    // The final '\n' leaves an empty last piece; dropping it keeps a rewrite from adding a blank
    // line each time.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        // Group paths are normalised on reading and written back in that form. A path that appears
        // twice gives two separate groups.
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            StoredKey key;
            key.path = normalizedKeyPath(trimmed.mid(1, trimmed.size() - 2));
            result.keys.append(key);
            continue;
        }
        StoredLine stored;
        stored.raw = line;
        if (!trimmed.startsWith(QLatin1Char(';')) && !trimmed.startsWith(QLatin1Char('#')))
            stored.isValue = parseValueLine(line, &stored.name, &stored.value);
        // Lines before the first group keep only their text and are never treated as values.
        if (result.keys.isEmpty())
            result.leading.append(line);
        else
            result.keys.last().lines.append(stored);
    }
    return result;
}

bool writeStore(const QString &filePath, const StoredFile &store) {
    QString text;
    for (const QString &line : store.leading)
        text += line + QLatin1Char('\n');
    for (const StoredKey &key : store.keys) {
        text += QLatin1Char('[') + key.path + QLatin1String("]\n");
        for (const StoredLine &line : key.lines) {
            if (line.isValue)
                text += encodedName(line.name) + QLatin1Char('=') + encodedValue(line.value) +
                        QLatin1Char('\n');
            else
                text += line.raw + QLatin1Char('\n');
        }
    }
    // QSaveFile writes a temporary file and renames it over the old one on commit; on a short
    // write, cancelWriting leaves the old file untouched.
    if (!QDir().mkpath(QFileInfo(filePath).absolutePath()))
        return false;
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

const StoredKey *findKey(const StoredFile &store, const QString &keyPath) {
    const QString wanted = normalizedKeyPath(keyPath);
    // The first group that matches wins; values in later duplicate groups are never seen by
    // readers or writers.
    for (const StoredKey &key : store.keys)
        if (sameText(key.path, wanted))
            return &key;
    return nullptr;
}

bool hasSubKeys(const StoredFile &store, const QString &keyPath) {
    // The trailing separator keeps "Soft" from matching "Software\Pelmaro".
    const QString prefix = normalizedKeyPath(keyPath) + QLatin1Char('\\');
    for (const StoredKey &key : store.keys)
        if (key.path.startsWith(prefix, Qt::CaseInsensitive))
            return true;
    return false;
}

// Serialises changes between processes; a lock left by a crashed process is
// taken over after a while.
class StoreLock {
public:
    // The lock sits beside the file, so its folder must exist first. A lock older than 10 s is
    // taken as stale, and acquisition gives up after 5 s. QLockFile releases the lock when it is
    // destroyed.
    explicit StoreLock(const QString &filePath) : m_lock(filePath + QStringLiteral(".lock")) {
        QDir().mkpath(QFileInfo(filePath).absolutePath());
        m_lock.setStaleLockTime(10000);
        m_locked = m_lock.tryLock(5000);
    }
    bool isLocked() const { return m_locked; }

private:
    QLockFile m_lock;
    bool m_locked = false;
};

} // namespace

QString RegistryStore::defaultFilePath() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Falls back to ~/.config when the standard configuration location is unknown.
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Pelmaro/registry.ini");
}

RegistryStore::RegistryStore() : m_filePath(defaultFilePath()) {}

RegistryStore::RegistryStore(const QString &filePath) : m_filePath(filePath) {}

bool RegistryStore::keyExists(const QString &keyPath) const {
    if (normalizedKeyPath(keyPath).isEmpty())
        return false;
    const StoredFile store = readStore(m_filePath);
    // A key counts as existing when it has only subkeys, as a registry parent does.
    return findKey(store, keyPath) != nullptr || hasSubKeys(store, keyPath);
}

bool RegistryStore::readValue(const QString &keyPath, const QString &name, QString *value) const {
    const StoredFile store = readStore(m_filePath);
    const StoredKey *key = findKey(store, keyPath);
    if (key == nullptr)
        return false;
    for (const StoredLine &line : key->lines) {
        if (line.isValue && sameText(line.name, name)) {
            // value may be null so that callers can test whether a value exists without reading
            // it.
            if (value != nullptr)
                *value = line.value;
            return true;
        }
    }
    return false;
}

QList<QPair<QString, QString>> RegistryStore::values(const QString &keyPath) const {
    QList<QPair<QString, QString>> result;
    const StoredFile store = readStore(m_filePath);
    const StoredKey *key = findKey(store, keyPath);
    if (key == nullptr)
        return result;
    for (const StoredLine &line : key->lines)
        if (line.isValue)
            result.append({line.name, line.value});
    return result;
}

bool RegistryStore::writeValue(const QString &keyPath, const QString &name, const QString &value) {
    const QString path = normalizedKeyPath(keyPath);
    if (path.isEmpty() || name.isEmpty())
        return false;
    // The lock is taken before reading, so the read, the change and the write form one step
    // against other writers. Readers take no lock.
    StoreLock lock(m_filePath);
    if (!lock.isLocked())
        return false;
    StoredFile store = readStore(m_filePath);
    // const_cast is needed because findKey returns a const pointer into store, which is itself
    // modifiable here.
    StoredKey *key = const_cast<StoredKey *>(findKey(store, path));
    if (key == nullptr) {
        store.keys.append(StoredKey{path, {}});
        key = &store.keys.last();
    }
    bool replaced = false;
    // Only the first value with this name (ignoring case) is replaced.
    for (StoredLine &line : key->lines) {
        if (line.isValue && sameText(line.name, name)) {
            line.value = value;
            replaced = true;
            break;
        }
    }
    if (!replaced) {
        StoredLine line;
        line.isValue = true;
        line.name = name;
        line.value = value;
        // New values go before trailing blank lines of the group.
        qsizetype at = key->lines.size();
        // Only blank lines are skipped backwards, not comments: lines [a=1, blank] insert at index
        // 1, so the blank line keeps separating this group from the next.
        while (at > 0 && !key->lines.at(at - 1).isValue &&
               key->lines.at(at - 1).raw.trimmed().isEmpty())
            --at;
        key->lines.insert(at, line);
    }
    return writeStore(m_filePath, store);
}

bool RegistryStore::deleteKey(const QString &keyPath) {
    const QString path = normalizedKeyPath(keyPath);
    if (path.isEmpty())
        return false;
    StoreLock lock(m_filePath);
    if (!lock.isLocked())
        return false;
    StoredFile store = readStore(m_filePath);
    // A key with subkeys is refused, and the file is left untouched.
    if (hasSubKeys(store, path))
        return false;
    bool removed = false;
    // Walks backwards so that removeAt does not shift groups not yet visited; every duplicate
    // group with this path is removed.
    for (qsizetype i = store.keys.size() - 1; i >= 0; --i) {
        if (sameText(store.keys.at(i).path, path)) {
            store.keys.removeAt(i);
            removed = true;
        }
    }
    // When nothing matched, the result is false and the file is not rewritten.
    return removed && writeStore(m_filePath, store);
}
