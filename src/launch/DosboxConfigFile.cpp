#include "launch/DosboxConfigFile.h"

#include "launch/DosboxSettingsFilter.h"
#include "launch/GameLaunchInfo.h"
#include "launch/GameLog.h"
#include "launch/ShellQuote.h"
#include "platform/LogCategories.h"
#include "platform/Windows1252.h"
#include "storage/DosboxTemplate.h"
#include "storage/TextFile.h"
#include "util/FilesUtils.h"
#include "util/FoldersUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString crLf = QStringLiteral("\r\n");

} // namespace

QStringList dosboxSettingsLines(const QString &text, bool trimmed) {
    if (text.isEmpty())
        return {};
    QString whole = text;
    // Nothing follows a final line end.
    if (whole.endsWith(QLatin1Char('\n')))
        whole.chop(1);
    QStringList lines = dosboxSettingsPart({whole});
    if (trimmed) {
        for (QString &line : lines)
            line = line.trimmed();
    }
    return lines;
}

QString dosboxPathText(const QString &path) {
    return windows1252::toUnicode(QFile::encodeName(path));
}

QString buildDosboxFileText(const QStringList &settingsLines, bool usesCdrom, CdromKind cdromType,
                            bool bootable, const QString &installFolder) {
    QString text;
    const QStringList settings = dosboxSettingsPart(settingsLines);
    for (const QString &line : settings)
        text += line.trimmed() + crLf;

    QStringList autoexec = {
        QStringLiteral("[autoexec]"),
        QStringLiteral("# Lines in this section will be run at startup."),
        QStringLiteral("Set forced_setup_command_line = "),
        QStringLiteral("Set command_line = "),
        QStringLiteral("Set game_folder = "),
        QStringLiteral("set nosound="),
        QStringLiteral("set fullscreen="),
    };
    if (bootable)
        autoexec.append(QStringLiteral("Set boot_command = "));
    if (usesCdrom) {
        autoexec.append(QStringLiteral("set cdromPhysicalCommand="));
        autoexec.append(QStringLiteral("set cdromImageCommand="));
        if (cdromType == CdromKind::physicalDrive || cdromType == CdromKind::daemonToolsImage)
            autoexec.append(QStringLiteral("mount d %cdromPhysicalCommand%"));
        else
            autoexec.append(QStringLiteral("imgmount d %cdromImageCommand%"));
    }
    autoexec.append(QStringLiteral("mount c %game_folder%"));
    autoexec.append(QStringLiteral("c:"));
    // DOSBox writes its settings back into the installed game's file, even
    // when this copy is written elsewhere (a folder about to be packed).
    autoexec.append(QStringLiteral("config -writeconf \"") + dosboxPathText(installFolder) +
                    QLatin1String(dosboxConfigFileName) + QLatin1Char('"'));
    // A bootable game boots the image the program named, before secure mode
    // (which forbids BOOT); the package's own lines never run without it.
    if (bootable)
        autoexec.append(QStringLiteral("%boot_command%"));
    // From here on the game's own commands run: DOSBox's secure mode takes
    // MOUNT, IMGMOUNT and CONFIG -writeconf away from them (and from any DOS
    // program), so that they stay inside the drives mounted above.
    autoexec.append(QStringLiteral("config -securemode"));
    autoexec.append(QStringLiteral("call dosboxgo.bat %forced_setup_command_line% %command_line%"));
    autoexec.append(QStringLiteral("exit"));
    for (const QString &line : autoexec)
        text += line + crLf;
    return text;
}

bool createOrUpdateDosboxFile(const GameLaunchInfo &game, const QString &folder) {
    if (game.loader != LoaderKind::dosbox)
        return true;

    // No folder must not mean the current directory. A line break in the
    // install folder would start a line of its own in [autoexec]: refused
    // before anything is written.
    if (folder.trimmed().isEmpty() || holdsLineBreak(game.installFolder))
        return false;
    const QString path = normalizeFolderPath(folder) + QLatin1String(dosboxConfigFileName);

    // The settings part survives: what the user or DOSBox changed in the
    // existing file is kept, only [autoexec] is regenerated.
    QStringList settings;
    if (QFileInfo(path).isFile()) {
        // A file that cannot be read is left alone rather than replaced by
        // one without its settings.
        QByteArray bytes;
        if (!readWholeFile(path, bytes))
            return false;
        settings = dosboxSettingsLines(windows1252::toUnicode(bytes), true);
    } else {
        settings = game.dosboxSettings;
    }

    // Only what DOSBox cannot turn against the host reaches it; what was
    // left out goes to the game's log.
    const FilteredDosboxSettings filtered =
        filterDosboxSettings(dosboxSettingsPart(settings), game.networkAllowed);
    settings = filtered.kept;
    if (!filtered.dropped.isEmpty())
        appendToGameLog(game.name, QStringLiteral("DOSBox settings of the package left out:"),
                        filtered.dropped);
    for (const QString &line : filtered.dropped)
        qCInfo(logLaunch).noquote() << game.name << "- DOSBox setting left out:" << line;

    // The file has always been written evened to an even length (one blank
    // before the final CR LF); keep those bytes.
    const QString text = TextFile::evenText(buildDosboxFileText(
        settings, game.usesCdrom, game.cdromType, game.bootable, game.installFolder));

    // Replaced whole or not at all: a failed write never loses the settings
    // a user changed.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    return writeFileAtomically(path, windows1252::fromUnicode(text));
}
