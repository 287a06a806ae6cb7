#pragma once
// What a screen reader or an automation tool finds of a grid, table, list or tree: Qt's own table
// (its cells and headers, their texts, the current cell) and, beside them, the controls a window
// lays over the cells (an in-place editor, its list and its picker), which live in the view's
// viewport where Qt's table lists nothing. While one of them has the keyboard it is the view's
// focused object, and the cell under it does not say it has the keyboard: a cell, an entry of a
// list or tree included, says so only while its view itself has it. A row's heading is heard as
// the row ("第3行") with what the heading shows of it ("第1行 2025-06-30"), or by the name the view's model gives it for a reader (the totals, "合计"),
// and the row the window marks current with "★" is said to be current by its description.
// A combo box the program names (an in-place editor's list, by its cell) is named so, where Qt
// would name it by its value, and so is its open list where the program gives it no name; a button (a picker over a cell, which hands the keyboard to the edit
// beside it) says it has the keyboard only when it has it itself, and a tab of a tab bar only
// while its bar has it.
//
// Installed once, by a program before its first window (and by the first grid made, for one that
// does not); each object goes with its widget.
namespace koval::ui {

void InstallGridAccessibility();

}  // namespace koval::ui
