/*
 * A drive provider double. It installs itself when constructed, restores the previous provider
 * when destroyed, and replays queued drive states.
 */
#include "support/FakeDriveProvider.h"

FakeDriveProvider::FakeDriveProvider() : m_previous(setDriveProvider(this)) {}

FakeDriveProvider::~FakeDriveProvider() {
    setDriveProvider(m_previous);
}

QList<CdromDriveInfo> FakeDriveProvider::cdromDrives() {
    ++calls;
    if (!upcoming.isEmpty())
        drives = upcoming.dequeue();
    return drives;
}
