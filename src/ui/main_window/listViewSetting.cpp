/*
 * Stores whether the game list shows as a grid, in a per-user registry value read and written
 * through registryClass.
 */
#include "ui/main_window/listViewSetting.h"

#include "util/registryUtils.h"

#include <QString>

namespace listViewSetting {

namespace {

const QString key = QStringLiteral("Pelmaro");
const QString value = QStringLiteral("ListView");
const QString gridText = QStringLiteral("grid");

} // namespace

// Only the text grid means the grid, ignoring case and surrounding spaces. Any other stored text
// means the list.
bool isGrid() {
    return registryClass()
               .RegGetValue(HKEY_CURRENT_USER, key, value)
               .trimmed()
               .compare(gridText, Qt::CaseInsensitive) == 0;
}

void setGrid(bool grid) {
    QString text = grid ? gridText : QStringLiteral("list");
    registryClass().RegSetValue(HKEY_CURRENT_USER, key, value, text);
}

} // namespace listViewSetting
