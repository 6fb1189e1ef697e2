#pragma once

#include "platform/driveProvider.h"

#include <QQueue>

// Drives held in memory. Each call of cdromDrives() first moves to the next
// queued state, if any, so a test can make a label appear between two calls.
class fakeDriveProvider : public driveProvider {
public:
    QList<cdromDriveInfo> drives;
    QQueue<QList<cdromDriveInfo>> upcoming;
    int calls = 0;

    // Installs itself for its lifetime.
    fakeDriveProvider();
    ~fakeDriveProvider() override;

    QList<cdromDriveInfo> cdromDrives() override;

private:
    driveProvider *m_previous = nullptr;
};
