// A game's DOSBox settings kept as what differs from the standard template:
// whatever is handed in comes back exactly, and the template is shared.
#include "storage/DosboxSettingsDelta.h"
#include "storage/DosboxTemplate.h"
#include "storage/GameConfigFile.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each case rewrites a copy of the standard template into the lines a game hands in, and standard
// says whether the result must still count as the unchanged template.
struct SettingsCase {
    const char *name;
    std::function<QStringList(QStringList)> change;
    bool standard;
};

// The cases cover values changed in place, a line inserted or removed so every later line shifts,
// the 195 template lines cut to 100 or doubled, lines unlike the template, and no lines at all;
// only the first case is standard.
const SettingsCase cases[] = {
    {"theTemplate", [](QStringList l) { return l; }, true},
    {"oneValue",
     [](QStringList l) {
         // Index 66 holds "cycles=3000" in the template, as the last check of the test asserts, so
         // this changes exactly one value.
         l[66] = QStringLiteral("cycles=max");
         return l;
     },
     false},
    {"valuesApart",
     [](QStringList l) {
         l[19] = QStringLiteral("fullscreen=true");
         l[39] = QStringLiteral("memsize=32");
         // A null QString among changed values spread from near the start to the very last line.
         l[40] = QString();
         l.last() = QStringLiteral("ipx=true");
         return l;
     },
     false},
    {"firstLine",
     [](QStringList l) {
         l[0] = QStringLiteral("# mine");
         return l;
     },
     false},
    {"lineAdded",
     [](QStringList l) {
         // Inserting at 70 pushes every later template line down one place, so matching the
         // template by position alone would misalign from here on.
         l.insert(70, QStringLiteral("cycles=fixed 4000"));
         return l;
     },
     false},
    {"lineTakenAway",
     [](QStringList l) {
         l.removeAt(3);
         return l;
     },
     false},
    {"templateCutShort", [](QStringList l) { return l.mid(0, 100); }, false},
    {"templateRepeated", [](QStringList l) { return l + l; }, false},
    {"blankLinesAround",
     [](QStringList) {
         // Blanks around the header are kept here; the delta must return them as given, while the
         // written game file trims them.
         return QStringList{QStringLiteral("  [cpu]  "), QString(), QStringLiteral("cycles=max")};
     },
     false},
    {"empty", [](QStringList) { return QStringList(); }, false},
};

class DosboxSettingsDeltaTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(DosboxSettingsDeltaTest, givesBackExactlyWhatWasKept) {
    const QStringList lines = GetParam().change(getStandardDosboxSettings());
    const DosboxSettingsDelta kept(lines);
    EXPECT_EQ(kept.lines(), lines);
    EXPECT_EQ(kept.isStandard(), GetParam().standard);

    // GameConfigFile has to give back the same lines it was handed, in whatever form it keeps
    // them.
    GameConfigFile config;
    config.setAdditionalInfo(lines);
    EXPECT_EQ(config.getAdditionalInfo(), lines);
    // The template itself is never touched.
    EXPECT_EQ(getStandardDosboxSettings().size(), 195);
    EXPECT_EQ(getStandardDosboxSettings().at(66), QStringLiteral("cycles=3000"));
}

INSTANTIATE_TEST_SUITE_P(cases, DosboxSettingsDeltaTest, ::testing::ValuesIn(cases),
                         [](const auto &param) { return std::string(param.param.name); });

// A fresh config and one handed a copy of the template must both report standard settings and
// return a list whose data is shared with the template rather than a separate copy.
TEST(DosboxSettingsDeltaSharing, gamesWithTheTemplateShareItsLines) {
    GameConfigFile fresh;
    GameConfigFile given;
    given.setAdditionalInfo(QStringList(getStandardDosboxSettings()));
    for (const GameConfigFile *config : {&fresh, &given}) {
        EXPECT_TRUE(config->hasStandardDosboxSettings());
        EXPECT_TRUE(config->getAdditionalInfo().isSharedWith(getStandardDosboxSettings()));
    }
}

} // namespace
