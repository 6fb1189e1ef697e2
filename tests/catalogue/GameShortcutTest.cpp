// A game's desktop shortcut: the entry runs "pelmaro --play ID" whatever the
// package put in the identifier and the name, or is not written at all.
#include "catalogue/GameShortcut.h"

#include "CatalogueFixture.h"
#include "support/DesktopEntryWords.h"
#include "util/DesktopEntryText.h"

#include <QImage>
#include <QStandardPaths>

namespace {

using namespace catalogueFixture;

// The keys of an entry; a line that is no key (or a key twice) fails.
QMap<QString, QString> entryKeys(const QByteArray &bytes) {
    // Values keep everything after the first '=', so a value may itself contain '='; a line
    // injected through a newline shows up as a missing '=' or a duplicate key.
    QMap<QString, QString> keys;
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(0), QStringLiteral("[Desktop Entry]"));
    for (const QString &line : lines.mid(1)) {
        // Skips blank lines, including the empty piece split leaves after the final newline.
        if (line.isEmpty())
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        EXPECT_GT(equals, 0) << line.toStdString();
        EXPECT_FALSE(keys.contains(line.left(equals))) << line.toStdString();
        keys.insert(line.left(equals), line.mid(equals + 1));
    }
    return keys;
}

// desktop-file-validate's verdict, empty when it passes (or is not there).
QString validatorSays(const QString &path) {
    const QString validator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // Without the desktop-file-validate tool the check passes silently, so the test still runs on
    // machines that lack it.
    if (validator.isEmpty())
        return QString();
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(validator, {path});
    // Waits at most 30 seconds for the validator before reading its merged output.
    run.waitForFinished(30000);
    const QString said = QString::fromUtf8(run.readAll()).trimmed();
    // A pass needs exit status 0 and no "error" anywhere in the output, so warnings alone still
    // pass; a failure returns the output plus, for example, " (status 1)".
    return run.exitCode() == 0 && !said.contains(QStringLiteral("error"), Qt::CaseInsensitive)
               ? QString()
               : said + QStringLiteral(" (status ") + QString::number(run.exitCode()) +
                     QLatin1Char(')');
}

class GameShortcutTest : public CatalogueTest {
protected:
    // The program path contains a space and a literal "$HOME", so Exec quoting must keep it one
    // word and leave the dollar sign unexpanded.
    const QString program = QStringLiteral("/opt/My Games $HOME/bin/pelmaro");
};

TEST_F(GameShortcutTest, hostileIdentifiersAndNamesStayInTheirPlace) {
    const struct {
        QString id;
        QString name;
        bool written;
    } cases[] = {
        {QStringLiteral("Biscia"), QStringLiteral("Biscia"), true},
        {QStringLiteral("Monkey Island 2"), QStringLiteral("Monkey Island 2: LeChuck's Revenge"),
         true},
        {QStringLiteral("x\" --help \"y"), QStringLiteral("Quotes \"inside\""), true},
        {QStringLiteral("$(touch /tmp/pwned)`id`"), QStringLiteral("Shell"), true},
        {QStringLiteral("100% %f %U"), QStringLiteral("Field codes %f"), true},
        {QStringLiteral("back\\slash"), QStringLiteral("C:\\GAMES\\DOOM"), true},
        {QStringLiteral("../../../.bashrc"), QStringLiteral("Path"), true},
        {QStringLiteral("Doom"), QStringLiteral("Doom\nExec=/bin/evil\nX-Evil=1"), true},
        {QStringLiteral("Nameless"), QStringLiteral("\n\r"), true},
        {QStringLiteral("Citt\u00e0 \U0001F3AE"), QStringLiteral("Citt\u00e0"), true},
        {QStringLiteral("line\nExec=/bin/evil"), QStringLiteral("Line"), false},
        {QStringLiteral("tab\tid"), QStringLiteral("Tab"), false},
        {QStringLiteral("bell\x07"), QStringLiteral("Bell"), false},
    };
    // The applications folder is derived from XDG_DATA_HOME, which the fixture points at its own
    // folder.
    const QString folder = GameShortcut::applicationsFolder();
    EXPECT_EQ(folder, qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications/"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        Game game;
        game.setId(c.id);
        game.setName(c.name);
        ASSERT_EQ(game.getId(), c.id);
        // The file name is derived from the identifier, so even an identifier with "../" segments
        // must resolve to the path that create reports.
        const QString path = folder + desktopEntryText::fileName(c.id);
        // Removed first so that the existence checks reflect this create call only.
        QFile::remove(path);
        const GameShortcut::Outcome made = GameShortcut::create(game, false, program);
        if (!c.written) {
            // Identifiers with a newline, a tab or another control character are refused outright
            // and no file is written.
            EXPECT_EQ(made.what, GameShortcut::Result::badIdentifier);
            EXPECT_FALSE(QFileInfo::exists(path));
            continue;
        }
        ASSERT_EQ(made.what, GameShortcut::Result::written);
        EXPECT_EQ(made.files, QStringList{path});
        const QMap<QString, QString> keys = entryKeys(TestFolder::read(path));
        // QMap sorts the keys, so this is exactly seven keys; a name carrying "\nExec=..." must
        // not add a second Exec or any extra key.
        EXPECT_EQ(keys.keys(), QStringList({QStringLiteral("Categories"), QStringLiteral("Exec"),
                                            QStringLiteral("Icon"), QStringLiteral("Name"),
                                            QStringLiteral("Terminal"), QStringLiteral("Type"),
                                            QStringLiteral("Version")}));
        const std::optional<QStringList> words = execWords(keys.value(QStringLiteral("Exec")));
        ASSERT_TRUE(words.has_value());
        // Parsed by desktop-entry quoting rules, Exec must yield exactly three words: quotes,
        // backslashes, percent field codes, "$(...)" and backticks in the identifier all stay
        // literal inside the third word.
        EXPECT_EQ(*words, QStringList({program, QStringLiteral("--play"), c.id}));
        // Even a name made only of line breaks still produces a non-empty Name value.
        EXPECT_FALSE(keys.value(QStringLiteral("Name")).isEmpty());
        // Without a snapshot the icon is the fixed theme name, not a file path.
        EXPECT_EQ(keys.value(QStringLiteral("Icon")), QStringLiteral("io.github.pelmaro.Pelmaro"));
        EXPECT_EQ(validatorSays(path), QString());
    }
    // No temporary file is left beside the entries.
    for (const QString &name : QDir(folder).entryList(QDir::Files))
        EXPECT_TRUE(name.endsWith(QStringLiteral(".desktop"))) << name.toStdString();
}

TEST_F(GameShortcutTest, theSnapshotIsTheIconAndTheDesktopGetsACopyWhenAsked) {
    QImage snapshot(320, 200, QImage::Format_RGB32);
    snapshot.fill(Qt::darkCyan);
    // PNG, not JPEG: this compiler's LeakSanitizer stumbles on the JPEG plugin's
    // thread-local storage at exit.
    ASSERT_TRUE(snapshot.save(m_main.file(QStringLiteral("Snaps/Doom.png")), "PNG"));
    Game game;
    game.setId(QStringLiteral("Doom"));
    game.setName(QStringLiteral("Doom"));
    game.setSnapFileName(QStringLiteral("Doom.png"));

    // The desktop folder the user's folders name, once it exists.
    TestFolder homeFolder;
    const QString home = homeFolder.path() + QStringLiteral("home");
    QDir().mkpath(home);
    // HOME points at a fresh folder so the desktop folder is looked up there and not in the real
    // home.
    ScopedEnvironment homeVariable("HOME", QFile::encodeName(home));
    // The user-dirs file names $HOME/Scrivania as the desktop, but that folder does not exist yet.
    homeFolder.write(QStringLiteral("config/user-dirs.dirs"),
                     "XDG_DESKTOP_DIR=\"$HOME/Scrivania\"\n");
    ScopedEnvironment configHome("XDG_CONFIG_HOME",
                                 QFile::encodeName(homeFolder.file(QStringLiteral("config"))));
    QFile::remove(GameShortcut::applicationsFolder() + QStringLiteral("pelmaro-game-Doom.desktop"));
    // When the named desktop folder is missing, create fails with noDesktopFolder and does not
    // write the applications entry either.
    EXPECT_EQ(GameShortcut::create(game, true, program).what,
              GameShortcut::Result::noDesktopFolder);
    EXPECT_FALSE(QFileInfo::exists(GameShortcut::applicationsFolder() +
                                   QStringLiteral("pelmaro-game-Doom.desktop")));
    QDir().mkpath(home + QStringLiteral("/Scrivania"));
    // Once the folder exists, both files are written, the applications entry first and the desktop
    // copy second, with identical content.
    const GameShortcut::Outcome made = GameShortcut::create(game, true, program);
    ASSERT_EQ(made.what, GameShortcut::Result::written);
    const QString onDesktop = home + QStringLiteral("/Scrivania/pelmaro-game-Doom.desktop");
    EXPECT_EQ(made.files, QStringList({GameShortcut::applicationsFolder() +
                                           QStringLiteral("pelmaro-game-Doom.desktop"),
                                       onDesktop}));
    EXPECT_EQ(TestFolder::read(made.files.at(0)), TestFolder::read(onDesktop));
    // The desktop copy is made executable.
    EXPECT_TRUE(QFileInfo(onDesktop).isExecutable());
    EXPECT_EQ(validatorSays(onDesktop), QString());

    const QString icon = entryKeys(TestFolder::read(onDesktop)).value(QStringLiteral("Icon"));
    // With a snapshot set, Icon becomes an absolute path to a PNG in iconFolder named after the
    // identifier.
    EXPECT_EQ(icon, GameShortcut::iconFolder() + QStringLiteral("pelmaro-game-Doom.png"));
    QImage written;
    ASSERT_TRUE(written.load(icon));
    // The 320x200 picture is fitted into 256x256 keeping its shape: 256x160, leaving transparent
    // bands of (256-160)/2 = 48 rows above and below, so row 10 is transparent and the centre is
    // the fill colour.
    EXPECT_EQ(written.size(), QSize(256, 256));
    // The low four bits of each channel are masked off to absorb rounding from the scaling.
    EXPECT_EQ(written.pixelColor(128, 128).rgb() & 0xf0f0f0, QColor(Qt::darkCyan).rgb() & 0xf0f0f0);
    EXPECT_EQ(written.pixelColor(128, 10).alpha(), 0) << "the picture is centred, not stretched";
}

} // namespace
