#pragma once

// Helpers shared by the zip tests: outside tools (zip, unzip, bsdtar,
// Python's zipfile) make and check the archives.
#include "support/TestFolder.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryFile>

#include <gtest/gtest.h>

namespace zipFixtures {

struct ToolResult {
    int exitCode = -1;
    QByteArray output;
};

inline ToolResult runTool(const QString &program, const QStringList &arguments,
                          const QString &workingFolder = QString()) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAll()};
}

// The system's Python starts much faster than a version manager's shim.
inline QString python() {
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3"))
               ? QStringLiteral("/usr/bin/python3")
               : QStringLiteral("python3");
}

// Writes a fixture with tests/data/zip/makezip.py.
inline void makeZip(const QString &zipPath, const QJsonObject &description) {
    QTemporaryFile json;
    ASSERT_TRUE(json.open());
    json.write(QJsonDocument(description).toJson());
    json.flush();
    const ToolResult made = runTool(
        python(), {QStringLiteral(PELMARO_TEST_DATA "/zip/makezip.py"), zipPath, json.fileName()});
    ASSERT_EQ(made.exitCode, 0) << made.output.constData();
}

// Packs the contents of a folder with the zip program (extra options first).
inline void zipWithTool(const QString &folder, const QString &zipPath,
                        const QStringList &options = {}) {
    const ToolResult made = runTool(QStringLiteral("zip"),
                                    QStringList{QStringLiteral("-q"), QStringLiteral("-r")} +
                                        options + QStringList{zipPath, QStringLiteral(".")},
                                    folder);
    ASSERT_EQ(made.exitCode, 0) << made.output.constData();
}

// Every path below a folder (files, folders and links, links not followed),
// relative and sorted: a snapshot to show that nothing else was written.
inline QStringList pathsUnder(const QString &folder) {
    QStringList paths;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(QDir(folder).relativeFilePath(it.next()));
    paths.sort();
    return paths;
}

inline QJsonObject entry(const QString &name, const QString &data) {
    return {{QStringLiteral("name"), name}, {QStringLiteral("data"), data}};
}

// name, method and size of every entry, in stored order, as Python reads them.
inline QStringList pythonListing(const QString &zipPath) {
    const ToolResult listed = runTool(
        python(),
        {QStringLiteral("-c"),
         QStringLiteral("import sys, zipfile\n"
                        "z = zipfile.ZipFile(sys.argv[1])\n"
                        "assert z.testzip() is None\n"
                        "for i in z.infolist(): print(i.filename, i.compress_type, i.file_size)\n"),
         zipPath});
    if (listed.exitCode != 0)
        return {QStringLiteral("error: ") + QString::fromUtf8(listed.output)};
    return QString::fromUtf8(listed.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Every entry's bytes, in stored order, as bsdtar unpacks them to its
// output; it checks each entry's CRC-32 and size as it goes, and any
// complaint fails the exit code.
inline ToolResult bsdtarOutput(const QString &zipPath) {
    return runTool(QStringLiteral("bsdtar"), {QStringLiteral("-xOf"), zipPath});
}

} // namespace zipFixtures
