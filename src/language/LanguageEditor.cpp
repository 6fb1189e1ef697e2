/*
 * Lets the user edit the messages of a language and save them as a language file, or delete that
 * file. The constructor picks a base language and copies its messages 3 up to the end of the
 * built-in table into m_edited; row r holds message r + 3. setCreateMode chooses whether save
 * rewrites the base's own file or adds a new language, and resets the proposed name. save checks
 * the name, refuses duplicates, asks before replacing a file, writes through writeLanguageFile and
 * then updates the list, the base and the settings. deleteLanguage removes the base's file and
 * makes the built-in language current in the list, the settings and the process-wide slot.
 */
#include "language/LanguageEditor.h"

#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "platform/UserInterface.h"
#include "settings/Settings.h"
#include "util/FoldersUtils.h"
#include "util/PlainFileName.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace {

void refuse(const QString &text) {
    currentUserInterface().showMessage(text, QString(), MessageIcon::warning);
}

} // namespace

// The folder is normalised once here, so filePath and createFolderTree always get the same form.
LanguageEditor::LanguageEditor(AvailableLanguages &languages, const QString &folder)
    : m_languages(languages), m_folder(normalizeFolderPath(folder)) {
    m_base = languages.current();
    if (m_base == nullptr)
        m_base = currentLanguage();
    // The last fallback takes the list's first entry, so the list must not be empty when the
    // editor is built.
    if (m_base == nullptr)
        m_base = languages.getList().front().get();
    // With a built-in table of 319 messages, this makes 317 rows: row 0 is message 3 and row 316
    // is message 319.
    for (int n = 3; n <= Language::builtinMessageCount; ++n)
        m_edited.append(m_base->getMsg(n));
    setCreateMode(false);
}

void LanguageEditor::setCreateMode(bool create) {
    // The built-in language has no file to modify: it can only be the start
    // of a new language.
    m_create = create || m_base->getFilePath().isEmpty();
    // The proposed name is reset on every mode change. Switching to create mode therefore offers
    // the NewLanguage text instead of the base's name.
    m_newName = oldName();
}

QString LanguageEditor::baseText(int row) const {
    return m_base->getMsg(messageNumber(row));
}

// Rows outside the copied range are ignored, so the row count never changes after construction.
void LanguageEditor::setEditedText(int row, const QString &text) {
    if (row >= 0 && row < m_edited.size())
        m_edited[row] = text;
}

QString LanguageEditor::oldName() const {
    return m_create ? currentMessage(Message::NewLanguage) : m_base->getLanguageString();
}

// Both the bare name and the file name it becomes must pass isPlainFileName. The built-in name is
// refused in any case, so "italiano (default)" is rejected too.
bool LanguageEditor::isUsableName(const QString &name) {
    const QString trimmed = name.trimmed();
    return !trimmed.isEmpty() && !trimmed.startsWith(QLatin1Char('.')) &&
           isPlainFileName(trimmed) && isPlainFileName(trimmed + QStringLiteral(".lan")) &&
           trimmed.compare(Language::defaultLanguageName(), Qt::CaseInsensitive) != 0;
}

QString LanguageEditor::filePath(const QString &name) const {
    return Language::languageFilePath(m_folder, name);
}

// The written language starts from the built-in table. Every setMsg here therefore replaces an
// existing entry at its own number instead of appending.
bool LanguageEditor::writeLanguageFile(const QString &path, const QString &name) const {
    Language written;
    written.setMsg(Message::LanguageFileHeader, m_base->getMsg(Message::LanguageFileHeader));
    written.setLanguageString(name);
    for (int row = 0; row < rowCount(); ++row) {
        // A row left empty keeps the base language's text, so that the file
        // has a line for every message.
        QString text = m_edited.at(row).trimmed();
        if (text.isEmpty())
            text = baseText(row);
        written.setMsg(messageNumber(row), text);
    }
    // Written whole beside its place, then moved there in one step: a failed
    // write leaves any file of that name as it was.
    const QString part = path + QStringLiteral(".part");
    if (!written.writeFile(part)) {
        QFile::remove(part);
        return false;
    }
    std::error_code error;
    // std::filesystem::rename replaces an existing target, as POSIX rename does. On failure the
    // temporary file is removed and the target is left untouched.
    std::filesystem::rename(QFile::encodeName(part).toStdString(),
                            QFile::encodeName(path).toStdString(), error);
    if (error) {
        QFile::remove(part);
        return false;
    }
    return true;
}

bool LanguageEditor::save() {
    UserInterface &ui = currentUserInterface();
    // Surrounding blanks are dropped before any check. " Deutsch " and "Deutsch" therefore name
    // the same file.
    const QString name = m_newName.trimmed();
    if (name.isEmpty()) {
        refuse(currentMessage(Message::EnterLanguage));
        return false;
    }
    const QString target = filePath(name);
    // filePath returns empty for names it cannot place inside the folder. Either check failing
    // gives the same invalid-name message.
    if (!isUsableName(name) || target.isEmpty()) {
        refuse(QLatin1Char('"') + name + QStringLiteral("\" ") +
               currentMessage(Message::InvalidLanguageName));
        return false;
    }
    // In modify mode the base itself is skipped, so keeping its name does not count as a clash.
    // Other names are trimmed and compared ignoring case.
    for (const auto &language : m_languages.getList()) {
        if (!m_create && language.get() == m_base)
            continue;
        if (language->getLanguageString().trimmed().compare(name, Qt::CaseInsensitive) == 0) {
            refuse(currentMessage(Message::LanguageExists));
            return false;
        }
    }
    // The old path is taken before writing, because setFile below gives the base the new path.
    const QString oldFile = m_create ? QString() : m_base->getFilePath();
    // The question is asked only when the file exists and is not simply the base's own file under
    // the same name. Example: renaming "Deutsch" to "Tedesco" while Tedesco.lan exists asks;
    // saving "Deutsch" unchanged does not.
    if (QFileInfo::exists(target) && (m_create || name != m_base->getLanguageString())) {
        const QString question = currentMessage(Message::TheFile) + QLatin1Char(' ') + target +
                                 QLatin1Char(' ') + currentMessage(Message::AlreadyExists) +
                                 QLatin1Char(' ') + currentMessage(Message::ReplaceIt);
        // Any answer but Yes returns false, so the editor stays open and nothing is written.
        if (ui.askUser(question, currentMessage(Message::ReplaceFileTitle), false,
                       {currentMessage(Message::Yes), currentMessage(Message::No)})
                .button != UserAnswer::Yes)
            return false;
    }

    // The folder tree is created first so that the ".part" file has somewhere to go.
    if (!createFolderTree(m_folder) || !writeLanguageFile(target, name)) {
        refuse(currentMessage(Message::LanguageFileNotWritten));
        return false;
    }

    // The new Language reads back the file just written, so it enters the list only if the file is
    // valid to setFile.
    if (m_create) {
        // A new language joins the list; the current one stays current.
        m_languages.getList().push_back(std::make_unique<Language>(target));
        return true;
    }
    // The old file goes only now that the new one is complete.
    if (!oldFile.isEmpty() &&
        QFileInfo(oldFile).absoluteFilePath() != QFileInfo(target).absoluteFilePath() &&
        QFileInfo::exists(oldFile) && !QFile::remove(oldFile))
        refuse(currentMessage(Message::LanguageFileNotDeleted));
    // Reloading from the target renames the base after the new file. The settings then store that
    // name, so the choice persists.
    m_base->setFile(target);
    Settings::instance().setLanguageString(m_base->getLanguageString());
    return true;
}

bool LanguageEditor::deleteLanguage() {
    // Create mode and the built-in language have no file of their own to delete.
    if (m_create || m_base->getFilePath().isEmpty())
        return false;
    UserInterface &ui = currentUserInterface();
    if (ui.askUser(currentMessage(Message::DeletingCurrentLanguage),
                   currentMessage(Message::BackToDefaultLanguageTitle), false,
                   {currentMessage(Message::Yes), currentMessage(Message::No)})
            .button != UserAnswer::Yes)
        return false;
    const QString file = m_base->getFilePath();
    // A file that is already gone counts as deleted.
    if (QFileInfo::exists(file) && !QFile::remove(file)) {
        refuse(currentMessage(Message::LanguageFileNotDeleted));
        return false;
    }
    AvailableLanguages::LanguageList &list = m_languages.getList();
    // This relies on the built-in language being the list's first entry.
    Language *builtin = list.front().get();
    // The built-in language becomes current in the list, the settings and the global slot before
    // the base is erased. Erasing destroys the object that m_base and the old current pointers
    // refer to.
    m_languages.setCurrentLanguageString(Language::defaultLanguageName());
    Settings &config = Settings::instance();
    config.setLanguageString(Language::defaultLanguageName());
    setCurrentLanguage(builtin);
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == m_base) {
            list.erase(it);
            break;
        }
    }
    // m_base would dangle after the erase, so it moves to the built-in language.
    m_base = builtin;
    return true;
}
