// The command line is read before any window system starts: what it asks
// for, what is wrong with it, and whether a window system can be reached.
#include "startup/commandLine.h"

#include "support/qtPrinters.h"
#include "support/testSettings.h"

#include <gtest/gtest.h>

namespace {

using request = commandLine::request;

// Each row gives the words after the program name and what reading them must yield: the request,
// the game to play, the text of any mistake and the platform option, where an empty field means
// none. The rows cover Qt's own options with one dash or two, values joined by '=' or given as the
// next word, blank or repeated --play values, and a mistake outranking --help.
TEST(commandLineTest, eachCommandLineAsksForOneThing) {
    const struct {
        QStringList arguments;
        request what;
        QString playId;
        QString mistake;
        QString platform;
    } cases[] = {
        {{}, request::openWindow, {}, {}, {}},
        {{QStringLiteral("--help")}, request::help, {}, {}, {}},
        {{QStringLiteral("-v")}, request::version, {}, {}, {}},
        {{QStringLiteral("--play"), QStringLiteral("Biscia")},
         request::openWindow,
         QStringLiteral("Biscia"),
         {},
         {}},
        {{QStringLiteral("--play=Lure 2")}, request::openWindow, QStringLiteral("Lure 2"), {}, {}},
        // Qt's own options, with one dash or two, their values taken along.
        {{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--play"),
          QStringLiteral("Biscia"), QStringLiteral("--style=Fusion"), QStringLiteral("-reverse")},
         request::openWindow,
         QStringLiteral("Biscia"),
         {},
         QStringLiteral("offscreen")},
        {{QStringLiteral("--platform"), QStringLiteral("xcb")},
         request::openWindow,
         {},
         {},
         QStringLiteral("xcb")},
        {{QStringLiteral("--bogus")},
         request::mistake,
         {},
         QStringLiteral("unknown argument '--bogus'"),
         {}},
        {{QStringLiteral("Biscia")},
         request::mistake,
         {},
         QStringLiteral("unknown argument 'Biscia'"),
         {}},
        {{QStringLiteral("--play")},
         request::mistake,
         {},
         QStringLiteral("--play needs the identifier of a game"),
         {}},
        {{QStringLiteral("--play=  ")},
         request::mistake,
         {},
         QStringLiteral("--play needs the identifier of a game"),
         {}},
        {{QStringLiteral("--play"), QStringLiteral("A"), QStringLiteral("--play"),
          QStringLiteral("B")},
         request::mistake,
         {},
         QStringLiteral("--play is given twice"),
         {}},
        {{QStringLiteral("-style")},
         request::mistake,
         {},
         QStringLiteral("-style needs a value"),
         {}},
        // A mistake wins over help: the script that wrote it learns of it.
        {{QStringLiteral("--help"), QStringLiteral("--bogus")},
         request::mistake,
         {},
         QStringLiteral("unknown argument '--bogus'"),
         {}},
    };
    // The trace names the row by its words, so a failing expectation shows which command line
    // broke.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        // The program name is put first because the first word is not read as an argument; an
        // empty row then gives the plain start that opens a window, while "Biscia" alone in a
        // later position is an unknown argument.
        const commandLine line =
            commandLine::read(QStringList{QStringLiteral("pelmaro")} + c.arguments);
        EXPECT_EQ(line.what, c.what);
        EXPECT_EQ(line.playId, c.playId);
        EXPECT_EQ(line.mistake, c.mistake);
        EXPECT_EQ(line.platform, c.platform);
    }
}

// --verbose is a flag that sits beside whatever else is asked: it changes neither the request nor
// the game identifier, and alone it still yields a command line with verbose set.
TEST(commandLineTest, verboseGoesWithAnyRequest) {
    const auto read = [](QStringList words) {
        words.prepend(QStringLiteral("pelmaro"));
        return commandLine::read(words);
    };
    EXPECT_FALSE(read({QStringLiteral("--play"), QStringLiteral("Biscia")}).verbose);
    const commandLine playing =
        read({QStringLiteral("--verbose"), QStringLiteral("--play"), QStringLiteral("Biscia")});
    EXPECT_TRUE(playing.verbose);
    EXPECT_EQ(playing.what, request::openWindow);
    EXPECT_EQ(playing.playId, QStringLiteral("Biscia"));
    EXPECT_TRUE(read({QStringLiteral("--verbose")}).verbose);
    // Only the two-dash spelling is known; '-verbose' is an unknown argument, unlike Qt's options,
    // which are accepted with one dash too.
    EXPECT_EQ(read({QStringLiteral("-verbose")}).what, request::mistake);
}

// The platform option is weighed first, then QT_QPA_PLATFORM, against DISPLAY and WAYLAND_DISPLAY:
// a named xcb or wayland platform needs its own variable, offscreen needs none, and with no
// platform named either display variable is enough. A platform value with settings after a colon
// still counts by its name, as the offscreen row shows.
TEST(commandLineTest, aWindowSystemIsReachableOnlyWhereOneIsThere) {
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
        // Each row sets all three variables, so no value from an earlier row decides a later one.
        scopedEnvironment qpa("QT_QPA_PLATFORM", c.qpa);
        scopedEnvironment display("DISPLAY", c.display);
        scopedEnvironment wayland("WAYLAND_DISPLAY", c.wayland);
        // Only the platform field matters to windowSystemReachable here, so it is set directly
        // instead of being read from arguments.
        commandLine line;
        line.platform = QString::fromLatin1(c.option);
        EXPECT_EQ(line.windowSystemReachable(), c.reachable);
    }
}

} // namespace
