#pragma once

#include "platform/DriveProvider.h"

#include <QQueue>

// Drives held in memory. Each call of cdromDrives() first moves to the next
// queued state, if any, so a test can make a label appear between two calls.
class FakeDriveProvider : public DriveProvider {
public:
    QList<CdromDriveInfo> drives;
    QQueue<QList<CdromDriveInfo>> upcoming;
    int calls = 0;

    // Installs itself for its lifetime.
    FakeDriveProvider();
    ~FakeDriveProvider() override;

    QList<CdromDriveInfo> cdromDrives() override;

private:
    DriveProvider *m_previous = nullptr;
};
