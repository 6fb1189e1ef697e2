#pragma once

#include <QString>

// Where DOSBox is: a folder (normalised, one trailing '/') and the fixed
// executable file name. The executable's path is always the folder followed
// by the file name.
class DosboxEmulator {
public:
    static QString executableFileName() { return QStringLiteral("dosbox"); }

    void setPath(const QString &path);
    // The configured folder when it holds the executable; otherwise the
    // folder where PATH (and /usr/games) finds it; the configured folder
    // when it is found nowhere.
    QString getPath() const;
    QString getExecutableFileName() const { return executableFileName(); }
    QString getExecutablePath() const { return getPath() + getExecutableFileName(); }

private:
    QString m_path;
};

// The folder of the executable fileName: folder itself when it holds an
// executable file of that name, else the folder of the one found on PATH or
// in /usr/games, else folder unchanged. Folders are normalised.
QString resolveEmulatorFolder(const QString &folder, const QString &fileName);
