#pragma once

// The six list filters and the alphabetical order, as the settings hold
// them, and the rules that change them.
struct ListFlags {
    bool favourite = false;
    bool installed = false;
    bool scummVM = false;
    bool dosbox = false;
    bool windows = false;
    bool cd = false;
    bool alpha = true;

    static ListFlags fromSettings();
    void toSettings() const;
    bool operator==(const ListFlags &) const = default;
};

enum class ListFlag { favourite, installed, scummVM, dosbox, windows, cd, alpha };

namespace listFilters {

// Flips one flag; a loader filter that comes on turns the other two off
// (a game has one loader, so two of them would hide everything).
ListFlags toggled(ListFlags flags, ListFlag flag);
// Flips one flag in the settings by the rule above.
void toggle(ListFlag flag);
// An empty catalogue: no filter, alphabetical order on.
void resetForEmptyCatalogue();

[[nodiscard]] bool isSet(const ListFlags &flags, ListFlag flag);

} // namespace listFilters
