// The real program started from a terminal without a display: what it is
// asked is answered, and what is wrong is told, on the terminal with a
// status, within seconds and without the window system.
#include "UiTestSupport.h"
#include "support/TestFolder.h"

#include <QFile>
#include <QProcess>

namespace {

TEST(TerminalStart, withoutADisplayTheProgramSaysWhyAndEndsWithItsStatus) {
    TestFolder root;
    // The program alone in its folder: it speaks its built-in language.
    const QString program = root.file(QStringLiteral("app/pelmaro"));
    QDir().mkpath(root.file(QStringLiteral("app")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(PELMARO_BUILD_DIR "/pelmaro"), program));
    const struct {
        QStringList arguments;
        int status;
        const char *said;
    } cases[] = {
        {{QStringLiteral("--bogus")},
         2,
         "pelmaro: unknown argument '--bogus'\nTry 'pelmaro --help'.\n"},
        {{QStringLiteral("--play")}, 2, "pelmaro: --play needs the identifier of a game\n"},
        {{}, 1, "pelmaro: no display to show the window on (DISPLAY is not set)\n"},
        {{QStringLiteral("--play"), QStringLiteral("Nope")},
         2,
         "pelmaro: Nessun gioco dell'elenco ha questo identificativo: Nope\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        QProcess run;
        run.setProcessEnvironment(terminalEnvironment());
        run.start(program, c.arguments);
        ASSERT_TRUE(run.waitForFinished(60000));
        const QByteArray error = run.readAllStandardError();
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << error.toStdString();
        EXPECT_EQ(run.exitCode(), c.status) << error.toStdString();
        EXPECT_TRUE(error.contains(c.said)) << error.toStdString();
        EXPECT_TRUE(run.readAllStandardOutput().isEmpty());
    }
}

} // namespace
