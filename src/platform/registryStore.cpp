/*
 * Keeps registry-style keys and values in an INI-like text file. Each call parses the whole file
 * into storedFile, with groups as storedKey and lines as storedLine, works on that in memory, and
 * writes the whole file back when something changed. Reads take no lock. writeValue and deleteKey
 * hold storeLock across their read, change and write, so two processes cannot interleave and lose
 * an update. Comment and blank lines are kept as raw text, while value lines are re-encoded from
 * their parsed name and value on every write.
 */
#include "platform/registryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// One line inside a group: a value, or a line kept as it was (blank lines and
// comments written by hand).
struct storedLine {
    // When false, only raw is used on writing; when true, name and value are used and raw is
    // ignored.
    bool isValue = false;
    QString name;
    QString value;
    QString raw;
};

// path is normalised. Duplicate groups with the same path stay as separate entries.
struct storedKey {
    QString path;
    QList<storedLine> lines;
};

struct storedFile {
    // These lines are written back verbatim and are never parsed as values.
    QList<QString> leading; // lines before the first group
    QList<storedKey> keys;
};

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

// Every escape written here is one that unquote reads back, so a value round-trips unchanged.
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
        // Unknown escapes yield the escaped character itself. A backslash as the last character is
        // kept literally.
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
    // A name that is empty, padded or contains '=' would not parse back the same. Leading '[',
    // ';', '#' or '"' would make the line read as a group, a comment or a quoted name.
    const bool plain = !name.isEmpty() && !name.contains(QLatin1Char('=')) &&
                       name.trimmed() == name && !hasControlCharacter(name) &&
                       !name.startsWith(QLatin1Char('[')) && !name.startsWith(QLatin1Char(';')) &&
                       !name.startsWith(QLatin1Char('#')) && !name.startsWith(QLatin1Char('"'));
    return plain ? name : quoted(name);
}

QString encodedValue(const QString &value) {
    // '=' needs no quoting here, because parsing splits at the first '=' only.
    const bool plain = value.trimmed() == value && !hasControlCharacter(value) &&
                       !value.startsWith(QLatin1Char('"'));
    return plain ? value : quoted(value);
}

bool parseValueLine(const QString &line, QString *name, QString *value) {
    const QString text = line.trimmed();
    qsizetype equals = -1;
    if (text.startsWith(QLatin1Char('"'))) {
        const qsizetype after = unquote(text, 0, name);
        if (after < 0)
            return false;
        equals = text.indexOf(QLatin1Char('='), after);
        // Only spaces may stand between the closing quote and '='.
        if (equals < 0 || !text.mid(after, equals - after).trimmed().isEmpty())
            return false;
    } else {
        equals = text.indexOf(QLatin1Char('='));
        // A leading '=' (no name) or no '=' at all makes the line not a value.
        if (equals <= 0)
            return false;
        *name = text.left(equals).trimmed();
    }
    const QString rest = text.mid(equals + 1).trimmed();
    if (rest.size() >= 2 && rest.startsWith(QLatin1Char('"')) && rest.endsWith(QLatin1Char('"'))) {
        QString inner;
        // The value is unescaped only when the closing quote is the last character. For example,
        // "a" "b" stays as it is, quotes included.
        if (unquote(rest, 0, &inner) == rest.size()) {
            *value = inner;
            return true;
        }
    }
    *value = rest;
    return true;
}

storedFile readStore(const QString &filePath) {
    storedFile result;
    QFile file(filePath);
    // A missing or unreadable file yields an empty store, so lookups find nothing and the first
    // write creates the file.
    if (!file.open(QIODevice::ReadOnly))
        return result;
    const QString content = QString::fromUtf8(file.readAll());
    QStringList lines = content.split(QLatin1Char('\n'));
    // This drops the empty piece after the final newline, so a read-write round trip does not add
    // a blank line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            storedKey key;
            key.path = normalizedKeyPath(trimmed.mid(1, trimmed.size() - 2));
            result.keys.append(key);
            continue;
        }
        storedLine stored;
        stored.raw = line;
        // Lines starting with ';' or '#' are never values, even if they contain '='.
        if (!trimmed.startsWith(QLatin1Char(';')) && !trimmed.startsWith(QLatin1Char('#')))
            stored.isValue = parseValueLine(line, &stored.name, &stored.value);
        // Lines before the first group stay raw text, even if they look like values.
        if (result.keys.isEmpty())
            result.leading.append(line);
        else
            result.keys.last().lines.append(stored);
    }
    return result;
}

bool writeStore(const QString &filePath, const storedFile &store) {
    QString text;
    for (const QString &line : store.leading)
        text += line + QLatin1Char('\n');
    for (const storedKey &key : store.keys) {
        text += QLatin1Char('[') + key.path + QLatin1String("]\n");
        for (const storedLine &line : key.lines) {
            if (line.isValue)
                text += encodedName(line.name) + QLatin1Char('=') + encodedValue(line.value) +
                        QLatin1Char('\n');
            else
                text += line.raw + QLatin1Char('\n');
        }
    }
    // The folder is created first, since a first write may find no config folder.
    if (!QDir().mkpath(QFileInfo(filePath).absolutePath()))
        return false;
    // QSaveFile writes a temporary file and renames it on commit, so an unlocked reader sees
    // either the old or the new whole file.
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size()) {
        // A short write discards the temporary file and leaves the old file intact.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

const storedKey *findKey(const storedFile &store, const QString &keyPath) {
    const QString wanted = normalizedKeyPath(keyPath);
    // The comparison ignores case, and the first of several duplicate groups wins.
    for (const storedKey &key : store.keys)
        if (sameText(key.path, wanted))
            return &key;
    return nullptr;
}

bool hasSubKeys(const storedFile &store, const QString &keyPath) {
    // The trailing backslash keeps "Run" from matching "RunOnce"; it matches "Run\Sub".
    const QString prefix = normalizedKeyPath(keyPath) + QLatin1Char('\\');
    for (const storedKey &key : store.keys)
        if (key.path.startsWith(prefix, Qt::CaseInsensitive))
            return true;
    return false;
}

// Serialises changes between processes; a lock left by a crashed process is
// taken over after a while.
class storeLock {
public:
    // The lock file sits beside the store, and its folder is made first so the lock can be
    // created.
    explicit storeLock(const QString &filePath) : m_lock(filePath + QStringLiteral(".lock")) {
        QDir().mkpath(QFileInfo(filePath).absolutePath());
        // A lock untouched for 10 s counts as stale, and taking it waits at most 5 s before the
        // write gives up.
        m_lock.setStaleLockTime(10000);
        m_locked = m_lock.tryLock(5000);
    }
    bool isLocked() const { return m_locked; }

private:
    QLockFile m_lock;
    bool m_locked = false;
};

} // namespace

QString registryStore::defaultFilePath() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Pelmaro/registry.ini");
}

registryStore::registryStore() : m_filePath(defaultFilePath()) {}

registryStore::registryStore(const QString &filePath) : m_filePath(filePath) {}

bool registryStore::keyExists(const QString &keyPath) const {
    // This stops an empty path from matching a group written as "[]".
    if (normalizedKeyPath(keyPath).isEmpty())
        return false;
    const storedFile store = readStore(m_filePath);
    // A key that exists only as the parent of sub-keys also counts as existing.
    return findKey(store, keyPath) != nullptr || hasSubKeys(store, keyPath);
}

bool registryStore::readValue(const QString &keyPath, const QString &name, QString *value) const {
    const storedFile store = readStore(m_filePath);
    const storedKey *key = findKey(store, keyPath);
    if (key == nullptr)
        return false;
    for (const storedLine &line : key->lines) {
        if (line.isValue && sameText(line.name, name)) {
            // A null value asks only whether the value exists.
            if (value != nullptr)
                *value = line.value;
            return true;
        }
    }
    return false;
}

QList<QPair<QString, QString>> registryStore::values(const QString &keyPath) const {
    QList<QPair<QString, QString>> result;
    const storedFile store = readStore(m_filePath);
    const storedKey *key = findKey(store, keyPath);
    if (key == nullptr)
        return result;
    for (const storedLine &line : key->lines)
        if (line.isValue)
            result.append({line.name, line.value});
    return result;
}

bool registryStore::writeValue(const QString &keyPath, const QString &name, const QString &value) {
    const QString path = normalizedKeyPath(keyPath);
    if (path.isEmpty() || name.isEmpty())
        return false;
    // The lock is taken before reading, so no other writer can change the file between this read
    // and the write.
    storeLock lock(m_filePath);
    if (!lock.isLocked())
        return false;
    storedFile store = readStore(m_filePath);
    // findKey returns a pointer into store, which is a local non-const copy, so writing through it
    // is allowed.
    storedKey *key = const_cast<storedKey *>(findKey(store, path));
    if (key == nullptr) {
        store.keys.append(storedKey{path, {}});
        key = &store.keys.last();
    }
    bool replaced = false;
    for (storedLine &line : key->lines) {
        if (line.isValue && sameText(line.name, name)) {
            line.value = value;
            // Only the first matching line changes, and the stored name keeps its spelling.
            replaced = true;
            break;
        }
    }
    if (!replaced) {
        storedLine line;
        line.isValue = true;
        line.name = name;
        line.value = value;
        // New values go before trailing blank lines of the group.
        qsizetype at = key->lines.size();
        // For example, the lines [a=1, blank] get the new value at position 1, so the blank
        // separator still precedes the next group.
        while (at > 0 && !key->lines.at(at - 1).isValue &&
               key->lines.at(at - 1).raw.trimmed().isEmpty())
            --at;
        key->lines.insert(at, line);
    }
    return writeStore(m_filePath, store);
}

bool registryStore::deleteKey(const QString &keyPath) {
    const QString path = normalizedKeyPath(keyPath);
    if (path.isEmpty())
        return false;
    storeLock lock(m_filePath);
    if (!lock.isLocked())
        return false;
    storedFile store = readStore(m_filePath);
    // Refusing here keeps sub-keys from losing their parent.
    if (hasSubKeys(store, path))
        return false;
    bool removed = false;
    // Every duplicate group is removed. Walking backwards keeps removeAt from shifting the entries
    // still to visit.
    for (qsizetype i = store.keys.size() - 1; i >= 0; --i) {
        if (sameText(store.keys.at(i).path, path)) {
            store.keys.removeAt(i);
            removed = true;
        }
    }
    // When nothing matched, the file is not rewritten.
    return removed && writeStore(m_filePath, store);
}
