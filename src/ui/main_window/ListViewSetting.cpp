#include "ui/main_window/ListViewSetting.h"

#include "settings/SettingsStore.h"

#include <QString>

namespace listViewSetting {

namespace {

const QString key = QStringLiteral("Pelmaro");
const QString value = QStringLiteral("ListView");
const QString gridText = QStringLiteral("grid");

} // namespace

bool isGrid() {
    return SettingsStore().value(key, value).trimmed().compare(gridText, Qt::CaseInsensitive) == 0;
}

void setGrid(bool grid) {
    // The view choice is a convenience: a store that cannot be written
    // leaves the next start with the list, nothing worse.
    static_cast<void>(
        SettingsStore().setValue(key, value, grid ? gridText : QStringLiteral("list")));
}

} // namespace listViewSetting
