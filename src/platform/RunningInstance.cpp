/*
 * Finds the name of the running executable and wraps a QLockFile that stands for "another instance
 * is running". The lock is held from a successful tryLock until unlock or destruction.
 */
#include "platform/RunningInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

// Falls back to /proc/self/exe when there is no QCoreApplication yet or it gave no path. Only the
// file name is returned, never the folder.
QString ownExecutableFileName() {
    QString path;
    if (QCoreApplication::instance() != nullptr)
        path = QCoreApplication::applicationFilePath();
    if (path.isEmpty())
        path = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFileInfo(path).fileName();
}

QString InstanceLock::defaultFilePath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/Pelmaro.lock");
}

// Delegates so that both constructors set the stale time the same way.
InstanceLock::InstanceLock() : InstanceLock(defaultFilePath()) {}

InstanceLock::InstanceLock(const QString &filePath)
    : m_filePath(filePath), m_lock(std::make_unique<QLockFile>(filePath)) {
    // An instance may run for days: only a lock whose process is gone is
    // stale, never one that is merely old.
    m_lock->setStaleLockTime(0);
}

// Defined here, where QLockFile is a complete type; destroying the QLockFile gives back a lock it
// holds.
InstanceLock::~InstanceLock() = default;

bool InstanceLock::tryLock() {
    // A repeated call by the holder reports success without asking QLockFile again.
    if (m_lock->isLocked())
        return true;
    // A timeout of 0 makes a single attempt, so a start never waits for another instance.
    return m_lock->tryLock(0);
}

bool InstanceLock::isLocked() const {
    return m_lock->isLocked();
}

void InstanceLock::unlock() {
    m_lock->unlock();
}
