#pragma once

#include <QHash>
#include <QString>

// What one folder holds, read once (one directory listing) so that many
// names can be looked up without asking the file system for each. An entry
// that the listing does not type (a link, or a file system that gives no
// types) is asked about once, when it is read. The listing is a snapshot:
// it is for a pass during which the folder changes only through the pass,
// which tells it (add, remove).
class FolderListing {
public:
    FolderListing() = default;
    // Reads folder (a normalised path ending in '/'); a folder that cannot
    // be read lists nothing and is not readable().
    explicit FolderListing(const QString &folder);

    [[nodiscard]] bool readable() const { return m_readable; }
    // True when an entry of this name is there, whatever it is (a dangling
    // link included): the name is taken.
    [[nodiscard]] bool holds(const QString &name) const { return m_entries.contains(name); }
    // True when the name is a file, or a link that leads to one: the answer
    // of fileExists for folder + name.
    [[nodiscard]] bool holdsFile(const QString &name) const {
        return m_entries.value(name, 0) & file;
    }
    // True when the entry of this name is a link.
    [[nodiscard]] bool holdsLink(const QString &name) const {
        return m_entries.value(name, 0) & link;
    }

    void add(const QString &name, bool isFile) { m_entries.insert(name, isFile ? file : 0); }
    void remove(const QString &name) { m_entries.remove(name); }

private:
    static constexpr unsigned char file = 1;
    static constexpr unsigned char link = 2;

    // Each entry's name, and what it is.
    QHash<QString, unsigned char> m_entries;
    bool m_readable = false;
};
