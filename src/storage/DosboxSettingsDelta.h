#pragma once

#include <QList>
#include <QStringList>

// The DOSBox settings lines of one game, kept as what differs from the
// standard template (getStandardDosboxSettings). Most games use the template
// as it is or change a value or two; a catalogue of many games would
// otherwise hold as many copies of the same 195 lines. lines() gives back
// exactly the lines that were handed in.
class DosboxSettingsDelta {
public:
    // The standard template.
    DosboxSettingsDelta() = default;
    explicit DosboxSettingsDelta(const QStringList &lines);

    QStringList lines() const;
    // True when the lines are the standard template.
    [[nodiscard]] bool isStandard() const { return m_edits.isEmpty(); }

private:
    // Template lines [start, start + count) replaced by lines.
    struct Edit {
        qsizetype start = 0;
        qsizetype count = 0;
        QStringList lines;
    };
    QList<Edit> m_edits;
};
