#include "archive/DiskFolder.h"

#include "archive/FileDescriptor.h"
#include "archive/FolderEntries.h"
#include "archive/ZipArchive.h"
#include "archive/ZipReadAheadSource.h"
#include "language/Message.h"

#include "language/CurrentMessage.h"
#include "platform/UserInterface.h"
#include "settings/Settings.h"
#include "storage/StoredFormat.h"
#include "util/FilesUtils.h"
#include "util/FoldersUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace {

const QString notAllocatedText() {
    return QStringLiteral("Directory NON allocata, richiamare la init");
}

QString joined(const QString &relative, const QString &name) {
    return relative.isEmpty() ? name : relative + QLatin1Char('/') + name;
}

// What an entry is, read without following a link.
enum class EntryKind { missing, file, folder, other };

EntryKind kindOf(const QString &path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return EntryKind::missing;
    if (S_ISREG(st.st_mode))
        return EntryKind::file;
    if (S_ISDIR(st.st_mode))
        return EntryKind::folder;
    return EntryKind::other;
}

// Gives the owner back the right to list and change a folder (never through
// a link), so that its entries can be deleted.
void makeFolderWritable(const QString &path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return;
    const mode_t wanted = st.st_mode | S_IRUSR | S_IWUSR | S_IXUSR;
    if (wanted != st.st_mode)
        ::chmod(native.constData(), wanted & 07777);
}

// True when `to` is the very file `from` (the same folder reached twice, a
// linked folder on the way, or a hard link). A link at `to` is not: it is
// only a name that gets replaced.
bool isSameFile(const QString &from, const QString &to) {
    struct stat source {};
    struct stat target {};
    return ::stat(QFile::encodeName(from).constData(), &source) == 0 &&
           ::lstat(QFile::encodeName(to).constData(), &target) == 0 && S_ISREG(target.st_mode) &&
           source.st_dev == target.st_dev && source.st_ino == target.st_ino;
}

// Removes a file or link (never what a link points to).
bool removeEntry(const QString &path) {
    return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
}

bool removeFolder(const QString &path) {
    return ::rmdir(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
}

} // namespace

QString DiskFolder::packageInfoFileName() {
    return QLatin1String(::packageInfoFileName);
}

void DiskFolder::setPath(const QString &path) {
    if (m_pathSet) {
        currentUserInterface().showMessage(QStringLiteral("Directory già allocata"), QString(),
                                           MessageIcon::none);
        return;
    }
    m_path = path.trimmed();
    m_pathSet = true;
}

void DiskFolder::setNoRecursive() {
    m_recursive = false;
}

bool DiskFolder::checkPathSet() const {
    if (m_pathSet)
        return true;
    currentUserInterface().showMessage(notAllocatedText(), QString(), MessageIcon::none);
    return false;
}

bool DiskFolder::exists() const {
    // Before setPath the path is empty, and an empty path is simply absent.
    if (m_path.isEmpty())
        return false;
    return QFileInfo(m_path).isDir();
}

void DiskFolder::list() {
    if (m_listed)
        return;
    m_listed = true;
    m_files.clear();
    m_folders.clear();
    m_others.clear();
    listLevel(QString());
}

void DiskFolder::listLevel(const QString &relative) {
    const QString base = normalizeFolderPath(m_path) + relative;
    QStringList subFolders;
    for (const FolderEntry &entry : readFolderEntries(base)) {
        const QString rel = joined(relative, entry.name);
        switch (entry.what) {
        case FolderEntry::Kind::file:
            m_files.append(rel);
            break;
        case FolderEntry::Kind::folder:
            subFolders.append(rel);
            break;
        case FolderEntry::Kind::other:
            m_others.append(rel);
            break;
        }
    }
    if (!m_recursive)
        return;
    for (const QString &sub : std::as_const(subFolders)) {
        listLevel(sub);
        m_folders.append(sub);
    }
}

void DiskFolder::getFiles(QStringList &files) {
    if (!checkPathSet())
        return;
    list();
    files.append(m_files);
}

QStringList DiskFolder::getFolders() {
    if (!checkPathSet())
        return {};
    list();
    return m_folders;
}

bool DiskFolder::isEmpty() {
    if (!m_pathSet || m_path.isEmpty() || !QFileInfo(m_path).isDir())
        return true;
    // Only the folder's own level matters: any entry makes it not empty.
    const QDir dir(m_path);
    return dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
        .isEmpty();
}

bool DiskFolder::copyToFolder(const QString &destination) {
    if (!checkPathSet())
        return false;
    if (!exists())
        return true;
    list();
    const QString source = normalizeFolderPath(m_path);
    const QString target = normalizeFolderPath(destination);
    if (target.isEmpty() || !createFolderTree(target))
        return false;
    for (const QString &folder : std::as_const(m_folders)) {
        if (!createFolderTree(target + folder))
            return false;
    }
    for (const QString &file : std::as_const(m_files)) {
        const QString from = source + file;
        const QString to = target + file;
        // An existing target goes first (a link there loses only itself), so
        // the copy never writes through a link - unless it is the source file
        // itself, which removing would lose: it is already in place.
        if (kindOf(to) != EntryKind::missing) {
            if (isSameFile(from, to))
                continue;
            if (!removeEntry(to))
                return false;
        }
        if (!QFile::copy(from, to))
            return false;
        QFile copied(to);
        if (copied.open(QIODevice::ReadWrite)) {
            copied.setFileTime(QFileInfo(from).lastModified(), QFileDevice::FileModificationTime);
        }
    }
    return true;
}

bool DiskFolder::deleteTree() {
    if (!checkPathSet())
        return false;
    QString root = m_path;
    while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
        root.chop(1);
    const EntryKind rootKind = kindOf(root);
    if (rootKind == EntryKind::other) {
        // The folder is a link to a folder: the link goes, the target stays.
        return QFileInfo(root).isDir() && removeEntry(root);
    }
    if (rootKind != EntryKind::folder)
        return false;
    list();
    const QString base = normalizeFolderPath(m_path);

    makeFolderWritable(base);
    for (const QString &folder : std::as_const(m_folders))
        makeFolderWritable(base + folder);

    for (const QString &file : std::as_const(m_files)) {
        if (!removeEntry(base + file))
            return false;
    }
    for (const QString &other : std::as_const(m_others)) {
        if (!removeEntry(base + other))
            return false;
    }
    QStringList order = m_folders;
    std::stable_sort(order.begin(), order.end(),
                     [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &folder : std::as_const(order)) {
        if (!removeFolder(base + folder))
            return false;
    }
    return removeFolder(root);
}

DiskFolder::ZipPlan DiskFolder::makeZipPlan(const QString &infoFolder) {
    ZipPlan plan;
    list();
    const QString base = normalizeFolderPath(m_path);
    if (!infoFolder.trimmed().isEmpty()) {
        const QString info = normalizeFolderPath(infoFolder) + packageInfoFileName();
        if (kindOf(info) == EntryKind::file) {
            plan.calls.append({ZipCall::Kind::addFile, info, QString()});
            plan.entries.append(packageInfoFileName());
            plan.withInfoFile = true;
        }
    }
    QSet<QString> used;
    for (const QString &file : std::as_const(m_files)) {
        const int slash = file.indexOf(QLatin1Char('/'));
        if (slash < 0) {
            // The package information file given apart is the root one: a
            // second root entry of that name would leave readers guessing.
            if ((plan.withInfoFile &&
                 file.compare(packageInfoFileName(), Qt::CaseInsensitive) == 0) ||
                m_leftOut.contains(file)) {
                plan.callOfFile.append(-1);
                continue;
            }
            plan.callOfFile.append(int(plan.calls.size()));
            plan.calls.append({ZipCall::Kind::addFile, base + file, QString()});
            plan.entries.append(file);
            continue;
        }
        plan.entries.append(file);
        const QString topFolder = base + file.left(slash) + QLatin1Char('/');
        const QString name = file.mid(file.lastIndexOf(QLatin1Char('/')) + 1);
        const QString key = QString(topFolder + name).toCaseFolded();
        if (used.contains(key)) {
            plan.callOfFile.append(-1);
            continue;
        }
        used.insert(key);
        plan.callOfFile.append(int(plan.calls.size()));
        plan.calls.append({ZipCall::Kind::addFromFolder, topFolder, name});
    }
    return plan;
}

QList<DiskFolder::ZipCall> DiskFolder::getZipCalls(const QString &infoFolder) {
    if (!checkPathSet())
        return {};
    return makeZipPlan(infoFolder).calls;
}

namespace {

bool runCall(ZipArchive &component, const DiskFolder::ZipCall &call) {
    if (call.what == DiskFolder::ZipCall::Kind::addFile)
        return component.addFile(call.path, 9);
    return component.addFolderFiles(call.path, call.name, 9);
}

// A new archive is good when it opens, passes libzip's consistency check
// (every local header against the central directory) and holds exactly the
// expected names, the package information file first when there is one.
bool archiveHolds(const QString &archivePath, const QStringList &expected, bool infoFirst) {
    auto file = std::make_shared<FileDescriptor>(
        ::open(QFile::encodeName(archivePath).constData(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (!file->isOpen() || ::fstat(file->get(), &info) != 0)
        return false;
    // The check reads the directory and then jumps from one local header to
    // the next: small reads, one system call each.
    int error = 0;
    zip_t *archive = ZipReadAheadSource::openArchive(file, zip_uint64_t(info.st_size), &error,
                                                     ZIP_CHECKCONS, 4096);
    if (archive == nullptr)
        return false;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    QStringList names;
    bool good = count == expected.size();
    for (zip_int64_t i = 0; good && i < count; ++i) {
        const char *name = zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        good = name != nullptr;
        if (good)
            names.append(QString::fromUtf8(name));
    }
    zip_discard(archive);
    if (!good)
        return false;
    if (infoFirst && names.first() != DiskFolder::packageInfoFileName())
        return false;
    QStringList wanted = expected;
    names.sort(Qt::CaseSensitive);
    wanted.sort(Qt::CaseSensitive);
    return names == wanted;
}

// The new package gets the old one's permissions, or those of a new file.
void givePackagePermissions(const QString &temporary, const QString &target) {
    struct stat old {};
    mode_t mode = 0;
    if (::stat(QFile::encodeName(target).constData(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::chmod(QFile::encodeName(temporary).constData(), mode);
}

// A free name beside the target, reserved by creating the file.
QString reserveTemporaryFile(const QString &target) {
    const QFileInfo info(target);
    QTemporaryFile reserved(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                            QStringLiteral(".XXXXXX.tmp"));
    reserved.setAutoRemove(false);
    if (!reserved.open())
        return QString();
    return reserved.fileName();
}

} // namespace

bool DiskFolder::writeArchive(ZipArchive &component, const QString &temporaryFile,
                              const ZipPlan &plan) {
    UserInterface &ui = currentUserInterface();
    if (!component.createArchive(temporaryFile))
        return false;
    if (!m_reusedPackage.isEmpty() && kindOf(m_reusedPackage) == EntryKind::file)
        // An unreadable old package only means every file is compressed
        // again.
        (void)component.reuseEntriesOf(m_reusedPackage);
    // The component is told what the listing found rather than reading the
    // folders again.
    {
        const QString base = normalizeFolderPath(m_path);
        QHash<QString, QStringList> byFolder;
        for (const QString &file : std::as_const(m_files)) {
            const qsizetype slash = file.indexOf(QLatin1Char('/'));
            if (slash > 0)
                byFolder[file.left(slash)].append(file);
        }
        for (auto it = byFolder.cbegin(); it != byFolder.cend(); ++it)
            component.setFolderListing(base + it.key() + QLatin1Char('/'), it.value());
    }
    bool good = true;
    if (plan.withInfoFile)
        good = runCall(component, plan.calls.first());
    for (qsizetype i = 0; good && i < m_files.size(); ++i) {
        ui.progressSetCurrentFile(m_files.at(i));
        if (wasCancelled()) {
            good = false;
            break;
        }
        const int call = plan.callOfFile.at(i);
        if (call >= 0)
            good = runCall(component, plan.calls.at(call));
    }
    ui.progressForceUnload();
    if (!good) {
        component.discard();
        return false;
    }
    return component.close();
}

bool DiskFolder::zipToFile(const QString &zipFile, const QString &infoFolder) {
    if (!checkPathSet())
        return false;
    if (!exists())
        return false;
    list();
    UserInterface &ui = currentUserInterface();
    ui.progressSetMode(currentMessage(Message::Compressing));
    ui.progressSetNumberOfFiles(int(m_files.size()));

    const ZipPlan plan = makeZipPlan(infoFolder);
    const QString target = zipFile.trimmed();
    bool good = !target.isEmpty() && createFolderTree(getParentFolder(target));
    const QString temporary = good ? reserveTemporaryFile(target) : QString();
    good = !temporary.isEmpty();
    if (good) {
        ZipArchive ownComponent;
        ZipArchive &component = m_zipComponent != nullptr ? *m_zipComponent : ownComponent;
        good = writeArchive(component, temporary, plan) &&
               archiveHolds(temporary, plan.entries, plan.withInfoFile);
        if (good)
            givePackagePermissions(temporary, target);
        good = good && ::rename(QFile::encodeName(temporary).constData(),
                                QFile::encodeName(target).constData()) == 0;
    } else {
        ui.progressForceUnload();
    }
    if (!good) {
        if (!temporary.isEmpty())
            ::unlink(QFile::encodeName(temporary).constData());
        if (!wasCancelled())
            ui.showMessage(currentMessage(Message::CannotWritePackage) + QLatin1Char('\n') +
                               currentMessage(Message::CheckFreeSpaceAndRights),
                           QString(), MessageIcon::critical);
    }
    return good;
}
