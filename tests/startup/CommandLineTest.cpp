// The command line is read before any window system starts: what it asks
// for, what is wrong with it, and whether a window system can be reached.
#include "startup/CommandLine.h"

#include "support/QtPrinters.h"
#include "support/TestSettings.h"

#include <gtest/gtest.h>

namespace {

using Request = CommandLine::Request;

// Each row gives the words after the program name and the four fields read must fill; a field
// written as {} must come out empty.
TEST(CommandLineTest, eachCommandLineAsksForOneThing) {
    const struct {
        QStringList arguments;
        Request what;
        QString playId;
        QString mistake;
        // platform holds the value of Qt's -platform or --platform option.
        QString platform;
    } cases[] = {
        {{}, Request::openWindow, {}, {}, {}},
        {{QStringLiteral("--help")}, Request::help, {}, {}, {}},
        {{QStringLiteral("-v")}, Request::version, {}, {}, {}},
        {{QStringLiteral("--play"), QStringLiteral("Biscia")},
         Request::openWindow,
         QStringLiteral("Biscia"),
         {},
         {}},
        {{QStringLiteral("--play=Lure 2")}, Request::openWindow, QStringLiteral("Lure 2"), {}, {}},
        // Qt's own options, with one dash or two, their values taken along.
        {{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--play"),
          QStringLiteral("Biscia"), QStringLiteral("--style=Fusion"), QStringLiteral("-reverse")},
         Request::openWindow,
         QStringLiteral("Biscia"),
         {},
         QStringLiteral("offscreen")},
        {{QStringLiteral("--platform"), QStringLiteral("xcb")},
         Request::openWindow,
         {},
         {},
         QStringLiteral("xcb")},
        {{QStringLiteral("--bogus")},
         Request::mistake,
         {},
         QStringLiteral("unknown argument '--bogus'"),
         {}},
        {{QStringLiteral("Biscia")},
         Request::mistake,
         {},
         QStringLiteral("unknown argument 'Biscia'"),
         {}},
        {{QStringLiteral("--play")},
         Request::mistake,
         {},
         QStringLiteral("--play needs the identifier of a game"),
         {}},
        {{QStringLiteral("--play=  ")},
         Request::mistake,
         {},
         QStringLiteral("--play needs the identifier of a game"),
         {}},
        {{QStringLiteral("--play"), QStringLiteral("A"), QStringLiteral("--play"),
          QStringLiteral("B")},
         Request::mistake,
         {},
         QStringLiteral("--play is given twice"),
         {}},
        {{QStringLiteral("-style")},
         Request::mistake,
         {},
         QStringLiteral("-style needs a value"),
         {}},
        // A mistake wins over help: the script that wrote it learns of it.
        {{QStringLiteral("--help"), QStringLiteral("--bogus")},
         Request::mistake,
         {},
         QStringLiteral("unknown argument '--bogus'"),
         {}},
    };
    // The rows show that Qt's options are accepted with one dash or two and take their value
    // along. --play takes its identifier from the next word or after '='. A blank or missing
    // identifier, or a second --play, is a mistake, and so is a bare word. A mistake anywhere
    // outranks --help.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        // read expects the program name as the first word, as in argv, so it is prepended.
        const CommandLine line =
            CommandLine::read(QStringList{QStringLiteral("pelmaro")} + c.arguments);
        EXPECT_EQ(line.what, c.what);
        EXPECT_EQ(line.playId, c.playId);
        EXPECT_EQ(line.mistake, c.mistake);
        EXPECT_EQ(line.platform, c.platform);
    }
}

TEST(CommandLineTest, verboseGoesWithAnyRequest) {
    const auto read = [](QStringList words) {
        words.prepend(QStringLiteral("pelmaro"));
        return CommandLine::read(words);
    };
    // verbose is separate from the request and is false unless asked for.
    EXPECT_FALSE(read({QStringLiteral("--play"), QStringLiteral("Biscia")}).verbose);
    const CommandLine playing =
        read({QStringLiteral("--verbose"), QStringLiteral("--play"), QStringLiteral("Biscia")});
    EXPECT_TRUE(playing.verbose);
    EXPECT_EQ(playing.what, Request::openWindow);
    EXPECT_EQ(playing.playId, QStringLiteral("Biscia"));
    EXPECT_TRUE(read({QStringLiteral("--verbose")}).verbose);
    // --verbose needs two dashes: with one, the word is unknown and the whole request becomes a
    // mistake.
    EXPECT_EQ(read({QStringLiteral("-verbose")}).what, Request::mistake);
}

// The platform option is looked at first, then QT_QPA_PLATFORM, then DISPLAY for X or
// WAYLAND_DISPLAY for Wayland. Offscreen needs no display, even with options after a colon in the
// variable. A platform named explicitly is reachable only if its own display variable is set.
TEST(CommandLineTest, aWindowSystemIsReachableOnlyWhereOneIsThere) {
    const struct {
        const char *label;
        const char *option;
        const char *qpa;
        const char *display;
        const char *wayland;
        bool reachable;
    } cases[] = {
        {"a terminal without a display", "", "", "", "", false},
        {"an X server", "", "", ":1", "", true},
        {"a Wayland desktop", "", "", "", "wayland-0", true},
        {"X asked for, none there", "", "xcb", "", "wayland-0", false},
        {"Wayland asked for, none there", "", "wayland", ":1", "", false},
        {"the offscreen platform", "", "offscreen:configfile=x.json", "", "", true},
        {"the option wins over the variable", "offscreen", "xcb", "", "", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // All three variables are set for every row, so the result does not depend on the
        // environment the tests run in.
        ScopedEnvironment qpa("QT_QPA_PLATFORM", c.qpa);
        ScopedEnvironment display("DISPLAY", c.display);
        ScopedEnvironment wayland("WAYLAND_DISPLAY", c.wayland);
        // A default CommandLine with only platform set is enough, since windowSystemReachable uses
        // that field and the environment.
        CommandLine line;
        line.platform = QString::fromLatin1(c.option);
        EXPECT_EQ(line.windowSystemReachable(), c.reachable);
    }
}

} // namespace
