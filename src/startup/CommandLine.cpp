/*
 * Turns the program's argument words into a CommandLine before any window system starts, and says
 * whether the window system it names can be reached. read walks the words once, skipping the
 * program's name. It sets flags, takes --play's value and passes over Qt's own options with their
 * values, keeping only -platform's. The first unknown or faulty word returns a line whose what is
 * mistake. windowSystemReachable uses that platform, or QT_QPA_PLATFORM, together with DISPLAY and
 * WAYLAND_DISPLAY.
 */
#include "startup/CommandLine.h"

#include <QtGlobal>

namespace {

const QString playOption = QStringLiteral("--play");

// Qt's own options (QGuiApplication, QApplication, the X platform) with the
// value each takes; Qt accepts them with one dash or two.
bool isQtOption(const QString &name, bool *takesValue) {
    // A name given with "=value" only matches after read strips the value, which is why read tries
    // both the whole word and the part before '='.
    static const QStringList withValue = {
        QStringLiteral("platform"),
        QStringLiteral("platformpluginpath"),
        QStringLiteral("platformtheme"),
        QStringLiteral("plugin"),
        QStringLiteral("qwindowgeometry"),
        QStringLiteral("geometry"),
        QStringLiteral("qwindowtitle"),
        QStringLiteral("title"),
        QStringLiteral("qwindowicon"),
        QStringLiteral("icon"),
        QStringLiteral("session"),
        QStringLiteral("display"),
        QStringLiteral("name"),
        QStringLiteral("visual"),
        QStringLiteral("style"),
        QStringLiteral("stylesheet"),
    };
    static const QStringList flags = {
        QStringLiteral("reverse"), QStringLiteral("testability"), QStringLiteral("nograb"),
        QStringLiteral("dograb"),  QStringLiteral("sync"),        QStringLiteral("widgetcount"),
    };
    if (withValue.contains(name)) {
        *takesValue = true;
        return true;
    }
    *takesValue = false;
    // The debugger option carries its value after '=', so it is matched by prefix and needs no
    // next word.
    return flags.contains(name) || name.startsWith(QStringLiteral("qmljsdebugger="));
}

// Everything but what and mistake stays at its default, so callers read only the message.
CommandLine wrongLine(const QString &why) {
    CommandLine line;
    line.what = CommandLine::Request::mistake;
    line.mistake = why;
    return line;
}

} // namespace

CommandLine CommandLine::read(const QStringList &arguments) {
    CommandLine line;
    bool help = false;
    bool version = false;
    bool playGiven = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &word = arguments.at(i);
        if (word == QStringLiteral("-h") || word == QStringLiteral("--help")) {
            help = true;
            continue;
        }
        if (word == QStringLiteral("-v") || word == QStringLiteral("--version")) {
            version = true;
            continue;
        }
        if (word == QStringLiteral("--verbose")) {
            line.verbose = true;
            continue;
        }
        // "--play=abc" gives "abc" from the same word; "--play abc" takes the next word and skips
        // it below, so "abc" is not read as an argument.
        if (word == playOption || word.startsWith(playOption + QLatin1Char('='))) {
            const bool separate = word == playOption;
            const QString value = separate
                                      ? (i + 1 < arguments.size() ? arguments.at(i + 1) : QString())
                                      : word.mid(playOption.size() + 1);
            // The duplicate test comes before the empty test, so "--play a --play" is reported as
            // given twice, not as missing its identifier.
            if (playGiven)
                return wrongLine(QStringLiteral("--play is given twice"));
            if (value.trimmed().isEmpty())
                return wrongLine(QStringLiteral("--play needs the identifier of a game"));
            playGiven = true;
            line.playId = value;
            if (separate)
                ++i;
            continue;
        }
        // Qt's options: -name or --name, with "=value" or the next word.
        if (word.startsWith(QLatin1Char('-')) && word.size() > 1) {
            // Example: "--platform=xcb" gives bare "platform=xcb" and name "platform"; bare
            // matches nothing, name matches with a value, and value becomes "xcb".
            const QString bare = word.mid(word.startsWith(QStringLiteral("--")) ? 2 : 1);
            const QString name = bare.section(QLatin1Char('='), 0, 0);
            bool takesValue = false;
            if (isQtOption(bare, &takesValue) || isQtOption(name, &takesValue)) {
                QString value;
                if (takesValue && bare.contains(QLatin1Char('='))) {
                    value = bare.section(QLatin1Char('='), 1);
                } else if (takesValue) {
                    if (i + 1 >= arguments.size())
                        return wrongLine(word + QStringLiteral(" needs a value"));
                    // A value word such as "-style" is taken here even when it starts with a dash,
                    // since Qt reads it the same way.
                    value = arguments.at(++i);
                }
                if (name == QStringLiteral("platform"))
                    line.platform = value;
                continue;
            }
        }
        return wrongLine(QStringLiteral("unknown argument '") + word + QLatin1Char('\''));
    }
    // Help wins over version, and both win over the default openWindow, but only once every word
    // was read without a mistake.
    if (help)
        line.what = Request::help;
    else if (version)
        line.what = Request::version;
    return line;
}

bool CommandLine::windowSystemReachable() const {
    QString named = platform;
    if (named.isEmpty())
        named = qEnvironmentVariable("QT_QPA_PLATFORM");
    // "xcb:option=value;wayland" names the platforms Qt tries in turn.
    const QString first = named.section(QLatin1Char(';'), 0, 0).section(QLatin1Char(':'), 0, 0);
    const bool display = !qEnvironmentVariable("DISPLAY").isEmpty();
    const bool wayland = !qEnvironmentVariable("WAYLAND_DISPLAY").isEmpty();
    if (first.isEmpty())
        return display || wayland;
    if (first == QStringLiteral("xcb"))
        return display;
    // The prefix match also covers names such as "wayland-egl".
    if (first.startsWith(QStringLiteral("wayland")))
        return wayland;
    // offscreen, minimal, vnc, eglfs...: nothing to reach.
    return true;
}
