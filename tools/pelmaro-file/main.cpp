// pelmaro-file: reads and writes the program's scrambled data files by hand.
//
//   pelmaro-file decode FILE   the unscrambled bytes of FILE on standard output
//   pelmaro-file encode FILE   standard input, scrambled as one piece, into FILE
//
// Support and users need it to read and mend a configuration file; the bytes
// pass unchanged both ways (no text conversion, no line-end changes).
#include "storage/FileScrambler.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include <cstdio>
#include <cstring>

namespace {

const char *const usageText =
    "Usage: pelmaro-file decode FILE\n"
    "       pelmaro-file encode FILE\n"
    "       pelmaro-file --help\n"
    "\n"
    "Reads and writes the scrambled data files of Pelmaro (Pelmaro.cfg, the game\n"
    "configuration files *.pmr, Pelmaro.dat and the language files *.lan).\n"
    "\n"
    "  decode FILE   write the unscrambled bytes of FILE to standard output\n"
    "  encode FILE   scramble standard input as one piece and write it into FILE,\n"
    "                replacing FILE as a whole (the old file stays if writing fails)\n"
    "  --help, -h    show this text\n"
    "\n"
    "Exit status: 0 on success, 1 on any error (message on standard error).\n";

int fail(const QString &message) {
    const QByteArray text = QFile::encodeName(message);
    std::fprintf(stderr, "pelmaro-file: %s\n", text.constData());
    return 1;
}

int usageError(const QString &message) {
    fail(message);
    std::fputs("Try 'pelmaro-file --help'.\n", stderr);
    return 1;
}

bool writeAll(FILE *stream, const QByteArray &bytes) {
    if (!bytes.isEmpty() && std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()),
                                        stream) != static_cast<size_t>(bytes.size()))
        return false;
    return std::fflush(stream) == 0;
}

int decode(const QString &path) {
    const QFileInfo info(path);
    if (!info.exists())
        return fail(path + QStringLiteral(": no such file"));
    if (info.isDir())
        return fail(path + QStringLiteral(": is a folder, not a file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(path + QStringLiteral(": cannot read: ") + file.errorString());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(path + QStringLiteral(": cannot read: ") + file.errorString());
    file.close();
    // The whole file is unscrambled from its first byte, the way the program
    // reads it.
    unscrambleBytes(bytes);
    if (!writeAll(stdout, bytes))
        return fail(QStringLiteral("cannot write to standard output"));
    return 0;
}

int encode(const QString &path) {
    if (QFileInfo(path).isDir())
        return fail(path + QStringLiteral(": is a folder, not a file"));
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read standard input"));
    QByteArray bytes = input.readAll();
    if (input.error() != QFileDevice::NoError)
        return fail(QStringLiteral("cannot read standard input: ") + input.errorString());
    input.close();
    scrambleBytes(bytes);
    // Written beside the target and renamed over it only when complete, so a
    // failed write never leaves a half file where a good one was.
    QSaveFile output(path);
    if (!output.open(QIODevice::WriteOnly))
        return fail(path + QStringLiteral(": cannot write: ") + output.errorString());
    if (output.write(bytes) != bytes.size() || !output.commit())
        return fail(path + QStringLiteral(": cannot write: ") + output.errorString());
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(usageText, stdout);
        return 0;
    }
    if (argc < 2)
        return usageError(QStringLiteral("missing command (decode or encode)"));
    const QString command = QString::fromLocal8Bit(argv[1]);
    if (command != QLatin1String("decode") && command != QLatin1String("encode"))
        return usageError(QStringLiteral("unknown command '") + command + QLatin1Char('\''));
    if (argc != 3)
        return usageError(argc < 3 ? QStringLiteral("missing FILE")
                                   : QStringLiteral("too many arguments"));
    const QString path = QFile::decodeName(argv[2]);
    if (path.isEmpty())
        return usageError(QStringLiteral("empty FILE name"));
    return command == QLatin1String("decode") ? decode(path) : encode(path);
}
