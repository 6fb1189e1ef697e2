#pragma once

// Whether the main window shows the games as a grid of picture tiles, kept
// across starts in the current user's registry (key "Pelmaro", value
// "ListView"): Pelmaro.cfg keeps the layout the program has always written.
// A missing or unknown value means the list of names.
namespace listViewSetting {

[[nodiscard]] bool isGrid();
void setGrid(bool grid);

} // namespace listViewSetting
