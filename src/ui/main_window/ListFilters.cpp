/*
 * Moves the seven list flags between the settings and a ListFlags value, and applies the toggle
 * rule on a copy before writing it back. toggle reads every flag, flips one through toggled, then
 * writes all seven back, so each toggle rewrites the whole set of flags in the settings.
 */
#include "ui/main_window/ListFilters.h"

#include "settings/Settings.h"

// Reads each flag from its own settings entry; nothing is cached, so each call reflects the
// settings at that moment.
ListFlags ListFlags::fromSettings() {
    const Settings &config = Settings::instance();
    ListFlags flags;
    flags.favourite = config.isFavouriteFilterOn();
    flags.installed = config.isInstalledFilterOn();
    flags.scummVM = config.isScummvmFilterOn();
    flags.dosbox = config.isDosboxFilterOn();
    flags.windows = config.isWindowsFilterOn();
    flags.cd = config.isCdFilterOn();
    flags.alpha = config.isAlphabeticalOrderOn();
    return flags;
}

void ListFlags::toSettings() const {
    Settings &config = Settings::instance();
    config.setFavouriteFilterOn(favourite);
    config.setInstalledFilterOn(installed);
    config.setScummvmFilterOn(scummVM);
    config.setDosboxFilterOn(dosbox);
    config.setWindowsFilterOn(windows);
    config.setCdFilterOn(cd);
    config.setAlphabeticalOrderOn(alpha);
}

namespace listFilters {

namespace {

// Maps a flag to its field. alpha, and any value outside the enum, fall through to alpha's field,
// so a reference is always returned.
bool &flagOf(ListFlags &flags, ListFlag flag) {
    switch (flag) {
    case ListFlag::favourite:
        return flags.favourite;
    case ListFlag::installed:
        return flags.installed;
    case ListFlag::scummVM:
        return flags.scummVM;
    case ListFlag::dosbox:
        return flags.dosbox;
    case ListFlag::windows:
        return flags.windows;
    case ListFlag::cd:
        return flags.cd;
    case ListFlag::alpha:
        break;
    }
    return flags.alpha;
}

} // namespace

bool isSet(const ListFlags &flags, ListFlag flag) {
    // flagOf needs a writable ListFlags, so a local copy is read instead of the caller's value.
    ListFlags copy = flags;
    return flagOf(copy, flag);
}

ListFlags toggled(ListFlags flags, ListFlag flag) {
    bool &value = flagOf(flags, flag);
    value = !value;
    // Only a loader filter that comes on clears the other two; turning one off, or toggling
    // favourite, installed, cd or alpha, changes that flag alone. Example: dosbox on, then scummVM
    // toggled gives scummVM on, dosbox and windows off.
    const bool loader =
        flag == ListFlag::scummVM || flag == ListFlag::dosbox || flag == ListFlag::windows;
    if (loader && value) {
        for (const ListFlag other : {ListFlag::scummVM, ListFlag::dosbox, ListFlag::windows})
            if (other != flag)
                flagOf(flags, other) = false;
    }
    return flags;
}

void toggle(ListFlag flag) {
    toggled(ListFlags::fromSettings(), flag).toSettings();
}

void resetForEmptyCatalogue() {
    // Writes the defaults of ListFlags: every filter off and alpha on.
    ListFlags().toSettings();
}

} // namespace listFilters
