#pragma once

#include <QSet>
#include <QString>

// Undoes a failed install, and only the install. Made before the package is
// extracted, it remembers what the install folder held; undo() then removes
// what was added since: the whole folder when the install created it (with
// the parent folders it created, when left empty), otherwise only the files,
// links and folders that were not there before. What the folder held stays,
// also when the install overwrote it.
class InstallRollback {
public:
    explicit InstallRollback(const QString &folder);

    void undo();

private:
    QString m_folder;
    QString m_existingAncestor;
    bool m_existed = false;
    QSet<QString> m_before;
};
