#pragma once

#include <QString>
#include <QStringList>

// A sketch of packing on several cores, for comparison only: every file is
// deflated (raw, level 9) by a pool of worker threads in archive order, and
// libzip copies the finished data into the archive instead of compressing
// it again. A file that does not shrink is stored. The archive holds the
// same entries, in the same order, as the program's packing.
bool packInParallel(const QString &zipPath, const QStringList &diskPaths,
                    const QStringList &entryNames, int threads);
