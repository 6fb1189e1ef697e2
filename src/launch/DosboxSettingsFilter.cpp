/*
 * Sorts each line of a package's DOSBox settings into kept or dropped, using a table of known
 * sections, keys and value rules. filterDosboxSettings walks the lines in order and tracks the
 * current section header. It looks each setting up with findRule and tests its value with
 * accepted, which branches on the rule's ValueKind to isChoice, matches or a range check. The
 * table is the only source of known sections and keys, so a key absent from it is always dropped.
 * Kept settings are rewritten with the table's spelling of the key.
 */
#include "launch/DosboxSettingsFilter.h"

#include <QRegularExpression>

#include <iterator>

namespace {

// Each kind selects one branch of accepted; serial and network also depend on whether the game may
// use the network.
enum class ValueKind {
    boolean,
    number,  // a whole number between low and high
    choice,  // one of the words in text, separated by '|'
    pattern, // matches the regular expression in text
    fixed,   // always the program's own value, in text
    serial,  // a serial port: only a stand-in without the network
    network, // a boolean that is false without the network
};

// One row of the table. Section and key are compared ignoring case. text holds the choice list,
// the pattern or the fixed value, depending on kind. low and high bound only number kinds, both
// inclusive.
struct SettingRule {
    const char *section;
    const char *key;
    ValueKind kind;
    const char *text = "";
    int low = 0;
    int high = 0;
};

// Every pattern is anchored with ^ and $, so the whole value must match. They are matched ignoring
// case, so "640X480" passes the resolution check.
constexpr const char *resolution = "^(original|desktop|0|[0-9]{1,5}x[0-9]{1,5})$";
constexpr const char *priority = "^(lowest|lower|normal|higher|highest|pause)"
                                 "(,(lowest|lower|normal|higher|highest|pause))?$";
constexpr const char *scaler = "^(none|normal[23]x|advmame[23]x|advinterp[23]x|hq[23]x|2xsai|"
                               "super2xsai|supereagle|tv[23]x|rgb[23]x|scan[23]x)( forced)?$";
// Choice lists carry no anchors because isChoice compares whole words rather than matching an
// expression.
constexpr const char *machine = "hercules|cga|tandy|pcjr|ega|vga|vgaonly|svga_s3|svga_et3000|"
                                "svga_et4000|svga_paradise|vesa_nolfb|vesa_oldvbe";
constexpr const char *midiDevice = "default|win32|alsa|oss|coreaudio|coremidi|none";
constexpr const char *ioBase = "220|240|260|280|2a0|2c0|2e0|300";
// The upper bound shared by every sample-rate setting: rates from 1 to 200000 pass.
constexpr int anyRate = 200000;

// DOSBox 0.74's settings, and the names DOSBox 0.72 gave some of them.
const SettingRule rules[] = {
    {"sdl", "fullscreen", ValueKind::boolean},
    {"sdl", "fulldouble", ValueKind::boolean},
    {"sdl", "fullresolution", ValueKind::pattern, resolution},
    {"sdl", "windowresolution", ValueKind::pattern, resolution},
    {"sdl", "output", ValueKind::choice, "surface|overlay|opengl|openglnb|ddraw"},
    {"sdl", "autolock", ValueKind::boolean},
    {"sdl", "sensitivity", ValueKind::number, "", 1, 1000},
    {"sdl", "waitonerror", ValueKind::boolean},
    {"sdl", "priority", ValueKind::pattern, priority},
    {"sdl", "mapperfile", ValueKind::fixed, "mapper.txt"},
    {"sdl", "usescancodes", ValueKind::boolean},
    {"dosbox", "language", ValueKind::fixed, ""},
    {"dosbox", "machine", ValueKind::choice, machine},
    {"dosbox", "captures", ValueKind::fixed, "capture"},
    {"dosbox", "memsize", ValueKind::number, "", 1, 63},
    {"render", "frameskip", ValueKind::number, "", 0, 10},
    {"render", "aspect", ValueKind::boolean},
    {"render", "scaler", ValueKind::pattern, scaler},
    {"cpu", "core", ValueKind::choice, "auto|dynamic|normal|simple|full"},
    {"cpu", "cputype", ValueKind::choice, "auto|386|386_slow|486_slow|pentium_slow|386_prefetch"},
    {"cpu", "cycles", ValueKind::pattern, "^[a-z0-9% ]{1,40}$"},
    {"cpu", "cycleup", ValueKind::number, "", 1, 1000000},
    {"cpu", "cycledown", ValueKind::number, "", 1, 1000000},
    {"mixer", "nosound", ValueKind::boolean},
    {"mixer", "rate", ValueKind::number, "", 1, anyRate},
    {"mixer", "blocksize", ValueKind::number, "", 1, 65536},
    {"mixer", "prebuffer", ValueKind::number, "", 0, 10000},
    {"midi", "mpu401", ValueKind::choice, "intelligent|uart|none"},
    {"midi", "mididevice", ValueKind::choice, midiDevice},
    {"midi", "device", ValueKind::choice, midiDevice},
    // A port number ("128:0"), never a path.
    {"midi", "midiconfig", ValueKind::pattern, "^([0-9]{1,3}(:[0-9]{1,3})?)?$"},
    {"midi", "config", ValueKind::pattern, "^([0-9]{1,3}(:[0-9]{1,3})?)?$"},
    {"sblaster", "sbtype", ValueKind::choice, "sb1|sb2|sbpro|sbpro1|sbpro2|sb16|gb|none"},
    {"sblaster", "sbbase", ValueKind::choice, ioBase},
    {"sblaster", "irq", ValueKind::choice, "3|5|7|9|10|11|12"},
    {"sblaster", "dma", ValueKind::choice, "0|1|3|5|6|7"},
    {"sblaster", "hdma", ValueKind::choice, "0|1|3|5|6|7"},
    {"sblaster", "sbmixer", ValueKind::boolean},
    {"sblaster", "mixer", ValueKind::boolean},
    {"sblaster", "oplmode", ValueKind::choice, "auto|cms|opl2|dualopl2|opl3|none"},
    {"sblaster", "oplemu", ValueKind::choice, "default|compat|fast"},
    {"sblaster", "oplrate", ValueKind::number, "", 1, anyRate},
    {"gus", "gus", ValueKind::boolean},
    {"gus", "gusrate", ValueKind::number, "", 1, anyRate},
    {"gus", "gusbase", ValueKind::choice, ioBase},
    {"gus", "gusirq", ValueKind::number, "", 0, 15},
    {"gus", "irq1", ValueKind::number, "", 0, 15},
    {"gus", "irq2", ValueKind::number, "", 0, 15},
    {"gus", "gusdma", ValueKind::number, "", 0, 7},
    {"gus", "dma1", ValueKind::number, "", 0, 7},
    {"gus", "dma2", ValueKind::number, "", 0, 7},
    // A folder of the emulated machine, not of the host.
    {"gus", "ultradir", ValueKind::pattern, "^[a-z]:\\\\[a-z0-9_.~\\\\-]{0,64}$"},
    {"speaker", "pcspeaker", ValueKind::boolean},
    {"speaker", "pcrate", ValueKind::number, "", 1, anyRate},
    {"speaker", "tandy", ValueKind::choice, "auto|on|off"},
    {"speaker", "tandyrate", ValueKind::number, "", 1, anyRate},
    {"speaker", "disney", ValueKind::boolean},
    {"joystick", "joysticktype", ValueKind::choice, "auto|2axis|4axis|4axis_2|fcs|ch|none"},
    {"joystick", "timed", ValueKind::boolean},
    {"joystick", "autofire", ValueKind::boolean},
    {"joystick", "swap34", ValueKind::boolean},
    {"joystick", "buttonwrap", ValueKind::boolean},
    {"serial", "serial1", ValueKind::serial},
    {"serial", "serial2", ValueKind::serial},
    {"serial", "serial3", ValueKind::serial},
    {"serial", "serial4", ValueKind::serial},
    {"dos", "xms", ValueKind::boolean},
    {"dos", "ems", ValueKind::choice, "true|false|1|0|on|off|enabled|disabled|emsboard|emm386"},
    {"dos", "umb", ValueKind::boolean},
    // A layout code and its code page, never a file.
    {"dos", "keyboardlayout", ValueKind::pattern,
     "^(auto|none|[a-z]{2,3}[0-9]{0,3}( [0-9]{3,4})?)$"},
    {"ipx", "ipx", ValueKind::network},
};

// Splits the list at '|' and compares whole words ignoring case. "VGA" passes the machine list;
// values reach this already trimmed.
bool isChoice(const QString &value, const char *choices) {
    const QStringList words = QString::fromLatin1(choices).split(QLatin1Char('|'));
    return words.contains(value, Qt::CaseInsensitive);
}

// The expression is built on every call and matched ignoring case; an unanchored pattern could
// match part of a value, which is why the table's patterns carry ^ and $.
bool matches(const QString &value, const char *pattern) {
    const QRegularExpression expression(QString::fromLatin1(pattern),
                                        QRegularExpression::CaseInsensitiveOption);
    return expression.match(value).hasMatch();
}

// DOSBox reads these as false and true.
constexpr const char *booleans = "true|false|1|0|on|off|enabled|disabled";

// A modem or null-modem cable to another machine; a real serial device of
// the host never.
bool isNetworkSerial(const QString &value) {
    // Accepts "modem" or "nullmodem" followed by at most eight blank-separated name:value options,
    // e.g. "nullmodem port:5000". Any other first word fails.
    return matches(value, "^(modem|nullmodem)( [a-z]+:[a-z0-9.:_-]{1,64}){0,8}$");
}

// network is the game's permission. Example: ipx=true passes only with it while ipx=false always
// does; serial1=dummy always passes, serial1=modem only with it.
bool accepted(const SettingRule &rule, const QString &value, bool network) {
    switch (rule.kind) {
    case ValueKind::boolean:
        return isChoice(value, booleans);
    // toInt fails on text such as "16MB", which is then refused; memsize=64 parses but lies above
    // the limit of 63.
    case ValueKind::number: {
        bool ok = false;
        const int number = value.toInt(&ok);
        return ok && number >= rule.low && number <= rule.high;
    }
    case ValueKind::choice:
        return isChoice(value, rule.text);
    case ValueKind::pattern:
        return matches(value, rule.text);
    // The value itself is not checked here, because filterDosboxSettings puts the table's text in
    // its place.
    case ValueKind::fixed:
        return true;
    case ValueKind::serial:
        return isChoice(value, "dummy|disabled") || (network && isNetworkSerial(value));
    case ValueKind::network:
        return isChoice(value, booleans) && (network || isChoice(value, "false|0|off|disabled"));
    }
    // Not reached for the kinds listed above; refuses any other.
    return false;
}

// A linear scan where the first row matching both section and key, ignoring case, wins. nullptr
// means the key is unknown in that section: "rate" under [gus] is unknown, "gusrate" is known.
const SettingRule *findRule(const QString &section, const QString &key) {
    for (const SettingRule &rule : rules) {
        if (section.compare(QLatin1String(rule.section), Qt::CaseInsensitive) == 0 &&
            key.compare(QLatin1String(rule.key), Qt::CaseInsensitive) == 0)
            return &rule;
    }
    return nullptr;
}

// A section is known when at least one table row names it, so [autoexec] and every section without
// rows are dropped together with their lines.
bool isKnownSection(const QString &name) {
    for (const SettingRule &rule : rules) {
        if (name.compare(QLatin1String(rule.section), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// A tab counts as a control character here, as do DEL and the Other_Control category, so a setting
// indented with a tab is dropped whole.
bool holdsControlCharacter(const QString &line) {
    for (const QChar c : line) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

} // namespace

// Lines are handled in order; section and inKnownSection carry the state from a header to the
// lines below it.
FilteredDosboxSettings filterDosboxSettings(const QStringList &lines, bool networkAllowed) {
    FilteredDosboxSettings result;
    // Lines before the first header belong to no section: DOSBox ignores
    // them, and so they go.
    QString section;
    // False until a known header is seen, so settings that come before any header are dropped.
    bool inKnownSection = false;
    for (const QString &original : lines) {
        const QString line = original.trimmed();
        auto drop = [&] { result.dropped << original; };
        // Tested on the untrimmed line, so control characters at either end count too.
        if (holdsControlCharacter(original)) {
            // A broken header still opens a section to DOSBox: nothing after
            // it is kept until the next header of its own.
            if (line.startsWith(QLatin1Char('[')))
                inKnownSection = false;
            drop();
            continue;
        }
        // Blank and comment lines are kept, trimmed, even outside a known section.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
            result.kept << line;
            continue;
        }
        if (line.startsWith(QLatin1Char('['))) {
            // The name is what lies between the brackets, untrimmed. "[SDL]" gives "SDL", which is
            // known. "[ sdl ]" is unknown, and "[sdl" has no closing bracket, so its name is
            // empty; both are dropped.
            const QString name =
                line.endsWith(QLatin1Char(']')) ? line.mid(1, line.size() - 2) : QString();
            inKnownSection = isKnownSection(name);
            // An unknown header also clears inKnownSection, so the settings below it are dropped
            // until the next known header.
            if (!inKnownSection) {
                drop();
                continue;
            }
            // Kept in lower case, so "[SDL]" is written as "[sdl]".
            section = name.toLower();
            result.kept << QLatin1Char('[') + section + QLatin1Char(']');
            continue;
        }
        // equals must be above 0, so a line starting with '=' (no key) is dropped, as is a line
        // without '='.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const SettingRule *rule =
            inKnownSection && equals > 0 ? findRule(section, line.left(equals).trimmed()) : nullptr;
        const QString value = equals > 0 ? line.mid(equals + 1).trimmed() : QString();
        // Example: "Memsize = 16" under [dosbox] finds the memsize rule with value "16", passes
        // the range 1 to 63 and is kept as "memsize=16".
        if (rule == nullptr || !accepted(*rule, value, networkAllowed)) {
            drop();
            continue;
        }
        // A fixed setting is always kept with the table's value; when the package gave another
        // value, its original line is also listed as dropped.
        if (rule->kind == ValueKind::fixed) {
            const QString own = QLatin1String(rule->text);
            if (value != own)
                drop();
            result.kept << QLatin1String(rule->key) + QLatin1Char('=') + own;
            continue;
        }
        // The key takes the table's spelling, and the blanks around '=' are removed.
        result.kept << QLatin1String(rule->key) + QLatin1Char('=') + value;
    }
    return result;
}
