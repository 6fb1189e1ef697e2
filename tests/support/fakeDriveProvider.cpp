/*
 * Swaps itself in as the drive provider for its lifetime; each cdromDrives call is counted and
 * first takes the next queued list.
 */
#include "support/fakeDriveProvider.h"

fakeDriveProvider::fakeDriveProvider() : m_previous(setDriveProvider(this)) {}

fakeDriveProvider::~fakeDriveProvider() {
    setDriveProvider(m_previous);
}

QList<cdromDriveInfo> fakeDriveProvider::cdromDrives() {
    ++calls;
    if (!upcoming.isEmpty())
        drives = upcoming.dequeue();
    return drives;
}
