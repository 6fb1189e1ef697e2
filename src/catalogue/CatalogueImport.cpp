// Importing packages into the catalogue: one file, a folder of packages, and
// the first start's folder of the program; the duplicate question and the
// update of a game that keeps what the user did with it.
#include "catalogue/Catalogue.h"

#include "archive/FolderOperations.h"
#include "catalogue/GamePackage.h"
#include "catalogue/PackageGameIndex.h"
#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "platform/LogCategories.h"
#include "settings/Settings.h"
#include "util/FilesUtils.h"
#include "util/FoldersUtils.h"

#include <optional>

namespace {

// The fourth button of the duplicate question in a folder import: no to
// every game already in the list, yes to the new ones.
constexpr UserAnswer answerOnlyNew = UserAnswer::NoToAll;

} // namespace

bool Catalogue::importGame(const QString &file, OperationProgress *progress,
                           const ImportOptions &options) {
    const bool folderMode = options.inFolder;
    OperationProgress ownProgress;
    OperationProgress &stop = progress != nullptr ? *progress : ownProgress;
    UserInterface &ui = currentUserInterface();

    const auto import = [&]() {
        if (folderMode && stop.isStopped())
            return false;
        if (!folderMode) {
            m_importAnswer = UserAnswer::Yes;
            ui.progressSetCancelStr(QString());
        } else if (m_importAnswer != UserAnswer::YesToAll && m_importAnswer != answerOnlyNew) {
            m_importAnswer = UserAnswer::Yes;
        }

        GameHandle existing;
        const bool isNew = folderMode && m_importIndex != nullptr
                               ? !(existing = m_importIndex->find(file))
                               : checkForExistingGameByInputFile(file, existing);
        const bool remembered = folderMode && (m_importAnswer == UserAnswer::YesToAll ||
                                               m_importAnswer == answerOnlyNew);
        if (!isNew && !remembered) {
            QStringList captions = {currentMessage(Message::Yes), currentMessage(Message::No)};
            if (folderMode)
                captions << currentMessage(Message::YesToAll)
                         << currentMessage(Message::ImportOnlyNewFiles);
            const QString text = currentMessage(Message::GameAlreadyLinkedToFile) +
                                 QLatin1Char(' ') + file + QStringLiteral(" (") +
                                 existing->getName() + QStringLiteral(").\n") +
                                 currentMessage(Message::UpdateItQuestion);
            const bool hidden = ui.progressIsHide();
            ui.progressSetHideMe(true);
            m_importAnswer = ui.askUser(text, QStringLiteral("Pelmaro"), false, captions).button;
            ui.progressSetHideMe(hidden);
            if (m_importAnswer == UserAnswer::Closed) {
                if (folderMode)
                    stop.stop();
                else
                    m_importAnswer = UserAnswer::No;
            }
        }

        // Only a plain "Sì" (or a remembered "Sì, tutti") updates a game;
        // any other answer leaves it as it is.
        const bool update =
            m_importAnswer == UserAnswer::Yes || m_importAnswer == UserAnswer::YesToAll;
        if (folderMode) {
            if (stop.isStopped() || !(isNew || update))
                return false;
        } else if (!isNew && !update) {
            stop.stop();
            return false;
        }

        if (!fileExists(file))
            return false;
        GamePackage package;
        package.setPath(file);
        if (!package.isValid(folderMode)) {
            qCInfo(logImport).noquote() << "not a usable game package:" << file;
            return false;
        }
        const GameHandle added = package.getNewGame();
        // A configuration file that could not be written has been reported;
        // the game is imported all the same, whole in the catalogue.
        (void)added->setAndCreateRemainingData();
        m_configs.append(added->configFile());
        if (isNew) {
            const int before = static_cast<int>(m_list.size());
            addGame(added);
            if (folderMode && m_importIndex != nullptr)
                m_importIndex->append(added);
            if (!folderMode) {
                m_shown.setImportMark(before);
                m_shown.chooseNewestAddition(ShownList::RowChoice::KeepCurrentGame);
            }
        } else {
            updateExistingGame(existing, added);
            if (folderMode && m_importIndex != nullptr)
                m_importIndex->replace(existing, added);
        }
        return true;
    };

    const bool imported = import();
    qCInfo(logImport).noquote() << (imported ? "imported" : "not imported") << file;
    if (!folderMode && !options.keepProgressWindow)
        ui.progressForceUnload();
    return imported;
}

void Catalogue::updateExistingGame(const GameHandle &existing, const GameHandle &added) {
    const QString oldPicture = existing->getSnapFileName();
    if (!oldPicture.isEmpty() &&
        oldPicture.compare(added->getSnapFileName(), Qt::CaseInsensitive) != 0)
        existing->deleteSnapshotFile();

    // What the user did with the game survives the update; the install
    // folder's files are not touched.
    if (existing->isInstalled()) {
        added->setInstallStatus(true);
        added->setInstallFolder(existing->getInstallFolder());
    }
    added->setFavouriteStatus(existing->isFavourite());
    added->setFullScreenStatus(existing->getFullScreenStatus());
    added->setSoundStatus(existing->getSoundStatus());
    added->setShowGameNotesStatus(existing->getShowGameNotesStatus());
    added->setId(existing->getId());
    added->setSetupExecutedStatus(existing->wasSetupExecuted());

    const qsizetype at = m_list.indexOf(existing);
    if (at < 0)
        return;
    m_list[at] = added;
    removeConfig(existing);
    existing->deleteConfigFile();

    added->refreshConfigFile();
    // Reported when it fails; the update stands, as the import above.
    (void)added->writeConfigFileOrTell();
}

// Takes the game's configuration out of the configurations list: the game's
// own object, or else the first one with its file name.
void Catalogue::removeConfig(const GameHandle &game) {
    const GameConfigHandle own = game->configFile();
    if (m_configs.removeOne(own))
        return;
    const QString name = game->getConfigFileName();
    if (name.isEmpty())
        return;
    for (qsizetype i = 0; i < m_configs.size(); ++i) {
        if (m_configs.at(i)->getName() == name) {
            m_configs.removeAt(i);
            return;
        }
    }
}

bool Catalogue::importFolder(const QString &folder, OperationProgress *progress) {
    OperationProgress ownProgress;
    OperationProgress &stop = progress != nullptr ? *progress : ownProgress;
    UserInterface &ui = currentUserInterface();
    bool result = false;

    if (folderExists(folder)) {
        const int before = static_cast<int>(m_list.size());
        const QString base = normalizeFolderPath(folder);
        QStringList files;
        listFolderFiles(base, files);
        ui.progressSetNumberOfFiles(static_cast<int>(files.size()));
        ui.progressSetCancelStr(currentMessage(Message::Cancel));
        ui.progressSetCancelHandler(&stop);
        const bool hideNames = ui.progressGetHideNames();
        ui.progressSetHideNames(false);

        // The packages of the list, looked up once per file instead of
        // compared with every game.
        std::optional<PackageGameIndex> index;
        if (!files.isEmpty())
            index.emplace(m_list);
        m_importIndex = index ? &*index : nullptr;
        int imported = 0;
        for (const QString &name : std::as_const(files)) {
            if (stop.isStopped())
                break;
            ui.progressSetCurrentFile(name);
            if (importGame(base + name, &stop, {.inFolder = true}))
                ++imported;
        }

        m_importIndex = nullptr;
        ui.progressSetHideNames(hideNames);
        if (imported > 0) {
            result = true;
            if (m_list.size() != before) {
                m_shown.setImportMark(before);
                m_shown.chooseNewestAddition(ShownList::RowChoice::KeepCurrentGame);
            }
        } else if (!stop.isStopped() &&
                   (m_importAnswer == UserAnswer::No || m_importAnswer == answerOnlyNew)) {
            // The user declined the duplicates: nothing failed.
            stop.stop();
        }
        // The window must not keep a list that ends with this call.
        if (progress == nullptr)
            ui.progressSetCancelHandler(nullptr);
    }

    m_importAnswer = UserAnswer::Closed;
    ui.progressForceUnload();
    return result;
}

bool Catalogue::autoImportGames() {
    const QString executable = Settings::instance().getPelmaroExecutablePath();
    const QString folder = executable + QStringLiteral("Data/ZipGames/");
    if (!folderExists(folder) || isFolderEmpty(folder))
        return false;
    UserInterface &ui = currentUserInterface();
    const QString text = currentMessage(Message::Welcome) + QLatin1Char('\n') +
                         currentMessage(Message::AutoImportGamesFrom) + QLatin1Char(' ') +
                         executable + QStringLiteral("Data/ZipGames?");
    const UserReply answer =
        ui.askUser(text, currentMessage(Message::AutoImportTitle), false,
                   {currentMessage(Message::Yes), currentMessage(Message::No)});
    if (answer.button != UserAnswer::Yes)
        return false;
    ui.progressSetMode(currentMessage(Message::AutoImporting));
    return importFolder(folder);
}
