#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// Names in the order they were taken, with a set beside them: asking whether
// a name is taken costs the same for the first name as for the fifty
// thousandth. List and set only ever change together.
class UsedNameList {
public:
    UsedNameList() = default;
    UsedNameList(const QStringList &names) { assign(names); }
    UsedNameList &operator=(const QStringList &names) {
        assign(names);
        return *this;
    }

    void append(const QString &name) {
        m_names.append(name);
        m_set.insert(name);
    }
    [[nodiscard]] bool contains(const QString &name) const { return m_set.contains(name); }
    void clear() {
        m_names.clear();
        m_set.clear();
    }
    qsizetype size() const { return m_names.size(); }
    [[nodiscard]] bool isEmpty() const { return m_names.isEmpty(); }

    // The names in the order they were taken.
    const QStringList &names() const { return m_names; }
    operator const QStringList &() const { return m_names; }
    bool operator==(const QStringList &other) const { return m_names == other; }

private:
    void assign(const QStringList &names) {
        m_names = names;
        m_set = QSet<QString>(names.cbegin(), names.cend());
    }

    QStringList m_names;
    QSet<QString> m_set;
};
