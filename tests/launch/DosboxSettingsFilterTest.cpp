// The allow-list a package's DOSBox settings pass: what DOSBox could turn
// against the host never reaches it; what a game may set does.
#include "launch/DosboxSettingsFilter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct FilterCase {
    const char *why;
    std::vector<const char *> lines;
    bool network;
    std::vector<const char *> kept;
};

// "<NUL>" stands for the character a C string cannot hold.
QStringList texts(const std::vector<const char *> &lines) {
    QStringList result;
    for (const char *line : lines)
        result << QString::fromLatin1(line).replace(QStringLiteral("<NUL>"), QString(QChar(0)));
    return result;
}

class DosboxSettingsFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(DosboxSettingsFilterTest, keepsOnlyWhatDosboxCannotTurnAgainstTheHost) {
    const FilterCase &c = GetParam();
    const QStringList lines = texts(c.lines);
    const FilteredDosboxSettings result = filterDosboxSettings(lines, c.network);
    EXPECT_EQ(result.kept, texts(c.kept)) << c.why;
    // Nothing is lost silently: every line is kept (maybe as the program's
    // own value) or reported.
    for (const QString &line : lines) {
        const bool keptAsIs = result.kept.contains(line.trimmed(), Qt::CaseInsensitive);
        EXPECT_TRUE(keptAsIs || result.dropped.contains(line))
            << c.why << ": " << line.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    settings, DosboxSettingsFilterTest,
    ::testing::Values(
        FilterCase{"what a game may set stays",
                   {"[sdl]", "fullscreen=true", "output=opengl", "priority=higher,normal",
                    "# a comment", "", "[CPU]", "core=dynamic", "cycles=max 80% limit 30000",
                    "cycles=fixed 20000", "[dos]", "keyboardlayout=gr", "ems=emm386", "[gus]",
                    "ultradir=C:\\ULTRASND", "[render]", "scaler=hq3x forced"},
                   false,
                   {"[sdl]", "fullscreen=true", "output=opengl", "priority=higher,normal",
                    "# a comment", "", "[cpu]", "core=dynamic", "cycles=max 80% limit 30000",
                    "cycles=fixed 20000", "[dos]", "keyboardlayout=gr", "ems=emm386", "[gus]",
                    "ultradir=C:\\ULTRASND", "[render]", "scaler=hq3x forced"}},
        FilterCase{"a NUL in a header: DOSBox reads it as [autoexec]",
                   {"[cpu]", "cycles=3000", "[autoexec<NUL>]", "mount e /home",
                    "config -writeconf /home/u/.bashrc", "[cpu]", "core=normal"},
                   false,
                   {"[cpu]", "cycles=3000", "[cpu]", "core=normal"}},
        FilterCase{"any control character drops its line",
                   {"[sdl]", "fullscreen=true<NUL>x", "autolock=false\x1b", "usescancodes=true"},
                   false,
                   {"[sdl]", "usescancodes=true"}},
        FilterCase{"sections DOSBox does not have, with all their lines",
                   {"[autoexec]", "mount c /", "[AutoExec]junk", "echo x", "[cpu]", "cycles=auto"},
                   false,
                   {"[cpu]", "cycles=auto"}},
        FilterCase{"lines before any section",
                   {"cycles=3000", "mount e /", "[cpu]", "cycles=4000"},
                   false,
                   {"[cpu]", "cycles=4000"}},
        FilterCase{"paths and devices go; the program's own values take their place",
                   {"[dosbox]", "language=/home/u/.ssh/id_rsa", "captures=/home/u/Desktop",
                    "language=", "[sdl]", "mapperfile=../../.bashrc", "[midi]", "mididevice=oss",
                    "midiconfig=/home/u/.ssh/authorized_keys", "midiconfig=128:0", "[dos]",
                    "keyboardlayout=/etc/passwd", "keyboardlayout=../x.kl"},
                   false,
                   {"[dosbox]", "language=", "captures=capture", "language=", "[sdl]",
                    "mapperfile=mapper.txt", "[midi]", "mididevice=oss", "midiconfig=128:0",
                    "[dos]"}},
        FilterCase{"values out of range or not DOSBox's",
                   {"[dosbox]", "memsize=1000", "memsize=63", "machine=vga; rm -rf", "[sblaster]",
                    "irq=8", "irq=5", "sbbase=330", "[cpu]", "cycles=$(id)", "[render]",
                    "frameskip=-1"},
                   false,
                   {"[dosbox]", "memsize=63", "[sblaster]", "irq=5", "[cpu]", "[render]"}},
        FilterCase{"serial ports and IPX without the network",
                   {"[serial]", "serial1=modem listenport:23",
                    "serial2=directserial realport:ttyS0", "serial3=nullmodem server:10.0.0.1",
                    "serial4=disabled", "serial1=dummy", "[ipx]", "ipx=true", "ipx=false"},
                   false,
                   {"[serial]", "serial4=disabled", "serial1=dummy", "[ipx]", "ipx=false"}},
        FilterCase{"serial modems and IPX with the network; host devices never",
                   {"[serial]", "serial1=modem listenport:23",
                    "serial2=directserial realport:ttyS0",
                    "serial3=nullmodem server:example.org port:5000", "[ipx]", "ipx=true"},
                   true,
                   {"[serial]", "serial1=modem listenport:23",
                    "serial3=nullmodem server:example.org port:5000", "[ipx]", "ipx=true"}}));

} // namespace
