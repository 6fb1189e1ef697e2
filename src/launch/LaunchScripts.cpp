#include "launch/LaunchScripts.h"

#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "launch/CdImageCheck.h"
#include "launch/DosboxConfigFile.h"
#include "launch/GameLog.h"
#include "launch/GameSandbox.h"
#include "launch/ProcessTable.h"
#include "launch/SandboxSettings.h"
#include "launch/ScummvmEmulator.h"
#include "launch/ShellExecutor.h"
#include "launch/ShellQuote.h"
#include "launch/WindowsCommand.h"
#include "platform/Environment.h"
#include "platform/LogCategories.h"
#include "platform/NotesWindow.h"
#include "platform/OperationProgress.h"
#include "platform/UserInterface.h"
#include "platform/Windows1252.h"
#include "settings/Settings.h"
#include "storage/NotesFile.h"
#include "util/FilesUtils.h"
#include "util/FoldersUtils.h"
#include "util/PlainFileName.h"
#include "util/Utils.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

int g_waitLimit = 0;

// How long the notes script may take to start its editor.
constexpr int notesStartWait = 300;

// How much of the output an early failure shows; the log keeps the rest.
constexpr int earlyFailureLineCount = 12;

QString lineEndOf(ScriptForm form) {
    return form == ScriptForm::batch ? QStringLiteral("\r\n") : QStringLiteral("\n");
}

QByteArray bytesOf(const QString &text, ScriptForm form) {
    return form == ScriptForm::batch ? windows1252::fromUnicode(text)
                                     : ShellExecutor::scriptBytes(text);
}

// The install folder without its final separator.
QString withoutFinalSeparator(const QString &folder) {
    QString path = folder;
    if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// The message of a launch whose files could not be written, with the advice
// to reload the game's parameters from its package.
QString updateFailureText() {
    const QString crlf = QStringLiteral("\r\n");
    const QString arrow = QStringLiteral("->");
    return currentMessage(Message::RunFilesNotUpdated) + crlf +
           currentMessage(Message::ReloadThenPlayAgain) + crlf + crlf +
           currentMessage(Message::SettingsMenu) + arrow + currentMessage(Message::GameSettings) +
           arrow + currentMessage(Message::ParametersTab) + arrow +
           currentMessage(Message::ReloadFromPackage);
}

// Why a Windows command cannot run; empty when it can.
QString windowsRefusalText(const WindowsCommand &command) {
    switch (command.refused) {
    case WindowsCommand::Refusal::none:
        return QString();
    case WindowsCommand::Refusal::empty:
        return currentMessage(Message::EnterGameCommand);
    case WindowsCommand::Refusal::notInInstallFolder:
        return currentMessage(Message::CommandNotInInstallFolder) + QStringLiteral(" (") +
               command.program + QLatin1Char(')');
    case WindowsCommand::Refusal::noWine:
        return QStringLiteral("wine ") + currentMessage(Message::NotAvailable) +
               QStringLiteral(" (") + command.program + QLatin1Char(')');
    }
    return QString();
}

// The image a bootable game boots: its command line, which must be a plain
// DOS file name. Empty when it is none.
QString bootImageName(const QString &commandLine) {
    static const QRegularExpression dosName(
        QStringLiteral("^[A-Za-z0-9_~!#$&'()@^{}-]{1,64}(\\.[A-Za-z0-9_~!#$&'()@^{}-]{1,16})?$"));
    const QString name = commandLine.trimmed();
    return dosName.match(name).hasMatch() ? name : QString();
}

// True when the file is directly in the folder, under this name in any case
// (DOSBox finds names ignoring case).
bool holdsFileNamed(const QString &folder, const QString &name) {
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    return files.contains(name, Qt::CaseInsensitive);
}

// Why DOSBox cannot be given this game's lines; empty when it can.
QString dosboxRefusal(const GameLaunchInfo &game, const QString &folder) {
    // A '"' would end the quoted value inside DOSBox's own lines and start
    // another word there.
    for (const QString &command : {game.gameCommandLine, game.setupCommandLine}) {
        if (command.contains(QLatin1Char('"')))
            return currentMessage(Message::QuoteInDosCommand) + QStringLiteral(" (") + command +
                   QLatin1Char(')');
    }
    // DOSBox expands %name% inside the line that mounts the folder.
    if (folder.contains(QLatin1Char('%')))
        return currentMessage(Message::PercentInInstallFolder) + QLatin1Char(' ') + folder;
    if (game.bootable && game.playRequested) {
        const QString image = bootImageName(game.gameCommandLine);
        if (image.isEmpty() || !holdsFileNamed(folder, image))
            return currentMessage(Message::BootImageNotInFolder) + QLatin1Char(' ') +
                   game.gameCommandLine;
    }
    return QString();
}

QString notesFileName(const QString &gameName) {
    return safeFileName(gameName) + QStringLiteral(".txt");
}

} // namespace

QString scriptFileName(const QString &baseName, ScriptForm form) {
    return baseName + (form == ScriptForm::batch ? QStringLiteral(".bat") : QStringLiteral(".sh"));
}

QString launchScriptKey(const QString &name, ScriptForm form) {
    return form == ScriptForm::batch ? QStringLiteral("set ") + name : name;
}

QString quoteForScript(const QString &value, ScriptForm form) {
    return form == ScriptForm::batch ? doubleQuote(value) : shellQuote(value);
}

QStringList launchScriptTemplate(LoaderKind loader, ScriptForm form) {
    const bool dosbox = loader == LoaderKind::dosbox;
    if (form == ScriptForm::batch) {
        if (dosbox)
            return {
                QStringLiteral("@echo off"),
                QStringLiteral("set cdromUnmountCommand="),
                QStringLiteral("set file="),
                QStringLiteral("if exist %file% del %file%"),
                QStringLiteral("echo %%1 > %file%"),
                QStringLiteral("echo %%2 >> %file%"),
                QStringLiteral("set config_file="),
                QStringLiteral("set loader_filename="),
                QStringLiteral("%cdromMountCommand%"),
                QStringLiteral("%loader_filename% -noconsole -conf %config_file%"),
                QStringLiteral("%cdromUnmountCommand%"),
                QStringLiteral("del %file%"),
                QStringLiteral("exit"),
                QString(),
            };
        return {
            QStringLiteral("@echo off"),
            QStringLiteral("set cdromUnMountCommand="),
            QStringLiteral("set loader_ini = "),
            QStringLiteral("set loader_filename = "),
            QStringLiteral("set game_folder = "),
            QStringLiteral("set sound = "),
            QStringLiteral("set fullScreen = "),
            QStringLiteral("set game_id = "),
            QStringLiteral("%cdromMountCommand%"),
            QStringLiteral("%loader_filename% -p%game_folder% --aspect-ratio -c%loader_ini%  "
                           "--savepath=%game_folder% %fullscreen% %sound% -n %game_id% "),
            QStringLiteral("%cdromUnmountCommand%"),
            QString(),
        };
    }
    // The sh form: the same variables, filled in by the same key lines. The
    // unmount command is a complete, already quoted command text, hence eval.
    const QString unmount = QStringLiteral(
        "if [ -n \"$cdromUnmountCommand\" ]; then eval \"$cdromUnmountCommand\"; fi");
    const QString keepStatus = QStringLiteral("status=$?");
    if (dosbox)
        return {
            QStringLiteral("#!/bin/sh"),
            QStringLiteral("cdromUnmountCommand="),
            QStringLiteral("file="),
            QStringLiteral("if [ -e \"$file\" ]; then rm -f -- \"$file\"; fi"),
            // dosboxgo.bat runs inside DOSBox: DOS text with CR LF.
            QStringLiteral("printf '%%1 \\r\\n' > \"$file\""),
            QStringLiteral("printf '%%2 \\r\\n' >> \"$file\""),
            QStringLiteral("config_file="),
            QStringLiteral("loader_filename="),
            // DOSBox on Linux has no -noconsole.
            QStringLiteral("\"$loader_filename\" -conf \"$config_file\""),
            // The emulator's status is the script's: an emulator that fails
            // at once is told to the user.
            keepStatus,
            unmount,
            QStringLiteral("rm -f -- \"$file\""),
            QStringLiteral("exit \"$status\""),
            QString(),
        };
    return {
        QStringLiteral("#!/bin/sh"),
        QStringLiteral("cdromUnmountCommand="),
        QStringLiteral("loader_ini="),
        QStringLiteral("loader_filename="),
        QStringLiteral("game_folder="),
        QStringLiteral("sound="),
        QStringLiteral("fullscreen="),
        QStringLiteral("game_id="),
        // $fullscreen and $sound stay unquoted: each is fixed switches or
        // nothing at all.
        QStringLiteral("\"$loader_filename\" -p\"$game_folder\" --aspect-ratio -c\"$loader_ini\" "
                       "--savepath=\"$game_folder\" $fullscreen $sound -n \"$game_id\""),
        keepStatus,
        unmount,
        QStringLiteral("exit \"$status\""),
        QString(),
    };
}

void setLaunchWaitLimit(int milliseconds) {
    g_waitLimit = milliseconds > 0 ? milliseconds : 0;
}

int launchWaitLimit() {
    return g_waitLimit;
}

GameLauncher::GameLauncher(GameLaunchInfo &game, ScriptForm form) : m_game(game), m_form(form) {}

GameLauncher::~GameLauncher() = default;

QString GameLauncher::installFolder() const {
    return normalizeFolderPath(m_game.installFolder);
}

QString GameLauncher::launchScriptPath() const {
    return installFolder() + scriptFileName(QStringLiteral("Pelmaro_go"), m_form);
}

GameLauncher::Choices GameLauncher::currentChoices() const {
    const Settings &config = Settings::instance();
    Choices result;
    result.soundOff = !choiceIsOn(m_game.sound, config.getDefaultSound());
    result.fullScreenOn = choiceIsOn(m_game.fullScreen, config.getDefaultFullScreen());
    return result;
}

bool GameLauncher::writeLines(const QString &path, const QStringList &lines,
                              bool finalLineEnd) const {
    const QString lineEnd = lineEndOf(m_form);
    QString text = lines.join(lineEnd);
    if (finalLineEnd)
        text += lineEnd;
    return writeFileAtomically(path, bytesOf(text, m_form));
}

bool GameLauncher::replaceKey(const QString &path, const QString &key, const QString &value,
                              bool dosFile) const {
    if (holdsLineBreak(value))
        return false;
    const KeyLineEnding ending =
        dosFile || m_form == ScriptForm::batch ? KeyLineEnding::crLf : KeyLineEnding::lf;
    return replaceKeyLines(path, key, value, ending);
}

QString GameLauncher::commandValue(const QString &command) const {
    return doubleQuote(command);
}

bool GameLauncher::runScript(const QString &path, const QString &text) {
    // Without a temporary folder the name would be relative to the current
    // directory.
    if (!QFileInfo(path).isAbsolute())
        return false;
    ShellExecutor runner;
    runner.setPath(path);
    if (!runner.create(text))
        return false;
    const bool ran = runner.execute(launchWaitLimit());
    if (runner.isRunning())
        runner.terminate();
    runner.remove();
    return ran;
}

void GameLauncher::lookUpDaemonTools() {
    m_daemonTools = findDaemonToolsExecutable();
    // Without Daemon Tools the setup cannot have worked: force it again next time.
    if (m_daemonTools.isEmpty() && m_game.runSetupAtFirstLaunch)
        m_game.setupExecuted = false;
}

QString GameLauncher::refusalMessage() const {
    const bool windows = m_game.loader == LoaderKind::windows;
    const bool scummVM = m_game.loader == LoaderKind::scummVM;
    const bool play = m_game.playRequested;
    // Every value that goes into a line of a script or of Dosbox_cfg.txt.
    QStringList values = {m_game.installFolder, m_game.gameCommandLine, m_game.setupCommandLine};
    if (!windows)
        values << m_game.loaderExecutablePath << m_game.scummVMGameId;
    if (scummVM)
        values << ScummvmEmulator::settingsFilePath();
    if (m_game.usesCdrom && m_game.cdromType != CdromKind::physicalDrive)
        values << m_game.cdromImageFile;
    for (const QString &value : std::as_const(values)) {
        if (holdsLineBreak(value))
            return updateFailureText();
    }

    if (scummVM && !ScummvmEmulator::isGameIdentifier(m_game.scummVMGameId))
        return currentMessage(Message::InvalidScummvmId) + QStringLiteral(" (") +
               m_game.scummVMGameId + QLatin1Char(')');

    if (m_game.loader == LoaderKind::dosbox) {
        const QString refusal = dosboxRefusal(m_game, installFolder());
        if (!refusal.isEmpty())
            return refusal;
    }
    if (m_game.usesCdrom && m_game.cdromType != CdromKind::physicalDrive &&
        !cdImageStaysInside(installFolder(), m_game.cdromImageFile))
        return currentMessage(Message::CdImageOutsideFolder) + QStringLiteral(" ") +
               m_game.cdromImageFile;

    // The batch form is the Windows text and runs nothing here.
    if (windows && m_form == ScriptForm::shell) {
        const QString folder = installFolder();
        if (play && m_game.runSetupAtFirstLaunch && !m_game.setupExecuted) {
            const QString refusal =
                windowsRefusalText(resolveWindowsCommand(m_game.setupCommandLine, folder));
            if (!refusal.isEmpty())
                return refusal;
        }
        return windowsRefusalText(
            resolveWindowsCommand(play ? m_game.gameCommandLine : m_game.setupCommandLine, folder));
    }
    return QString();
}

bool GameLauncher::writeLaunchScripts() {
    const QString folder = installFolder();
    m_daemonTools.clear();
    if (!refusalMessage().isEmpty())
        return false;
    if (m_game.loader == LoaderKind::windows)
        return writeWindowsScript(folder);
    return writeEmulatorScript(folder);
}

bool GameLauncher::writeEmulatorScript(const QString &folder) {
    // An empty folder would name a file in the current directory.
    if (folder.isEmpty() || !folderExists(folder))
        return false;
    const bool usesCdrom = m_game.usesCdrom;
    const CdromKind cdromType = m_game.cdromType;
    const bool daemonToolsImage = usesCdrom && cdromType == CdromKind::daemonToolsImage;
    const QString imagePath = folder + m_game.cdromImageFile;
    // Every value is checked before the first write.
    if (daemonToolsImage) {
        lookUpDaemonTools();
        if (holdsLineBreak(m_daemonTools) || holdsLineBreak(imagePath))
            return false;
    }

    const QString script = folder + scriptFileName(QStringLiteral("Pelmaro_go"), m_form);
    deleteFile(script);
    const bool dosbox = m_game.loader == LoaderKind::dosbox;
    if (!writeLines(script, launchScriptTemplate(m_game.loader, m_form), true))
        return false;

    auto key = [this](const char *name) { return launchScriptKey(QLatin1String(name), m_form); };
    auto quoted = [this](const QString &value) { return quoteForScript(value, m_form); };

    const QString gameFolder = withoutFinalSeparator(folder);
    if (!replaceKey(script, key("game_folder"), quoted(gameFolder), false) ||
        !replaceKey(script, key("loader_filename"), quoted(m_game.loaderExecutablePath), false) ||
        !replaceKey(script, key("game_id"), quoted(m_game.scummVMGameId), false))
        return false;

    QList<LabelledDrive> drivesBeforeMount;
    bool ok = true;
    if (daemonToolsImage) {
        currentUserInterface().progressForceUnload();
        const QString mountScript = Settings::instance().getTempPath() +
                                    scriptFileName(QStringLiteral("mountImage"), m_form);
        const QString unmountCommand = daemonToolsUnmountCommand(m_daemonTools, m_form);
        // Nothing may be mounted yet: the unmount is only a clean start.
        (void)runScript(mountScript, unmountCommand);
        listCdromDrivesWithLabels(drivesBeforeMount);
        if (!runScript(mountScript, daemonToolsMountCommand(m_daemonTools, imagePath, m_form)))
            return false;
        // The sh form keeps the command text as one quoted word, run by eval.
        const QString value =
            m_form == ScriptForm::batch ? unmountCommand : shellQuote(unmountCommand);
        ok = replaceKey(script, key("cdromUnmountCommand"), value, false);
    } else {
        ok = replaceKey(script, key("cdromUnmountCommand"), QString(), false);
    }
    if (!ok)
        return false;

    if (dosbox) {
        const QString configFile = folder + QLatin1String(dosboxConfigFileName);
        ok =
            replaceKey(script, key("config_file"), quoted(configFile), false) &&
            replaceKey(script, key("file"), quoted(folder + QStringLiteral("dosboxgo.bat")), false);
        return ok && editDosboxFile(folder, drivesBeforeMount);
    }

    // The switches are fixed texts. The batch form has them bare; the sh form
    // quotes the list as one value, which the unquoted $sound splits again.
    const Choices current = currentChoices();
    QString soundOff;
    if (current.soundOff) {
        soundOff = ScummvmEmulator::soundOffSwitches().join(QLatin1Char(' '));
        if (m_form == ScriptForm::shell)
            soundOff = shellQuote(soundOff);
    }
    return replaceKey(script, key("loader_ini"), quoted(ScummvmEmulator::settingsFilePath()),
                      false) &&
           replaceKey(script, key("sound"), soundOff, false) &&
           replaceKey(script, key("fullscreen"),
                      current.fullScreenOn ? QStringLiteral("-f") : QStringLiteral("-F"), false);
}

QString GameLauncher::hostPathForDosbox(const QString &path) const {
    // The batch form is the Windows text, where paths are in the code page.
    return m_form == ScriptForm::shell ? dosboxPathText(path) : path;
}

bool GameLauncher::editDosboxFile(const QString &folder,
                                  const QList<LabelledDrive> &drivesBeforeMount) {
    const QString configFile = folder + QLatin1String(dosboxConfigFileName);
    const CdromKind cdromType = m_game.cdromType;
    bool ok = true;
    if (m_game.usesCdrom) {
        QString physical;
        QString image;
        if (cdromType == CdromKind::physicalDrive || cdromType == CdromKind::daemonToolsImage) {
            const bool lookForDrive =
                cdromType == CdromKind::physicalDrive || !m_daemonTools.isEmpty();
            const QString root = lookForDrive
                                     ? chooseCdromDrive(cdromType == CdromKind::daemonToolsImage
                                                            ? drivesBeforeMount
                                                            : QList<LabelledDrive>())
                                     : QString();
            if (!root.isEmpty())
                physical = dosboxPhysicalCdromValue(hostPathForDosbox(root));
            m_cdromRoot = root;
        } else if (cdromType == CdromKind::dosboxImage) {
            image = dosboxImageCdromValue(hostPathForDosbox(folder + m_game.cdromImageFile));
        }
        ok = replaceKey(configFile, QStringLiteral("set cdromPhysicalCommand"), physical, true) &&
             replaceKey(configFile, QStringLiteral("set cdromImageCommand"), image, true);
    }
    if (!ok)
        return false;

    QString command;
    // A bootable game boots its image, named by the program, before secure
    // mode; its setup runs in secure mode, where BOOT is forbidden, so the
    // launch that runs the setup does not boot.
    QString boot;
    if (m_game.playRequested) {
        const bool forcedSetup = m_game.runSetupAtFirstLaunch && !m_game.setupExecuted;
        if (forcedSetup) {
            if (!replaceKey(configFile, QStringLiteral("set forced_setup_command_line"),
                            commandValue(m_game.setupCommandLine), true))
                return false;
            m_game.setupExecuted = true;
        }
        if (!m_game.bootable)
            command = commandValue(m_game.gameCommandLine);
        else if (forcedSetup)
            command = commandValue(QString());
        else {
            command = commandValue(QString());
            boot = QStringLiteral("boot ") + bootImageName(m_game.gameCommandLine);
        }
    } else {
        m_game.setupExecuted = true;
        command = commandValue(m_game.setupCommandLine);
    }
    if (m_game.bootable && !replaceKey(configFile, QStringLiteral("set boot_command"), boot, true))
        return false;
    const Choices current = currentChoices();
    return replaceKey(configFile, QStringLiteral("set command_line"), command, true) &&
           replaceKey(configFile, QStringLiteral("set game_folder"),
                      doubleQuote(hostPathForDosbox(withoutFinalSeparator(folder))), true) &&
           replaceKey(configFile, QStringLiteral("nosound"),
                      current.soundOff ? QStringLiteral("True") : QStringLiteral("False"), true) &&
           replaceKey(configFile, QStringLiteral("fullscreen"),
                      current.fullScreenOn ? QStringLiteral("True") : QStringLiteral("False"),
                      true);
}

bool GameLauncher::writeWindowsScript(const QString &folder) {
    const bool daemonToolsImage =
        m_game.usesCdrom && m_game.cdromType == CdromKind::daemonToolsImage;
    if (daemonToolsImage)
        lookUpDaemonTools();
    const QString imagePath = folder + m_game.cdromImageFile;
    const bool play = m_game.playRequested;
    const bool forcedSetup = play && m_game.runSetupAtFirstLaunch && !m_game.setupExecuted;
    const QString gameCommand = m_game.gameCommandLine;
    const QString setupCommand = m_game.setupCommandLine;

    QStringList lines;
    QString unmountCommand;
    bool valid =
        !holdsLineBreak(folder) && !holdsLineBreak(gameCommand) && !holdsLineBreak(setupCommand) &&
        (!daemonToolsImage || (!holdsLineBreak(m_daemonTools) && !holdsLineBreak(imagePath)));
    if (valid) {
        if (m_form == ScriptForm::batch) {
            lines << QStringLiteral("@echo off") << QStringLiteral("cd ") + doubleQuote(folder)
                  << folder.left(2);
            if (daemonToolsImage)
                lines << daemonToolsMountCommand(m_daemonTools, imagePath, m_form);
            if (forcedSetup)
                lines << QStringLiteral("call ") + doubleQuote(setupCommand);
            lines << doubleQuote(play ? gameCommand : setupCommand);
        } else {
            lines << QStringLiteral("#!/bin/sh")
                  << QStringLiteral("cd ") + shellQuote(folder) + QStringLiteral(" || exit 1");
            if (daemonToolsImage)
                lines << daemonToolsMountCommand(m_daemonTools, imagePath, m_form);
            // Only programs of the install folder (refusalMessage checked them).
            const WindowsCommand setup = resolveWindowsCommand(setupCommand, folder);
            const WindowsCommand played =
                resolveWindowsCommand(play ? gameCommand : setupCommand, folder);
            valid = (!forcedSetup || !setup.words.isEmpty()) && !played.words.isEmpty();
            if (forcedSetup)
                lines << shellQuoteWords(setup.words);
            lines << shellQuoteWords(played.words) << QStringLiteral("status=$?");
        }
        if (daemonToolsImage) {
            unmountCommand = daemonToolsUnmountCommand(m_daemonTools, m_form);
            lines << unmountCommand;
        }
        // The program's status is the script's.
        if (m_form == ScriptForm::shell)
            lines << QStringLiteral("exit \"$status\"");
    }

    valid = valid && !folder.isEmpty() && folderExists(folder);
    const QString script = folder + scriptFileName(QStringLiteral("Pelmaro_go"), m_form);
    if (valid)
        deleteFile(script);
    if (!valid || !writeLines(script, lines, true)) {
        currentUserInterface().showMessage(currentMessage(Message::RunFilesNotUpdated), QString(),
                                           MessageIcon::none);
        return false;
    }
    if (forcedSetup || !play)
        m_game.setupExecuted = true;
    if (daemonToolsImage && !Settings::instance().getTempPath().isEmpty()) {
        currentUserInterface().progressForceUnload();
        ShellExecutor undaemon;
        undaemon.setPath(Settings::instance().getTempPath() +
                         scriptFileName(QStringLiteral("undaemon"), m_form));
        if (!undaemon.create(unmountCommand)) {
            currentUserInterface().showMessage(currentMessage(Message::RunFilesNotUpdated),
                                               QString(), MessageIcon::none);
            return false;
        }
    }
    return true;
}

bool GameLauncher::showNotes() {
    const QString description = m_game.description;
    const bool wanted =
        choiceIsOn(m_game.showGameNotes, Settings::instance().getDefaultShowGameNotes());
    if (description.trimmed().isEmpty() || !wanted)
        return false;

    const QString temp = Settings::instance().getTempPath();
    if (temp.isEmpty())
        return false;
    // The name comes from the package: used only as a plain name in Temp/.
    const QString notesName = notesFileName(m_game.name);
    if (!isPlainFileName(notesName))
        return false;
    m_notesFile = temp + notesName;
    deleteFile(m_notesFile);
    m_notesWritten = notesFile::fromDescription(description);
    if (!createFolderTree(temp))
        return false;
    if (m_form == ScriptForm::shell) {
        // The program's own window shows them beside the game.
        if (!notesFile::save(m_notesFile, m_notesWritten))
            return false;
        NotesWindow *window = currentNotesWindow();
        m_notesInWindow = window != nullptr && window->showNotes(m_notesFile, m_game.name);
        return m_notesInWindow;
    }
    {
        QString text = m_notesWritten;
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        QFile file(m_notesFile);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        file.write(windows1252::fromUnicode(text));
    }
    const QString line = QStringLiteral("if exist ") + doubleQuote(m_notesFile) + QLatin1Char(' ') +
                         environmentValue(QStringLiteral("WINDIR")) +
                         QStringLiteral("\\notepad.exe ") + doubleQuote(m_notesFile);
    if (holdsLineBreak(m_notesFile))
        return false;
    m_notesScript = installFolder() + scriptFileName(QStringLiteral("pelmaroGameNotes"), m_form);
    m_notesRunner = std::make_unique<ShellExecutor>();
    m_notesRunner->setPath(m_notesScript);
    if (!m_notesRunner->create(line))
        return false;
    if (m_notesRunner->execute(notesStartWait))
        return true;
    m_notesRunner->remove();
    return false;
}

void GameLauncher::closeNotes() {
    if (m_notesInWindow) {
        m_notesInWindow = false;
        if (NotesWindow *window = currentNotesWindow())
            window->closeNotes();
        // The notes file is written anew from the description at every
        // launch: what was saved in the window becomes the description.
        QString text;
        if (notesFile::load(m_notesFile, &text) && text != m_notesWritten) {
            m_game.description = notesFile::toDescription(text);
        }
        return;
    }
    // The Windows form leaves its Notepad to the script's own line.
    m_notesRunner.reset();
}

bool GameLauncher::sandboxOrConsent(QStringList &sandbox) {
    QString why;
    const QString program = sandboxProgram(&why);
    if (!program.isEmpty()) {
        sandbox = {program};
        return true;
    }
    // "No" comes first and is the default: playing unconfined is never
    // what a stray Enter does.
    const QString question = currentMessage(Message::SandboxCannotStart) + QLatin1Char(' ') + why +
                             QStringLiteral("\n\n") + currentMessage(Message::PlayWithoutSandbox);
    // The buttons read "No", "Yes": the second one plays without the sandbox.
    constexpr UserAnswer playUnconfined = UserAnswer::No;
    const UserReply answer = currentUserInterface().askUser(
        question, m_game.name, false, {currentMessage(Message::No), currentMessage(Message::Yes)});
    sandbox.clear();
    return answer.button == playUnconfined;
}

SandboxRequest GameLauncher::sandboxRequestOf(const QString &folder) const {
    SandboxRequest request;
    request.loader = m_game.loader;
    request.installFolder = folder;
    request.network = m_game.networkAllowed;
    if (m_game.loader != LoaderKind::windows)
        request.emulatorExecutable = m_game.loaderExecutablePath;
    if (m_game.loader == LoaderKind::scummVM) {
        // ScummVM keeps its settings there and writes them back; a missing
        // file would be made inside the sandbox and lost.
        const QString settings = ScummvmEmulator::settingsFilePath();
        if (!QFileInfo::exists(settings)) {
            QDir().mkpath(QFileInfo(settings).absolutePath());
            QFile(settings).open(QIODevice::WriteOnly | QIODevice::Append);
        }
        request.readWriteFiles << settings;
    }
    if (m_game.usesCdrom)
        request.cdromPath = m_cdromRoot;
    return request;
}

LaunchOutcome GameLauncher::run(OperationProgress *progress) {
    const QString folder = installFolder();
    UserInterface &user = currentUserInterface();
    if (folder.isEmpty() || !folderExists(folder)) {
        user.showMessage(currentMessage(Message::InstallFolderMissing),
                         withoutFinalSeparator(folder), MessageIcon::none);
        return LaunchOutcome::notStarted;
    }
    const QString executable = m_game.loaderExecutablePath;
    if (m_game.loader != LoaderKind::windows && !QFileInfo(executable).isFile()) {
        user.showMessage(loaderText(m_game.loader) + QLatin1Char(' ') +
                             currentMessage(Message::NotAvailable) + QStringLiteral(" (") +
                             executable + QLatin1Char(')'),
                         QString(), MessageIcon::none);
        return LaunchOutcome::notStarted;
    }
    // Refused before anything is written: a value that would break a line,
    // an identifier that is none, a command that runs no program of the game.
    const QString refusal = refusalMessage();
    if (!refusal.isEmpty()) {
        user.showMessage(refusal, QString(), MessageIcon::none);
        return LaunchOutcome::notStarted;
    }
    // Asked before anything is written: without the sandbox the user may
    // rather not play at all.
    QStringList sandbox;
    if (m_form == ScriptForm::shell && playsInSandbox() && !sandboxOrConsent(sandbox))
        return LaunchOutcome::notStarted;
    const bool logged = startGameLog(m_game.name);
    if (!createOrUpdateDosboxFile(m_game, folder) || !writeLaunchScripts()) {
        user.showMessage(updateFailureText(), QString(), MessageIcon::none);
        return LaunchOutcome::notStarted;
    }
    if (!sandbox.isEmpty())
        sandbox += sandboxArguments(sandboxRequestOf(folder), hostFacts());
    logLaunchStart(folder, sandbox);

    const bool notesShown = showNotes();

    user.progressForceUnload();

    ShellExecutor launch;
    launch.setPath(launchScriptPath());
    launch.setWrapper(sandbox);
    const QString log = logged ? gameLogPath(m_game.name) : QString();
    // What the log held before the run: the run's own output follows.
    const qint64 outputStart = logged ? QFileInfo(log).size() : 0;
    if (logged)
        launch.setOutputFile(log);
    QElapsedTimer clock;
    clock.start();
    // The notes window, and the main window's answers to other starts of
    // the program, stay alive while the game runs: its starter steps them.
    const auto whileRunning = [progress] {
        if (progress != nullptr)
            progress->stepNow();
    };
    const bool started = launch.execute(launchWaitLimit(), whileRunning);
    // A run ended by the wait limit did not fail by itself.
    const bool endedByItself = !launch.isRunning();
    if (launch.isRunning())
        launch.terminate();
    const bool failedAtOnce = !started || (endedByItself && launch.exitCode() != 0 &&
                                           clock.elapsed() < earlyFailureMilliseconds);

    if (notesShown)
        deleteFile(m_notesScript);
    const QString undaemon =
        Settings::instance().getTempPath() + scriptFileName(QStringLiteral("undaemon"), m_form);
    if (!Settings::instance().getTempPath().isEmpty() && fileExists(undaemon)) {
        ShellExecutor runner;
        runner.setPath(undaemon);
        // The game has ended: an image that stays mounted is the user's to
        // unmount, there is nothing left to stop.
        (void)runner.execute(launchWaitLimit());
        if (runner.isRunning())
            runner.terminate();
        runner.remove();
    }
    if (notesShown)
        closeNotes();
    qCInfo(logLaunch).noquote() << m_game.name
                                << (started ? QStringLiteral("ended")
                                            : QStringLiteral("did not start"))
                                << "after" << clock.elapsed() << "ms, exit code"
                                << launch.exitCode()
                                << (endedByItself ? "" : "(ended by the wait limit)");
    if (!failedAtOnce)
        return LaunchOutcome::ran;
    tellEarlyFailure(log, outputStart);
    return LaunchOutcome::failedAtOnce;
}

void GameLauncher::logLaunchStart(const QString &folder, const QStringList &sandbox) const {
    if (!logLaunch().isInfoEnabled())
        return;
    qCInfo(logLaunch).noquote() << "playing" << m_game.name << "with" << loaderText(m_game.loader)
                                << m_game.loaderExecutablePath << "in" << folder;
    qCInfo(logLaunch).noquote() << "launch script:" << launchScriptPath();
    if (sandbox.isEmpty()) {
        qCInfo(logLaunch) << "no sandbox: the game reaches every file of the user";
        return;
    }
    // What the game does not get: everything of the host that is not bound.
    qCInfo(logLaunch).noquote()
        << "sandbox: only the game's folder is writable; the home is empty, /tmp private, the"
        << (m_game.networkAllowed ? "network shared" : "network cut off")
        << "; bubblewrap arguments:" << sandbox.join(QLatin1Char(' '));
}

void GameLauncher::tellEarlyFailure(const QString &log, qint64 outputStart) const {
    QString text = currentMessage(Message::GameFailedAtOnce);
    const QStringList lines = gameLogLines(log, outputStart, earlyFailureLineCount);
    if (!lines.isEmpty())
        text += QStringLiteral("\n\n") + currentMessage(Message::LastLinesOfOutput) +
                QStringLiteral(" (") + log + QStringLiteral("):\n") + lines.join(QLatin1Char('\n'));
    currentUserInterface().showMessage(text, m_game.name, MessageIcon::warning);
}
