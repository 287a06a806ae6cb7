#pragma once
// What a screen reader or an automation tool finds of a FlexGrid: Qt's own table (its cells and
// headers, their texts, the current cell) and, beside them, the controls a window lays over the
// cells (an in-place editor, its list and its picker), which live in the grid's viewport where Qt's
// table lists nothing. While one of them has the keyboard it is the grid's focused object, not the
// cell under it.
//
// Installed once, by the first grid made; each grid's object goes with the grid.
namespace koval::ui {

void InstallGridAccessibility();

}  // namespace koval::ui
