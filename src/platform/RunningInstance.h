#pragma once

#include <QString>

#include <memory>

class QLockFile;

// The file name of the running executable, links resolved ("pelmaro"): what
// the running-instance marker holds and what the process lookup counts.
QString ownExecutableFileName();

// The stand-in for the check "another instance of this executable runs": a
// lock file in the user's runtime folder, held for the life of the object
// that took it. A lock left behind by a process that no longer runs (a
// crash) is taken over, so it never blocks the next start; a lock held by a
// running instance is never taken, however old it is.
class InstanceLock {
public:
    // $XDG_RUNTIME_DIR/Pelmaro.lock (the temporary folder when the runtime
    // folder is not known).
    static QString defaultFilePath();

    InstanceLock();
    explicit InstanceLock(const QString &filePath);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // Takes the lock; false when another running process holds it (or the
    // lock file cannot be made). True at once when this object holds it.
    [[nodiscard]] bool tryLock();
    [[nodiscard]] bool isLocked() const;
    // Gives the lock back; nothing when it is not held.
    void unlock();

    QString filePath() const { return m_filePath; }

private:
    QString m_filePath;
    std::unique_ptr<QLockFile> m_lock;
};
