/*
 * Keeps the game list's on/off filter flags in the global configuration and changes them one at a
 * time. listFlags::fromSettings reads the seven flags and toSettings writes them back, so toggle
 * is a read, change and write round trip, with the configuration as the only lasting store.
 * toggled works on a copy and keeps the three loader flags scummVM, dosbox and windows exclusive.
 */
#include "ui/main_window/listFilters.h"

#include "settings/globalConfig.h"

listFlags listFlags::fromSettings() {
    const globalConfig &config = globalConfig::instance();
    listFlags flags;
    flags.favourite = config.isSortForFavouriteSet();
    flags.installed = config.isSortForInstalledSet();
    flags.scummVM = config.isSortForScummVMSet();
    flags.dosbox = config.isSortForDosboxSet();
    flags.windows = config.isSortForWindowsSet();
    flags.cd = config.isSortForCDSet();
    flags.alpha = config.isSortForAlphaSet();
    return flags;
}

void listFlags::toSettings() const {
    globalConfig &config = globalConfig::instance();
    config.setSortForFavourite(favourite);
    config.setSortForInstalled(installed);
    config.setSortForScummvm(scummVM);
    config.setSortForDosbox(dosbox);
    config.setSortForWindows(windows);
    config.setSortForCD(cd);
    config.setSortForalpha(alpha);
}

namespace listFilters {

namespace {

// Maps a flag to its field. alpha, and any value outside the listed cases, lands on flags.alpha.
bool &flagOf(listFlags &flags, listFlag flag) {
    switch (flag) {
    case listFlag::favourite:
        return flags.favourite;
    case listFlag::installed:
        return flags.installed;
    case listFlag::scummVM:
        return flags.scummVM;
    case listFlag::dosbox:
        return flags.dosbox;
    case listFlag::windows:
        return flags.windows;
    case listFlag::cd:
        return flags.cd;
    case listFlag::alpha:
        break;
    }
    return flags.alpha;
}

} // namespace

// flagOf needs a mutable object, so the read goes through a local copy and the caller's flags stay
// untouched.
bool isSet(const listFlags &flags, listFlag flag) {
    listFlags copy = flags;
    return flagOf(copy, flag);
}

listFlags toggled(listFlags flags, listFlag flag) {
    bool &value = flagOf(flags, flag);
    value = !value;
    const bool loader =
        flag == listFlag::scummVM || flag == listFlag::dosbox || flag == listFlag::windows;
    // Turning one loader flag on clears the other two, while turning it off leaves them as they
    // are. Example: with scummVM on, toggling dosbox turns dosbox on and scummVM off.
    if (loader && value) {
        for (const listFlag other : {listFlag::scummVM, listFlag::dosbox, listFlag::windows})
            if (other != flag)
                flagOf(flags, other) = false;
    }
    return flags;
}

void toggle(listFlag flag) {
    toggled(listFlags::fromSettings(), flag).toSettings();
}

// Writes a default-constructed listFlags over every stored flag, whatever its defaults are.
void resetForEmptyCatalogue() {
    listFlags().toSettings();
}

} // namespace listFilters
